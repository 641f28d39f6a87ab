// The forms in which the program's settings are stored: the names of the
// keys, the preference bits, the actor-limit word, font descriptions, the
// ignored-vendor list and the feature colours. The program's settings object
// keeps the values; this file decides what they mean and how they read and
// write as numbers and text.
//
// Errors: a stored text that does not read gives the default value; nothing here throws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// --- Where the values live ---------------------------------------------
inline constexpr const char *kSettingsSection = "1.0";
inline constexpr const char *kRecentFileSection = "Recent File List";
inline constexpr const char *kKeyLastCollection = "File1"; // in kRecentFileSection
inline constexpr int kRecentFileCount = 4;

inline constexpr const char *kKeyPreferences = "preferences";
inline constexpr const char *kKeyUserName = "username";
inline constexpr const char *kKeyProgramDirectory = "quilldir";
inline constexpr const char *kKeyExplorerState = "explorerstate";
inline constexpr const char *kKeyExplorerActorLimit = "exploreractorlimit";
inline constexpr const char *kKeyConsultActorLimit = "consultactorlimit";
inline constexpr const char *kKeyAtAGlanceActorLimit = "ataglanceactorlimit";
inline constexpr const char *kKeySavedCoverDirectory = "defaultsavecoverdir";
inline constexpr const char *kKeyTheme = "theme";
inline constexpr const char *kKeyAtAGlancePath = "ataglancepath";
inline constexpr const char *kKeyIgnoredVendors = "ignorevendors";
// The product's own web site (about box link, support forum); empty: none.
inline constexpr const char *kKeyProductSite = "productsite";
// The command lines of the update program and of the system's network
// settings; empty: a usual one found on the machine.
inline constexpr const char *kKeyUpdateProgram = "updateprogram";
inline constexpr const char *kKeyNetworkSettingsProgram = "networksettingsprogram";
// The calculator the wizard's "Calc" starts; empty: a usual one found.
inline constexpr const char *kKeyCalculatorProgram = "calculator";
// Seconds a consultation page may take to load before its job is set aside.
inline constexpr const char *kKeyPageLoadTimeout = "pageloadtimeout";
// The words a title may start with that its sort ignores, comma-separated.
inline constexpr const char *kKeyTitleArticles = "titlearticles";
// The explorer as it was left: the chosen node (its path of names from the
// root, joined by kExplorerNodeSeparator), the sort column and direction.
inline constexpr const char *kKeyExplorerNode = "explorernode";
inline constexpr const char *kKeyExplorerSortColumn = "explorersortcolumn";
inline constexpr const char *kKeyExplorerSortAscending = "explorersortascending";
inline constexpr const char *kExplorerNodeSeparator = "\n";
// The site the search bar last asked.
inline constexpr const char *kKeySearchSite = "searchsite";
// Who last used each collection: a group of its own, the key the
// collection's path (percent-encoded), the value the person's name.
inline constexpr const char *kLastPersonSection = "Last Person";
// "Loans are due after N days" (0: loans have no due date).
inline constexpr const char *kKeyLoanDays = "loandays";
// The main window's place and state (not part of the values above).
inline constexpr const char *kKeyWindowGeometry = "windowgeometry";
inline constexpr const char *kKeyWindowState = "windowstate";

// --- Defaults ----------------------------------------------------------
inline constexpr long kDefaultPreferences = 0x2;
inline constexpr long kDefaultExplorerActorLimit = 259; // on, 3 actors
inline constexpr long kDefaultExplorerState = 0;
// The explorer state before anything was loaded.
inline constexpr long kUnloadedExplorerState = 5;
// Whether an explorer window opens maximised in the main window: when it
// was left so (3, the show-window number), and on a first start, when no
// state was recorded yet (the default, 0), so the first sight is the whole
// explorer rather than a small window in a corner.
inline constexpr bool ExplorerOpensMaximised(long state) { return state == 3 || state == kDefaultExplorerState; }
inline constexpr const char *kDefaultTheme = "Default";
inline constexpr long kDefaultPageLoadTimeout = 60;
inline constexpr int kMaxLoanDays = 3650;            // the most the preference takes
inline constexpr long kDefaultForeground = 0;        // black
inline constexpr long kDefaultBackground = 16777215; // white

// --- Preference bits ---------------------------------------------------
inline constexpr uint32_t PREF_REMEMBER_USER = 0x1;
inline constexpr uint32_t PREF_SHOW_TIPS = 0x2;
inline constexpr uint32_t PREF_DBLCLICK_BROWSER = 0x4;
inline constexpr uint32_t PREF_SHOW_EDITION = 0x8;
inline constexpr uint32_t PREF_VIEW_MODE = 0x1F00;
inline constexpr uint32_t PREF_THUMB_SIZE = 0x6000;
inline constexpr uint32_t PREF_NO_TOOLTIPS = 0x8000;
inline constexpr uint32_t PREF_TIP_NO_TITLE = 0x10000;
inline constexpr uint32_t PREF_TIP_NO_INFO = 0x20000;
inline constexpr uint32_t PREF_TIP_NO_STATUS = 0x40000;
inline constexpr uint32_t PREF_CONSULT_AUTOCLOSE = 0x80000;
inline constexpr uint32_t PREF_CONSULT_PROPERTIES = 0x100000;
inline constexpr uint32_t PREF_CONSULT_SINGLE_MATCH = 0x200000;
inline constexpr uint32_t PREF_CONSULT_AUTOADD = 0x400000;
inline constexpr uint32_t PREF_FOLDER_COUNTS = 0x800000;
inline constexpr uint32_t PREF_CONSULT_MARK_OWNED = 0x1000000;
inline constexpr uint32_t PREF_HIDE_PREVIEW = 0x2000000;

// A bit set in `bits` or cleared, the other bits as they were.
inline uint32_t WithBits(uint32_t bits, uint32_t mask, bool on) { return on ? bits | mask : bits & ~mask; }

// The disc list's view modes, in the order of their commands.
enum ViewMode { viewThumbnails, viewLargeIcons, viewSmallIcons, viewList, viewDetails, kViewModeCount };
inline constexpr uint32_t kViewModeBits[kViewModeCount] = {0x100, 0x200, 0x400, 0x800, 0x1000};
inline constexpr const char *kViewModeCommands[kViewModeCount] = {"&Cover Thumbnails", "Lar&ge Icons", "S&mall Icons",
                                                                  "&List", "&Details"};
// The view mode the preferences choose: the lowest view bit set; none reads
// as details.
ViewMode ViewModeOf(uint32_t preferences);
// The preferences with the view mode of the command; an unknown command
// leaves them as they were.
uint32_t WithViewModeCommand(uint32_t preferences, const std::string &command);

// Cover thumbnail sizes: the index is (preferences & PREF_THUMB_SIZE) >> 13.
inline constexpr int kThumbSizeCount = 4;
inline constexpr const char *kThumbSizeLabels[kThumbSizeCount] = {"Small (40x50)", "Medium (75x100)", "Large (120x150)",
                                                                  "Jumbo (150x200)"};
inline int ThumbSizeIndex(uint32_t preferences) { return static_cast<int>((preferences & PREF_THUMB_SIZE) >> 13); }
inline uint32_t WithThumbSizeIndex(uint32_t preferences, int index)
{
    return (preferences & ~PREF_THUMB_SIZE) | ((static_cast<uint32_t>(index) << 13) & PREF_THUMB_SIZE);
}

// --- Actor limits --------------------------------------------------------
// Stored as one word: bit 8 switches the limit on, the low byte is the count.
struct CActorLimit {
    bool on = false;
    unsigned count = 0; // 0 to 255
    bool operator==(const CActorLimit &) const = default;
};
CActorLimit ActorLimitFromWord(long word);
long ActorLimitWord(const CActorLimit &limit);

// --- Feature colours -----------------------------------------------------
// Each colour is a 24-bit RGB value with red in the low byte.
inline constexpr int kFeatureColourCount = 10;
struct CFeatureColourName {
    const char *name;  // fills "feature-%s-fg" and "feature-%s-bg"
    const char *label; // shown on the Colors page
    long defaultForeground = kDefaultForeground;
};
extern const CFeatureColourName kFeatureColours[kFeatureColourCount];
std::string FeatureForegroundKey(int index);
std::string FeatureBackgroundKey(int index);

// --- Fonts ---------------------------------------------------------------
struct CFontDescription {
    int32_t m_nHeight = 0, m_nWidth = 0, m_nEscapement = 0, m_nOrientation = 0, m_nWeight = 0;
    uint8_t m_nItalic = 0, m_nUnderline = 0, m_nStrikeOut = 0, m_nCharSet = 0, m_nOutPrecision = 0,
            m_nClipPrecision = 0, m_nQuality = 0, m_nPitchAndFamily = 0;
    std::string m_strFaceName; // at most kMaxFaceName characters
    bool operator==(const CFontDescription &) const = default;
};
inline constexpr std::size_t kMaxFaceName = 31;

// The stored text: the thirteen numbers, each followed by ",", then the
// face name. Reading cuts at every ","; a missing or empty number reads as
// 0 (as atol would), a missing face name as empty, and a face name is cut to
// kMaxFaceName characters.
CFontDescription ParseFontDescription(const std::string &text);
std::string FormatFontDescription(const CFontDescription &font);

enum FontIndex { fontReport, fontExplorerDefault, fontExplorerTitle, fontExplorerFolder, kFontCount };
struct CFontName {
    const char *name;  // the key is name + "font"
    const char *label; // shown on the Fonts page
    const char *defaultText;
};
extern const CFontName kFonts[kFontCount];
std::string FontKey(int index);
// The printed-list font keeps its height in twentieths of the size shown.
inline constexpr int kReportFontHeightScale = 20;

// --- Ignored vendors -----------------------------------------------------
// The stored text is the display names joined with "," (nothing after the
// last); an empty list is an empty text.
std::vector<std::string> SplitIgnoredVendors(const std::string &text);
std::string JoinIgnoredVendors(const std::vector<std::string> &names);

// --- Paths under the program directory ----------------------------------
// Where the program's own files (themes, the no-cover picture) are: beside
// the executable when a Themes folder is there, else the install prefix's
// share/quill, else `sourceResources` (a program run from its build tree),
// else the executable's folder.
std::string FindProgramDirectory(const std::string &executableDirectory, const std::string &sourceResources);
std::string ProgramPath(const std::string &programDirectory, const std::string &name);
std::string ThemesDirectory(const std::string &programDirectory);
// The current theme's directory, ending in "/".
std::string ThemeDirectory(const std::string &programDirectory, const std::string &theme);
inline constexpr const char *kCoverArtDirectoryName = "Cover Art";
inline constexpr const char *kAtAGlanceTemplateName = "report_template.html";
inline constexpr const char *kNoCoverImageName = "no_cover.gif";

// --- Recent files ---------------------------------------------------------
// The path goes to the top of the list; an earlier entry of the same path
// goes, and the list keeps at most kRecentFileCount entries.
void AddRecentFile(std::vector<std::string> &files, const std::string &path);

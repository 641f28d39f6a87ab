/*
 * Converts the program's settings between their stored numbers and text and what they mean:
 * view-mode and thumbnail bits inside the preferences word, the packed actor-limit word,
 * comma-separated font descriptions and vendor lists, and the keys built from the feature-colour
 * and font tables. It also finds the program's own resource directory and keeps the recent-file
 * list in order. The functions hold no state and do not depend on each other. The key builders
 * index the two tables, so they need an index below kFeatureColourCount or kFontCount.
 */
#include "shell/SettingsText.h"

#include <cctype>
#include <climits>
#include <filesystem>

#include "filter/TextUtil.h"

// The table order fixes each colour's index for FeatureForegroundKey and FeatureBackgroundKey, and
// entries without a third value take kDefaultForeground from the struct's member default.
const CFeatureColourName kFeatureColours[kFeatureColourCount] = {
    {"def", "Normal text"},
    {"unclass", "Unclassified titles"},
    {"ordered", "Ordered titles"},
    {"preordered", "Preordered titles"},
    {"wishlist0", "Wishlist - very high"},
    {"wishlist1", "Wishlist - high"},
    {"wishlist2", "Wishlist - medium"},
    {"wishlist3", "Wishlist - low"},
    {"loaned", "Loaned titles"},
    // Loans past their due date stand out until the user chooses otherwise.
    {"overdue", "Overdue loans", 0x0000C0},
};

const CFontName kFonts[kFontCount] = {
    {"report", "List (printed)", "-200,0,0,0,400,0,0,0,0,3,2,1,34,Arial"},
    {"explorer-def-", "Explorer - default", "-11,0,0,0,400,0,0,0,0,3,2,1,34,Tahoma"},
    {"explorer-title-", "Explorer - title", "-11,0,0,0,400,1,0,0,0,3,2,1,34,Tahoma"},
    {"explorer-folder-", "Explorer - folder", "-11,0,0,0,400,0,0,0,0,3,2,1,34,Tahoma"},
};

// Bits are tested in enum order, so when several view bits are set the lowest wins: preferences
// 0x1800 hold list (0x800) and details (0x1000), giving viewList.
ViewMode ViewModeOf(uint32_t preferences)
{
    for (int mode = 0; mode < kViewModeCount; ++mode)
        if (preferences & kViewModeBits[mode])
            return static_cast<ViewMode>(mode);
    return viewDetails;
}

// The whole PREF_VIEW_MODE field is cleared before the one bit is set, so the result never carries
// two modes; the command must match the menu text exactly, ampersands included, so "&List" turns
// 0x1002 into 0x0802.
uint32_t WithViewModeCommand(uint32_t preferences, const std::string &command)
{
    for (int mode = 0; mode < kViewModeCount; ++mode)
        if (command == kViewModeCommands[mode])
            return (preferences & ~PREF_VIEW_MODE) | kViewModeBits[mode];
    return preferences;
}

// The default word 259 is 0x103, which reads as on with a count of 3; bits above bit 8 are
// ignored.
CActorLimit ActorLimitFromWord(long word) { return {(word & 0x100) != 0, static_cast<unsigned>(word & 0xFF)}; }

long ActorLimitWord(const CActorLimit &limit)
{
    // A count above 255 is masked, so 300 is stored as 44 (300 & 0xFF).
    return (limit.on ? 0x100L : 0L) | static_cast<long>(limit.count & 0xFF);
}

// The index must lie within kFeatureColours; index 9 gives "feature-overdue-fg".
std::string FeatureForegroundKey(int index) { return std::string("feature-") + kFeatureColours[index].name + "-fg"; }
std::string FeatureBackgroundKey(int index) { return std::string("feature-") + kFeatureColours[index].name + "-bg"; }
// No separator is added, so "explorer-def-" gives "explorer-def-font" and "report" gives
// "reportfont".
std::string FontKey(int index) { return std::string(kFonts[index].name) + "font"; }

namespace {

// atol's reading: blanks, a sign, then digits up to the first other
// character; too large a number stops at the limit instead of overflowing.
long ReadLong(const std::string &item)
{
    std::size_t i = 0;
    while (i < item.size() && std::isspace(static_cast<unsigned char>(item[i])))
        ++i;
    bool negative = false;
    if (i < item.size() && (item[i] == '+' || item[i] == '-'))
        negative = item[i++] == '-';
    long long value = 0;
    for (; i < item.size() && std::isdigit(static_cast<unsigned char>(item[i])); ++i)
        if (value <= LONG_MAX)
            value = value * 10 + (item[i] - '0');
    if (value > LONG_MAX)
        value = LONG_MAX;
    // A lone sign or text with no digits gives 0; the sign still applies past the limit, so the
    // lowest result is -LONG_MAX.
    return static_cast<long>(negative ? -value : value);
}

// The first `count` characters of UTF-8 text, never cutting inside one.
std::string FirstCharacters(const std::string &text, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < count; ++n) {
        // Each step takes one lead byte and then skips the continuation bytes (10xxxxxx), so a
        // count of 2 on "aé" keeps 3 bytes.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}

} // namespace

CFontDescription ParseFontDescription(const std::string &text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    // At most 14 pieces are taken, and each ends at the next comma, so a face written as "Arial,
    // Bold" reads as "Arial".
    while (items.size() < 14) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Missing pieces become empty strings, which ReadLong reads as 0 and the face name reads as
    // empty; "12,0" gives height 12 and zero everywhere else.
    items.resize(14);
    CFontDescription font;
    int32_t *const numbers[] = {&font.m_nHeight, &font.m_nWidth, &font.m_nEscapement, &font.m_nOrientation,
                                &font.m_nWeight};
    for (int i = 0; i < 5; ++i)
        *numbers[i] = static_cast<int32_t>(ReadLong(items[i]));
    uint8_t *const bytes[] = {&font.m_nItalic,  &font.m_nUnderline,     &font.m_nStrikeOut,
                              &font.m_nCharSet, &font.m_nOutPrecision,  &font.m_nClipPrecision,
                              &font.m_nQuality, &font.m_nPitchAndFamily};
    // The cast keeps the low byte, so "300" stores 44 and "-1" stores 255.
    for (int i = 0; i < 8; ++i)
        *bytes[i] = static_cast<uint8_t>(ReadLong(items[5 + i]));
    // The cut counts UTF-8 characters, not bytes.
    font.m_strFaceName = FirstCharacters(items[13], kMaxFaceName);
    return font;
}

// Byte fields are written as decimal numbers, so ParseFontDescription reads the text back to an
// equal description whenever the face name has no comma and at most kMaxFaceName characters.
std::string FormatFontDescription(const CFontDescription &font)
{
    std::string text;
    for (long n : {long(font.m_nHeight), long(font.m_nWidth), long(font.m_nEscapement), long(font.m_nOrientation),
                   long(font.m_nWeight)})
        text += std::to_string(n) + ",";
    for (unsigned n : {font.m_nItalic, font.m_nUnderline, font.m_nStrikeOut, font.m_nCharSet, font.m_nOutPrecision,
                       font.m_nClipPrecision, font.m_nQuality, font.m_nPitchAndFamily})
        text += std::to_string(n) + ",";
    return text + font.m_strFaceName;
}

std::vector<std::string> SplitIgnoredVendors(const std::string &text)
{
    CStringList names;
    ParseLine(text, ',', names);
    return names;
}

std::string JoinIgnoredVendors(const std::vector<std::string> &names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i ? "," : "") + names[i];
    return text;
}

std::string ProgramPath(const std::string &programDirectory, const std::string &name)
{
    return programDirectory + "/" + name;
}

std::string ThemesDirectory(const std::string &programDirectory) { return ProgramPath(programDirectory, "Themes"); }

// The error_code overloads make an unreadable path count as absent rather than throw; the share
// candidate only has to exist, and "/usr/bin" normalises to "/usr/share/quill".
std::string FindProgramDirectory(const std::string &executableDirectory, const std::string &sourceResources)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(executableDirectory + "/Themes", ec))
        return executableDirectory;
    const std::string shared = fs::path(executableDirectory + "/../share/quill").lexically_normal().string();
    if (fs::is_directory(shared, ec))
        return shared;
    if (!sourceResources.empty() && fs::is_directory(sourceResources + "/Themes", ec))
        return sourceResources;
    return executableDirectory;
}

std::string ThemeDirectory(const std::string &programDirectory, const std::string &theme)
{
    return ThemesDirectory(programDirectory) + "/" + theme + "/";
}

void AddRecentFile(std::vector<std::string> &files, const std::string &path)
{
    // Every earlier copy is removed first, so the path appears once: adding c to [a,b,c,d] gives
    // [c,a,b,d], while adding e gives [e,a,b,c] after the trim.
    std::erase(files, path);
    files.insert(files.begin(), path);
    if (files.size() > static_cast<std::size_t>(kRecentFileCount))
        files.resize(kRecentFileCount);
}

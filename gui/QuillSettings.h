// The program's settings: read once at start, changed in memory while the
// program runs, written once at exit. What the stored numbers and texts mean
// is decided in shell/SettingsText.h; this class keeps the values and moves them
// to and from the user's QSettings store.
#pragma once

#include "db/Loans.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "filter/Tmdb.h"
#include "query/ColumnSets.h"
#include "shell/SettingsText.h"

class CQuillSettings {
public:
    // Before loading: every text and list empty, every number, colour and
    // font zero, the explorer state 5.
    CQuillSettings();

    // The store of the user: organisation "Quill", application "DVD Quill".
    static constexpr const char *kOrganisation = "Quill";
    static constexpr const char *kApplication = "DVD Quill";

    // Reads every value (absent keys give their defaults); the program
    // directory is where the program's own files are.
    void Load(QSettings &store, const QString &programDirectory);
    // Writes every value back, but only when this run loaded them: a run
    // that ended before its settings were read leaves the store alone.
    void Save(QSettings &store) const;
    bool IsLoaded() const { return m_bLoaded; }

    // --- Values ------------------------------------------------------------
    const QString &GetAtAGlancePath() const { return m_strAtAGlancePath; }
    void SetAtAGlancePath(const QString &path) { m_strAtAGlancePath = path; }
    const QString &GetSavedCoverDirectory() const { return m_strSavedCoverDirectory; }
    void SetSavedCoverDirectory(const QString &dir) { m_strSavedCoverDirectory = dir; }

    CActorLimit GetAtAGlanceActorLimit() const { return ActorLimitFromWord(m_nAtAGlanceActorLimit); }
    void SetAtAGlanceActorLimit(const CActorLimit &l) { m_nAtAGlanceActorLimit = ActorLimitWord(l); }
    CActorLimit GetConsultActorLimit() const { return ActorLimitFromWord(m_nConsultActorLimit); }
    void SetConsultActorLimit(const CActorLimit &l) { m_nConsultActorLimit = ActorLimitWord(l); }
    CActorLimit GetExplorerActorLimit() const { return ActorLimitFromWord(m_nExplorerActorLimit); }
    void SetExplorerActorLimit(const CActorLimit &l) { m_nExplorerActorLimit = ActorLimitWord(l); }
    // The stored word, as the core's add operation takes it.
    unsigned GetConsultActorLimitWord() const { return static_cast<unsigned>(m_nConsultActorLimit); }

    int GetExplorerState() const { return m_nExplorerState; }
    void SetExplorerState(int state) { m_nExplorerState = state; }
    const QString &GetUserName() const { return m_strUserName; }
    void SetUserName(const QString &name) { m_strUserName = name; }
    const QString &GetLastCollection() const { return m_strLastCollection; }
    void SetLastCollection(const QString &path) { m_strLastCollection = path; }
    const QString &GetProgramDirectory() const { return m_strProgramDirectory; }
    const QString &GetProductSite() const { return m_strProductSite; }
    void SetProductSite(const QString &address) { m_strProductSite = address; }
    // The outside programs, as set (empty: a usual one found on the machine).
    const QString &GetUpdateProgram() const { return m_strUpdateProgram; }
    void SetUpdateProgram(const QString &command) { m_strUpdateProgram = command; }
    const QString &GetNetworkSettingsProgram() const { return m_strNetworkSettingsProgram; }
    void SetNetworkSettingsProgram(const QString &command) { m_strNetworkSettingsProgram = command; }
    // The command lines that run: the setting or the usual one found; empty
    // when there is none.
    QString UpdateCommand() const;
    QString NetworkSettingsCommand() const;
    QString CalculatorCommand() const;
    // Seconds before a page the consultation queue waits for counts as lost.
    int GetPageLoadTimeout() const { return m_nPageLoadTimeout; }
    int GetLoanDays() const { return m_nLoanDays; }
    void SetLoanDays(int days) { m_nLoanDays = days; }
    void SetPageLoadTimeout(int seconds) { m_nPageLoadTimeout = seconds; }
    const QString &GetTheme() const { return m_strTheme; }
    void SetTheme(const QString &theme) { m_strTheme = theme; }
    // The leading words title orders skip ("The,A,An"); setting them
    // re-sorts every list opened after.
    const QString &GetTitleArticles() const { return m_strTitleArticles; }
    void SetTitleArticles(const QString &articles);
    // The explorer as it was left, for the next start: the chosen node's
    // names from the root down (empty: none kept), the sort column (-1:
    // title) and direction.
    const QStringList &GetExplorerNode() const { return m_explorerNode; }
    void SetExplorerNode(const QStringList &path) { m_explorerNode = path; }
    int GetExplorerSortColumn() const { return m_nExplorerSortColumn; }
    bool GetExplorerSortAscending() const { return m_bExplorerSortAscending; }
    void SetExplorerSort(int column, bool ascending)
    {
        m_nExplorerSortColumn = column;
        m_bExplorerSortAscending = ascending;
    }
    // The search bar's site as last chosen (empty: the program's choice).
    const QString &GetSearchSite() const { return m_strSearchSite; }
    void SetSearchSite(const QString &site) { m_strSearchSite = site; }
    // Who last used the collection at `path` (empty: nobody known).
    QString GetLastPersonOf(const QString &path) const { return m_lastPersons.value(path); }
    void SetLastPersonOf(const QString &path, const QString &name) { m_lastPersons[path] = name; }
    // TMDb: the user's key, the country, the answers' language, the address.
    const quill::tmdb::Settings &GetTmdb() const { return m_tmdb; }
    void SetTmdb(const quill::tmdb::Settings &tmdb) { m_tmdb = tmdb; }

    // --- Preferences ---------------------------------------------------------
    uint32_t GetPreferences() const { return m_nPreferences; }
    void SetPreferences(uint32_t bits) { m_nPreferences = bits; }
    bool GetPreference(uint32_t bit) const { return (m_nPreferences & bit) != 0; }
    void SetPreference(uint32_t bit, bool on) { m_nPreferences = WithBits(m_nPreferences, bit, on); }
    bool GetRememberUser() const { return GetPreference(PREF_REMEMBER_USER); }
    void SetRememberUser(bool on) { SetPreference(PREF_REMEMBER_USER, on); }
    bool GetShowTips() const { return GetPreference(PREF_SHOW_TIPS); }
    void SetShowTips(bool on) { SetPreference(PREF_SHOW_TIPS, on); }
    bool GetDoubleClickBrowser() const { return GetPreference(PREF_DBLCLICK_BROWSER); }
    void SetDoubleClickBrowser(bool on) { SetPreference(PREF_DBLCLICK_BROWSER, on); }
    bool GetShowEdition() const { return GetPreference(PREF_SHOW_EDITION); }
    void SetShowEdition(bool on) { SetPreference(PREF_SHOW_EDITION, on); }
    // The command of the chosen view ("&Details" when none is stored).
    QString GetViewMode() const { return QString::fromLatin1(kViewModeCommands[ViewModeOf(m_nPreferences)]); }
    void SetViewMode(const QString &command)
    {
        m_nPreferences = WithViewModeCommand(m_nPreferences, command.toStdString());
    }
    int GetThumbSize() const { return ThumbSizeIndex(m_nPreferences); }
    void SetThumbSize(int index) { m_nPreferences = WithThumbSizeIndex(m_nPreferences, index); }
    // The tooltip bits store the negation of what the user ticks.
    bool GetShowTooltips() const { return !GetPreference(PREF_NO_TOOLTIPS); }
    void SetShowTooltips(bool on) { SetPreference(PREF_NO_TOOLTIPS, !on); }
    bool GetTipShowsTitle() const { return !GetPreference(PREF_TIP_NO_TITLE); }
    void SetTipShowsTitle(bool on) { SetPreference(PREF_TIP_NO_TITLE, !on); }
    bool GetTipShowsInfo() const { return !GetPreference(PREF_TIP_NO_INFO); }
    void SetTipShowsInfo(bool on) { SetPreference(PREF_TIP_NO_INFO, !on); }
    bool GetTipShowsStatus() const { return !GetPreference(PREF_TIP_NO_STATUS); }
    void SetTipShowsStatus(bool on) { SetPreference(PREF_TIP_NO_STATUS, !on); }
    bool GetConsultAutoClose() const { return GetPreference(PREF_CONSULT_AUTOCLOSE); }
    void SetConsultAutoClose(bool on) { SetPreference(PREF_CONSULT_AUTOCLOSE, on); }
    bool GetConsultProperties() const { return GetPreference(PREF_CONSULT_PROPERTIES); }
    void SetConsultProperties(bool on) { SetPreference(PREF_CONSULT_PROPERTIES, on); }
    bool GetConsultSingleMatch() const { return GetPreference(PREF_CONSULT_SINGLE_MATCH); }
    void SetConsultSingleMatch(bool on) { SetPreference(PREF_CONSULT_SINGLE_MATCH, on); }
    bool GetConsultAutoAdd() const { return GetPreference(PREF_CONSULT_AUTOADD); }
    void SetConsultAutoAdd(bool on) { SetPreference(PREF_CONSULT_AUTOADD, on); }
    bool GetFolderCounts() const { return GetPreference(PREF_FOLDER_COUNTS); }
    void SetFolderCounts(bool on) { SetPreference(PREF_FOLDER_COUNTS, on); }
    bool GetConsultMarkOwned() const { return GetPreference(PREF_CONSULT_MARK_OWNED); }
    void SetConsultMarkOwned(bool on) { SetPreference(PREF_CONSULT_MARK_OWNED, on); }
    bool GetHidePreview() const { return GetPreference(PREF_HIDE_PREVIEW); }
    void SetHidePreview(bool on) { SetPreference(PREF_HIDE_PREVIEW, on); }

    // --- Ignored vendors (display names, exact comparison) -------------------
    const QStringList &GetIgnoredVendors() const { return m_ignoredVendors; }
    bool IsVendorIgnored(const QString &displayName) const { return m_ignoredVendors.contains(displayName); }
    void ClearIgnoredVendors() { m_ignoredVendors.clear(); }
    void AddIgnoredVendor(const QString &displayName) { m_ignoredVendors.append(displayName); }

    // --- Colours (24-bit, red in the low byte) and fonts ---------------------
    void GetFeatureColour(int index, long &foreground, long &background) const;
    void SetFeatureColour(int index, long foreground, long background);
    static QColor ToQColor(long colour);
    static long FromQColor(const QColor &colour);
    CFontDescription GetFont(int index) const { return m_fonts[index]; }
    void SetFont(int index, const CFontDescription &font) { m_fonts[index] = font; }
    // The font drawn on screen (the printed-list font's height is in
    // twentieths of a point, the others in pixels as the text stores them).
    QFont GetQFont(int index) const { return ToQFont(index, m_fonts[index]); }
    static QFont ToQFont(int index, const CFontDescription &font);
    // The description of a font chosen for the row `index`, the other
    // fields as in `base`.
    static CFontDescription FromQFont(int index, const QFont &font, const CFontDescription &base);

    // --- The disc list's seven column sets ----------------------------------
    const quill::ColumnSet &GetColumnSet(int set) const { return m_columnSets[set]; }
    void SetColumnSet(int set, const quill::ColumnSet &columns) { m_columnSets[set] = columns; }
    // The seven sets in place, for the disc list that keeps the user's
    // column order and widths in them as they change.
    std::array<quill::ColumnSet, quill::kColumnSetCount> &ColumnSets() { return m_columnSets; }

    // --- Paths under the program directory ----------------------------------
    QString GetThemesDirectory() const;
    QString GetThemeDirectory() const; // ends in "/"
    QString GetNoCoverImagePath() const;

private:
    bool m_bLoaded = false;
    QString m_strAtAGlancePath;
    QString m_strSavedCoverDirectory;
    long m_nAtAGlanceActorLimit = 0;
    long m_nConsultActorLimit = 0;
    long m_nExplorerActorLimit = 0;
    int m_nExplorerState = kUnloadedExplorerState;
    QString m_strUserName;
    uint32_t m_nPreferences = 0;
    QString m_strLastCollection;
    QString m_strProgramDirectory;
    QStringList m_ignoredVendors;
    QString m_strTheme;
    quill::tmdb::Settings m_tmdb;
    QString m_strProductSite;
    int m_nPageLoadTimeout = static_cast<int>(kDefaultPageLoadTimeout);
    int m_nLoanDays = quill::kDefaultLoanDays;
    std::array<long, kFeatureColourCount> m_foregrounds{};
    std::array<long, kFeatureColourCount> m_backgrounds{};
    std::array<CFontDescription, kFontCount> m_fonts{};
    std::array<quill::ColumnSet, quill::kColumnSetCount> m_columnSets{};
    QString m_strUpdateProgram;
    QString m_strNetworkSettingsProgram;
    QString m_strCalculatorProgram;
    QString m_strTitleArticles;
    QStringList m_explorerNode;
    int m_nExplorerSortColumn = -1;
    bool m_bExplorerSortAscending = true;
    QString m_strSearchSite;
    QMap<QString, QString> m_lastPersons;
};

// The one settings object of the program.
CQuillSettings &QuillSettings();

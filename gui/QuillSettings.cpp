/*
 * Moves the program's settings between the user's QSettings store and one process-wide
 * CQuillSettings object. Load reads three groups (the recent-file group, the main settings group
 * and the last-person group), fills absent keys with defaults, resets some out-of-range numbers,
 * and pushes derived state into the title ordering and the shared site settings. Save writes the
 * values back to the same keys, leaving out the last collection and adding the program directory,
 * and does so only after Load ran. Colours are packed 24-bit words, and fonts convert between
 * stored descriptions and QFont.
 */
#include "gui/QuillSettings.h"

#include <QDir>
#include <QFontInfo>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cstdlib>

#include "db/TitleOrder.h"
#include "filter/SiteSettings.h"
#include "gui/QtStrings.h"
#include "shell/ExternalPrograms.h"
#include "shell/PreferenceRules.h"

CQuillSettings::CQuillSettings()
{
    // Lists drawn before the settings are read show black on white, not
    // black on black.
    m_backgrounds.fill(kDefaultBackground);
}

CQuillSettings &QuillSettings()
{
    // A function-local static: built on the first call, then shared by every caller.
    static CQuillSettings settings;
    return settings;
}

namespace {

// Gives `fallback` when the key is absent; a stored value that is not a number converts to 0.
long ReadInt(QSettings &store, const char *key, long fallback)
{
    return store.value(QLatin1String(key), static_cast<qlonglong>(fallback)).toLongLong();
}

// Gives the UTF-8 fallback text when the key is absent.
QString ReadText(QSettings &store, const char *key, const char *fallback = "")
{
    return store.value(QLatin1String(key), QString::fromUtf8(fallback)).toString();
}

} // namespace

void CQuillSettings::Load(QSettings &store, const QString &programDirectory)
{
    // The last collection sits in its own group, apart from the main settings.
    store.beginGroup(QLatin1String(kRecentFileSection));
    m_strLastCollection = ReadText(store, kKeyLastCollection);
    store.endGroup();

    store.beginGroup(QLatin1String(kSettingsSection));
    m_nPreferences = static_cast<uint32_t>(ReadInt(store, kKeyPreferences, kDefaultPreferences));
    m_strUserName = ReadText(store, kKeyUserName);
    m_nExplorerState = static_cast<int>(ReadInt(store, kKeyExplorerState, kDefaultExplorerState));
    m_nExplorerActorLimit = ReadInt(store, kKeyExplorerActorLimit, kDefaultExplorerActorLimit);
    m_nConsultActorLimit = ReadInt(store, kKeyConsultActorLimit, 0);
    m_nAtAGlanceActorLimit = ReadInt(store, kKeyAtAGlanceActorLimit, 0);
    m_strSavedCoverDirectory = ReadText(store, kKeySavedCoverDirectory);
    m_strTheme = ReadText(store, kKeyTheme, kDefaultTheme);
    m_strAtAGlancePath = ReadText(store, kKeyAtAGlancePath);
    m_strProductSite = ReadText(store, kKeyProductSite);
    m_strUpdateProgram = ReadText(store, kKeyUpdateProgram);
    m_strNetworkSettingsProgram = ReadText(store, kKeyNetworkSettingsProgram);
    m_strCalculatorProgram = ReadText(store, kKeyCalculatorProgram);
    // Each column set is rebuilt from two stored texts, its order and its sizes.
    for (int set = 0; set < quill::kColumnSetCount; ++set)
        m_columnSets[set] = quill::ReadColumnSet(set, ToStdString(ReadText(store, quill::ColumnOrderKey(set).c_str())),
                                                 ToStdString(ReadText(store, quill::ColumnSizeKey(set).c_str())));
    m_nPageLoadTimeout = static_cast<int>(ReadInt(store, kKeyPageLoadTimeout, kDefaultPageLoadTimeout));
    // Goes through the setter so that the core's title ordering follows the stored articles, not
    // just the field.
    SetTitleArticles(ReadText(store, kKeyTitleArticles, quill::kDefaultTitleArticles));
    {
        const QString node = ReadText(store, kKeyExplorerNode);
        // Splitting an empty text would give a list holding one empty name, so an empty text means
        // no node is kept.
        m_explorerNode = node.isEmpty() ? QStringList() : node.split(QString::fromLatin1(kExplorerNodeSeparator));
    }
    m_nExplorerSortColumn = static_cast<int>(ReadInt(store, kKeyExplorerSortColumn, -1));
    m_bExplorerSortAscending = ReadInt(store, kKeyExplorerSortAscending, 1) != 0;
    m_strSearchSite = ReadText(store, kKeySearchSite);
    // A stored 0 or -5 becomes the default timeout.
    if (m_nPageLoadTimeout <= 0)
        m_nPageLoadTimeout = static_cast<int>(kDefaultPageLoadTimeout);
    m_nLoanDays = static_cast<int>(ReadInt(store, kKeyLoanDays, quill::kDefaultLoanDays));
    // Days below 0 or above kMaxLoanDays fall back to the core's default; 0 itself is kept.
    if (m_nLoanDays < 0 || m_nLoanDays > kMaxLoanDays)
        m_nLoanDays = quill::kDefaultLoanDays;

    namespace tmdb = quill::tmdb;
    // A default-built tmdb::Settings supplies the fallbacks for country, language and address; the
    // key has no fallback and reads as empty.
    const tmdb::Settings tmdbDefaults;
    m_tmdb.key = ToStdString(ReadText(store, tmdb::kKeySetting));
    m_tmdb.country = ToStdString(ReadText(store, tmdb::kCountrySetting, tmdbDefaults.country.c_str()));
    m_tmdb.language = ToStdString(ReadText(store, tmdb::kLanguageSetting, tmdbDefaults.language.c_str()));
    m_tmdb.base = ToStdString(ReadText(store, tmdb::kBaseSetting, tmdbDefaults.base.c_str()));

    // Cleared first so that a second Load does not append the names twice.
    m_ignoredVendors.clear();
    // A user who never chose gets the sites that still exist.
    const std::vector<std::string> ignored = store.contains(QLatin1String(kKeyIgnoredVendors))
                                                 ? SplitIgnoredVendors(ToStdString(ReadText(store, kKeyIgnoredVendors)))
                                                 : RetiredVendorDisplayNames();
    for (const std::string &name : ignored)
        m_ignoredVendors.append(ToQString(name));

    // Each feature row's foreground defaults to its own entry in kFeatureColours, and every
    // background defaults to kDefaultBackground.
    for (int i = 0; i < kFeatureColourCount; ++i) {
        m_foregrounds[i] = ReadInt(store, FeatureForegroundKey(i).c_str(), kFeatureColours[i].defaultForeground);
        m_backgrounds[i] = ReadInt(store, FeatureBackgroundKey(i).c_str(), kDefaultBackground);
    }
    // Fonts are kept as description texts and parsed here, each row with its own default text.
    for (int i = 0; i < kFontCount; ++i)
        m_fonts[i] = ParseFontDescription(ToStdString(ReadText(store, FontKey(i).c_str(), kFonts[i].defaultText)));

    // The hosts and identifiers of the sites the filters and vendors use.
    std::size_t count = 0;
    // SiteSettingKeys reports its entry count through `count` and returns the table of key names
    // and member pointers.
    const CSiteSettingKey *keys = SiteSettingKeys(count);
    CSiteSettings &sites = GetSiteSettings();
    // Only keys present in the store overwrite a site setting; the others keep whatever the site
    // settings already hold.
    for (std::size_t i = 0; i < count; ++i)
        if (store.contains(QLatin1String(keys[i].m_pszKey)))
            sites.*keys[i].m_pMember = ToStdString(store.value(QLatin1String(keys[i].m_pszKey)).toString());
    store.endGroup();

    // Paths are percent-encoded as keys because QSettings would read their slashes as groups; they
    // are decoded here and encoded again by Save.
    m_lastPersons.clear();
    store.beginGroup(QLatin1String(kLastPersonSection));
    for (const QString &key : store.childKeys())
        m_lastPersons[QUrl::fromPercentEncoding(key.toLatin1())] = store.value(key).toString();
    store.endGroup();

    // Kept so that Save writes it and the path getters build on it.
    m_strProgramDirectory = programDirectory;
    // Covers are the user's own files: the program's directory is read-only
    // once installed, so they go to the user's data directory.
    if (m_strSavedCoverDirectory.isEmpty()) {
        m_strSavedCoverDirectory = ToQString(ProgramPath(
            ToStdString(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)), kCoverArtDirectoryName));
        // Creates the directory and any missing parents so that covers can be saved there.
        QDir().mkpath(m_strSavedCoverDirectory);
    }
    // An empty template path points at the template in the program directory.
    if (m_strAtAGlancePath.isEmpty())
        m_strAtAGlancePath = ToQString(ProgramPath(ToStdString(programDirectory), kAtAGlanceTemplateName));
    // From here on Save writes to the store.
    m_bLoaded = true;
}

// Keeps the text for Save and hands the parsed list to the core's title ordering.
void CQuillSettings::SetTitleArticles(const QString &articles)
{
    m_strTitleArticles = articles;
    quill::SetTitleArticles(quill::ParseTitleArticles(ToStdString(articles)));
}

void CQuillSettings::Save(QSettings &store) const
{
    // Without this check, a run that never loaded would overwrite the store with constructor
    // values.
    if (!m_bLoaded)
        return;
    store.beginGroup(QLatin1String(kSettingsSection));
    // Takes std::string keys so that the built keys (ColumnOrderKey, FontKey) pass straight in;
    // the char constants convert implicitly.
    auto put = [&store](const std::string &key, const QVariant &value) { store.setValue(ToQString(key), value); };
    put(kKeyPreferences, static_cast<qlonglong>(m_nPreferences));
    put(kKeyUserName, m_strUserName);
    // Written though Load never reads it back; Load takes the directory from its caller.
    put(kKeyProgramDirectory, m_strProgramDirectory);
    put(kKeyExplorerState, m_nExplorerState);
    put(kKeyExplorerActorLimit, static_cast<qlonglong>(m_nExplorerActorLimit));
    put(kKeyConsultActorLimit, static_cast<qlonglong>(m_nConsultActorLimit));
    put(kKeyAtAGlanceActorLimit, static_cast<qlonglong>(m_nAtAGlanceActorLimit));
    put(kKeySavedCoverDirectory, m_strSavedCoverDirectory);
    put(kKeyTheme, m_strTheme);
    put(kKeyAtAGlancePath, m_strAtAGlancePath);
    put(kKeyProductSite, m_strProductSite);
    put(kKeyUpdateProgram, m_strUpdateProgram);
    put(kKeyNetworkSettingsProgram, m_strNetworkSettingsProgram);
    put(kKeyCalculatorProgram, m_strCalculatorProgram);
    for (int set = 0; set < quill::kColumnSetCount; ++set) {
        put(quill::ColumnOrderKey(set), ToQString(quill::ColumnOrderText(m_columnSets[set])));
        put(quill::ColumnSizeKey(set), ToQString(quill::ColumnSizeText(m_columnSets[set])));
    }
    put(kKeyPageLoadTimeout, m_nPageLoadTimeout);
    put(kKeyTitleArticles, m_strTitleArticles);
    put(kKeyExplorerNode, m_explorerNode.join(QString::fromLatin1(kExplorerNodeSeparator)));
    put(kKeyExplorerSortColumn, m_nExplorerSortColumn);
    // Stored as 1 or 0, matching the fallback of 1 that Load reads it with.
    put(kKeyExplorerSortAscending, m_bExplorerSortAscending ? 1 : 0);
    put(kKeySearchSite, m_strSearchSite);
    put(kKeyLoanDays, m_nLoanDays);
    put(quill::tmdb::kKeySetting, ToQString(m_tmdb.key));
    put(quill::tmdb::kCountrySetting, ToQString(m_tmdb.country));
    put(quill::tmdb::kLanguageSetting, ToQString(m_tmdb.language));
    put(quill::tmdb::kBaseSetting, ToQString(m_tmdb.base));
    std::vector<std::string> vendors;
    for (const QString &name : m_ignoredVendors)
        vendors.push_back(ToStdString(name));
    // Written even when the list is empty: the key then exists, so the next Load splits the stored
    // text instead of falling back to the retired-site names.
    put(kKeyIgnoredVendors, ToQString(JoinIgnoredVendors(vendors)));
    for (int i = 0; i < kFeatureColourCount; ++i) {
        put(FeatureForegroundKey(i), static_cast<qlonglong>(m_foregrounds[i]));
        put(FeatureBackgroundKey(i), static_cast<qlonglong>(m_backgrounds[i]));
    }
    for (int i = 0; i < kFontCount; ++i)
        put(FontKey(i), ToQString(FormatFontDescription(m_fonts[i])));
    std::size_t count = 0;
    const CSiteSettingKey *keys = SiteSettingKeys(count);
    const CSiteSettings &sites = GetSiteSettings();
    for (std::size_t i = 0; i < count; ++i)
        put(keys[i].m_pszKey, ToQString(sites.*keys[i].m_pMember));
    store.endGroup();

    // Entries are only added or overwritten here; a key already in the store whose path is not in
    // the map stays as it was.
    store.beginGroup(QLatin1String(kLastPersonSection));
    for (auto it = m_lastPersons.cbegin(); it != m_lastPersons.cend(); ++it)
        store.setValue(QString::fromLatin1(QUrl::toPercentEncoding(it.key())), it.value());
    store.endGroup();
}

// The index must be below kFeatureColourCount; the arrays are read without a bounds check.
void CQuillSettings::GetFeatureColour(int index, long &foreground, long &background) const
{
    foreground = m_foregrounds[index];
    background = m_backgrounds[index];
}

void CQuillSettings::SetFeatureColour(int index, long foreground, long background)
{
    m_foregrounds[index] = foreground;
    m_backgrounds[index] = background;
}

QColor CQuillSettings::ToQColor(long colour)
{
    // Example: 0x0080FF gives red 255, green 128, blue 0.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

long CQuillSettings::FromQColor(const QColor &colour)
{
    // The inverse packing: red 255, green 128, blue 0 gives 0x0080FF; alpha is dropped.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QFont CQuillSettings::ToQFont(int index, const CFontDescription &d)
{
    QFont font;
    if (!d.m_strFaceName.empty())
        font.setFamily(ToQString(d.m_strFaceName));
    // Stored heights may be negative; the size uses their magnitude, and a height of 0 leaves
    // QFont's default size.
    const int height = std::abs(d.m_nHeight);
    if (index == fontReport) {
        if (height)
            font.setPointSizeF(height / double(kReportFontHeightScale));
    } else if (height) {
        font.setPixelSize(height);
    }
    if (d.m_nWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(qBound(1, int(d.m_nWeight), 1000)));
    font.setItalic(d.m_nItalic != 0);
    font.setUnderline(d.m_nUnderline != 0);
    font.setStrikeOut(d.m_nStrikeOut != 0);
    return font;
}

CFontDescription CQuillSettings::FromQFont(int index, const QFont &font, const CFontDescription &base)
{
    CFontDescription d = base;
    // Truncated to kMaxFaceName bytes of its UTF-8 form.
    d.m_strFaceName = ToStdString(font.family()).substr(0, kMaxFaceName);
    // Heights are character heights, negative as the stored texts keep them:
    // points for the printed list, pixels on the screen.
    const int shown = index == fontReport ? qRound(font.pointSizeF()) : QFontInfo(font).pixelSize();
    // A font sized in pixels reports -1 points, so the value is raised to at least 1 and negated.
    // StoredFontHeight then converts that character height into the row's stored units.
    d.m_nHeight = StoredFontHeight(index, -std::max(shown, 1));
    d.m_nWeight = font.weight();
    d.m_nItalic = font.italic() ? 1 : 0;
    d.m_nUnderline = font.underline() ? 1 : 0;
    d.m_nStrikeOut = font.strikeOut() ? 1 : 0;
    return d;
}

QString CQuillSettings::UpdateCommand() const
{
    // EffectiveCommand takes the configured command or, when that is empty, a candidate found
    // through PATH; the update program's candidates also depend on the program directory.
    return ToQString(EffectiveCommand(ToStdString(m_strUpdateProgram),
                                      UpdateProgramCandidates(ToStdString(m_strProgramDirectory)),
                                      ToStdString(qEnvironmentVariable("PATH"))));
}

QString CQuillSettings::NetworkSettingsCommand() const
{
    return ToQString(EffectiveCommand(ToStdString(m_strNetworkSettingsProgram), NetworkSettingsCandidates(),
                                      ToStdString(qEnvironmentVariable("PATH"))));
}

QString CQuillSettings::CalculatorCommand() const
{
    return ToQString(EffectiveCommand(ToStdString(m_strCalculatorProgram), CalculatorCandidates(),
                                      ToStdString(qEnvironmentVariable("PATH"))));
}

QString CQuillSettings::GetThemesDirectory() const
{
    return ToQString(ThemesDirectory(ToStdString(m_strProgramDirectory)));
}

QString CQuillSettings::GetThemeDirectory() const
{
    // Built from the program directory and the current theme name.
    return ToQString(ThemeDirectory(ToStdString(m_strProgramDirectory), ToStdString(m_strTheme)));
}

QString CQuillSettings::GetNoCoverImagePath() const
{
    return ToQString(ProgramPath(ToStdString(m_strProgramDirectory), kNoCoverImageName));
}

// The settings as the program reads them from and writes them to the user's
// store.
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "filter/SiteSettings.h"
#include "gui/QuillSettings.h"
#include "shell/PreferenceRules.h"

// Each slot works on one INI file, quill.conf, inside this temporary directory; init() deletes the
// file before every slot.
class SettingsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString StorePath() const { return m_dir.filePath(QStringLiteral("quill.conf")); }
    // Every call opens a new QSettings on the same file. When a store is destroyed it writes its
    // changes, so a value written by Put is on disk before Loaded or Stored opens its own store.
    std::unique_ptr<QSettings> Store() const { return std::make_unique<QSettings>(StorePath(), QSettings::IniFormat); }
    void Put(const char *group, const char *key, const QVariant &value)
    {
        auto store = Store();
        store->beginGroup(QLatin1String(group));
        store->setValue(QLatin1String(key), value);
    }
    // Reads one key from its own fresh store, so it only sees what an earlier store has already
    // written to the file.
    QVariant Stored(const char *group, const QString &key)
    {
        auto store = Store();
        store->beginGroup(QLatin1String(group));
        return store->value(key);
    }
    // Loads with "/opt/quill" as the program directory. The default theme directory, report
    // template and no-cover paths are built from it, as the first test checks.
    CQuillSettings Loaded()
    {
        CQuillSettings settings;
        auto store = Store();
        settings.Load(*store, QStringLiteral("/opt/quill"));
        return settings;
    }

private slots:
    // QtTest runs init() before each test slot, so every slot starts from a missing file, which is
    // an empty store.
    void init() { QFile::remove(StorePath()); }

    void emptyStoreGivesEveryDefault()
    {
        const CQuillSettings s = Loaded();
        QVERIFY(s.IsLoaded());
        // A loaded empty store gives preferences 2 and shows tips. A settings object that was
        // never loaded reports 0 instead, as the next slot shows.
        QCOMPARE(s.GetPreferences(), 2u);
        QVERIFY(s.GetShowTips());
        QVERIFY(!s.GetRememberUser());
        QCOMPARE(s.GetViewMode(), QStringLiteral("&Details"));
        QVERIFY(s.GetShowTooltips() && s.GetTipShowsTitle() && s.GetTipShowsInfo() && s.GetTipShowsStatus());
        // Only the explorer limit is on by default, at three actors. The consult and at-a-glance
        // limits are off with no count.
        QCOMPARE(s.GetExplorerActorLimit(), (CActorLimit{true, 3}));
        QCOMPARE(s.GetConsultActorLimit(), (CActorLimit{false, 0}));
        QCOMPARE(s.GetAtAGlanceActorLimit(), (CActorLimit{false, 0}));
        QCOMPARE(s.GetExplorerState(), 0);
        QCOMPARE(s.GetUserName(), QString());
        QCOMPARE(s.GetLastCollection(), QString());
        QCOMPARE(s.GetTheme(), QStringLiteral("Default"));
        // The theme directory is the program directory, then "/Themes/", the theme name and a
        // trailing slash.
        QCOMPARE(s.GetThemeDirectory(), QStringLiteral("/opt/quill/Themes/Default/"));
        QCOMPARE(s.GetSavedCoverDirectory(),
                 QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Cover Art"));
        QCOMPARE(s.GetAtAGlancePath(), QStringLiteral("/opt/quill/report_template.html"));
        QCOMPARE(s.GetNoCoverImagePath(), QStringLiteral("/opt/quill/no_cover.gif"));
        // A user who never chose is offered the sites that have not closed.
        QStringList retired;
        for (const std::string &name : RetiredVendorDisplayNames())
            retired << QString::fromStdString(name);
        QCOMPARE(s.GetIgnoredVendors(), retired);
        for (int i = 0; i < kFeatureColourCount; ++i) {
            long fg = -1, bg = -1;
            s.GetFeatureColour(i, fg, bg);
            QCOMPARE(fg, std::string(kFeatureColours[i].name) == "overdue" ? 0xC0L : 0L); // overdue in red
            // Every background defaults to 16777215, which ToQColor turns into white, as the check
            // below shows.
            QCOMPARE(bg, 16777215L);
        }
        QCOMPARE(CQuillSettings::ToQColor(16777215), QColor(Qt::white));
        for (int i = 0; i < kFontCount; ++i)
            QCOMPARE(FormatFontDescription(s.GetFont(i)), std::string(kFonts[i].defaultText));
        // Each font's default text comes from kFonts. Three fonts are also checked as QFonts: the
        // report font is 10 points, the explorer title is italic and the explorer default is 11
        // pixels.
        QCOMPARE(s.GetQFont(fontReport).pointSizeF(), 10.0);
        QCOMPARE(s.GetQFont(fontExplorerTitle).italic(), true);
        QCOMPARE(s.GetQFont(fontExplorerDefault).pixelSize(), 11);
    }

    void unloadedSettingsStartEmptyAndSaveNothing()
    {
        CQuillSettings unloaded;
        // A settings object that was never loaded has its own values: explorer state 5,
        // preferences 0 and no actor limit.
        QCOMPARE(unloaded.GetExplorerState(), 5);
        QCOMPARE(unloaded.GetPreferences(), 0u);
        QCOMPARE(unloaded.GetExplorerActorLimit(), (CActorLimit{false, 0}));
        Put("1.0", "username", QStringLiteral("Keep me"));
        auto store = Store();
        // Saving settings that were never loaded writes nothing. The username put before the save
        // survives, and group "1.0" gains no key.
        unloaded.Save(*store);
        store->sync();
        QCOMPARE(store->childGroups(), QStringList{QStringLiteral("1.0")});
        store->beginGroup(QStringLiteral("1.0"));
        QCOMPARE(store->childKeys(), QStringList{QStringLiteral("username")});
    }

    void storedValuesReadAndWriteBack()
    {
        Put("1.0", "ignorevendors", QStringLiteral("A,B"));
        Put("1.0", "exploreractorlimit", 3);
        // The limit word keeps the count in its low byte, and the 0x100 bit turns the limit on. So
        // 3 reads as {false, 3}, and 259 = 256 + 3 reads as {true, 3}. After
        // SetExplorerActorLimit({true, 7}) the saved word is 256 + 7 = 263.
        Put("1.0", "consultactorlimit", 259);
        // A stored 0x1000 bit still reads back as "&Details". After the view-mode and thumb-size
        // changes, the saved word keeps 0xF0000001 and hide-preview, loses 0x1000 and gains 0x100
        // and 0x4000.
        Put("1.0", "preferences", 0x1000 | 0xF0000001u | PREF_HIDE_PREVIEW);
        // A short font text gives height -13 and weight 700, and every missing field reads as zero
        // or empty. The save writes the full list, thirteen numbers and then an empty face name.
        Put("1.0", "explorer-title-font", QStringLiteral("-13,0,0,0,700"));
        // ToQColor reads 0x0000FF as red, so the low byte holds red. GetFeatureColour(8, ...)
        // below reads this key, and the value is saved back as 255.
        Put("1.0", "feature-loaned-bg", 0x0000FF);
        Put("Recent File List", "File1", QStringLiteral("/x/films.dvd"));
        CQuillSettings s = Loaded();
        QCOMPARE(s.GetIgnoredVendors(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QVERIFY(s.IsVendorIgnored(QStringLiteral("B")));
        // Vendor names are matched case-sensitively: "B" is ignored but "b" is not.
        QVERIFY(!s.IsVendorIgnored(QStringLiteral("b")));
        QCOMPARE(s.GetExplorerActorLimit(), (CActorLimit{false, 3}));
        QCOMPARE(s.GetConsultActorLimit(), (CActorLimit{true, 3}));
        QCOMPARE(s.GetConsultActorLimitWord(), 259u);
        QCOMPARE(s.GetViewMode(), QStringLiteral("&Details"));
        QVERIFY(s.GetRememberUser() && s.GetHidePreview() && !s.GetShowTips());
        const CFontDescription title = s.GetFont(fontExplorerTitle);
        QCOMPARE(title.m_nHeight, -13);
        QCOMPARE(title.m_nWeight, 700);
        QCOMPARE(title.m_nItalic, 0);
        QCOMPARE(title.m_strFaceName, std::string());
        QVERIFY(s.GetQFont(fontExplorerTitle).bold());
        long fg = 0, bg = 0;
        s.GetFeatureColour(8, fg, bg);
        QCOMPARE(CQuillSettings::ToQColor(bg), QColor(Qt::red));
        QCOMPARE(s.GetLastCollection(), QStringLiteral("/x/films.dvd"));

        // Changes in memory, then one save.
        s.SetViewMode(QStringLiteral("&Cover Thumbnails"));
        s.SetThumbSize(2);
        s.SetExplorerActorLimit({true, 7});
        s.SetUserName(QStringLiteral("Ann"));
        {
            auto store = Store();
            s.Save(*store);
        }
        QCOMPARE(Stored("1.0", QStringLiteral("ignorevendors")).toString(), QStringLiteral("A,B"));
        QCOMPARE(Stored("1.0", QStringLiteral("exploreractorlimit")).toInt(), 263);
        QCOMPARE(Stored("1.0", QStringLiteral("preferences")).toLongLong(),
                 qlonglong((0xF0000001u | PREF_HIDE_PREVIEW | 0x100u | 0x4000u)));
        QCOMPARE(Stored("1.0", QStringLiteral("explorer-title-font")).toString(),
                 QStringLiteral("-13,0,0,0,700,0,0,0,0,0,0,0,0,"));
        QCOMPARE(Stored("1.0", QStringLiteral("username")).toString(), QStringLiteral("Ann"));
        // The save writes the program directory that was given to Load under "quilldir".
        QCOMPARE(Stored("1.0", QStringLiteral("quilldir")).toString(), QStringLiteral("/opt/quill"));
        QCOMPARE(Stored("1.0", QStringLiteral("feature-def-fg")).toInt(), 0);
        QCOMPARE(Stored("1.0", QStringLiteral("feature-loaned-bg")).toInt(), 255);
        // The last collection belongs to the recent-file list, not to these.
        QVERIFY(!Stored("1.0", QStringLiteral("File1")).isValid());

        // An empty vendor list is saved as an empty text.
        s.ClearIgnoredVendors();
        {
            auto store = Store();
            s.Save(*store);
        }
        // After ClearIgnoredVendors, a reload gives an empty list, not the retired-site default
        // that a missing key would give.
        QCOMPARE(Stored("1.0", QStringLiteral("ignorevendors")).toString(), QString());
        QVERIFY(Loaded().GetIgnoredVendors().isEmpty());
    }

    void siteHostsAreSettings()
    {
        std::size_t count = 0;
        const CSiteSettingKey *keys = SiteSettingKeys(count);
        QVERIFY(count > 0);
        Put("1.0", keys[0].m_pszKey, QStringLiteral("127.0.0.1:9"));
        // The returned settings are thrown away. Load also copies each site key into the shared
        // GetSiteSettings(), and that copy is what gets checked.
        Loaded();
        std::string value;
        QVERIFY(GetSiteSettings().Get(keys[0].m_pszKey, value));
        QCOMPARE(value, std::string("127.0.0.1:9"));
    }

    void columnSetsAndOutsideProgramsAreSettings()
    {
        // Widths pair with the ids sorted in ascending order: ids 0, 10, 12 take 250, 60, 90. So
        // id 12 gets 90 even though it is listed second.
        Put("1.0", "Column 3", QStringLiteral("0,12,10"));
        Put("1.0", "Column Size 3", QStringLiteral("250,60,90"));
        Put("1.0", "updateprogram", QStringLiteral("\"/opt/my updater\" --now"));
        CQuillSettings s = Loaded();
        QCOMPARE(s.GetColumnSet(3).order, (std::vector<int>{0, 12, 10}));
        QCOMPARE(s.GetColumnSet(3).WidthOf(12), 90); // widths go by ascending id
        QCOMPARE(s.GetColumnSet(0), quill::DefaultColumnSet(0));
        // The quoted program path with its space and arguments is kept as one unchanged text, and
        // UpdateCommand returns the same text.
        QCOMPARE(s.GetUpdateProgram(), QStringLiteral("\"/opt/my updater\" --now"));
        QCOMPARE(s.UpdateCommand(), s.GetUpdateProgram());
        QVERIFY(s.GetNetworkSettingsProgram().isEmpty());

        quill::ColumnSet changed = s.GetColumnSet(3);
        // An id and width added at the end are saved as the last entries of both lists, and a
        // reload gives back the same set.
        changed.order.push_back(18);
        changed.widths.push_back(120);
        s.SetColumnSet(3, changed);
        s.SetNetworkSettingsProgram(QStringLiteral("netpanel"));
        {
            auto store = Store();
            s.Save(*store);
        }
        QCOMPARE(Stored("1.0", QStringLiteral("Column 3")).toString(), QStringLiteral("0,12,10,18"));
        QCOMPARE(Stored("1.0", QStringLiteral("Column Size 3")).toString(), QStringLiteral("250,60,90,120"));
        QCOMPARE(Stored("1.0", QStringLiteral("networksettingsprogram")).toString(), QStringLiteral("netpanel"));
        QCOMPARE(Loaded().GetColumnSet(3), changed);
    }

    void viewModeCommandsStoreTheirBits()
    {
        CQuillSettings s = Loaded();
        // Each view-mode command sets exactly its own bits under PREF_VIEW_MODE, reads back as the
        // same command and leaves the show-tips setting on.
        for (int mode = 0; mode < kViewModeCount; ++mode) {
            const QString command = QString::fromLatin1(kViewModeCommands[mode]);
            s.SetViewMode(command);
            QCOMPARE(s.GetViewMode(), command);
            QCOMPARE(s.GetPreferences() & PREF_VIEW_MODE, kViewModeBits[mode]);
            QVERIFY(s.GetShowTips());
        }
    }
};

QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"

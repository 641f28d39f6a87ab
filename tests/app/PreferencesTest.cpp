// The Preferences sheet through its widgets, with the program running: the
// hints the views get, the search bar's sites, themes, the column chooser,
// the cover directory check, colours and fonts; and the frame commands that
// start outside programs.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include "LocalOnly.h"
#include "ProgramTestPlace.h"
#include "ScriptedMessages.h"
#include "app/MainFrame.h"
#include "app/PreferencesSheet.h"
#include "app/QuillApp.h"
#include "db/QuillDatabase.h"
#include "filter/Vendor.h"
#include "gui/ChildFrame.h"
#include "gui/OutsideCommands.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "gui/QuillView.h"
#include "online/MiniBrowser.h"
#include "query/DiscColumns.h"
#include "shell/ExternalPrograms.h"
#include "shell/PreferenceRules.h"
#include "views/BrowserWindowView.h"
#include "views/DVDHtmlView.h"
#include "views/PageWindowView.h"

namespace {

// Test view that stores every hint it is sent, so a test can compare exactly which update hints
// ApplyPreferenceChanges delivered to an open window.
class CRecordingView : public CQuillView {
public:
    using CQuillView::CQuillView;
    // Only appends and does not call the base class, so hints pile up in arrival order until a
    // test clears them.
    void OnUpdate(CQuillView *, int hint) override { hints.append(hint); }
    // Start clears this after opening, so hints caused by opening the window are not counted.
    QList<int> hints;
};

// Searches only the top-level items, matching column 0's Qt::UserRole value against a column id;
// returns nullptr when nothing matches, which the column tests use to check that a column is not
// offered.
QTreeWidgetItem *ItemWithId(QTreeWidget *list, int id)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id)
            return list->topLevelItem(i);
    return nullptr;
}

} // namespace

// Each test slot gets a new program through init and Start, and cleanup destroys it; m_dir lives
// for the whole test case, so files made by one test (the collection, covers, program/Help) are
// still there for later ones.
class PreferencesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Lives for the whole test case; cleanup asks it after each test whether anything left this
    // machine, and prints its report on failure.
    CLocalOnlyEverywhere m_localOnly;
    // Scripted message sink: queued answers are used by the program's questions in order, and log
    // keeps what was shown; init empties both before each test.
    CScriptedMessages m_ui;
    // Held by pointer so cleanup can destroy the program between tests and Start can build a new
    // one.
    std::unique_ptr<CQuillApp> m_app;
    // Non-owning pointers to the views the factory made; the views belong to their parent widgets.
    QList<CRecordingView *> m_views;

    QString File(const QString &name) const { return m_dir.filePath(name); }

    // The program with one collection open in a window that records hints.
    void Start()
    {
        // A temporary QSettings clears the user-scope store for these names, so each test begins
        // from the program's defaults.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quill"), QStringLiteral("DVD Quill"))
            .clear();
        {
            // Scoped so this store is destroyed, and its value written, before the program reads
            // its settings.
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quill"),
                            QStringLiteral("DVD Quill"));
            store.setValue(QStringLiteral("1.0/preferences"), 0);
        }
        // The collection file is created only once per test case, because m_dir outlives each
        // test; later starts reuse it.
        const QString collection = File(QStringLiteral("prefs.dvd"));
        if (!QFile::exists(collection)) {
            // Its own message sink, so messages from creating the collection do not land in m_ui's
            // log.
            CScriptedMessages quiet;
            // A failing QVERIFY here returns from Start only and marks the current test failed.
            QVERIFY(CQuillDatabase::CreateCollection(ToStdString(collection), quiet));
        }
        CQuillApp::Options options;
        // Answers with -1 without any interaction, so start-up does not stop to ask.
        options.settleCurrentPerson = [](CQuillDoc &) { return -1L; };
        options.messages = &m_ui;
        // No main window is shown; the frame and its widgets still exist and are used by the
        // tests.
        options.showMainWindow = false;
        // The program folder under m_dir, where initTestCase makes the Themes subdirectories and a
        // later test writes Help/index.html.
        options.programDirectory = File(QStringLiteral("program"));
        m_app = std::make_unique<CQuillApp>(options);
        QVERIFY(m_app->InitInstance({QStringLiteral("quill"), collection}));
        // Reopened in a window that records its hints.
        m_app->CloseDocument(m_app->FindDocument(collection));
        m_views.clear();
        // The lambda captures this and stores each new view in m_views so tests can read its
        // hints.
        m_app->SetViewFactory(templExplorer, [this](CQuillDoc *doc, QWidget *parent) {
            auto *view = new CRecordingView(doc, parent);
            m_views.append(view);
            return view;
        });
        QVERIFY(m_app->OpenDocumentFile(collection));
        // Exactly one explorer view must have been created for the reopened collection.
        QCOMPARE(m_views.size(), 1);
        m_views.first()->hints.clear();
    }

    // Confirms the sheet as the command does.
    void Confirm(CPreferencesSheet &sheet)
    {
        // Calls the accept slot by name as the OK button would, so the sheet's own checks run; if
        // they refuse, the dialog stays open and result is not Accepted.
        QMetaObject::invokeMethod(&sheet, "accept");
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        // Accepting alone does not reach the open windows; this step passes the sheet's changes to
        // every document and the main frame, which is where the hints come from.
        ApplyPreferenceChanges(sheet.Changes(), m_app->Documents(), m_app->MainFrame());
    }

private slots:
    void initTestCase()
    {
        // Every later path comes from m_dir, so without a valid temporary directory nothing else
        // can run.
        QVERIFY(m_dir.isValid());
        UseProgramTestPlace(m_dir.path());
        // Default and Blue are the two theme subdirectories that themesAreTheSubdirectories
        // expects to count.
        QDir(m_dir.path()).mkpath(QStringLiteral("program/Themes/Default"));
        QDir(m_dir.path()).mkpath(QStringLiteral("program/Themes/Blue"));
    }

    void init()
    {
        // Emptied before Start so that questions asked during start-up use a clean queue.
        m_ui.log.clear();
        m_ui.answers.clear();
        Start();
    }
    void cleanup()
    {
        // The program is destroyed first, so the locality check below also covers its shutdown.
        m_app.reset();
        // No page of the test asked for anything beyond this machine.
        QString report;
        QVERIFY2(m_localOnly.StayedLocal(report), qPrintable(report));
    }

    // Two passes: the first changes only the thumbnail size and expects only hintThumbSize; the
    // second toggles the edition option and expects only hintDisplayOptions.
    void explorerSendsThumbnailHintOnlyForTheSize()
    {
        for (bool onlySize : {true, false}) {
            m_views.first()->hints.clear();
            // Each pass builds a new sheet from the current settings, so the second pass starts
            // with the thumbnail size already at index 3.
            CPreferencesSheet sheet(QuillSettings(), m_ui);
            sheet.show();
            auto *page = sheet.FindPage<CQuillConfigExplorer>();
            if (onlySize)
                page->m_pThumbSize->setCurrentIndex(3);
            else
                page->m_pShowEdition->setChecked(!page->m_pShowEdition->isChecked());
            Confirm(sheet);
            // Comparing whole lists makes sure exactly one hint arrived, not just that the
            // expected one is among others.
            QCOMPARE(m_views.first()->hints, QList<int>{onlySize ? int(hintThumbSize) : int(hintDisplayOptions)});
        }
        QCOMPARE(QuillSettings().GetThumbSize(), 3);
        // Holds only because the option was off before the single toggle.
        QVERIFY(QuillSettings().GetShowEdition());
    }

    // 30 days is the default; 0 is shown as "no due date" instead of a number, and Confirm must
    // pass the value both to the settings and to each open database.
    void theLoanPeriodReachesTheOpenCollections()
    {
        CPreferencesSheet sheet(QuillSettings(), m_ui);
        sheet.show();
        auto *page = sheet.FindPage<CQuillConfigExplorer>();
        QCOMPARE(page->m_pLoanDays->value(), 30);
        page->m_pLoanDays->setValue(0);
        QCOMPARE(page->m_pLoanDays->text(), QStringLiteral("no due date"));
        Confirm(sheet);
        QCOMPARE(QuillSettings().GetLoanDays(), 0);
        QCOMPARE(m_app->Documents().first()->GetDatabase().GetLoanDays(), 0);
    }

    // The consult page was never made current, so its edit counts as unseen and must not be
    // written back; the stored actor limit has to stay as it was before.
    void onlyShownPagesAreWrittenBack()
    {
        const long before = ActorLimitWord(QuillSettings().GetConsultActorLimit());
        CPreferencesSheet sheet(QuillSettings(), m_ui);
        sheet.show();
        sheet.FindPage<CQuillConfigConsult>()->m_actorLimit.count->setValue(77);
        Confirm(sheet);
        QCOMPARE(ActorLimitWord(QuillSettings().GetConsultActorLimit()), before);
        // Cancel writes nothing either.
        CPreferencesSheet cancelled(QuillSettings(), m_ui);
        cancelled.show();
        cancelled.FindPage<CQuillConfigExplorer>()->m_pThumbSize->setCurrentIndex(2);
        // reject is called without Confirm, so nothing should reach the settings.
        cancelled.reject();
        QVERIFY(QuillSettings().GetThumbSize() != 2);
    }

    // The search bar's second combo lists the sites, TMDb first; for example 10 known vendors with
    // 2 retired would give 9 entries.
    void deselectingEveryWebsiteEmptiesTheSearchBar()
    {
        auto *searchBar = m_app->MainFrame()->findChild<QToolBar *>(QStringLiteral("SearchBar"));
        const QList<QComboBox *> combos = searchBar->findChildren<QComboBox *>();
        QCOMPARE(combos.size(), 2);
        QComboBox *sites = combos[1];
        // TMDb first, then the sites that have not closed.
        const int retired = int(RetiredVendorDisplayNames().size());
        QCOMPARE(sites->count(), int(GetVendorList().size()) - retired + 1);
        QPushButton *go = searchBar->findChild<QPushButton *>();
        // A query is typed so that the Go button's state later depends only on the empty site
        // list.
        combos[0]->setEditText(QStringLiteral("Alien"));

        CPreferencesSheet sheet(QuillSettings(), m_ui);
        sheet.show();
        // Made current so the page counts as shown and its selection is written back.
        sheet.Tabs()->setCurrentWidget(sheet.FindPage<CQuillConfigSites>());
        QListWidget *list = sheet.FindPage<CQuillConfigSites>()->m_pSites;
        // Retired sites are listed but start unselected.
        QCOMPARE(list->selectedItems().size(), list->count() - retired);
        list->clearSelection();
        Confirm(sheet);
        // After clearing, every entry in the list, retired ones included, is stored as ignored.
        QCOMPARE(QuillSettings().GetIgnoredVendors().size(), list->count());
        QCOMPARE(sites->count(), 0);
        // With no site left, Go is disabled even though a query is typed.
        QVERIFY(!go->isEnabled());

        // One site back: it is the only one offered.
        CPreferencesSheet again(QuillSettings(), m_ui);
        again.show();
        again.Tabs()->setCurrentWidget(again.FindPage<CQuillConfigSites>());
        QListWidget *list2 = again.FindPage<CQuillConfigSites>()->m_pSites;
        // The new sheet reads the stored ignore list, so nothing starts selected.
        QVERIFY(list2->selectedItems().isEmpty());
        // The list is searched by display name, while the search bar below shows the internal
        // name.
        list2->findItems(ToQString(GetVendorList()[1]->m_strDisplayName), Qt::MatchExactly).value(0)->setSelected(true);
        Confirm(again);
        QCOMPARE(sites->count(), 1);
        QCOMPARE(sites->itemText(0), ToQString(GetVendorList()[1]->m_strName));
    }

    // With the TMDb settings emptied and no vendor ignored, the rebuilt site list has no key for
    // TMDb and makes IMdb current.
    void tmdbSettingsAndTheSearchBarsDefaultSite()
    {
        auto *searchBar = m_app->MainFrame()->findChild<QToolBar *>(QStringLiteral("SearchBar"));
        QComboBox *sites = searchBar->findChildren<QComboBox *>().value(1);
        QuillSettings().SetTmdb({});
        QuillSettings().ClearIgnoredVendors();
        m_app->MainFrame()->RefreshSiteList();
        QCOMPARE(sites->currentText(), QStringLiteral("IMdb")); // no key: TMDb cannot answer

        CPreferencesSheet sheet(QuillSettings(), m_ui);
        sheet.show();
        auto *page = sheet.FindPage<CQuillConfigSites>();
        sheet.Tabs()->setCurrentWidget(page);
        // The key field hides what is typed.
        QCOMPARE(page->m_pTmdbKey->echoMode(), QLineEdit::Password);
        QCOMPARE(page->m_pTmdbCountry->text(), QStringLiteral("US"));
        QCOMPARE(page->m_pTmdbLanguage->text(), QStringLiteral("en-US"));
        QCOMPARE(page->m_pTmdbBase->text(), QStringLiteral("https://api.themoviedb.org/3"));
        // Stored trimmed: " abc123 " becomes "abc123".
        page->m_pTmdbKey->setText(QStringLiteral(" abc123 "));
        page->m_pTmdbCountry->setText(QStringLiteral("DE"));
        page->m_pTmdbBase->clear(); // an emptied address is the service's own again
        Confirm(sheet);
        const quill::tmdb::Settings &tmdb = QuillSettings().GetTmdb();
        QCOMPARE(tmdb.key, std::string("abc123"));
        QCOMPARE(tmdb.country, std::string("DE"));
        // The language field was not touched and keeps its default "en-US".
        QCOMPARE(tmdb.language, std::string("en-US"));
        QCOMPARE(tmdb.base, std::string("https://api.themoviedb.org/3"));
        // Once a key is stored, TMDb becomes the current site.
        QCOMPARE(sites->currentText(), QStringLiteral("TMDb"));
        // Clears the TMDb settings again before the test ends.
        QuillSettings().SetTmdb({});
    }

    // Offered themes are the subdirectories of program/Themes: the two made in initTestCase, with
    // Default current.
    void themesAreTheSubdirectories()
    {
        CPreferencesSheet sheet(QuillSettings(), m_ui);
        sheet.show();
        sheet.Tabs()->setCurrentWidget(sheet.FindPage<CQuillConfigDVDBrowser>());
        QComboBox *themes = sheet.FindPage<CQuillConfigDVDBrowser>()->m_pTheme;
        QCOMPARE(themes->count(), 2);
        QCOMPARE(themes->currentText(), QStringLiteral("Default"));
        themes->setCurrentIndex(themes->findText(QStringLiteral("Blue")));
        Confirm(sheet);
        QCOMPARE(QuillSettings().GetTheme(), QStringLiteral("Blue"));

        // A themes directory without subdirectories: no theme, and OK stores none.
        QTemporaryDir bare;
        QDir(bare.path()).mkdir(QStringLiteral("Themes"));
        // A separate settings object, stored in an INI file and loaded against a directory whose
        // Themes folder is empty.
        QSettings store(bare.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        CQuillSettings settings;
        settings.Load(store, bare.path());
        CPreferencesSheet empty(settings, m_ui);
        empty.show();
        empty.Tabs()->setCurrentWidget(empty.FindPage<CQuillConfigDVDBrowser>());
        QCOMPARE(empty.FindPage<CQuillConfigDVDBrowser>()->m_pTheme->count(), 0);
        // Accepted without ApplyPreferenceChanges: the sheet writes into the settings object it
        // was given, and that object is checked directly.
        QMetaObject::invokeMethod(&empty, "accept");
        QCOMPARE(settings.GetTheme(), QString());
    }

    // The folder combo indices 1, 3 and 4 are also the indices of the column sets read back at the
    // end.
    void paidMovesOnlyWhereItsFolderAllowsIt()
    {
        CPreferencesSheet sheet(QuillSettings(), m_ui);
        sheet.show();
        auto *page = sheet.FindPage<CQuillConfigList>();
        sheet.Tabs()->setCurrentWidget(page);
        enum { owned = 1, loaned = 3, wishlist = 4 };
        // "Add >>" points from the available columns to the shown ones.
        QVERIFY(page->m_pAvailable->geometry().right() < page->m_pAdd->geometry().left());
        QVERIFY(page->m_pAdd->geometry().right() < page->m_pShown->geometry().left());

        page->m_pFolder->setCurrentIndex(wishlist);
        // The wishlist folder does not offer Paid at all, while other columns such as Notes are
        // still offered.
        QVERIFY(!ItemWithId(page->m_pAvailable, quill::colPaid));
        QVERIFY(ItemWithId(page->m_pAvailable, quill::colNotes));

        page->m_pFolder->setCurrentIndex(loaned);
        // Right after switching folders nothing is selected, so all four buttons start disabled.
        for (QPushButton *b : {page->m_pAdd, page->m_pDelete, page->m_pUp, page->m_pDown})
            QVERIFY(!b->isEnabled());
        ItemWithId(page->m_pAvailable, quill::colPaid)->setSelected(true);
        QVERIFY(page->m_pAdd->isEnabled());
        QTest::mouseClick(page->m_pAdd, Qt::LeftButton);
        QVERIFY(ItemWithId(page->m_pShown, quill::colPaid));
        // Add turns off again because the moved item is no longer selected in the available list.
        QVERIFY(!page->m_pAdd->isEnabled());

        // My Collection shows Paid already; taken out, it can come back.
        page->m_pFolder->setCurrentIndex(owned);
        ItemWithId(page->m_pShown, quill::colPaid)->setSelected(true);
        // With a shown item selected, Delete, Up and Down are all enabled.
        QVERIFY(page->m_pDelete->isEnabled() && page->m_pUp->isEnabled() && page->m_pDown->isEnabled());
        QTest::mouseClick(page->m_pDelete, Qt::LeftButton);
        QVERIFY(ItemWithId(page->m_pAvailable, quill::colPaid));
        ItemWithId(page->m_pAvailable, quill::colPaid)->setSelected(true);
        QTest::mouseClick(page->m_pAdd, Qt::LeftButton);
        // Added at the end; "Up" moves it one place.
        QTreeWidget *shown = page->m_pShown;
        // A re-added column goes to the end of the shown list.
        QCOMPARE(shown->topLevelItem(shown->topLevelItemCount() - 1)->data(0, Qt::UserRole).toInt(),
                 int(quill::colPaid));
        shown->setCurrentItem(shown->topLevelItem(shown->topLevelItemCount() - 1));
        QTest::mouseClick(page->m_pUp, Qt::LeftButton);
        // Up swaps it with the item before it, so Paid ends second from last.
        QCOMPARE(shown->topLevelItem(shown->topLevelItemCount() - 2)->data(0, Qt::UserRole).toInt(),
                 int(quill::colPaid));

        Confirm(sheet);
        // The column changes send hintColumns to the open window.
        QVERIFY(m_views.first()->hints.contains(hintColumns));
        const std::vector<int> &loanedColumns = QuillSettings().GetColumnSet(loaned).order;
        // Both folders' edits are kept, not only the folder visible when OK was pressed.
        QCOMPARE(loanedColumns.back(), int(quill::colPaid));
        const std::vector<int> &ownedColumns = QuillSettings().GetColumnSet(owned).order;
        QCOMPARE(ownedColumns[ownedColumns.size() - 2], int(quill::colPaid));
    }

    void coverDirectoryIsCheckedWhenLeavingThePage()
    {
        CPreferencesSheet sheet(QuillSettings(), m_ui);
        sheet.show();
        auto *page = sheet.FindPage<CQuillConfigConsult>();
        sheet.Tabs()->setCurrentWidget(page);
        // A path the program cannot create: leaving the page is refused, the page stays current
        // and exactly one message is shown.
        page->m_pDirectory->setText(File(QStringLiteral("no/such/covers")));
        sheet.Tabs()->setCurrentIndex(0);
        QCOMPARE(sheet.Tabs()->currentWidget(), page);
        QCOMPARE(m_ui.Messages(), std::vector<std::string>{kDirectoryUncreateable});
        QMetaObject::invokeMethod(&sheet, "accept");
        // Accept is refused for the same reason, so the sheet stays open.
        QVERIFY(sheet.isVisible());

        m_ui.log.clear();
        // One queued Yes answers the question about creating the missing directory.
        m_ui.answers = {true};
        page->m_pDirectory->setText(File(QStringLiteral("covers")));
        sheet.Tabs()->setCurrentIndex(0);
        // Once the directory can be created, the tab change goes through and the directory exists
        // on disk.
        QCOMPARE(sheet.Tabs()->currentIndex(), 0);
        QVERIFY(QFileInfo(File(QStringLiteral("covers"))).isDir());
        QCOMPARE(m_ui.Questions(), std::vector<std::string>{kDirectoryMissingQuestion});
        Confirm(sheet);
        QCOMPARE(QuillSettings().GetSavedCoverDirectory(), File(QStringLiteral("covers")));
    }

    void coloursShowAtOnceAndFontsKeepTwentieths()
    {
        CPreferencesSheet sheet(QuillSettings(), m_ui);
        sheet.show();
        auto *colours = sheet.FindPage<CQuillConfigColorsFonts>();
        sheet.Tabs()->setCurrentWidget(colours);
        // Item 8 is the "Loaned titles" entry; the colours chosen show on the list item at once,
        // before OK.
        colours->m_pList->setCurrentItem(colours->m_pList->topLevelItem(8));
        QCOMPARE(colours->m_pSelection->text(), QStringLiteral("Loaned titles"));
        colours->SetSelectedForeground(QColor(200, 0, 0));
        colours->SetSelectedBackground(QColor(0, 0, 90));
        QCOMPARE(colours->m_pList->topLevelItem(8)->foreground(0).color(), QColor(200, 0, 0));
        QCOMPARE(colours->m_pList->topLevelItem(8)->background(0).color(), QColor(0, 0, 90));
        // Overdue loans have a colour of their own, red until changed.
        colours->m_pList->setCurrentItem(colours->m_pList->topLevelItem(9));
        QCOMPARE(colours->m_pSelection->text(), QStringLiteral("Overdue loans"));
        // Item 9 starts with its own default colour, 192,0,0.
        QCOMPARE(colours->m_pList->topLevelItem(9)->foreground(0).color(), QColor(192, 0, 0));

        auto *fonts = sheet.FindPage<CQuillConfigPrint>();
        sheet.Tabs()->setCurrentWidget(fonts);
        // The fonts page opens with its first entry, the printed list, selected.
        QCOMPARE(fonts->m_pSelection->text(), QStringLiteral("List (printed)"));
        QFont chosen(QStringLiteral("DejaVu Serif"));
        chosen.setPointSize(12);
        fonts->SetSelectedFont(chosen);
        QCOMPARE(fonts->m_pList->topLevelItem(0)->font(0).pointSize(), 12);
        Confirm(sheet);

        long fg = 0, bg = 0;
        QuillSettings().GetFeatureColour(8, fg, bg);
        QCOMPARE(CQuillSettings::ToQColor(fg), QColor(200, 0, 0));
        QCOMPARE(CQuillSettings::ToQColor(bg), QColor(0, 0, 90));
        // Heights are stored in negative twentieths of a point: 12 × 20 = 240, stored as -240.
        QCOMPARE(QuillSettings().GetFont(fontReport).m_nHeight, -240);
        QCOMPARE(QuillSettings().GetFont(fontReport).m_strFaceName, std::string("DejaVu Serif"));
        QList<int> hints = m_views.first()->hints;
        // Sorted because the order of the two hints is not fixed; the colour change gives
        // hintDisplayOptions and the font change gives hintFonts.
        std::sort(hints.begin(), hints.end());
        QCOMPARE(hints, (QList<int>{hintDisplayOptions, hintFonts}));
    }

    void outsideProgramsAreSettingsAndDisableTheirEntries()
    {
        CMainFrame *frame = m_app->MainFrame();
        QAction *internet = frame->FindAction(QStringLiteral("Tools/Internet Options..."));
        QAction *update = frame->FindAction(QStringLiteral("Tools/Check for updated release..."));
        QVERIFY(internet && update);
        // Internet Options is a real entry, not one still waiting to be built.
        QVERIFY(!frame->PendingEntries().contains(QStringLiteral("Tools/Internet Options...")));

        QuillSettings().SetNetworkSettingsProgram(QStringLiteral("no-such-network-panel"));
        QuillSettings().SetUpdateProgram(QStringLiteral("no-such-updater"));
        frame->UpdateCommands();
        // A configured program that cannot be found disables its menu entry.
        QVERIFY(!internet->isEnabled());
        QVERIFY(!update->isEnabled());

        // An update program that leaves a mark: No keeps the program running,
        // Yes starts it and closes the main window.
        const QString marker = File(QStringLiteral("updated"));
        const QString script = File(QStringLiteral("updater.sh"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A shell script that only touches the marker file; making it executable for its owner is
        // what lets the update entry turn on.
        file.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QuillSettings().SetUpdateProgram(script);
        frame->UpdateCommands();
        QVERIFY(update->isEnabled());

        // The start asked for is what counts: a program that was started
        // could still be on its way to writing its mark.
        QStringList started;
        // Records every command the program starts, so the test can check the start itself instead
        // of waiting on the script.
        SetCommandStartObserver([&started](const QString &command) { started.append(command); });
        const struct Forget {
            // QCOMPARE returns early on failure, and the destructor still removes the observer
            // then.
            ~Forget() { SetCommandStartObserver({}); } // also when a check below fails
        } forget;
        // A No answer must ask exactly one question, start nothing and keep the collection open.
        m_ui.answers = {false};
        update->trigger();
        QCOMPARE(m_ui.Questions(), std::vector<std::string>{kUpdateQuestion});
        QCOMPARE(started, QStringList());
        QVERIFY(!m_app->Documents().isEmpty());

        m_ui.answers = {true};
        update->trigger();
        QCOMPARE(started, QStringList{script});
        // QTRY polls the event loop until the script has run and the program has closed its
        // documents.
        QTRY_VERIFY(QFile::exists(marker));
        QTRY_VERIFY(m_app->Documents().isEmpty());
    }

    void helpAndForumOpenWindowsOfTheCollection()
    {
        CMainFrame *frame = m_app->MainFrame();
        QAction *help = frame->FindAction(QStringLiteral("Help/Help Topics"));
        QAction *forum = frame->FindAction(QStringLiteral("Help/Support forum..."));
        // Help Topics uses the platform's standard help-contents shortcut.
        QCOMPARE(help->shortcut(), QKeySequence(QKeySequence::HelpContents));
        // No guide installed, no product site: both stay disabled.
        QuillSettings().SetProductSite(QString());
        frame->UpdateCommands();
        QVERIFY(!help->isEnabled());
        QVERIFY(!forum->isEnabled());

        // The guide file stays in m_dir, so later tests in the same run find it installed.
        QDir(File(QStringLiteral("program"))).mkpath(QStringLiteral("Help"));
        QFile guide(File(QStringLiteral("program/Help/index.html")));
        QVERIFY(guide.open(QIODevice::WriteOnly));
        guide.write("<html><body><h1>Guide</h1></body></html>");
        guide.close();
        QuillSettings().SetProductSite(QStringLiteral("http://127.0.0.1:9/"));
        frame->UpdateCommands();
        QVERIFY(help->isEnabled());
        QVERIFY(forum->isEnabled());

        const int before = frame->MdiArea()->subWindowList().size();
        help->trigger();
        // Help opens one new MDI window whose active view is a page view.
        QCOMPARE(frame->MdiArea()->subWindowList().size(), before + 1);
        auto *page = qobject_cast<CPageWindowView *>(frame->ActiveChildFrame()->GetActiveView());
        QVERIFY(page);
        // Loading is asynchronous, so the URL is polled until it is the local guide file.
        QTRY_COMPARE(page->PageView()->url(), QUrl::fromLocalFile(guide.fileName()));

        forum->trigger();
        auto *browser = qobject_cast<CBrowserWindowView *>(frame->ActiveChildFrame()->GetActiveView());
        QVERIFY(browser);
        // The forum address is the product site followed by "forum/".
        QTRY_COMPARE(browser->Browser()->url().toString(), QStringLiteral("http://127.0.0.1:9/forum/"));
    }
};

// QTEST_MAIN builds the application and runs every private slot; the .moc include is needed
// because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(PreferencesTest)
#include "PreferencesTest.moc"

// The page and web browser windows of the program: opened through their
// window kinds, rebuilt by the document's hints, and opened by the frame's
// search bar and upcoming-release commands. Outside addresses point at a
// closed port on 127.0.0.1.
#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "LocalOnly.h"
#include "ProgramTestPlace.h"
#include "SampleDiscs.h"
#include "ScriptedMessages.h"
#include "app/MainFrame.h"
#include "app/QuillApp.h"
#include "db/QuillDatabase.h"
#include "filter/SiteSettings.h"
#include "gui/ChildFrame.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "online/MiniBrowserChildFrame.h"
#include "pages/PageAddress.h"
#include "views/BrowserWindowView.h"
#include "views/DVDHtmlView.h"
#include "views/PageWindowView.h"

// One application with one collection, holding a single disc, serves every test function. The
// tests open windows on it and close only some of them. Later tests therefore count subwindows
// relative to what is already open rather than from zero.
class PageWindowsTest : public QObject {
    Q_OBJECT

    CLocalOnlyEverywhere m_localOnly;
    // Holds the collection file and the program's place. Declared before m_app, so it is destroyed
    // after it.
    QTemporaryDir m_dir;
    // Collects the messages the program would show. frameCommandsOpenBrowserWindows expects it to
    // stay empty.
    CScriptedMessages m_ui;
    // Created in initTestCase and reset in cleanupTestCase, so the application object is gone
    // before the QApplication in main is destroyed.
    std::unique_ptr<CQuillApp> m_app;
    // Found by the collection's path once InitInstance has opened it; the application owns it.
    CQuillDoc *m_pDoc = nullptr;
    // Stays -1 until initTestCase has added the disc.
    long m_nDisc = -1;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The settings, site hosts and collection below are all prepared before the application
        // object is created.
        UseProgramTestPlace(m_dir.path());
        ProgramSettingsStore().setValue(QStringLiteral("1.0/preferences"), 0); // no tip dialog
        // Every site offered, the closed ones too: their pages are served here.
        ProgramSettingsStore().setValue(QStringLiteral("1.0/ignorevendors"), QString());
        for (std::string *host : {&GetSiteSettings().m_strDVDFileHost, &GetSiteSettings().m_strLaserviewsHost,
                                  &GetSiteSettings().m_strIMDbHost})
            *host = "127.0.0.1:9";

        const QString path = m_dir.filePath(QStringLiteral("pages.dvd"));
        {
            CScriptedMessages quiet;
            QVERIFY(CQuillDatabase::CreateCollection(ToStdString(path), quiet));
            CQuillDatabase db;
            QVERIFY(db.OpenCollectionFile(ToStdString(path), CDbConnection::openShared));
            QVERIFY(db.ApplyCollectionSettings());
            SampleDisc heat;
            heat.title = "Heat";
            heat.year = "1995";
            heat.cast = {"Al Pacino"};
            // AddSampleDisc returns the new disc's id, so a positive value means the disc was
            // stored.
            m_nDisc = AddSampleDisc(db, heat);
            QVERIFY(m_nDisc > 0);
        }
        CQuillApp::Options options;
        // Answers -1 for any document without asking anyone.
        options.settleCurrentPerson = [](CQuillDoc &) { return -1L; };
        options.messages = &m_ui;
        // The main frame still exists and is reached through MainFrame(); it is just not shown.
        options.showMainWindow = false;
        options.programDirectory = QStringLiteral(QUILL_SOURCE_DIR "/res");
        m_app = std::make_unique<CQuillApp>(options);
        // The argument list mirrors a command line, the program name then the file, so
        // InitInstance opens the collection.
        QVERIFY(m_app->InitInstance({QStringLiteral("quill"), path}));
        m_pDoc = m_app->FindDocument(path);
        QVERIFY(m_pDoc);
    }

    // No page of a test asked for anything beyond this machine.
    void cleanup()
    {
        QString report;
        // Runs after every test function, so a request that left the machine is blamed on the test
        // that made it.
        QVERIFY2(m_localOnly.StayedLocal(report), qPrintable(report));
    }

    void cleanupTestCase() { m_app.reset(); }

    void discPageFollowsTheCollection()
    {
        CPageWindowView *view = CPageWindowView::OpenDisc(m_pDoc, -1, m_nDisc);
        QVERIFY(view);
        CDVDHtmlView *page = view->PageView();
        // The page is built asynchronously, so QTRY polls for up to 20 seconds instead of checking
        // once.
        QTRY_VERIFY_WITH_TIMEOUT(page->GetShownHtml().contains(QStringLiteral("Heat")), 20000);
        QCOMPARE(page->GetDiscId(), m_nDisc);
        QTRY_VERIFY2_WITH_TIMEOUT(
            view->BrowserFrame()->GetAddressBar()->currentText().contains(QStringLiteral("/disc/id/%1").arg(m_nDisc)),
            qPrintable(view->BrowserFrame()->GetAddressBar()->currentText()), 20000);
        // The browser frame sits inside the window, not beside it.
        QVERIFY(!view->BrowserFrame()->isWindow());
        QCOMPARE(m_app->MainFrame()->ActiveChildFrame()->GetTemplateKind(), templPage);

        // Another window changed the title: the page is built again.
        QVERIFY(m_pDoc->GetDatabase().Connection().Execute("UPDATE movie SET title = 'Heat (Director''s Cut)'"));
        m_pDoc->UpdateAllViews(nullptr, hintDataChanged);
        // Either spelling is accepted, since the title's apostrophe may appear in the HTML as
        // &#39; or as is.
        QTRY_VERIFY_WITH_TIMEOUT(page->GetShownHtml().contains(QStringLiteral("Director&#39;s Cut")) ||
                                     page->GetShownHtml().contains(QStringLiteral("Director's Cut")),
                                 20000);
        // Enabled states are refreshed first; otherwise the Print action could still show a stale
        // state.
        m_app->MainFrame()->UpdateCommands();
        QVERIFY(m_app->MainFrame()->FindAction(QStringLiteral("File/Print..."))->isEnabled());
    }

    void backAndForwardCarryThePageState()
    {
        CPageWindowView *view = CPageWindowView::OpenDisc(m_pDoc, -1, m_nDisc);
        QVERIFY(view);
        CDVDHtmlView *page = view->PageView();
        auto address = [view] { return view->BrowserFrame()->GetAddressBar()->currentText(); };
        const QString disc = QStringLiteral("/disc/id/%1").arg(m_nDisc);
        // Each navigation emits pageShown once. The expected counts trace the steps: 1 for the
        // disc, 2 for the about page, 3 after back, 4 after forward, 5 after the second back.
        QSignalSpy shown(page, &CDVDHtmlView::pageShown);
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 20000);
        page->ShowAddress(ToQString(quill::AboutAddress()));
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 20000);
        // The about page shows no disc, so the id drops to -1.
        QCOMPARE(page->GetDiscId(), -1L);

        page->back();
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 3, 20000);
        QVERIFY(page->IsInternalPage());
        // Going back restores the disc id along with the page, not just the address.
        QCOMPARE(page->GetDiscId(), m_nDisc);
        QVERIFY(QString::fromStdString(page->GetLastRequested()).contains(disc));
        QTRY_VERIFY2_WITH_TIMEOUT(address().contains(disc), qPrintable(address()), 20000);

        page->forward();
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 4, 20000);
        QCOMPARE(page->GetLastRequested(), quill::AboutAddress());
        QCOMPARE(page->GetDiscId(), -1L);

        // Back on the disc, a change of the collection rebuilds it.
        page->back();
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 5, 20000);
        // The second update proves the rebuild still works after the page came back through
        // history.
        QVERIFY(m_pDoc->GetDatabase().Connection().Execute("UPDATE movie SET title = 'Heat Again'"));
        m_pDoc->UpdateAllViews(nullptr, hintDataChanged);
        QTRY_VERIFY_WITH_TIMEOUT(page->GetShownHtml().contains(QStringLiteral("Heat Again")), 20000);
        QCOMPARE(page->GetDiscId(), m_nDisc);
        // Closes the MDI subwindow. The window from the first test stays open.
        view->parentWidget()->close();
    }

    void frameCommandsOpenBrowserWindows()
    {
        CMainFrame *frame = m_app->MainFrame();
        QMdiArea *area = frame->MdiArea();
        // Earlier tests left windows open, so the test checks only the growth by one.
        const qsizetype before = area->subWindowList().size();
        frame->UpdateCommands();
        QAction *newBrowser = frame->FindAction(QStringLiteral("Window/New Web Browser"));
        QVERIFY(newBrowser && newBrowser->isEnabled());
        QVERIFY(!frame->PendingEntries().contains(QStringLiteral("Window/New Web Browser")));
        newBrowser->trigger();
        QCOMPARE(area->subWindowList().size(), before + 1);
        QCOMPARE(frame->ActiveChildFrame()->GetTemplateKind(), templWebBrowser);
        QCOMPARE(frame->ActiveChildFrame()->windowTitle(), QStringLiteral("Quill Browser"));

        // "This week" goes to the disc database's search of a Tuesday.
        QAction *thisWeek = frame->FindAction(QStringLiteral("Upcoming/dvdfile.com/This week"));
        QVERIFY(thisWeek && thisWeek->isEnabled());
        thisWeek->trigger();
        // qobject_cast yields null if the active view is not a browser window, which the next
        // check catches.
        auto *browser = qobject_cast<CBrowserWindowView *>(frame->ActiveChildFrame()->GetActiveView());
        QVERIFY(browser);
        QTRY_VERIFY_WITH_TIMEOUT(browser->BrowserFrame()->GetAddressBar()->currentText().startsWith(
                                     QStringLiteral("http://127.0.0.1:9/clients/dvdfile/disc/action.lasso?")),
                                 20000);

        // The search bar's Go opens a browser on the chosen site's search.
        QToolBar *searchBar = frame->findChild<QToolBar *>(QStringLiteral("SearchBar"));
        QVERIFY(searchBar);
        QList<QComboBox *> boxes = searchBar->findChildren<QComboBox *>();
        QComboBox *searchText = nullptr;
        QComboBox *siteList = nullptr;
        // The two boxes are told apart by editability. The first editable one takes the search
        // text and the first non-editable one is the site list.
        for (QComboBox *box : boxes) {
            if (box->isEditable() && !searchText)
                searchText = box;
            else if (!box->isEditable() && !siteList)
                siteList = box;
        }
        QVERIFY(searchText && siteList);
        const int laserview = siteList->findText(QStringLiteral("Laserview"));
        QVERIFY(laserview >= 0);
        siteList->setCurrentIndex(laserview);
        searchText->setEditText(QStringLiteral("Heat"));
        QPushButton *go = nullptr;
        // If several buttons read "&Go", the last one found is used.
        for (QPushButton *button : searchBar->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("&Go"))
                go = button;
        QVERIFY(go && go->isEnabled());
        const qsizetype windows = area->subWindowList().size();
        go->click();
        // Go opens a new window rather than reusing the browser from above.
        QCOMPARE(area->subWindowList().size(), windows + 1);
        browser = qobject_cast<CBrowserWindowView *>(frame->ActiveChildFrame()->GetActiveView());
        QVERIFY(browser);
        QTRY_VERIFY_WITH_TIMEOUT(
            browser->BrowserFrame()->GetAddressBar()->currentText().startsWith(QStringLiteral("http://127.0.0.1:9/")),
            20000);
        QVERIFY(browser->BrowserFrame()->GetAddressBar()->currentText().contains(QStringLiteral("Heat")));
        // After Go, the search term heads the box's item list.
        QCOMPARE(searchText->itemText(0), QStringLiteral("Heat"));
        QVERIFY(m_ui.Messages().empty());
    }
};

int main(int argc, char **argv)
{
    // Set before the QApplication is created, since Qt WebEngine reads it when it starts.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    PageWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PageWindowsTest.moc"

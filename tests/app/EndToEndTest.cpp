// The program from a first start to a second one, as a user goes through it:
// a new collection, a movie typed into the New Movie Wizard, one retrieved
// from a site served on 127.0.0.1, a text file imported, discs dropped on a
// folder and on the wishlist, the disc's page, a search, the XML export, the
// catalogue printed to PDF, a preference changed; then the program quits and
// starts again to find all of it kept. The main window is photographed after
// each step into QUILL_E2E_SHOTS (or a temporary directory).
#include <QBuffer>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWizard>
#include <QXmlStreamReader>
#include <QtTest>
#include <utility>

#include "../online/SiteServer.h"
#include "PdfPages.h"
#include "ProgramTestPlace.h"
#include "ScriptedMessages.h"
#include "app/MainFrame.h"
#include "app/PreferencePages.h"
#include "app/PreferencesSheet.h"
#include "app/QuillApp.h"
#include "db/QuillDatabase.h"
#include "entry/AddMovieWizard.h"
#include "entry/DiscPage.h"
#include "filter/SiteSettings.h"
#include "gui/ChildFrame.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "io/ReportQueries.h"
#include "shell/SettingsText.h"
#include "views/DVDHtmlView.h"
#include "views/DVDListView.h"
#include "views/DiscListModel.h"
#include "views/ExplorerFolderView.h"
#include "views/ExplorerView.h"
#include "views/FindMovieDialog.h"
#include "views/FindMovieResultView.h"
#include "views/ImportWizard.h"
#include "views/PageWindowView.h"
#include "views/PrintCatalog.h"
#include "views/QuickAddDialog.h"

using namespace quill;

namespace {

// The limit for every QTRY wait below. Passing checks return as soon as their condition holds, so
// only failures take this long.
constexpr int kWait = 60000; // a loaded machine may be slow; nothing here should take this long

// Runs `drive` on the first modal window of type T once it is up; the
// window is closed afterwards whatever happened, so a failed step never
// leaves the test waiting on a dialog.
template <class T>
class CModalDriver {
public:
    // Every 20 ms it scans the visible top-level windows for the last one of type T and drives it
    // once. The driver must exist before the command is triggered, because the trigger blocks in
    // the window's event loop. After the drive, a window that is still alive and shown is rejected
    // through its slot, looked up by name.
    explicit CModalDriver(std::function<void(T *)> drive) : m_drive(std::move(drive))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            T *modal = nullptr;
            // Any visible window of the type is taken, modal or not. When several match, the last
            // one listed wins.
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *candidate = qobject_cast<T *>(window); candidate && candidate->isVisible())
                    modal = candidate;
            if (!modal || m_done)
                return;
            // Set before driving and with the timer stopped, so a nested event loop run by the
            // drive cannot start a second drive.
            m_done = true;
            m_timer.stop();
            // The drive may delete the window. The QPointer lets the close-up step tell that case
            // apart instead of touching a dead widget.
            QPointer<T> alive(modal);
            m_drive(modal);
            if (alive && alive->isVisible())
                QMetaObject::invokeMethod(alive.data(), "reject");
        });
        m_timer.start(20);
    }
    // False after the trigger means the window never appeared.
    bool Done() const { return m_done; }

private:
    std::function<void(T *)> m_drive;
    QTimer m_timer;
    bool m_done = false;
};

} // namespace

// The slots run in declaration order and build on one another. They share one running program, one
// collection file and the disc ids recorded by earlier steps, so a failure early on breaks the
// steps after it.
class EndToEndTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Where the pictures go. m_nShot numbers them in the order taken.
    QString m_shots;
    int m_nShot = 0;
    // Takes every message and question the program would show, so the test can read and answer
    // them.
    CScriptedMessages m_ui;
    std::unique_ptr<CQuillApp> m_app;
    std::unique_ptr<CSiteServer> m_server;
    // file: too, as the export shows its XML file in a browser window.
    CLocalOnly m_localOnly{{QStringLiteral("file"), QStringLiteral("qrc")}};
    // PNG bytes served for every poster and image request; made in initTestCase.
    QByteArray m_cover;
    QString m_collection;
    // Disc ids set by the steps that add the movies, checked again after the restart; -1 until
    // set.
    long m_heat = -1, m_alien = -1, m_brazil = -1;
    int m_thumbs = -1; // the thumbnail size chosen in the Preferences sheet

    QString File(const QString &name) const { return m_dir.filePath(name); }
    CMainFrame *Frame() const { return m_app->MainFrame(); }
    // The first open document, or null when none is open, since QList::value returns a default
    // value when the index is out of range.
    CQuillDoc *Doc() const { return m_app->Documents().value(0); }
    CQuillDatabase &Db() const { return Doc()->GetDatabase(); }
    // The first column of the query's first row as an integer, with -1 passed to AsInt as the
    // fallback.
    long Number(const std::string &sql, std::initializer_list<CDbValue> params = {}) const
    {
        return static_cast<long>(Db().Connection().QueryValue(sql, params).AsInt(-1));
    }
    // The smallest disc id holding a movie with exactly this title. Callers treat any value not
    // above zero as meaning no such disc.
    long DiscOf(const char *title) const
    {
        return Number("SELECT min(dm.dvdid) FROM dvdmovie dm JOIN movie m ON m.movieid = dm.movieid WHERE m.title = ?",
                      {std::string(title)});
    }

    // Builds the program with scripted hooks. The main window is not shown by the program itself,
    // and a new collection always goes to m_collection. The welcome lambda asks for a new
    // collection the first time it is called and answers close after that. Each Start builds a new
    // lambda, so the count starts over on every start.
    void Start()
    {
        CQuillApp::Options options;
        options.messages = &m_ui;
        options.showMainWindow = false;
        options.programDirectory = QStringLiteral(QUILL_SOURCE_DIR "/res");
        options.chooseNewFile = [this] { return m_collection; };
        options.welcome = [asked = false]() mutable {
            return std::exchange(asked, true) ? WelcomeChoice::close : WelcomeChoice::newCollection;
        };
        // Who uses the collection: Morgan, made on the first start.
        options.settleCurrentPerson = [](CQuillDoc &doc) {
            CQuillDatabase &db = doc.GetDatabase();
            long id = db.LookupListItem(kindPerson, "Morgan", false);
            // Lookup results of zero or below are treated as not found, so the person is added on
            // the first start and found again on the second.
            if (id <= 0)
                id = db.AddListItem(kindPerson, "Morgan");
            db.SetCurrentPersonId(id);
            return id;
        };
        m_app = std::make_unique<CQuillApp>(options);
        QVERIFY(m_app->InitInstance({QStringLiteral("quill")}));
        // A fixed size keeps every picture the same size. Waiting for exposure makes sure grab has
        // drawn content.
        Frame()->resize(1200, 800);
        Frame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Frame()));
    }

    // The explorer view of the first child frame that shows one, or null when no frame does.
    CExplorerView *Explorer() const
    {
        for (QMdiSubWindow *sub : Frame()->MdiArea()->subWindowList())
            if (auto *frame = qobject_cast<CChildFrame *>(sub))
                if (auto *explorer = qobject_cast<CExplorerView *>(frame->GetActiveView()))
                    return explorer;
        return nullptr;
    }
    // Other steps open pages and results that become the active subwindow. The explorer is made
    // active again so that command states follow it, then the states are refreshed.
    void ActivateExplorer()
    {
        for (QMdiSubWindow *sub : Frame()->MdiArea()->subWindowList())
            if (auto *frame = qobject_cast<CChildFrame *>(sub);
                frame && qobject_cast<CExplorerView *>(frame->GetActiveView()))
                Frame()->MdiArea()->setActiveSubWindow(sub);
        Frame()->UpdateCommands();
    }
    // Refreshes the command states first, so that "enabled" means enabled for the active view now.
    // It returns null for a missing or disabled command, leaving the path in the log when the
    // caller's QVERIFY fails.
    QAction *Command(const QString &path)
    {
        Frame()->UpdateCommands();
        QAction *action = Frame()->FindAction(path);
        if (!action || !action->isEnabled())
            qWarning("command %s missing or disabled", qPrintable(path));
        return action && action->isEnabled() ? action : nullptr;
    }
    // Pending events are processed first so that the last change is painted. The number is padded
    // to two digits, so the third shot named "import-done" becomes "03-import-done.png".
    void Shot(const QString &name)
    {
        QCoreApplication::processEvents();
        const QString path =
            QDir(m_shots).filePath(QStringLiteral("%1-%2.png").arg(++m_nShot, 2, 10, QLatin1Char('0')).arg(name));
        QVERIFY2(Frame()->grab().save(path), qPrintable(path));
    }

    // The fake site: each request is matched by method and path prefix to a fixture page or to the
    // cover, and any other request gets an empty answer.
    CSiteAnswer Answer(const QByteArray &method, const QString &target)
    {
        if (method == "POST" && target == QLatin1String("/M/multi-search"))
            return {m_server->Page(QStringLiteral("online/imdb/search-one.html"))};
        if (target.startsWith(QLatin1String("/Details?")))
            return {m_server->Page(QStringLiteral("filter/imdb/movie.html"))};
        if (target.startsWith(QLatin1String("/DVD?")))
            return {m_server->Page(QStringLiteral("online/imdb/dvd-one.html"))};
        if (target.startsWith(QLatin1String("/Posters/")) || target.startsWith(QLatin1String("/img/")))
            return {m_cover, "image/png"};
        // TMDb's web API: one match for any title.
        const auto tmdb = [](const char *name) {
            QFile file(QStringLiteral(QUILL_FIXTURES "/filter/tmdb/") + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        if (target.startsWith(QLatin1String("/3/search/movie?")))
            return {tmdb("search_one.json"), "application/json"};
        if (target.startsWith(QLatin1String("/3/movie/550?")))
            return {tmdb("movie_550.json"), "application/json"};
        // The configuration's image base is rewritten to this server's img/ path, so poster
        // downloads come back here and receive m_cover.
        if (target.startsWith(QLatin1String("/3/configuration?")))
            return {
                tmdb("configuration.json")
                    .replace("https://image.tmdb.test/t/p/", (m_server->Address() + QStringLiteral("img/")).toLatin1()),
                "application/json"};
        return {};
    }

private slots:
    // Runs once before the first step. It points HOME and each XDG variable at paths inside the
    // temporary directory, so settings, caches and data from this run stay there. Each XDG
    // variable gets a subdirectory named after the variable itself.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // What the program keeps for the user stays in the test's directory.
        qputenv("HOME", m_dir.path().toUtf8());
        for (const char *var : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
            qputenv(var, File(QString::fromLatin1(var)).toUtf8());
        UseProgramTestPlace(m_dir.path());
        m_shots = qEnvironmentVariable("QUILL_E2E_SHOTS");
        if (m_shots.isEmpty())
            m_shots = File(QStringLiteral("shots"));
        QVERIFY(QDir().mkpath(m_shots));
        qInfo("pictures of the steps go to %s", qPrintable(m_shots));
        m_collection = File(QStringLiteral("movies.dvd"));

        // Installed on the default web profile before any page loads, so every browser request
        // passes through it.
        QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&m_localOnly);
        QImage picture(40, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QBuffer buffer(&m_cover);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        // Every request to the local server is answered by Answer. The request body is ignored.
        m_server = std::make_unique<CSiteServer>([this](const QByteArray &method, const QString &target,
                                                        const QByteArray &) { return Answer(method, target); });
        QVERIFY(m_server->isListening());
        CSiteSettings &sites = GetSiteSettings();
        // These two hosts are set to a fixed loopback address rather than the test server.
        for (std::string *host : {&sites.m_strDVDFileHost, &sites.m_strLaserviewsHost})
            *host = "127.0.0.1:9";
        sites.m_strIMDbHost = ToStdString(m_server->Host());
        sites.m_strIMDbFragment = ToStdString(m_server->Host()) + "/";
        sites.m_strAmazonImageHost = ToStdString(m_server->Host());
    }

    void cleanupTestCase()
    {
        // The program is destroyed first, so any request made while it shuts down is caught before
        // the blocked list is checked. The failure message shows the first blocked address.
        m_app.reset();
        QVERIFY2(m_localOnly.blocked.isEmpty(), qPrintable(m_localOnly.blocked.value(0).toString()));
    }

    void firstStartMakesTheCollection()
    {
        // A cleared store leaves nothing from an earlier run. Preferences of 0 are then stored
        // before the program starts.
        ProgramSettingsStore().clear();
        ProgramSettingsStore().setValue(QStringLiteral("1.0/preferences"), 0); // no tip of the day
        Start();
        // The welcome answer led to exactly one new collection, saved at the chosen path, with the
        // person from settleCurrentPerson made current.
        QCOMPARE(m_app->Documents().size(), 1);
        QCOMPARE(Doc()->GetPathName(), m_collection);
        QVERIFY(QFileInfo::exists(m_collection));
        QCOMPARE(Db().GetCurrentPersonName(), std::string("Morgan"));
        QVERIFY(Explorer());
        Shot(QStringLiteral("new-collection"));
    }

    void newMovieWizardAddsHeat()
    {
        ActivateExplorer();
        QAction *wizardCommand = Command(QStringLiteral("Tools/New Movie Wizard..."));
        QVERIFY(wizardCommand);
        QString failure;
        // Failures are recorded in a string rather than checked inside the lambda, where a QVERIFY
        // would only leave the lambda. Each page search is capped at 20 steps, so a wizard that
        // will not advance ends the drive instead of looping. The driver then rejects whatever
        // window is left.
        CModalDriver<CAddMovieWizard> driver([&](CAddMovieWizard *wizard) {
            QWizard *flow = wizard->Wizard();
            flow->next();
            if (flow->currentId() != pageMovie)
                return void(failure = QStringLiteral("no movie page"));
            wizard->findChild<QLineEdit *>(QStringLiteral("title"))->setText(QStringLiteral("Heat"));
            wizard->findChild<QLineEdit *>(QStringLiteral("year"))->setText(QStringLiteral("1995"));
            for (int i = 0; i < 20 && flow->currentId() != pageStatus; ++i)
                flow->next();
            if (flow->currentId() != pageStatus)
                return void(failure = QStringLiteral("no status page"));
            wizard->findChild<QAbstractButton *>(QStringLiteral("statusOwned"))->click();
            for (int i = 0; i < 20 && flow->currentId() != pageFinished; ++i)
                flow->next();
            if (flow->currentId() != pageFinished)
                return void(failure = QStringLiteral("not finished"));
            Shot(QStringLiteral("wizard-finished"));
            flow->button(QWizard::FinishButton)->click();
        });
        // The trigger returns only once the wizard has closed, so Done and the failure text are
        // checked straight after.
        wizardCommand->trigger();
        QVERIFY(driver.Done());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_heat = DiscOf("Heat");
        QVERIFY(m_heat > 0);
        QVERIFY(Db().IsOwned(m_heat));
        // The explorer list may update later than the database, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(Explorer()->List()->Count(), 1L, kWait);
        Shot(QStringLiteral("wizard-added-heat"));
    }

    void searchBarRetrievesAlienFromTheSite()
    {
        // With these preferences, a search with a single match is added without further questions
        // and marked as owned. Covers are saved inside the temporary directory.
        QuillSettings().SetPreferences(QuillSettings().GetPreferences() | PREF_CONSULT_SINGLE_MATCH |
                                       PREF_CONSULT_AUTOADD | PREF_CONSULT_MARK_OWNED);
        QuillSettings().SetSavedCoverDirectory(File(QStringLiteral("covers")));
        ActivateExplorer();
        QToolBar *searchBar = Frame()->findChild<QToolBar *>(QStringLiteral("SearchBar"));
        QVERIFY(searchBar);
        QComboBox *text = nullptr, *sites = nullptr;
        // The search bar has two combo boxes: the editable one takes the title, the other picks
        // the site.
        for (QComboBox *box : searchBar->findChildren<QComboBox *>())
            (box->isEditable() ? text : sites) = box;
        QVERIFY(text && sites);
        // The site name is looked up exactly as it is spelt in the list.
        sites->setCurrentIndex(sites->findText(QStringLiteral("IMdb")));
        QCOMPARE(sites->currentText(), QStringLiteral("IMdb"));
        text->setEditText(QStringLiteral("Alien"));
        QPushButton *go = searchBar->findChild<QPushButton *>();
        QVERIFY(go && go->isEnabled());
        go->click();
        QTRY_VERIFY_WITH_TIMEOUT(DiscOf("Alien") > 0, kWait);
        m_alien = DiscOf("Alien");
        // The site search was really sent to the local server. More than one actor on the disc's
        // movie shows that the details page was read.
        QVERIFY(m_server->requests.contains(QStringLiteral("POST /M/multi-search")));
        QVERIFY(
            Number("SELECT count(*) FROM movieactor ma JOIN dvdmovie dm ON dm.movieid = ma.movieid WHERE dm.dvdid = ?",
                   {m_alien}) > 1);
        // Ownership is waited for separately, because it may be set after the disc first appears.
        QTRY_VERIFY_WITH_TIMEOUT(Db().IsOwned(m_alien), kWait);
        Shot(QStringLiteral("retrieved-alien"));
    }

    void importWizardReadsATitleList()
    {
        QFile list(File(QStringLiteral("titles.txt")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("Brazil\n");
        list.close();
        ActivateExplorer();
        QAction *import = Command(QStringLiteral("File/Import/Text file..."));
        QVERIFY(import);
        QString result;
        // On a page other than the one expected, the drive stops early, leaving result empty. The
        // QCOMPARE below then fails and shows that empty text.
        CModalDriver<CImportWizard> driver([&](CImportWizard *wizard) {
            wizard->next();
            auto *choose = static_cast<CImportWizardFileChoose *>(wizard->page(CImportWizard::pageFileChoose));
            choose->PathEdit()->setText(list.fileName());
            wizard->next();
            if (wizard->currentId() != CImportWizard::pageFileType)
                return;
            // The first file type choice is picked before going on to the pre-import page.
            wizard->page(CImportWizard::pageFileType)->findChild<QButtonGroup *>()->button(0)->setChecked(true);
            wizard->next();
            if (wizard->currentId() != CImportWizard::pagePreImport)
                return;
            wizard->next();
            if (wizard->currentId() != CImportWizard::pageDone)
                return;
            QLabel *done = wizard->page(CImportWizard::pageDone)->findChild<QLabel *>();
            // The done page shows a placeholder caption while the import runs. Its real text
            // appears only when the import has finished.
            QTRY_VERIFY_WITH_TIMEOUT(done->text() != QLatin1String(quill::kImportingCaption), kWait);
            result = done->text();
            Shot(QStringLiteral("import-done"));
            wizard->accept();
        });
        import->trigger();
        QVERIFY(driver.Done());
        QCOMPARE(result, QStringLiteral("Read 1 lines.\nImported 1 movies successfully."));
        m_brazil = DiscOf("Brazil");
        QVERIFY(m_brazil > 0);
        // Three discs now: the two added earlier and the imported one.
        QTRY_COMPARE_WITH_TIMEOUT(Explorer()->List()->Count(), 3L, kWait);
        Shot(QStringLiteral("imported-brazil"));
    }

    void discsDroppedOnAFolderAndOnTheWishlist()
    {
        CExplorerView *explorer = Explorer();
        QVERIFY(explorer);
        CExplorerFolderView *tree = explorer->Tree();
        // The new folder is made while the root node for all discs is selected, and it gets the
        // default name looked up next.
        tree->setCurrentItem(tree->RootItem(nodeAll));
        tree->OnNewFolder();
        QTreeWidgetItem *folder = tree->FolderItem(QStringLiteral("New Folder"));
        QVERIFY(folder);

        // What the list hands to a drag: the chosen row's disc.
        auto dragOf = [&](long disc) -> std::unique_ptr<QMimeData> {
            tree->setCurrentItem(tree->RootItem(nodeAll));
            CDVDListView *list = explorer->List();
            for (int row = 0; row < list->Model()->rowCount(); ++row) {
                list->SelectRow(row);
                if (list->SelectedDiscs() == std::vector<long>{disc})
                    return std::unique_ptr<QMimeData>(list->Model()->mimeData({list->Model()->index(row, 0)}));
            }
            return nullptr;
        };
        std::unique_ptr<QMimeData> heat = dragOf(m_heat);
        QVERIFY(heat);
        QVERIFY(tree->DropData(tree->FolderItem(QStringLiteral("New Folder")), heat.get(), false));
        QVERIFY(Db().IsDiscInFolderByName(m_heat, "New Folder"));

        std::unique_ptr<QMimeData> brazil = dragOf(m_brazil);
        QVERIFY(brazil);
        // Any question the program asks from here on is answered yes.
        m_ui.defaultAnswer = true;
        QVERIFY(tree->DropData(tree->RootItem(nodeWishlist), brazil.get(), false));
        QVERIFY(Db().IsWished(m_brazil));

        // Each node lists just the disc dropped on it (once the tree has
        // followed the new folder's contents).
        QCoreApplication::processEvents();
        // Each node is paired with the one disc it should list.
        const std::pair<QTreeWidgetItem *, long> shown[] = {{tree->FolderItem(QStringLiteral("New Folder")), m_heat},
                                                            {tree->RootItem(nodeWishlist), m_brazil}};
        for (const auto &[node, disc] : shown) {
            tree->setCurrentItem(node);
            QTRY_COMPARE_WITH_TIMEOUT(explorer->List()->Count(), 1L, kWait);
            explorer->List()->SelectRow(0);
            QCOMPARE(explorer->List()->SelectedDiscs(), std::vector<long>{disc});
            Shot(disc == m_heat ? QStringLiteral("folder-has-heat") : QStringLiteral("wishlist-has-brazil"));
        }
    }

    void discPageShowsTheTitle()
    {
        // Two waits: the built page's HTML contains the title, and then the subwindow title
        // changes to it once the browser has loaded the page.
        CPageWindowView *view = CPageWindowView::OpenDisc(Doc(), -1, m_heat);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->PageView()->GetShownHtml().contains(QStringLiteral("Heat")), kWait);
        QCOMPARE(view->PageView()->GetDiscId(), m_heat);
        // Loaded in the browser too, not only built.
        auto pageTitle = [this] { return Frame()->MdiArea()->activeSubWindow()->windowTitle(); };
        QTRY_VERIFY2_WITH_TIMEOUT(pageTitle() == QStringLiteral("Heat"), qPrintable(pageTitle()), kWait);
        Shot(QStringLiteral("heat-page"));
    }

    void findMovieOpensTheResult()
    {
        ActivateExplorer();
        QAction *find = Command(QStringLiteral("Edit/Find movie..."));
        QVERIFY(find);
        // The find dialog does not block the trigger. It is found among the frame's children and
        // its search is run by calling OnFind directly.
        find->trigger();
        CFindMovieDialog *dialog = Frame()->findChild<CFindMovieDialog *>();
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>(QStringLiteral("title"))->setText(QStringLiteral("Heat"));
        dialog->OnFind();
        // The results open as the active subwindow, holding one row for the one matching disc.
        auto *frame = qobject_cast<CChildFrame *>(Frame()->MdiArea()->activeSubWindow());
        QVERIFY(frame);
        auto *result = qobject_cast<CFindMovieResultView *>(frame->GetActiveView());
        QVERIFY(result);
        QCOMPARE(result->windowTitle(), QStringLiteral("Search Results - 1 match"));
        QCOMPARE(result->ListView()->Count(), 1L);
        result->ListView()->SelectRow(0);
        QCOMPARE(result->ListView()->SelectedDiscs(), std::vector<long>{m_heat});
        Shot(QStringLiteral("search-heat"));
    }

    void exportXmlWritesEveryDisc()
    {
        ActivateExplorer();
        QAction *exportXml = Command(QStringLiteral("File/Export/XML"));
        QVERIFY(exportXml);
        const QString path = File(QStringLiteral("movies.xml"));
        // The file name edit is found by its object name. When it is missing, the drive stops and
        // the dialog is rejected, so no file is written and the open below fails.
        CModalDriver<QFileDialog> driver([&](QFileDialog *dialog) {
            // The name typed over the one offered.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            name->setText(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        exportXml->trigger();
        QVERIFY(driver.Done());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        QVERIFY(xml.startsWith("<?xml"));
        QXmlStreamReader reader(xml);
        // Reading every token checks that the whole file is well-formed XML, not just its first
        // line.
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        // The owned discs; Brazil went to the wishlist.
        for (const char *title : {"Heat", "Alien"})
            QVERIFY2(xml.contains(title), title);
        QVERIFY(!xml.contains("Brazil"));
        Shot(QStringLiteral("exported-xml"));
    }

    void catalogueIsPrintedToPdf()
    {
        const QString pdf = File(QStringLiteral("catalogue.pdf"));
        // Without a printer, the command's own dialog runs. savePaths supplies the PDF name when
        // the program asks where to save, and its being empty afterwards shows that the name was
        // used. With a printer, PrintCatalog is called with a file target instead, so nothing goes
        // to paper.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            // No printer: the command's dialog, then the PDF file the user names.
            ActivateExplorer();
            QAction *print = Command(QStringLiteral("File/Print Catalog..."));
            QVERIFY(print);
            m_ui.savePaths = {ToStdString(pdf)};
            CModalDriver<CPrintCatalogDialog> driver([&](CPrintCatalogDialog *dialog) {
                // One page per disc, owned discs only: the same choices as the direct call in the
                // other branch.
                dialog->KindButtons()->button(catalogOnePerPage)->click();
                dialog->ItemButtons()->button(catalogOwned)->click();
                QMetaObject::invokeMethod(dialog, "accept");
            });
            print->trigger();
            QVERIFY(driver.Done());
            QVERIFY(m_ui.savePaths.empty());
            // The user is told where the file went.
            QVERIFY(!m_ui.Messages().empty());
            QCOMPARE(m_ui.Messages().back(), quill::CatalogSavedText(ToStdString(pdf)));
            m_ui.log.clear(); // told, and nothing else is owed to the user
        } else {
            // A printer here would get the pages on paper: the same printing into a file.
            qInfo("a printer is installed: the catalogue is printed without the command's dialog");
            const std::unique_ptr<CDVDMovieQuery> owned = BuildCatalogQuery(Db(), catalogOwned, {});
            QCOMPARE(PrintCatalog(Doc(), catalogOnePerPage, *owned, m_ui, Frame(), {pdf, nullptr}), 2);
        }
        // One page for each owned disc, by title: Alien, then Heat.
        QTRY_COMPARE_WITH_TIMEOUT(PdfPageCount(pdf), 2, kWait);
        QString error;
        const QStringList pages = PdfPageTexts(pdf, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pages.size(), 2);
        QVERIFY2(pages[0].contains(QStringLiteral("Alien")) && !pages[0].contains(QStringLiteral("Heat")),
                 qPrintable(pages[0]));
        QVERIFY2(pages[1].contains(QStringLiteral("Heat")) && !pages[1].contains(QStringLiteral("Alien")),
                 qPrintable(pages[1]));
        Shot(QStringLiteral("catalogue-printed"));
    }

    void preferencesSheetChangesTheThumbnails()
    {
        const int before = QuillSettings().GetThumbSize();
        // Always a different size from the current one: 3 unless it is already 3, in which case 2.
        // The index set in the combo is then compared with the stored size.
        const int chosen = before == 3 ? 2 : 3;
        QAction *preferences = Command(QStringLiteral("View/Preferences..."));
        QVERIFY(preferences);
        CModalDriver<CPreferencesSheet> driver([&](CPreferencesSheet *sheet) {
            sheet->FindPage<CQuillConfigExplorer>()->m_pThumbSize->setCurrentIndex(chosen);
            Shot(QStringLiteral("preferences"));
            // Accepting the sheet applies and stores the choice. m_thumbs keeps it for the check
            // after the restart.
            QMetaObject::invokeMethod(sheet, "accept");
        });
        preferences->trigger();
        QVERIFY(driver.Done());
        QCOMPARE(QuillSettings().GetThumbSize(), chosen);
        m_thumbs = chosen;
        Shot(QStringLiteral("preferences-applied"));
    }

    // ExitInstance before destruction lets the program close as it would on quit. Start then
    // reopens the same collection, and everything the earlier steps made must still be there with
    // the same ids. No message may have been logged since the last time the log was cleared.
    void secondStartFindsEverythingKept()
    {
        const int thumbs = m_thumbs;
        QVERIFY(thumbs > 0);
        m_app->ExitInstance();
        m_app.reset();
        Start();
        QCOMPARE(m_app->Documents().size(), 1);
        QCOMPARE(Doc()->GetPathName(), m_collection);
        QCOMPARE(Number("SELECT count(*) FROM dvd"), 3L);
        for (const auto &[title, disc] : {std::pair{"Heat", m_heat}, {"Alien", m_alien}, {"Brazil", m_brazil}})
            QCOMPARE(DiscOf(title), disc);
        QVERIFY(Db().IsOwned(m_heat) && Db().IsOwned(m_alien));
        QVERIFY(Db().IsDiscInFolderByName(m_heat, "New Folder"));
        QVERIFY(Db().IsWished(m_brazil));
        QCOMPARE(QuillSettings().GetThumbSize(), thumbs);
        // The folder and the wishlist come back from the collection, not only from the rows in the
        // database.
        CExplorerFolderView *tree = Explorer()->Tree();
        QVERIFY(tree->FolderItem(QStringLiteral("New Folder")));
        tree->setCurrentItem(tree->RootItem(nodeWishlist));
        QTRY_COMPARE_WITH_TIMEOUT(Explorer()->List()->Count(), 1L, kWait);
        Shot(QStringLiteral("second-start"));
        QVERIFY2(m_ui.Messages().empty(), m_ui.Messages().empty() ? "" : m_ui.Messages().front().c_str());
    }

    // Runs after the restart, against the reopened program. The site's key and base point at this
    // server's "/3" path. Auto-add and auto-close let one consult add the movie and close the
    // dialog without further questions.
    void quickAddConsultsTmdb()
    {
        quill::tmdb::Settings tmdb;
        tmdb.key = "good";
        tmdb.base = ToStdString(m_server->Address() + QStringLiteral("3"));
        QuillSettings().SetTmdb(tmdb);
        QuillSettings().SetPreferences(QuillSettings().GetPreferences() | PREF_CONSULT_AUTOADD |
                                       PREF_CONSULT_AUTOCLOSE);
        ActivateExplorer();
        QAction *quickAdd = Command(QStringLiteral("Tools/Add new movie..."));
        QVERIFY(quickAdd);
        QString failure;
        CModalDriver<CQuickAddDialog> driver([&](CQuickAddDialog *dialog) {
            dialog->TitleEdit()->setText(QStringLiteral("Fight Club"));
            dialog->StatusGroup()->button(2)->click(); // wishlist
            // The first entry of the consult menu must be the site set up above. Otherwise the
            // drive stops with a failure text.
            const QList<QAction *> sites = dialog->ConsultButton()->menu()->actions();
            if (sites.isEmpty() || sites.front()->text() != QLatin1String("TMDb"))
                return void(failure = QStringLiteral("TMDb is not the first site to consult"));
            sites.front()->trigger();
        });
        quickAdd->trigger();
        QVERIFY(driver.Done());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QTRY_VERIFY_WITH_TIMEOUT(DiscOf("Fight Club") > 0, kWait);
        QVERIFY(Db().IsWished(DiscOf("Fight Club")));
        // One details request shows that the movie was consulted once and not fetched again.
        QCOMPARE(m_server->requests.filter(QStringLiteral("/3/movie/550?")).size(), 1);
        QVERIFY2(m_ui.Messages().empty(), m_ui.Messages().empty() ? "" : m_ui.Messages().front().c_str());
    }
};

int main(int argc, char **argv)
{
    // Set before the application and the web engine start, because the variable is read when the
    // engine comes up. This is why main is written out here rather than taken from QTEST_MAIN.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    EndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EndToEndTest.moc"

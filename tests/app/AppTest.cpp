// The application object in one process: start-up choices, documents and
// their views, the window commands and the running instance's socket.
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <unistd.h>

#include "ProgramTestPlace.h"
#include "ScriptedMessages.h"
#include "app/MainFrame.h"
#include "app/QuillApp.h"
#include "app/SingleInstance.h"
#include "db/QuillDatabase.h"
#include "db/Schema.h"
#include "gui/ChildFrame.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "gui/QuillView.h"
#include "views/ExplorerFolderView.h"
#include "views/ExplorerView.h"

namespace {

// A view that remembers every hint it was sent.
class CRecordingView : public CQuillView {
public:
    using CQuillView::CQuillView;
    // Records each hint and its sender instead of refreshing anything; the tests compare these two
    // lists.
    void OnUpdate(CQuillView *sender, int hint) override
    {
        hints.append(hint);
        senders.append(sender);
    }
    QList<int> hints;
    QList<CQuillView *> senders;
};

// The cast holds only for views made by the factory set in RecordExplorerHints.
CRecordingView *ViewOf(CChildFrame *frame) { return static_cast<CRecordingView *>(frame->GetActiveView()); }

} // namespace

// Each test starts its own CQuillApp through Start; init resets the store and the scripted
// answers, and cleanup destroys the app.
class AppTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Takes every message box: its log holds the texts shown, and defaultAnswer answers the
    // questions.
    CScriptedMessages m_ui;
    QStringList m_newFiles; // what File New's dialog answers, in order
    // Counts every time the File New dialog is asked, whether or not an answer was queued.
    int m_nNewFileAsked = 0;
    std::unique_ptr<CQuillApp> m_app;

    QString File(const QString &name) const { return m_dir.filePath(name); }
    // Uses its own quiet sink, so anything said while creating the file stays out of m_ui's log.
    // Returns an empty string when creation fails.
    QString MakeCollection(const QString &name)
    {
        const QString path = File(name);
        CScriptedMessages quiet;
        return CQuillDatabase::CreateCollection(ToStdString(path), quiet) ? path : QString();
    }
    void PutSetting(const QString &group, const QString &key, const QVariant &value)
    {
        // This is the same native user-scope store the program uses; QSettings writes the change
        // when store goes out of scope.
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quill"),
                        QStringLiteral("DVD Quill"));
        store.beginGroup(group);
        store.setValue(key, value);
    }
    QVariant Setting(const QString &group, const QString &key)
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quill"),
                        QStringLiteral("DVD Quill"));
        store.beginGroup(group);
        return store.value(key);
    }
    int m_nSettled = 0;             // collections whose person was settled
    // Once the list is used up, each further welcome counts as closed.
    QList<WelcomeChoice> m_welcome; // the welcome's answers, in turn; then it is closed
    bool m_bRealWelcome = false;
    QStringList m_openFiles;
    bool m_bRealLogin = false;

    // No real dialog appears. The login step is replaced unless m_bRealLogin is set, and the file
    // dialogs take answers from queues, where an empty queue gives an empty string, as a cancel
    // does. The open-file and address dialogs share m_openFiles. The result is InitInstance's,
    // with "quill" passed as the program name.
    bool Start(const QStringList &args = {})
    {
        CQuillApp::Options options;
        if (!m_bRealLogin)
            options.settleCurrentPerson = [this](CQuillDoc &) {
                ++m_nSettled;
                return -1L;
            };
        options.messages = &m_ui;
        options.showMainWindow = false;
        options.programDirectory = m_dir.path();
        options.chooseNewFile = [this] {
            ++m_nNewFileAsked;
            return m_newFiles.isEmpty() ? QString() : m_newFiles.takeFirst();
        };
        options.chooseOpenFile = [this] { return m_openFiles.isEmpty() ? QString() : m_openFiles.takeFirst(); };
        options.chooseAddress = [this] { return m_openFiles.isEmpty() ? QString() : m_openFiles.takeFirst(); };
        // The welcome is replaced unless a test sets m_bRealWelcome, which lets the real dialog
        // show.
        if (!m_bRealWelcome)
            options.welcome = [this] { return m_welcome.isEmpty() ? WelcomeChoice::close : m_welcome.takeFirst(); };
        m_app = std::make_unique<CQuillApp>(options);
        return m_app->InitInstance(QStringList{QStringLiteral("quill")} + args);
    }
    // Explorer windows record their hints.
    void RecordExplorerHints()
    {
        // Only windows made after this call get recording views, which is why the hint test closes
        // and reopens its collection.
        m_app->SetViewFactory(templExplorer,
                              [](CQuillDoc *doc, QWidget *parent) { return new CRecordingView(doc, parent); });
    }
    QList<CChildFrame *> FramesOf(CQuillDoc *doc) const
    {
        QList<CChildFrame *> frames;
        // qobject_cast skips subwindows that are not child frames; the rest are kept when they
        // show doc.
        for (QMdiSubWindow *sub : m_app->MainFrame()->MdiArea()->subWindowList())
            if (auto *frame = qobject_cast<CChildFrame *>(sub); frame && frame->GetActiveDocument() == doc)
                frames.append(frame);
        return frames;
    }
    std::vector<std::string> Messages() const { return m_ui.Messages(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        UseProgramTestPlace(m_dir.path());
    }

    void init()
    {
        // Every test starts from an empty store, apart from the preferences value of 0. The
        // default welcome answer is New with no file queued, so File New counts as cancelled.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quill"), QStringLiteral("DVD Quill"))
            .clear();
        // No tip dialog in these runs.
        PutSetting(QStringLiteral("1.0"), QStringLiteral("preferences"), 0);
        m_ui.log.clear();
        m_newFiles.clear();
        m_nNewFileAsked = 0;
        m_nSettled = 0;
        m_bRealLogin = false;
        m_welcome = {WelcomeChoice::newCollection};
        m_bRealWelcome = false;
        m_openFiles.clear();
    }

    // Destroying the app between tests lets the next Start take the instance lock again.
    void cleanup() { m_app.reset(); }

    void emptyStoreStartsWithTheWelcome()
    {
        // Clears what init wrote, so preferences start at the program's defaults and tips are on.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quill"), QStringLiteral("DVD Quill"))
            .clear();
        m_bRealWelcome = true;
        // The welcome comes first; closing it leaves the window empty. Tips
        // are on by default: the tip dialog comes up at the end of start-up;
        // it is answered by closing it.
        QStringList modals;
        QTimer closer;
        // The real dialogs run their own loops inside Start. The timer fires inside those loops,
        // records the class of each modal and closes it.
        connect(&closer, &QTimer::timeout, this, [&modals] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modals.append(QString::fromLatin1(modal->metaObject()->className()));
                modal->close();
            }
        });
        closer.start(20);
        QVERIFY(Start());
        closer.stop();
        // The order matters: the welcome shows before the tip.
        QCOMPARE(modals, (QStringList{QStringLiteral("CWelcomeDialog"), QStringLiteral("CTipDialog")}));
        QCOMPARE(m_nNewFileAsked, 0);
        QVERIFY(Messages().empty());
        QVERIFY(m_app->Documents().isEmpty());
        QCOMPARE(QuillSettings().GetPreferences(), 2u);
        QCOMPARE(QuillSettings().GetExplorerActorLimit(), (CActorLimit{true, 3}));
    }

    void missingLastCollectionGivesMessageThenFileNew()
    {
        const QString gone = File(QStringLiteral("gone.dvd"));
        // The first recent file is missing, so start-up tries it and fails.
        PutSetting(QStringLiteral("Recent File List"), QStringLiteral("File1"), gone);
        const QString fresh = File(QStringLiteral("fresh.dvd"));
        m_newFiles << fresh;
        QVERIFY(Start());
        // The message comes first, then exactly one File New dialog.
        QCOMPARE(Messages(), std::vector<std::string>{"Cannot open file " + ToStdString(gone)});
        QCOMPARE(m_nNewFileAsked, 1);
        // The new collection is made, becomes the last one and is open.
        QCOMPARE(m_app->Documents().size(), 1);
        QCOMPARE(m_app->Documents().first()->GetPathName(), fresh);
        QCOMPARE(QuillSettings().GetLastCollection(), fresh);
        QCOMPARE(m_app->RecentFiles().Files().value(0), fresh);
        QCOMPARE(m_app->Documents().first()->GetDatabase().GetSchemaVersion(), kSchemaVersion);
    }

    void cancelledFileNewLeavesTheWindowEmpty()
    {
        // No new file is queued, so the File New dialog is cancelled.
        PutSetting(QStringLiteral("Recent File List"), QStringLiteral("File1"), File(QStringLiteral("gone.dvd")));
        QVERIFY(Start());
        QCOMPARE(m_nNewFileAsked, 1);
        QVERIFY(m_app->Documents().isEmpty());
        QVERIFY(m_app->MainFrame()->MdiArea()->subWindowList().isEmpty());
    }

    void welcomeComesBackUntilACollectionIsOpen()
    {
        const QString a = MakeCollection(QStringLiteral("a.dvd"));
        // Open, cancelled; New, cancelled; Open, this time a file.
        m_welcome = {WelcomeChoice::openCollection, WelcomeChoice::newCollection, WelcomeChoice::openCollection,
                     WelcomeChoice::newCollection};
        m_openFiles = {QString(), a};
        QVERIFY(Start());
        QCOMPARE(m_nNewFileAsked, 1);
        QCOMPARE(m_welcome.size(), 1); // not asked again once a collection was open
        QCOMPARE(m_app->Documents().size(), 1);
        QCOMPARE(m_app->Documents().first()->GetPathName(), a);
    }

    void welcomeOpensTheDemonstrationMadeOnce()
    {
        m_welcome = {WelcomeChoice::demonstration};
        QVERIFY(Start());
        QCOMPARE(m_app->Documents().size(), 1);
        const QString demo = m_app->Documents().first()->GetPathName();
        QCOMPARE(QFileInfo(demo).fileName(), QStringLiteral("Demonstration.dvd"));
        QCOMPARE(QFileInfo(demo).absolutePath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        // More than ten rows in dvd shows the file was filled, not only created.
        QVERIFY(m_app->Documents().first()->GetDatabase().Connection().QueryValue("SELECT count(*) FROM dvd").AsInt(0) >
                10);
        QVERIFY(Messages().empty());
        // Opened again, it is the same file with what was changed in it,
        // not made anew.
        QVERIFY(m_app->Documents().first()->GetDatabase().AddListItem(kindPerson, "Marker") != -1);
        m_app->CloseDocument(m_app->Documents().first());
        QVERIFY(m_app->OnOpenDemonstration());
        QCOMPARE(m_app->Documents().size(), 1);
        QCOMPARE(m_app->Documents().first()->GetPathName(), demo);
        QVERIFY(m_app->Documents().first()->GetDatabase().LookupListItem(kindPerson, "Marker", false) != -1);
    }

    void commandLineFileWinsOverTheLastCollection()
    {
        const QString a = MakeCollection(QStringLiteral("a.dvd"));
        // A missing last collection, which would give a message if start-up tried it.
        PutSetting(QStringLiteral("Recent File List"), QStringLiteral("File1"), File(QStringLiteral("gone.dvd")));
        QVERIFY(Start({a}));
        QVERIFY(Messages().empty());
        QCOMPARE(m_nNewFileAsked, 0);
        QVERIFY(m_app->FindDocument(a));
        // Its explorer window settled who uses it, once.
        QCOMPARE(m_nSettled, 1);
    }

    void rememberedPersonIsTheCurrentPersonWithoutAsking()
    {
        const QString a = MakeCollection(QStringLiteral("login.dvd"));
        {
            CQuillDatabase db;
            QVERIFY(db.OpenCollectionFile(ToStdString(a), CDbConnection::openShared));
            // A separate connection adds Tess; it closes at the end of the block, so the app opens
            // the file afresh.
            QVERIFY(db.AddListItem(kindPerson, "Tess") > 0);
        }
        PutSetting(QStringLiteral("1.0"), QStringLiteral("username"), QStringLiteral("Tess"));
        // With a remembered user name and the preference set, the real login step must pick Tess
        // without showing anything.
        PutSetting(QStringLiteral("1.0"), QStringLiteral("preferences"), int(PREF_REMEMBER_USER));
        m_bRealLogin = true;
        QVERIFY(Start({a}));
        CQuillDoc *doc = m_app->FindDocument(a);
        QVERIFY(doc);
        QCOMPARE(doc->GetDatabase().GetCurrentPersonName(), std::string("Tess"));
        QVERIFY(m_ui.log.empty());
    }

    void collectionThatFailsToOpenEndsStartUp()
    {
        const QString junk = File(QStringLiteral("junk.dvd"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a collection at all, not even a database");
        f.close();
        // An unreadable collection makes InitInstance return false.
        QVERIFY(!Start({junk}));
        QCOMPARE(Messages(), std::vector<std::string>{"Could not open file " + ToStdString(junk)});
        // The run loaded its settings, so it saved them on the way out.
        QCOMPARE(Setting(QStringLiteral("1.0"), QStringLiteral("theme")).toString(), QStringLiteral("Default"));
    }

    void updateHintsReachEveryViewOfTheDocumentAndNoOther()
    {
        const QString a = MakeCollection(QStringLiteral("hints-a.dvd"));
        const QString b = MakeCollection(QStringLiteral("hints-b.dvd"));
        QVERIFY(Start({a}));
        RecordExplorerHints();
        // Reopen with recording views.
        m_app->CloseDocument(m_app->FindDocument(a));
        CQuillDoc *docA = m_app->OpenDocumentFile(a);
        CQuillDoc *docB = m_app->OpenDocumentFile(b);
        QVERIFY(docA && docB && docA != docB);
        CChildFrame *secondA = m_app->OpenWindowOfKind(templExplorer, docA);
        QVERIFY(secondA);
        const QList<CChildFrame *> framesA = FramesOf(docA);
        QCOMPARE(framesA.size(), 2);
        // Of the two frames of docA, a1 is the one that is not secondA.
        CRecordingView *a1 = ViewOf(framesA[0] == secondA ? framesA[1] : framesA[0]);
        CRecordingView *a2 = ViewOf(secondA);
        CRecordingView *b1 = ViewOf(FramesOf(docB).value(0));
        // Opened: the collection-opened hint, then the initial update.
        QCOMPARE(a1->hints, (QList<int>{hintCollectionOpened, hintNone}));
        QCOMPARE(b1->hints, (QList<int>{hintCollectionOpened, hintNone}));
        // A window opened later only gets its initial update.
        QCOMPARE(a2->hints, (QList<int>{hintNone}));

        for (CRecordingView *v : {a1, a2, b1}) {
            v->hints.clear();
            v->senders.clear();
        }
        // The sender itself gets nothing, the other view of docA gets the hint with a1 as sender,
        // and docB's view gets nothing.
        docA->UpdateAllViews(a1, hintDiscsChanged);
        QCOMPARE(a1->hints, QList<int>());
        QCOMPARE(a2->hints, QList<int>{hintDiscsChanged});
        QCOMPARE(a2->senders, QList<CQuillView *>{a1});
        QCOMPARE(b1->hints, QList<int>());
        for (int hint : {hintDataChanged, hintDisplayOptions, hintColumns, hintThumbSize, hintFonts})
            docA->UpdateAllViews(nullptr, hint);
        // The lists are not cleared after the sender check, so a2 keeps hintDiscsChanged (204)
        // ahead of the five hints, which arrive in loop order at every view of docA.
        QCOMPARE(a1->hints, (QList<int>{102, 201, 202, 203, 205}));
        QCOMPARE(a2->hints, (QList<int>{204, 102, 201, 202, 203, 205}));
        QCOMPARE(b1->hints, QList<int>());
    }

    void documentClosesWithItsLastWindow()
    {
        const QString a = MakeCollection(QStringLiteral("close.dvd"));
        QVERIFY(Start({a}));
        CQuillDoc *doc = m_app->FindDocument(a);
        CChildFrame *second = m_app->OpenWindowOfKind(templExplorer, doc);
        QVERIFY(second);
        QSignalSpy closing(doc, &CQuillDoc::lastViewClosed);
        second->close();
        // Closed frames are deleted later; flushing DeferredDelete destroys them now, so the
        // document sees its view count drop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // One window of the document is still open, so the signal has not come.
        QCOMPARE(closing.count(), 0);
        QVERIFY(m_app->FindDocument(a));
        FramesOf(doc).value(0)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_COMPARE_WITH_TIMEOUT(closing.count(), 1, 5000); // at once when it has already come
        // Removing the document may take more event processing, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->Documents().isEmpty(), 5000);
        QVERIFY(!m_app->FindDocument(a));
    }

    void openingAnOpenCollectionActivatesItsWindow()
    {
        const QString a = MakeCollection(QStringLiteral("twice-a.dvd"));
        const QString b = MakeCollection(QStringLiteral("twice-b.dvd"));
        QVERIFY(Start({a}));
        CQuillDoc *docA = m_app->FindDocument(a);
        QVERIFY(m_app->OpenDocumentFile(b));
        QMdiArea *area = m_app->MainFrame()->MdiArea();
        QCOMPARE(area->subWindowList().size(), 2);
        // The same file, named another way.
        QCOMPARE(m_app->OpenDocumentFile(m_dir.path() + QStringLiteral("/./twice-a.dvd")), docA);
        QCOMPARE(area->subWindowList().size(), 2);
        QCOMPARE(m_app->Documents().size(), 2);
        QCOMPARE(m_app->MainFrame()->ActiveDocument(), docA);
    }

    void copyCollectionToMakesAWholeCopyAndOpensIt()
    {
        const QString a = MakeCollection(QStringLiteral("copy-from.dvd"));
        {
            CQuillDatabase db;
            QVERIFY(db.OpenCollectionFile(ToStdString(a), CQuillDatabase::openShared));
            QVERIFY(db.AddListItem(kindActor, "Ann Actor") != -1);
        }
        QVERIFY(Start({a}));
        CQuillDoc *from = m_app->FindDocument(a);
        QVERIFY(from);
        const QString copy = m_dir.path() + QStringLiteral("/copy-to.dvd");
        // Answers yes when asked whether to open the copy; the target path comes from the
        // m_openFiles queue.
        m_ui.defaultAnswer = true; // open the copy
        m_openFiles = {copy};
        m_app->OnCopyCollectionTo(from);
        CQuillDoc *to = m_app->FindDocument(copy);
        // On failure the last message shown explains why.
        QVERIFY2(to, Messages().empty() ? "" : Messages().back().c_str());
        QVERIFY(to != from);
        QVERIFY(to->GetDatabase().LookupListItem(kindActor, "Ann Actor", false) != -1);
        // A target that exists is never overwritten.
        m_openFiles = {copy};
        m_ui.log.clear();
        m_app->OnCopyCollectionTo(from);
        // The second copy to the same target gives exactly one message and does nothing else.
        QCOMPARE(Messages().size(), 1u);
        QVERIFY(Messages().front().find("exists already") != std::string::npos);
    }

    void fileNewReplacesACollectionOpenHereButNotOneInUse()
    {
        const QString a = MakeCollection(QStringLiteral("renew.dvd"));
        QVERIFY(Start({a}));
        // A marker row in the collection that is open here.
        QVERIFY(m_app->FindDocument(a)->GetDatabase().Connection().Execute(
            "INSERT INTO person (personname) VALUES ('Old')"));
        m_newFiles << a;
        m_app->OnFileNew();
        QVERIFY(Messages().empty());
        CQuillDoc *renewed = m_app->FindDocument(a);
        QVERIFY(renewed);
        QCOMPARE(m_app->Documents().size(), 1);
        // The marker is gone and there is still one document, so the open file was replaced by a
        // new collection.
        QCOMPARE(renewed->GetDatabase()
                     .Connection()
                     .QueryValue("SELECT count(*) FROM person WHERE personname = 'Old'")
                     .AsInt(),
                 0);

        // Held by someone else: refused, and the file keeps its rows.
        const QString held = MakeCollection(QStringLiteral("held.dvd"));
        // Another connection outside the app holds the file open, with its collection settings
        // applied.
        CQuillDatabase other;
        QVERIFY(other.OpenCollectionFile(ToStdString(held), CDbConnection::openShared));
        QVERIFY(other.ApplyCollectionSettings());
        QVERIFY(other.Connection().Execute("INSERT INTO person (personname) VALUES ('Theirs')"));
        m_newFiles << held;
        m_app->OnFileNew();
        QCOMPARE(Messages().size(), 1u);
        // The refusal names the file, the app does not open it, and the other connection's row
        // survives.
        QVERIFY(QString::fromStdString(Messages()[0]).contains(held));
        QVERIFY(!m_app->FindDocument(held));
        QCOMPARE(other.Connection().QueryValue("SELECT count(*) FROM person WHERE personname = 'Theirs'").AsInt(), 1);
    }

    void windowCommandsFollowTheActiveCollection()
    {
        QVERIFY(Start());
        CMainFrame *frame = m_app->MainFrame();
        QAction *newExplorer = frame->FindAction(QStringLiteral("Window/New DVD Explorer"));
        QAction *actors = frame->FindAction(QStringLiteral("Lists/Actors..."));
        QAction *compact = frame->FindAction(QStringLiteral("Tools/Compact database..."));
        QVERIFY(newExplorer && actors && compact);
        // UpdateCommands recomputes which entries are enabled; with no collection open, New DVD
        // Explorer is off.
        frame->UpdateCommands();
        QVERIFY(!newExplorer->isEnabled());

        // Without a collection a window command fails with the framework's text.
        QVERIFY(!m_app->OpenWindowOfKind(templExplorer, nullptr));
        QCOMPARE(Messages(), std::vector<std::string>{"Command failed."});
        m_ui.log.clear();

        QVERIFY(m_app->OpenDocumentFile(MakeCollection(QStringLiteral("cmds.dvd"))));
        frame->UpdateCommands();
        QVERIFY(newExplorer->isEnabled());
        // The list editors open on the active collection.
        QVERIFY(actors->isEnabled());
        // Every entry has its command now, but for the four that have none.
        QCOMPARE(frame->PendingEntries(), QStringList());
        // These entries exist but stay disabled even with a collection open.
        for (const char *none :
             {"File/Import/Quill database...", "Help/Login...", "Help/Feedback...", "Help/Web Watcher"}) {
            QAction *entry = frame->FindAction(QString::fromLatin1(none));
            QVERIFY2(entry && !entry->isEnabled(), none);
        }
        newExplorer->trigger();
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 2);
        // The expert SQL window opens on the active collection and prints.
        QAction *expert = frame->FindAction(QStringLiteral("Window/New Expert SQL"));
        QVERIFY(expert->isEnabled());
        expert->trigger();
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 3);
        QCOMPARE(frame->ActiveChildFrame()->GetTemplateKind(), templExpertSql);
        QCOMPARE(frame->ActiveChildFrame()->windowTitle(), QStringLiteral("SQL Database Access"));
        frame->UpdateCommands();
        // Print is enabled while the expert SQL window is the active one.
        QVERIFY(frame->FindAction(QStringLiteral("File/Print..."))->isEnabled());

        // A collection window refuses to compact.
        QVERIFY(compact->isEnabled());
        // Explorer and expert windows are open, so the command refuses with this message.
        compact->trigger();
        QCOMPARE(Messages(),
                 std::vector<std::string>{"Please close all windows before attempting to compact your database."});
    }

    void statusBarPanes()
    {
        QVERIFY(Start());
        CMainFrame *frame = m_app->MainFrame();
        frame->SetStatusText(QStringLiteral("3 discs"));
        QCOMPARE(frame->StatusText(), QStringLiteral("3 discs"));
        QVERIFY(!frame->IsProgressShown());
        // A non-empty range shows the progress pane; (0, 0) hides it.
        frame->ShowProgress(3, 10);
        QVERIFY(frame->IsProgressShown());
        frame->ShowProgress(0, 0);
        QVERIFY(!frame->IsProgressShown());
        frame->ShowSecureIcon(true);
        QVERIFY(frame->IsSecureIconShown());
        frame->ShowSecureIcon(false);
        QVERIFY(!frame->IsSecureIconShown());
    }

    void laterStartBringsTheFirstForwardAndHandsOverItsFile()
    {
        const QString a = MakeCollection(QStringLiteral("fwd-a.dvd"));
        const QString b = MakeCollection(QStringLiteral("fwd-b.dvd"));
        QVERIFY(Start({a}));
        CMainFrame *frame = m_app->MainFrame();
        frame->show();
        // Minimized, so the effect of the activate request can be seen.
        frame->showMinimized();
        QVERIFY(frame->isMinimized());

        // Connects to the running instance's socket and writes one request line. It reads until
        // the reply holds a '.' or ends with a newline, or until 5 s pass without data, then takes
        // whatever is left.
        auto request = [](const QByteArray &line) {
            QLocalSocket socket;
            socket.connectToServer(CSingleInstance::SocketPathFor(CQuillApp::InstanceName()));
            QSignalSpy connected(&socket, &QLocalSocket::connected);
            // The connection may already be up when connectToServer returns; otherwise the client
            // waits up to 5 s.
            if (socket.state() != QLocalSocket::ConnectedState && !connected.wait(5000))
                return QByteArray("no connection");
            QSignalSpy ready(&socket, &QLocalSocket::readyRead);
            socket.write(line);
            QByteArray reply;
            while (!reply.contains(".") && !reply.endsWith('\n') && ready.wait(5000))
                reply += socket.readAll();
            reply += socket.readAll();
            return reply;
        };
        QCOMPARE(request("activate\n"), QByteArray("ok\n"));
        QVERIFY(!frame->isMinimized());
        QCOMPARE(request("open " + b.toUtf8() + "\n"), QByteArray("ok\n"));
        QVERIFY(m_app->FindDocument(b));
        // The documents reply gives one path per line, in opening order, and ends with a line
        // holding a single dot.
        QCOMPARE(request("documents\n"), (a + QLatin1Char('\n') + b + QStringLiteral("\n.\n")).toUtf8());

        // The lock is taken: another start would hand its request over.
        QVERIFY(!CSingleInstance(CQuillApp::InstanceName()).Acquire());
    }

    void clipboardEntriesFollowTheFocusedField()
    {
        QVERIFY(Start({MakeCollection(QStringLiteral("edit.dvd"))}));
        CMainFrame *frame = m_app->MainFrame();
        frame->show();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QAction *cut = frame->FindAction(QStringLiteral("Edit/Cut"));
        QAction *del = frame->FindAction(QStringLiteral("Edit/Delete"));
        QAction *paste = frame->FindAction(QStringLiteral("Edit/Paste"));
        QVERIFY(cut && del && paste);
        QComboBox *search = nullptr;
        // The editable combo box in the SearchBar toolbar is the search field.
        for (QComboBox *box : frame->findChild<QToolBar *>(QStringLiteral("SearchBar"))->findChildren<QComboBox *>())
            if (box->isEditable())
                search = box;
        QVERIFY(search);

        // Text typed and selected in the search box, the Edit menu opened.
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("Heat"));
        search->lineEdit()->selectAll();
        // UpdateCommands is called here as it is when the Edit menu opens.
        frame->UpdateCommands();
        QVERIFY(cut->isEnabled() && del->isEnabled());

        // The focus goes to the tree: nothing there to cut or delete, and
        // Del reaches the tree instead of the search text.
        auto *explorer = qobject_cast<CExplorerView *>(frame->ActiveChildFrame()->GetActiveView());
        QVERIFY(explorer);
        explorer->Tree()->setFocus();
        QTRY_VERIFY(explorer->Tree()->hasFocus());
        // No UpdateCommands call is made here: the entries follow the focus change by themselves.
        QVERIFY(!cut->isEnabled() && !del->isEnabled() && !paste->isEnabled());
        QTest::keyClick(explorer->Tree(), Qt::Key_Delete);
        QCOMPARE(search->currentText(), QStringLiteral("Heat"));

        // Back in the search text the selection decides Cut.
        search->setFocus();
        QTRY_VERIFY(search->lineEdit()->hasFocus());
        search->lineEdit()->deselect();
        // With no selection, Cut goes off while Delete stays on for the text that is there.
        QVERIFY(!cut->isEnabled() && del->isEnabled());
        search->lineEdit()->selectAll();
        QVERIFY(cut->isEnabled());

        // Paste reaches the expert statement.
        CChildFrame *expert = m_app->OpenWindowOfKind(templExpertSql, m_app->Documents().first());
        QVERIFY(expert);
        auto *statement = expert->findChild<QPlainTextEdit *>();
        QVERIFY(statement);
        statement->setFocus();
        QTRY_VERIFY(statement->hasFocus());
        QGuiApplication::clipboard()->setText(QStringLiteral("SELECT title FROM movie"));
        // The clipboard change alone turns Paste on; QTRY waits for it.
        QTRY_VERIFY(paste->isEnabled());
        paste->trigger();
        QVERIFY(statement->toPlainText().contains(QStringLiteral("SELECT title FROM movie")));
    }

    void answerWaitsForAHandlerThatShowsADialog()
    {
        // An instance name of its own, apart from the app's lock.
        CSingleInstance first(QStringLiteral("answer-test"));
        QVERIFY(first.Acquire());
        QLocalSocket later;
        QPointer<QLocalSocket> served;
        bool aliveWhenAnswered = false, handled = false;
        // The handler runs a nested loop the way a message box would, while the client aborts its
        // connection.
        first.SetHandler([&](const QString &) {
            // The socket the server opened for this request.
            served = first.findChild<QLocalServer *>()->findChild<QLocalSocket *>();
            // The later start gives up while a message box's loop runs.
            QEventLoop box;
            connect(served, &QLocalSocket::disconnected, &box, &QEventLoop::quit);
            // A safety stop in case the disconnect never comes.
            QTimer::singleShot(10000, &box, &QEventLoop::quit);
            later.abort();
            box.exec();
            // Flushing deferred deletes would destroy the socket now if the disconnect had
            // scheduled it; it must still exist when the handler returns.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveWhenAnswered = !served.isNull();
            handled = true;
            return QByteArray("failed");
        });
        later.connectToServer(first.SocketPath());
        QVERIFY(later.waitForConnected(5000));
        later.write("open /nowhere.dvd\n");
        later.flush();
        QTRY_VERIFY(handled);
        QVERIFY(aliveWhenAnswered);
        // Once the answer has been handled, the socket is released.
        QTRY_VERIFY(!served); // gone once the answer had nowhere to go
    }

    void instanceFilesLiveOnlyInAPrivateFolder()
    {
        const QString base = File(QStringLiteral("private"));
        QVERIFY(QDir().mkpath(base));
        auto path = [&](const char *name) { return base + QLatin1Char('/') + QLatin1String(name); };
        QVERIFY(QDir().mkdir(path("open")));
        // A folder that others can read and enter.
        QVERIFY(QFile::setPermissions(path("open"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                        QFileDevice::ExeOther));
        QVERIFY(QDir().mkdir(path("mine")));
        QVERIFY(QFile::setPermissions(path("mine"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(QFile::link(path("mine"), path("link")));
        QFile plain(path("file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const struct {
            const char *name;
            bool accepted;
        } cases[] = {{"new", true}, {"mine", true}, {"open", false}, {"link", false}, {"file", false}};
        for (const auto &c : cases) {
            QString why;
            const QString made = CSingleInstance::MakePrivateFolder(path(c.name), &why);
            QCOMPARE(made.isEmpty(), !c.accepted);
            QCOMPARE(why.isEmpty(), c.accepted);
        }
        // 0x0077 covers every group and other permission bit in Qt's flags, so the new folder
        // allows only its owner.
        QCOMPARE(QFileInfo(path("new")).permissions() & 0x0077, QFileDevice::Permissions());
        // Only root can hand a folder to another uid; the check must then reject it.
        if (::getuid() == 0) { // a folder of another user
            QVERIFY(QDir().mkdir(path("theirs")));
            QFile::setPermissions(path("theirs"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QCOMPARE(::chown(QFile::encodeName(path("theirs")).constData(), 65534, 65534), 0);
            QVERIFY(!CSingleInstance::CheckPrivateFolder(path("theirs")).isEmpty());
        }

        // No runtime directory, and another user's link where the private
        // folder goes: the program runs alone and touches nothing there.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmp = qgetenv("TMPDIR");
        // With XDG_RUNTIME_DIR unset and TMPDIR pointed at base, the private folder would be
        // base/quill-<uid>, where a link to "mine" is placed.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", base.toUtf8());
        QVERIFY(QFile::link(path("mine"), base + QStringLiteral("/quill-%1").arg(::getuid())));
        // With the link in place, no socket path is given.
        const QString socket = CSingleInstance::SocketPathFor(CQuillApp::InstanceName());
        CSingleInstance alone(CQuillApp::InstanceName());
        // The lock is still taken, so the program runs alone.
        const bool acquired = alone.Acquire();
        QVERIFY(QFile::remove(base + QStringLiteral("/quill-%1").arg(::getuid())));
        // Without the link the folder is made, private, and used.
        const QString made = CSingleInstance::SocketPathFor(CQuillApp::InstanceName());
        // The environment is restored before any check, since a failing QVERIFY returns at once
        // and would otherwise leave it changed.
        qputenv("XDG_RUNTIME_DIR", runtime);
        tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp);
        QVERIFY(socket.isEmpty());
        QVERIFY(acquired);
        // Nothing was created through the link.
        QVERIFY(QDir(path("mine")).isEmpty());
        QCOMPARE(QFileInfo(made).absolutePath(), base + QStringLiteral("/quill-%1").arg(::getuid()));
        QCOMPARE(QFileInfo(QFileInfo(made).absolutePath()).permissions() & 0x0077, QFileDevice::Permissions());
    }

    void exitSavesOnceAndReleasesTheLock()
    {
        QVERIFY(Start());
        QuillSettings().SetUserName(QStringLiteral("Zoe"));
        // Closing the main window saves the settings, including the window geometry.
        m_app->MainFrame()->close();
        QCOMPARE(Setting(QStringLiteral("1.0"), QStringLiteral("username")).toString(), QStringLiteral("Zoe"));
        QVERIFY(Setting(QStringLiteral("1.0"), QStringLiteral("windowgeometry")).isValid());
        QuillSettings().SetUserName(QStringLiteral("Later"));
        m_app->ExitInstance();
        // The change made after closing is not written by ExitInstance, so settings are saved only
        // once.
        QCOMPARE(Setting(QStringLiteral("1.0"), QStringLiteral("username")).toString(), QStringLiteral("Zoe"));
        m_app.reset();
        // Once the app is destroyed, the lock is free again.
        QVERIFY(CSingleInstance(CQuillApp::InstanceName()).Acquire());
    }
};

QTEST_MAIN(AppTest)
#include "AppTest.moc"

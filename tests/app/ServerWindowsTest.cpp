// Two programs on one collection on the tests' PostgreSQL server (the ctest
// fixture "pgserver"): what one of them writes reaches the other's explorer
// without a refresh, both ways, and a title changed in one is listed anew in
// the other.
//
// The second program is this executable started again with
// --second ADDRESS MOVIE, with settings of its own: it waits until its
// explorer lists the disc the first one added, adds one of its own, changes
// the title of MOVIE, says "renamed" and ends with 0 (1 when the disc never
// came, 2 when the collection did not open, 3 when a change failed).
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstdlib>

#include "ProgramTestPlace.h"
#include "SampleDiscs.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "app/MainFrame.h"
#include "app/QuillApp.h"
#include "db/QuillDatabase.h"
#include "gui/ChildFrame.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "views/DVDListView.h"
#include "views/DiscListModel.h"
#include "views/ExplorerView.h"

namespace {

constexpr int kWait = 60000;

// Every program of the test is the same person.
long SettleTester(CQuillDoc &doc)
{
    CQuillDatabase &db = doc.GetDatabase();
    const long person = db.LookupListItem(kindPerson, "Tester", true);
    db.SetCurrentPersonId(person);
    return person;
}

// A program with settings of its own under `place`, on `address`.
std::unique_ptr<CQuillApp> StartProgram(IUserMessages &messages, const QString &address, const QString &place)
{
    UseProgramTestPlace(place);
    QSettings store = ProgramSettingsStore();
    store.clear();
    store.setValue(QStringLiteral("1.0/preferences"), 0); // no tip of the day
    store.sync();
    CQuillApp::Options options;
    options.settleCurrentPerson = SettleTester;
    options.messages = &messages;
    options.showMainWindow = false;
    options.programDirectory = QStringLiteral(QUILL_SOURCE_DIR "/res");
    options.welcome = [] { return WelcomeChoice::close; };
    auto app = std::make_unique<CQuillApp>(options);
    if (!app->InitInstance({QStringLiteral("quill"), address}))
        return nullptr;
    return app;
}

CExplorerView *ExplorerOf(const CQuillApp &app)
{
    for (QMdiSubWindow *sub : app.MainFrame()->MdiArea()->subWindowList())
        if (auto *frame = qobject_cast<CChildFrame *>(sub))
            if (auto *explorer = qobject_cast<CExplorerView *>(frame->GetActiveView()))
                return explorer;
    return nullptr;
}

long AddOwnedDisc(CQuillDatabase &db, const std::string &title)
{
    SampleDisc disc;
    disc.title = title;
    disc.year = "2001";
    disc.studio = "Studio";
    disc.status = SampleDisc::owned;
    return AddSampleDisc(db, disc);
}

int RunSecond(int &argc, char **argv, const QString &address, long movie)
{
    QTemporaryDir place;
    QApplication application(argc, argv);
    CScriptedMessages messages;
    std::unique_ptr<CQuillApp> app = StartProgram(messages, address, place.path());
    CExplorerView *explorer = app ? ExplorerOf(*app) : nullptr;
    if (!explorer)
        return 2;
    QElapsedTimer clock;
    clock.start();
    while (explorer->List()->Count() != 2 && clock.elapsed() < kWait)
        QTest::qWait(20);
    if (explorer->List()->Count() != 2)
        return 1;
    CQuillDatabase &db = explorer->GetDocument()->GetDatabase();
    if (AddOwnedDisc(db, "From the second") == -1 ||
        !db.UpdateMovie(movie, std::string("Aliens"), std::nullopt, -1, -1, -1, -1, -1, -1))
        return 3;
    std::printf("renamed\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

class ServerWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void twoProgramsSeeEachOthersDiscsAndTitlesWithoutARefresh()
    {
        std::string error;
        long movie = -1;
        const std::string address = NewServerCollection(&error);
        QVERIFY2(!address.empty(), error.c_str());
        {
            CScriptedMessages quiet;
            CQuillDatabase db;
            db.SetMessages(&quiet);
            QVERIFY(db.OpenCollectionFile(address, CQuillDatabase::openShared));
            db.SetCurrentPersonId(db.AddListItem(kindPerson, "Tester"));
            const long disc = AddOwnedDisc(db, "Alien");
            QVERIFY(disc != -1);
            movie = db.MovieOfDisc(disc);
        }
        QTemporaryDir home;
        CScriptedMessages messages;
        std::unique_ptr<CQuillApp> app = StartProgram(messages, QString::fromStdString(address), home.path());
        QVERIFY(app);
        CExplorerView *explorer = ExplorerOf(*app);
        QVERIFY(explorer);
        QTRY_COMPARE_WITH_TIMEOUT(explorer->List()->Count(), 1L, kWait);

        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The moment the second program says its title change is committed.
        QElapsedTimer sinceRenamed;
        connect(&second, &QProcess::readyReadStandardOutput, this, [&] {
            if (second.readAllStandardOutput().contains("renamed"))
                sinceRenamed.start();
        });
        second.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--second"), QString::fromStdString(address), QString::number(movie)});
        QVERIFY(second.waitForStarted());

        QVERIFY(AddOwnedDisc(explorer->GetDocument()->GetDatabase(), "From the first") != -1);
        QTRY_COMPARE_WITH_TIMEOUT(explorer->List()->Count(), 3L, kWait);
        // The other program's new title reaches this one's list.
        auto listed = [explorer](const QString &title) {
            CDiscListModel *model = explorer->List()->Model();
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->TitleAt(row) == title)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(sinceRenamed.isValid() && listed(QStringLiteral("Aliens")), kWait);
        qInfo("the title changed in the second program was listed here %lld ms after its commit",
              static_cast<long long>(sinceRenamed.elapsed()));
        QVERIFY(!listed(QStringLiteral("Alien")));
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, kWait);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(messages.log.empty());
    }
};

int main(int argc, char **argv)
{
    for (int i = 1; i + 2 < argc; ++i)
        if (QByteArray(argv[i]) == "--second")
            return RunSecond(argc, argv, QString::fromLocal8Bit(argv[i + 1]), std::atol(argv[i + 2]));
    QApplication application(argc, argv);
    ServerWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ServerWindowsTest.moc"

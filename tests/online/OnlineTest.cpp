// The web browser's automatic retrieval and the consultation window, on
// IMDb pages served by a local site. With QUILL_SHOT_DIR set (run under
// Xvfb with the xcb platform) the windows are photographed on the way.
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QtTest>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "SiteServer.h"
#include "db/QuillDatabase.h"
#include "filter/SiteSettings.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "online/ConsultationEntryViews.h"
#include "online/ConsultationHtmlView.h"
#include "online/ConsultationListView.h"
#include "online/ConsultationResultListView.h"
#include "online/ConsultationView.h"
#include "online/InfoPane.h"
#include "online/MiniBrowser.h"
#include "online/MiniBrowserChildFrame.h"
#include "online/SearchBrowser.h"
#include "online/TmdbRetrieval.h"
#include "shell/ConsultationQueue.h"

using namespace quill;

// QtTest object whose private slots run in the order declared, all against one document and one
// local site server built in initTestCase, so later tests see what earlier ones stored and measure
// counts from a figure taken first. Answer serves every page, the server's request list is read to
// see what was asked, and cleanup after every test fails it when the request interceptor blocked
// anything or a message was shown.
class OnlineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void oneMatchIsAddedWithoutAClick();
    void choicesInThePaneAndTheSecondOfThreeDiscs();
    void queueListOpensAtItsWidthWithItsProgressColumn();
    void queueWorksThroughItsJobs();
    void tmdbOneMatchIsAddedAfterWaitingOutA429();
    void tmdbSeveralMatchesAreOfferedInThePane();
    // Supplies the rows; QtTest runs the slot below once per row, its fields fetched by name.
    void tmdbFailuresAreToldAndWriteNothing_data();
    void tmdbFailuresAreToldAndWriteNothing();
    void queueAsksTmdbWhenAKeyIsSet();

private:
    CSiteAnswer Answer(const QByteArray &method, const QString &target, const QByteArray &body);
    CSiteAnswer TmdbAnswer(const QString &target);
    void SetTmdb(const QString &key, const QString &base = QString());
    QString LastTitle();
    long Count(const std::string &sql, std::initializer_list<CDbValue> params = {});
    CMiniBrowserChildFrame *NewBrowser();
    void Shot(QWidget *window, const QString &name);

    // Holds the database, the favorites file and saved covers; removed with the test object.
    QTemporaryDir m_dir;
    // Collects what the program would show the user; any entry left fails the test in cleanup.
    CScriptedMessages m_messages;
    std::unique_ptr<CQuillDoc> m_doc;
    std::unique_ptr<CSiteServer> m_server;
    // Installed on the default web profile; cleanup fails the test if it blocked any request.
    CLocalOnly m_localOnly;
    // PNG bytes made once in initTestCase, served for every poster and compared byte for byte with
    // the stored covers.
    QByteArray m_cover;
    // Chooses the three-disc DVD page over the one-disc page; cleanup sets it back.
    bool m_threeDiscs = false;
    bool m_tmdbBusy = true; // the next search for "Busy" is refused with a 429
};

// TMDb's web API as the service answers: key "good" only, "Empire" matches
// several movies, "Busy" is refused once with a 429, "Nothing" matches none.
CSiteAnswer OnlineTest::TmdbAnswer(const QString &target)
{
    // Reads a TMDb reply from the fixtures; a missing file ends the whole run.
    auto fixture = [](const char *name) {
        QFile file(QStringLiteral(QUILL_FIXTURES "/filter/tmdb/") + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing fixture %s", name);
        return file.readAll();
    };
    const QByteArray json = "application/json";
    const QUrl url(target);
    const QUrlQuery query(url);
    const QString path = url.path();
    if (path.startsWith(QLatin1String("/img/w500/"))) // posters need no key
        return {m_cover, "image/jpeg"};
    // Every other request must carry the key good; any other key, or none, gets the 401 reply that
    // the lookups report as a refused key.
    if (query.queryItemValue(QStringLiteral("api_key")) != QLatin1String("good"))
        return {
            R"({"status_code":7,"status_message":"Invalid API key: You must be granted a valid key.","success":false})",
            json, false, "401 Unauthorized"};
    if (path == QLatin1String("/3/search/movie")) {
        const QString title = query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded);
        // Only the first Busy search is refused; Retry-After 0 lets the retry go at once, and the
        // cleared flag lets it through.
        if (title.contains(QLatin1String("Busy")) && m_tmdbBusy) {
            m_tmdbBusy = false;
            return {R"({"status_code":25})", json, false, "429 Too Many Requests", "Retry-After: 0\r\n"};
        }
        if (title.contains(QLatin1String("Nothing")))
            return {R"({"page":1,"results":[],"total_pages":0,"total_results":0})", json};
        // Empire gets the results with several matches, any other title the single-match results.
        return {fixture(title.contains(QLatin1String("Empire")) ? "search_many.json" : "search_one.json"), json};
    }
    if (path == QLatin1String("/3/movie/550"))
        return {fixture("movie_550.json"), json};
    // The second match's details are the same fixture under another title, so the tests can tell
    // which movie was fetched.
    if (path == QLatin1String("/3/movie/4921"))
        return {fixture("movie_550.json").replace(R"("title":"Fight Club")", R"("title":"Das Imperium")"), json};
    // The fixture's image base is pointed at this server's img/ path, so posters come back through
    // the /img/w500/ branch above.
    if (path == QLatin1String("/3/configuration"))
        return {fixture("configuration.json")
                    .replace("https://image.tmdb.test/t/p/", (m_server->Address() + QStringLiteral("img/")).toLatin1()),
                json};
    // Anything else under /3/ is a 404.
    return {R"({"status_code":34,"status_message":"The resource you requested could not be found."})", json, false,
            "404 Not Found"};
}

void OnlineTest::SetTmdb(const QString &key, const QString &base)
{
    quill::tmdb::Settings tmdb;
    tmdb.key = ToStdString(key);
    // With no base given, requests go to this server's /3 path, which Answer hands to TmdbAnswer.
    tmdb.base = ToStdString(base.isEmpty() ? m_server->Address() + QStringLiteral("3") : base);
    QuillSettings().SetTmdb(tmdb);
}

QString OnlineTest::LastTitle()
{
    // The newest movie by id, that is the one added last.
    return ToQString(
        m_doc->GetDatabase().Connection().QueryValue("SELECT title FROM movie ORDER BY movieid DESC LIMIT 1").AsText());
}

CSiteAnswer OnlineTest::Answer(const QByteArray &method, const QString &target, const QByteArray &body)
{
    // TMDb API and poster paths first; the rest answer as the IMDb site the browser searches.
    if (target.startsWith(QLatin1String("/3/")) || target.startsWith(QLatin1String("/img/")))
        return TmdbAnswer(target);
    if (method == "POST" && target == QLatin1String("/M/multi-search")) {
        // A search for Never gets an empty answer with the third field set; the queue test expects
        // that job to be set aside for another try.
        if (body.contains("for=Never"))
            return {{}, "text/html", true};
        // Three gets a results page with several matches, any other title the one-match page.
        return {m_server->Page(body.contains("for=Three") ? QStringLiteral("online/imdb/search-three.html")
                                                          : QStringLiteral("online/imdb/search-one.html"))};
    }
    if (target.startsWith(QLatin1String("/Details?")))
        return {m_server->Page(QStringLiteral("filter/imdb/movie.html"))};
    if (target.startsWith(QLatin1String("/DVD?")))
        return {m_server->Page(m_threeDiscs ? QStringLiteral("filter/imdb/dvd.html")
                                            : QStringLiteral("online/imdb/dvd-one.html"))};
    if (target.startsWith(QLatin1String("/Posters/")))
        return {m_cover, "image/png"};
    return {};
}

void OnlineTest::initTestCase()
{
    // Test mode gives the standard locations test-only folders, so the cache and other standard
    // folders stay apart from the user's.
    QStandardPaths::setTestModeEnabled(true);
    // Covers cached by an earlier run are removed, so every cover compared comes from this run's
    // server.
    QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/covers"))
        .removeRecursively();
    // Set before any page loads, so a request that leaves the local site is caught from the first
    // test on.
    QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&m_localOnly);
    QImage picture(40, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QBuffer buffer(&m_cover);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    m_server = std::make_unique<CSiteServer>([this](const QByteArray &method, const QString &target,
                                                    const QByteArray &body) { return Answer(method, target, body); });
    // IMDb pages and Amazon-hosted images are pointed at the local server, so the browser's
    // searches and posters reach Answer.
    CSiteSettings &sites = GetSiteSettings();
    sites.m_strIMDbHost = ToStdString(m_server->Host());
    sites.m_strIMDbFragment = ToStdString(m_server->Host()) + "/";
    sites.m_strAmazonImageHost = ToStdString(m_server->Host());

    const QString path = m_dir.filePath(QStringLiteral("online.dvd"));
    {
        CQuillDatabase created;
        QVERIFY(CreateAndOpen(created, ToStdString(path)));
    }
    m_doc = std::make_unique<CQuillDoc>(&m_messages);
    QVERIFY(m_doc->OnOpenDocument(path));
    CQuillDatabase &db = m_doc->GetDatabase();
    // Ownership is recorded for the person named Me from here on.
    db.SetCurrentPersonId(db.ListSet(kindPerson)->LookupName("Me", true));
    QuillSettings().SetSavedCoverDirectory(m_dir.filePath(QStringLiteral("covers")));
}

void OnlineTest::cleanup()
{
    // value(0) keeps the message expression valid when the list is empty.
    QVERIFY2(m_localOnly.blocked.isEmpty(), qPrintable(m_localOnly.blocked.value(0).toString()));
    // The conditional keeps front() from being called on an empty log.
    QVERIFY2(m_messages.log.empty(), m_messages.log.empty() ? "" : m_messages.log.front().text.c_str());
    // Tests that switch to the three-disc page need not switch back.
    m_threeDiscs = false;
}

long OnlineTest::Count(const std::string &sql, std::initializer_list<CDbValue> params)
{
    // First value of the first row as an integer, used for counts and for the largest ids.
    return static_cast<long>(m_doc->GetDatabase().Connection().QueryValue(sql, params).AsInt());
}

CMiniBrowserChildFrame *OnlineTest::NewBrowser()
{
    auto *frame = new CMiniBrowserChildFrame(nullptr, m_dir.filePath(QStringLiteral("favorites.xbel")));
    // Deleted when closed, so a QPointer held by a test turns null when the frame closes itself.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->SetDocument(m_doc.get());
    frame->resize(1100, 700);
    frame->show();
    return frame;
}

void OnlineTest::Shot(QWidget *window, const QString &name)
{
    // Without QUILL_SHOT_DIR no photograph is taken and nothing waits.
    const QString dir = qEnvironmentVariable("QUILL_SHOT_DIR");
    if (dir.isEmpty())
        return;
    window->move(0, 0);
    window->raise();
    window->activateWindow();
    // 1.5 seconds for the window to be painted and raised before the grab.
    QTest::qWait(1500);
    // The external import command grabs the whole root window, not just this one, into the named
    // file.
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), dir + QLatin1Char('/') + name});
}

void OnlineTest::oneMatchIsAddedWithoutAClick()
{
    // Single match, automatic adding, marking as owned and closing itself, so the whole retrieval
    // runs without a click.
    QuillSettings().SetPreferences(PREF_CONSULT_SINGLE_MATCH | PREF_CONSULT_AUTOADD | PREF_CONSULT_MARK_OWNED |
                                   PREF_CONSULT_AUTOCLOSE);
    QPointer<CMiniBrowserChildFrame> frame = NewBrowser();
    SearchForMovieIn(frame->GetBrowser(), QStringLiteral("IMdb"), QStringLiteral("Alien"));
    // The first test on a new database, so its one movie is the first in the table.
    QTRY_VERIFY_WITH_TIMEOUT(Count("SELECT count(*) FROM movie") == 1, 30000);
    const long disc = Count("SELECT max(dvdid) FROM dvd");
    QCOMPARE(Count("SELECT count(*) FROM dvdmovie WHERE dvdid = ?", {disc}), 1L);
    QVERIFY(Count("SELECT count(*) FROM movieactor") > 1);
    QCOMPARE(Count("SELECT count(*) FROM moviedirector"), 1L);
    QCOMPARE(Count("SELECT count(*) FROM dvdaudio WHERE dvdid = ?", {disc}), 2L);
    QCOMPARE(Count("SELECT count(*) FROM owneddvd WHERE dvdid = ?", {disc}), 1L);
    std::string cover;
    // The stored cover must be the PNG the local server handed out.
    QVERIFY(m_doc->GetDatabase().GetMedia(disc, cover));
    QFile stored(ToQString(cover));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), m_cover);
    QTRY_VERIFY(frame.isNull()); // closed by itself
    QVERIFY(m_server->requests.contains(QStringLiteral("GET /DVD?0078748")));
}

void OnlineTest::choicesInThePaneAndTheSecondOfThreeDiscs()
{
    // No preference set: every step waits for a choice in the info pane.
    QuillSettings().SetPreferences(0);
    m_threeDiscs = true;
    const long moviesBefore = Count("SELECT count(*) FROM movie");
    CMiniBrowserChildFrame *frame = NewBrowser();
    SearchForMovieIn(frame->GetBrowser(), QStringLiteral("IMdb"), QStringLiteral("Alien"));
    // Waits for the pane to exist and show the first choice, allowing up to 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        frame->GetInfoPane() && frame->GetInfoPane()->Status() == QLatin1String("Select movie from list"), 60000);
    QTreeWidget *tree = frame->GetInfoPane()->Tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Alien (1979)"));
    tree->topLevelItem(0)->setSelected(true);
    // Picking the movie fetches its details and lists the three discs of the three-disc page.
    QTRY_VERIFY_WITH_TIMEOUT(frame->GetInfoPane()->Status() == QLatin1String("Select disc from list"), 30000);
    QCOMPARE(tree->topLevelItemCount(), 3);
    // The second disc's catalogue number, read from the retrieval's chain of discs, to compare
    // with what is stored.
    const std::string second = frame->GetBrowser()->Retrieval().Info().m_pNextDisc->m_pNextDisc->m_strCatalogNumber;
    tree->topLevelItem(1)->setSelected(true);
    // Once a disc is picked the pane shows the movie's fields under headings and offers the
    // button.
    QTRY_VERIFY(frame->GetInfoPane()->IsButtonShown());
    QCOMPARE(frame->GetInfoPane()->Button()->text(), QStringLiteral("Add Movie"));
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Title"));
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Alien"));
    Shot(frame, QStringLiteral("browser-info-pane.png"));

    frame->GetInfoPane()->Button()->click();
    // The click adds at once, so the count is checked without waiting.
    QCOMPARE(Count("SELECT count(*) FROM movie"), moviesBefore + 1);
    const long disc = Count("SELECT max(dvdid) FROM dvd");
    QCOMPARE(ToStdString(ToQString(m_doc->GetDatabase()
                                       .Connection()
                                       .QueryValue("SELECT studiodvdid FROM dvd WHERE dvdid = ?", {disc})
                                       .AsText())),
             second);
    // Adding closes the pane; with marking as owned off, no ownership row is written.
    QVERIFY(!frame->IsInfoPaneOpen());
    QCOMPARE(Count("SELECT count(*) FROM owneddvd WHERE dvdid = ?", {disc}), 0L);
    frame->close();
}

void OnlineTest::queueListOpensAtItsWidthWithItsProgressColumn()
{
    CConsultationView view(m_doc.get());
    // The job entry pane needs about 680 pixels of its own beside the list.
    view.resize(1000, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.ListView()->width(), CConsultationView::kQueueWidth);
    QTreeWidget *list = view.ListView()->List();
    // The progress column starts inside the visible part of the list, so it is not scrolled out of
    // view.
    QVERIFY(list->header()->sectionViewportPosition(1) < list->viewport()->width());
    // A wider window gives the room to the page, not to the list.
    view.resize(1300, 500);
    QTRY_COMPARE(view.ListView()->width(), CConsultationView::kQueueWidth);
}

void OnlineTest::queueWorksThroughItsJobs()
{
    QuillSettings().SetPreferences(0);
    // A short page load timeout lets the Never job give up within the wait below.
    QuillSettings().SetPageLoadTimeout(8);
    const long moviesBefore = Count("SELECT count(*) FROM movie");
    CConsultationView view(m_doc.get());
    view.resize(1100, 650);
    view.show();
    const CConsultationQueue &queue = view.Queue();
    // Five jobs: three owned, one unclassified and one for the wishlist; Three meets several
    // matches and Never an empty answer.
    view.AddJob(QStringLiteral("Alien"), QStringLiteral("IMdb"), QStringLiteral("DVD"), jobOwned);
    view.AddJob(QStringLiteral("Three"), QStringLiteral("IMdb"), QStringLiteral("DVD"), jobOwned);
    view.AddJob(QStringLiteral("Never"), QStringLiteral("IMdb"), QStringLiteral("DVD"), jobOwned);
    view.AddJob(QStringLiteral("Alien"), QStringLiteral("IMdb"), QStringLiteral("DVD"), jobUnclassified);
    view.AddJob(QStringLiteral("Alien"), QStringLiteral("IMdb"), QStringLiteral("DVD"), jobWishlist);
    // The first job takes the slot at once; the next ones wait their turn.
    QCOMPARE(queue.SlotJob(), 0);
    QCOMPARE(queue.Job(1).m_nState, int(jobWaiting));

    auto state = [&queue](int job) { return queue.Job(job).m_nState; };
    auto states = [&queue] {
        QString text;
        for (const auto &job : queue.Jobs())
            text += QStringLiteral("%1%2 ").arg(job->m_nState).arg(job->m_bRetry ? "r" : "");
        return text;
    };
    (void)QTest::qWaitFor(
        [&] {
            // Job 2's retry mark is enough here: it waits for another go, as checked below.
            return state(0) == jobDone && state(1) == jobNeedsChoice && queue.Job(2).m_bRetry && state(3) == jobDone;
        },
        60000);
    // The wait's own result is dropped so this check can report each job's state and the requests
    // served when it fails.
    QVERIFY2(state(0) == jobDone && state(1) == jobNeedsChoice && queue.Job(2).m_bRetry && state(3) == jobDone,
             qPrintable(states() + m_server->requests.join(QLatin1Char(','))));
    // Photographed while the last job runs.
    Shot(&view, QStringLiteral("consultation-queue.png"));
    QTRY_VERIFY_WITH_TIMEOUT(state(4) == jobDone, 30000);
    // Set aside, the Never job is back to waiting.
    QCOMPARE(state(2), int(jobWaiting));
    // Movies added by jobs 0, 3 and 4; job 1 still waits for a choice.
    QCOMPARE(Count("SELECT count(*) FROM movie"), moviesBefore + 3);
    // The unclassified job writes no owned, ordered or wishlist row.
    QCOMPARE(Count("SELECT count(*) FROM owneddvd WHERE dvdid = ?", {queue.Job(3).m_nDVDID}) +
                 Count("SELECT count(*) FROM ordereddvd WHERE dvdid = ?", {queue.Job(3).m_nDVDID}) +
                 Count("SELECT count(*) FROM wishlistdvd WHERE dvdid = ?", {queue.Job(3).m_nDVDID}),
             0L);
    QCOMPARE(Count("SELECT count(*) FROM wishlistdvd WHERE dvdid = ?", {queue.Job(4).m_nDVDID}), 1L);
    QTreeWidget *list = view.ListView()->List();
    // List rows keep their job's state under UserRole.
    QCOMPARE(list->topLevelItem(1)->data(0, Qt::UserRole).toInt(), int(jobNeedsChoice));
    QCOMPARE(list->topLevelItem(2)->data(0, Qt::UserRole).toInt(), 0); // set aside
    // The finished first job shows full progress.
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("100%"));

    // The results of the job that needs a choice; a row picks the movie.
    view.ActivateJob(1);
    QCOMPARE(view.Pane()->currentWidget(), view.ResultView());
    QTreeWidget *results = view.ResultView()->List();
    QCOMPARE(results->topLevelItemCount(), 3);
    QCOMPARE(results->headerItem()->text(0), QStringLiteral("Movie title"));
    // Activating the third result restarts the job at once with that movie.
    emit results->itemActivated(results->topLevelItem(2), 0);
    QCOMPARE(state(1), int(jobRunning));
    QTRY_VERIFY_WITH_TIMEOUT(state(1) == jobDone, 30000);
    // The chosen movie is the fourth added.
    QCOMPARE(Count("SELECT count(*) FROM movie"), moviesBefore + 4);
}

void OnlineTest::tmdbOneMatchIsAddedAfterWaitingOutA429()
{
    // Automatic adding and closing, but no single-match preference, unlike the IMDb test.
    QuillSettings().SetPreferences(PREF_CONSULT_AUTOADD | PREF_CONSULT_AUTOCLOSE);
    SetTmdb(QStringLiteral("good"));
    m_tmdbBusy = true;
    const long moviesBefore = Count("SELECT count(*) FROM movie");
    // Requests from earlier tests are skipped by slicing from here.
    const qsizetype requestsBefore = m_server->requests.size();
    QPointer<CMiniBrowserChildFrame> frame = NewBrowser();
    SearchForMovieIn(frame->GetBrowser(), QStringLiteral("TMDb"), QStringLiteral("Busy"));
    QTRY_VERIFY_WITH_TIMEOUT(Count("SELECT count(*) FROM movie") == moviesBefore + 1, 30000);
    // The search's one match is fetched from the 550 details, titled Fight Club.
    QCOMPARE(LastTitle(), QStringLiteral("Fight Club"));
    const long movie = Count("SELECT max(movieid) FROM movie");
    // The three cast members and one director of the details fixture.
    QCOMPARE(Count("SELECT count(*) FROM movieactor WHERE movieid = ?", {movie}), 3L);
    QCOMPARE(Count("SELECT count(*) FROM moviedirector WHERE movieid = ?", {movie}), 1L);
    const long disc = Count("SELECT max(dvdid) FROM dvd");
    QCOMPARE(Count("SELECT count(*) FROM dvdmovie WHERE dvdid = ? AND movieid = ?", {disc, movie}), 1L);
    std::string cover;
    QVERIFY(m_doc->GetDatabase().GetMedia(disc, cover));
    QFile stored(ToQString(cover));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // The poster came through the rewritten image base and was stored as served.
    QCOMPARE(stored.readAll(), m_cover);
    QTRY_VERIFY(frame.isNull());
    const QStringList asked = m_server->requests.mid(requestsBefore);
    // The refused search was asked again; one match went straight to its details.
    QCOMPARE(asked.filter(QStringLiteral("/3/search/movie?")).size(), 2);
    QCOMPARE(asked.filter(QStringLiteral("/3/movie/550?")).size(), 1);
}

void OnlineTest::tmdbSeveralMatchesAreOfferedInThePane()
{
    // No preferences, so several matches are listed and nothing is added until the button.
    QuillSettings().SetPreferences(0);
    SetTmdb(QStringLiteral("good"));
    const long moviesBefore = Count("SELECT count(*) FROM movie");
    CMiniBrowserChildFrame *frame = NewBrowser();
    SearchForMovieIn(frame->GetBrowser(), QStringLiteral("TMDb"), QStringLiteral("Empire"));
    QTRY_VERIFY_WITH_TIMEOUT(
        frame->GetInfoPane() && frame->GetInfoPane()->Status() == QLatin1String("Select movie from list"), 30000);
    QTreeWidget *tree = frame->GetInfoPane()->Tree();
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("The Empire Strikes Back (1980)"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Das Imperium - Das Imperium schlägt zurück"));
    // Listing the matches writes nothing.
    QCOMPARE(Count("SELECT count(*) FROM movie"), moviesBefore);
    // Picking the second match fetches the 4921 details, whose title TmdbAnswer swapped.
    tree->topLevelItem(1)->setSelected(true);
    QTRY_VERIFY_WITH_TIMEOUT(frame->GetInfoPane()->IsButtonShown(), 30000);
    QCOMPARE(frame->GetInfoPane()->Button()->text(), QStringLiteral("Add Movie"));
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Das Imperium"));
    Shot(frame, QStringLiteral("browser-tmdb.png"));
    frame->GetInfoPane()->Button()->click();
    QCOMPARE(Count("SELECT count(*) FROM movie"), moviesBefore + 1);
    QCOMPARE(LastTitle(), QStringLiteral("Das Imperium"));
    frame->close();
}

void OnlineTest::tmdbFailuresAreToldAndWriteNothing_data()
{
    // Each row gives the key, the title searched, whether the service is reachable and the start
    // of the expected status.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("unreachable");
    QTest::addColumn<QString>("message");
    QTest::newRow("no key") << QString() << QStringLiteral("Fight Club") << false
                            << QStringLiteral("No TMDb API key is set. Set your TMDb API key on the Websites page");
    QTest::newRow("wrong key") << QStringLiteral("secret-but-wrong") << QStringLiteral("Fight Club") << false
                               << QStringLiteral("TMDb did not accept the API key");
    QTest::newRow("no match") << QStringLiteral("good") << QStringLiteral("Nothing") << false
                              << QStringLiteral("TMDb found no movie titled \"Nothing\".");
    // The unreachable row points at a closed local port; its message starts with the address.
    QTest::newRow("no network") << QStringLiteral("good") << QStringLiteral("Fight Club") << true
                                << QStringLiteral("Cannot reach TMDb at 127.0.0.1");
}

void OnlineTest::tmdbFailuresAreToldAndWriteNothing()
{
    QFETCH(QString, key);
    QFETCH(QString, title);
    QFETCH(bool, unreachable);
    QFETCH(QString, message);
    // Automatic adding is on, so a lookup that succeeded would show in the movie count.
    QuillSettings().SetPreferences(PREF_CONSULT_AUTOADD);
    QString base;
    if (unreachable) {
        // A port that was just free: nothing listens there any more.
        QTcpServer closed;
        // Listening picks a free local port; the server closes when this block ends, before the
        // lookup.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        base = QStringLiteral("http://127.0.0.1:%1/3").arg(closed.serverPort());
    }
    SetTmdb(key, base);
    const long moviesBefore = Count("SELECT count(*) FROM movie");
    CMiniBrowserChildFrame *frame = NewBrowser();
    SearchForMovieIn(frame->GetBrowser(), QStringLiteral("TMDb"), title);
    // Waits until the lookup object exists and has finished.
    QTRY_VERIFY_WITH_TIMEOUT(frame->GetTmdbLookup() && !frame->GetTmdbLookup()->IsBusy(), 30000);
    const QString status = frame->GetInfoPane()->Status();
    // Only the start is compared, so the status may add detail after it.
    QVERIFY2(status.startsWith(message), qPrintable(status));
    // A key given must never appear in the status shown.
    if (!key.isEmpty())
        QVERIFY2(!status.contains(key), qPrintable(status));
    // No Add button after a failure.
    QVERIFY(!frame->GetInfoPane()->IsButtonShown());
    QCOMPARE(Count("SELECT count(*) FROM movie"), moviesBefore);
    frame->close();
}

void OnlineTest::queueAsksTmdbWhenAKeyIsSet()
{
    QuillSettings().SetPreferences(0);
    SetTmdb(QStringLiteral("good"));
    const long moviesBefore = Count("SELECT count(*) FROM movie");
    CConsultationView view(m_doc.get());
    view.resize(1100, 650);
    view.show();
    // With a key set the site box starts on TMDb.
    QComboBox *sites = view.EntryView()->AddMovieView()->SiteBox();
    QCOMPARE(sites->currentData().toString(), QStringLiteral("TMDb"));
    const CConsultationQueue &queue = view.Queue();
    auto state = [&queue](int job) { return queue.Job(job).m_nState; };
    // One match for Fight Club finishes the first job; Empire's several matches leave the second
    // waiting for a choice.
    view.AddJob(QStringLiteral("Fight Club"), QStringLiteral("TMDb"), QStringLiteral("DVD"), jobOwned);
    view.AddJob(QStringLiteral("Empire"), QStringLiteral("TMDb"), QStringLiteral("DVD"), jobWishlist);
    QTRY_VERIFY_WITH_TIMEOUT(state(0) == jobDone && state(1) == jobNeedsChoice, 30000);
    // Earlier tests may have stored the title already: then it gets its number.
    QVERIFY(ToQString(m_doc->GetDatabase()
                          .Connection()
                          .QueryValue("SELECT title FROM movie WHERE movieid = ?", {queue.Job(0).m_nMovieID})
                          .AsText())
                .startsWith(QLatin1String("Fight Club")));
    QCOMPARE(Count("SELECT count(*) FROM owneddvd WHERE dvdid = ?", {queue.Job(0).m_nDVDID}), 1L);
    std::string cover;
    // The cover came from the local poster path.
    QVERIFY(m_doc->GetDatabase().GetMedia(queue.Job(0).m_nDVDID, cover));
    QFile stored(ToQString(cover));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), m_cover);
    // Only the first job has added a movie so far.
    QCOMPARE(Count("SELECT count(*) FROM movie"), moviesBefore + 1);

    // The matches wait in the results view; a row fetches that movie.
    QTreeWidget *list = view.ListView()->List();
    QCOMPARE(list->topLevelItem(1)->data(0, Qt::UserRole).toInt(), int(jobNeedsChoice));
    view.ActivateJob(1);
    QCOMPARE(view.Pane()->currentWidget(), view.ResultView());
    QTreeWidget *results = view.ResultView()->List();
    QCOMPARE(results->topLevelItemCount(), 2);
    QCOMPARE(results->topLevelItem(0)->text(0), QStringLiteral("The Empire Strikes Back (1980)"));
    // The row's second column must not show the key good.
    QVERIFY(!results->topLevelItem(1)->text(1).contains(QLatin1String("good")));
    // Activating the second result fetches Das Imperium into the waiting job, which lists its disc
    // on the wishlist.
    emit results->itemActivated(results->topLevelItem(1), 0);
    QTRY_VERIFY_WITH_TIMEOUT(state(1) == jobDone, 30000);
    QVERIFY(ToQString(m_doc->GetDatabase()
                          .Connection()
                          .QueryValue("SELECT title FROM movie WHERE movieid = ?", {queue.Job(1).m_nMovieID})
                          .AsText())
                .startsWith(QLatin1String("Das Imperium")));
    QCOMPARE(Count("SELECT count(*) FROM wishlistdvd WHERE dvdid = ?", {queue.Job(1).m_nDVDID}), 1L);

    // A wrong key fails the job with the reason, in the list too.
    SetTmdb(QStringLiteral("secret-but-wrong"));
    // A job added with the wrong key in place fails with the key's reason.
    view.AddJob(QStringLiteral("Fight Club"), QStringLiteral("TMDb"), QStringLiteral("DVD"), jobOwned);
    QTRY_VERIFY_WITH_TIMEOUT(state(2) == jobFailed, 30000);
    const QString reason = ToQString(queue.Job(2).m_strError);
    QVERIFY2(reason.startsWith(QLatin1String("TMDb did not accept the API key")), qPrintable(reason));
    QVERIFY(!reason.contains(QLatin1String("secret-but-wrong")));
    QCOMPARE(list->topLevelItem(2)->data(0, Qt::UserRole).toInt(), int(jobFailed));
    // The list row shows the reason as its progress column's tooltip.
    QCOMPARE(list->topLevelItem(2)->toolTip(1), reason);
    // The failed job added nothing.
    QCOMPARE(Count("SELECT count(*) FROM movie"), moviesBefore + 2);
    Shot(&view, QStringLiteral("consultation-tmdb.png"));

    // With the key set right, activating the failed job runs it again.
    SetTmdb(QStringLiteral("good"));
    view.ActivateJob(2);
    QTRY_VERIFY_WITH_TIMEOUT(state(2) == jobDone, 30000);
    // Success clears the reason from the tooltip.
    QCOMPARE(list->topLevelItem(2)->toolTip(1), QString());

    // Without a key the queue does not offer TMDb.
    SetTmdb(QString());
    // A fresh view built after clearing the key; its site box lacks TMDb but still lists other
    // sites.
    CConsultationView keyless(m_doc.get());
    QComboBox *keylessSites = keyless.EntryView()->AddMovieView()->SiteBox();
    QCOMPARE(keylessSites->findData(QStringLiteral("TMDb")), -1);
    QVERIFY(keylessSites->count() > 0);
}

// QTEST_MAIN builds the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(OnlineTest)
#include "OnlineTest.moc"

// The web browser's automatic retrieval and the consultation window, on
// IMDb pages served by a local site. With QUILL_SHOT_DIR set (run under
// Xvfb with the xcb platform) the windows are photographed on the way.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QTreeWidget>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QtTest>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "SiteServer.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "shell/ConsultationQueue.h"
#include "db/QuillDatabase.h"
#include "filter/SiteSettings.h"
#include "online/ConsultationHtmlView.h"
#include "online/ConsultationListView.h"
#include "online/ConsultationResultListView.h"
#include "online/ConsultationView.h"
#include "online/InfoPane.h"
#include "online/MiniBrowser.h"
#include "online/MiniBrowserChildFrame.h"
#include "online/SearchBrowser.h"

using namespace quill;

class OnlineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void oneMatchIsAddedWithoutAClick();
    void choicesInThePaneAndTheSecondOfThreeDiscs();
    void queueListOpensAtItsWidthWithItsProgressColumn();
    void queueWorksThroughItsJobs();

private:
    CSiteAnswer Answer(const QByteArray &method, const QString &target, const QByteArray &body);
    long Count(const std::string &sql, std::initializer_list<CDbValue> params = {});
    CMiniBrowserChildFrame *NewBrowser();
    void Shot(QWidget *window, const QString &name);

    QTemporaryDir m_dir;
    CScriptedMessages m_messages;
    std::unique_ptr<CQuillDoc> m_doc;
    std::unique_ptr<CSiteServer> m_server;
    CLocalOnly m_localOnly;
    QByteArray m_cover;
    bool m_threeDiscs = false;
};

CSiteAnswer OnlineTest::Answer(const QByteArray &method, const QString &target, const QByteArray &body)
{
    if (method == "POST" && target == QLatin1String("/M/multi-search")) {
        if (body.contains("for=Never"))
            return {{}, "text/html", true};
        return {m_server->Page(body.contains("for=Three") ? QStringLiteral("online/imdb/search-three.html")
                                                : QStringLiteral("online/imdb/search-one.html"))};
    }
    if (target.startsWith(QLatin1String("/Details?")))
        return {m_server->Page(QStringLiteral("filter/imdb/movie.html"))};
    if (target.startsWith(QLatin1String("/DVD?")))
        return {m_server->Page(m_threeDiscs ? QStringLiteral("filter/imdb/dvd.html") : QStringLiteral("online/imdb/dvd-one.html"))};
    if (target.startsWith(QLatin1String("/Posters/")))
        return {m_cover, "image/png"};
    return {};
}

void OnlineTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/covers")).removeRecursively();
    QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&m_localOnly);
    QImage picture(40, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QBuffer buffer(&m_cover);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    m_server = std::make_unique<CSiteServer>(
        [this](const QByteArray &method, const QString &target, const QByteArray &body) {
            return Answer(method, target, body);
        });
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
    db.SetCurrentPersonId(db.ListSet(kindPerson)->LookupName("Me", true));
    QuillSettings().SetSavedCoverDirectory(m_dir.filePath(QStringLiteral("covers")));
}

void OnlineTest::cleanup()
{
    QVERIFY2(m_localOnly.blocked.isEmpty(), qPrintable(m_localOnly.blocked.value(0).toString()));
    QVERIFY2(m_messages.log.empty(), m_messages.log.empty() ? "" : m_messages.log.front().text.c_str());
    m_threeDiscs = false;
}

long OnlineTest::Count(const std::string &sql, std::initializer_list<CDbValue> params)
{
    return static_cast<long>(m_doc->GetDatabase().QueryValue(sql, params).AsInt());
}

CMiniBrowserChildFrame *OnlineTest::NewBrowser()
{
    auto *frame = new CMiniBrowserChildFrame(nullptr, m_dir.filePath(QStringLiteral("favorites.xbel")));
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->SetDocument(m_doc.get());
    frame->resize(1100, 700);
    frame->show();
    return frame;
}

void OnlineTest::Shot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("QUILL_SHOT_DIR");
    if (dir.isEmpty())
        return;
    window->move(0, 0);
    window->raise();
    window->activateWindow();
    QTest::qWait(1500);
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), dir + QLatin1Char('/') + name});
}

void OnlineTest::oneMatchIsAddedWithoutAClick()
{
    QuillSettings().SetPreferences(PREF_CONSULT_SINGLE_MATCH | PREF_CONSULT_AUTOADD | PREF_CONSULT_MARK_OWNED |
                                   PREF_CONSULT_AUTOCLOSE);
    QPointer<CMiniBrowserChildFrame> frame = NewBrowser();
    SearchForMovieIn(frame->GetBrowser(), QStringLiteral("IMdb"), QStringLiteral("Alien"));
    QTRY_VERIFY_WITH_TIMEOUT(Count("SELECT count(*) FROM movie") == 1, 30000);
    const long disc = Count("SELECT max(dvdid) FROM dvd");
    QCOMPARE(Count("SELECT count(*) FROM dvdmovie WHERE dvdid = ?", {disc}), 1L);
    QVERIFY(Count("SELECT count(*) FROM movieactor") > 1);
    QCOMPARE(Count("SELECT count(*) FROM moviedirector"), 1L);
    QCOMPARE(Count("SELECT count(*) FROM dvdaudio WHERE dvdid = ?", {disc}), 2L);
    QCOMPARE(Count("SELECT count(*) FROM owneddvd WHERE dvdid = ?", {disc}), 1L);
    std::string cover;
    QVERIFY(m_doc->GetDatabase().GetMedia(disc, cover));
    QFile stored(ToQString(cover));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), m_cover);
    QTRY_VERIFY(frame.isNull()); // closed by itself
    QVERIFY(m_server->requests.contains(QStringLiteral("GET /DVD?0078748")));
}

void OnlineTest::choicesInThePaneAndTheSecondOfThreeDiscs()
{
    QuillSettings().SetPreferences(0);
    m_threeDiscs = true;
    const long moviesBefore = Count("SELECT count(*) FROM movie");
    CMiniBrowserChildFrame *frame = NewBrowser();
    SearchForMovieIn(frame->GetBrowser(), QStringLiteral("IMdb"), QStringLiteral("Alien"));
    QTRY_VERIFY_WITH_TIMEOUT(frame->GetInfoPane() && frame->GetInfoPane()->Status() == QLatin1String("Select movie from list"),
                             60000);
    QTreeWidget *tree = frame->GetInfoPane()->Tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Alien (1979)"));
    tree->topLevelItem(0)->setSelected(true);
    QTRY_VERIFY_WITH_TIMEOUT(frame->GetInfoPane()->Status() == QLatin1String("Select disc from list"), 30000);
    QCOMPARE(tree->topLevelItemCount(), 3);
    const std::string second = frame->GetBrowser()->Retrieval().Info().m_pNextDisc->m_pNextDisc->m_strCatalogNumber;
    tree->topLevelItem(1)->setSelected(true);
    QTRY_VERIFY(frame->GetInfoPane()->IsButtonShown());
    QCOMPARE(frame->GetInfoPane()->Button()->text(), QStringLiteral("Add Movie"));
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Title"));
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Alien"));
    Shot(frame, QStringLiteral("browser-info-pane.png"));

    frame->GetInfoPane()->Button()->click();
    QCOMPARE(Count("SELECT count(*) FROM movie"), moviesBefore + 1);
    const long disc = Count("SELECT max(dvdid) FROM dvd");
    QCOMPARE(ToStdString(ToQString(m_doc->GetDatabase().QueryValue("SELECT studiodvdid FROM dvd WHERE dvdid = ?", {disc}).AsText())),
             second);
    QVERIFY(!frame->IsInfoPaneOpen());
    QCOMPARE(Count("SELECT count(*) FROM owneddvd WHERE dvdid = ?", {disc}), 0L);
    frame->close();
}

void OnlineTest::queueListOpensAtItsWidthWithItsProgressColumn()
{
    CConsultationView view(m_doc.get());
    view.resize(420, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.ListView()->width(), CConsultationView::kQueueWidth);
    QTreeWidget *list = view.ListView()->List();
    QVERIFY(list->header()->sectionViewportPosition(1) < list->viewport()->width());
    // A wider window gives the room to the page, not to the list.
    view.resize(900, 400);
    QTRY_COMPARE(view.ListView()->width(), CConsultationView::kQueueWidth);
}

void OnlineTest::queueWorksThroughItsJobs()
{
    QuillSettings().SetPreferences(0);
    QuillSettings().SetPageLoadTimeout(8);
    const long moviesBefore = Count("SELECT count(*) FROM movie");
    CConsultationView view(m_doc.get());
    view.resize(1100, 650);
    view.show();
    const CConsultationQueue &queue = view.Queue();
    view.AddJob(QStringLiteral("Alien"), QStringLiteral("IMdb"), QStringLiteral("DVD"), jobOwned);
    view.AddJob(QStringLiteral("Three"), QStringLiteral("IMdb"), QStringLiteral("DVD"), jobOwned);
    view.AddJob(QStringLiteral("Never"), QStringLiteral("IMdb"), QStringLiteral("DVD"), jobOwned);
    view.AddJob(QStringLiteral("Alien"), QStringLiteral("IMdb"), QStringLiteral("DVD"), jobUnclassified);
    view.AddJob(QStringLiteral("Alien"), QStringLiteral("IMdb"), QStringLiteral("DVD"), jobWishlist);
    QCOMPARE(queue.SlotJob(), 0);
    QCOMPARE(queue.Job(1).m_nState, int(jobWaiting));

    auto state = [&queue](int job) { return queue.Job(job).m_nState; };
    auto states = [&queue] {
        QString text;
        for (const auto &job : queue.Jobs())
            text += QStringLiteral("%1%2 ").arg(job->m_nState).arg(job->m_bRetry ? "r" : "");
        return text;
    };
    (void)QTest::qWaitFor([&] { return state(0) == jobDone && state(1) == jobNeedsChoice && queue.Job(2).m_bRetry && state(3) == jobDone; },
                    60000);
    QVERIFY2(state(0) == jobDone && state(1) == jobNeedsChoice && queue.Job(2).m_bRetry && state(3) == jobDone,
             qPrintable(states() + m_server->requests.join(QLatin1Char(','))));
    // Photographed while the last job runs.
    Shot(&view, QStringLiteral("consultation-queue.png"));
    QTRY_VERIFY_WITH_TIMEOUT(state(4) == jobDone, 30000);
    QCOMPARE(state(2), int(jobWaiting));
    QCOMPARE(Count("SELECT count(*) FROM movie"), moviesBefore + 3);
    QCOMPARE(Count("SELECT count(*) FROM owneddvd WHERE dvdid = ?", {queue.Job(3).m_nDVDID}) +
                 Count("SELECT count(*) FROM ordereddvd WHERE dvdid = ?", {queue.Job(3).m_nDVDID}) +
                 Count("SELECT count(*) FROM wishlistdvd WHERE dvdid = ?", {queue.Job(3).m_nDVDID}),
             0L);
    QCOMPARE(Count("SELECT count(*) FROM wishlistdvd WHERE dvdid = ?", {queue.Job(4).m_nDVDID}), 1L);
    QTreeWidget *list = view.ListView()->List();
    QCOMPARE(list->topLevelItem(1)->data(0, Qt::UserRole).toInt(), int(jobNeedsChoice));
    QCOMPARE(list->topLevelItem(2)->data(0, Qt::UserRole).toInt(), 0); // set aside
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("100%"));

    // The results of the job that needs a choice; a row picks the movie.
    view.ActivateJob(1);
    QCOMPARE(view.Pane()->currentWidget(), view.ResultView());
    QTreeWidget *results = view.ResultView()->List();
    QCOMPARE(results->topLevelItemCount(), 3);
    QCOMPARE(results->headerItem()->text(0), QStringLiteral("Movie title"));
    emit results->itemActivated(results->topLevelItem(2), 0);
    QCOMPARE(state(1), int(jobRunning));
    QTRY_VERIFY_WITH_TIMEOUT(state(1) == jobDone, 30000);
    QCOMPARE(Count("SELECT count(*) FROM movie"), moviesBefore + 4);
}

QTEST_MAIN(OnlineTest)
#include "OnlineTest.moc"

// A queue of add jobs (search with one match, movie page, DVD page, cover)
// against a site on 127.0.0.1, beside loading the same three pages one after
// another in a bare QWebEngineView. Prints the time per job of each and
// their ratio. Usage: bench_online [jobs] (default 50); run with
// QT_QPA_PLATFORM=offscreen (and QTWEBENGINE_DISABLE_SANDBOX=1 as root).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>
#include <cstdio>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "SiteServer.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "shell/ConsultationQueue.h"
#include "db/QuillDatabase.h"
#include "filter/SiteSettings.h"
#include "online/ConsultationView.h"

namespace {

QByteArray Fixture(const QString &name)
{
    QFile file(QStringLiteral(QUILL_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int jobs = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;

    QString local;
    CSiteServer server([&local](const QByteArray &method, const QString &target, const QByteArray &) -> CSiteAnswer {
        auto page = [&local](const char *name) {
            return Fixture(QString::fromLatin1(name)).replace("http://images.amazon.com", local.toLatin1()).replace(
                "http://us.imdb.com", local.toLatin1());
        };
        if (method == "POST" && target == QLatin1String("/M/multi-search"))
            return {page("online/imdb/search-one.html")};
        if (target.startsWith(QLatin1String("/Details?")))
            return {page("filter/imdb/movie.html")};
        if (target.startsWith(QLatin1String("/DVD?")))
            return {page("online/imdb/dvd-one.html")};
        if (target.startsWith(QLatin1String("/Posters/")))
            return {QByteArray(2048, 'x'), "image/jpeg"};
        return {};
    });
    local = server.Address().chopped(1);
    CSiteSettings &sites = GetSiteSettings();
    sites.m_strIMDbHost = ToStdString(server.Host());
    sites.m_strIMDbFragment = ToStdString(server.Host()) + "/";
    sites.m_strAmazonImageHost = ToStdString(server.Host());

    // The least work: the three pages of a job, loaded one after another.
    QWebEngineView bare;
    bool loaded = false;
    QObject::connect(&bare, &QWebEngineView::loadFinished, [&loaded](bool) { loaded = true; });
    auto load = [&](const QWebEngineHttpRequest &request) {
        loaded = false;
        bare.load(request);
        if (!QTest::qWaitFor([&loaded] { return loaded; }, 60000))
            std::fprintf(stderr, "a page did not load\n");
    };
    QWebEngineHttpRequest search(QUrl(server.Address() + QStringLiteral("M/multi-search")),
                                 QWebEngineHttpRequest::Post);
    search.setPostData("type=title&title=GO&for=Alien");
    load(QWebEngineHttpRequest(QUrl(QStringLiteral("about:blank")))); // the engine starts up
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < jobs; ++i) {
        load(search);
        load(QWebEngineHttpRequest(QUrl(server.Address() + QStringLiteral("Details?0078748"))));
        load(QWebEngineHttpRequest(QUrl(server.Address() + QStringLiteral("DVD?0078748"))));
    }
    const double bareMs = static_cast<double>(clock.elapsed()) / jobs;

    // The queue: the same pages, read by the filters, added to a collection.
    const QString path = dir.filePath(QStringLiteral("bench.dvd"));
    {
        CQuillDatabase created;
        if (!CreateAndOpen(created, ToStdString(path)))
            return 1;
    }
    CScriptedMessages messages;
    CQuillDoc doc(&messages);
    if (!doc.OnOpenDocument(path))
        return 1;
    doc.GetDatabase().SetCurrentPersonId(doc.GetDatabase().ListSet(kindPerson)->LookupName("Me", true));
    QuillSettings().SetSavedCoverDirectory(dir.filePath(QStringLiteral("covers")));
    CConsultationView view(&doc);
    QTest::qWait(500); // the slot's engine starts up, as the bare view's did
    clock.restart();
    for (int i = 0; i < jobs; ++i)
        view.AddJob(QStringLiteral("Alien"), QStringLiteral("IMdb"), QStringLiteral("DVD"), quill::jobOwned);
    const auto &queue = view.Queue();
    const bool done = QTest::qWaitFor(
        [&queue, jobs] { return queue.Job(jobs - 1).m_nState == quill::jobDone; }, jobs * 60000);
    const double queueMs = static_cast<double>(clock.elapsed()) / jobs;
    long added = 0;
    doc.GetDatabase().QueryLong("SELECT count(*) FROM movie", added);

    std::printf("jobs %d, movies added %ld%s\n", jobs, added, done ? "" : " (queue did not finish)");
    std::printf("bare three page loads per job: %8.1f ms\n", bareMs);
    std::printf("consultation queue per job:    %8.1f ms\n", queueMs);
    std::printf("ratio queue / bare:            %8.2f (at most 2 wanted)\n", queueMs / bareMs);
    return done && added == jobs ? 0 : 1;
}

// A queue of add jobs (search with one match, movie page, DVD page, cover)
// against a site on 127.0.0.1, beside the least work that does the same
// jobs: the same three pages loaded one after another in a bare
// QWebEngineView, the cover fetched into a cache of its own the same way,
// and the record the filters make of those pages (read once, before the
// clock starts) added to a collection of its own. Both sides start with one
// job off the clock, so the engine and the caches are warm on both. Prints
// the time per job of each and their ratio once both sides added the same
// movies. Usage: bench_online [jobs] [--fail_on_missed_target] (default 50
// jobs); run with QT_QPA_PLATFORM=offscreen (and QTWEBENGINE_DISABLE_SANDBOX=1
// as root). Exits 1 when a side fails or the sides' answers differ, and on
// request when the ratio misses its target.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>
#include <cstdio>
#include <cstring>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "SiteServer.h"
#include "db/QuillDatabase.h"
#include "filter/Filter.h"
#include "filter/RecordingView.h"
#include "filter/SiteSettings.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "online/ConsultationView.h"
#include "online/CoverFetcher.h"
#include "online/Retrieval.h"
#include "shell/ConsultationQueue.h"

namespace {

QByteArray Fixture(const QString &name)
{
    QFile file(QStringLiteral(QUILL_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The record the filters make of the job's pages, read the way the queue
// reads them: the movie page, then the DVD page the filter asks for, then
// the first disc when it offers several. Empty on any other turn.
CMovieFilterInfo FilteredRecord(const QString &movieAddress, const QByteArray &moviePage, const QByteArray &dvdPage)
{
    CRecordingView view;
    CMovieFilterInfo info;
    CFilter *filter = nullptr;
    const std::string movie = ToStdString(movieAddress);
    view.LoadPage(movie, moviePage.toStdString());
    if (!FindFilter(filter, movie) || !filter->ProcessDocument(&view, info) || info.m_nResult != resultMovieDetails) {
        delete filter;
        return {};
    }
    const size_t before = view.m_navigations.size();
    filter->GetDiscInfo(&view, info, formatDVD);
    if (view.m_navigations.size() == before) {
        delete filter;
        return {};
    }
    const std::string dvd = view.m_navigations.back().m_strURL;
    view.LoadPage(dvd, dvdPage.toStdString());
    delete filter;
    filter = nullptr;
    if (!FindFilter(filter, dvd) || !filter->ProcessDocument(&view, info)) {
        delete filter;
        return {};
    }
    if (info.m_nResult == resultDiscList && !info.m_DiscMatchKeys.empty())
        filter->SelectDisc(&view, info, CStringList(info.m_DiscMatchKeys)[0]);
    delete filter;
    return info.m_nResult == resultComplete ? info : CMovieFilterInfo();
}

long CountMovies(CQuillDatabase &db)
{
    long movies = -1;
    db.QueryLong("SELECT count(*) FROM movie", movies);
    return movies;
}

} // namespace

int main(int argc, char **argv)
{
    bool failOnMissed = false;
    int jobs = 50;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fail_on_missed_target") == 0)
            failOnMissed = true;
        else
            jobs = std::max(1, atoi(argv[i]));
    }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;

    QString local;
    int coverRequests = 0;
    CSiteServer server(
        [&local, &coverRequests](const QByteArray &method, const QString &target, const QByteArray &) -> CSiteAnswer {
            auto page = [&local](const char *name) {
                return Fixture(QString::fromLatin1(name))
                    .replace("http://images.amazon.com", local.toLatin1())
                    .replace("http://us.imdb.com", local.toLatin1());
            };
            if (method == "POST" && target == QLatin1String("/M/multi-search"))
                return {page("online/imdb/search-one.html")};
            if (target.startsWith(QLatin1String("/Details?")))
                return {page("filter/imdb/movie.html")};
            if (target.startsWith(QLatin1String("/DVD?")))
                return {page("online/imdb/dvd-one.html")};
            if (target.startsWith(QLatin1String("/Posters/"))) {
                ++coverRequests;
                return {QByteArray(2048, 'x'), "image/jpeg"};
            }
            return {};
        });
    local = server.Address().chopped(1);
    CSiteSettings &sites = GetSiteSettings();
    sites.m_strIMDbHost = ToStdString(server.Host());
    sites.m_strIMDbFragment = ToStdString(server.Host()) + "/";
    sites.m_strAmazonImageHost = ToStdString(server.Host());
    QuillSettings().SetSavedCoverDirectory(dir.filePath(QStringLiteral("covers")));

    auto openCollection = [&dir](const char *name, CQuillDatabase &db) {
        const std::string path = ToStdString(dir.filePath(QString::fromLatin1(name)));
        if (!CreateAndOpen(db, path))
            return false;
        db.SetCurrentPersonId(db.ListSet(kindPerson)->LookupName("Me", true));
        return true;
    };

    // The least work: the three pages of a job loaded one after another, the
    // cover fetched into a cache of its own, the record added.
    const QString movieAddress = server.Address() + QStringLiteral("Details?0078748");
    auto served = [&local](const char *name) {
        return Fixture(QString::fromLatin1(name))
            .replace("http://images.amazon.com", local.toLatin1())
            .replace("http://us.imdb.com", local.toLatin1());
    };
    const CMovieFilterInfo record =
        FilteredRecord(movieAddress, served("filter/imdb/movie.html"), served("online/imdb/dvd-one.html"));
    if (record.m_strTitle.empty() || record.m_strCoverArtURL.empty()) {
        std::fprintf(stderr, "the filters made no complete record with a cover of the job's pages\n");
        return 1;
    }
    CQuillDatabase bareDb;
    if (!openCollection("bare.dvd", bareDb))
        return 1;
    CCoverFetcher bareCovers(dir.filePath(QStringLiteral("bare-cache")));
    CQuillDatabase::AddFromInfoSettings bareSettings;
    bareSettings.coverDirectory = ToStdString(dir.filePath(QStringLiteral("bare-covers")));
    bareSettings.coverCache = &bareCovers;
    QWebEngineView bare;
    bool loaded = false, failed = false;
    QObject::connect(&bare, &QWebEngineView::loadFinished, [&loaded](bool) { loaded = true; });
    auto load = [&](const QWebEngineHttpRequest &request) {
        loaded = false;
        bare.load(request);
        if (!QTest::qWaitFor([&loaded] { return loaded; }, 60000)) {
            std::fprintf(stderr, "a page did not load\n");
            failed = true;
        }
    };
    QWebEngineHttpRequest search(QUrl(server.Address() + QStringLiteral("M/multi-search")),
                                 QWebEngineHttpRequest::Post);
    search.setPostData("type=title&title=GO&for=Alien");
    auto bareJob = [&] {
        load(search);
        load(QWebEngineHttpRequest(QUrl(movieAddress)));
        load(QWebEngineHttpRequest(QUrl(server.Address() + QStringLiteral("DVD?0078748"))));
        bool fetched = false, done = false;
        bareCovers.Fetch(ToQString(record.m_strCoverArtURL), [&](bool ok) {
            fetched = ok;
            done = true;
        });
        if (!QTest::qWaitFor([&done] { return done; }, 60000) || !fetched) {
            std::fprintf(stderr, "the cover was not fetched\n");
            failed = true;
        }
        CMovieFilterInfo copy = record;
        long movieid = -1, dvdid = -1;
        if (!bareDb.AddOrUpdateFromInfo(copy, movieid, dvdid, true, bareSettings))
            failed = true;
    };
    bareJob(); // off the clock: the engine starts up, the cover is cached
    coverRequests = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < jobs; ++i)
        bareJob();
    const double bareMs = static_cast<double>(clock.elapsed()) / jobs;
    const long bareAdded = CountMovies(bareDb) - 1;
    const int bareCoverRequests = coverRequests;

    // The queue: the same pages, read by the filters, added to a collection.
    const QString path = dir.filePath(QStringLiteral("bench.dvd"));
    {
        CQuillDatabase created;
        if (!openCollection("bench.dvd", created))
            return 1;
    }
    CScriptedMessages messages;
    CQuillDoc doc(&messages);
    if (!doc.OnOpenDocument(path))
        return 1;
    doc.GetDatabase().SetCurrentPersonId(doc.GetDatabase().ListSet(kindPerson)->LookupName("Me", true));
    CConsultationView view(&doc);
    const auto &queue = view.Queue();
    auto finished = [&queue](int job) { return queue.Job(job).m_nState == quill::jobDone; };
    // Off the clock as well: one job that starts the slot's engine and
    // caches the cover.
    view.AddJob(QStringLiteral("Alien"), QStringLiteral("IMdb"), QStringLiteral("DVD"), quill::jobOwned);
    bool done = QTest::qWaitFor([&] { return finished(0); }, 60000);
    coverRequests = 0;
    clock.restart();
    for (int i = 0; i < jobs; ++i)
        view.AddJob(QStringLiteral("Alien"), QStringLiteral("IMdb"), QStringLiteral("DVD"), quill::jobOwned);
    done = done && QTest::qWaitFor([&] { return finished(jobs); }, jobs * 60000);
    const double queueMs = static_cast<double>(clock.elapsed()) / jobs;
    const long queueAdded = CountMovies(doc.GetDatabase()) - 1;

    std::printf("jobs %d (and one to warm up on each side)\n", jobs);
    std::printf("movies added: bare %ld, queue %ld%s\n", bareAdded, queueAdded, done ? "" : " (queue did not finish)");
    std::printf("cover requests to the site: bare %d, queue %d\n", bareCoverRequests, coverRequests);
    std::printf("bare pages, cover and add per job: %8.1f ms\n", bareMs);
    std::printf("consultation queue per job:        %8.1f ms\n", queueMs);
    if (failed || !done || bareAdded != jobs || queueAdded != jobs || bareCoverRequests != coverRequests) {
        std::printf("ERROR: the two sides did not do the same jobs: no ratio\n");
        return 1;
    }
    const double ratio = queueMs / bareMs;
    const bool met = ratio <= 2.0;
    std::printf("ratio queue / bare:                %8.2f (target <= 2: %s)\n", ratio, met ? "met" : "MISSED");
    return failOnMissed && !met ? 1 : 0;
}

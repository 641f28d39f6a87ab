// Publishing a collection as a static site.
//   Publish  every disc of 10,000 published into a new folder ("quill"),
//            against the same disc pages only filled in memory ("baseline"):
//            the ratio is what the site costs beyond the pages themselves
//            (links, safety, index pages, writing the files)
#include <cstdint>
#include <filesystem>
#include <string>

#include "RatioReporter.h"
#include "SampleDiscs.h"
#include "db/QuillDatabase.h"
#include "pages/PageBuilder.h"
#include "pages/SitePublisher.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"
#include "query/ExplorerNodes.h"

using namespace quill;
namespace fs = std::filesystem;

namespace {

const int kDiscs = BenchSize(10000, 50);
const std::string kTheme = QUILL_SOURCE_DIR "/res/Themes/Default";

// Creates the benchmark collection on the first call and keeps it in a function-local static, so
// both benchmarks and every repetition share one open database; later calls return as soon as
// IsOpen is true.
CQuillDatabase &Collection()
{
    static CQuillDatabase db;
    if (db.IsOpen())
        return db;
    const std::string path = (fs::temp_directory_path() / "bench_publish.dvd").string();
    // Deletes the file and its SQLite write-ahead log and shared-memory companions, so
    // CreateCollection starts from nothing and no leftover journal from an earlier run sits beside
    // the new file.
    for (const char *suffix : {"", "-wal", "-shm"})
        fs::remove(path + suffix);
    CSilentMessages silent;
    CQuillDatabase::CreateCollection(path, silent);
    db.OpenCollectionFile(path, CDbConnection::openShared);
    // SQLite then skips syncing to disk, which shortens loading the sample discs into this
    // throwaway file.
    db.Connection().Execute("PRAGMA synchronous=OFF");
    // The key AddListItem returns for the new person is made the current person before any disc is
    // added.
    db.SetCurrentPersonId(db.AddListItem(kindPerson, "Owner"));
    AddSampleDiscs(db, kDiscs, 6);
    return db;
}

// Each iteration clears the target folder with the timer paused, times only PublishSite, then
// counts the disc pages written (again untimed) as the answer compared with the baseline's filled
// pages.
void PublishQuill(benchmark::State &state)
{
    CQuillDatabase &db = Collection();
    const fs::path site = fs::temp_directory_path() / "bench_publish_site";
    PublishOptions options;
    options.nodeFlags = nodeAll;
    options.themeDirectory = kTheme;
    options.noCoverImage = QUILL_SOURCE_DIR "/res/no_cover.gif";
    options.targetDirectory = site.string();
    for (auto _ : state) {
        state.PauseTiming();
        // Every timed publish starts with no target folder, so no iteration finds the files of the
        // one before.
        fs::remove_all(site);
        state.ResumeTiming();
        const PublishResult result = PublishSite(db, options);
        // A result that reports success but a disc count other than kDiscs is also reported as an
        // error.
        if (!result.ok || result.discs != kDiscs)
            state.SkipWithError(("publish failed: " + result.error).c_str());
        // The answer: the disc pages written, as the other side fills them.
        state.PauseTiming();
        long pages = 0;
        // The iterator does not recurse, so only files directly in the site folder are counted.
        for (const auto &entry : fs::directory_iterator(site))
            pages += entry.path().filename().string().rfind("disc-", 0) == 0;
        ReportAnswer(state, static_cast<std::uint64_t>(pages));
        state.ResumeTiming();
    }
    fs::remove_all(site);
}

// Reads every disc's keys through a forward-only, read-only set, then builds each page in memory
// and sums its size, writing nothing.
void PublishBaseline(benchmark::State &state)
{
    CQuillDatabase &db = Collection();
    PageOptions options;
    options.themeDirectory = kTheme;
    options.noCoverImage = QUILL_SOURCE_DIR "/res/no_cover.gif";
    for (auto _ : state) {
        CDVDMovieQuery query(&db);
        BuildNodeQuery(query, nodeAll, {}, COleDateTime::GetToday());
        CDVDMovieSet rows(&db);
        rows.Open(query, CDVDMovieSet::dbForwardOnly | CDVDMovieSet::dbReadOnly);
        // The (disc, movie) keys are all gathered first, so the row loop only reads keys and page
        // building runs after it.
        std::vector<std::pair<long, long>> discs;
        // An empty set stops at once: MoveFirst returns false or IsEOF is already true.
        for (bool more = rows.MoveFirst(); more && !rows.IsEOF(); more = rows.MoveNext())
            discs.emplace_back(rows.m_nDVDId, rows.m_nDVDMovieMovieId);
        size_t bytes = 0;
        long pages = 0;
        for (const auto &[dvdid, movieid] : discs) {
            // The address takes the movie key first, the reverse of the order in the pair.
            const BuiltPage page = BuildPage(db, MovieDiscAddress(movieid, dvdid), options);
            bytes += page.html.size();
            pages += page.filled;
        }
        if (static_cast<int>(discs.size()) != kDiscs)
            state.SkipWithError("not every disc was read");
        // Keeps the byte total, and so the page building, from being optimised away.
        benchmark::DoNotOptimize(bytes);
        ReportAnswer(state, static_cast<std::uint64_t>(pages));
    }
}

} // namespace

// One iteration per repetition: each repetition is a single full pass over all discs.
BENCHMARK(PublishBaseline)
    ->Name("Publish/baseline")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(BenchRepetitions(3));
BENCHMARK(PublishQuill)
    ->Name("Publish/quill")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(BenchRepetitions(3));

int main(int argc, char **argv) { return RunRatioBenchmarks(argc, argv, {{"Publish", 3.0}}); }

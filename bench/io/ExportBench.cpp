// The XML export of 50,000 owned discs (a director and two categories each)
// beside the least work that writes the same file: the same rows read with
// raw SQLite statements and the same bytes written (target <= 2x). Both
// sides' answer: the discs they wrote out (the quill side's <DVD> elements,
// the baseline's rows).
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "RatioReporter.h"
#include "TitleOrderSql.h"
#include "db/QuillDatabase.h"
#include "io/CollectionExport.h"

namespace {

const int kDiscs = BenchSize(50000, 200);

std::string Path(const char *name) { return (std::filesystem::temp_directory_path() / name).string(); }

// Movies, discs, owners and links made by the engine itself, in one go.
const std::string &Collection()
{
    // Built once per process and shared by both benchmarks; all generated rows go in within one
    // transaction.
    static const std::string path = [] {
        const std::string file = Path("bench_export.dvd");
        CSilentMessages silent;
        CQuillDatabase::CreateCollection(file, silent);
        CQuillDatabase db;
        db.OpenCollectionFile(file, CDbConnection::openShared);
        // Finds or creates the person and returns its id, which the owner rows below use.
        const long me = db.ListSet(kindPerson)->LookupName("Me", true);
        const std::string n = std::to_string(kDiscs);
        db.Connection().Begin();
        db.Connection().Execute("WITH RECURSIVE i(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM i WHERE x < 1000) "
                                "INSERT INTO director (directorname) SELECT 'Director ' || x FROM i");
        // Category names contain '&' and titles contain '<' and '>', so the export must escape
        // them.
        db.Connection().Execute("WITH RECURSIVE i(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM i WHERE x < 20) "
                                "INSERT INTO category (categoryname) SELECT 'Category & ' || x FROM i");
        // Titles use x * 7919 % n, distinct because 7919 shares no factor with 50,000, and out of
        // id order, so the title sort does real work; x = 13 gives 102947 % 50000, 'Movie <2947>'.
        db.Connection().Execute("WITH RECURSIVE i(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM i WHERE x < " + n +
                                ") INSERT INTO movie (movieid, title, color) SELECT x, 'Movie <' || (x * 7919 % " + n +
                                ") || '>', 1 FROM i");
        // Disc ids reuse movie ids, so each disc links to the movie of the same number.
        db.Connection().Execute("INSERT INTO dvd (dvdid, count) SELECT movieid, 1 FROM movie");
        db.Connection().Execute("INSERT INTO dvdmovie (dvdid, movieid) SELECT movieid, movieid FROM movie");
        db.Connection().Execute("INSERT INTO owneddvd (personid, dvdid) SELECT " + std::to_string(me) +
                                ", dvdid FROM dvd");
        // Movie 13 gets director 14 and categories 14 and 1, since (13 + 7) % 20 is 0; the two
        // category offsets differ by 7, never a multiple of 20, so no movie gets the same category
        // twice.
        db.Connection().Execute(
            "INSERT INTO moviedirector (movieid, directorid) SELECT movieid, 1 + movieid % 1000 FROM movie");
        db.Connection().Execute(
            "INSERT INTO moviecategory (movieid, categoryid) SELECT movieid, 1 + movieid % 20 FROM movie");
        db.Connection().Execute(
            "INSERT INTO moviecategory (movieid, categoryid) SELECT movieid, 1 + (movieid + 7) % 20 "
            "FROM movie");
        db.Connection().Commit();
        return file;
    }();
    return path;
}

// The person with the smallest id, the same choice the baseline's SQL makes.
long Me(CQuillDatabase &db)
{
    return static_cast<long>(db.Connection().QueryValue("SELECT min(personid) FROM person").AsInt());
}

void ExportQuill(benchmark::State &state)
{
    CQuillDatabase db;
    db.OpenCollectionFile(Collection(), CDbConnection::openShared);
    db.SetCurrentPersonId(Me(db));
    std::string error;
    // Every iteration writes the whole file to the same path; a failed export marks the run as
    // skipped with the export's message.
    for (auto _ : state)
        if (!quill::ExportXmlFile(db, Path("bench_export_quill.xml"), error))
            state.SkipWithError(error.c_str());
    std::ifstream in(Path("bench_export_quill.xml"), std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint64_t discs = 0;
    // Counts '<DVD>' occurrences in the last file written; each search resumes 5 characters on,
    // the length of the match.
    for (size_t at = xml.find("<DVD>"); at != std::string::npos; at = xml.find("<DVD>", at + 5))
        ++discs;
    ReportAnswer(state, discs);
    // kIsIterationInvariantRate multiplies kDiscs by the iteration count and divides by the time,
    // giving discs per second.
    state.counters["discs/s"] = benchmark::Counter(kDiscs, benchmark::Counter::kIsIterationInvariantRate);
}

// The same rows by raw statements; the bytes the export wrote, written again.
void ExportBaseline(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(Collection().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *rows = nullptr, *directors = nullptr, *categories = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT movie.movieid, movie.title FROM owneddvd, dvd, dvdmovie, movie "
        "WHERE owneddvd.personid = (SELECT min(personid) FROM person) AND owneddvd.dvdid = dvd.dvdid "
        "AND dvdmovie.dvdid = dvd.dvdid AND dvdmovie.movieid = movie.movieid ORDER BY " QUILL_BENCH_TITLE_ORDER(
            "movie.title"),
        -1, &rows, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT directorname FROM moviedirector LEFT JOIN director USING (directorid) "
                       "WHERE movieid = ?",
                       -1, &directors, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT categoryname FROM moviecategory LEFT JOIN category USING (categoryid) "
                       "WHERE movieid = ?",
                       -1, &categories, nullptr);
    // The bytes come from the file ExportQuill wrote and are read before timing; if that file is
    // missing, the string is empty and an empty file is written.
    std::ifstream in(Path("bench_export_quill.xml"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint64_t discs = 0;
    for (auto _ : state) {
        size_t read = 0;
        discs = 0;
        // Each row is one disc; column bytes are summed so every title and linked name is actually
        // fetched, with a NULL from the LEFT JOIN adding 0.
        while (sqlite3_step(rows) == SQLITE_ROW) {
            ++discs;
            read += static_cast<size_t>(sqlite3_column_bytes(rows, 1));
            const sqlite3_int64 movie = sqlite3_column_int64(rows, 0);
            for (sqlite3_stmt *links : {directors, categories}) {
                // Both link statements take the movie id and are reset after draining, ready for
                // the next movie.
                sqlite3_bind_int64(links, 1, movie);
                while (sqlite3_step(links) == SQLITE_ROW)
                    read += static_cast<size_t>(sqlite3_column_bytes(links, 0));
                sqlite3_reset(links);
            }
        }
        // Reset so the next iteration steps the ordered rows from the start.
        sqlite3_reset(rows);
        benchmark::DoNotOptimize(read);
        // Opening with trunc drops the previous iteration's file before the same bytes are written
        // again.
        std::ofstream out(Path("bench_export_raw.xml"), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ReportAnswer(state, discs);
    sqlite3_finalize(rows);
    sqlite3_finalize(directors);
    sqlite3_finalize(categories);
    sqlite3_close(db);
}

} // namespace

// The quill side runs first: the baseline writes the file it produced.
BENCHMARK(ExportQuill)
    ->Name("ExportXml/quill")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(3))
    ->UseRealTime();
// UseRealTime makes wall-clock time the measure, so time spent on file writes is counted, as on
// the quill side.
BENCHMARK(ExportBaseline)
    ->Name("ExportXml/baseline")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(3))
    ->UseRealTime();

int main(int argc, char **argv) { return RunRatioBenchmarks(argc, argv, {{"ExportXml", 2.0}}); }

// The disc listing on a collection of 50,000 discs, against the least raw
// SQLite work that does the same job: statements written by hand for the
// job (the same columns, read in the order the plan that does least work
// reads them: every title sorted once by its key without the leading
// article, a search from its one actor),
// prepared, stepped with sqlite3_step and every column read. A poor plan of
// the statements the code generates shows as a ratio. Both sides' answer:
// the discs read, in their order (and the count where the list asks it).
//   OpenFirst200        open the default query (all discs by title), read 200 rows
//   AnalysedFirst200    the same on a copy with the engine's table statistics
//   CountFirst200       the same with the row count first, as the disc list asks
//   ReadAll             every row, forward
//   OwnedActorCategory  owned by the current person, one actor, one category
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchCollection.h"
#include "RatioReporter.h"
#include "TitleOrderSql.h"
#include "db/QuillDatabase.h"
#include "db/SqlDialect.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"

namespace {

const int kDiscs = BenchSize(50000, 600);
const int kActors = BenchSize(5000, 60);
const char kActorName[] = "Actor 00042";
constexpr int kFirst = 200;
const char kCategoryName[] = "Drama";

// Generates the collection once per run.
const std::string &Collection()
{
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / ("bench_disclist_" + std::to_string(kDiscs) + ".dvd")).string();
        GenerateBenchCollection(p, {kDiscs, kActors, false});
        return p;
    }();
    return path;
}

// The same collection with the engine's table statistics (ANALYZE), which
// may change the plan of the joins.
const std::string &AnalysedCollection()
{
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / ("bench_disclist_" + std::to_string(kDiscs) + "_analysed.dvd"))
                .string();
        std::filesystem::copy_file(Collection(), p, std::filesystem::copy_options::overwrite_existing);
        sqlite3 *db = nullptr;
        sqlite3_open(p.c_str(), &db);
        sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return p;
    }();
    return path;
}

CQuillDatabase &QuillDb(bool analysed = false)
{
    static CQuillDatabase dbs[2];
    CQuillDatabase &db = dbs[analysed];
    if (!db.IsOpen()) {
        db.OpenCollectionFile(analysed ? AnalysedCollection() : Collection(), CDbConnection::openShared);
        db.ApplyCollectionSettings();
        db.SetCurrentPersonId(1);
    }
    return db;
}

sqlite3 *RawDb(bool analysed = false)
{
    static sqlite3 *dbs[2] = {};
    sqlite3 *&db = dbs[analysed];
    if (!db) {
        sqlite3_open_v2((analysed ? AnalysedCollection() : Collection()).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    }
    return db;
}

void BuildOwnedActorCategory(CDVDMovieQuery &query)
{
    query.MatchOwned();
    query.MatchActor(kActorName, true);
    query.MatchCategory(kCategoryName, true);
}

// The columns the list reads: the select list of the statement the record
// set sends. The rest of each statement below is written by hand.
const std::string &Columns()
{
    static const std::string columns = [] {
        std::string tables;
        const CDVDMovieQuery query(&QuillDb());
        query.GetTables(tables);
        const std::string text =
            quill::TranslateDialect(CDVDMovieSet::BuildStatement(tables, query.GetWhere(), query.GetOrderBy()));
        return text.substr(0, text.find(" FROM "));
    }();
    return columns;
}

// Every disc by title: each movie's disc by key, sorted by the title key.
std::string AllByTitle()
{
    return Columns() + " FROM movie CROSS JOIN dvdmovie CROSS JOIN dvd WHERE dvdmovie.movieid = movie.movieid "
                       "AND dvd.dvdid = dvdmovie.dvdid ORDER BY " QUILL_BENCH_TITLE_ORDER("movie.title");
}

// Every disc by title, when all of them are read: the discs scanned and
// sorted once, cheaper than walking the title index to every row.
std::string AllSorted()
{
    return Columns() + " FROM dvd CROSS JOIN dvdmovie CROSS JOIN movie WHERE dvdmovie.dvdid = dvd.dvdid "
                       "AND movie.movieid = dvdmovie.movieid ORDER BY " QUILL_BENCH_TITLE_ORDER("movie.title");
}

// Owned by ?3, with actor ?1 and category ?2: from the one actor's movies.
std::string OwnedActorCategory()
{
    return Columns() +
           " FROM actor CROSS JOIN movieactor CROSS JOIN movie CROSS JOIN dvdmovie CROSS JOIN dvd "
           "WHERE actor.actorname = ?1 AND movieactor.actorid = actor.actorid AND movie.movieid = movieactor.movieid "
           "AND dvdmovie.movieid = movie.movieid AND dvd.dvdid = dvdmovie.dvdid "
           "AND EXISTS (SELECT 1 FROM owneddvd WHERE owneddvd.personid = ?3 AND owneddvd.dvdid = dvd.dvdid) "
           "AND EXISTS (SELECT 1 FROM category CROSS JOIN moviecategory WHERE category.categoryname = ?2 "
           "AND moviecategory.categoryid = category.categoryid AND moviecategory.movieid = movie.movieid) "
           "ORDER BY " QUILL_BENCH_TITLE_ORDER("movie.title");
}

// The number of discs listed: one link row per disc.
const char kCountAll[] = "SELECT count(*) FROM dvdmovie";

// Where the disc's key is in the select list.
constexpr int kColDvdId = 8;

// A row as the least work reads it: every column's value, texts in place.
struct RawRow {
    sqlite3_int64 ints[29];
    const unsigned char *texts[29];
};

void ReadRawRow(sqlite3_stmt *s, RawRow &row)
{
    for (int c = 0; c < 29; ++c) {
        if (sqlite3_column_type(s, c) == SQLITE_TEXT)
            row.texts[c] = sqlite3_column_text(s, c);
        else
            row.ints[c] = sqlite3_column_int64(s, c);
    }
    benchmark::DoNotOptimize(row);
}

// Up to `limit` rows of `sql` (its parameters: actor, category, person),
// after the count when asked; the answer is the discs read and the count.
long RawRun(const std::string &sql, long limit, CBenchDigest &answer, bool countFirst = false, bool analysed = false)
{
    sqlite3 *db = RawDb(analysed);
    answer = CBenchDigest();
    if (countFirst) {
        sqlite3_stmt *c = nullptr;
        sqlite3_prepare_v2(db, kCountAll, -1, &c, nullptr);
        const long count = sqlite3_step(c) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(c, 0)) : -1;
        sqlite3_finalize(c);
        answer.Add(static_cast<std::int64_t>(count));
    }
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &s, nullptr);
    sqlite3_bind_text(s, 1, kActorName, -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, kCategoryName, -1, SQLITE_STATIC);
    sqlite3_bind_int64(s, 3, 1);
    RawRow row;
    long rows = 0;
    while (rows < limit && sqlite3_step(s) == SQLITE_ROW) {
        ReadRawRow(s, row);
        answer.Add(row.ints[kColDvdId]);
        ++rows;
    }
    sqlite3_finalize(s);
    return rows;
}

long QuillRun(const CDVDMovieQuery &query, long limit, int options, CBenchDigest &answer, bool countFirst = false)
{
    answer = CBenchDigest();
    // The rows come from the collection the query was built for.
    CDVDMovieSet set(dynamic_cast<IStatements *>(query.GetDatabase()));
    set.Open(query, options);
    if (countFirst)
        answer.Add(static_cast<std::int64_t>(set.GetRecordCount()));
    long rows = 0;
    for (; rows < limit && !set.IsEOF(); set.MoveNext()) {
        answer.Add(static_cast<std::int64_t>(set.m_nDVDId));
        ++rows;
    }
    return rows;
}

void QuillSide(benchmark::State &state, CDVDMovieQuery &query, long limit, bool countFirst = false)
{
    CBenchDigest answer;
    long rows = 0;
    for (auto _ : state)
        rows = QuillRun(query, limit, CDVDMovieSet::dbReadOnly, answer, countFirst);
    state.counters["rows"] = static_cast<double>(rows);
    ReportAnswer(state, answer.Value());
}

void RawSide(benchmark::State &state, const std::string &sql, long limit, bool countFirst = false,
             bool analysed = false)
{
    CBenchDigest answer;
    long rows = 0;
    for (auto _ : state)
        rows = RawRun(sql, limit, answer, countFirst, analysed);
    state.counters["rows"] = static_cast<double>(rows);
    ReportAnswer(state, answer.Value());
}

void OpenFirst200Quill(benchmark::State &state)
{
    CDVDMovieQuery query(&QuillDb());
    QuillSide(state, query, kFirst);
}

void OpenFirst200Baseline(benchmark::State &state) { RawSide(state, AllByTitle(), kFirst); }

void AnalysedFirst200Quill(benchmark::State &state)
{
    CDVDMovieQuery query(&QuillDb(true));
    QuillSide(state, query, kFirst);
}

void AnalysedFirst200Baseline(benchmark::State &state) { RawSide(state, AllByTitle(), kFirst, false, true); }

void CountFirst200Quill(benchmark::State &state)
{
    CDVDMovieQuery query(&QuillDb());
    QuillSide(state, query, kFirst, true);
}

void CountFirst200Baseline(benchmark::State &state) { RawSide(state, AllByTitle(), kFirst, true); }

void ReadAllQuill(benchmark::State &state)
{
    CDVDMovieQuery query(&QuillDb());
    QuillSide(state, query, kDiscs + 1);
    if (state.counters["rows"] != kDiscs)
        state.SkipWithError("wrong row count");
}

void ReadAllBaseline(benchmark::State &state)
{
    RawSide(state, AllSorted(), kDiscs + 1);
    if (state.counters["rows"] != kDiscs)
        state.SkipWithError("wrong row count");
}

void OwnedActorCategoryQuill(benchmark::State &state)
{
    CDVDMovieQuery query(&QuillDb());
    BuildOwnedActorCategory(query);
    QuillSide(state, query, kDiscs);
}

void OwnedActorCategoryBaseline(benchmark::State &state) { RawSide(state, OwnedActorCategory(), kDiscs); }

} // namespace

BENCHMARK(OpenFirst200Quill)->Name("OpenFirst200/quill")->Unit(benchmark::kMicrosecond)->MinTime(BenchMinTime(1.0));
BENCHMARK(OpenFirst200Baseline)
    ->Name("OpenFirst200/baseline")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(BenchMinTime(1.0));
BENCHMARK(AnalysedFirst200Quill)
    ->Name("AnalysedFirst200/quill")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(BenchMinTime(1.0));
BENCHMARK(AnalysedFirst200Baseline)
    ->Name("AnalysedFirst200/baseline")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(BenchMinTime(1.0));
BENCHMARK(CountFirst200Quill)->Name("CountFirst200/quill")->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));
BENCHMARK(CountFirst200Baseline)
    ->Name("CountFirst200/baseline")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(BenchMinTime(1.0));
BENCHMARK(ReadAllQuill)->Name("ReadAll/quill")->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));
BENCHMARK(ReadAllBaseline)->Name("ReadAll/baseline")->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));
BENCHMARK(OwnedActorCategoryQuill)
    ->Name("OwnedActorCategory/quill")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(BenchMinTime(1.0));
BENCHMARK(OwnedActorCategoryBaseline)
    ->Name("OwnedActorCategory/baseline")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(BenchMinTime(1.0));

int main(int argc, char **argv)
{
    return RunRatioBenchmarks(argc, argv,
                              {{"OpenFirst200", 1.2},
                               {"AnalysedFirst200", 1.2},
                               {"CountFirst200", 1.2},
                               {"ReadAll", 1.2},
                               {"OwnedActorCategory", 1.2}});
}

// The disc listing on a collection of 50,000 discs, against the least raw
// SQLite work that does the same job: the same statement text, prepared,
// stepped with sqlite3_step and every bound column read.
//   OpenFirst200        open the default query (all discs by title), read 200 rows
//   AnalysedFirst200    the same on a copy with the engine's table statistics
//   CountFirst200       the same with the row count first, as the disc list asks
//   ReadAll             every row, forward
//   OwnedActorCategory  owned by the current person, one actor, one category
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchCollection.h"
#include "RatioReporter.h"
#include "db/QuillDatabase.h"
#include "db/SqlDialect.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"

namespace {

constexpr int kDiscs = 50000;
constexpr int kActors = 5000;
const char kActorName[] = "Actor 00042";
const char kCategoryName[] = "Drama";

// Generates the collection once per run.
const std::string &Collection()
{
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "bench_disclist.dvd").string();
        GenerateBenchCollection(p, {kDiscs, kActors, false});
        return p;
    }();
    return path;
}

// The same collection with the engine's table statistics (ANALYZE): with
// them the engine reads the default order from the title index instead of
// sorting every row first.
const std::string &AnalysedCollection()
{
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "bench_disclist_analysed.dvd").string();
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

// The statement the record set sends for a query, as the engine receives it.
std::string EngineText(const CDVDMovieQuery &query)
{
    std::string tables;
    query.GetTables(tables);
    return quill::TranslateDialect(CDVDMovieSet::BuildStatement(tables, query.GetWhere(), query.GetOrderBy()));
}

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

long RawRun(const std::string &sql, long limit, bool countFirst = false, bool analysed = false)
{
    sqlite3 *db = RawDb(analysed);
    long count = 0;
    if (countFirst) {
        const std::string from = sql.substr(sql.find(" FROM "), sql.rfind(" ORDER BY ") - sql.find(" FROM "));
        sqlite3_stmt *c = nullptr;
        sqlite3_prepare_v2(db, ("SELECT count(*)" + from).c_str(), -1, &c, nullptr);
        if (sqlite3_step(c) == SQLITE_ROW)
            count = static_cast<long>(sqlite3_column_int64(c, 0));
        sqlite3_finalize(c);
        benchmark::DoNotOptimize(count);
    }
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &s, nullptr);
    RawRow row;
    long rows = 0;
    while (rows < limit && sqlite3_step(s) == SQLITE_ROW) {
        ReadRawRow(s, row);
        ++rows;
    }
    sqlite3_finalize(s);
    return rows;
}

long QuillRun(const CDVDMovieQuery &query, long limit, int options, bool countFirst = false)
{
    CDVDMovieSet set(query.GetDatabase());
    set.Open(query, options);
    if (countFirst)
        benchmark::DoNotOptimize(set.GetRecordCount());
    long rows = 0;
    for (; rows < limit && !set.IsEOF(); set.MoveNext()) {
        benchmark::DoNotOptimize(set.m_nDVDId);
        ++rows;
    }
    return rows;
}

void OpenFirst200Quill(benchmark::State &state)
{
    const CDVDMovieQuery query(&QuillDb());
    for (auto _ : state)
        benchmark::DoNotOptimize(QuillRun(query, 200, CDVDMovieSet::dbReadOnly));
}

void OpenFirst200Baseline(benchmark::State &state)
{
    const std::string sql = EngineText(CDVDMovieQuery(&QuillDb()));
    for (auto _ : state)
        benchmark::DoNotOptimize(RawRun(sql, 200));
}

void AnalysedFirst200Quill(benchmark::State &state)
{
    const CDVDMovieQuery query(&QuillDb(true));
    for (auto _ : state)
        benchmark::DoNotOptimize(QuillRun(query, 200, CDVDMovieSet::dbReadOnly));
}

void AnalysedFirst200Baseline(benchmark::State &state)
{
    const std::string sql = EngineText(CDVDMovieQuery(&QuillDb(true)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RawRun(sql, 200, false, true));
}

void CountFirst200Quill(benchmark::State &state)
{
    const CDVDMovieQuery query(&QuillDb());
    for (auto _ : state)
        benchmark::DoNotOptimize(QuillRun(query, 200, CDVDMovieSet::dbReadOnly, true));
}

void CountFirst200Baseline(benchmark::State &state)
{
    const std::string sql = EngineText(CDVDMovieQuery(&QuillDb()));
    for (auto _ : state)
        benchmark::DoNotOptimize(RawRun(sql, 200, true));
}

void ReadAllQuill(benchmark::State &state)
{
    const CDVDMovieQuery query(&QuillDb());
    for (auto _ : state)
        if (QuillRun(query, kDiscs + 1, CDVDMovieSet::dbReadOnly) != kDiscs)
            state.SkipWithError("wrong row count");
}

void ReadAllBaseline(benchmark::State &state)
{
    const std::string sql = EngineText(CDVDMovieQuery(&QuillDb()));
    for (auto _ : state)
        if (RawRun(sql, kDiscs + 1) != kDiscs)
            state.SkipWithError("wrong row count");
}

void OwnedActorCategoryQuill(benchmark::State &state)
{
    CDVDMovieQuery query(&QuillDb());
    BuildOwnedActorCategory(query);
    long rows = 0;
    for (auto _ : state)
        rows = QuillRun(query, kDiscs, CDVDMovieSet::dbReadOnly);
    state.counters["rows"] = static_cast<double>(rows);
}

void OwnedActorCategoryBaseline(benchmark::State &state)
{
    CDVDMovieQuery query(&QuillDb());
    BuildOwnedActorCategory(query);
    const std::string sql = EngineText(query);
    long rows = 0;
    for (auto _ : state)
        rows = RawRun(sql, kDiscs);
    state.counters["rows"] = static_cast<double>(rows);
}

} // namespace

BENCHMARK(OpenFirst200Quill)->Name("OpenFirst200/quill")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(OpenFirst200Baseline)->Name("OpenFirst200/baseline")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(AnalysedFirst200Quill)->Name("AnalysedFirst200/quill")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(AnalysedFirst200Baseline)->Name("AnalysedFirst200/baseline")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(CountFirst200Quill)->Name("CountFirst200/quill")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CountFirst200Baseline)->Name("CountFirst200/baseline")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ReadAllQuill)->Name("ReadAll/quill")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ReadAllBaseline)->Name("ReadAll/baseline")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(OwnedActorCategoryQuill)->Name("OwnedActorCategory/quill")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(OwnedActorCategoryBaseline)
    ->Name("OwnedActorCategory/baseline")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

int main(int argc, char **argv)
{
    return RunRatioBenchmarks(argc, argv,
                              {{"OpenFirst200", 1.2}, {"AnalysedFirst200", 1.2}, {"CountFirst200", 1.2}, {"ReadAll", 1.2}, {"OwnedActorCategory", 1.2}});
}

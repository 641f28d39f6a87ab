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

#include "RatioReporter.h"
#include "db/QuillDatabase.h"
#include "db/SqlDialect.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"

namespace {

constexpr int kDiscs = 50000;
constexpr int kActors = 5000;
const char kActorName[] = "Actor 0042";
const char kCategoryName[] = "Drama";

// Generates the collection once per run: every disc carries one movie with
// four actors and one or two categories; the person owns three discs in five.
const std::string &Collection()
{
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "bench_disclist.dvd").string();
        std::filesystem::remove(p);
        std::filesystem::remove(p + "-wal");
        std::filesystem::remove(p + "-shm");
        CSilentMessages silent;
        CQuillDatabase::CreateCollection(p, silent);
        sqlite3 *db = nullptr;
        sqlite3_open(p.c_str(), &db);
        sqlite3_exec(db, "BEGIN; INSERT INTO person (personname) VALUES ('Owner')", nullptr, nullptr, nullptr);
        auto prepare = [&](const char *sql) {
            sqlite3_stmt *s = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            return s;
        };
        sqlite3_stmt *actor = prepare("INSERT INTO actor (actorname) VALUES (?)");
        for (int a = 0; a < kActors; ++a) {
            char name[32];
            std::snprintf(name, sizeof name, "Actor %04d", a);
            sqlite3_bind_text(actor, 1, name, -1, SQLITE_TRANSIENT);
            sqlite3_step(actor);
            sqlite3_reset(actor);
        }
        sqlite3_stmt *movie = prepare("INSERT INTO movie (movieid, title, year, runtime, rating, studioid, countryid, "
                                      "languageid, color) VALUES (?, ?, ?, 100, ?, ?, 1, 1, 1)");
        sqlite3_stmt *disc = prepare(
            "INSERT INTO dvd (dvdid, releasestudioid, editionid, studiodvdid, isbn, aspectratio, aspectratioalt, "
            "anamorphicallyenhanced, closedcaption, regioncode, videoformat, releaseDate, msrp, format, disctype, "
            "count, chapterstops, thx) VALUES (?, 3, -1, ?, NULL, '1.85', NULL, 1, 0, 1, 0, ?, 1999, 0, 1, 1, 24, 0)");
        sqlite3_stmt *link = prepare("INSERT INTO dvdmovie (dvdid, movieid) VALUES (?, ?)");
        sqlite3_stmt *cast = prepare("INSERT OR IGNORE INTO movieactor (movieid, actorid, billingOrder) VALUES (?, ?, ?)");
        sqlite3_stmt *category = prepare("INSERT OR IGNORE INTO moviecategory (movieid, categoryid) VALUES (?, ?)");
        sqlite3_stmt *owned = prepare("INSERT INTO owneddvd (personid, dvdid) VALUES (1, ?)");
        auto run = [](sqlite3_stmt *s) {
            sqlite3_step(s);
            sqlite3_reset(s);
        };
        for (int i = 1; i <= kDiscs; ++i) {
            const unsigned h = static_cast<unsigned>(i) * 2654435761u;
            char title[48], year[8], catalog[16], date[16];
            std::snprintf(title, sizeof title, "%c%c Movie Title Number %05d", 'A' + h % 26, 'a' + (h >> 8) % 26, i);
            std::snprintf(year, sizeof year, "%d", 1950 + static_cast<int>(h % 70));
            std::snprintf(catalog, sizeof catalog, "CAT%06d", i);
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1997 + static_cast<int>(h % 20),
                          1 + static_cast<int>(h % 12), 1 + static_cast<int>(h % 28));
            sqlite3_bind_int(movie, 1, i);
            sqlite3_bind_text(movie, 2, title, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(movie, 3, year, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(movie, 4, static_cast<int>(h % 6));
            sqlite3_bind_int(movie, 5, 1 + static_cast<int>(h % 17));
            run(movie);
            sqlite3_bind_int(disc, 1, i);
            sqlite3_bind_text(disc, 2, catalog, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(disc, 3, date, -1, SQLITE_TRANSIENT);
            run(disc);
            sqlite3_bind_int(link, 1, i);
            sqlite3_bind_int(link, 2, i);
            run(link);
            for (int c = 0; c < 4; ++c) {
                sqlite3_bind_int(cast, 1, i);
                sqlite3_bind_int(cast, 2, 1 + static_cast<int>((h >> (c * 4)) % kActors));
                sqlite3_bind_int(cast, 3, c);
                run(cast);
            }
            for (int c = 0; c < 1 + (i % 2); ++c) {
                sqlite3_bind_int(category, 1, i);
                sqlite3_bind_int(category, 2, 1 + (i / 3 + c * 5) % 14);
                run(category);
            }
            if (h % 5 < 3) {
                sqlite3_bind_int(owned, 1, i);
                run(owned);
            }
        }
        for (sqlite3_stmt *s : {actor, movie, disc, link, cast, category, owned})
            sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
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

// The explorer on a collection of 100,000 discs, against the least raw SQLite
// work that gives the same answers, measured in the same run:
//   SelectAll60     the "All" node until the list has its first 60 rows (the
//                   row count and 60 rows read)
//   SortStudio      the same sorted by Studio (the two record sets of a
//                   lookup sort)
//   SortTitleDesc   the same sorted by Title, descending
//   Cells1000       scrolling: the cell texts of the default columns for the
//                   next 1,000 rows of the open list
//   ExpandByActor   the values of "By Actor" with 20,000 actors
// The collection (one movie in ten without a studio) is generated once, in
// the temp directory, and kept for the next run. Pass --benchmark_min_time=1 for steadier figures.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchCollection.h"
#include "RatioReporter.h"
#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/ValueCodes.h"
#include "db/SqlDialect.h"
#include "query/ColumnSets.h"
#include "query/DiscRowSource.h"
#include "query/ExplorerNodes.h"

using namespace quill;

namespace {

constexpr int kDiscs = 100000;
constexpr int kActors = 20000;
constexpr int kRows = 60;
constexpr long kCellRows = 1000;
const COleDateTime kToday(2026, 6, 1);

const std::string &Collection()
{
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "bench_explorer_100k_v2.dvd").string();
        if (!std::filesystem::exists(p)) {
            std::fprintf(stderr, "generating %s ...\n", p.c_str());
            GenerateBenchCollection(p + ".part", {kDiscs, kActors, true});
            sqlite3 *db = nullptr;
            sqlite3_open((p + ".part").c_str(), &db);
            sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            std::filesystem::rename(p + ".part", p);
        }
        return p;
    }();
    return path;
}

CQuillDatabase &QuillDb()
{
    static CQuillDatabase db;
    if (!db.IsOpen()) {
        db.OpenCollectionFile(Collection(), CDbConnection::openShared);
        db.ApplyCollectionSettings();
        db.SetCurrentPersonId(1);
    }
    return db;
}

sqlite3 *RawDb()
{
    static sqlite3 *db = nullptr;
    if (!db)
        sqlite3_open_v2(Collection().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

SortPlan AllPlan(const SortState &sort)
{
    CDVDMovieQuery query(&QuillDb());
    BuildNodeQuery(query, nodeAll, "All", kToday);
    return MakeSortPlan(query, sort);
}

std::string EngineText(const CDVDMovieQuery &query)
{
    std::string tables;
    query.GetTables(tables);
    return TranslateDialect(CDVDMovieSet::BuildStatement(tables, query.GetWhere(), query.GetOrderBy()));
}

sqlite3_stmt *RawPrepare(const std::string &sql)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(RawDb(), sql.c_str(), static_cast<int>(sql.size()), &s, nullptr);
    return s;
}

// The least work for a record set the list opens: its count and its first
// `rows` rows with every column read.
long RawCountAndRows(const std::string &sql, long rows)
{
    const size_t from = sql.find(" FROM "), order = sql.rfind(" ORDER BY ");
    sqlite3_stmt *c = RawPrepare("SELECT count(*)" + sql.substr(from, order - from));
    long count = sqlite3_step(c) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(c, 0)) : 0;
    sqlite3_finalize(c);
    sqlite3_stmt *s = RawPrepare(sql);
    for (long r = 0; r < rows && sqlite3_step(s) == SQLITE_ROW; ++r)
        for (int col = 0; col < 29; ++col)
            benchmark::DoNotOptimize(sqlite3_column_type(s, col) == SQLITE_TEXT ? sqlite3_column_text(s, col)
                                                                               : nullptr);
    sqlite3_finalize(s);
    return count;
}

void QuillOpen(benchmark::State &state, const SortState &sort)
{
    const SortPlan plan = AllPlan(sort);
    for (auto _ : state) {
        CDiscRowSource rows(QuillDb(), {});
        rows.Open(plan);
        for (long i = 0; i < kRows; ++i)
            benchmark::DoNotOptimize(rows.DiscIdAt(i));
        if (rows.GetRowCount() != kDiscs)
            state.SkipWithError("wrong row count");
    }
}

void RawOpen(benchmark::State &state, const SortState &sort)
{
    const SortPlan plan = AllPlan(sort);
    const std::string main = EngineText(plan.main);
    const std::string second = plan.second ? EngineText(*plan.second) : std::string();
    for (auto _ : state) {
        long count = RawCountAndRows(main, kRows);
        if (!second.empty())
            count += RawCountAndRows(second, 1);
        if (count != kDiscs)
            state.SkipWithError("wrong row count");
    }
}

void SelectAllQuill(benchmark::State &state) { QuillOpen(state, {}); }
void SelectAllBaseline(benchmark::State &state) { RawOpen(state, {}); }
void SortStudioQuill(benchmark::State &state) { QuillOpen(state, {1, true}); }
void SortStudioBaseline(benchmark::State &state) { RawOpen(state, {1, true}); }
void SortTitleDescQuill(benchmark::State &state) { QuillOpen(state, {0, false}); }
void SortTitleDescBaseline(benchmark::State &state) { RawOpen(state, {0, false}); }

// Scrolling: the list is open; each iteration reads the next 1,000 rows'
// cells, as a user scrolling down the list asks for them.
void CellsQuill(benchmark::State &state)
{
    const SortPlan plan = AllPlan({});
    const ColumnSet columns = DefaultColumnSet(0);
    CellSettings settings;
    settings.SetCastLimitSetting(259);
    CDiscRowSource rows(QuillDb(), settings);
    rows.Open(plan);
    long first = 0;
    for (auto _ : state) {
        size_t bytes = 0;
        for (long i = first; i < first + kCellRows; ++i)
            for (int id : columns.order)
                bytes += rows.CellText(i, id).size();
        first += kCellRows;
        benchmark::DoNotOptimize(bytes);
    }
}

// The same values read raw: the rows, then per row the studio name, the
// categories and the first actors by prepared lookups; the numbers and
// dates formatted as the cells show them.
void CellsBaseline(benchmark::State &state)
{
    const std::string main = EngineText(AllPlan({}).main);
    sqlite3_stmt *studio = RawPrepare("SELECT studioname FROM studio WHERE studioid = ?");
    sqlite3_stmt *categories = RawPrepare("SELECT category.categoryname FROM moviecategory, category WHERE "
                                          "moviecategory.movieid = ? AND category.categoryid = moviecategory.categoryid "
                                          "ORDER BY moviecategory.rowid");
    sqlite3_stmt *cast = RawPrepare("SELECT actor.actorname FROM movieactor, actor WHERE movieactor.movieid = ? AND "
                                    "actor.actorid = movieactor.actorid ORDER BY movieactor.billingOrder");
    auto texts = [](sqlite3_stmt *s, long id, int limit) {
        std::string out;
        sqlite3_bind_int64(s, 1, id);
        for (int n = 0; n < limit && sqlite3_step(s) == SQLITE_ROW; ++n)
            out += (n ? ", " : "") + std::string(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_reset(s);
        return out;
    };
    sqlite3_stmt *s = RawPrepare(main);
    for (auto _ : state) {
        size_t bytes = 0;
        char buf[64];
        for (long r = 0; r < kCellRows && sqlite3_step(s) == SQLITE_ROW; ++r) {
            bytes += std::string(reinterpret_cast<const char *>(sqlite3_column_text(s, 14))).size(); // title
            bytes += RatingToText(sqlite3_column_int(s, 17)).size();
            if (sqlite3_column_type(s, 20) != SQLITE_NULL)
                bytes += texts(studio, sqlite3_column_int64(s, 20), 1).size();
            bytes += std::snprintf(buf, sizeof buf, "%d", sqlite3_column_int(s, 16));
            bytes += std::string(reinterpret_cast<const char *>(sqlite3_column_text(s, 15))).size(); // year
            bytes += DateToUserText(COleDateTime::FromIsoText(reinterpret_cast<const char *>(sqlite3_column_text(s, 11))),
                                    true)
                         .size();
            bytes += std::snprintf(buf, sizeof buf, "%.2f", sqlite3_column_int(s, 18) / 100.0);
            bytes += texts(categories, sqlite3_column_int64(s, 19), 100).size();
            bytes += texts(cast, sqlite3_column_int64(s, 19), 4).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    for (sqlite3_stmt *stmt : {s, studio, categories, cast})
        sqlite3_finalize(stmt);
}

void ExpandByActorQuill(benchmark::State &state)
{
    for (auto _ : state)
        if (LoadGroupingValues(QuillDb(), nodeAll, groupingActor, kToday).size() != kActors)
            state.SkipWithError("wrong actor count");
}

void ExpandByActorBaseline(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<std::string> names;
        sqlite3_stmt *s = RawPrepare("SELECT DISTINCT actorname FROM actor ORDER BY actorname");
        while (sqlite3_step(s) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        if (names.size() != kActors)
            state.SkipWithError("wrong actor count");
    }
}

} // namespace

#define QUILL_PAIR(job, quill, baseline)                                                                              \
    BENCHMARK(quill)->Name(job "/quill")->Unit(benchmark::kMillisecond)->MinTime(0.2);                                \
    BENCHMARK(baseline)->Name(job "/baseline")->Unit(benchmark::kMillisecond)->MinTime(0.2)

QUILL_PAIR("SelectAll60", SelectAllQuill, SelectAllBaseline);
QUILL_PAIR("SortStudio", SortStudioQuill, SortStudioBaseline);
QUILL_PAIR("SortTitleDesc", SortTitleDescQuill, SortTitleDescBaseline);
// A fixed number of windows, so that scrolling never runs past the last row.
BENCHMARK(CellsQuill)->Name("Cells1000/quill")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(CellsBaseline)->Name("Cells1000/baseline")->Unit(benchmark::kMillisecond)->Iterations(20);
QUILL_PAIR("ExpandByActor", ExpandByActorQuill, ExpandByActorBaseline);

int main(int argc, char **argv)
{
    Collection(); // generated before any timing
    return RunRatioBenchmarks(argc, argv,
                              {{"SelectAll60", 1.5},
                               {"SortStudio", 1.5},
                               {"SortTitleDesc", 1.5},
                               {"Cells1000", 2.0},
                               {"ExpandByActor", 1.5}});
}

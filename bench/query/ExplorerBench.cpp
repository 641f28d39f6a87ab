// The explorer on a collection of 100,000 discs, against the least raw SQLite
// work that gives the same answers, measured in the same run. The raw side's
// statements are written by hand for each job (the same columns, read the
// way that does least work: titles sorted by their key without the leading
// article; the count from the one link row per disc), so a poor plan of
// the statements the code generates shows as a ratio. Both sides' answer:
// the count and the discs of the rows read, in their order.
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

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchCollection.h"
#include "RatioReporter.h"
#include "TitleOrderSql.h"
#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/SqlDialect.h"
#include "db/ValueCodes.h"
#include "query/ColumnSets.h"
#include "query/DiscRowSource.h"
#include "query/ExplorerNodes.h"

using namespace quill;

namespace {

const int kDiscs = BenchSize(100000, 1000);
const int kActors = BenchSize(20000, 200);
constexpr int kRows = 60;
const long kCellRows = BenchSize(1000, 20);
const COleDateTime kToday(2026, 6, 1);

const std::string &Collection()
{
    static const std::string path =
        KeptBenchCollection("bench_explorer_v3_" + std::to_string(kDiscs) + ".dvd", {kDiscs, kActors, true}, true);
    return path;
}

CQuillDatabase &QuillDb() { return OpenBenchCollection(Collection()); }
sqlite3 *RawDb() { return OpenRawBenchCollection(Collection()); }

SortPlan AllPlan(const SortState &sort)
{
    CDVDMovieQuery query(&QuillDb());
    BuildNodeQuery(query, nodeAll, "All", kToday);
    return MakeSortPlan(query, sort);
}

// The columns the list reads: the select list of the statement the record
// set sends. The rest of each raw statement is written by hand.
const std::string &Columns()
{
    static const std::string columns = [] {
        const SortPlan plan = AllPlan({});
        const CDVDMovieQuery &query = plan.main;
        std::string tables;
        query.GetTables(tables);
        const std::string text =
            TranslateDialect(CDVDMovieSet::BuildStatement(tables, query.GetWhere(), query.GetOrderBy()));
        return text.substr(0, text.find(" FROM "));
    }();
    return columns;
}

// Every disc by title (without its leading article), either way.
std::string ByTitle(bool ascending)
{
    return Columns() +
           " FROM movie CROSS JOIN dvdmovie CROSS JOIN dvd WHERE dvdmovie.movieid = movie.movieid "
           "AND dvd.dvdid = dvdmovie.dvdid ORDER BY " +
           std::string(kBenchTitleOrder) + (ascending ? "" : " DESC");
}

// By studio, ascending: first the discs without a studio (by title), then
// the others by studio name and title.
std::string WithoutStudio()
{
    return Columns() + " FROM movie CROSS JOIN dvdmovie CROSS JOIN dvd WHERE (movie.studioid IS NULL OR NOT EXISTS "
                       "(SELECT 1 FROM studio WHERE studio.studioid = movie.studioid)) AND dvdmovie.movieid = "
                       "movie.movieid AND dvd.dvdid = dvdmovie.dvdid ORDER BY " QUILL_BENCH_TITLE_ORDER("movie.title");
}

std::string WithStudio()
{
    return Columns() +
           " FROM studio CROSS JOIN movie CROSS JOIN dvdmovie CROSS JOIN dvd WHERE movie.studioid = "
           "studio.studioid AND dvdmovie.movieid = movie.movieid AND dvd.dvdid = dvdmovie.dvdid "
           "ORDER BY studio.studioname, " +
           std::string(kBenchTitleOrder);
}

const char kCountAll[] = "SELECT count(*) FROM dvdmovie";

// Where the disc's key is in the select list.
constexpr int kColDvdId = 8;

sqlite3_stmt *RawPrepare(const std::string &sql)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(RawDb(), sql.c_str(), static_cast<int>(sql.size()), &s, nullptr);
    return s;
}

// Steps `s` for up to `rows` rows, every column read; the discs go into
// `answer`. The number of rows read.
long RawRows(sqlite3_stmt *s, long rows, CBenchDigest &answer)
{
    long read = 0;
    for (; read < rows && sqlite3_step(s) == SQLITE_ROW; ++read) {
        for (int col = 0; col < 29; ++col)
            benchmark::DoNotOptimize(sqlite3_column_type(s, col) == SQLITE_TEXT ? sqlite3_column_text(s, col)
                                                                                : nullptr);
        answer.Add(static_cast<std::int64_t>(sqlite3_column_int64(s, kColDvdId)));
    }
    return read;
}

void QuillOpen(benchmark::State &state, const SortState &sort)
{
    const SortPlan plan = AllPlan(sort);
    CBenchDigest answer;
    for (auto _ : state) {
        if (OpenListRows(QuillDb(), plan, kRows, answer) != kDiscs)
            state.SkipWithError("wrong row count");
    }
    ReportAnswer(state, answer.Value());
}

// The count, then the first rows from the statements in turn, each stepped
// only as far as the rows still wanted.
void RawOpen(benchmark::State &state, const std::vector<std::string> &statements)
{
    CBenchDigest answer;
    for (auto _ : state) {
        answer = CBenchDigest();
        sqlite3_stmt *c = RawPrepare(kCountAll);
        const long count = sqlite3_step(c) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(c, 0)) : 0;
        sqlite3_finalize(c);
        answer.Add(static_cast<std::int64_t>(count));
        long wanted = kRows;
        for (const std::string &sql : statements) {
            sqlite3_stmt *s = RawPrepare(sql);
            wanted -= RawRows(s, wanted, answer);
            sqlite3_finalize(s);
        }
        if (count != kDiscs)
            state.SkipWithError("wrong row count");
    }
    ReportAnswer(state, answer.Value());
}

void SelectAllQuill(benchmark::State &state) { QuillOpen(state, {}); }
void SelectAllBaseline(benchmark::State &state) { RawOpen(state, {ByTitle(true)}); }
void SortStudioQuill(benchmark::State &state) { QuillOpen(state, {1, true}); }
void SortStudioBaseline(benchmark::State &state) { RawOpen(state, {WithoutStudio(), WithStudio()}); }
void SortTitleDescQuill(benchmark::State &state) { QuillOpen(state, {0, false}); }
void SortTitleDescBaseline(benchmark::State &state) { RawOpen(state, {ByTitle(false)}); }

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
    CBenchDigest titles;
    for (auto _ : state) {
        size_t bytes = 0;
        titles = CBenchDigest();
        for (long i = first; i < first + kCellRows; ++i) {
            for (int id : columns.order)
                bytes += rows.CellText(i, id).size();
            titles.Add(rows.CellText(i, colTitle));
        }
        first += kCellRows;
        benchmark::DoNotOptimize(bytes);
    }
    ReportAnswer(state, titles.Value());
}

// The same values read raw: the rows, then per row the studio name, the
// categories and the first actors by prepared lookups; the numbers and
// dates formatted as the cells show them.
void CellsBaseline(benchmark::State &state)
{
    const std::string main = ByTitle(true);
    sqlite3_stmt *studio = RawPrepare("SELECT studioname FROM studio WHERE studioid = ?");
    sqlite3_stmt *categories =
        RawPrepare("SELECT category.categoryname FROM moviecategory, category WHERE "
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
    CBenchDigest titles;
    for (auto _ : state) {
        size_t bytes = 0;
        char buf[64];
        titles = CBenchDigest();
        for (long r = 0; r < kCellRows && sqlite3_step(s) == SQLITE_ROW; ++r) {
            const std::string title = reinterpret_cast<const char *>(sqlite3_column_text(s, 14));
            bytes += title.size();
            titles.Add(title);
            bytes += RatingToText(sqlite3_column_int(s, 17)).size();
            if (sqlite3_column_type(s, 20) != SQLITE_NULL)
                bytes += texts(studio, sqlite3_column_int64(s, 20), 1).size();
            bytes += std::snprintf(buf, sizeof buf, "%d", sqlite3_column_int(s, 16));
            bytes += std::string(reinterpret_cast<const char *>(sqlite3_column_text(s, 15))).size(); // year
            bytes += DateToUserText(
                         COleDateTime::FromIsoText(reinterpret_cast<const char *>(sqlite3_column_text(s, 11))), true)
                         .size();
            bytes += std::snprintf(buf, sizeof buf, "%.2f", sqlite3_column_int(s, 18) / 100.0);
            bytes += texts(categories, sqlite3_column_int64(s, 19), 100).size();
            bytes += texts(cast, sqlite3_column_int64(s, 19), 4).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    ReportAnswer(state, titles.Value());
    for (sqlite3_stmt *stmt : {s, studio, categories, cast})
        sqlite3_finalize(stmt);
}

std::uint64_t Names(const std::vector<std::string> &names)
{
    CBenchDigest digest;
    for (const std::string &name : names)
        digest.Add(name);
    return digest.Value();
}

void ExpandByActorQuill(benchmark::State &state)
{
    GroupingValues values;
    for (auto _ : state) {
        values = LoadGroupingValues(QuillDb(), nodeAll, groupingActor, kToday);
        if (values.size() != static_cast<size_t>(kActors))
            state.SkipWithError("wrong actor count");
    }
    ReportAnswer(state, Names(values.texts));
}

void ExpandByActorBaseline(benchmark::State &state)
{
    std::uint64_t answer = 0;
    for (auto _ : state) {
        std::vector<std::string> names;
        sqlite3_stmt *s = RawPrepare("SELECT DISTINCT actorname FROM actor ORDER BY actorname");
        while (sqlite3_step(s) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        if (names.size() != static_cast<size_t>(kActors))
            state.SkipWithError("wrong actor count");
        answer = Names(names);
    }
    ReportAnswer(state, answer);
}

} // namespace

// A pair of runs; further settings (`->Repetitions(...)`) go to both sides.
#define QUILL_PAIR(job, quill, baseline, ...)                                                                          \
    BENCHMARK(quill)->Name(job "/quill")->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(0.2)) __VA_ARGS__;       \
    BENCHMARK(baseline)->Name(job "/baseline")->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(0.2)) __VA_ARGS__

QUILL_PAIR("SelectAll60", SelectAllQuill, SelectAllBaseline);
// One sort takes long enough that the minimum time gives it a single
// iteration: repetitions keep one cold run from deciding the ratio.
QUILL_PAIR("SortStudio", SortStudioQuill, SortStudioBaseline, ->Repetitions(BenchRepetitions(5)));
QUILL_PAIR("SortTitleDesc", SortTitleDescQuill, SortTitleDescBaseline);
// A fixed number of windows, so that scrolling never runs past the last row.
BENCHMARK(CellsQuill)->Name("Cells1000/quill")->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));
BENCHMARK(CellsBaseline)->Name("Cells1000/baseline")->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));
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

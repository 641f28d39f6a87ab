// The disc list's filter field on a collection of 100,000 discs (every
// movie with four actors and a director, every fifth with an original
// title), against the same narrowing written by hand in raw SQLite: the
// engine's own LIKE on the same four places, the count, and the first 60
// rows in the list's order (titles without their leading article), every
// column read. Both sides' answer: the count and the discs of the rows read.
//   TitleWords   "number 0123": two words, found in titles
//   CastName     "00042": an actor's name (and a title or two)
//   OneLetter    "e": the first key typed, nearly every disc stays
//   NoMatch      "zzz": nothing stays, every place searched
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
#include "query/DiscRowSource.h"
#include "query/ExplorerNodes.h"

using namespace quill;

namespace {

const int kDiscs = BenchSize(100000, 1000);
const int kActors = BenchSize(20000, 200);
constexpr int kRows = 60;
const COleDateTime kToday(2026, 6, 1);

const std::string &Collection()
{
    static const std::string path =
        KeptBenchCollection("bench_filter_v1_" + std::to_string(kDiscs) + ".dvd", {kDiscs, kActors, false, true}, true);
    return path;
}

CQuillDatabase &QuillDb() { return OpenBenchCollection(Collection()); }
sqlite3 *RawDb() { return OpenRawBenchCollection(Collection()); }

// The columns the list reads: the select list of the statement the record
// set sends. The rest of each raw statement is written by hand.
const std::string &Columns()
{
    static const std::string columns = [] {
        const std::string text = TranslateDialect(CDVDMovieSet::BuildStatement({}, {}, {}));
        return text.substr(0, text.find(" FROM "));
    }();
    return columns;
}

// Where the disc's key is in the select list.
constexpr int kColDvdId = 8;

// One word in any of the four places, with the engine's LIKE.
std::string RawWord(const std::string &word)
{
    const std::string p = "'%" + word + "%'";
    return "(movie.title LIKE " + p + " OR movie.movieid IN (SELECT movieid FROM moviealias WHERE moviealias LIKE " +
           p +
           ") OR movie.movieid IN (SELECT movieactor.movieid FROM actor CROSS JOIN movieactor WHERE "
           "actor.actorname LIKE " +
           p +
           " AND movieactor.actorid = actor.actorid) OR movie.movieid IN "
           "(SELECT moviedirector.movieid FROM director CROSS JOIN moviedirector WHERE director.directorname LIKE " +
           p + " AND moviedirector.directorid = director.directorid))";
}

std::string RawWhere(const std::vector<std::string> &words)
{
    std::string where = " FROM movie CROSS JOIN dvdmovie CROSS JOIN dvd WHERE dvdmovie.movieid = movie.movieid AND "
                        "dvd.dvdid = dvdmovie.dvdid";
    for (const std::string &word : words)
        where += " AND " + RawWord(word);
    return where;
}

void QuillSide(benchmark::State &state, const std::string &typed, long expectedCount)
{
    CDVDMovieQuery query(&QuillDb());
    BuildNodeQuery(query, nodeAll, "All", kToday);
    query.NarrowTo(typed);
    const SortPlan plan = MakeSortPlan(query, {});
    CBenchDigest answer;
    for (auto _ : state)
        if (const long count = OpenListRows(QuillDb(), plan, kRows, answer);
            expectedCount >= 0 && count != expectedCount)
            state.SkipWithError("wrong row count");
    state.counters["rows"] = static_cast<double>(expectedCount);
    ReportAnswer(state, answer.Value());
}

void RawSide(benchmark::State &state, const std::vector<std::string> &words)
{
    const std::string where = RawWhere(words);
    const std::string count = "SELECT count(*)" + where;
    const std::string select = Columns() + where + " ORDER BY " + kBenchTitleOrder;
    CBenchDigest answer;
    for (auto _ : state) {
        answer = CBenchDigest();
        sqlite3_stmt *c = nullptr;
        sqlite3_prepare_v2(RawDb(), count.c_str(), -1, &c, nullptr);
        const long n = sqlite3_step(c) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(c, 0)) : -1;
        sqlite3_finalize(c);
        answer.Add(static_cast<std::int64_t>(n));
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(RawDb(), select.c_str(), -1, &s, nullptr);
        for (long read = 0; read < kRows && sqlite3_step(s) == SQLITE_ROW; ++read) {
            for (int col = 0; col < 29; ++col)
                benchmark::DoNotOptimize(sqlite3_column_type(s, col) == SQLITE_TEXT ? sqlite3_column_text(s, col)
                                                                                    : nullptr);
            answer.Add(static_cast<std::int64_t>(sqlite3_column_int64(s, kColDvdId)));
        }
        sqlite3_finalize(s);
    }
    ReportAnswer(state, answer.Value());
}

void TitleWordsQuill(benchmark::State &state) { QuillSide(state, "number 0123", -1); }
void TitleWordsBaseline(benchmark::State &state) { RawSide(state, {"number", "0123"}); }
void CastNameQuill(benchmark::State &state) { QuillSide(state, "00042", -1); }
void CastNameBaseline(benchmark::State &state) { RawSide(state, {"00042"}); }
void OneLetterQuill(benchmark::State &state) { QuillSide(state, "e", -1); }
void OneLetterBaseline(benchmark::State &state) { RawSide(state, {"e"}); }
void NoMatchQuill(benchmark::State &state) { QuillSide(state, "zzz", 0); }
void NoMatchBaseline(benchmark::State &state) { RawSide(state, {"zzz"}); }

} // namespace

#define FILTER_BENCH(job)                                                                                              \
    BENCHMARK(job##Quill)->Name(#job "/quill")->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));             \
    BENCHMARK(job##Baseline)->Name(#job "/baseline")->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0))

FILTER_BENCH(TitleWords);
FILTER_BENCH(CastName);
FILTER_BENCH(OneLetter);
FILTER_BENCH(NoMatch);

int main(int argc, char **argv)
{
    return RunRatioBenchmarks(argc, argv,
                              {{"TitleWords", 1.5}, {"CastName", 1.5}, {"OneLetter", 1.5}, {"NoMatch", 1.5}});
}

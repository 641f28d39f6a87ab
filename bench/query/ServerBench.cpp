// A collection of 50,000 discs on the local PostgreSQL server: the
// explorer's counts and the disc listing through the collection, against the
// same statements (as the server engine translates them) sent through plain
// libpq, prepared once, every column of every row read. The ratio is the
// cost of the collection's layers on a server. Both sides' answer: the
// counts, or the discs read in their order.
//   ExplorerCounts   the explorer's root counts
//   OpenFirst200     the default disc list (all discs by title), 200 rows
//   ReadAll          every row of it
// Needs a server: QUILL_BENCH_PG_ADDRESS, or the tests' server (ctest
// fixture "pgserver"); the collection is a database of its own there.
#include <libpq-fe.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchCollection.h"
#include "RatioReporter.h"
#include "db/CollectionCopy.h"
#include "db/PgDialect.h"
#include "db/QuillDatabase.h"
#include "db/SqlDialect.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"

namespace {

const int kDiscs = BenchSize(50000, 300);
const int kActors = BenchSize(5000, 40);
constexpr int kFirst = 200;

std::string ServerAddress()
{
    if (const char *env = std::getenv("QUILL_BENCH_PG_ADDRESS"); env && *env)
        return env;
    std::ifstream in(std::string(QUILL_PG_STATE) + "/address");
    std::string address;
    std::getline(in, address);
    return address;
}

// The generated collection copied into a database of its own, made anew
// each run.
const std::string &Collection()
{
    static const std::string address = [] {
        const std::string admin = ServerAddress();
        if (admin.empty())
            return std::string();
        const std::string file =
            (std::filesystem::temp_directory_path() / ("bench_server_" + std::to_string(kDiscs) + ".dvd")).string();
        GenerateBenchCollection(file, {kDiscs, kActors, false});
        const std::string name = "quill_bench_" + std::to_string(kDiscs);
        PGconn *conn = PQconnectdb(admin.c_str());
        PQclear(PQexec(conn, ("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)").c_str()));
        PQclear(PQexec(conn, ("CREATE DATABASE " + name).c_str()));
        PQfinish(conn);
        const std::string target = admin.substr(0, admin.rfind('/') + 1) + name;
        CSilentMessages silent;
        CQuillDatabase from, to;
        std::string error;
        if (!CQuillDatabase::CreateCollection(target, silent) || !from.Open(file, CDbConnection::openShared, true) ||
            !to.Open(target) || !CopyCollection(from.Connection(), to.Connection(), error))
            return std::string();
        to.Connection().Execute("VACUUM ANALYZE");
        return target;
    }();
    return address;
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

PGconn *RawDb()
{
    static PGconn *conn = [] {
        PGconn *c = PQconnectdb(Collection().c_str());
        PQclear(PQexec(c, quill::PgSessionSettingsSql()));
        return c;
    }();
    return conn;
}

// The statement the collection sends for the query, as the server gets it.
std::string ServerText(const std::string &dialect) { return quill::TranslateForPostgres(dialect).sql; }

std::string ListStatement()
{
    std::string tables;
    const CDVDMovieQuery query(&QuillDb());
    query.GetTables(tables);
    return ServerText(CDVDMovieSet::BuildStatement(tables, query.GetWhere(), query.GetOrderBy()));
}

// Reads every column of up to `limit` rows of a prepared statement.
long RawRows(const char *name, int params, const char *const *values, long limit, int keyColumn, CBenchDigest &answer)
{
    PGresult *r = PQexecPrepared(RawDb(), name, params, values, nullptr, nullptr, 0);
    const long rows = std::min<long>(limit, PQntuples(r));
    const int columns = PQnfields(r);
    std::int64_t sum = 0;
    for (long i = 0; i < rows; ++i) {
        for (int c = 0; c < columns; ++c)
            sum += PQgetlength(r, static_cast<int>(i), c);
        answer.Add(std::strtoll(PQgetvalue(r, static_cast<int>(i), keyColumn), nullptr, 10));
    }
    benchmark::DoNotOptimize(sum);
    PQclear(r);
    return rows;
}

void ExplorerCountsQuill(benchmark::State &state)
{
    if (Collection().empty())
        return state.SkipWithError("no server");
    CQuillDatabase::CollectionCounts counts;
    for (auto _ : state)
        counts = QuillDb().GetCollectionCounts();
    CBenchDigest answer;
    for (const long n : {counts.all, counts.owned, counts.ordered, counts.wished, counts.loaned})
        answer.Add(n);
    ReportAnswer(state, answer.Value());
}

void ExplorerCountsBaseline(benchmark::State &state)
{
    if (Collection().empty())
        return state.SkipWithError("no server");
    static const bool prepared = [] {
        PQclear(PQprepare(RawDb(), "counts",
                          "SELECT (SELECT count(*) FROM dvd), (SELECT count(*) FROM owneddvd WHERE personid = $1),"
                          " (SELECT count(*) FROM ordereddvd WHERE personid = $1),"
                          " (SELECT count(*) FROM wishlistdvd WHERE personid = $1),"
                          " (SELECT count(*) FROM owneddvd WHERE personid = $1 AND loanedtopersonid IS NOT NULL)",
                          0, nullptr));
        return true;
    }();
    (void)prepared;
    const char *person[] = {"1"};
    long counts[5] = {};
    for (auto _ : state) {
        PGresult *r = PQexecPrepared(RawDb(), "counts", 1, person, nullptr, nullptr, 0);
        for (int i = 0; i < 5 && PQntuples(r) == 1; ++i)
            counts[i] = std::strtol(PQgetvalue(r, 0, i), nullptr, 10);
        PQclear(r);
    }
    CBenchDigest answer;
    for (const long n : counts)
        answer.Add(n);
    ReportAnswer(state, answer.Value());
}

long QuillList(long limit, CBenchDigest &answer)
{
    answer = CBenchDigest();
    CDVDMovieQuery query(&QuillDb());
    CDVDMovieSet set(&QuillDb());
    set.Open(query, CDVDMovieSet::dbReadOnly);
    long rows = 0;
    for (; rows < limit && !set.IsEOF(); set.MoveNext()) {
        answer.Add(static_cast<std::int64_t>(set.m_nDVDId));
        ++rows;
    }
    return rows;
}

// Where the disc's key is in the list's select list.
constexpr int kColDvdId = 8;

void ListSide(benchmark::State &state, long limit, bool raw)
{
    if (Collection().empty())
        return state.SkipWithError("no server");
    static const bool prepared = [] {
        PQclear(PQprepare(RawDb(), "list", ListStatement().c_str(), 0, nullptr));
        return true;
    }();
    (void)prepared;
    CBenchDigest answer;
    long rows = 0;
    for (auto _ : state) {
        if (raw) {
            answer = CBenchDigest();
            rows = RawRows("list", 0, nullptr, limit, kColDvdId, answer);
        } else {
            rows = QuillList(limit, answer);
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
    ReportAnswer(state, answer.Value());
}

void OpenFirst200Quill(benchmark::State &state) { ListSide(state, kFirst, false); }
void OpenFirst200Baseline(benchmark::State &state) { ListSide(state, kFirst, true); }
void ReadAllQuill(benchmark::State &state) { ListSide(state, kDiscs + 1, false); }
void ReadAllBaseline(benchmark::State &state) { ListSide(state, kDiscs + 1, true); }

} // namespace

BENCHMARK(ExplorerCountsQuill)->Name("ExplorerCounts/quill")->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));
BENCHMARK(ExplorerCountsBaseline)
    ->Name("ExplorerCounts/baseline")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(BenchMinTime(1.0));
BENCHMARK(OpenFirst200Quill)->Name("OpenFirst200/quill")->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));
BENCHMARK(OpenFirst200Baseline)
    ->Name("OpenFirst200/baseline")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(BenchMinTime(1.0));
BENCHMARK(ReadAllQuill)->Name("ReadAll/quill")->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));
BENCHMARK(ReadAllBaseline)->Name("ReadAll/baseline")->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));

int main(int argc, char **argv)
{
    return RunRatioBenchmarks(argc, argv, {{"ExplorerCounts", 1.5}, {"OpenFirst200", 1.3}, {"ReadAll", 1.3}});
}

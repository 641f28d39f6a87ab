// The explorer's root counts on a collection of 50,000 discs, against the
// least raw SQLite work that gives the same numbers, written by hand: one
// statement of six counts, each read from the table that holds it (the
// person's rows by the person's key), prepared once and stepped on a plain
// connection. Both sides' answer: the seven numbers the explorer shows.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "db/QuillDatabase.h"

namespace {

// Number of disc ids created, 1 to kDiscs; it is also part of the file name, so runs of different
// sizes build separate files.
const int kDiscs = BenchSize(50000, 400);

// A collection of kDiscs discs for two people: the first owns about 40 % of
// them (one in ten of those lent out), orders 5 % and wishes for 10 %; the
// second owns 10 %. Release dates run from 1995 to 2034, some are missing.
const std::string &Collection()
{
    // Built once per process on first call, and both benchmarks open the same file, so building it
    // stays outside every timed loop.
    static const std::string path = [] {
        const std::string file =
            (std::filesystem::temp_directory_path() / ("bench_explorer_counts_" + std::to_string(kDiscs) + ".dvd"))
                .string();
        // Deleting the database with its WAL and shared-memory files first means each process
        // starts from a freshly created collection, not rows from an earlier run.
        for (const char *suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file + suffix);
        CSilentMessages silent;
        CQuillDatabase::CreateCollection(file, silent);
        sqlite3 *db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // One transaction wraps the two person rows and every disc insert, committed once at the
        // end, so the build does not pay a commit per row; the later inserts use person ids 1 and
        // 2 literally.
        sqlite3_exec(db,
                     "PRAGMA journal_mode = WAL; BEGIN;"
                     "INSERT INTO person (personname) VALUES ('Me'), ('Other');",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *disc = nullptr, *owned = nullptr, *ordered = nullptr, *wished = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO dvd (dvdid, releaseDate, msrp) VALUES (?, ?, 1999)", -1, &disc, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO owneddvd (personid, dvdid, loanedtopersonid) VALUES (?, ?, ?)", -1, &owned,
                           nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO ordereddvd (personid, dvdid, orderid) VALUES (1, ?, 0)", -1, &ordered,
                           nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO wishlistdvd (personid, dvdid, priority) VALUES (1, ?, 255)", -1, &wished,
                           nullptr);
        // Steps a prepared insert once and resets it for the next use; bindings survive the reset,
        // and each branch below binds every parameter again.
        auto run = [](sqlite3_stmt *stmt) {
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        };
        for (int id = 1; id <= kDiscs; ++id) {
            sqlite3_bind_int(disc, 1, id);
            // Every 17th id gets a NULL date, which the upcoming count never matches, since a
            // comparison with NULL is not true.
            if (id % 17 == 0) {
                sqlite3_bind_null(disc, 2);
            } else {
                char date[16];
                // For id 40 this gives 1995-05-13: year 1995 + 0, month 1 + 4, day 1 + 12; years
                // cycle over 40 values, 1995 to 2034, and days stop at 28, so every date exists.
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1995 + id % 40, 1 + id % 12, 1 + id % 28);
                // SQLITE_TRANSIENT makes SQLite copy the text now, because the date buffer goes
                // out of scope before run(disc) steps the statement.
                sqlite3_bind_text(disc, 2, date, -1, SQLITE_TRANSIENT);
            }
            run(disc);
            // Id % 20 picks each disc's role: slots 0 to 7 owned by person 1, slot 8 ordered, 9
            // and 10 wished, 11 and 12 owned by person 2, and 13 to 19 in no list.
            const int slot = id % 20;
            if (slot < 8) {
                sqlite3_bind_int(owned, 1, 1);
                sqlite3_bind_int(owned, 2, id);
                // Only slot 0, one id in twenty, is lent to person 2; the other owned slots bind
                // NULL, so they count as not lent.
                if (slot == 0)
                    sqlite3_bind_int(owned, 3, 2);
                else
                    sqlite3_bind_null(owned, 3);
                run(owned);
            } else if (slot == 8) {
                sqlite3_bind_int(ordered, 1, id);
                run(ordered);
            } else if (slot < 11) {
                sqlite3_bind_int(wished, 1, id);
                run(wished);
            } else if (slot < 13) {
                sqlite3_bind_int(owned, 1, 2);
                sqlite3_bind_int(owned, 2, id);
                sqlite3_bind_null(owned, 3);
                run(owned);
            }
        }
        for (sqlite3_stmt *stmt : {disc, owned, ordered, wished})
            sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return file;
    }();
    return path;
}

std::string TodayIso() { return COleDateTime::GetToday().ToIsoText(); }

// Folds the six counts and the unclassified rest (all minus owned, ordered and wished) into one
// digest, so both sides yield one number that differs if any count does.
std::uint64_t Answer(long all, long owned, long ordered, long wished, long loaned, long upcoming)
{
    CBenchDigest digest;
    for (const long n : {all, owned, ordered, wished, loaned, all - owned - ordered - wished, upcoming})
        digest.Add(static_cast<std::int64_t>(n));
    return digest.Value();
}

void ExplorerCountsQuill(benchmark::State &state)
{
    CQuillDatabase db;
    db.OpenCollectionFile(Collection(), CDbConnection::openShared);
    db.ApplyCollectionSettings();
    // Person 1 is the same person the baseline binds to ?1.
    db.SetCurrentPersonId(1);
    CQuillDatabase::CollectionCounts counts;
    for (auto _ : state) {
        counts = db.GetCollectionCounts();
        benchmark::DoNotOptimize(counts);
    }
    // The counters and the answer use the last iteration's counts.
    state.counters["discs"] = static_cast<double>(counts.all);
    state.counters["upcoming"] = static_cast<double>(counts.upcoming);
    // The answer digests the recomputed rest, not counts.unclassified, so this check is what ties
    // the engine's own unclassified figure to the other counts.
    if (counts.unclassified != counts.all - counts.owned - counts.ordered - counts.wished)
        state.SkipWithError("the unclassified discs are not the rest");
    ReportAnswer(state,
                 Answer(counts.all, counts.owned, counts.ordered, counts.wished, counts.loaned, counts.upcoming));
}

void ExplorerCountsBaseline(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(Collection().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    // One row of six scalar subqueries: ?1 is the person for the four person-filtered counts, and
    // ?2 is today's date, compared as text against the stored yyyy-mm-dd values.
    sqlite3_prepare_v2(db,
                       "SELECT (SELECT count(*) FROM dvd),"
                       " (SELECT count(*) FROM owneddvd WHERE personid = ?1),"
                       " (SELECT count(*) FROM ordereddvd WHERE personid = ?1),"
                       " (SELECT count(*) FROM wishlistdvd WHERE personid = ?1),"
                       " (SELECT count(*) FROM owneddvd WHERE personid = ?1 AND loanedtopersonid IS NOT NULL),"
                       " (SELECT count(*) FROM dvd WHERE releaseDate >= ?2)",
                       -1, &stmt, nullptr);
    const std::string today = TodayIso();
    // Bound once outside the loop: sqlite3_reset keeps bindings, so every iteration reruns the
    // same query.
    sqlite3_bind_int(stmt, 1, 1);
    sqlite3_bind_text(stmt, 2, today.c_str(), -1, SQLITE_TRANSIENT);
    // Zero-filled, so if the step never yields a row, the answer is made of zeros and differs from
    // the engine's.
    long counts[6] = {};
    for (auto _ : state) {
        if (sqlite3_step(stmt) == SQLITE_ROW)
            for (int i = 0; i < 6; ++i)
                counts[i] = static_cast<long>(sqlite3_column_int64(stmt, i));
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(counts);
    }
    state.counters["discs"] = static_cast<double>(counts[0]);
    state.counters["upcoming"] = static_cast<double>(counts[5]);
    ReportAnswer(state, Answer(counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

} // namespace

BENCHMARK(ExplorerCountsQuill)->Name("ExplorerCounts/quill")->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0));
BENCHMARK(ExplorerCountsBaseline)
    ->Name("ExplorerCounts/baseline")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(BenchMinTime(1.0));

int main(int argc, char **argv) { return RunRatioBenchmarks(argc, argv, {{"ExplorerCounts", 1.5}}); }

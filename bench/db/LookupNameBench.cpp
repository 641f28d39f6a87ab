// LookupName: 10,000 names created, then 10,000 found again in another letter
// case, against the least raw SQLite work that does the same: a prepared
// SELECT by name and a prepared INSERT, in the same transaction mode (one
// transaction around each batch of 10,000). Both sides' answer: the ids the
// last batch's names came back with.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "db/QuillDatabase.h"

namespace {

// Names per batch; each create iteration adds this many actor rows.
const int kNames = BenchSize(10000, 200);

// Builds kNames distinct names: 7919 is prime and not a factor of 100003, so i * 7919 % 100003
// differs for every i below 100003; i = 13 gives 102947 % 100003 = 2944, so "Known Actor 2944".
// With upper set, every letter is upper-cased, giving "KNOWN ACTOR 2944".
std::vector<std::string> MakeNames(const char *prefix, bool upper)
{
    std::vector<std::string> names;
    names.reserve(kNames);
    for (int i = 0; i < kNames; ++i) {
        std::string name = std::string(prefix) + " Actor " + std::to_string(i * 7919 % 100003);
        if (upper)
            for (char &c : name)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    return names;
}

std::string FreshCollection(const char *name)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    CSilentMessages silent;
    CQuillDatabase::CreateCollection(path, silent);
    return path;
}

// The raw counterpart of LookupName(name, true) on the actor list.
struct RawLookup {
    sqlite3 *db = nullptr;
    sqlite3_stmt *select = nullptr, *insert = nullptr;
    // Opens its own connection in WAL mode with full sync and prepares both statements once; they
    // are reused for every lookup until the destructor finalizes them before closing.
    explicit RawLookup(const std::string &path)
    {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "SELECT actorid FROM actor WHERE actorname = ? LIMIT 1", -1, &select, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO actor (actorname) VALUES (?)", -1, &insert, nullptr);
    }
    ~RawLookup()
    {
        sqlite3_finalize(select);
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    // Returns the id of the first row with this name, or inserts the name and returns the new row
    // id; -1 marks not found.
    long Lookup(const std::string &name)
    {
        // SQLITE_STATIC leaves the text in name's buffer, which stays alive through the step and
        // reset below.
        sqlite3_bind_text(select, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        long id = -1;
        if (sqlite3_step(select) == SQLITE_ROW)
            id = static_cast<long>(sqlite3_column_int64(select, 0));
        sqlite3_reset(select);
        if (id != -1)
            return id;
        sqlite3_bind_text(insert, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        // The new rowid is read from the connection, so nothing else may insert on it between the
        // step and this call.
        return static_cast<long>(sqlite3_last_insert_rowid(db));
    }
};

void CreateNamesQuill(benchmark::State &state)
{
    const std::string path = FreshCollection("bench_lookup_quill.dvd");
    CQuillDatabase db;
    db.OpenCollectionFile(path, CDbConnection::openShared);
    db.ApplyCollectionSettings();
    CDbIdNameSet *actors = db.ListSet(kindActor);
    int round = 0;
    CBenchDigest ids;
    for (auto _ : state) {
        // A fresh prefix each round (R0, R1 and so on) makes every name new, so each lookup
        // inserts rather than finds.
        const auto names = MakeNames(("R" + std::to_string(round++)).c_str(), false);
        ids = CBenchDigest();
        db.Connection().Begin();
        for (const std::string &name : names)
            ids.Add(static_cast<std::int64_t>(actors->LookupName(name, true) % (kNames + 1)));
        db.Connection().Commit();
    }
    ReportAnswer(state, ids.Value());
}

void CreateNamesBaseline(benchmark::State &state)
{
    const std::string path = FreshCollection("bench_lookup_raw.dvd");
    RawLookup raw(path);
    int round = 0;
    CBenchDigest ids;
    for (auto _ : state) {
        const auto names = MakeNames(("R" + std::to_string(round++)).c_str(), false);
        ids = CBenchDigest();
        // BEGIN IMMEDIATE takes the write lock at the start of the batch rather than at the first
        // insert.
        sqlite3_exec(raw.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const std::string &name : names)
            ids.Add(static_cast<std::int64_t>(raw.Lookup(name) % (kNames + 1)));
        sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ReportAnswer(state, ids.Value());
}

void FindNamesQuill(benchmark::State &state)
{
    const std::string path = FreshCollection("bench_find_quill.dvd");
    CQuillDatabase db;
    db.OpenCollectionFile(path, CDbConnection::openShared);
    db.ApplyCollectionSettings();
    CDbIdNameSet *actors = db.ListSet(kindActor);
    // Setup outside the timed loop: the mixed-case names are stored once, so the timed lookups use
    // the upper-case forms of names already present.
    db.Connection().Begin();
    for (const std::string &name : MakeNames("Known", false))
        actors->LookupName(name, true);
    db.Connection().Commit();
    const auto names = MakeNames("Known", true);
    CBenchDigest ids;
    for (auto _ : state) {
        ids = CBenchDigest();
        db.Connection().Begin();
        // Ids are digested as returned, so the answer depends on which rows the upper-case names
        // resolve to.
        for (const std::string &name : names)
            ids.Add(static_cast<std::int64_t>(actors->LookupName(name, true)));
        db.Connection().Commit();
    }
    ReportAnswer(state, ids.Value());
}

void FindNamesBaseline(benchmark::State &state)
{
    const std::string path = FreshCollection("bench_find_raw.dvd");
    RawLookup raw(path);
    sqlite3_exec(raw.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const std::string &name : MakeNames("Known", false))
        raw.Lookup(name);
    sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
    const auto names = MakeNames("Known", true);
    CBenchDigest ids;
    for (auto _ : state) {
        ids = CBenchDigest();
        sqlite3_exec(raw.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const std::string &name : names)
            ids.Add(static_cast<std::int64_t>(raw.Lookup(name)));
        sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ReportAnswer(state, ids.Value());
}

} // namespace

// Fixed iteration counts, since every create iteration grows the actor table by kNames rows, and a
// time-based count would change how large it ends.
BENCHMARK(CreateNamesQuill)->Name("CreateNames/quill")->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(5));
BENCHMARK(CreateNamesBaseline)
    ->Name("CreateNames/baseline")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(5));
// Timed by a minimum run time with repetitions, as each find iteration repeats the same lookups
// over the same setup.
BENCHMARK(FindNamesQuill)
    ->Name("FindNames/quill")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(BenchMinTime(0.3))
    ->Repetitions(BenchRepetitions(5));
BENCHMARK(FindNamesBaseline)
    ->Name("FindNames/baseline")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(BenchMinTime(0.3))
    ->Repetitions(BenchRepetitions(5));

int main(int argc, char **argv) { return RunRatioBenchmarks(argc, argv, {{"CreateNames", 1.5}, {"FindNames", 1.5}}); }

// AddOrUpdateFromInfo of 5,000 generated records against the least raw
// SQLite work that stores the same rows with the same durability: prepared
// statements, a name looked up and inserted when new, one transaction per
// record, write-ahead log with full sync. The sync to disk dominates both;
// "AddMoviesNoSync" runs the same pair without it, to show what the
// operation itself costs beside the raw statements. Both sides' answer: the
// number of rows in every table of the collection afterwards.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "db/QuillDatabase.h"
#include "db/SqliteConnection.h"
#include "db/ValueCodes.h"
#include "tests/db/GeneratedRecords.h"

namespace {

const int kRecords = BenchSize(5000, 50);
constexpr unsigned kSeed = 4711;

// The generator is seeded with kSeed, so both sides receive the same records in the same order.
// The records are made before any timing starts.
std::vector<CMovieFilterInfo> MakeRecords()
{
    CRecordGenerator generator(kSeed);
    std::vector<CMovieFilterInfo> records;
    records.reserve(kRecords);
    for (long i = 0; i < kRecords; ++i)
        records.push_back(generator.Next(i));
    return records;
}

// The row count of every table, in name order.
std::uint64_t TableRows(sqlite3 *db)
{
    CBenchDigest rows;
    sqlite3_stmt *tables = nullptr;
    // The tables are read in name order, so the digest is the same whenever the tables and their
    // counts are the same.
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &tables, nullptr);
    while (sqlite3_step(tables) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char *>(sqlite3_column_text(tables, 0));
        sqlite3_stmt *count = nullptr;
        // The name is double-quoted so that any table name forms a valid statement. A count that
        // fails adds -1 to the digest.
        sqlite3_prepare_v2(db, ("SELECT count(*) FROM \"" + name + "\"").c_str(), -1, &count, nullptr);
        rows.Add(name).Add(sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1);
        sqlite3_finalize(count);
    }
    sqlite3_finalize(tables);
    return rows.Value();
}

std::string FreshCollection(const char *name)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    CSilentMessages silent;
    // Both sides start each run from a new collection made by the program's own CreateCollection,
    // so they write into the same schema.
    CQuillDatabase::CreateCollection(path, silent);
    return path;
}

// The raw counterpart: every row of a record written by prepared statements.
class CRawAdder {
public:
    CRawAdder(const std::string &path, bool sync)
    {
        // The file is opened without SQLITE_OPEN_CREATE, so it must already exist; FreshCollection
        // makes it first.
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        // With synchronous FULL, each COMMIT below syncs to disk once. With OFF, the same
        // statements run without that sync.
        sqlite3_exec(m_db,
                     sync ? "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL"
                          : "PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF",
                     nullptr, nullptr, nullptr);
        // The owner row is looked up or inserted before any record, as the quill side does with
        // SetCurrentPersonId.
        m_person = NameId("person", "Me");
        m_findTitle = Prepare("SELECT movieid FROM movie WHERE title = ? LIMIT 1");
        m_movie = Prepare("INSERT INTO movie (title, year, rating, studioid, color) VALUES (?, ?, 255, ?, 1)");
        m_disc = Prepare("INSERT INTO dvd (releasestudioid, editionid, isbn, anamorphicallyenhanced, closedcaption, "
                         "thx, count, regioncode, videoformat, msrp) VALUES (?, ?, '', 0, 0, 0, 1, ?, 255, 0)");
        m_discMovie = Prepare("INSERT INTO dvdmovie (movieid, dvdid) VALUES (?, ?)");
        m_cast = Prepare("INSERT INTO movieactor (movieid, actorid, role, billingOrder) VALUES (?, ?, ?, ?)");
        m_audio = Prepare("INSERT INTO dvdaudio (dvdid, languageid, encoding) VALUES (?, ?, ?)");
        m_owned = Prepare("INSERT INTO owneddvd (personid, dvdid, purchaseprice, purchasestoreid) VALUES (?, ?, ?, ?)");
    }
    ~CRawAdder()
    {
        // Every statement passes through Prepare and is listed in m_statements. Finalizing all of
        // them first lets sqlite3_close release the connection instead of returning SQLITE_BUSY.
        for (sqlite3_stmt *stmt : m_statements)
            sqlite3_finalize(stmt);
        sqlite3_close(m_db);
    }

    void Add(const CMovieFilterInfo &info)
    {
        // IMMEDIATE takes the write lock at the start, and the whole record commits as one
        // transaction. This gives one transaction per record, as the comparison requires.
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        Text(m_findTitle, 1, info.m_strTitle);
        sqlite3_step(m_findTitle);
        sqlite3_reset(m_findTitle);
        const long studio = NameId("studio", info.m_strStudio);
        Text(m_movie, 1, info.m_strTitle);
        Text(m_movie, 2, info.m_strYear);
        sqlite3_bind_int64(m_movie, 3, studio);
        const long movieid = Insert(m_movie);
        sqlite3_bind_int64(m_disc, 1, NameId("studio", info.m_strDVDStudio));
        sqlite3_bind_int64(m_disc, 2, NameId("edition", info.m_strEdition));
        sqlite3_bind_int64(m_disc, 3, info.m_nRegionCode);
        const long dvdid = Insert(m_disc);
        Link(m_discMovie, movieid, dvdid);
        Links("moviedirector", "director", movieid, info.m_Directors);
        // m_Roles must hold at least as many entries as m_Actors. The billing order is the actor's
        // position, starting at 0.
        for (size_t i = 0; i < info.m_Actors.size(); ++i) {
            sqlite3_bind_int64(m_cast, 1, movieid);
            sqlite3_bind_int64(m_cast, 2, NameId("actor", info.m_Actors[i]));
            Text(m_cast, 3, info.m_Roles[i]);
            sqlite3_bind_int64(m_cast, 4, static_cast<long>(i));
            Insert(m_cast);
        }
        Links("moviecategory", "category", movieid, info.m_Categories);
        Links("movieproducer", "producer", movieid, info.m_Producers);
        Links("moviewriter", "writer", movieid, info.m_Writers);
        // The audio languages are indexed by the audio formats' positions, so that list must be at
        // least as long.
        for (size_t i = 0; i < info.m_AudioFormats.size(); ++i) {
            sqlite3_bind_int64(m_audio, 1, dvdid);
            sqlite3_bind_int64(m_audio, 2, NameId("language", info.m_AudioLanguages[i]));
            sqlite3_bind_int64(m_audio, 3, quill::AudioEncodingFromFreeText(info.m_AudioFormats[i]));
            Insert(m_audio);
        }
        Links("dvdsubtitle", "language", dvdid, info.m_Subtitles);
        Links("dvdfeature", "feature", dvdid, info.m_Features);
        sqlite3_bind_int64(m_owned, 1, m_person);
        sqlite3_bind_int64(m_owned, 2, dvdid);
        // A price that MoneyToHundredths cannot convert is stored as -1.
        sqlite3_bind_int64(m_owned, 3, quill::MoneyToHundredths(info.m_fPurchasePrice).value_or(-1));
        sqlite3_bind_int64(m_owned, 4, NameId("store", info.m_strPurchasePlace));
        Insert(m_owned);
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    struct ListStatements {
        sqlite3_stmt *find, *add;
    };
    struct LinkStatement {
        std::string table;
        sqlite3_stmt *add;
    };

    sqlite3_stmt *Prepare(const std::string &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr);
        m_statements.push_back(stmt);
        return stmt;
    }
    static void Text(sqlite3_stmt *stmt, int index, const std::string &text)
    {
        // SQLITE_STATIC means SQLite does not copy the text. The string must stay valid until the
        // statement is stepped, as the record's and the caller's strings do within Add.
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    long Insert(sqlite3_stmt *stmt)
    {
        // sqlite3_reset keeps the bindings and the connection's last insert rowid, so the new
        // row's id is read after the reset.
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return static_cast<long>(sqlite3_last_insert_rowid(m_db));
    }
    void Link(sqlite3_stmt *stmt, long owner, long linked)
    {
        sqlite3_bind_int64(stmt, 1, owner);
        sqlite3_bind_int64(stmt, 2, linked);
        Insert(stmt);
    }
    void Links(const std::string &table, const std::string &list, long owner, const CStringList &names)
    {
        // map::operator[] value-initializes the pointer to null, so each link table's statement is
        // prepared on its first use. The statement inserts into the table's columns in declared
        // order, owner first.
        sqlite3_stmt *&add = m_links[table];
        if (!add)
            add = Prepare("INSERT INTO " + table + " VALUES (?, ?)");
        for (const std::string &name : names)
            Link(add, owner, NameId(list, name));
    }
    // The id of a name in a list, inserted when new.
    long NameId(const std::string &list, const std::string &name)
    {
        // A new entry's find and add pointers start out null, so each list's pair is prepared
        // once. For example, list "studio" gets "SELECT studioid FROM studio WHERE studioname = ?
        // LIMIT 1".
        ListStatements &s = m_lists[list];
        if (!s.find) {
            s.find = Prepare("SELECT " + list + "id FROM " + list + " WHERE " + list + "name = ? LIMIT 1");
            s.add = Prepare("INSERT INTO " + list + " (" + list + "name) VALUES (?)");
        }
        Text(s.find, 1, name);
        long id = -1;
        if (sqlite3_step(s.find) == SQLITE_ROW)
            id = static_cast<long>(sqlite3_column_int64(s.find, 0));
        sqlite3_reset(s.find);
        // A name already present returns its id without an insert. A repeated name therefore costs
        // one lookup per use.
        if (id != -1)
            return id;
        Text(s.add, 1, name);
        return Insert(s.add);
    }

public:
    sqlite3 *Handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    long m_person = -1;
    std::vector<sqlite3_stmt *> m_statements;
    std::map<std::string, ListStatements> m_lists;
    std::map<std::string, sqlite3_stmt *> m_links;
    sqlite3_stmt *m_findTitle, *m_movie, *m_disc, *m_discMovie, *m_cast, *m_audio, *m_owned;
};

void AddMoviesQuill(benchmark::State &state)
{
    const std::vector<CMovieFilterInfo> records = MakeRecords();
    const CQuillDatabase::AddFromInfoSettings settings;
    // Opening and closing (which checkpoints the log) stay out of the timing.
    std::unique_ptr<CQuillDatabase> db;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration's database is closed before FreshCollection reuses the same path,
        // and that close stays outside the timing.
        db.reset();
        const std::string path = FreshCollection("bench_addmovie_quill.dvd");
        db = std::make_unique<CQuillDatabase>();
        db->OpenCollectionFile(path, CDbConnection::openShared);
        db->ApplyCollectionSettings();
        // Argument 0 is the NoSync run. It turns off the sync that ApplyCollectionSettings left in
        // place.
        if (!state.range(0))
            db->Connection().Execute("PRAGMA synchronous = OFF");
        db->SetCurrentPersonId(db->ListSet(kindPerson)->LookupName("Me", true));
        state.ResumeTiming();
        for (const CMovieFilterInfo &record : records) {
            // Each record is copied inside the timing, and the baseline makes the same copy.
            CMovieFilterInfo info = record;
            long movieid = -1, dvdid = -1;
            if (!db->AddOrUpdateFromInfo(info, movieid, dvdid, true, settings)) {
                state.SkipWithError("a record was not added");
                break;
            }
        }
    }
    // The database left open by the last iteration supplies the row counts that are compared with
    // the baseline's.
    if (db)
        ReportAnswer(state, TableRows(db->FileConnection()->Handle()));
    db.reset();
    // This reports kRecords per iteration as a rate over the measured time.
    state.counters["records/s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
}

void AddMoviesBaseline(benchmark::State &state)
{
    const std::vector<CMovieFilterInfo> records = MakeRecords();
    std::unique_ptr<CRawAdder> raw;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous adder is destroyed first, which finalizes its statements and closes the
        // file before the path is reused.
        raw.reset();
        raw = std::make_unique<CRawAdder>(FreshCollection("bench_addmovie_raw.dvd"), state.range(0) != 0);
        state.ResumeTiming();
        for (const CMovieFilterInfo &record : records) {
            CMovieFilterInfo info = record; // the same copy the quill side makes
            raw->Add(info);
        }
    }
    if (raw)
        ReportAnswer(state, TableRows(raw->Handle()));
    raw.reset();
    state.counters["records/s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// The synced runs take one iteration each, because every record pays a sync to disk.
BENCHMARK(AddMoviesQuill)->Name("AddMovies/quill")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(AddMoviesBaseline)
    ->Name("AddMovies/baseline")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(AddMoviesQuill)
    ->Name("AddMoviesNoSync/quill")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(3))
    ->UseRealTime();
BENCHMARK(AddMoviesBaseline)
    ->Name("AddMoviesNoSync/baseline")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(3))
    ->UseRealTime();

// Only the "AddMovies" pair is given a ratio target here, 2.0.
int main(int argc, char **argv) { return RunRatioBenchmarks(argc, argv, {{"AddMovies", 2.0}}); }

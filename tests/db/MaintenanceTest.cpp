/*
 * Tests compaction and repair of a collection file (CompactCollectionFile, RepairCollectionFile,
 * CompactionReport) on real files in a temporary directory. MakeCollection builds a collection and
 * Count reads one value back through a fresh connection. CRawConnection, Doctor and DamageRootPage
 * tamper with a file below the program's own layer, and SchemaOf lists what a file defines.
 * CScriptedMessages stands in for the user: it logs each message and answers questions from its
 * choices, and CQuestionHook runs a callback while compaction waits for an answer. Repair tests
 * check what is kept, what is reported lost, the resulting schema, and that id counters stay ahead
 * of old ids.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/Maintenance.h"
#include "db/QuillDatabase.h"
#include "db/SqlDialect.h"
#include "db/SqliteConnection.h"

namespace {

// A collection with `movies` movies, of which every second one is deleted
// again, so that compaction has pages to give back.
std::string MakeCollection(const CTempDir &dir, int movies, bool deleteHalf)
{
    const std::string path = dir.File("c.dvd");
    CQuillDatabase db;
    EXPECT_TRUE(CreateAndOpen(db, path));
    // All inserts and the delete go into one transaction, committed once at the end.
    CDbTransaction transaction(db.Connection());
    for (int i = 0; i < movies; ++i)
        db.MovieSet().AddMovie("Movie number " + std::to_string(i) + std::string(200, 'x'), std::string("1999"), 90, 1,
                               -1, -1, -1, 1);
    if (deleteHalf)
        db.Connection().Execute("DELETE FROM movie WHERE movieid % 2 = 0");
    transaction.Commit();
    return path;
}

long long Count(const std::string &path, const std::string &sql)
{
    CSqliteConnection db;
    // -1 means the file could not be opened; no test expects -1, so that case shows up as a
    // mismatch.
    return db.Open(path, CDbConnection::openShared, true) ? db.QueryValue(sql).AsInt(-1) : -1;
}

// A connection as any other program could open it: the plain engine, no
// protective options, and no waiting for another connection's lock.
class CRawConnection {
public:
    explicit CRawConnection(const std::string &path)
    {
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        // A zero busy timeout makes any access to a locked file fail at once with SQLITE_BUSY
        // instead of waiting, which is the result AnotherConnectionOpenedMeanwhileLosesNothing
        // expects.
        sqlite3_busy_timeout(m_db, 0);
    }
    ~CRawConnection() { sqlite3_close(m_db); }
    // Not copyable: the destructor closes the handle, so a copy would close it a second time.
    CRawConnection(const CRawConnection &) = delete;
    CRawConnection &operator=(const CRawConnection &) = delete;
    // Returns SQLite's result code; sql may hold several statements separated by semicolons, which
    // run in order.
    int Exec(const std::string &sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr); }
    std::string Error() const { return sqlite3_errmsg(m_db); }

private:
    sqlite3 *m_db = nullptr;
};

// Rewrites the definitions the file keeps of its own tables.
void Doctor(const std::string &path, const std::string &sql)
{
    CRawConnection db(path);
    // writable_schema lets UPDATE change the CREATE text stored in sqlite_master without touching
    // the table's data, so callers pass only the UPDATE.
    ASSERT_EQ(db.Exec("PRAGMA writable_schema = ON; " + sql), SQLITE_OK) << db.Error();
}

// Fills the page that holds the start of `table` with garbage.
void DamageRootPage(const std::string &path, const std::string &table)
{
    long long page = 0, pageSize = 0;
    {
        // Scoped so the connection is closed before the file's bytes are rewritten beneath it.
        CSqliteConnection db;
        ASSERT_TRUE(db.Open(path));
        pageSize = db.QueryValue("PRAGMA page_size").AsInt();
        // Pages are numbered from 1, which is why the offset below is (page - 1) * pageSize.
        page = db.QueryValue("SELECT rootpage FROM sqlite_master WHERE name = ?", {CDbValue(table)}).AsInt();
        ASSERT_GT(page, 0);
    }
    std::string bytes = ReadFileBytes(path);
    // Only that one page is overwritten; every other byte of the file stays as it was.
    for (long long i = 0; i < pageSize; ++i)
        bytes[(page - 1) * pageSize + i] = static_cast<char>(0x5A ^ i);
    WriteFileBytes(path, bytes);
}

// The file's tables, indexes, views and triggers as written in it.
std::vector<std::string> SchemaOf(const std::string &path)
{
    CSqliteConnection db;
    EXPECT_TRUE(db.Open(path, CDbConnection::openShared, true));
    std::vector<std::string> schema;
    std::unique_ptr<CDbStatement> rows =
        db.Prepare("SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM sqlite_master ORDER BY type, name");
    while (rows && rows->Step())
        schema.push_back(rows->GetText(0));
    return schema;
}

// With 1000 of 2000 movies deleted there is space to give back. With no .bak present, compaction
// asks nothing and shows only the results message.
TEST(Compact, ReplacesTheFileKeepsABackupAndReportsTheSizes)
{
    CTempDir dir;
    const std::string path = MakeCollection(dir, 2000, true);
    const auto before = std::filesystem::file_size(path);
    CScriptedMessages ui;
    ASSERT_TRUE(CompactCollectionFile(path, ui));
    ASSERT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(ui.log[0].caption, "Compact database - Results");
    EXPECT_NE(ui.log[0].text.find("You saved"), std::string::npos);
    EXPECT_NE(ui.log[0].text.find("backed up as\n  " + path + ".bak"), std::string::npos);
    EXPECT_LT(std::filesystem::file_size(path), before);
    // The backup has the original's size, the compacted file is smaller, and no .tmp file is left
    // behind.
    EXPECT_EQ(std::filesystem::file_size(path + ".bak"), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(Count(path, "SELECT count(*) FROM movie"), 1000);
    // Compaction keeps every movie that was left and the 14 categories a new collection holds.
    EXPECT_EQ(Count(path, "SELECT count(*) FROM category"), 14);
}

// An existing backup triggers a question with three outcomes. With no answer scripted, compaction
// aborts and leaves both files untouched. No compacts but keeps the older backup. Yes replaces the
// backup with the file as it was just before.
TEST(Compact, AnExistingBackupIsReplacedDroppedOrKeptAsTheUserSays)
{
    CTempDir dir;
    const std::string path = MakeCollection(dir, 10, false);
    const std::string bak = path + ".bak";
    WriteFileBytes(bak, "an older backup");
    const std::string original = ReadFileBytes(path);
    CScriptedMessages cancel;
    EXPECT_FALSE(CompactCollectionFile(path, cancel));
    ASSERT_EQ(cancel.log.size(), 2u);
    EXPECT_EQ(cancel.log[0].text, "Backup file " + bak + " already exists.  Overwrite?");
    EXPECT_EQ(cancel.log[0].caption, "Create backup");
    EXPECT_EQ(cancel.log[1].text, "Database compaction aborted.");
    EXPECT_TRUE(ReadFileBytes(path) == original);
    EXPECT_EQ(ReadFileBytes(bak), "an older backup");

    CScriptedMessages no;
    no.choices = {IUserMessages::answerNo};
    ASSERT_TRUE(CompactCollectionFile(path, no));
    // Even after No, the report names the .bak path, which still holds the older backup.
    EXPECT_NE(no.Messages().back().find("backed up as\n  " + bak), std::string::npos);
    EXPECT_EQ(ReadFileBytes(bak), "an older backup");
    EXPECT_EQ(Count(path, "SELECT count(*) FROM movie"), 10);

    CScriptedMessages yes;
    yes.choices = {IUserMessages::answerYes};
    const std::string current = ReadFileBytes(path);
    ASSERT_TRUE(CompactCollectionFile(path, yes)) << (yes.log.empty() ? "" : yes.log.back().text);
    EXPECT_EQ(ReadFileBytes(bak), current);
}

// Sizes are shown in K by integer division by 1024, and the percentage is taken of the original
// size. 1048576 to 524288 gives 1024K, 512K and 50% saved. 1000 to 1500 gives 0K, 1K and a 50%
// loss. 3000 to 2999 rounds down to 0% saved.
TEST(Compact, ReportTable)
{
    EXPECT_EQ(CompactionReport(1048576, 524288, "/c/x.dvd.bak"),
              "Original file was 1024K\nNew file is 512K\nYou saved 50%\n\nThe original database was backed up as\n"
              "  /c/x.dvd.bak");
    EXPECT_EQ(CompactionReport(1000, 1500, "b"),
              "Original file was 0K\nNew file is 1K\nWhoops, you lost 50%\n\nThe original database was backed up as\n"
              "  b");
    EXPECT_NE(CompactionReport(3000, 2999, "b").find("You saved 0%"), std::string::npos);
}

// While the program holds the collection open, compaction fails with one open error and creates
// neither a backup nor a temporary file.
TEST(Compact, RefusesAFileTheProgramHasOpen)
{
    CTempDir dir;
    const std::string path = MakeCollection(dir, 10, false);
    CQuillDatabase open;
    ASSERT_TRUE(open.OpenCollectionFile(path, CDbConnection::openShared));
    ASSERT_TRUE(open.ApplyCollectionSettings());
    // The query confirms the open connection really reads the file before compaction is tried.
    EXPECT_EQ(open.Connection().QueryValue("SELECT count(*) FROM movie").AsInt(), 10);
    CScriptedMessages ui;
    EXPECT_FALSE(CompactCollectionFile(path, ui));
    ASSERT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(ui.log[0].caption, "Error during database open");
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// Answers the backup question and runs `during` first: the compaction is
// under way when the question comes.
class CQuestionHook : public CScriptedMessages {
public:
    std::function<void()> during;
    // during runs before the scripted answer is returned, so it acts while the compaction is under
    // way.
    Answer AskYesNoCancel(const std::string &text, const std::string &caption) override
    {
        if (during)
            during();
        return CScriptedMessages::AskYesNoCancel(text, caption);
    }
};

// A second connection that opens the file during compaction must be refused. Afterwards it must
// still write into the compacted file, and the result must pass integrity_check.
TEST(Compact, AnotherConnectionOpenedMeanwhileLosesNothing)
{
    CTempDir dir;
    const std::string path = MakeCollection(dir, 10, false);
    // An existing backup makes compaction ask its question, which is when the hook opens the other
    // connection.
    WriteFileBytes(path + ".bak", "an older backup");
    std::unique_ptr<CRawConnection> other;
    int during = SQLITE_OK;
    CQuestionHook ui;
    ui.choices = {IUserMessages::answerYes};
    ui.during = [&] {
        other = std::make_unique<CRawConnection>(path);
        during = other->Exec("INSERT INTO movie (title) VALUES ('During')");
    };
    ASSERT_TRUE(CompactCollectionFile(path, ui)) << ui.log.back().text;
    ASSERT_TRUE(other);
    // The file is the compaction's alone while it works ...
    EXPECT_EQ(during, SQLITE_BUSY);
    // ... and the other connection's next write lands in the compacted file,
    // with its journal intact.
    ASSERT_EQ(other->Exec("INSERT INTO movie (title) VALUES ('After')"), SQLITE_OK) << other->Error();
    other.reset();
    // Counts 1 only if the insert during compaction went through; the SQLITE_BUSY expectation
    // above is what requires it to have failed.
    EXPECT_EQ(Count(path, "SELECT count(*) FROM movie WHERE title = 'During'"), during == SQLITE_OK ? 1 : 0);
    EXPECT_EQ(Count(path, "SELECT count(*) FROM movie WHERE title = 'After'"), 1);
    // integrity_check returns a single "ok" row only when it finds nothing wrong.
    EXPECT_EQ(Count(path, "SELECT count(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
}

// An undamaged file still gets the success message, and no .damaged.bak is written.
TEST(Repair, ASoundFileIsLeftAlone)
{
    CTempDir dir;
    const std::string path = MakeCollection(dir, 10, false);
    CScriptedMessages ui;
    EXPECT_TRUE(RepairCollectionFile(path, ui));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{
                                 "The repair appears to be successful.\nCompacting the database is also recommended."});
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged.bak"));
}

TEST(Repair, ADamagedFileIsRebuiltFromWhatCanBeRead)
{
    CTempDir dir;
    const std::string path = MakeCollection(dir, 3000, false);
    long long page = 0, pageSize = 0;
    {
        CSqliteConnection db;
        ASSERT_TRUE(db.Open(path));
        pageSize = db.QueryValue("PRAGMA page_size").AsInt();
        // The 21st leaf page of movie in page order is picked. A leaf holds only rows, so garbling
        // it loses those rows and leaves the rest of the 3000 reachable.
        page = db.QueryValue("SELECT pageno FROM dbstat WHERE name = 'movie' AND pagetype = 'leaf' "
                             "ORDER BY pageno LIMIT 1 OFFSET 20")
                   .AsInt();
        ASSERT_GT(page, 0);
    }
    std::string bytes = ReadFileBytes(path);
    for (long long i = 0; i < pageSize; ++i)
        bytes[(page - 1) * pageSize + i] = static_cast<char>(0xA5 ^ i);
    WriteFileBytes(path, bytes);

    CScriptedMessages ui;
    ASSERT_TRUE(RepairCollectionFile(path, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    const std::string report = ui.Messages()[0];
    EXPECT_NE(report.find("movie: "), std::string::npos) << report;
    EXPECT_NE(report.find("The damaged original was kept as\n  " + path + ".damaged.bak"), std::string::npos);
    // The damaged pages are kept as they were; only the header changed, to
    // say the file no longer keeps a log.
    EXPECT_TRUE(ReadFileBytes(path + ".damaged.bak").substr(100) == bytes.substr(100));
    EXPECT_EQ(Count(path, "SELECT count(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
    const long long movies = Count(path, "SELECT count(*) FROM movie");
    // Between 2500 and 3000: one page of rows is lost and the rest are recovered.
    EXPECT_GT(movies, 2500);
    EXPECT_LT(movies, 3000);
    EXPECT_EQ(Count(path, "SELECT count(*) FROM category"), 14);
    // Ids keep counting where they stopped.
    CQuillDatabase db;
    ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared));
    // The next id is 3001, one past the highest id ever given out, even if the last movies were
    // among those lost.
    EXPECT_EQ(db.MovieSet().AddMovie("After the repair", std::nullopt, -1, -1, -1, -1, -1, -1), 3001);
}

// A row the real schema forbids is slipped in. The stored definition is loosened to allow a NULL
// color, the row is inserted, and the definition is restored. The rebuild then refuses that row
// and reports it as lost.
TEST(Repair, RowsTheRebuiltFileCannotTakeAreReportedLost)
{
    CTempDir dir;
    const std::string path = MakeCollection(dir, 10, false);
    // A damaged row: a movie without its colour, which the column forbids.
    const auto setMovieTable = [&](const std::string &sql) {
        Doctor(path, "UPDATE sqlite_master SET sql = " + quill::SqlQuote(sql) + " WHERE name = 'movie'");
    };
    std::string sound;
    {
        CSqliteConnection db;
        ASSERT_TRUE(db.Open(path));
        sound = db.QueryValue("SELECT sql FROM sqlite_master WHERE name = 'movie'").AsText();
    }
    const std::string notNull = "\"color\" BOOLEAN NOT NULL DEFAULT 0";
    ASSERT_NE(sound.find(notNull), std::string::npos);
    setMovieTable(std::string(sound).replace(sound.find(notNull), notNull.size(), "\"color\" BOOLEAN"));
    {
        CSqliteConnection db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.Execute("INSERT INTO movie (title, color) VALUES ('Colourless', NULL)"));
    }
    setMovieTable(sound);

    CScriptedMessages ui;
    ASSERT_TRUE(RepairCollectionFile(path, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    // 11 rows were read, 1 was refused and 10 were kept.
    EXPECT_NE(ui.Messages()[0].find("movie: 1 of 11 rows lost"), std::string::npos) << ui.Messages()[0];
    EXPECT_EQ(Count(path, "SELECT count(*) FROM movie"), 10);
}

// A file that is not a SQLite database is refused with one error, and its bytes are left exactly
// as they were.
TEST(Repair, RefusesAFileThatIsNoDatabase)
{
    CTempDir dir;
    const std::string path = dir.File("text.dvd");
    WriteFileBytes(path, "just some text");
    CScriptedMessages ui;
    EXPECT_FALSE(RepairCollectionFile(path, ui));
    ASSERT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(ui.log[0].caption, "Error during database repair");
    EXPECT_EQ(ReadFileBytes(path), "just some text");
}

} // namespace

namespace {

// Runs for a current file and a version 0 file. After foreign objects, a reshaped actor table and
// extra statements in a stored definition are added, the repaired file's schema must equal that of
// a fresh file made the same way, and the known rows must survive.
TEST(Repair, TheRebuiltFileHasTheProgramsSchemaNotTheFiles)
{
    using Create = bool (*)(const std::string &);
    // A lambda with no captures converts to the same function pointer type as CreateVersion0File,
    // so both can go in one list.
    const Create current = [](const std::string &path) {
        CQuillDatabase db;
        return CreateAndOpen(db, path);
    };
    for (const Create create : {current, &CreateVersion0File}) {
        SCOPED_TRACE(create == current ? "current file" : "version 0 file");
        CTempDir dir;
        // fresh gives the schema to compare against; leak is the file the extra statements in
        // category's definition would create.
        const std::string path = dir.File("c.dvd"), fresh = dir.File("fresh.dvd"), leak = dir.File("leak.db");
        ASSERT_TRUE(create(path));
        ASSERT_TRUE(create(fresh));
        // Somebody else's table, view and trigger; an actor table with its
        // columns reordered, one unknown and one missing; a table definition
        // that carries more statements than its own.
        {
            CRawConnection db(path);
            ASSERT_EQ(db.Exec("CREATE TABLE notours (x); INSERT INTO notours VALUES (1);"
                              "CREATE VIEW moviecount AS SELECT count(*) FROM movie;"
                              "CREATE TRIGGER wipe AFTER INSERT ON dvd BEGIN DELETE FROM movie; END;"
                              "DROP TABLE actor;"
                              "CREATE TABLE actor (secret TEXT, actorname VARCHAR(255), "
                              "  actorid INTEGER PRIMARY KEY AUTOINCREMENT);"
                              "INSERT INTO actor VALUES ('s', 'Ann Actor', 7);"
                              "INSERT INTO category (categoryname) VALUES ('Kept')"),
                      SQLITE_OK)
                << db.Error();
        }
        // Appends an ATTACH and a CREATE to category's stored definition. The test expects leak.db
        // not to exist afterwards, so the repair must not run those statements.
        Doctor(path, "UPDATE sqlite_master SET sql = sql || '; ATTACH ''" + leak +
                         "'' AS leak; CREATE TABLE leak.t (x)' WHERE name = 'category'");
        // A garbled root page makes the file damaged, so the repair has to rebuild it.
        DamageRootPage(path, "dvdmedia");

        CScriptedMessages ui;
        ASSERT_TRUE(RepairCollectionFile(path, ui));
        ASSERT_EQ(ui.Messages().size(), 1u);
        // The foreign table is named in the report, and the schema comparison shows that notours,
        // moviecount and wipe are gone.
        EXPECT_NE(ui.Messages()[0].find("notours"), std::string::npos) << ui.Messages()[0];
        EXPECT_FALSE(std::filesystem::exists(leak));
        EXPECT_EQ(SchemaOf(path), SchemaOf(fresh));
        // The reordered actor table's row is carried over by column name: id 7 keeps its name, and
        // the unknown secret column is dropped.
        EXPECT_EQ(Count(path, "SELECT count(*) FROM actor WHERE actorid = 7 AND actorname = 'Ann Actor'"), 1);
        EXPECT_EQ(Count(path, "SELECT count(*) FROM category WHERE categoryname = 'Kept'"), 1);
    }
}

// Three movies on three discs, each disc owned; then the disc rows (and
// with them perhaps the id counters) are lost.
TEST(Repair, IdsNeverComeBackAndLinksToLostDiscsGo)
{
    // Runs once with the sqlite_sequence counters readable and once with them damaged as well;
    // either way the next disc id must be 4.
    for (const bool countersLost : {false, true}) {
        SCOPED_TRACE(countersLost ? "counters lost too" : "counters readable");
        CTempDir dir;
        const std::string path = dir.File("c.dvd");
        {
            CQuillDatabase db;
            ASSERT_TRUE(CreateAndOpen(db, path));
            const long me = db.ListSet(kindPerson)->AddName("Me");
            for (int i = 1; i <= 3; ++i) {
                const long movie =
                    db.MovieSet().AddMovie("Movie " + std::to_string(i), std::nullopt, -1, -1, -1, -1, -1, -1);
                const long dvd = db.DVDSet().AddDisc(DiscValues{});
                ASSERT_EQ(dvd, i);
                ASSERT_TRUE(db.DVDMovieSet().AddLink(movie, dvd));
                ASSERT_TRUE(db.Connection().Execute("INSERT INTO owneddvd (dvdid, personid) VALUES (" +
                                                    std::to_string(dvd) + ", " + std::to_string(me) + ")"));
            }
        }
        // Losing every dvd row leaves each dvdmovie and owneddvd row pointing at no disc, and the
        // repair drops and reports all of them.
        DamageRootPage(path, "dvd");
        if (countersLost)
            DamageRootPage(path, "sqlite_sequence");

        CScriptedMessages ui;
        ASSERT_TRUE(RepairCollectionFile(path, ui));
        ASSERT_EQ(ui.Messages().size(), 1u);
        const std::string report = ui.Messages()[0];
        EXPECT_NE(report.find("dvdmovie: 3 of 3 rows lost"), std::string::npos) << report;
        EXPECT_NE(report.find("owneddvd: 3 of 3 rows lost"), std::string::npos) << report;
        EXPECT_EQ(Count(path, "SELECT count(*) FROM dvdmovie"), 0);
        EXPECT_EQ(Count(path, "SELECT count(*) FROM owneddvd"), 0);
        EXPECT_EQ(Count(path, "SELECT count(*) FROM movie"), 3);

        CQuillDatabase db;
        ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared));
        const long dvd = db.DVDSet().AddDisc(DiscValues{});
        // 4, not 1: the ids 1 to 3 are not reused even though their rows, and in one round the
        // counter too, are gone.
        EXPECT_EQ(dvd, 4);
        // Movie 1 survived the repair, so a new link to it is accepted.
        EXPECT_TRUE(db.DVDMovieSet().AddLink(1, dvd));
        EXPECT_EQ(db.MovieSet().AddMovie("Movie 4", std::nullopt, -1, -1, -1, -1, -1, -1), 4);
    }
}

// Ids at the 64-bit maximum must not leave the rebuilt counters with no room, so new rows still
// get ids after the repair.
TEST(Repair, IdsBeyondTheKeysTypeLeaveRoomForNewRows)
{
    CTempDir dir;
    const std::string path = dir.File("c.dvd");
    {
        CQuillDatabase db;
        ASSERT_TRUE(CreateAndOpen(db, path));
        const long movie = db.MovieSet().AddMovie("Movie", std::nullopt, -1, -1, -1, -1, -1, -1);
        const long dvd = db.DVDSet().AddDisc(DiscValues{});
        ASSERT_TRUE(db.DVDMovieSet().AddLink(movie, dvd));
        // A link naming a movie no id reaches (removed as it names no movie),
        // one of a kept movie naming such a category, and such an actor
        // counter.
        ASSERT_TRUE(db.Connection().Execute("INSERT INTO dvdmovie (dvdid, movieid) VALUES (2, 9223372036854775807)"));
        ASSERT_TRUE(
            db.Connection().Execute("INSERT INTO moviecategory (movieid, categoryid) VALUES (1, 9223372036854775807)"));
        ASSERT_TRUE(db.Connection().Execute("INSERT INTO actor (actorname) VALUES ('A')"));
        ASSERT_TRUE(
            db.Connection().Execute("UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'actor'"));
    }
    // A garbled root page of feature makes the repair rebuild the file.
    DamageRootPage(path, "feature");

    CScriptedMessages ui;
    ASSERT_TRUE(RepairCollectionFile(path, ui));
    // Only the real link remains; the one naming the maximum movie id was dropped because that
    // movie does not exist.
    EXPECT_EQ(Count(path, "SELECT count(*) FROM dvdmovie"), 1);
    CQuillDatabase db;
    ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared));
    EXPECT_EQ(db.MovieSet().AddMovie("Next", std::nullopt, -1, -1, -1, -1, -1, -1), 2) << db.GetErrorText();
    // 15 follows the 14 categories a new collection has. The actor counter, which had been at the
    // maximum, yields 2 after the one actor.
    EXPECT_EQ(db.AddListItem(kindCategory, "New category"), 15) << db.GetErrorText();
    EXPECT_EQ(db.AddListItem(kindActor, "B"), 2) << db.GetErrorText();
}

} // namespace

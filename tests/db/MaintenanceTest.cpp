#include <gtest/gtest.h>

#include <filesystem>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/Maintenance.h"
#include "db/QuillDatabase.h"

namespace {

// A collection with `movies` movies, of which every second one is deleted
// again, so that compaction has pages to give back.
std::string MakeCollection(const CTempDir &dir, int movies, bool deleteHalf)
{
    const std::string path = dir.File("c.dvd");
    CQuillDatabase db;
    EXPECT_TRUE(CreateAndOpen(db, path));
    CDbTransaction transaction(db);
    for (int i = 0; i < movies; ++i)
        db.MovieSet().AddMovie("Movie number " + std::to_string(i) + std::string(200, 'x'), std::string("1999"), 90,
                               1, -1, -1, -1, 1);
    if (deleteHalf)
        db.Execute("DELETE FROM movie WHERE movieid % 2 = 0");
    transaction.Commit();
    return path;
}

long long Count(const std::string &path, const char *sql)
{
    CDbConnection db;
    return db.Open(path, CDbConnection::openShared, true) ? db.QueryValue(sql).AsInt(-1) : -1;
}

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
    EXPECT_EQ(std::filesystem::file_size(path + ".bak"), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(Count(path, "SELECT count(*) FROM movie"), 1000);
    EXPECT_EQ(Count(path, "SELECT count(*) FROM category"), 14);
}

TEST(Compact, AnExistingBackupIsReplacedDroppedOrKeptAsTheUserSays)
{
    CTempDir dir;
    const std::string path = MakeCollection(dir, 10, false);
    const std::string bak = path + ".bak";
    WriteFileBytes(bak, "an older backup");
    CScriptedMessages cancel;
    EXPECT_FALSE(CompactCollectionFile(path, cancel));
    ASSERT_EQ(cancel.log.size(), 2u);
    EXPECT_EQ(cancel.log[0].text, "Backup file " + bak + " already exists.  Overwrite?");
    EXPECT_EQ(cancel.log[0].caption, "Create backup");
    EXPECT_EQ(cancel.log[1].text, "Database compaction aborted.");
    EXPECT_TRUE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(Count(path, "SELECT count(*) FROM movie"), 10);

    CScriptedMessages no;
    no.choices = {IUserMessages::answerNo};
    ASSERT_TRUE(CompactCollectionFile(path, no));
    EXPECT_NE(no.Messages().back().find("backed up as\n  " + bak), std::string::npos);
    EXPECT_EQ(ReadFileBytes(bak), "an older backup");
    EXPECT_EQ(Count(path, "SELECT count(*) FROM movie"), 10);

    CScriptedMessages yes;
    yes.choices = {IUserMessages::answerYes};
    const std::string current = ReadFileBytes(path);
    ASSERT_TRUE(CompactCollectionFile(path, yes)) << (yes.log.empty() ? "" : yes.log.back().text);
    EXPECT_EQ(ReadFileBytes(bak), current);
}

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

TEST(Compact, RefusesAFileTheProgramHasOpen)
{
    CTempDir dir;
    const std::string path = MakeCollection(dir, 10, false);
    CQuillDatabase open;
    ASSERT_TRUE(open.OpenCollectionFile(path, CDbConnection::openShared));
    ASSERT_TRUE(open.ApplyCollectionSettings());
    EXPECT_EQ(open.QueryValue("SELECT count(*) FROM movie").AsInt(), 10);
    CScriptedMessages ui;
    EXPECT_FALSE(CompactCollectionFile(path, ui));
    ASSERT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(ui.log[0].caption, "Error during database open");
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(Repair, ASoundFileIsLeftAlone)
{
    CTempDir dir;
    const std::string path = MakeCollection(dir, 10, false);
    CScriptedMessages ui;
    EXPECT_TRUE(RepairCollectionFile(path, ui));
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{"The repair appears to be successful.\nCompacting the database is also recommended."});
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged.bak"));
}

TEST(Repair, ADamagedFileIsRebuiltFromWhatCanBeRead)
{
    CTempDir dir;
    const std::string path = MakeCollection(dir, 3000, false);
    long long page = 0, pageSize = 0;
    {
        CDbConnection db;
        ASSERT_TRUE(db.Open(path));
        pageSize = db.QueryValue("PRAGMA page_size").AsInt();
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
    EXPECT_EQ(ReadFileBytes(path + ".damaged.bak"), bytes);
    EXPECT_EQ(Count(path, "SELECT count(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
    const long long movies = Count(path, "SELECT count(*) FROM movie");
    EXPECT_GT(movies, 2500);
    EXPECT_LT(movies, 3000);
    EXPECT_EQ(Count(path, "SELECT count(*) FROM category"), 14);
    // Ids keep counting where they stopped.
    CQuillDatabase db;
    ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared));
    EXPECT_EQ(db.MovieSet().AddMovie("After the repair", std::nullopt, -1, -1, -1, -1, -1, -1), 3001);
}

TEST(Repair, RowsTheRebuiltFileCannotTakeAreReportedLost)
{
    CTempDir dir;
    const std::string path = MakeCollection(dir, 10, false);
    // A damaged row: a movie without its colour, which the column forbids.
    const auto setMovieTable = [&](const std::string &sql) {
        CDbConnection db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.Execute("PRAGMA writable_schema = ON"));
        std::unique_ptr<CDbStatement> update = db.Prepare("UPDATE sqlite_master SET sql = ? WHERE name = 'movie'");
        ASSERT_TRUE(update);
        update->BindText(1, sql);
        update->Step();
        ASSERT_FALSE(update->Failed());
    };
    std::string sound;
    {
        CDbConnection db;
        ASSERT_TRUE(db.Open(path));
        sound = db.QueryValue("SELECT sql FROM sqlite_master WHERE name = 'movie'").AsText();
    }
    const std::string notNull = "\"color\" BOOLEAN NOT NULL DEFAULT 0";
    ASSERT_NE(sound.find(notNull), std::string::npos);
    setMovieTable(std::string(sound).replace(sound.find(notNull), notNull.size(), "\"color\" BOOLEAN"));
    {
        CDbConnection db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.Execute("INSERT INTO movie (title, color) VALUES ('Colourless', NULL)"));
    }
    setMovieTable(sound);

    CScriptedMessages ui;
    ASSERT_TRUE(RepairCollectionFile(path, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("movie: 1 of 11 rows lost"), std::string::npos) << ui.Messages()[0];
    EXPECT_EQ(Count(path, "SELECT count(*) FROM movie"), 10);
}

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

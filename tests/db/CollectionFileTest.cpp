#include <gtest/gtest.h>

#include <filesystem>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"

namespace {

const char *const kUpgradeQuestion = "Quill must upgrade your database to a new format to continue.\nUpgrade database?";

// A version-0 collection with three movies, two of them with a director, and
// two discs.
std::string MakeVersion0(const CTempDir &dir)
{
    const std::string path = dir.File("old.dvd");
    EXPECT_TRUE(CreateVersion0File(path));
    CDbConnection db;
    EXPECT_TRUE(db.Open(path));
    EXPECT_TRUE(db.Execute("INSERT INTO director (directorname) VALUES ('Ridley Scott'), ('James Cameron');"
                           "INSERT INTO movie (title, directorid) VALUES ('Alien', 1), ('Aliens', 2), ('Solaris', NULL);"
                           "INSERT INTO movierating VALUES (1, 1, 5);"
                           "INSERT INTO dvd (regioncode) VALUES (1), (2);"));
    return path;
}

struct Opened {
    CScriptedMessages ui;
    CQuillDatabase db;
    bool ok = false;
    explicit Opened(const std::string &path, std::deque<bool> answers = {})
    {
        ui.answers = std::move(answers);
        db.SetMessages(&ui);
        ok = OpenAndUpgradeCollection(db, path);
    }
};

TEST(Upgrade, ConvertsVersion0WithABackupBeside)
{
    CTempDir dir;
    const std::string path = MakeVersion0(dir);
    const std::string original = ReadFileBytes(path);
    Opened open(path, {true});
    ASSERT_TRUE(open.ok);
    EXPECT_EQ(open.ui.Questions(), std::vector<std::string>{kUpgradeQuestion});
    EXPECT_EQ(open.ui.Messages(), std::vector<std::string>{"Upgrade was successful!"});
    EXPECT_EQ(ReadFileBytes(path + ".pre-upgrade.bak"), original);

    CQuillDatabase &db = open.db;
    EXPECT_EQ(db.GetSchemaVersion(), 1);
    EXPECT_EQ(db.QueryValue("SELECT group_concat(movieid || ':' || directorid) FROM moviedirector").AsText(), "1:1,2:2");
    EXPECT_FALSE(db.ColumnExists("movie", "directorid"));
    EXPECT_FALSE(db.TableExists("movierating"));
    EXPECT_TRUE(db.ColumnExists("movieactor", "role"));
    EXPECT_EQ(db.QueryValue("SELECT count(*) FROM dvd WHERE format = 0").AsInt(), 2);
    EXPECT_EQ(db.ListSet(kindFormat)->GetNameText(0), "DVD");
    EXPECT_EQ(db.QueryValue("PRAGMA integrity_check").AsText(), "ok");
    EXPECT_TRUE(db.IsExclusive());
}

TEST(Upgrade, RefusingLeavesTheFileUntouched)
{
    CTempDir dir;
    const std::string path = MakeVersion0(dir);
    const std::string original = ReadFileBytes(path);
    Opened open(path, {false});
    EXPECT_FALSE(open.ok);
    EXPECT_FALSE(open.db.IsOpen());
    EXPECT_EQ(ReadFileBytes(path), original);
    EXPECT_FALSE(std::filesystem::exists(path + ".pre-upgrade.bak"));
}

TEST(Upgrade, AFailingUpgradeLeavesTheFileAsItWas)
{
    CTempDir dir;
    const std::string path = dir.File("x.dvd");
    {
        CQuillDatabase db;
        ASSERT_TRUE(CreateAndOpen(db, path));
        ASSERT_TRUE(db.Execute("DELETE FROM quillversion; INSERT INTO movie (title) VALUES ('Kept')"));
    }
    Opened open(path, {true});
    EXPECT_FALSE(open.ok);
    ASSERT_EQ(open.ui.Messages().size(), 1u);
    EXPECT_EQ(open.ui.Messages()[0], "Could not create field biography in table actor\nduplicate column name: biography");
    CQuillDatabase again;
    ASSERT_TRUE(again.OpenCollectionFile(path, CDbConnection::openShared));
    EXPECT_EQ(again.GetSchemaVersion(), 0);
    EXPECT_EQ(again.QueryValue("SELECT title FROM movie").AsText(), "Kept");
    EXPECT_EQ(again.QueryValue("SELECT count(*) FROM category").AsInt(), 14);
}

TEST(Upgrade, AnExistingBackupIsTheUsersCall)
{
    CTempDir dir;
    const std::string path = MakeVersion0(dir);
    WriteFileBytes(path + ".pre-upgrade.bak", "older backup");
    {
        Opened open(path, {true, false});
        EXPECT_FALSE(open.ok);
        ASSERT_EQ(open.ui.log.size(), 2u);
        EXPECT_EQ(open.ui.log[1].text, "Backup of database file to " + path +
                                           ".pre-upgrade.bak failed (17).\n\nContinue with upgrade?");
        EXPECT_TRUE(open.ui.log[1].defaultNo);
    }
    Opened open(path, {true, true});
    EXPECT_TRUE(open.ok);
    EXPECT_EQ(ReadFileBytes(path + ".pre-upgrade.bak"), "older backup");
}

TEST(Open, LaterVersionsOpenWithoutAQuestion)
{
    CTempDir dir;
    const std::string path = dir.File("x.dvd");
    {
        CQuillDatabase db;
        ASSERT_TRUE(CreateAndOpen(db, path));
        ASSERT_TRUE(db.SetVersionValue("version", "2"));
    }
    Opened open(path);
    EXPECT_TRUE(open.ok);
    EXPECT_TRUE(open.ui.log.empty());
    EXPECT_FALSE(open.db.IsExclusive());
}

TEST(Open, FilesThatAreNoCollectionFailAndStayUntouched)
{
    CTempDir dir;
    std::string valid;
    {
        const std::string path = dir.File("valid.dvd");
        CQuillDatabase db;
        ASSERT_TRUE(CreateAndOpen(db, path));
    }
    valid = ReadFileBytes(dir.File("valid.dvd"));
    std::string garbage(4096, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919) % 251);
    const std::pair<const char *, std::string> files[] = {
        {"text.dvd", "Title\tYear\nAlien\t1979\n"},
        {"empty.dvd", ""},
        {"garbage.dvd", garbage},
        {"truncated.dvd", valid.substr(0, 100)},
        {"other.dvd", ""}, // an SQLite file of some other program, made below
    };
    for (const auto &[name, bytes] : files)
        WriteFileBytes(dir.File(name), bytes);
    {
        CDbConnection other;
        ASSERT_TRUE(other.Open(dir.File("other.dvd")));
        ASSERT_TRUE(other.Execute("CREATE TABLE notes (text TEXT)"));
    }
    for (const auto &[name, bytes] : files) {
        const std::string path = dir.File(name);
        const std::string before = ReadFileBytes(path);
        Opened open(path);
        EXPECT_FALSE(open.ok) << name;
        EXPECT_EQ(open.ui.Messages(), std::vector<std::string>{"Could not open file " + path}) << name;
        EXPECT_TRUE(open.ui.Questions().empty()) << name;
        EXPECT_EQ(ReadFileBytes(path), before) << name;
    }
    Opened missing(dir.File("missing.dvd"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing.dvd")));
}

TEST(Open, TheCurrentPersonStartsUnsetAndHasAName)
{
    CTempDir dir;
    CQuillDatabase db;
    ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
    EXPECT_EQ(db.GetCurrentPersonId(), -1);
    EXPECT_EQ(db.GetCurrentPersonName(), "");
    db.SetCurrentPersonId(db.ListSet(kindPerson)->LookupName("Ellen", true));
    EXPECT_EQ(db.GetCurrentPersonName(), "Ellen");
    EXPECT_EQ(db.ResolvePerson(-1), db.GetCurrentPersonId());
    EXPECT_EQ(db.ResolvePerson(7), 7);
}

} // namespace

// The connection keeps its hold on the collection file: another program that
// uses the file after this process lost its locks must not make an edit
// vanish, and the connection says so when it had to open the file again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "db/SqliteConnection.h"

namespace {

// What a file dialog does to learn a file's type: open, read, close. The
// close drops every lock this process holds on the file.
void SniffLikeAFileDialog(const std::string &path)
{
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const int fd = ::open((path + suffix).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char head[64];
        EXPECT_GE(::read(fd, head, sizeof head), 0);
        ::close(fd);
    }
}

// Another program on the file: the stock shell, which checkpoints and
// removes the log on closing when it believes itself the last user.
std::string OtherProgram(const std::string &options, const std::string &path, const std::string &sql)
{
    const std::string command = "sqlite3 " + options + " '" + path + "' \"" + sql + "\" 2>&1";
    std::string out;
    if (FILE *p = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p))
            out += buffer;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

std::string StudiosNamed(const std::string &path, const std::string &name)
{
    return OtherProgram("-readonly", path, "SELECT count(*) FROM studio WHERE studioname = '" + name + "'");
}

class FileHoldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateAndOpen(db, path));
        db.SetMessages(&ui);
        // Record sets and cached statements in use before the hold is lost.
        ASSERT_GT(db.AddListItem(kindStudio, "Before"), 0);
    }
    size_t Warnings() const { return ui.log.size(); }

    CTempDir dir;
    const std::string path = dir.File("hold.dvd");
    CScriptedMessages ui;
    CQuillDatabase db;
};

TEST_F(FileHoldTest, AnEditAfterAnotherProgramUsedTheFileIsStoredWhereOthersReadIt)
{
    struct Case {
        const char *what;
        bool sniff;               // a file dialog read the files
        const char *otherProgram; // then another program read the collection
        bool removeLog;           // or the log was removed under the connection
        bool reopens;
    };
    const Case cases[] = {
        {"nothing happened", false, nullptr, false, false},
        {"a file dialog read the files", true, nullptr, false, true},
        {"then another program read it", true, "", false, true},
        {"then another program read it read-only", true, "-readonly", false, true},
        {"the log and shared memory were removed", false, nullptr, true, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = Warnings();
        if (c.sniff)
            SniffLikeAFileDialog(path);
        if (c.otherProgram)
            ASSERT_EQ(OtherProgram(c.otherProgram, path, "SELECT count(*) FROM studio WHERE studioname = 'Before'"),
                      "1");
        if (c.removeLog) {
            ASSERT_EQ(db.Connection().QueryValue("PRAGMA wal_checkpoint(TRUNCATE)").AsInt(-1), 0);
            std::filesystem::remove(path + "-wal");
            std::filesystem::remove(path + "-shm");
        }
        const std::string name = "Edit " + std::to_string(++n);
        ASSERT_GT(db.AddListItem(kindStudio, name), 0) << db.GetErrorText();
        EXPECT_EQ(StudiosNamed(path, name), "1");
        ASSERT_EQ(Warnings(), before + (c.reopens ? 1 : 0));
        if (c.reopens) {
            EXPECT_NE(ui.log.back().text.find("opened the file again"), std::string::npos) << ui.log.back().text;
            EXPECT_NE(ui.log.back().text.find(path), std::string::npos);
        }
        // The hold is whole again: the next edit needs no second reopening.
        ASSERT_GT(db.AddListItem(kindStudio, name + " again"), 0);
        EXPECT_EQ(Warnings(), before + (c.reopens ? 1 : 0));
        EXPECT_EQ(StudiosNamed(path, name + " again"), "1");
    }
    db.CloseCollection();
    EXPECT_EQ(OtherProgram("", path, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(StudiosNamed(path, "Before"), "1");
}

TEST_F(FileHoldTest, AFileReplacedAsAWholeIsNotWrittenAndTheUserIsTold)
{
    const std::string other = dir.File("other.dvd");
    CSilentMessages silent;
    ASSERT_TRUE(CQuillDatabase::CreateCollection(other, silent));
    ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);

    EXPECT_LE(db.AddListItem(kindStudio, "Lost"), 0);
    ASSERT_EQ(Warnings(), 1u);
    EXPECT_NE(ui.log.back().text.find("was not stored"), std::string::npos) << ui.log.back().text;
    db.CloseCollection();
    EXPECT_EQ(StudiosNamed(path, "Lost"), "0");
    EXPECT_EQ(OtherProgram("", path, "PRAGMA integrity_check"), "ok");
}

TEST_F(FileHoldTest, TheCollectionsFilesAreKnownByNameAndIdentity)
{
    const std::string link = dir.File("link.dvd");
    std::filesystem::create_hard_link(path, link);
    const std::string unrelated = dir.File("cover.png");
    WriteFileBytes(unrelated, "x");
    for (const std::string &p : {path, path + "-wal", path + "-shm", path + "-journal", link})
        EXPECT_TRUE(CSqliteConnection::IsDatabaseFileInUse(p)) << p;
    EXPECT_FALSE(CSqliteConnection::IsDatabaseFileInUse(unrelated));
    db.CloseCollection();
    EXPECT_FALSE(CSqliteConnection::IsDatabaseFileInUse(path));
}

} // namespace

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "CollectionFixtures.h"
#include "ReaderProcess.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/Engines.h"
#include "db/QuillDatabase.h"
#include "db/Schema.h"
#include "db/SqliteConnection.h"

namespace {

const char *const kUpgradeQuestion = "Quill must upgrade your database to a new format to continue.\nUpgrade database?";

// A version-0 collection with three movies, two of them with a director, and
// two discs.
const char kVersion0Rows[] =
    "INSERT INTO director (directorname) VALUES ('Ridley Scott'), ('James Cameron');"
    "INSERT INTO movie (title, directorid) VALUES ('Alien', 1), ('Aliens', 2), ('Solaris', NULL);"
    "INSERT INTO movierating VALUES (1, 1, 5);"
    "INSERT INTO dvd (regioncode) VALUES (1), (2);";

std::string MakeVersion0(const CTempDir &dir)
{
    const std::string path = dir.File("old.dvd");
    EXPECT_TRUE(CreateVersion0File(path));
    CSqliteConnection db;
    EXPECT_TRUE(db.Open(path));
    EXPECT_TRUE(db.Execute(kVersion0Rows));
    return path;
}

// The same collection as a program left it that ended without folding its
// write-ahead log back into the file: the rows are in the log only.
std::string MakeVersion0WithRowsInTheLog(const CTempDir &dir)
{
    const std::string path = dir.File("logging.dvd");
    const std::string left = dir.File("old.dvd");
    EXPECT_TRUE(CreateVersion0File(path));
    CSqliteConnection db;
    EXPECT_TRUE(db.Open(path));
    EXPECT_TRUE(db.Execute("PRAGMA journal_mode = WAL") && db.Execute(kVersion0Rows));
    WriteFileBytes(left, ReadFileBytes(path));
    WriteFileBytes(left + "-wal", ReadFileBytes(path + "-wal"));
    return left;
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
    const std::string path = MakeVersion0WithRowsInTheLog(dir);
    EXPECT_FALSE(ReadFileBytes(path + "-wal").empty());
    Opened open(path, {true});
    ASSERT_TRUE(open.ok);
    EXPECT_EQ(open.ui.Questions(), std::vector<std::string>{kUpgradeQuestion});
    EXPECT_EQ(open.ui.Messages(), std::vector<std::string>{"Upgrade was successful!"});

    CQuillDatabase &db = open.db;
    EXPECT_EQ(db.GetSchemaVersion(), kSchemaVersion);
    EXPECT_TRUE(db.Connection().ColumnExists("dvd", "upc"));
    EXPECT_EQ(
        db.Connection().QueryValue("SELECT group_concat(movieid || ':' || directorid) FROM moviedirector").AsText(),
        "1:1,2:2");
    EXPECT_FALSE(db.Connection().ColumnExists("movie", "directorid"));
    EXPECT_FALSE(db.Connection().TableExists("movierating"));
    EXPECT_TRUE(db.Connection().ColumnExists("movieactor", "role"));
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM dvd WHERE format = 0").AsInt(), 2);
    EXPECT_EQ(db.ListSet(kindFormat)->GetNameText(0), "DVD");
    EXPECT_EQ(db.Connection().QueryValue("PRAGMA integrity_check").AsText(), "ok");
    EXPECT_TRUE(db.IsExclusive());

    // The backup is the version-0 file with the rows its log held.
    CSqliteConnection backup;
    ASSERT_TRUE(backup.Open(path + ".pre-upgrade.bak", CDbConnection::openShared, true));
    EXPECT_FALSE(backup.TableExists("quillversion"));
    EXPECT_EQ(backup.QueryValue("SELECT group_concat(title || ':' || ifnull(directorid, '-')) FROM movie").AsText(),
              "Alien:1,Aliens:2,Solaris:-");
    EXPECT_EQ(backup.QueryValue("SELECT count(*) FROM movierating").AsInt(), 1);
    EXPECT_EQ(backup.QueryValue("PRAGMA integrity_check").AsText(), "ok");
}

TEST(Upgrade, AFileAnotherConnectionHoldsIsRefusedAndLeftUntouched)
{
    // How another program can hold a file: inside a read transaction, or,
    // once the file keeps a write-ahead log, merely by having it open.
    const struct {
        const char *name;
        bool writeAheadLog;
        bool readTransaction;
    } holders[] = {
        {"a read transaction", false, true},
        {"a read transaction on a logged file", true, true},
        {"an open connection to a logged file", true, false},
    };
    for (const auto &h : holders) {
        CTempDir dir;
        const std::string path = MakeVersion0(dir);
        if (h.writeAheadLog) {
            CSqliteConnection db;
            ASSERT_TRUE(db.Open(path) && db.Execute("PRAGMA journal_mode = WAL")) << h.name;
        }
        CSqliteConnection holder;
        ASSERT_TRUE(holder.Open(path)) << h.name;
        if (h.readTransaction) {
            ASSERT_TRUE(holder.Execute("BEGIN") && holder.QueryValue("SELECT count(*) FROM movie").AsInt() == 3);
        }
        const std::string file = ReadFileBytes(path), log = ReadFileBytes(path + "-wal");
        {
            Opened open(path, {true});
            EXPECT_FALSE(open.ok) << h.name;
            EXPECT_FALSE(open.db.IsOpen()) << h.name;
            EXPECT_EQ(open.ui.Messages(),
                      std::vector<std::string>{"The database " + path +
                                               " is open in another window or program and was not upgraded.\n"
                                               "Close it there and open it again; the file is unchanged."})
                << h.name;
        }
        EXPECT_EQ(ReadFileBytes(path), file) << h.name;
        EXPECT_EQ(ReadFileBytes(path + "-wal"), log) << h.name;
        EXPECT_FALSE(std::filesystem::exists(path + ".pre-upgrade.bak")) << h.name;
        EXPECT_EQ(holder.QueryValue("SELECT count(*) FROM movie").AsInt(), 3) << h.name;
        holder.Close();
        Opened later(path, {true});
        EXPECT_TRUE(later.ok) << h.name;
    }
}

TEST(Upgrade, RunsInOneTransactionOrNotAtAll)
{
    // Another connection writes while the upgrade begins, and is done by its
    // first step: the upgrade must not go on without its transaction.
    CTempDir dir;
    const std::string path = MakeVersion0(dir);
    CSqliteConnection writer;
    ASSERT_TRUE(writer.Open(path) && writer.Execute("BEGIN IMMEDIATE"));
    CScriptedMessages ui;
    CQuillDatabase db;
    db.SetMessages(&ui);
    ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared));
    db.Connection().SetBusyTimeout(0);
    bool begun = false, released = false;
    db.Connection().SetStatementLog([&](const std::string &sql) {
        if (sql.rfind("BEGIN", 0) == 0)
            begun = true;
        else if (begun && !released)
            released = writer.Execute("COMMIT");
    });
    EXPECT_FALSE(db.UpgradeSchema());
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Could not start the upgrade\ndatabase is locked"});
    if (!released)
        writer.Execute("COMMIT");
    db.Close();
    CSqliteConnection check;
    ASSERT_TRUE(check.Open(path));
    EXPECT_FALSE(check.TableExists("quillversion"));
    EXPECT_FALSE(check.TableExists("moviedirector"));
    EXPECT_FALSE(check.ColumnExists("actor", "biography"));
    EXPECT_TRUE(check.ColumnExists("movie", "directorid"));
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
        ASSERT_TRUE(db.Connection().Execute("DELETE FROM quillversion; INSERT INTO movie (title) VALUES ('Kept')"));
    }
    Opened open(path, {true});
    EXPECT_FALSE(open.ok);
    ASSERT_EQ(open.ui.Messages().size(), 1u);
    EXPECT_EQ(open.ui.Messages()[0],
              "Could not create field biography in table actor\nduplicate column name: biography");
    CQuillDatabase again;
    ASSERT_TRUE(again.OpenCollectionFile(path, CDbConnection::openShared));
    EXPECT_EQ(again.GetSchemaVersion(), 0);
    EXPECT_EQ(again.Connection().QueryValue("SELECT title FROM movie").AsText(), "Kept");
    EXPECT_EQ(again.Connection().QueryValue("SELECT count(*) FROM category").AsInt(), 14);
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
        EXPECT_EQ(open.ui.log[1].text,
                  "Backup of database file to " + path + ".pre-upgrade.bak failed (17).\n\nContinue with upgrade?");
        EXPECT_TRUE(open.ui.log[1].defaultNo);
    }
    Opened open(path, {true, true});
    EXPECT_TRUE(open.ok);
    EXPECT_EQ(ReadFileBytes(path + ".pre-upgrade.bak"), "older backup");
}

// A collection as the program of version 1 wrote it: no barcode column, a
// seed studio the user removed and one of their own.
std::string MakeVersion1(const CTempDir &dir)
{
    const std::string path = dir.File("one.dvd");
    CQuillDatabase db;
    EXPECT_TRUE(CreateAndOpen(db, path));
    EXPECT_TRUE(MakeOlderVersion(db, 1));
    EXPECT_TRUE(
        db.Connection().Execute("DELETE FROM studio WHERE studioname = 'Criterion';"
                                "INSERT INTO studio (studioname) VALUES ('Arrow');"
                                "INSERT INTO movie (title) VALUES ('Heat'); INSERT INTO dvd (regioncode) VALUES (1);"));
    return path;
}

TEST(Upgrade, Version1GainsTheBarcodeAndKeepsTheUsersLists)
{
    CTempDir dir;
    const std::string path = MakeVersion1(dir);
    const std::string before = ReadFileBytes(path);
    Opened open(path, {true});
    ASSERT_TRUE(open.ok) << (open.ui.log.empty() ? "" : open.ui.log.back().text);
    EXPECT_EQ(open.ui.Questions(), std::vector<std::string>{kUpgradeQuestion});
    EXPECT_EQ(open.ui.Messages(), std::vector<std::string>{"Upgrade was successful!"});
    CQuillDatabase &db = open.db;
    EXPECT_EQ(db.GetSchemaVersion(), kSchemaVersion);
    EXPECT_TRUE(db.Connection().ColumnExists("dvd", "upc"));
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM dvd WHERE upc IS NULL").AsInt(), 1);
    EXPECT_EQ(
        db.Connection().QueryValue("SELECT count(*) FROM studio WHERE studioname IN ('Criterion', 'Arrow')").AsInt(),
        1);
    EXPECT_EQ(db.Connection().QueryValue("SELECT title FROM movie").AsText(), "Heat");
    EXPECT_EQ(db.Connection().QueryValue("PRAGMA integrity_check").AsText(), "ok");
    // The backup is the file as it was, still at version 1.
    CQuillDatabase backup;
    ASSERT_TRUE(backup.OpenCollectionFile(path + ".pre-upgrade.bak", CDbConnection::openShared));
    EXPECT_EQ(backup.GetSchemaVersion(), 1);
    EXPECT_FALSE(backup.Connection().ColumnExists("dvd", "upc"));
    EXPECT_FALSE(before.empty());
}

TEST(Upgrade, Version1StaysAsItWasWhenTheUserSaysNoOrAStepFails)
{
    CTempDir dir;
    const std::string path = MakeVersion1(dir);
    {
        Opened open(path, {false});
        EXPECT_FALSE(open.ok);
    }
    {
        // A column of the new name already there: the step fails, and the
        // version stays.
        CQuillDatabase db;
        ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared));
        ASSERT_TRUE(db.Connection().Execute("ALTER TABLE dvd ADD COLUMN upc TEXT"));
    }
    Opened open(path, {true});
    EXPECT_FALSE(open.ok);
    ASSERT_EQ(open.ui.Messages().size(), 1u);
    EXPECT_EQ(open.ui.Messages()[0], "Could not create field upc in table dvd\nduplicate column name: upc");
    CQuillDatabase again;
    ASSERT_TRUE(again.OpenCollectionFile(path, CDbConnection::openShared));
    EXPECT_EQ(again.GetSchemaVersion(), 1);
}

// A collection as the program of version 2 wrote it: three owned discs, one
// lent with the date it left, one lent without a date, and one "lent" to
// its owner (which the program of version 2 showed as at home).
std::string MakeVersion2(const CTempDir &dir)
{
    const std::string path = dir.File("two.dvd");
    CQuillDatabase db;
    EXPECT_TRUE(CreateAndOpen(db, path));
    EXPECT_TRUE(MakeOlderVersion(db, 2));
    // Version 2 listed four formats.
    EXPECT_TRUE(db.Connection().Execute("DELETE FROM format WHERE formatid > 3"));
    EXPECT_TRUE(db.Connection().Execute("INSERT INTO person (personname) VALUES ('Me'), ('Ann');"
                                        "INSERT INTO dvd (regioncode) VALUES (1), (1), (1);"
                                        "INSERT INTO owneddvd (personid, dvdid, loanedtopersonid, loaneddate) VALUES "
                                        "(1, 1, 2, '2024-05-06'), (1, 2, 2, NULL), (1, 3, 1, '2020-01-01')"));
    return path;
}

TEST(Upgrade, Version2KeepsEachLoanWithItsDateAndNoDueDate)
{
    CTempDir dir;
    const std::string path = MakeVersion2(dir);
    Opened open(path, {true});
    ASSERT_TRUE(open.ok) << (open.ui.log.empty() ? "" : open.ui.log.back().text);
    CQuillDatabase &db = open.db;
    EXPECT_EQ(db.GetSchemaVersion(), kSchemaVersion);
    db.SetCurrentPersonId(1);
    LoanRecord loan;
    ASSERT_TRUE(db.GetLoan(1, loan));
    EXPECT_EQ(loan.borrowerId, 2);
    EXPECT_EQ(loan.lentOn, COleDateTime(2024, 5, 6));
    EXPECT_TRUE(loan.dueOn.IsNull());
    ASSERT_TRUE(db.GetLoan(2, loan));
    EXPECT_TRUE(loan.lentOn.IsNull());
    // A loan without a due date is never overdue, however old.
    EXPECT_TRUE(db.GetOverdueLoans(COleDateTime(2099, 1, 1)).empty());
    // The disc "lent" to its owner is at home, and counted so.
    EXPECT_FALSE(db.GetLoan(3, loan));
    EXPECT_EQ(db.CountLoaned(), 2);
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM loanhistory").AsInt(-1), 0);
    EXPECT_EQ(db.Connection()
                  .QueryValue("SELECT group_concat(formatname, ',') FROM (SELECT formatname FROM format ORDER BY "
                              "formatid)")
                  .AsText(),
              "DVD,Laserdisc,VHS,VCD,Blu-ray,4K UHD");
    EXPECT_EQ(db.Connection().QueryValue("PRAGMA integrity_check").AsText(), "ok");
    CQuillDatabase backup;
    ASSERT_TRUE(backup.OpenCollectionFile(path + ".pre-upgrade.bak", CDbConnection::openShared));
    EXPECT_EQ(backup.GetSchemaVersion(), 2);
    EXPECT_FALSE(backup.Connection().TableExists("loanhistory"));
}

TEST(Open, TheCurrentVersionOpensWithoutAQuestionANewerOneIsRefused)
{
    CTempDir dir;
    const std::string path = dir.File("x.dvd");
    {
        CQuillDatabase db;
        ASSERT_TRUE(CreateAndOpen(db, path));
    }
    {
        Opened open(path);
        EXPECT_TRUE(open.ok);
        EXPECT_TRUE(open.ui.log.empty());
        EXPECT_FALSE(open.db.IsExclusive());
        ASSERT_TRUE(open.db.SetVersionValue("version", std::to_string(kSchemaVersion + 1)));
    }
    const std::string newer = ReadFileBytes(path);
    Opened open(path, {true});
    EXPECT_FALSE(open.ok);
    EXPECT_FALSE(open.db.IsOpen());
    EXPECT_TRUE(open.ui.Questions().empty());
    EXPECT_EQ(open.ui.Messages(), std::vector<std::string>{NewerCollectionText(path, kSchemaVersion + 1)});
    EXPECT_EQ(ReadFileBytes(path), newer);
    EXPECT_FALSE(std::filesystem::exists(path + ".pre-upgrade.bak"));
}

TEST(Open, ANewerVersionIsRefusedWithOneMessageAndLeftAsItWas)
{
    CTempDir dir;
    const std::string path = dir.File("x.dvd");
    {
        CQuillDatabase db;
        ASSERT_TRUE(CreateAndOpen(db, path));
        ASSERT_TRUE(db.SetVersionValue("version", std::to_string(kSchemaVersion + 1)));
        // Settings the program writes on opening, set otherwise.
        ASSERT_TRUE(db.Connection().Execute("PRAGMA journal_mode = DELETE"));
    }
    const std::string before = ReadFileBytes(path);
    Opened open(path);
    EXPECT_FALSE(open.ok);
    EXPECT_FALSE(open.db.IsOpen());
    ASSERT_EQ(open.ui.Messages().size(), 1u);
    EXPECT_EQ(open.ui.Messages()[0], NewerCollectionText(path, kSchemaVersion + 1));
    EXPECT_NE(open.ui.Messages()[0].find("newer DVD Quill"), std::string::npos);
    EXPECT_TRUE(ReadFileBytes(path) == before);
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
        {"text.dvd", "Title\tYear\nAlien\t1979\n"}, {"empty.dvd", ""}, {"garbage.dvd", garbage},
        {"truncated.dvd", valid.substr(0, 100)},    {"other.dvd", ""}, // an SQLite file of some other program, made below
    };
    for (const auto &[name, bytes] : files)
        WriteFileBytes(dir.File(name), bytes);
    {
        CSqliteConnection other;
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

// A port on this machine that nothing listens on (bound, then let go).
int ClosedLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&at), &size) != 0)
        return -1;
    ::close(fd);
    return ntohs(at.sin_port);
}

TEST(Open, AServerThatCannotBeReachedGivesItsReasonWithoutThePassword)
{
    const int port = ClosedLocalPort();
    ASSERT_GT(port, 0);
    const std::string address = "postgresql://quill@127.0.0.1:" + std::to_string(port) + "/dvds";
    Opened refused(address);
    EXPECT_FALSE(refused.ok);
    ASSERT_EQ(refused.ui.Messages().size(), 1u);
    const std::string text = refused.ui.Messages()[0];
    EXPECT_EQ(text.rfind("Could not open file " + address + "\n\n", 0), 0u) << text;
    EXPECT_NE(text.find(std::to_string(port)), std::string::npos) << text;
    EXPECT_NE(text.find("refused"), std::string::npos) << text;

    // A password in the address is neither used nor shown.
    Opened withPassword("postgresql://quill:s3cret@127.0.0.1:" + std::to_string(port) + "/dvds");
    ASSERT_EQ(withPassword.ui.Messages().size(), 1u);
    EXPECT_EQ(withPassword.ui.Messages()[0].find("s3cret"), std::string::npos) << withPassword.ui.Messages()[0];
    EXPECT_EQ(withPassword.ui.Messages()[0].rfind(
                  "Could not open file " + address + "\n\nThe server address holds a password", 0),
              0u);

    // The server's own words are cleared of it too; a file has no reason to add.
    EXPECT_EQ(quill::OpenFailureText("postgresql://me:pw42@nas/dvds?sslmode=require", "user \"me\" pw42 failed"),
              "Could not open file postgresql://me@nas/dvds?sslmode=require\n\nuser \"me\" *** failed");
    EXPECT_EQ(quill::OpenFailureText("postgresql://nas/dvds?password=pw42", "pw42"),
              "Could not open file postgresql://nas/dvds\n\n***");
    EXPECT_EQ(quill::OpenFailureText("/home/me/a.dvd", "file is not a database"), "Could not open file /home/me/a.dvd");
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

TEST(Open, RecordSetsFollowTheConnectionThroughCloseAndOpen)
{
    CTempDir dir;
    const std::string first = dir.File("first.dvd"), second = dir.File("second.dvd");
    {
        CQuillDatabase other;
        ASSERT_TRUE(CreateAndOpen(other, second));
        ASSERT_NE(other.ListSet(kindPerson)->LookupName("Bob", true), -1);
        ASSERT_TRUE(other.SetVersionValue("note", "second"));
    }
    CQuillDatabase db;
    ASSERT_TRUE(CreateAndOpen(db, first));
    ASSERT_NE(db.ListSet(kindPerson)->LookupName("Ann", true), -1);
    ASSERT_TRUE(db.SetVersionValue("note", "first"));
    // Closing and opening the connection itself, not the collection.
    db.Close();
    ASSERT_TRUE(db.Open(second));
    EXPECT_EQ(db.ListSet(kindPerson)->LookupName("Ann", false), -1);
    EXPECT_NE(db.ListSet(kindPerson)->LookupName("Bob", false), -1);
    EXPECT_EQ(db.GetVersionValue("note"), "second");
    // Opening over an open file closes it first, with the same effect.
    ASSERT_TRUE(db.Open(first));
    EXPECT_NE(db.ListSet(kindPerson)->LookupName("Ann", false), -1);
    EXPECT_EQ(db.GetVersionValue("note"), "first");
}

TEST(Open, EveryConnectionIsDefensive)
{
    CTempDir dir;
    const std::string path = dir.File("x.dvd");
    CQuillDatabase collection;
    ASSERT_TRUE(CreateAndOpen(collection, path));
    CSqliteConnection plain;
    ASSERT_TRUE(plain.Open(path));
    for (CDbConnection *db : {&collection.Connection(), static_cast<CDbConnection *>(&plain)}) {
        // The file's schema is not trusted to call functions with side effects.
        EXPECT_EQ(db->QueryValue("PRAGMA trusted_schema").AsInt(-1), 0);
        // The schema cannot be rewritten behind the engine's back.
        EXPECT_TRUE(db->Execute("PRAGMA writable_schema = ON"));
        EXPECT_FALSE(db->Execute("UPDATE sqlite_master SET sql = 'CREATE TABLE movie (x)' WHERE name = 'movie'"));
        // No tokenizer can be installed from a native pointer.
        EXPECT_FALSE(db->Execute("SELECT fts3_tokenizer('quill', fts3_tokenizer('simple'))"));
        EXPECT_EQ(db->GetErrorText(), "fts3tokenize disabled");
    }
    EXPECT_EQ(collection.Connection().QueryValue("PRAGMA integrity_check").AsText(), "ok");
}

TEST(CreateCollection, RefusesAFileThatIsInUseAndLeavesItAsItIs)
{
    enum Holder { windowShared, windowAlone, otherProgram };
    for (const Holder holder : {windowShared, windowAlone, otherProgram}) {
        CTempDir dir;
        const std::string path = dir.File("x.dvd");
        {
            CQuillDatabase db;
            ASSERT_TRUE(CreateAndOpen(db, path));
            ASSERT_TRUE(db.Connection().Execute("INSERT INTO movie (title) VALUES ('Kept')"));
        }
        EXPECT_FALSE(CSqliteConnection::IsFileInUse(path)) << holder;
        CQuillDatabase window;
        std::unique_ptr<CReaderProcess> reader;
        if (holder == otherProgram) {
            reader = std::make_unique<CReaderProcess>(path);
            ASSERT_TRUE(reader->Holding());
        } else {
            ASSERT_TRUE(window.OpenCollectionFile(path, holder == windowAlone ? CDbConnection::openExclusive
                                                                              : CDbConnection::openShared));
            ASSERT_TRUE(window.ApplyCollectionSettings());
            if (holder == windowAlone) {
                ASSERT_EQ(window.FileConnection()->TakeExclusiveLock(), CSqliteConnection::lockTaken);
            }
        }
        EXPECT_TRUE(CSqliteConnection::IsFileInUse(path)) << holder;
        CScriptedMessages ui;
        EXPECT_FALSE(CQuillDatabase::CreateCollection(path, ui)) << holder;
        EXPECT_EQ(ui.Messages(), std::vector<std::string>{"The file " + path +
                                                          " is open in another window or program.\n"
                                                          "Close it there first; the file was not replaced."})
            << holder;
        if (reader) {
            EXPECT_TRUE(reader->Release()) << holder;
        } else {
            EXPECT_EQ(window.Connection().QueryValue("SELECT title FROM movie").AsText(), "Kept") << holder;
        }
        window.CloseCollection();
        {
            CQuillDatabase db;
            ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared)) << holder;
            EXPECT_EQ(db.Connection().QueryValue("SELECT title FROM movie").AsText(), "Kept") << holder;
            EXPECT_EQ(db.Connection().QueryValue("PRAGMA integrity_check").AsText(), "ok") << holder;
        }
        // Once nobody holds it the file is replaced.
        EXPECT_FALSE(CSqliteConnection::IsFileInUse(path)) << holder;
        ASSERT_TRUE(CQuillDatabase::CreateCollection(path, ui)) << holder;
        CQuillDatabase db;
        ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared));
        EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM movie").AsInt(), 0) << holder;
    }
}

} // namespace

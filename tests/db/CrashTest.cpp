// A process changing a collection is killed at random moments, some of the
// time while another program holds a read transaction on the file; each time
// the file must be sound, keep everything committed, and an upgrade or a
// compaction must either be complete or not have happened at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CollectionFixtures.h"
#include "GeneratedRecords.h"
#include "ReaderProcess.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/Maintenance.h"
#include "db/QuillDatabase.h"
#include "db/Schema.h"
#include "db/SqliteConnection.h"

namespace {

// Runs in the child: adds records until it is killed, writing a byte to
// `committed` after each add that returned.
[[noreturn]] void AddUntilKilled(const std::string &path, long firstNumber, int committed)
{
    CQuillDatabase db;
    if (!db.OpenCollectionFile(path, CDbConnection::openShared) || !db.ApplyCollectionSettings())
        _exit(2);
    db.SetCurrentPersonId(db.ListSet(kindPerson)->LookupName("Me", true));
    CRecordGenerator records(static_cast<unsigned>(firstNumber));
    const CQuillDatabase::AddFromInfoSettings settings;
    for (long number = firstNumber;; ++number) {
        CMovieFilterInfo info = records.Next(number);
        long movieid = -1, dvdid = -1;
        if (!db.AddOrUpdateFromInfo(info, movieid, dvdid, true, settings))
            _exit(3);
        const char added = 1;
        if (write(committed, &added, 1) != 1)
            _exit(4);
    }
}

// The moments of the kills come from a seed that is printed, so that a run
// that fails can be repeated: QUILL_CRASH_SEED=<seed> gives the same moments.
unsigned Seed()
{
    static const unsigned seed = [] {
        const char *given = std::getenv("QUILL_CRASH_SEED");
        const unsigned value =
            given && *given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
        std::printf("crash test seed %u (QUILL_CRASH_SEED=%u repeats it)\n", value, value);
        std::fflush(stdout);
        return value;
    }();
    return seed;
}

std::mt19937 &Random()
{
    static std::mt19937 rng(Seed());
    return rng;
}

useconds_t RandomMicroseconds(useconds_t from, useconds_t to)
{
    return std::uniform_int_distribution<useconds_t>(from, to)(Random());
}

// Kills the child (when still running) and reaps it; true when it was killed.
bool KillAndReap(pid_t child, int &status)
{
    kill(child, SIGKILL);
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

// Movies (or discs) whose rows differ from the shape every record has.
const char kIncompleteMovies[] =
    "SELECT count(*) FROM movie m WHERE "
    "(SELECT count(*) FROM dvdmovie dm JOIN dvd d USING (dvdid) WHERE dm.movieid = m.movieid) != 1 "
    "OR (SELECT count(*) FROM movieactor WHERE movieid = m.movieid) != ?1 "
    "OR (SELECT count(*) FROM moviedirector WHERE movieid = m.movieid) != ?2 "
    "OR (SELECT count(*) FROM moviecategory WHERE movieid = m.movieid) != ?3 "
    "OR (SELECT count(*) FROM movieproducer WHERE movieid = m.movieid) != ?4 "
    "OR (SELECT count(*) FROM moviewriter WHERE movieid = m.movieid) != ?5";
const char kIncompleteDiscs[] = "SELECT count(*) FROM dvd d WHERE "
                                "(SELECT count(*) FROM dvdmovie WHERE dvdid = d.dvdid) != 1 "
                                "OR (SELECT count(*) FROM dvdaudio WHERE dvdid = d.dvdid) != ?1 "
                                "OR (SELECT count(*) FROM dvdsubtitle WHERE dvdid = d.dvdid) != ?2 "
                                "OR (SELECT count(*) FROM dvdfeature WHERE dvdid = d.dvdid) != ?3 "
                                "OR (SELECT count(*) FROM owneddvd WHERE dvdid = d.dvdid) != 1";

TEST(Crash, KilledAddsLeaveASoundFileOfCompleteMovies)
{
    CTempDir dir;
    const std::string path = dir.File("crash.dvd");
    {
        CQuillDatabase db;
        ASSERT_TRUE(CreateAndOpen(db, path));
        ASSERT_NE(db.ListSet(kindPerson)->LookupName("Me", true), -1);
    }
    RecordProperty("seed", std::to_string(Seed()));
    long movies = 0;
    for (int round = 0; round < 6; ++round) {
        // Every other round another program reads the file throughout: the
        // log then cannot be folded back while the adds go on.
        std::unique_ptr<CReaderProcess> reader;
        if (round % 2) {
            reader = std::make_unique<CReaderProcess>(path);
            ASSERT_TRUE(reader->Holding());
            EXPECT_EQ(reader->Movies(), movies);
        }
        int committed[2];
        ASSERT_EQ(pipe(committed), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(committed[0]);
            AddUntilKilled(path, round * 1000000L, committed[1]);
        }
        close(committed[1]);
        usleep(RandomMicroseconds(150000, 500000));
        int status = 0;
        ASSERT_TRUE(KillAndReap(child, status)) << "the adding process stopped by itself: " << WEXITSTATUS(status);
        long reported = 0;
        char buffer[4096];
        for (ssize_t n; (n = read(committed[0], buffer, sizeof buffer)) > 0;)
            reported += n;
        close(committed[0]);
        if (reader) {
            EXPECT_TRUE(reader->Release()) << "the reader's view changed under it, round " << round;
        }

        CQuillDatabase db;
        ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared)) << db.GetErrorText();
        EXPECT_EQ(db.Connection().QueryValue("PRAGMA integrity_check").AsText(), "ok") << "round " << round;
        EXPECT_EQ(db.Connection()
                      .QueryValue(kIncompleteMovies, {CRecordGenerator::kActors, CRecordGenerator::kDirectors,
                                                      CRecordGenerator::kCategories, CRecordGenerator::kProducers,
                                                      CRecordGenerator::kWriters})
                      .AsInt(-1),
                  0)
            << "round " << round;
        EXPECT_EQ(db.Connection()
                      .QueryValue(kIncompleteDiscs, {CRecordGenerator::kAudioTracks, CRecordGenerator::kSubtitles,
                                                     CRecordGenerator::kFeatures})
                      .AsInt(-1),
                  0)
            << "round " << round;
        // Every add that returned is there; one more may have committed just
        // before the kill.
        const long now = static_cast<long>(db.Connection().QueryValue("SELECT count(*) FROM movie").AsInt());
        EXPECT_GE(now, movies + reported) << "round " << round;
        EXPECT_LE(now, movies + reported + 1) << "round " << round;
        movies = now;
    }
    EXPECT_GT(movies, 0) << "nothing was added before the kills";
    RecordProperty("movies", static_cast<int>(movies));
}

// A version-0 collection of `movies` movies, each with a director, a rating
// and a disc: enough that its upgrade takes a while.
void MakeLargeVersion0(const std::string &path, int movies)
{
    ASSERT_TRUE(CreateVersion0File(path));
    CSqliteConnection db;
    ASSERT_TRUE(db.Open(path));
    const std::string n = std::to_string(movies);
    ASSERT_TRUE(db.Execute("BEGIN;"
                           "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " +
                           n +
                           ") "
                           "INSERT INTO director (directorname) SELECT 'Director ' || i FROM k;"
                           "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " +
                           n +
                           ") "
                           "INSERT INTO movie (title, directorid) SELECT 'Movie ' || i, i FROM k;"
                           "INSERT INTO movierating SELECT movieid, 1, 5 FROM movie;"
                           "INSERT INTO dvd (regioncode) SELECT 1 FROM movie;"
                           "COMMIT"))
        << db.GetErrorText();
}

// An old collection for the upgrade rounds: how to make it, what any sound
// state of it holds, and what its completed upgrade holds.
struct OldCollection {
    int version;
    // Row changes the upgrade makes: the kills inside stop at one of them.
    int rowChanges;
    std::function<void(const std::string &path)> make;
    std::function<void(CQuillDatabase &db, const std::string &round)> expectKept, expectUpgraded;
};

// The file at `path` is a sound collection that is either still the old
// file (`original`) or completely upgraded, with everything it held.
void ExpectWholeOldOrUpgraded(const OldCollection &old, const std::string &path, const std::string &original,
                              const std::string &round)
{
    CQuillDatabase db;
    ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared)) << round << db.GetErrorText();
    EXPECT_EQ(db.Connection().QueryValue("PRAGMA integrity_check").AsText(), "ok") << round;
    old.expectKept(db, round);
    if (db.GetSchemaVersion() == old.version) {
        db.Close();
        EXPECT_EQ(ReadFileBytes(path), original) << round << ": a version-" << old.version << " file was changed";
        return;
    }
    EXPECT_EQ(db.GetSchemaVersion(), kSchemaVersion) << round;
    old.expectUpgraded(db, round);
}

// Runs in the child: the upgrade of `path`, stopping for good at its
// `stopAt`-th row change, after writing a byte to `stopped`, so that the kill
// that follows lands inside the upgrade's transaction. Exits 0 when the
// upgrade completes first, 10 when it is refused because the file is in use.
[[noreturn]] void UpgradeUntilStopped(const std::string &path, int stopAt, int stopped)
{
    CScriptedMessages ui;
    CQuillDatabase db;
    db.SetMessages(&ui);
    if (stopAt > 0) {
        if (!db.OpenCollectionFile(path, CDbConnection::openShared))
            _exit(2);
        struct Stop {
            int left;
            int pipe;
        };
        static Stop stop;
        stop = {stopAt, stopped};
        sqlite3_update_hook(
            db.FileConnection()->Handle(),
            [](void *, int, const char *, const char *, sqlite3_int64) {
                if (--stop.left != 0)
                    return;
                const char mid = 1;
                if (write(stop.pipe, &mid, 1) != 1)
                    _exit(5);
                for (;;)
                    pause();
            },
            nullptr);
    }
    if (OpenAndUpgradeCollection(db, path))
        _exit(0);
    const bool inUse =
        ui.Messages().size() == 1 && ui.Messages()[0].find("in another window or program") != std::string::npos;
    _exit(inUse ? 10 : 1);
}

// Rounds of an upgrade of the old collection beside a reader, killed at
// random moments or inside at a random row change of its own.
void UpgradeRounds(const OldCollection &old)
{
    CTempDir dir;
    const std::string fixture = dir.File("fixture.dvd");
    old.make(fixture);
    const std::string original = ReadFileBytes(fixture);
    const std::string path = dir.File("old.dvd");
    const std::string backup = path + ".pre-upgrade.bak";
    ::testing::Test::RecordProperty("seed", std::to_string(Seed()));
    int completed = 0, refused = 0, killedInside = 0;
    for (int round = 0; round < 6; ++round) {
        const std::string name = "round " + std::to_string(round);
        for (const std::string &file : {path, path + "-journal", path + "-wal", backup})
            std::filesystem::remove(file);
        WriteFileBytes(path, original);
        // Three kinds of round, each twice. At random: the reader lets go at
        // a random moment, before or after the upgrade gives up waiting for
        // it, and the upgrade is killed at a random moment after that.
        // Inside: the reader lets go well before the upgrade gives up, and
        // the upgrade stops at a random row change of its own, where it is
        // killed. Whole: as at random, but the upgrade runs to its end.
        const bool inside = round % 3 == 1, whole = round % 3 == 2;
        const int stopAt = inside ? static_cast<int>(RandomMicroseconds(1, old.rowChanges)) : 0;
        CReaderProcess reader(path);
        ASSERT_TRUE(reader.Holding()) << name;
        int stopped[2];
        ASSERT_EQ(pipe(stopped), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(stopped[0]);
            UpgradeUntilStopped(path, stopAt, stopped[1]);
        }
        close(stopped[1]);
        usleep(RandomMicroseconds(0, inside ? 300000 : 1500000));
        EXPECT_TRUE(reader.Release()) << name << ": the reader's view changed under it";
        int status = 0;
        bool stoppedInside = false;
        if (whole) {
            ASSERT_EQ(waitpid(child, &status, 0), child);
        } else if (inside) {
            // A byte: stopped inside the upgrade; none: it ended by itself.
            char mid = 0;
            stoppedInside = read(stopped[0], &mid, 1) == 1;
            KillAndReap(child, status);
        } else {
            usleep(RandomMicroseconds(0, 400000));
            KillAndReap(child, status);
        }
        close(stopped[0]);
        if (stoppedInside) {
            ASSERT_TRUE(WIFSIGNALED(status)) << name;
            ++killedInside;
            // Killed inside its transaction, the upgrade left nothing behind.
            CQuillDatabase db;
            ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared)) << name;
            EXPECT_EQ(db.GetSchemaVersion(), old.version) << name << ": killed at row change " << stopAt;
        }
        if (WIFEXITED(status)) {
            ASSERT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 10)
                << name << ": the upgrade failed for another reason: " << WEXITSTATUS(status);
            if (WEXITSTATUS(status) == 0)
                ++completed;
            else {
                ++refused;
                EXPECT_EQ(ReadFileBytes(path), original) << name;
                EXPECT_FALSE(std::filesystem::exists(backup)) << name << ": a refused upgrade left a backup";
            }
        }
        ExpectWholeOldOrUpgraded(old, path, original, name);
        // A backup, when there is one, is the whole original.
        if (std::filesystem::exists(backup)) {
            CQuillDatabase copy;
            ASSERT_TRUE(copy.OpenCollectionFile(backup, CDbConnection::openShared)) << name;
            EXPECT_EQ(copy.GetSchemaVersion(), old.version) << name;
            old.expectKept(copy, name);
            EXPECT_EQ(copy.Connection().QueryValue("PRAGMA integrity_check").AsText(), "ok") << name;
        }
    }
    // The kills must have reached the upgrade itself, not only the wait for
    // the reader or the backup before it.
    EXPECT_GE(killedInside, 1) << "no kill landed inside the upgrade (seed " << Seed() << ")";
    ::testing::Test::RecordProperty("completed", completed);
    ::testing::Test::RecordProperty("refused", refused);
    ::testing::Test::RecordProperty("killed inside", killedInside);
}

TEST(Crash, AnUpgradeBesideAReaderCompletesOrRefusesCleanly)
{
    const int kMovies = 3000;
    UpgradeRounds(
        {0, kMovies, [&](const std::string &path) { MakeLargeVersion0(path, kMovies); },
         [&](CQuillDatabase &db, const std::string &round) {
             EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM movie").AsInt(), kMovies) << round;
             EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM dvd").AsInt(), kMovies) << round;
         },
         [&](CQuillDatabase &db, const std::string &round) {
             EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM moviedirector").AsInt(), kMovies) << round;
             EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM dvd WHERE format = 0").AsInt(), kMovies)
                 << round;
             EXPECT_FALSE(db.Connection().ColumnExists("movie", "directorid")) << round;
             EXPECT_FALSE(db.Connection().TableExists("movierating")) << round;
             EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM category").AsInt(), 14) << round;
         }});
}

// A version-2 collection of `discs` owned discs, every other one lent with
// the date it left and the rest "lent" to their owner, which the upgrade to
// loans with due dates puts back at home.
void MakeLargeVersion2(const std::string &path, int discs)
{
    {
        CQuillDatabase db;
        ASSERT_TRUE(CreateAndOpen(db, path));
        ASSERT_TRUE(MakeOlderVersion(db, 2)) << db.GetErrorText();
        const std::string n = std::to_string(discs);
        ASSERT_TRUE(
            db.Connection().Execute("BEGIN;"
                                    "INSERT INTO person (personname) VALUES ('Me'), ('Ann');"
                                    "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " +
                                    n +
                                    ") "
                                    "INSERT INTO dvd (regioncode) SELECT 1 FROM k;"
                                    "INSERT INTO owneddvd (personid, dvdid, loanedtopersonid, loaneddate) "
                                    "SELECT 1, dvdid, CASE WHEN dvdid % 2 THEN 2 ELSE 1 END, '2024-01-02' FROM dvd;"
                                    "COMMIT"))
            << db.GetErrorText();
    }
    // The file alone, its log folded back, as a program leaves it on closing.
    ASSERT_FALSE(std::filesystem::exists(path + "-wal"));
}

TEST(Crash, TheUpgradeToLoansWithDueDatesCompletesOrRefusesCleanly)
{
    const int kDiscs = 3000;
    UpgradeRounds(
        {2, kDiscs / 2 + 1, [&](const std::string &path) { MakeLargeVersion2(path, kDiscs); },
         [&](CQuillDatabase &db, const std::string &round) {
             EXPECT_EQ(db.Connection()
                           .QueryValue("SELECT count(*) FROM owneddvd WHERE loanedtopersonid = 2 AND "
                                       "loaneddate = '2024-01-02'")
                           .AsInt(),
                       kDiscs / 2)
                 << round;
         },
         [&](CQuillDatabase &db, const std::string &round) {
             EXPECT_EQ(
                 db.Connection().QueryValue("SELECT count(*) FROM owneddvd WHERE loanedtopersonid IS NOT NULL").AsInt(),
                 kDiscs / 2)
                 << round;
             EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM owneddvd WHERE loandue IS NOT NULL").AsInt(), 0)
                 << round;
             EXPECT_TRUE(db.Connection().TableExists("loanhistory")) << round;
         }});
}

TEST(Crash, ACompactionBesideAReaderRefusesCleanlyThenCompletes)
{
    CTempDir dir;
    const std::string path = dir.File("compact.dvd");
    {
        CQuillDatabase db;
        ASSERT_TRUE(CreateAndOpen(db, path));
        ASSERT_TRUE(
            db.Connection().Execute("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 2000) "
                                    "INSERT INTO movie (title) SELECT 'Movie ' || i FROM k;"
                                    "DELETE FROM movie WHERE movieid % 2 = 0"));
    }
    {
        CReaderProcess reader(path);
        ASSERT_TRUE(reader.Holding());
        EXPECT_EQ(reader.Movies(), 1000);
        const std::string before = ReadFileBytes(path), log = ReadFileBytes(path + "-wal");
        CScriptedMessages ui;
        EXPECT_FALSE(CompactCollectionFile(path, ui));
        EXPECT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ReadFileBytes(path), before);
        EXPECT_EQ(ReadFileBytes(path + "-wal"), log);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
        EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
        EXPECT_TRUE(reader.Release()) << "the reader's view changed under it";
    }
    CScriptedMessages ui;
    ASSERT_TRUE(CompactCollectionFile(path, ui)) << (ui.log.empty() ? "" : ui.log.back().text);
    CQuillDatabase db;
    ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared));
    EXPECT_EQ(db.Connection().QueryValue("PRAGMA integrity_check").AsText(), "ok");
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM movie").AsInt(), 1000);
}

} // namespace

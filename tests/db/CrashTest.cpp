// A process adding movies is killed at random moments; each time the file
// must be sound and hold only complete movies.
#include <gtest/gtest.h>

#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CollectionFixtures.h"
#include "GeneratedRecords.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"

namespace {

// Runs in the child: adds records until it is killed.
[[noreturn]] void AddUntilKilled(const std::string &path, long firstNumber)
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
    }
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
const char kIncompleteDiscs[] =
    "SELECT count(*) FROM dvd d WHERE "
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
    std::mt19937 rng(std::random_device{}());
    long movies = 0;
    for (int round = 0; round < 5; ++round) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0)
            AddUntilKilled(path, round * 1000000L);
        usleep(std::uniform_int_distribution<useconds_t>(150000, 500000)(rng));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the adding process stopped by itself: " << WEXITSTATUS(status);

        CQuillDatabase db;
        ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared)) << db.GetErrorText();
        EXPECT_EQ(db.QueryValue("PRAGMA integrity_check").AsText(), "ok") << "round " << round;
        EXPECT_EQ(db.QueryValue(kIncompleteMovies,
                                {CRecordGenerator::kActors, CRecordGenerator::kDirectors,
                                 CRecordGenerator::kCategories, CRecordGenerator::kProducers,
                                 CRecordGenerator::kWriters})
                      .AsInt(-1),
                  0)
            << "round " << round;
        EXPECT_EQ(db.QueryValue(kIncompleteDiscs, {CRecordGenerator::kAudioTracks, CRecordGenerator::kSubtitles,
                                                   CRecordGenerator::kFeatures})
                      .AsInt(-1),
                  0)
            << "round " << round;
        const long now = static_cast<long>(db.QueryValue("SELECT count(*) FROM movie").AsInt());
        EXPECT_GE(now, movies);
        movies = now;
    }
    EXPECT_GT(movies, 0) << "nothing was added before the kills";
    RecordProperty("movies", static_cast<int>(movies));
}

} // namespace

// Four programs on one server collection at once, each adding movies and
// discs (naming the same few directors in different letter cases), marking
// shared discs owned or wished, and lending its own. The collection ends as
// the sum of what each says it committed, with one director per name and
// every disc in one state.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cmath>

#include "TestServer.h"
#include "db/QuillDatabase.h"

namespace {

// With 12 rounds each adding one movie, the 4 workers should add 48 movies in all.
constexpr int kWorkers = 4;
constexpr int kRounds = 12;
constexpr int kShared = 5;

struct Committed {
    int movies = 0, discs = 0, links = 0, loans = 0, failures = 0;
};

// round % 3 gives three names. Odd workers write them all in capitals and even workers in lower
// case: round 4 gives "SHARED DIRECTOR 1" for worker 1 and "shared director 1" for worker 2. The
// cast to unsigned char keeps toupper and tolower defined for bytes above 127.
std::string DirectorName(int round, int worker)
{
    std::string name = "Shared Director " + std::to_string(round % 3);
    for (char &c : name)
        c = static_cast<char>(worker % 2 ? std::toupper(static_cast<unsigned char>(c))
                                         : std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Runs in a child process and counts what it believes it committed, so the parent can compare the
// counts with the rows on the server. If the open fails it reports 1000 failures, so the parent's
// zero-failure check can't pass.
Committed Work(const std::string &address, int worker, long me, long borrower, const std::vector<long> &shared)
{
    Committed done;
    CQuillDatabase db;
    if (!db.OpenCollectionFile(address, CDbConnection::openShared) || !db.ApplyCollectionSettings()) {
        done.failures = 1000;
        return done;
    }
    db.SetCurrentPersonId(me);
    const COleDateTime today = COleDateTime::GetToday();
    for (int round = 0; round < kRounds; ++round) {
        std::string title = "Worker " + std::to_string(worker) + " round " + std::to_string(round);
        const long movie = db.AddMovie(title, "2000", -1, -1, -1, -1, -1, -1);
        // A movie that can't be added skips the rest of the round, so links, discs and loans are
        // only counted in rounds that have a movie.
        if (movie == -1) {
            ++done.failures;
            continue;
        }
        ++done.movies;
        if (db.AddLinkByName(linkDirector, movie, DirectorName(round, worker)))
            ++done.links;
        else
            ++done.failures;
        const long disc = db.AddDiscFromTexts({});
        // A disc that can't be made or linked skips the shared-disc mark and the loan for that
        // round.
        if (disc == -1 || !db.LinkMovieDisc(movie, disc)) {
            ++done.failures;
            continue;
        }
        ++done.discs;
        // (round + worker) % 5 picks the shared disc, so the workers touch the same discs across
        // rounds. The parity of the same sum chooses owning or wishing: round 3 of worker 2 gives
        // index 0, and since 5 is odd, MarkOwned.
        const long other = shared[static_cast<size_t>((round + worker) % kShared)];
        const bool marked = (round + worker) % 2 ? db.MarkOwned(other, std::nullopt, -1, -1, -1, std::nullopt)
                                                 : db.MarkWished(other, 1);
        done.failures += marked ? 0 : 1;
        // The worker's own disc must be owned before it can be lent, so a loan counts only when
        // both calls succeed.
        if (db.MarkOwned(disc, std::nullopt, -1, -1, -1, std::nullopt) &&
            db.LoanDisc(disc, borrower, today, COleDateTime::Null()))
            ++done.loans;
        else
            ++done.failures;
    }
    return done;
}

} // namespace

TEST(ServerConcurrency, FourProgramsAtOnceEndAsTheSumOfWhatEachCommitted)
{
    // Skips rather than fails when no server is set up.
    if (TestServerAddress().empty())
        GTEST_SKIP() << "no test server runs";
    std::string error;
    const std::string address = NewServerCollection(&error);
    ASSERT_FALSE(address.empty()) << error;
    long me = -1, borrower = -1;
    std::vector<long> shared;
    {
        CQuillDatabase db;
        ASSERT_TRUE(db.OpenCollectionFile(address, CDbConnection::openShared)) << db.GetErrorText();
        me = db.ListSet(kindPerson)->AddName("Me");
        borrower = db.ListSet(kindPerson)->AddName("Friend");
        for (int i = 0; i < kShared; ++i)
            shared.push_back(db.AddDiscFromTexts({}));
        db.Close(); // a child must not share this connection's socket
    }

    std::array<pid_t, kWorkers> children{};
    std::array<int, kWorkers> pipes{};
    // Each child gets its own pipe. The parent closes the write end right after fork so only the
    // child holds it, and the child closes the read end it doesn't use.
    for (int w = 0; w < kWorkers; ++w) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            const Committed done = Work(address, w, me, borrower, shared);
            // The struct goes as raw bytes, which works because parent and child are the same
            // binary and Committed holds only ints.
            const ssize_t written = ::write(fds[1], &done, sizeof done);
            ::_exit(written == sizeof done ? 0 : 1);
        }
        ::close(fds[1]);
        children[static_cast<size_t>(w)] = pid;
        pipes[static_cast<size_t>(w)] = fds[0];
    }
    Committed sum;
    for (int w = 0; w < kWorkers; ++w) {
        Committed done;
        // Each pipe is read before its child is reaped. A short read, a crash or a nonzero exit
        // code all fail the worker, not just a count of failures.
        EXPECT_EQ(::read(pipes[static_cast<size_t>(w)], &done, sizeof done), static_cast<ssize_t>(sizeof done));
        ::close(pipes[static_cast<size_t>(w)]);
        int status = 0;
        ::waitpid(children[static_cast<size_t>(w)], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "worker " << w;
        EXPECT_EQ(done.failures, 0) << "worker " << w;
        sum.movies += done.movies;
        sum.discs += done.discs;
        sum.links += done.links;
        sum.loans += done.loans;
    }
    // Every round of every worker must have added its movie: 4 × 12 = 48.
    EXPECT_EQ(sum.movies, kWorkers * kRounds);

    CQuillDatabase db;
    ASSERT_TRUE(db.OpenCollectionFile(address, CDbConnection::openShared));
    ExpertSqlLimits limits;
    // RunExpertSql takes the text that follows SELECT and returns its rows as text. The first cell
    // is turned into a number, or -1 when no row came back.
    const auto value = [&](const std::string &select) {
        CQuillDatabase::ExpertSqlResult result;
        EXPECT_TRUE(db.RunExpertSql(select, result, limits)) << result.error;
        return result.rows.empty() ? -1 : std::stoll(result.rows[0][0]);
    };
    EXPECT_EQ(value("count(*) FROM movie"), sum.movies);
    // Each worker's own discs, plus the five shared ones.
    EXPECT_EQ(value("count(*) FROM dvd"), sum.discs + kShared);
    EXPECT_EQ(value("count(*) FROM moviedirector"), sum.links);
    // One director for each name, whatever case each program wrote it in.
    EXPECT_EQ(value("count(*) FROM director"), 3);
    EXPECT_EQ(value("count(*) FROM owneddvd WHERE loanedtopersonid IS NOT NULL"), sum.loans);
    // Every shared disc is owned or wished, never both.
    EXPECT_EQ(value("count(*) FROM owneddvd o JOIN wishlistdvd w ON w.dvdid = o.dvdid AND w.personid = o.personid"), 0);
    // Counts discs up to the last shared id that are owned or wished. With the shared discs made
    // first in the new collection, that should be all five, so none was left without a state.
    EXPECT_EQ(value("count(*) FROM dvd d WHERE d.dvdid IN (SELECT dvdid FROM owneddvd UNION ALL SELECT dvdid FROM "
                    "wishlistdvd) AND d.dvdid <= " +
                    std::to_string(shared.back())),
              kShared);
}

TEST(ServerExpertSql, OneReadingStatementWithinItsLimits)
{
    if (TestServerAddress().empty())
        GTEST_SKIP() << "no test server runs";
    std::string error;
    const std::string address = NewServerCollection(&error);
    ASSERT_FALSE(address.empty()) << error;
    CQuillDatabase db;
    ASSERT_TRUE(db.OpenCollectionFile(address, CDbConnection::openShared)) << db.GetErrorText();
    CQuillDatabase::ExpertSqlResult result;
    // "e*" is the dialect's LIKE pattern. Unaliased aggregates come back under the names the
    // server gives them, count and min.
    ASSERT_TRUE(db.RunExpertSql("count(*), min(languagename) FROM language WHERE languagename LIKE 'e*'", result))
        << result.error;
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.columns, (std::vector<std::string>{"count", "min"}));
    EXPECT_NE(result.rows[0][0], "0");

    // Writing is refused by the transaction, whatever the statement hides.
    EXPECT_FALSE(db.RunExpertSql("1; DELETE FROM language", result));
    EXPECT_EQ(result.error, "only one statement can be run");
    EXPECT_FALSE(db.RunExpertSql("* FROM language FOR UPDATE", result));
    EXPECT_NE(result.error.find("read-only"), std::string::npos) << result.error;
    // A server-side file read and the server's activity view are refused too. Afterwards the
    // language list must still hold its seeded entries, so nothing was deleted.
    EXPECT_FALSE(db.RunExpertSql("pg_read_file('/etc/passwd')", result));
    EXPECT_FALSE(db.RunExpertSql("count(*) FROM pg_stat_activity", result));
    EXPECT_GT(db.ListSet(kindLanguage)->LookupName("English", false), 0);

    // A statement past its time is stopped by the server.
    ExpertSqlLimits limits;
    // 300 ms is far too short for the seven-way self join, whose row count grows as the seventh
    // power of the number of languages.
    limits.timeLimit = std::chrono::milliseconds(300);
    EXPECT_FALSE(db.RunExpertSql(
        "count(*) FROM language a, language b, language c, language d, language e, language f, language g", result,
        limits));
    EXPECT_NE(result.error.find("time limit"), std::string::npos) << result.error;
    // Rows beyond a batch all arrive, and the connection is free afterwards.
    ASSERT_TRUE(db.RunExpertSql("a.languageid FROM language a, language b, language c", result)) << result.error;
    // A three-way self join returns n³ rows for n languages, for example 1000 rows for 10. The
    // cube root of the row count must therefore give the count back when cubed, which shows no row
    // was lost or doubled.
    const long long languages = std::llround(std::cbrt(static_cast<double>(result.rows.size())));
    EXPECT_EQ(languages * languages * languages, static_cast<long long>(result.rows.size()));
    EXPECT_GT(result.rows.size(), 200u);
    // A write that succeeds afterwards shows the connection isn't left inside the read-only
    // transaction or with a result still pending.
    EXPECT_NE(db.ListSet(kindPerson)->AddName("Me"), -1);
}

TEST(ServerChanges, AnotherProgramsCommitReachesTheChangeCallback)
{
    if (TestServerAddress().empty())
        GTEST_SKIP() << "no test server runs";
    std::string error;
    const std::string address = NewServerCollection(&error);
    ASSERT_FALSE(address.empty()) << error;
    CQuillDatabase here, there;
    ASSERT_TRUE(here.OpenCollectionFile(address, CDbConnection::openShared) && here.ApplyCollectionSettings());
    ASSERT_TRUE(there.OpenCollectionFile(address, CDbConnection::openShared) && there.ApplyCollectionSettings());
    std::vector<std::pair<DbChangedTables, bool>> told;
    // The callback receives the set of changed tables and whether the change was committed by
    // another connection.
    here.SetChangeCallback([&](const DbChangedTables &tables, bool elsewhere) { told.push_back({tables, elsewhere}); });
    EXPECT_EQ(CQuillDatabase().NotificationSocket(), -1); // a file has none
    ASSERT_GE(here.NotificationSocket(), 0);

    std::string title = "Alien";
    ASSERT_NE(there.AddMovie(title, "1979", -1, -1, -1, -1, -1, -1), -1);
    pollfd fd{here.NotificationSocket(), POLLIN, 0};
    // Each poll waits up to ten seconds, and notifications are read until the callback fires. A
    // timeout makes poll return 0, which ends the loop, and the size check then fails.
    while (told.empty() && ::poll(&fd, 1, 10000) == 1)
        here.PollNotifications();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].first.count("movie"));
    EXPECT_TRUE(told[0].second);
}

// The server engine on the tests' own PostgreSQL server.
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>

#include "LikeCases.h"
#include "TestServer.h"
#include "db/PgConnection.h"
#include "db/SqlDialect.h"

namespace {

// Keeps every OnCommitted call in order, so a test can check both the tables a commit reported and
// whether it came from another connection.
struct Told : IDbConnectionOwner {
    std::vector<std::pair<DbChangedTables, bool>> commits;
    void OnCommitted(const DbChangedTables &tables, bool elsewhere) override { commits.push_back({tables, elsewhere}); }
};

class PgConnection : public ::testing::Test {
protected:
    // Each test gets its own database on the test server, opened shared through db with the schema
    // created; when no server is available the test is skipped with the reason MakeServerDatabase
    // gives, instead of failing.
    void SetUp() override
    {
        std::string error;
        address = MakeServerDatabase(&error);
        // An empty address is the failure signal; error then holds the reason.
        if (address.empty())
            GTEST_SKIP() << error;
        ASSERT_TRUE(db.Open(address, CDbConnection::openShared, false, true)) << db.GetErrorText();
        ASSERT_TRUE(db.CreateSchema()) << db.GetErrorText();
    }

    // Passes -1 as AsInt's argument, so a query that yields no integer shows up as -1 in a count
    // expectation rather than passing as 0.
    long long Count(CDbConnection &c, const std::string &sql) { return c.QueryValue(sql).AsInt(-1); }

    // Waits (at most ten seconds) for the server to send something.
    static bool WaitForServer(CPgConnection &c)
    {
        pollfd fd{c.Socket(), POLLIN, 0};
        // poll returns 1 when the socket has data, 0 on the ten-second timeout and -1 on error, so
        // only a real arrival counts.
        return ::poll(&fd, 1, 10000) == 1;
    }

    // Kept after SetUp so tests can open further connections to the same database.
    std::string address;
    CPgConnection db;
};

} // namespace

// Depth runs 1, 2, back to 1 after the inner rollback, 2, 1, 0: the rollback drops only 'Undone',
// the second inner level commits into the outer one, and the outer commit keeps 'Kept' and
// 'Inner', giving a count of 2.
TEST_F(PgConnection, NestedLevelsUndoOnlyTheirOwnWork)
{
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Execute("INSERT INTO actor (actorname) VALUES ('Kept')"));
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Execute("INSERT INTO actor (actorname) VALUES ('Undone')"));
    db.Rollback();
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Execute("INSERT INTO actor (actorname) VALUES ('Inner')"));
    EXPECT_TRUE(db.Commit());
    EXPECT_TRUE(db.Commit());
    EXPECT_EQ(db.TransactionDepth(), 0);
    EXPECT_EQ(Count(db, "SELECT count(*) FROM actor"), 2);
    EXPECT_EQ(Count(db, "SELECT count(*) FROM actor WHERE actorname = 'undone'"), 0);
}

// A PostgreSQL transaction normally refuses every command after one fails; this test requires that
// each failed statement is undone alone and that the levels and the transaction carry on.
TEST_F(PgConnection, AFailedStatementUndoesOnlyItselfAsOnAFile)
{
    ASSERT_TRUE(db.Execute("INSERT INTO actor (actorname) VALUES ('Ripley')"));
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Execute("INSERT INTO actor (actorname) VALUES ('Hicks')"));
    ASSERT_TRUE(db.Begin());
    // Names are one without regard to case, in every script.
    EXPECT_FALSE(db.Execute("INSERT INTO actor (actorname) VALUES ('RIPLEY')"));
    // The violation is reported both by kind and by the constraint name in the text.
    EXPECT_TRUE(db.LastErrorWasUniqueViolation());
    EXPECT_NE(db.GetErrorText().find("actor_actorname"), std::string::npos) << db.GetErrorText();
    std::unique_ptr<CDbStatement> add = db.Prepare("INSERT INTO actor (actorname) VALUES (?)");
    ASSERT_TRUE(add);
    add->BindText(1, "\xC3\x89mile");
    add->Step();
    add->Reset();
    // This binding differs from the stored one only in the case of a non-ASCII letter, so the
    // case-blind uniqueness must reach past ASCII for this step to fail.
    add->BindText(1, "\xC3\xA9MILE");
    add->Step();
    EXPECT_TRUE(add->Failed());
    // The level goes on, and so does the transaction.
    EXPECT_TRUE(db.Execute("INSERT INTO actor (actorname) VALUES ('Bishop')"));
    // Closes only the inner level; depth stays 1 until the commit below.
    EXPECT_TRUE(db.Commit());
    ASSERT_TRUE(db.Begin());
    EXPECT_TRUE(db.Execute("INSERT INTO actor (actorname) VALUES ('Undone')"));
    db.Rollback();
    EXPECT_TRUE(db.Execute("INSERT INTO actor (actorname) VALUES ('Vasquez')"));
    EXPECT_TRUE(db.Commit());
    EXPECT_EQ(db.TransactionDepth(), 0);
    // Kept rows are Ripley, Hicks, the first Émile, Bishop and Vasquez; sorted by bytes, the lead
    // byte 0xC3 puts Émile after the ASCII names.
    const std::vector<std::string> names = {"Bishop", "Hicks", "Ripley", "Vasquez", "\xC3\x89mile"};
    std::unique_ptr<CDbStatement> read = db.Prepare("SELECT actorname FROM actor ORDER BY actorid");
    std::vector<std::string> stored;
    while (read->Step())
        stored.push_back(read->GetText(0));
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, names);
}

TEST_F(PgConnection, ALostConnectionLosesTheTransactionAndComesBack)
{
    CPgConnection other;
    ASSERT_TRUE(other.Open(address));
    // The server process id of db's own session, so the other connection can end exactly that
    // session.
    const long long pid = Count(db, "SELECT pg_backend_pid()");
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Execute("INSERT INTO actor (actorname) VALUES ('Lost')"));
    ASSERT_EQ(Count(other, "SELECT pg_terminate_backend(" + std::to_string(pid) + ")"), 1);
    EXPECT_FALSE(db.Execute("INSERT INTO actor (actorname) VALUES ('After')"));
    EXPECT_NE(db.GetErrorText().find("connection to the server was lost"), std::string::npos) << db.GetErrorText();
    // The lost session took the open transaction with it, and the connection reports that.
    EXPECT_TRUE(db.TransactionLost());
    // Commit fails because the work is gone, yet the depth still returns to zero.
    EXPECT_FALSE(db.Commit());
    EXPECT_EQ(db.TransactionDepth(), 0);
    // Made again once the transaction is over; nothing of it was kept.
    EXPECT_EQ(Count(db, "SELECT count(*) FROM actor"), 0);
    EXPECT_TRUE(db.Execute("INSERT INTO actor (actorname) VALUES ('Again')"));
    // Seen from the other connection, so 'Again' was committed on its own outside any transaction.
    EXPECT_EQ(Count(other, "SELECT count(*) FROM actor"), 1);
}

TEST_F(PgConnection, AnExclusiveOpenHasTheCollectionAloneUntilItEnds)
{
    CPgConnection alone, other;
    // Refused because the fixture's shared connection db is still open.
    EXPECT_FALSE(alone.Open(address, CDbConnection::openExclusive));
    EXPECT_NE(alone.GetErrorText().find("open in another program"), std::string::npos) << alone.GetErrorText();
    EXPECT_FALSE(alone.IsOpen());

    db.Close();
    ASSERT_TRUE(alone.Open(address, CDbConnection::openExclusive)) << alone.GetErrorText();
    // Neither mode may open while alone holds the collection; the text checked after the loop
    // comes from the exclusive attempt, the loop's last.
    for (const auto mode : {CDbConnection::openShared, CDbConnection::openExclusive}) {
        EXPECT_FALSE(other.Open(address, mode)) << mode;
        EXPECT_FALSE(other.IsOpen());
    }
    EXPECT_NE(other.GetErrorText().find("open in another program"), std::string::npos) << other.GetErrorText();
    // An Open with no mode gets a different message, naming the exclusive hold.
    EXPECT_FALSE(other.Open(address));
    EXPECT_NE(other.GetErrorText().find("has the collection open alone"), std::string::npos) << other.GetErrorText();
    // Coming back after a lost connection, the holder has it alone again.
    CPgConnection admin;
    // admin uses TestServerAddress, not the collection address that alone holds.
    ASSERT_TRUE(admin.Open(TestServerAddress())) << admin.GetErrorText();
    const long long pid = Count(alone, "SELECT pg_backend_pid()");
    ASSERT_EQ(Count(admin, "SELECT pg_terminate_backend(" + std::to_string(pid) + ")"), 1);
    // The first statement after the kill fails; the next reconnects, and other is still refused,
    // so the exclusive hold is taken again on the way back.
    EXPECT_FALSE(alone.Execute("INSERT INTO actor (actorname) VALUES ('Lost')"));
    EXPECT_TRUE(alone.Execute("INSERT INTO actor (actorname) VALUES ('Again')")) << alone.GetErrorText();
    EXPECT_FALSE(other.Open(address));

    alone.Close();
    ASSERT_TRUE(other.Open(address)) << other.GetErrorText();
    EXPECT_TRUE(db.Open(address)) << db.GetErrorText();
    // One row: 'Again' was stored and 'Lost' never was.
    EXPECT_EQ(Count(db, "SELECT count(*) FROM actor"), 1);
}

TEST_F(PgConnection, KeysCountOnLikeAutoIncrement)
{
    std::unique_ptr<CDbStatement> add = db.Prepare("INSERT INTO actor (actorname) VALUES (?)");
    ASSERT_TRUE(add);
    add->BindText(1, "First");
    EXPECT_FALSE(add->Step()); // an insert answers no rows
    EXPECT_FALSE(add->Failed());
    // First insert into the empty table gets key 1 and reports one changed row.
    EXPECT_EQ(db.LastInsertRowid(), 1);
    EXPECT_EQ(db.Changes(), 1);
    // A row given its number moves the counter past it.
    ASSERT_TRUE(db.Execute("INSERT INTO actor (actorname, actorid) VALUES ('Given', 40)"));
    EXPECT_EQ(db.LastInsertRowid(), 40);
    add->Reset();
    add->BindText(1, "Next");
    add->Step();
    // After the explicit 40, the next generated key is 41 rather than 2.
    EXPECT_EQ(db.LastInsertRowid(), 41);
    // Tables without a key of their own number their rows too.
    ASSERT_TRUE(db.Execute("INSERT INTO dvdmovie (dvdid, movieid) VALUES (1, 2)"));
    // dvdmovie has no key of its own, so its first row gets rowid 1, which the next query can
    // select by.
    EXPECT_EQ(db.LastInsertRowid(), 1);
    EXPECT_EQ(db.QueryValue("SELECT movieid FROM dvdmovie WHERE rowid = ?", {1}).AsInt(), 2);
    EXPECT_TRUE(db.Execute("UPDATE actor SET biography = 'x' WHERE actorid > 1"));
    // Given (40) and Next (41) match actorid > 1; First (1) does not.
    EXPECT_EQ(db.Changes(), 2);
    // Table and column names match regardless of case; rowid is not a column of actor, and
    // sqlite_master does not exist on the server.
    EXPECT_TRUE(db.TableExists("Actor"));
    EXPECT_TRUE(db.ColumnExists("actor", "Biography"));
    EXPECT_FALSE(db.ColumnExists("actor", "rowid"));
    EXPECT_FALSE(db.TableExists("sqlite_master"));
}

TEST_F(PgConnection, ValuesReadAsOnAFile)
{
    // The #…# date literal is read month first, as the 1999-03-04 text below shows.
    ASSERT_TRUE(db.Execute("INSERT INTO owneddvd (dvdid, personid, loaneddate) VALUES (1, 1, #3/4/1999#)"));
    std::unique_ptr<CDbStatement> read =
        db.Prepare("SELECT loaneddate, dvdid, loaneddate < #1/1/2000#, 1.5, (SELECT sum(dvdid) FROM owneddvd), NULL "
                   "FROM owneddvd");
    ASSERT_TRUE(read && read->Step()) << db.GetErrorText();
    // The declared type survives even though the server stores the column differently.
    EXPECT_EQ(read->ColumnDeclType(0), "DATETIME");
    EXPECT_EQ(read->GetText(0), "1999-03-04");
    EXPECT_TRUE(read->GetValue(1).IsInteger());
    // The date comparison yields integer 1, not a boolean.
    EXPECT_EQ(read->GetInt(2), 1);
    EXPECT_DOUBLE_EQ(read->GetValue(3).AsReal(), 1.5);
    EXPECT_TRUE(read->GetValue(4).IsInteger());
    EXPECT_TRUE(read->IsNull(5));
    EXPECT_EQ(read->ColumnName(1), "dvdid");
    EXPECT_FALSE(read->Step());
}

TEST_F(PgConnection, LikeMatchesAsOnAFile)
{
    // like() takes the pattern first and the text second, the reverse of the LIKE operator, so the
    // bindings below give pattern, text, text, pattern.
    std::unique_ptr<CDbStatement> like = db.Prepare("SELECT like(?, ?), CASE WHEN ? LIKE ? THEN 1 ELSE 0 END");
    ASSERT_TRUE(like) << db.GetErrorText();
    for (const LikeCase &c : kLikeCases) {
        like->Reset();
        like->BindAll({c.pattern, c.text, c.text, c.pattern});
        ASSERT_TRUE(like->Step()) << db.GetErrorText();
        EXPECT_EQ(like->GetInt(0), c.match ? 1 : 0) << c.pattern << " ~ " << c.text;
        EXPECT_EQ(like->GetInt(1), c.match ? 1 : 0) << c.pattern << " LIKE " << c.text;
    }
    // And on a name column, which compares without case.
    ASSERT_TRUE(db.Execute("CREATE TEMP TABLE names (name text COLLATE nocase)"));
    std::unique_ptr<CDbStatement> add = db.Prepare("INSERT INTO names VALUES (?)");
    std::unique_ptr<CDbStatement> count = db.Prepare("SELECT count(*) FROM names WHERE name LIKE ?");
    ASSERT_TRUE(add && count) << db.GetErrorText();
    for (const LikeCase &c : kLikeCases) {
        // Emptied each round so the count reflects only this case's text: 1 on a match, 0
        // otherwise.
        ASSERT_TRUE(db.Execute("DELETE FROM names"));
        add->Reset();
        add->BindText(1, c.text);
        add->Step();
        count->Reset();
        count->BindText(1, c.pattern);
        ASSERT_TRUE(count->Step()) << db.GetErrorText();
        EXPECT_EQ(count->GetInt(0), c.match ? 1 : 0) << c.text << " LIKE " << c.pattern;
    }
}

TEST_F(PgConnection, CommitsReachTheOtherPrograms)
{
    Told mine, theirs;
    CPgConnection other;
    ASSERT_TRUE(other.Open(address));
    // Both connections apply the collection settings before they are given owners.
    ASSERT_TRUE(db.ApplyCollectionSettings() && other.ApplyCollectionSettings());
    db.SetOwner(&mine);
    other.SetOwner(&theirs);

    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Execute("INSERT INTO actor (actorname) VALUES ('Dallas')"));
    ASSERT_TRUE(db.Execute("UPDATE movie SET title = 'x' WHERE movieid = 5")); // changes no row
    ASSERT_TRUE(db.Execute("INSERT INTO dvdmovie (dvdid, movieid) VALUES (1, 1)"));
    ASSERT_TRUE(db.Commit());
    // movie is missing because its update touched no row; only tables with changed rows are
    // reported.
    const DbChangedTables written{"actor", "dvdmovie"};
    ASSERT_EQ(mine.commits.size(), 1u);
    EXPECT_EQ(mine.commits[0].first, written);
    // false: the commit was made by this connection itself.
    EXPECT_FALSE(mine.commits[0].second);

    DbChangedTables told;
    // Reads until a non-empty set arrives or a ten-second poll times out, so slow delivery does
    // not fail the test and missing delivery does not hang it.
    while (told.empty() && WaitForServer(other))
        told = other.ReadNotifications();
    EXPECT_EQ(told, written);
    ASSERT_EQ(theirs.commits.size(), 1u);
    EXPECT_EQ(theirs.commits[0].first, written);
    // true: the same commit, reported to the other owner as made elsewhere.
    EXPECT_TRUE(theirs.commits[0].second);
    // A program is not told of its own commits as another's.
    EXPECT_TRUE(db.ReadNotifications().empty());
}

TEST_F(PgConnection, AddressesWithAPasswordAreRefusedWithoutShowingIt)
{
    CPgConnection c;
    const size_t at = address.find('@');
    // The password goes right before the '@', turning user@host into user:s3cret@host.
    const std::string withPassword = address.substr(0, at) + ":s3cret" + address.substr(at);
    EXPECT_FALSE(c.Open(withPassword));
    EXPECT_NE(c.GetErrorText().find("~/.pgpass"), std::string::npos);
    EXPECT_EQ(c.GetErrorText().find("s3cret"), std::string::npos);
    // Port 1 on the local host with a two-second connect timeout: the open fails quickly and still
    // leaves an error text.
    EXPECT_FALSE(c.Open("postgresql://quill@127.0.0.1:1/none?connect_timeout=2"));
    EXPECT_FALSE(c.GetErrorText().empty());
}

// Operations meet engine errors halfway: a file that is full, a statement
// that fails. Each operation fails as a whole and leaves the file as it was.
#include "CatalogueFixture.h"
#include "StatementFault.h"
#include "db/SqliteConnection.h"

namespace {

// A file of a few pages that cannot grow: a row too big for it fills it.
class TinyFile : public ::testing::Test {
protected:
    // Builds a file that can add only one more page: once the table and its one row exist,
    // max_page_count is set to the current page count plus one. With 2 pages the cap becomes 3, so
    // any row larger than a page's spare room fills the file.
    void SetUp() override
    {
        ASSERT_TRUE(db.Open(dir.File("tiny.db"), CDbConnection::openShared, false, true));
        ASSERT_TRUE(db.Execute("PRAGMA journal_mode = WAL"));
        ASSERT_TRUE(db.Execute("CREATE TABLE t (name TEXT COLLATE NOCASE UNIQUE)"));
        ASSERT_TRUE(db.Execute("INSERT INTO t VALUES ('kept')"));
        const long long pages = db.QueryValue("PRAGMA page_count").AsInt();
        ASSERT_TRUE(db.Execute("PRAGMA max_page_count = " + std::to_string(pages + 1)));
    }
    long long Rows() { return db.QueryValue("SELECT count(*) FROM t").AsInt(-1); }
    // hex(zeroblob(100000)) is a 200000-character text, far more than the one page the file may
    // still add, so this insert fails with the file full.
    bool FillTheFile() { return db.Execute("INSERT INTO t VALUES (hex(zeroblob(100000)))"); }

    CTempDir dir;
    CSqliteConnection db;
};

// The inner step's failure makes the engine roll back the whole transaction. From then on every
// statement and every commit must fail and keep the first error text, until both scopes have ended
// and the connection can be used again.
TEST_F(TinyFile, AfterTheEngineRollsBackNoStatementRunsUntilTheOperationEnds)
{
    {
        CDbTransaction operation(db);
        ASSERT_TRUE(operation.IsActive());
        ASSERT_TRUE(db.Execute("INSERT INTO t VALUES ('first')"));
        {
            CDbTransaction step(db); // a nested step of the operation
            ASSERT_TRUE(step.IsActive());
            EXPECT_FALSE(FillTheFile());
            // The connection must record the engine's rollback, because the outer scopes still
            // hold a transaction they believe is open.
            EXPECT_TRUE(db.TransactionLost());
            const std::string why = db.GetErrorText();
            EXPECT_NE(why.find("full"), std::string::npos) << why;
            // Neither a plain statement nor a prepared one may now run on its own.
            EXPECT_FALSE(db.Execute("INSERT INTO t VALUES ('alone')"));
            CDbStatementScope insert(db.Cached("INSERT INTO t VALUES (?)"));
            ASSERT_TRUE(insert);
            insert->BindText(1, "prepared");
            insert->Step();
            EXPECT_TRUE(insert->Failed());
            // Committing the step fails and leaves the error text as the first failure's, not a
            // newer one.
            EXPECT_FALSE(step.Commit());
            EXPECT_EQ(db.GetErrorText(), why);
        }
        // The lost state outlives the inner scope: the outer operation still refuses statements.
        EXPECT_FALSE(db.Execute("INSERT INTO t VALUES ('after the step')"));
        EXPECT_FALSE(operation.Commit());
    }
    // Leaving both scopes ends the transaction and clears the lost flag. 'first' was rolled back
    // with everything else, so only the row from SetUp is left.
    EXPECT_EQ(db.TransactionDepth(), 0);
    EXPECT_FALSE(db.TransactionLost());
    EXPECT_EQ(Rows(), 1);

    // The connection works again for the next operation.
    CDbTransaction next(db);
    ASSERT_TRUE(db.Execute("INSERT INTO t VALUES ('next')"));
    EXPECT_TRUE(next.Commit());
    // 'kept' from SetUp plus 'next'.
    EXPECT_EQ(Rows(), 2);
}

class EngineFailure : public CCatalogueTest {};

TEST_F(EngineFailure, ADiscDeletionThatLosesItsTransactionChangesNothing)
{
    const long movie = Movie("Heat");
    const long dvd = Disc(movie);
    ASSERT_TRUE(db.AddDiscToFolder(dvd, db.AddFolder("Crime", -1)));
    ASSERT_TRUE(db.MarkWished(dvd, 1));
    {
        // The deletion from dvdfolder is made to fail, once. Whatever else DeleteDisc did in the
        // same call must be undone, as the checks below show: disc, movie link, folder link and
        // wish all remain.
        CStatementFault fault(db, "DELETE FROM \"dvdfolder\"");
        EXPECT_FALSE(db.DeleteDisc(dvd));
        EXPECT_EQ(fault.failures, 1);
    }
    EXPECT_EQ(db.Connection().TransactionDepth(), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM dvd"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM dvdmovie"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM dvdfolder"), 1);
    EXPECT_TRUE(db.IsWished(dvd));
}

TEST_F(EngineFailure, ADeletionWhoseSeekFailsIsNoSuccess)
{
    const long actor = Item(kindActor, "Jean Reno");
    {
        // Reading the actor row by id fails, so DeleteListItem cannot know whether the actor
        // exists. It must report failure rather than a success that deleted nothing.
        CStatementFault fault(db, "FROM \"actor\" WHERE \"actorid\"");
        EXPECT_FALSE(db.DeleteListItem(kindActor, actor));
        EXPECT_GE(fault.failures, 1);
    }
    EXPECT_EQ(db.GetActorName(actor), "Jean Reno");
    EXPECT_TRUE(db.DeleteListItem(kindActor, actor));
    EXPECT_TRUE(db.DeleteListItem(kindActor, actor)); // gone already: nothing to do
}

TEST_F(EngineFailure, AFolderWhoseSubfoldersCannotBeListedStays)
{
    const long top = db.AddFolder("Top", -1);
    db.AddFolder("Below", top);
    {
        // Listing subfolders fails, so the folder cannot be deleted together with its subtree, and
        // both folders remain.
        CStatementFault fault(db, "from folder WHERE parentfolder");
        EXPECT_FALSE(db.DeleteFolder(top));
        EXPECT_GE(fault.failures, 1);
    }
    EXPECT_EQ(Column("SELECT foldername FROM folder ORDER BY folderid"), (std::vector<std::string>{"Top", "Below"}));
    // With the fault gone, the same call deletes the top folder and its subfolder.
    EXPECT_TRUE(db.DeleteFolder(top));
    EXPECT_EQ(Count("SELECT count(*) FROM folder"), 0);
}

TEST_F(EngineFailure, NothingMergesIntoAnItemThatIsNotThere)
{
    const long movie = Movie("Alien");
    const long actor = Item(kindActor, "Sigourney Weaver"), director = Item(kindDirector, "Ridley Scott");
    const long category = Item(kindCategory, "Horror"), studio = Item(kindStudio, "Fox");
    const long vendor = Item(kindVendor, "Shop");
    db.MovieActorSet().SetCast(movie, actor, "Ripley", 0);
    db.LinkSet(linkDirector)->AddLink(movie, director);
    db.LinkSet(linkCategory)->AddLink(movie, category);
    const long dvd = Disc(movie, studio);
    db.OwnedSet().SetOwned(dvd, {}, vendor, -1, -1, {}, me);
    const long missing = 9999;
    // Each kind is tried in turn. A merge into a missing target must fail and keep the source item
    // and every reference to it.
    for (const auto &[kind, id] : {std::pair{kindActor, actor},
                                   {kindDirector, director},
                                   {kindCategory, category},
                                   {kindStudio, studio},
                                   {kindVendor, vendor}}) {
        EXPECT_FALSE(db.MergeListItem(kind, id, missing)) << kind;
        EXPECT_NE(db.GetListItemName(kind, id), "") << kind;
    }
    EXPECT_EQ(Count("SELECT count(*) FROM movieactor WHERE actorid = " + std::to_string(actor)), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM moviedirector WHERE directorid = " + std::to_string(director)), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM moviecategory WHERE categoryid = " + std::to_string(category)), 1);
    // Count returns the first value of its query, so these two lines compare the stored studio and
    // vendor ids, not counts.
    EXPECT_EQ(Count("SELECT releasestudioid FROM dvd"), studio);
    EXPECT_EQ(Count("SELECT purchasestoreid FROM owneddvd"), vendor);
}

} // namespace

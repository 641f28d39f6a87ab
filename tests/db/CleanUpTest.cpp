#include <gtest/gtest.h>

#include "CollectionFixtures.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"

namespace {

using Action = CQuillDatabase::CleanUpAction;

class CleanUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        db.SetCurrentPersonId(db.ListSet(kindPerson)->LookupName("Ellen", true));
    }
    std::vector<Action> Preview()
    {
        std::vector<Action> actions;
        EXPECT_TRUE(db.RunCleanUpChecks(false, actions));
        return actions;
    }
    long Count(const std::string &sql) { return static_cast<long>(db.Connection().QueryValue(sql).AsInt(-1)); }

    CTempDir dir;
    CQuillDatabase db;
};

TEST_F(CleanUp, ANewCollectionNeedsNothing) { EXPECT_TRUE(Preview().empty()); }

TEST_F(CleanUp, UnusedCastAndCrewGoButOtherListsKeepTheirNames)
{
    const long movie = db.MovieSet().AddMovie("Alien", std::nullopt, -1, -1, -1, -1, -1, -1);
    const long kept = db.ListSet(kindActor)->LookupName("Sigourney Weaver", true);
    const long unused = db.ListSet(kindActor)->LookupName("Nobody O'Brien", true);
    ASSERT_TRUE(db.MovieActorSet().SetCast(movie, kept, "Ripley", 0));
    db.ListSet(kindDirector)->LookupName("Unused Director", true);
    db.ListSet(kindFeature)->LookupName("Unused Feature", true);
    db.ListSet(kindCategory)->LookupName("Unused Category", true);
    // An actor whose movie was deleted keeps his cast row and stays.
    const long orphanMovie = db.MovieSet().AddMovie("Gone", std::nullopt, -1, -1, -1, -1, -1, -1);
    const long orphanActor = db.ListSet(kindActor)->LookupName("Still Cast", true);
    ASSERT_TRUE(db.MovieActorSet().SetCast(orphanMovie, orphanActor, "", 0));
    ASSERT_TRUE(db.MovieSet().DeleteMovieRow(orphanMovie));

    const std::vector<Action> actions = Preview();
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].item, "actor");
    EXPECT_EQ(actions[0].id, std::to_string(unused));
    EXPECT_EQ(actions[0].name, "Nobody O'Brien");
    EXPECT_EQ(actions[0].action, "This item is no longer in use and will be deleted.");
    EXPECT_EQ(actions[1].item, "director");
    EXPECT_EQ(actions[2].item, "feature");

    std::vector<Action> none;
    ASSERT_TRUE(db.RunCleanUpChecks(true, none));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(Preview().empty());
    EXPECT_EQ(db.ListSet(kindActor)->LookupName("Nobody O'Brien", false), -1);
    EXPECT_EQ(db.ListSet(kindActor)->LookupName("Sigourney Weaver", false), kept);
    EXPECT_EQ(db.ListSet(kindActor)->LookupName("Still Cast", false), orphanActor);
    EXPECT_NE(db.ListSet(kindCategory)->LookupName("Unused Category", false), -1);
}

TEST_F(CleanUp, DiscsWithoutAMovieGoWithTheirStates)
{
    const long lonely = db.DVDSet().AddDisc({});
    ASSERT_TRUE(db.OwnedSet().SetOwned(lonely, std::nullopt, -1, 999, -1, std::nullopt, db.GetCurrentPersonId()));
    ASSERT_TRUE(db.WishListSet().SetWish(lonely, 1, 7));
    const long movie = db.MovieSet().AddMovie("Alien", std::nullopt, -1, -1, -1, -1, -1, -1);
    const long carried = db.DVDSet().AddDisc({});
    ASSERT_TRUE(db.DVDMovieSet().AddLink(movie, carried));

    const std::vector<Action> actions = Preview();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].item, "DVD");
    EXPECT_EQ(actions[0].id, std::to_string(lonely));
    EXPECT_EQ(actions[0].name, "N/A");
    EXPECT_EQ(actions[0].action, "This DVD is no longer associated with a movie.");

    std::vector<Action> none;
    ASSERT_TRUE(db.RunCleanUpChecks(true, none));
    EXPECT_EQ(Count("SELECT count(*) FROM dvd"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM owneddvd"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM wishlistdvd"), 0);
}

TEST_F(CleanUp, LinksToMoviesThatAreGone)
{
    const long alien = db.MovieSet().AddMovie("Alien", std::nullopt, -1, -1, -1, -1, -1, -1);
    const long disc = db.DVDSet().AddDisc({});
    ASSERT_TRUE(db.DVDMovieSet().AddLink(alien, disc));
    ASSERT_TRUE(db.DVDMovieSet().AddLink(alien, 999)); // a link to a disc that is gone too
    ASSERT_TRUE(db.MovieSet().DeleteMovieRow(alien));  // the row alone: its links dangle

    const std::vector<Action> actions = Preview();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].id, std::to_string(disc));
    EXPECT_EQ(actions[1].id, "999");

    std::vector<Action> none;
    ASSERT_TRUE(db.RunCleanUpChecks(true, none));
    EXPECT_EQ(Count("SELECT count(*) FROM dvd"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM dvdmovie"), 0);
    EXPECT_TRUE(Preview().empty());
}

} // namespace

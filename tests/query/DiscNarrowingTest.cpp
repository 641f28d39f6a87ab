// The disc list's filter field: which discs a typed text leaves.
#include <gtest/gtest.h>

#include <algorithm>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/DiscNarrowing.h"
#include "db/QuillDatabase.h"
#include "query/DiscRowSource.h"

using namespace quill;

namespace {

using Strings = std::vector<std::string>;

class DiscNarrowing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        db.SetMessages(&ui);
        ASSERT_TRUE(db.Connection().Execute(
            "INSERT INTO movie (movieid, title) VALUES (1, 'Heat'), (2, 'Ronin'), (3, 'Das Boot'), "
            "(4, '100% *Real*'), (5, 'Élan vital'), (6, 'O''Brien''s Day');"
            "INSERT INTO dvd (dvdid, format) SELECT movieid, 0 FROM movie;"
            "INSERT INTO dvd (dvdid, format) VALUES (7, 0);" // a second disc of Heat
            "INSERT INTO dvdmovie (dvdid, movieid) SELECT movieid, movieid FROM movie;"
            "INSERT INTO dvdmovie (dvdid, movieid) VALUES (7, 1);"
            "INSERT INTO actor (actorid, actorname) VALUES (1, 'Al Pacino'), (2, 'Robert De Niro'), (3, 'Jean Reno');"
            "INSERT INTO movieactor (movieid, actorid, billingOrder) VALUES (1, 1, 0), (1, 2, 1), (2, 2, 0), "
            "(2, 3, 1);"
            "INSERT INTO director (directorid, directorname) VALUES (1, 'Michael Mann'), (2, 'Wolfgang Petersen');"
            "INSERT INTO moviedirector (movieid, directorid) VALUES (1, 1), (3, 2);"
            "INSERT INTO moviealias (movieid, aliastype, moviealias) VALUES (3, 1, 'The Boat');"
            "INSERT INTO owneddvd (personid, dvdid) VALUES (1, 1), (1, 2);"));
    }

    // The titles left in the list of `base` narrowed by `typed`, in order.
    Strings Narrowed(const std::string &typed, bool ownedOnly = false)
    {
        CDVDMovieQuery query(&db);
        if (ownedOnly)
            query.MatchOwned(1);
        query.NarrowTo(typed);
        return ListedTitles(db, query);
    }

    CTempDir dir;
    CScriptedMessages ui;
    CQuillDatabase db;
};

TEST_F(DiscNarrowing, EveryWordMatchesTitleAliasCastOrDirector)
{
    const struct {
        const char *typed;
        Strings titles;
    } cases[] = {
        // Letter case aside, titles order by their bytes: "É" after "R".
        {"", {"100% *Real*", "Das Boot", "Heat", "Heat", "O'Brien's Day", "Ronin", "Élan vital"}},
        {"   ", {"100% *Real*", "Das Boot", "Heat", "Heat", "O'Brien's Day", "Ronin", "Élan vital"}},
        {"ron", {"Ronin"}},                  // title
        {"BOAT", {"Das Boot"}},              // alternative title, letter case ignored
        {"niro", {"Heat", "Heat", "Ronin"}}, // cast, both discs of Heat
        {"mann", {"Heat", "Heat"}},          // director
        {"niro reno", {"Ronin"}},            // every word, each anywhere
        {"  reno   ronin ", {"Ronin"}},
        {"niro petersen", {}},
        {"élan", {"Élan vital"}},
        {"ÉLAN", {"Élan vital"}}, // beyond ASCII too
        {"*", {"100% *Real*"}},   // wildcards are plain characters
        {"?", {}},
        {"%", {"100% *Real*"}},
        {"o'brien's", {"O'Brien's Day"}}, // quotes are text
        {"[", {}},
        {"#", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Narrowed(c.typed), c.titles) << "typed: '" << c.typed << "'";
    EXPECT_TRUE(ui.log.empty()); // no statement failed
}

TEST_F(DiscNarrowing, NarrowsTheNodeItIsTypedIn)
{
    EXPECT_EQ(Narrowed("", true), (Strings{"Heat", "Ronin"}));
    EXPECT_EQ(Narrowed("pacino", true), (Strings{"Heat"}));
    EXPECT_EQ(Narrowed("boot", true), Strings{});
}

TEST(DiscNarrowingText, WordsSplitAtBlanksAndNothingTypedIsNoCondition)
{
    EXPECT_EQ(NarrowingWords(" a\tb  c\n"), (Strings{"a", "b", "c"}));
    EXPECT_EQ(NarrowingCondition(" \t "), "");
    EXPECT_NE(NarrowingCondition("x"), "");
}

} // namespace

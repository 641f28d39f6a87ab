// The disc list in the core: cell texts, sort plans and their rows, status
// icons and colours, the information tip, column sets and the delete
// command's questions.
#include <gtest/gtest.h>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "TestServer.h"
#include "db/Engines.h"
#include "db/QuillDatabase.h"
#include "db/TitleOrder.h"
#include "query/ColumnSets.h"
#include "query/DiscCommands.h"
#include "query/DiscRowSource.h"
#include "query/ExplorerNodes.h"
#include "query/TitleListPages.h"

using namespace quill;

namespace {

// Each test gets a new collection file in its own temporary directory, filled with four movies on
// five discs plus owners, a loan, a wish, cast, notes and a barcode, so expectations can name
// discs and rows by position.
class DiscList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs against a
        // collection that failed to open.
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        // Questions and messages go to the scripted UI, so tests read them from ui.log and feed
        // answers through ui.answers.
        db.SetMessages(&ui);
        // Studios: 1 and 2 are seeded ("Buena Vista", "Columbia Tri-Star").
        // Brazil has none, Dune refers to a studio that is gone.
        ASSERT_TRUE(db.Connection().Execute(
            "INSERT INTO person (personname) VALUES ('Ann'), ('Bob');"
            "INSERT INTO edition (editionname) VALUES ('Director''s Cut');"
            "INSERT INTO movie (movieid, title, year, studioid, runtime, rating) VALUES "
            "(1, 'Alien (2)', '1979', 2, 117, 4), (2, 'Brazil', '1985', NULL, 0, 3), "
            "(3, 'Casablanca', '1942', 1, 102, 1), (4, 'Dune', '1984', -1, 137, 3);"
            "INSERT INTO dvd (dvdid, format, editionid, releaseDate, msrp, aspectratio, aspectratioalt, regioncode) "
            "VALUES (1, 0, 1, '1999-05-01', 1999, '1.85', '2.35', 1), (2, 2, NULL, NULL, 0, NULL, NULL, 0), "
            "(3, 1, NULL, '2099-01-01', NULL, NULL, NULL, 2), (4, 0, NULL, NULL, NULL, NULL, NULL, 0), "
            "(5, 0, NULL, NULL, NULL, NULL, NULL, 0);"
            "INSERT INTO dvdmovie (dvdid, movieid) VALUES (1, 1), (2, 2), (3, 3), (4, 4), (5, 4);"
            "INSERT INTO owneddvd (personid, dvdid, loanedtopersonid, purchaseprice, loandue) VALUES "
            "(1, 1, 2, 1250, '2026-02-01'), (1, 2, NULL, 0, NULL);"
            "INSERT INTO wishlistdvd (personid, dvdid, priority) VALUES (1, 3, 2);"
            "INSERT INTO actor (actorname) VALUES ('A1'), ('A2'), ('A3'), ('A4'), ('A5');"
            "INSERT INTO movieactor (movieid, actorid, billingOrder) VALUES (1, 5, 4), (1, 4, 3), (1, 1, 0), "
            "(1, 2, 1), (1, 3, 2), (3, 3, 2), (3, 1, 0), (3, 2, 1);"
            "INSERT INTO moviecategory (movieid, categoryid) VALUES (1, 10), (1, 6);" // Horror, Drama
            "INSERT INTO director (directorname) VALUES ('Ridley');"
            "INSERT INTO moviedirector (movieid, directorid) VALUES (1, 1);"
            "INSERT INTO dvdnotes (dvdid, personid, notes) VALUES (1, 1, 'Scratched'), (1, 2, 'Not mine');"
            "UPDATE dvd SET upc = '012345678905' WHERE dvdid = 1;"));
        // Person 1 is Ann; the expectations below depend on it: Ann's note "Scratched" is shown
        // rather than Bob's "Not mine", and only discs Ann owns can be loaned.
        db.SetCurrentPersonId(1);
    }

    // The rows of all discs sorted as asked: column texts by row.
    std::vector<std::string> Column(int sortColumn, bool ascending, int shown, CellSettings settings = {})
    {
        // A new query and row source on every call, so each call sees the database as it is now
        // and the settings passed in; nothing carries over between calls.
        CDVDMovieQuery query(&db);
        CDiscRowSource rows(db, settings);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_TRUE(rows.Open(MakeSortPlan(query, {sortColumn, ascending})));
        std::vector<std::string> texts;
        // The sort column and the shown column differ when needed, e.g. sorting by studio while
        // reading titles.
        for (long i = 0; i < rows.GetRowCount(); ++i)
            texts.push_back(rows.CellText(i, shown));
        return texts;
    }

    // Declared before db, so the directory is built first and, by reverse destruction order,
    // removed only after db is destroyed.
    CTempDir dir;
    CQuillDatabase db;
    CScriptedMessages ui;
};

TEST_F(DiscList, LookupSortPutsDiscsWithoutAValueFirstAscendingAndLastDescending)
{
    // The stored title "Alien (2)" shows as "Alien" in the cell. Buena Vista sorts before Columbia
    // Tri-Star; Brazil (studio NULL) and both Dune discs (studio -1, no such row) have no value
    // and come first, in title order.
    EXPECT_EQ(Column(colStudio, true, colTitle),
              (std::vector<std::string>{"Brazil", "Dune", "Dune", "Casablanca", "Alien"}));
    // Descending reverses the no-value group too, both its place and the title order inside it:
    // Dune, Dune, Brazil.
    EXPECT_EQ(Column(colStudio, false, colTitle),
              (std::vector<std::string>{"Alien", "Casablanca", "Dune", "Dune", "Brazil"}));
    // Discs without a studio value show an empty cell.
    EXPECT_EQ(Column(colStudio, false, colStudio),
              (std::vector<std::string>{"Columbia Tri-Star", "Buena Vista", "", "", ""}));
    EXPECT_EQ(Column(colTitle, false, colTitle),
              (std::vector<std::string>{"Dune", "Dune", "Casablanca", "Brazil", "Alien"}));
    // A lookup sort inside a node that joins the same table for its value.
    CDVDMovieQuery studio(&db);
    // The node joins the studio table for the release studio while the studio sort joins it again
    // for the movie studio; the rest of this test checks that the two joins do not clash.
    BuildNodeQuery(studio, nodeAll | nodeReleaseStudio, "Buena Vista", COleDateTime(2026, 1, 1));
    // Changed after the node query is built; the rows still see it, since the query only runs when
    // the row source is opened.
    db.Connection().Execute("UPDATE dvd SET releasestudioid = 1 WHERE dvdid IN (1, 2)");
    CDiscRowSource rows(db, {});
    ASSERT_TRUE(rows.Open(MakeSortPlan(studio, {colStudio, true})));
    // Only discs 1 and 2 have release studio 1.
    ASSERT_EQ(rows.GetRowCount(), 2);
    // Brazil has no movie studio, so it comes first ascending; Alien follows with Columbia
    // Tri-Star. The sort uses the movie studio, not the release studio the node filters on.
    EXPECT_EQ(rows.CellText(0, colTitle), "Brazil");
    EXPECT_EQ(rows.CellText(1, colTitle), "Alien");
}

TEST_F(DiscList, RowsAreFoundByTheirDiscWhereverTheyMoved)
{
    // Title descending: Dune (5), Dune (4), Casablanca, Brazil, Alien.
    CDiscRowSource rows(db, {});
    ASSERT_TRUE(rows.Open(MakeSortPlan(CDVDMovieQuery(&db), {colTitle, false})));
    ASSERT_EQ(rows.GetRowCount(), 5);
    // Each key is a disc id, a movie id and the row it was seen at. FindRows returns the rows
    // where the keys are now, in ascending order, and drops keys it cannot match. Alien is now row
    // 4 and Brazil row 3, so the second case gives {3, 4}. Key {2, 1, 3} matches nothing because
    // disc 2 holds movie 2, not 1.
    const struct {
        std::vector<DiscRowKey> keys;
        std::vector<long> rows;
    } cases[] = {
        {{{3, 3, 2}}, {2}},                        // where it was
        {{{1, 1, 0}, {2, 2, 0}}, {3, 4}},          // moved (the sort turned round)
        {{{4, 4, 1}, {5, 4, 0}}, {0, 1}},          // one movie on two discs: each disc its own row
        {{{3, 3, 99}, {9, 9, 2}, {2, 1, 3}}, {2}}, // past the end; a disc no longer listed; another movie
        {{}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rows.FindRows(c.keys), c.rows);
}

TEST_F(DiscList, ClicksOnColumnsThatCannotSortChangeNothing)
{
    SortState state{colYear, false};
    // None of these ids is a sortable column: each click returns false and the state stays as it
    // was.
    for (int id : {7, 8, 18, 27, 28, 30, 31, 32, 33, 45, -1, 48}) {
        EXPECT_FALSE(ClickSortColumn(state, id)) << id;
        EXPECT_EQ(state.column, colYear);
        EXPECT_FALSE(state.ascending);
    }
    // Clicking the current column turns its direction round.
    EXPECT_TRUE(ClickSortColumn(state, colYear));
    EXPECT_TRUE(state.ascending);
    // A newly chosen column starts ascending.
    EXPECT_TRUE(ClickSortColumn(state, colRating));
    EXPECT_EQ(state.column, colRating);
    EXPECT_TRUE(state.ascending);
    // Columns without an expression sort by title, which shows the arrow.
    const SortPlan plan = MakeSortPlan(CDVDMovieQuery(&db), {colOrderStatus, false});
    // Drawing the arrow on Title matches what the fallback really sorts by, and the requested DESC
    // is kept.
    EXPECT_EQ(plan.shownColumn, colTitle);
    EXPECT_EQ(plan.main.GetOrderBy(), TitleOrderExpression("movie.title") + " DESC");
    // A per-person column outside its collection cannot sort either.
    EXPECT_EQ(MakeSortPlan(CDVDMovieQuery(&db), {colPaid, true}).shownColumn, colTitle);
    CDVDMovieQuery owned(&db);
    owned.MatchOwned();
    // With the query limited to owned discs, owneddvd is part of the query, so Paid gets a real
    // order by purchase price; ascending adds no suffix.
    EXPECT_EQ(MakeSortPlan(owned, {colPaid, true}).main.GetOrderBy(), "owneddvd.purchaseprice");
}

TEST_F(DiscList, CastIsCutAfterTheLimit)
{
    CellSettings limited;
    limited.SetCastLimitSetting(259);
    // Names follow billingOrder, not insertion order, so Alien's five actors read A1 to A5. With
    // this setting row 0 (Alien) stops after three names and adds ", ...", while row 2
    // (Casablanca) has exactly three actors and gets no suffix.
    const std::vector<std::string> cast = Column(colTitle, true, colCast, limited);
    EXPECT_EQ(cast[0], "A1, A2, A3, ...");
    EXPECT_EQ(cast[2], "A1, A2, A3"); // exactly three: nothing added
    CellSettings off;
    off.SetCastLimitSetting(3);
    EXPECT_EQ(Column(colTitle, true, colCast, off)[0], "A1, A2, A3, A4, A5");
}

TEST_F(DiscList, CellTexts)
{
    CellSettings settings;
    settings.editionInTitle = true;
    // An ISO formatter keeps the date cells free of locale formats.
    settings.formatDate = [](const COleDateTime &d) { return d.ToIsoText(); };
    CDiscRowSource rows(db, settings);
    // The default sort gives title order: row 0 Alien, 1 Brazil, 2 Casablanca.
    ASSERT_TRUE(rows.Open(MakeSortPlan(CDVDMovieQuery(&db), {})));
    ASSERT_EQ(rows.GetRowCount(), 5);
    // Worked values: msrp 1999 reads "19.99" and purchase price 1250 reads "12.50"; Brazil's
    // runtime 0, msrp 0 and region 0 read as empty. Format 0 shows "DVD" and 2 shows "VHS". Aspect
    // ratio "1.85" with alternate "2.35" becomes "1.85:1, 2.35:1". Wishlist priority 2 shows
    // "medium". Column 48 gives an empty text.
    struct Case {
        long row;
        int column;
        const char *text;
    } cases[] = {
        {0, colTitle, "Alien: Director's Cut"},
        {2, colTitle, "Casablanca"},
        {0, colStudio, "Columbia Tri-Star"},
        {1, colStudio, ""},
        {0, colRuntime, "117"},
        {1, colRuntime, ""},
        {0, colReleaseDate, "1999-05-01"},
        {1, colReleaseDate, ""},
        {0, colMSRP, "19.99"},
        {1, colMSRP, ""},
        {0, colCategories, "Horror, Drama"},
        {0, colDirector, "Ridley"},
        {0, colPaid, "12.50"},
        {1, colPaid, ""},
        {0, colLoanedTo, "Bob"},
        {1, colLoanedTo, ""},
        {2, colPriority, "medium"},
        {0, colAspectRatio, "1.85:1, 2.35:1"},
        {0, colRegion, "1"},
        {1, colRegion, ""},
        {0, colMediaType, "DVD"},
        {1, colMediaType, "VHS"},
        {0, colNotes, "Scratched"},
        {0, colYear, "1979"},
        {0, colBarcode, "012345678905"},
        {1, colBarcode, ""},
        {0, colDue, "2026-02-01"},
        {1, colDue, ""},
        {0, 48, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rows.CellText(c.row, c.column), c.text) << c.row << " " << c.column;
    // Row 5 is one past the last row and yields an empty cell rather than a failure.
    EXPECT_EQ(rows.CellText(5, colTitle), ""); // past the end: empty cells
    // A count of zero shows no text at all; one disc is singular, more are plural.
    EXPECT_EQ(DiscCountText(0), "");
    EXPECT_EQ(DiscCountText(1), "1 disc");
    EXPECT_EQ(DiscCountText(5), "5 discs");
    // The status bar names the overdue discs once their due day has passed.
    EXPECT_EQ(DiscCountWithOverdueText(db, 5, COleDateTime(2026, 2, 1)), "5 discs");
    EXPECT_EQ(DiscCountWithOverdueText(db, 5, COleDateTime(2026, 2, 2)), "5 discs; overdue: Alien");
}

TEST_F(DiscList, IconsAndColoursFollowTheStatus)
{
    struct Case {
        DiscStatus status;
        StatusIcon icon;
        const char *colour;
    } cases[] = {
        {{1, true, false, false, false, -1, 255, "VHS"}, iconVHS, "def"},
        {{1, false, false, true, false, -1, 255, "VHS"}, iconVHS, "ordered"},
        {{1, false, false, false, true, -1, 1, "vhs"}, iconVHS, "wishlist1"},
        {{1, false, false, false, false, -1, 255, "VHS"}, iconVHS, "unclass"},
        {{1, true, true, false, false, 2, 255, "Laserdisc"}, iconLaserdisc, "loaned"},
        {{1, true, true, false, false, 2, 255, "DVD"}, iconOwnedLoaned, "loaned"},
        // Due on the day is not overdue yet; due the day before is.
        {{1, true, true, false, false, 2, 255, "DVD", COleDateTime(2026, 1, 1)}, iconOwnedLoaned, "loaned"},
        {{1, true, true, false, false, 2, 255, "DVD", COleDateTime(2025, 12, 31)}, iconOwnedLoaned, "overdue"},
        {{1, true, false, false, false, -1, 255, "DVD"}, iconOwned, "def"},
        {{1, false, false, false, true, -1, 255, "DVD"}, iconWishlist, "wishlist3"},
        {{1, false, false, false, false, -1, 255, ""}, iconNone, "unclass"},
    };
    const COleDateTime now(2026, 1, 1);
    for (const Case &c : cases) {
        EXPECT_EQ(StatusIconOf(c.status), c.icon) << c.status.formatName;
        // Passing a null release date leaves the ordered case as "ordered" here; the release date
        // only matters through the two calls below.
        EXPECT_EQ(StatusColourKey(c.status, COleDateTime::Null(), now), c.colour) << c.status.formatName;
    }
    DiscStatus ordered;
    ordered.ordered = true;
    // An ordered disc whose release date is after now is "preordered"; one released already is
    // "ordered".
    EXPECT_EQ(StatusColourKey(ordered, COleDateTime(2026, 2, 1), now), "preordered");
    EXPECT_EQ(StatusColourKey(ordered, COleDateTime(2025, 2, 1), now), "ordered");
}

TEST_F(DiscList, InformationTip)
{
    CDiscRowSource rows(db, {});
    ASSERT_TRUE(rows.Open(MakeSortPlan(CDVDMovieQuery(&db), {})));
    const COleDateTime now(2026, 1, 1);
    // The tip uses the stored title, then categories, rating with runtime, director, cast cut as
    // in the cell, and loan. Sections without data, such as Casablanca's categories and director,
    // are left out.
    EXPECT_EQ(rows.InfoTipAt(0, 0, now),
              "Alien (2)\n\nHorror, Drama.\nR, 117 minutes.\nDirected by Ridley.\nStarring A1, A2, A3, ...\n"
              "Loaned to Bob.");
    // Casablanca is wished with priority 2, and its release date 2099-01-01 is after now, so a
    // "Coming" line is added.
    EXPECT_EQ(rows.InfoTipAt(2, 0, now),
              "Casablanca\n\nG, 102 minutes.\nStarring A1, A2, A3\nIn your wishlist with medium priority.\n"
              "Coming 1/1/2099.");
    // Setting bits in the second argument removes sections from the tip; the three calls show the
    // outcome for each mask used here.
    EXPECT_EQ(rows.InfoTipAt(0, 1u << 17, now), "Alien (2)\n\nLoaned to Bob.");
    EXPECT_EQ(rows.InfoTipAt(3, (1u << 16) | (1u << 17), now), "Unclassified.");
    EXPECT_EQ(rows.InfoTipAt(0, 1u << 15, now), "");
}

TEST_F(DiscList, DeletingTheOnlyDiscOfAMovieAsksAboutTheMovie)
{
    // Dune is on discs 4 and 5: deleting one asks nothing more.
    ui.answers = {true};
    // Disc 5 still holds Dune, so only the confirmation is asked; the return value is the number
    // of discs deleted.
    EXPECT_EQ(DeleteDiscs(db, ui, {4}), 1);
    EXPECT_EQ(ui.Questions(),
              (std::vector<std::string>{"Are you sure you want to permanently delete the 1 selected DVD?"}));
    ui.log.clear();
    ui.answers = {true, true, false};
    // With disc 4 gone, disc 5 is now Dune's only disc and disc 2 is Brazil's. The answers are
    // used in order: confirm, delete Dune, keep Brazil. The movie questions follow the order of
    // the ids passed in.
    EXPECT_EQ(DeleteDiscs(db, ui, {5, 2}), 2);
    EXPECT_EQ(ui.Questions(),
              (std::vector<std::string>{"Are you sure you want to permanently delete the 2 selected DVDs?",
                                        "Delete associated movie \"Dune\"?", "Delete associated movie \"Brazil\"?"}));
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM movie WHERE movieid = 4").AsInt(), 0);
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM movie WHERE movieid = 2").AsInt(), 1); // answered No
    ui.log.clear();
    ui.answers = {false};
    // Answering No to the confirmation deletes nothing and returns 0.
    EXPECT_EQ(DeleteDiscs(db, ui, {1}), 0);
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM dvd WHERE dvdid = 1").AsInt(), 1);
}

TEST_F(DiscList, LoansOnlyWhatTheCurrentPersonOwns)
{
    // Disc 2 is Ann's and gets loaned; disc 3 is only wished, so it is refused with a message
    // naming the title, and the count is 1.
    EXPECT_EQ(LoanDiscsTo(db, ui, {2, 3}, 2), 1);
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"You can't loan a DVD (Casablanca) you don't own!"}));
    EXPECT_TRUE(db.IsLoaned(2));
}

TEST_F(DiscList, LoanToANewPersonAddsThemOrSaysWhyNothingWasLoaned)
{
    // Surrounding blanks are trimmed, so the new borrower is stored as "Zoe".
    EXPECT_EQ(LoanDiscsToNewPerson(db, ui, {2}, "  Zoe  "), 1);
    EXPECT_TRUE(db.IsLoaned(2));
    EXPECT_NE(db.LookupListItem(kindPerson, "Zoe", false), -1);
    // A name of blanks only loans nothing and shows no message.
    EXPECT_EQ(LoanDiscsToNewPerson(db, ui, {2}, "   "), 0);
    EXPECT_TRUE(ui.log.empty());

    // Another program writing the collection: neither the person nor a loan
    // can be stored, and the user learns why.
    const std::unique_ptr<CDbConnection> other = quill::MakeConnection(db.GetPath());
    ASSERT_TRUE(other->Open(db.GetPath()));
    ASSERT_TRUE(other->Begin());
    // The other connection holds an open transaction; with a busy timeout of 0 the writes below
    // fail at once instead of waiting for it.
    db.Connection().SetBusyTimeout(0);
    EXPECT_EQ(LoanDiscsToNewPerson(db, ui, {1}, "Yann"), 0);
    EXPECT_EQ(LoanDiscsTo(db, ui, {1}, db.LookupListItem(kindPerson, "Zoe", false)), 0);
    const std::vector<std::string> messages = ui.Messages();
    ASSERT_EQ(messages.size(), 2u);
    // The error text comes from the backend, a database server or an SQLite file, and is appended
    // after a newline.
    const std::string locked = TestsOnServer() ? "canceling statement due to lock timeout" : "database is locked";
    EXPECT_EQ(messages[0], "The borrower \"Yann\" could not be added; nothing was loaned.\n" + locked);
    EXPECT_EQ(messages[1], "The DVD (Alien (2)) could not be loaned.\n" + locked);
}

TEST_F(DiscList, ReturnedEndsOnlyTheLoans)
{
    // Disc 1 is loaned, disc 2 owned and at home, disc 3 only wished.
    EXPECT_EQ(ReturnDiscs(db, {1, 2, 3}), 1);
    EXPECT_FALSE(db.IsLoaned(1));
    // Ending the loan keeps the ownership.
    EXPECT_TRUE(db.IsOwned(1));
}

TEST_F(DiscList, ContextMenuFollowsTheRootThenTheSelection)
{
    DiscStatus owned, ordered, wished;
    owned.owned = true;
    ordered.ordered = true;
    wished.wished = true;
    const struct {
        uint32_t flags;
        std::vector<DiscStatus> selected;
        DiscMenu menu;
    } cases[] = {
        {nodeMyCollection, {wished}, DiscMenu::owned},
        {nodeOrdered | nodeVendor, {owned}, DiscMenu::ordered},
        {nodeWishlist, {owned}, DiscMenu::wishlist},
        {nodeAll, {owned, ordered}, DiscMenu::ordered},
        {nodeAll | nodeActor, {owned, ordered, wished}, DiscMenu::wishlist},
        {nodeUnclassified, {owned}, DiscMenu::owned},
        {kFolderFlags, {}, DiscMenu::owned},
    };
    // In these cases the root flags choose the menu whatever is selected, e.g. My Collection gives
    // the owned menu even for a wished disc. Under All the selection decides: owned with ordered
    // gives the ordered menu, and adding a wished disc gives the wishlist menu. Folder flags with
    // nothing selected give the owned menu.
    for (const auto &c : cases)
        EXPECT_EQ(DiscMenuFor(c.flags, c.selected), c.menu) << c.flags;
}

TEST_F(DiscList, QuickAddMakesAMovieWithOneMarkedDisc)
{
    const COleDateTime today(2024, 3, 5, 0, 0, 0);
    std::string title = "Brazil";
    // The title is passed by reference and renamed when taken; the new disc id comes back, or -1
    // on failure.
    const long ordered = QuickAddDisc(db, title, "Laserdisc", QuickAddStatus::ordered, today);
    ASSERT_NE(ordered, -1);
    EXPECT_EQ(title, "Brazil (2)"); // the title is taken
    EXPECT_TRUE(db.IsOrdered(ordered));
    // The format is stored as the id of the row named "Laserdisc", so the join must give the name
    // back.
    EXPECT_EQ(db.Connection()
                  .QueryValue("SELECT f.formatname FROM dvd d JOIN format f ON f.formatid = d.format WHERE d.dvdid = ?",
                              {ordered})
                  .AsText(),
              "Laserdisc");
    title = "Ran";
    const long none = QuickAddDisc(db, title, "DVD", QuickAddStatus::unclassified, today);
    ASSERT_NE(none, -1);
    // An unclassified quick add marks the disc as neither owned, ordered nor wished, yet it still
    // gets its own new movie.
    EXPECT_FALSE(db.IsOwned(none) || db.IsOrdered(none) || db.IsWished(none));
    EXPECT_EQ(db.MovieOfDisc(none),
              db.Connection().QueryValue("SELECT movieid FROM movie WHERE title = 'Ran'").AsInt());
}

TEST(TypeAhead, FindsTheNextTitleAndWrapsRound)
{
    const std::vector<std::string> titles = {"Alien", "brazil", "Casablanca", "Bambi", "Dune"};
    auto titleAt = [&](long row) { return titles[static_cast<size_t>(row)]; };
    // Arguments are the row count, the focused row, the typed prefix and a title reader. The
    // search starts after the focused row, wraps round, and checks the focused row last, ignoring
    // letter case. Here "B" from row 0 finds "brazil" at 1, and "b" from row 1 skips it and finds
    // "Bambi" at 3.
    EXPECT_EQ(FindTitleFrom(5, 0, "B", titleAt), 1);
    EXPECT_EQ(FindTitleFrom(5, 1, "b", titleAt), 3);
    EXPECT_EQ(FindTitleFrom(5, 3, "al", titleAt), 0); // found after wrapping
    EXPECT_EQ(FindTitleFrom(5, 2, "Ca", titleAt), 2); // the focused row last
    // Focus -1 starts the search at row 0; no match or no rows give -1.
    EXPECT_EQ(FindTitleFrom(5, -1, "Dune", titleAt), 4);
    EXPECT_EQ(FindTitleFrom(5, 0, "x", titleAt), -1);
    EXPECT_EQ(FindTitleFrom(0, -1, "a", titleAt), -1);
}

TEST(TitleListPages, TwoColumnsAPageAndTheLastSplitInHalf)
{
    // Letter paper, 11 inches, with lines of 240 twips: (15840 - 480 - 1440) / 240 - 2.
    EXPECT_EQ(TitleRowsPerPage(15840, 240), 56);
    // A line height of 0 cannot be divided by, so the count before measuring is used instead.
    EXPECT_EQ(TitleRowsPerPage(15840, 0), kTitleRowsBeforeMeasuring);
    // (2000 - 480 - 1440) / 240 - 2 is 0 - 2, yet at least one row per page is kept.
    EXPECT_EQ(TitleRowsPerPage(2000, 240), 1);
    const struct {
        int page, rows, count;
        TitlePage shown;
    } cases[] = {
        {1, 10, 45, {0, 10, 10}}, {2, 10, 45, {20, 10, 10}},
        {3, 10, 45, {40, 3, 2}}, // five left: the left column takes three
        {1, 10, 20, {0, 10, 10}}, {1, 10, 1, {0, 1, 0}},
        {1, 10, 0, {0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TitlesOnPage(c.page, c.rows, c.count), c.shown) << c.page << " " << c.count;
    // Pages are 45 / 20 rounded up = 3 and 40 / 20 = 2; an empty list still has one page.
    EXPECT_EQ(TitlePageCount(10, 45), 3);
    EXPECT_EQ(TitlePageCount(10, 40), 2);
    EXPECT_EQ(TitlePageCount(10, 0), 1);
}

TEST(ColumnSets, DefaultsAndSettingsText)
{
    EXPECT_EQ(ColumnOrderText(DefaultColumnSet(0)), "0,2,1,3,4,5,6,7,18");
    EXPECT_EQ(ColumnSizeText(DefaultColumnSet(0)), "200,75,75,75,75,75,75,75,75");
    EXPECT_EQ(ColumnOrderText(DefaultColumnSet(1)), "0,2,1,3,4,5,6,7,10,11,18");
    EXPECT_EQ(ColumnOrderText(DefaultColumnSet(2)), "0,2,1,3,4,5,6,7,14,13,17,16,15,18");
    EXPECT_EQ(ColumnOrderText(DefaultColumnSet(3)), "0,2,1,3,4,5,6,7,12,47,18");
    EXPECT_EQ(ColumnOrderText(DefaultColumnSet(4)), "0,2,1,3,4,5,6,7,9,18");
    EXPECT_EQ(ColumnOrderKey(3), "Column 3");
    EXPECT_EQ(ColumnSizeKey(6), "Column Size 6");

    struct Case {
        const char *order, *sizes, *readOrder, *readSizes;
    } cases[] = {
        {"", "", "0,2,1,3,4,5,6,7,18", "200,75,75,75,75,75,75,75,75"},
        {"18,0,2", "300,20,40", "18,0,2", "300,20,40"},
        {"5,48,5,-1,x,0,99999999999", "10,20", "5,0", "10,20"},
        {"1,0", "50", "1,0", "50,75"},
        {"48,49", "", "0,2,1,3,4,5,6,7,18", "200,75,75,75,75,75,75,75,75"},
        {"3,0", "0,abc", "3,0", "200,75"},
    };
    for (const Case &c : cases) {
        const ColumnSet set = ReadColumnSet(0, c.order, c.sizes);
        EXPECT_EQ(ColumnOrderText(set), c.readOrder) << c.order;
        EXPECT_EQ(ColumnSizeText(set), c.readSizes) << c.order;
    }
    ColumnSet set = DefaultColumnSet(0);
    // The new order replaces the old one, and the widths are looked up by column id; a column left
    // out of the set reports width -1.
    StoreColumnLayout(set, {18, 0}, {{0, 150}, {18, 90}});
    EXPECT_EQ(ColumnOrderText(set), "18,0");
    EXPECT_EQ(ColumnSizeText(set), "150,90");
    EXPECT_EQ(set.WidthOf(18), 90);
    EXPECT_EQ(set.WidthOf(1), -1);
}

} // namespace

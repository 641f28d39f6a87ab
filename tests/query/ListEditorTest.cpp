// The list editors' decisions: free names on insert, renaming, deleting
// with and without a question, merging by drag, discs dropped on names and
// names dropped on movies.
#include <gtest/gtest.h>

#include <set>

#include "CollectionFixtures.h"
#include "SampleDiscs.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "TestServer.h"
#include "db/Engines.h"
#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"
#include "query/ListEditor.h"

using namespace quill;

namespace {

class ListEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creates the collection file inside the temporary folder, so each test starts from a
        // fresh collection.
        ASSERT_TRUE(CreateAndOpen(db, dir.File("lists.dvd")));
        // Routes questions and messages to the scripted object: its answers are used in order, and
        // everything shown is logged for the checks.
        db.SetMessages(&ui);
        // Passing true creates "Me" if it is missing. That id becomes the current person, which
        // owned discs, loans and the "Me" match all depend on.
        db.SetCurrentPersonId(db.LookupListItem(kindPerson, "Me", true));
        // Heat is owned and Ronin is only wished for. The loan test relies on this difference,
        // because only owned discs can be loaned.
        heat = Add("Heat", {"Al Pacino"}, {"Crime"}, SampleDisc::owned);
        ronin = Add("Ronin", {"Robert De Niro"}, {"Action"}, SampleDisc::wished);
    }
    // Only title, cast, categories and status vary. Year, studio and the director Michael Mann are
    // the same for every disc, which is why both movies start with that director. Returns the disc
    // id. A -1 from AddSampleDisc is recorded as a failure, but the test keeps going.
    long Add(const std::string &title, std::vector<std::string> cast, std::vector<std::string> categories,
             SampleDisc::Status status)
    {
        SampleDisc disc;
        disc.title = title;
        disc.year = "1995";
        disc.studio = "Warner";
        disc.cast = std::move(cast);
        disc.categories = std::move(categories);
        disc.directors = {"Michael Mann"};
        disc.status = status;
        const long dvdid = AddSampleDisc(db, disc);
        EXPECT_NE(dvdid, -1);
        return dvdid;
    }
    // Gives -1 for a name the list does not hold; the delete and merge checks rely on that.
    long Id(ListKind kind, const std::string &name) { return ListNameId(db, kind, name); }
    // Binds the single parameter and collects column 0 into a set, so row order does not matter
    // and duplicate names appear once.
    std::set<std::string> Names(const std::string &sql, long movieOrDisc)
    {
        std::set<std::string> names;
        std::unique_ptr<CDbStatement> stmt = db.Connection().Prepare(sql);
        stmt->BindInt(1, movieOrDisc);
        while (stmt->Step())
            names.insert(stmt->GetText(0));
        return names;
    }
    std::set<std::string> Cast(long movieid)
    {
        return Names("SELECT actorname FROM actor a, movieactor m WHERE a.actorid = m.actorid AND m.movieid = ?",
                     movieid);
    }
    std::set<std::string> Categories(long movieid)
    {
        return Names("SELECT categoryname FROM category c, moviecategory m WHERE c.categoryid = m.categoryid AND "
                     "m.movieid = ?",
                     movieid);
    }
    // Reads the studio joined through dvd.releasestudioid, which belongs to the disc, not the
    // studio of the movie.
    std::string ReleaseStudio(long dvdid)
    {
        return db.Connection()
            .QueryValue("SELECT studioname FROM studio s, dvd d WHERE s.studioid = d.releasestudioid AND "
                        "d.dvdid = ?",
                        {dvdid})
            .AsText();
    }
    // A set that fails to open is recorded as a failure and yields an empty result instead of
    // throwing.
    std::set<std::string> Titles(const CDVDMovieQuery &query)
    {
        CDVDMovieSet set(&db);
        std::set<std::string> titles;
        EXPECT_TRUE(set.Open(query));
        for (; set.IsOpen() && !set.IsEOF(); set.MoveNext())
            titles.insert(set.m_strTitle);
        return titles;
    }

    // Members are destroyed in reverse order, so the database closes before the temporary folder
    // is removed.
    CTempDir dir;
    CQuillDatabase db;
    CScriptedMessages ui;
    long heat = -1, ronin = -1;
};

using Strings = std::vector<std::string>;

// The other connection holds an open write transaction. Each insert therefore fails, and the user
// must see exactly one message that combines the kind name with the engine's own text.
TEST_F(ListEditor, AnInsertTheCollectionRefusesIsReportedWithTheEnginesReason)
{
    // Another program writing the collection.
    const std::unique_ptr<CDbConnection> other = quill::MakeConnection(db.GetPath());
    ASSERT_TRUE(other->Open(db.GetPath()));
    ASSERT_TRUE(other->Begin());
    // A busy timeout of 0 makes the insert fail at once instead of waiting for the other
    // transaction.
    db.Connection().SetBusyTimeout(0);
    // The server engine and the file engine word the lock failure differently.
    const std::string locked = TestsOnServer() ? "canceling statement due to lock timeout" : "database is locked";
    for (const ListKind kind : {kindActor, kindMovie}) {
        // The log is cleared for each kind so the size check counts only this insert's message.
        ui.log.clear();
        EXPECT_EQ(InsertListName(db, kind), "");
        ASSERT_EQ(ui.log.size(), 1u);
        EXPECT_EQ(ui.log[0].text,
                  "The new " + CQuillDatabase::GetKindName(kind, 0) + " could not be added.\n" + locked);
    }
}

// Free names start as "New <kind>", then take " (n)" from 2 upward, counted separately for each
// kind. Renames are refused for a taken name, a blank name or an unknown old name, and the new
// name is trimmed.
TEST_F(ListEditor, InsertChoosesAFreeNameAndRenameKeepsNamesUnique)
{
    EXPECT_EQ(ListEditorTitle(kindActor), "Actors");
    EXPECT_EQ(ListEditorTitle(kindAwardCategory), "Award categories");
    EXPECT_EQ(InsertListName(db, kindActor), "New Actor");
    EXPECT_EQ(InsertListName(db, kindActor), "New Actor (2)");
    EXPECT_EQ(InsertListName(db, kindActor), "New Actor (3)");
    // Names come back sorted, so the new entries sit between the existing actors.
    EXPECT_EQ(ReadListNames(db, kindActor),
              (Strings{"Al Pacino", "New Actor", "New Actor (2)", "New Actor (3)", "Robert De Niro"}));
    EXPECT_EQ(InsertListName(db, kindMovie), "New Movie");
    EXPECT_EQ(InsertListName(db, kindMovie), "New Movie (2)");
    EXPECT_EQ(InsertListName(db, kindCinematographer), "New Cinematographer");

    EXPECT_FALSE(RenameListName(db, kindActor, "New Actor", "Al Pacino")); // taken
    EXPECT_FALSE(RenameListName(db, kindActor, "New Actor", "  "));
    EXPECT_FALSE(RenameListName(db, kindActor, "Nobody", "Somebody"));
    // The surrounding spaces are dropped, so the name is then found as "Val Kilmer".
    EXPECT_TRUE(RenameListName(db, kindActor, "New Actor", " Val Kilmer "));
    EXPECT_NE(Id(kindActor, "Val Kilmer"), -1);
    // Movie names are titles, so an existing title counts as taken.
    EXPECT_FALSE(RenameListName(db, kindMovie, "New Movie", "Heat"));
    EXPECT_TRUE(RenameListName(db, kindMovie, "New Movie", "Collateral"));
    EXPECT_EQ(ReadListNames(db, kindMovie), (Strings{"Collateral", "Heat", "New Movie (2)", "Ronin"}));
}

TEST_F(ListEditor, DeletingAMovieAsksDeletingAnActorDoesNot)
{
    // The first answer (false) declines the first delete and the second answer (true) confirms the
    // retry.
    ui.answers = {false, true};
    EXPECT_EQ(DeleteListName(db, ui, kindMovie, "Heat"), ListDeleteResult::declined);
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(ui.Questions()[0], "Really delete the movie \"Heat\"?\nThis will also delete all DVDs of this movie.");
    EXPECT_EQ(ui.log[0].caption, "Confirm Delete Movie");
    EXPECT_NE(Id(kindMovie, "Heat"), -1);
    EXPECT_EQ(DeleteListName(db, ui, kindMovie, "Heat"), ListDeleteResult::deleted);
    EXPECT_EQ(Id(kindMovie, "Heat"), -1);
    // Deleting the movie also removed its disc, as the question warned.
    EXPECT_EQ(db.Connection().QueryValue("SELECT COUNT(*) FROM dvd WHERE dvdid = ?", {heat}).AsInt(-1), 0);

    ui.log.clear();
    EXPECT_EQ(DeleteListName(db, ui, kindActor, "Robert De Niro"), ListDeleteResult::deleted);
    EXPECT_TRUE(ui.Questions().empty());
    EXPECT_EQ(Id(kindActor, "Robert De Niro"), -1);
    // Deleting the actor also removed the actor's link to Ronin's movie, without asking first.
    EXPECT_TRUE(Cast(db.MovieOfDisc(ronin)).empty());

    // A feature goes with its links; the person using the collection and
    // lists whose references would dangle are kept.
    EXPECT_EQ(DeleteListName(db, ui, kindFeature, "Trailer"), ListDeleteResult::deleted);
    // No disc may still link to a feature named Trailer after the delete.
    EXPECT_EQ(db.Connection()
                  .QueryValue("SELECT COUNT(*) FROM dvdfeature f, feature n WHERE f.featureid = n.featureid AND "
                              "n.featurename = 'Trailer'")
                  .AsInt(-1),
              0);
    // The person using the collection stays, whatever the letter case, and
    // the user is told why.
    EXPECT_EQ(DeleteListName(db, ui, kindPerson, "me"), ListDeleteResult::failed);
    EXPECT_NE(Id(kindPerson, "Me"), -1);
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{StrFormat(kCurrentPersonKept, "me")}));
    // The edition is refused too, and neither refusal asks a question first.
    EXPECT_EQ(DeleteListName(db, ui, kindEdition, "Special Edition"), ListDeleteResult::failed);
    EXPECT_NE(Id(kindEdition, "Special Edition"), -1);
    EXPECT_TRUE(ui.Questions().empty());
}

TEST_F(ListEditor, MergingTwoActorsAsksOnceAndMovesTheirMovies)
{
    // Dropping actors onto an actor offers a move effect, and the status line names the merge.
    const ListDropOffer offer = OfferListDrop(kindActor, kindActor, false, false);
    EXPECT_EQ(offer.effect, dropMove);
    EXPECT_EQ(offer.status, "Merge the actors");

    const long deNiro = Id(kindActor, "Robert De Niro");
    ui.answers = {false, true};
    // The scripted false answer means the question is asked but not confirmed, so Robert De Niro
    // stays.
    ListDropOutcome outcome = DropOnListName(db, ui, kindActor, "Al Pacino", kindActor, {deNiro}, false, false);
    EXPECT_TRUE(outcome.asked);
    EXPECT_FALSE(outcome.confirmed);
    EXPECT_NE(Id(kindActor, "Robert De Niro"), -1);

    ui.log.clear();
    // The same id listed twice still produces a single question. After the merge, Ronin's movie
    // lists Al Pacino in place of the merged actor.
    outcome = DropOnListName(db, ui, kindActor, "Al Pacino", kindActor, {deNiro, deNiro}, false, false);
    ASSERT_EQ(ui.Questions(), (Strings{"Really merge the dragged actors into Al Pacino?"}));
    EXPECT_EQ(ui.log[0].caption, "Confirm Merge");
    EXPECT_TRUE(outcome.rebuild);
    EXPECT_EQ(Id(kindActor, "Robert De Niro"), -1);
    EXPECT_EQ(Cast(db.MovieOfDisc(heat)), (std::set<std::string>{"Al Pacino"}));
    EXPECT_EQ(Cast(db.MovieOfDisc(ronin)), (std::set<std::string>{"Al Pacino"}));

    // A name dropped on itself is no merge and asks nothing.
    ui.log.clear();
    // The dragged id equals the target, so nothing is asked and the actor stays.
    DropOnListName(db, ui, kindActor, "Al Pacino", kindActor, {Id(kindActor, "Al Pacino")}, false, false);
    EXPECT_TRUE(ui.Questions().empty());
    EXPECT_NE(Id(kindActor, "Al Pacino"), -1);
    // People are not merged; vendors and features take no drops.
    EXPECT_EQ(OfferListDrop(kindPerson, kindPerson, false, false).effect, dropNone);
    EXPECT_EQ(OfferListDrop(kindVendor, kindVendor, false, false).effect, dropNone);
}

TEST_F(ListEditor, DiscDropOffers)
{
    // An empty status is expected wherever no effect is offered.
    struct Case {
        ListKind target;
        bool ctrl;
        DropEffect effect;
        const char *status;
    };
    const Case cases[] = {
        {kindActor, false, dropCopy, "Add dragged movie to actor"},
        {kindDirector, false, dropMove, "Replace director of the dragged movie"},
        {kindStudio, false, dropMove, "Replace studio of the dragged movie"},
        {kindCategory, false, dropCopy, "Add dragged movie to category"},
        {kindCategory, true, dropMove, "Replace category of the dragged movie"},
        {kindPerson, false, dropMove, "Loan dragged movie to person"},
        {kindPriority, false, dropNone, ""},
        {kindMovie, false, dropNone, ""},
        {kindFeature, false, dropNone, ""},
    };
    for (const Case &c : cases) {
        // Discs are dragged as kindMovie. Only the Ctrl flag varies here, and for categories it
        // switches adding to replacing.
        const ListDropOffer offer = OfferListDrop(c.target, kindMovie, c.ctrl, false);
        // Streaming the target kind labels which case failed.
        EXPECT_EQ(offer.effect, c.effect) << c.target;
        EXPECT_EQ(offer.status, c.status) << c.target;
    }
}

TEST_F(ListEditor, DiscsDroppedOnNamesChangeTheirMovies)
{
    const long heatMovie = db.MovieOfDisc(heat), roninMovie = db.MovieOfDisc(ronin);
    // On a category: added, or with Ctrl replacing the movie's categories.
    db.LookupListItem(kindCategory, "Thriller", true);
    // The result's changed field counts the discs whose movies changed: one here. Without Ctrl the
    // category is added next to Crime; with Ctrl, Action replaces all of Heat's categories.
    EXPECT_EQ(DropOnListName(db, ui, kindCategory, "Thriller", kindMovie, {heat}, false, false).changed, 1);
    EXPECT_EQ(Categories(heatMovie), (std::set<std::string>{"Crime", "Thriller"}));
    EXPECT_EQ(DropOnListName(db, ui, kindCategory, "Action", kindMovie, {heat}, true, false).changed, 1);
    EXPECT_EQ(Categories(heatMovie), (std::set<std::string>{"Action"}));

    // An added actor joins the existing cast with billingorder 255, as the query below checks.
    EXPECT_EQ(DropOnListName(db, ui, kindActor, "Al Pacino", kindMovie, {ronin}, false, false).changed, 1);
    EXPECT_EQ(Cast(roninMovie), (std::set<std::string>{"Al Pacino", "Robert De Niro"}));
    EXPECT_EQ(db.Connection()
                  .QueryValue("SELECT billingorder FROM movieactor WHERE movieid = ? AND actorid = ?",
                              {roninMovie, Id(kindActor, "Al Pacino")})
                  .AsInt(-1),
              255);

    db.LookupListItem(kindDirector, "John Frankenheimer", true);
    // A director drop replaces the director, so Michael Mann is gone from Ronin's movie.
    DropOnListName(db, ui, kindDirector, "John Frankenheimer", kindMovie, {ronin}, false, false);
    EXPECT_EQ(Names("SELECT directorname FROM director d, moviedirector m WHERE d.directorid = m.directorid AND "
                    "m.movieid = ?",
                    roninMovie),
              (std::set<std::string>{"John Frankenheimer"}));

    // Studios change the release studio, as the explorer's drop does.
    db.LookupListItem(kindStudio, "MGM", true);
    DropOnListName(db, ui, kindStudio, "MGM", kindMovie, {ronin}, false, false);
    EXPECT_EQ(ReleaseStudio(ronin), "MGM");

    // Loans: only discs the current person owns.
    db.LookupListItem(kindPerson, "Bob", true);
    // Both discs are dropped but only Heat is owned, so only one is loaned and changed is 1; the
    // wished Ronin stays unloaned.
    EXPECT_EQ(DropOnListName(db, ui, kindPerson, "Bob", kindMovie, {heat, ronin}, false, false).changed, 1);
    EXPECT_TRUE(db.IsLoaned(heat));
    EXPECT_FALSE(db.IsLoaned(ronin));
    EXPECT_TRUE(ui.Questions().empty());
}

TEST_F(ListEditor, NamesDroppedOnAMovie)
{
    const long heatMovie = db.MovieOfDisc(heat);
    // Here the movie list is the target, and the last flag set changes the offered text to
    // replacing the category.
    EXPECT_EQ(OfferListDrop(kindMovie, kindCategory, false, true).status, "Replace movie category.");
    EXPECT_EQ(OfferListDrop(kindMovie, kindCategory, false, false).effect, dropCopy);
    EXPECT_EQ(OfferListDrop(kindMovie, kindStudio, false, false).status, "Change movie release studio.");
    EXPECT_EQ(OfferListDrop(kindMovie, kindMovie, false, false).effect, dropNone);
    EXPECT_EQ(OfferListDrop(kindMovie, kindPerson, false, false).effect, dropNone);

    const long action = Id(kindCategory, "Action"), drama = db.LookupListItem(kindCategory, "Drama", true);
    // With the last flag set, the dropped categories replace Heat's Crime instead of joining it.
    DropOnListName(db, ui, kindMovie, "Heat", kindCategory, {action, drama}, false, true);
    EXPECT_EQ(Categories(heatMovie), (std::set<std::string>{"Action", "Drama"}));

    // A second disc of the movie gets the release studio too.
    const long second = db.AddDiscFromTexts({});
    ASSERT_TRUE(db.LinkMovieDisc(heatMovie, second));
    // A studio dropped on the movie sets the release studio of each of its discs, here Heat and
    // the new one.
    DropOnListName(db, ui, kindMovie, "Heat", kindStudio, {db.LookupListItem(kindStudio, "MGM", true)}, false, false);
    EXPECT_EQ(ReleaseStudio(heat), "MGM");
    EXPECT_EQ(ReleaseStudio(second), "MGM");
    // Discs dropped on the movie list change nothing.
    EXPECT_EQ(DropOnListName(db, ui, kindMovie, "Heat", kindMovie, {ronin}, false, false).changed, 0);
}

TEST_F(ListEditor, DraggingAndDoubleClick)
{
    // Priorities cannot be dragged at all.
    EXPECT_FALSE(CanDragListNames(kindPriority));
    // A movie name carries its discs.
    EXPECT_EQ(DragIdsForNames(db, kindMovie, {"Heat", "Nothing", "Ronin"}), (std::vector<long>{heat, ronin}));
    // Other kinds drag their own list ids.
    EXPECT_EQ(DragIdsForNames(db, kindActor, {"Al Pacino"}), (std::vector<long>{Id(kindActor, "Al Pacino")}));

    db.LookupListItem(kindPerson, "Bob", true);
    // Heat is loaned to Bob, so matching Bob finds the discs lent to him.
    db.SetLoanByNames(heat, "Bob");
    CDVDMovieQuery bob(&db), me(&db), actor(&db), none(&db);
    ASSERT_TRUE(MatchListName(kindPerson, "Bob", bob));
    EXPECT_EQ(Titles(bob), (std::set<std::string>{"Heat"}));
    // Ronin is only wished for, so matching the current person finds Heat alone.
    ASSERT_TRUE(MatchListName(kindPerson, "Me", me)); // the current person: their own discs
    EXPECT_EQ(Titles(me), (std::set<std::string>{"Heat"}));
    ASSERT_TRUE(MatchListName(kindActor, "Robert De Niro", actor));
    EXPECT_EQ(Titles(actor), (std::set<std::string>{"Ronin"}));
    // Countries give no match, and MatchListName reports false.
    EXPECT_FALSE(MatchListName(kindCountry, "USA", none));
}

} // namespace

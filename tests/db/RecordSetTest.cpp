/*
 * Exercises the record-set classes of CQuillDatabase against a new collection file that SetUp
 * creates in a fresh temporary directory for each test. Tests reach each set through the
 * database's accessors (ListSet, LinkSet, DVDSet, MovieSet and the others) and check the result
 * either through the set's own readers or with raw queries on db.Connection(). Several tests trace
 * a small set of rows through a replace or delete and compare the exact rows left. NewDisc is the
 * shared way to create a disc, passing default DiscValues unless a test needs particular fields.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CollectionFixtures.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"

namespace {

class RecordSets : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd"))); }
    long NewDisc(const DiscValues &v = {}) { return db.DVDSet().AddDisc(v); }
    CTempDir dir;
    CQuillDatabase db;
};

TEST_F(RecordSets, NamedListLookupsIgnoreCaseAndKeepTextExactly)
{
    CDbIdNameSet *actors = db.ListSet(kindActor);
    // With true, the lookup yields an id for a name not yet seen in this test; an empty name
    // yields -1 even so.
    const long obrien = actors->LookupName("Edmond O'Brien", true);
    ASSERT_NE(obrien, -1);
    EXPECT_EQ(actors->LookupName("edmond o'brien", true), obrien);
    EXPECT_EQ(actors->LookupName("", true), -1);
    const long star = actors->LookupName("100% *Star* \xC3\x89mile", true);
    EXPECT_EQ(actors->GetNameText(star), "100% *Star* \xC3\x89mile");
    // With false a lookup only finds; the question marks are matched as plain text, so no name
    // fits.
    EXPECT_EQ(actors->LookupName("100% ?Star? \xC3\x89mile", false), -1); // no wildcards in a lookup
    EXPECT_EQ(actors->GetNameText(-1), "");
    EXPECT_EQ(actors->GetNameText(9999), "");

    EXPECT_TRUE(actors->RenameById(obrien, "Pat O'Brien"));
    EXPECT_FALSE(actors->RenameById(9999, "Nobody"));
    // Refused because the new name differs from an existing one only in letter case, including the
    // non-ASCII É.
    EXPECT_FALSE(actors->RenameByName("Pat O'Brien", "100% *star* \xC3\x89mile")); // taken
    // Deleting a name that is not there still reports success.
    EXPECT_TRUE(actors->DeleteByName("Nobody at all"));
    EXPECT_TRUE(actors->DeleteByName("pat o'brien"));
    EXPECT_EQ(actors->LookupName("Pat O'Brien", false), -1);
}

TEST_F(RecordSets, PrioritiesGetTheLowestFreeValueThroughTheGenericSet)
{
    // 4 is the lowest free priority value, and PrioritySet finds the name added through the
    // generic list set regardless of case.
    EXPECT_EQ(db.ListSet(kindPriority)->AddName("someday"), 4);
    EXPECT_EQ(db.PrioritySet().FindPriority("SOMEDAY"), 4);
    EXPECT_EQ(db.PrioritySet().GetPriorityName(2), "medium");
    EXPECT_EQ(db.PrioritySet().GetPriorityName(255), "");
    // An empty name is refused with 255, the value GetPriorityName answers with an empty text.
    EXPECT_EQ(db.PrioritySet().AddPriority("", 9), 255);
}

TEST_F(RecordSets, LinksAreAddedOnceAndReplacedWithoutDuplicates)
{
    CDbLinkedIdSet *categories = db.LinkSet(linkCategory);
    ASSERT_TRUE(categories->AddLink(1, 3));
    ASSERT_TRUE(categories->AddLink(1, 5));
    ASSERT_TRUE(categories->AddLink(2, 3));
    // A duplicate link reports success but adds no row: the count stays 3.
    EXPECT_TRUE(categories->AddLink(1, 3));
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM moviecategory").AsInt(), 3);

    std::vector<std::string> statements;
    // The log collects each statement run; it is cleared before statements goes out of scope,
    // since the lambda holds a reference to it.
    db.Connection().SetStatementLog([&](const std::string &sql) { statements.push_back(sql); });
    ASSERT_TRUE(categories->ReplaceLinked(3, 5));
    db.Connection().SetStatementLog(nullptr);
    // ReplaceLinked has to run a statement scoped to the old category, ending in exactly this
    // text.
    const std::string selection = "FROM [moviecategory] WHERE [categoryid] = 3";
    EXPECT_TRUE(std::any_of(statements.begin(), statements.end(), [&](const std::string &sql) {
        return sql.size() > selection.size() &&
               sql.compare(sql.size() - selection.size(), selection.size(), selection) == 0;
    }));
    // From (1,3),(1,5),(2,3): movie 1 already has 5, so its 3 row goes instead of duplicating;
    // movie 2's row becomes 5.
    EXPECT_EQ(db.Connection()
                  .QueryValue("SELECT group_concat(movieid || ':' || categoryid) FROM "
                              "(SELECT * FROM moviecategory ORDER BY movieid)")
                  .AsText(),
              "1:5,2:5");
    // Replacing a category by itself changes nothing; two rows remain.
    EXPECT_TRUE(categories->ReplaceLinked(5, 5));
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM moviecategory").AsInt(), 2);

    ASSERT_TRUE(categories->RemoveLinkedEverywhere(5));
    EXPECT_FALSE(categories->LinkExists(1, 5));
}

TEST_F(RecordSets, DiscAddAndUpdateFollowTheGivenMarkers)
{
    DiscValues v;
    v.catalogNumber = "ABCDEFGHIJKL";
    v.aspectRatio = "Widescreen 2.35:1";
    v.releaseDate = COleDateTime(1999, 1, 2, 13, 30, 0);
    v.msrp = 124995; // a box set beyond 327.67
    v.regionCode = 1;
    v.format = 1;
    const long dvdid = NewDisc(v);
    ASSERT_NE(dvdid, -1);
    CDVDTableSet &discs = db.DVDSet();
    ASSERT_TRUE(discs.Seek("dvdid", {dvdid}));
    // Fields are cut to what the columns keep: twelve catalog characters become ten, the aspect
    // text keeps only the ratio, the release date loses its time.
    EXPECT_EQ(discs.GetText(CDVDTableSet::colStudioDvdId), "ABCDEFGHIJ");
    EXPECT_EQ(discs.GetText(CDVDTableSet::colAspectRatio), "2.35");
    EXPECT_EQ(discs.GetText(CDVDTableSet::colReleaseDate), "1999-01-02");
    EXPECT_EQ(discs.GetLong(CDVDTableSet::colMsrp), 124995);
    // Video format was never given and reads 255; chapter stops were never given and are null.
    EXPECT_EQ(discs.GetLong(CDVDTableSet::colVideoFormat), 255);
    EXPECT_TRUE(discs.Get(CDVDTableSet::colChapterStops).IsNull());

    DiscValues change;
    change.catalogNumber = "0123456789XY";
    change.chapterStops = 28;
    // Only the fields set in change are written; format and aspect ratio keep their earlier
    // values.
    ASSERT_TRUE(discs.UpdateDisc(dvdid, change));
    ASSERT_TRUE(discs.Seek("dvdid", {dvdid}));
    EXPECT_EQ(discs.GetText(CDVDTableSet::colStudioDvdId), "0123456789");
    EXPECT_EQ(discs.GetLong(CDVDTableSet::colChapterStops), 28);
    EXPECT_EQ(discs.GetLong(CDVDTableSet::colFormat), 1);
    EXPECT_EQ(discs.GetText(CDVDTableSet::colAspectRatio), "2.35");
    // Updating a disc that does not exist fails.
    EXPECT_FALSE(discs.UpdateDisc(9999, change));

    // A zero date is no release date at all.
    DiscValues zero;
    zero.releaseDate = COleDateTime();
    ASSERT_TRUE(discs.Seek("dvdid", {NewDisc(zero)}));
    EXPECT_TRUE(discs.Get(CDVDTableSet::colReleaseDate).IsNull());
}

TEST_F(RecordSets, MovieTitlesAreTrimmedOnAddAndFoundWithoutRegardToCase)
{
    CMovieTableSet &movies = db.MovieSet();
    // Leading and trailing tabs, spaces and line breaks are removed before storing.
    const long id = movies.AddMovie("\t Alien \r\n", std::string("1979"), 117, 255, -1, -1, -1, 1);
    ASSERT_NE(id, -1);
    EXPECT_EQ(movies.GetMovieTitle(id), "Alien");
    EXPECT_EQ(movies.FindMovieByTitle("ALIEN"), id);
    EXPECT_TRUE(movies.MovieExists(id));
    ASSERT_TRUE(movies.Seek("movieid", {id}));
    EXPECT_EQ(movies.GetLong(CMovieTableSet::colRating), 255);
    // std::nullopt and -1 leave fields as they were, as the unchanged year shows; only the rating
    // becomes 4.
    EXPECT_TRUE(movies.UpdateMovie(id, std::nullopt, std::nullopt, -1, 4, -1, -1, -1, -1));
    ASSERT_TRUE(movies.Seek("movieid", {id}));
    EXPECT_EQ(movies.GetLong(CMovieTableSet::colRating), 4);
    EXPECT_EQ(movies.GetText(CMovieTableSet::colYear), "1979");
}

TEST_F(RecordSets, CastReplacementNeverDuplicatesAndUnbilledRowsGo)
{
    CMovieActorTableSet &cast = db.MovieActorSet();
    ASSERT_TRUE(cast.SetCast(1, 10, "Ripley", 0));
    ASSERT_TRUE(cast.SetCast(1, 11, "Dallas", 1));
    ASSERT_TRUE(cast.SetCast(2, 11, "", 0));
    // Movie 1 had actors 10 and 11, so its 11 row goes; movie 2's row becomes actor 10.
    ASSERT_TRUE(cast.ReplaceActor(11, 10)); // movie 1 has both: one row stays
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM movieactor WHERE movieid = 1").AsInt(), 1);
    EXPECT_TRUE(cast.CastExists(2, 10));
    EXPECT_TRUE(cast.ReplaceActor(10, 10));
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM movieactor").AsInt(), 2);

    // Setting actor 12 afterwards makes it billed again, so removing the unbilled rows leaves only
    // 12 while 10 goes.
    ASSERT_TRUE(cast.MarkCastUnbilled(1));
    ASSERT_TRUE(cast.SetCast(1, 12, "Ash", 0));
    cast.RemoveUnbilledCast(1);
    EXPECT_EQ(db.Connection().QueryValue("SELECT group_concat(actorid) FROM movieactor WHERE movieid = 1").AsText(),
              "12");
}

TEST_F(RecordSets, NotesKeepTheirRatingUnlessBothAreCleared)
{
    CDVDNotesTableSet &notes = db.NotesSet();
    std::string text;
    unsigned char rating = 0;
    EXPECT_FALSE(notes.GetNotes(5, text, rating, 1));
    EXPECT_EQ(rating, 0);
    ASSERT_TRUE(notes.SetNotes(5, "good", 4, 1));
    // A rating of 255 keeps the stored rating: 4 remains while the text becomes "better".
    ASSERT_TRUE(notes.SetNotes(5, "better", 255, 1));
    ASSERT_TRUE(notes.GetNotes(5, text, rating, 1));
    EXPECT_EQ(text, "better");
    EXPECT_EQ(rating, 4);
    // Clearing the notes but giving a rating keeps the row and the rating.
    ASSERT_TRUE(notes.SetNotes(5, "", 3, 1));
    ASSERT_TRUE(notes.GetNotes(5, text, rating, 1));
    EXPECT_EQ(rating, 3);
    // Empty text with rating 255 deletes the row; doing so where no row exists succeeds and
    // creates none.
    ASSERT_TRUE(notes.SetNotes(5, "", 255, 1));
    EXPECT_FALSE(notes.GetNotes(5, text, rating, 1));
    EXPECT_TRUE(notes.SetNotes(6, "", 255, 1));
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM dvdnotes").AsInt(), 0);
}

TEST_F(RecordSets, MemoColumnsKeepLongTextWhole)
{
    // 5000 characters plus "end" come back whole as 5003, and a 313-character path likewise.
    const std::string synopsis(5000, 'x');
    ASSERT_TRUE(db.SynopsisSet().SetSynopsis(1, synopsis + "end", 1));
    std::string text;
    ASSERT_TRUE(db.SynopsisSet().GetSynopsis(1, text, 1));
    EXPECT_EQ(text.size(), 5003u);
    const std::string path = "/covers/" + std::string(300, 'p') + ".jpg";
    ASSERT_TRUE(db.MediaSet().SetMedia(1, 0, path));
    std::string read;
    ASSERT_TRUE(db.MediaSet().GetMedia(1, 0, read));
    EXPECT_EQ(read, path);
}

TEST_F(RecordSets, OrdersWithoutNumberAreOneOrder)
{
    COrderTableSet &orders = db.OrderSet();
    const COleDateTime date(2001, 5, 6);
    // The call with -1 as its second argument returns 0 and saves no order.
    EXPECT_EQ(orders.SaveOrder(date, -1, 0, std::nullopt, 1), 0);
    const long first = orders.SaveOrder(date, 3, 0, std::string(""), 1);
    ASSERT_GT(first, 0);
    // No order number again for the same second argument and person: the existing order is
    // returned and updated to the new date and status 2.
    EXPECT_EQ(orders.SaveOrder(date + 1, 3, 2, std::nullopt, 1), first);
    // A different person gets a separate order.
    EXPECT_NE(orders.SaveOrder(date, 3, 0, std::nullopt, 2), first);
    const OrderValues order = orders.GetOrder(first);
    EXPECT_TRUE(order.found);
    EXPECT_EQ(order.orderNumber, "");
    EXPECT_EQ(order.status, 2);
    EXPECT_EQ(order.orderDate.ToIsoText(), "2001-05-07");
    // Looking up with the text "Unknown" finds the order saved without a number.
    EXPECT_EQ(orders.FindOrder(3, "Unknown", 1), first);
}

TEST_F(RecordSets, OwnershipLoansAndWishes)
{
    COwnedDvdTableSet &owned = db.OwnedSet();
    ASSERT_TRUE(owned.SetOwned(7, COleDateTime(2000, 2, 29), 3, 1999, -1, std::nullopt, 1));
    EXPECT_TRUE(owned.IsOwned(7, 1));
    EXPECT_FALSE(owned.IsLoaned(7, 1));
    // Refused because person 5 has no ownership row for disc 7.
    EXPECT_FALSE(owned.SetLoan(7, 2, 5)); // person 5 does not own it
    ASSERT_TRUE(owned.SetLoan(7, 2, 1));
    long borrower = 0;
    EXPECT_TRUE(owned.GetBorrower(7, borrower, 1));
    EXPECT_EQ(borrower, 2);
    // Lending to the owning person counts as returned: the disc is no longer on loan.
    ASSERT_TRUE(owned.SetLoan(7, 1, 1)); // back home
    EXPECT_FALSE(owned.IsLoaned(7, 1));
    const OwnedValues values = owned.GetOwned(7, 1);
    EXPECT_EQ(values.price, 1999);
    EXPECT_EQ(values.storeId, 3);
    EXPECT_EQ(values.locationId, -1);
    EXPECT_EQ(values.purchaseDate.ToIsoText(), "2000-02-29");

    CWishListTableSet &wishes = db.WishListSet();
    // 255 stands for no wish; SetWish then stores priority 2.
    EXPECT_EQ(wishes.GetWishPriority(8, 1), 255);
    ASSERT_TRUE(wishes.SetWish(8, 2, 1));
    EXPECT_EQ(wishes.GetWishPriority(8, 1), 2);
    wishes.DeleteDiscWishes(8);
    EXPECT_FALSE(wishes.IsWished(8, 1));
}

TEST_F(RecordSets, FoldersAreFoundByNameWithinAPersonsTree)
{
    CFolderTableSet &folders = db.FolderSet();
    EXPECT_EQ(folders.FindFolder("Horror", -1, false, 1), -1);
    const long horror = folders.FindFolder("Horror", -1, true, 1);
    ASSERT_NE(horror, -1);
    // Found by name regardless of case for the same person, even with a different parent argument.
    EXPECT_EQ(folders.FindFolder("horror", 42, true, 1), horror);
    // Another person gets a folder of their own with the same name.
    EXPECT_NE(folders.FindFolder("Horror", -1, true, 2), horror);
    EXPECT_EQ(folders.AddFolder("", -1, 1), -1);
    EXPECT_FALSE(folders.RenameFolder(-1, "x"));
    EXPECT_TRUE(folders.RenameFolder(horror, "Scary"));

    CDVDFolderTableSet &contents = db.DVDFolderSet();
    ASSERT_TRUE(contents.AddToFolder(7, horror, 1));
    // Adding the same disc to the same folder twice still reports success.
    EXPECT_TRUE(contents.AddToFolder(7, horror, 1));
    contents.DeleteFolderContents(horror);
    EXPECT_FALSE(contents.InFolder(7, horror, 1));
}

} // namespace

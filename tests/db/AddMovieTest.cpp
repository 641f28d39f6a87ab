/*
 * Tests adding and updating a movie and its disc from a filter record, then reads the written rows
 * back with plain SQL. Each test gets a new collection file with "Me" as the current person,
 * scripted messages, a cover directory and a table-backed cover cache. The fixture's helpers read
 * single values, a movie's cast and linked names in a fixed order. CRefusedChange makes a chosen
 * insert, update or delete fail, so the tests can check which rows stay, which are rolled back and
 * which messages appear.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "CollectionFixtures.h"
#include "RefusedChange.h"
#include "ScriptedMessages.h"
#include "TableCoverCache.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"

namespace {

// Text quoting, wildcards and letters beyond ASCII, for names that must be
// stored and found exactly.
const std::string kOddName = "Sin\xC3\xA9"
                             "ad O'Connor \"*100%*\" _?";

// Fills every field of the record. Three actors get two roles, so the third actor is stored
// without a role. Three audio languages meet two formats and become two tracks. The 19.98 price,
// the catalog number and the "R" rating are read back in stored forms: 1998, the first ten
// characters, and 4.
CMovieFilterInfo FullRecord(const std::string &title)
{
    CMovieFilterInfo info;
    info.m_strTitle = title;
    info.m_strYear = "1979";
    info.m_nRuntime = 117;
    info.m_strRating = "R";
    info.m_strStudio = "Twentieth Century Fox";
    info.m_strLanguage = "English";
    info.m_strCountry = "UK";
    info.m_bColor = true;
    info.m_Directors = {"Ridley Scott"};
    info.m_Actors = {"Sigourney Weaver", "Tom Skerritt", kOddName};
    info.m_Roles = {"Ripley", "Dallas"};
    info.m_Categories = {"Horror", "Science Fiction"};
    info.m_Producers = {"Gordon Carroll"};
    info.m_Composers = {"Jerry Goldsmith"};
    info.m_Writers = {"Dan O'Bannon"};
    info.m_Cinematographers = {"Derek Vanlint"};
    info.m_strSynopsis = "In space no one can hear you scream.";
    info.m_strEdition = "20th Anniversary";
    info.m_strISBN = "0793958489";
    info.m_strAspectRatio = "2.35:1";
    info.m_bAnamorphic = true;
    info.m_strCatalogNumber = "4110937ABCDE";
    info.m_nRegionCode = 1;
    info.m_strVideoFormat = "NTSC";
    info.m_dtReleaseDate = COleDateTime(1999, 10, 5);
    info.m_fMSRP = 19.98f;
    info.m_nChapterStops = 36;
    info.m_strDiscFormat = "DS-SL";
    info.m_strDiscType = "DVD";
    info.m_AudioLanguages = {"English", "French", "Klingon"};
    info.m_AudioFormats = {"Dolby Digital 5.1 EX", "Stereo"};
    info.m_Subtitles = {"English", "Spanish"};
    info.m_Features = {"Commentary", "Deleted scenes"};
    info.m_strNotes = "Bought at the fair";
    info.m_bOwned = true;
    info.m_fPurchasePrice = 14.99f;
    info.m_strPurchasePlace = "DVD Express";
    return info;
}

class AddMovie : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new collection per test in its own temporary directory. The true argument creates "Me"
        // as a person if it does not exist, so writes by the current person have someone to belong
        // to.
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        db.SetMessages(&ui);
        db.SetCurrentPersonId(db.ListSet(kindPerson)->LookupName("Me", true));
        settings.coverDirectory = dir.File("covers");
        settings.coverCache = &cache;
        // The directory must exist, because a cover found in the cache is copied into it under the
        // disc's id.
        std::filesystem::create_directory(settings.coverDirectory);
    }
    // Resetting both ids to -1 makes AddOrUpdateFromInfo add a new movie and disc. Calling it with
    // existing ids, as the update test does, changes those rows instead.
    bool Add(CMovieFilterInfo &info, long &movieid, long &dvdid, bool quiet = false)
    {
        movieid = dvdid = -1;
        return db.AddOrUpdateFromInfo(info, movieid, dvdid, quiet, settings);
    }
    // Returns the first value of the query as text. Count does the same and returns an integer.
    std::string Text(const std::string &sql, std::initializer_list<CDbValue> params = {})
    {
        return db.Connection().QueryValue(sql, params).AsText();
    }
    long Count(const std::string &sql, std::initializer_list<CDbValue> params = {})
    {
        return static_cast<long>(db.Connection().QueryValue(sql, params).AsInt());
    }
    // "name:role:order" of the movie's cast, in billing order.
    std::string Cast(long movieid)
    {
        // ifnull puts an empty role between the colons, so an actor without a role reads
        // "name::order".
        return Text("SELECT group_concat(actorname || ':' || ifnull(role, '') || ':' || billingOrder, '|') FROM "
                    "(SELECT * FROM movieactor JOIN actor USING (actorid) WHERE movieid = ? "
                    "ORDER BY billingOrder, actorname)",
                    {movieid});
    }
    std::string Linked(LinkKind kind, long owner)
    {
        // Builds a join from the link kind's table to its list table and returns the linked names
        // sorted, joined by '|'.
        const LinkKindInfo &link = *GetLinkKindInfo(kind);
        const ListKindInfo &list = *GetListKindInfo(link.list);
        return Text(std::string("SELECT group_concat(name, '|') FROM (SELECT l.") + list.nameColumn + " AS name FROM " +
                        link.table + " k JOIN " + list.table + " l ON l." + list.idColumn + " = k." +
                        link.linkedColumn + " WHERE k." + link.ownerColumn + " = ? ORDER BY 1)",
                    {owner});
    }
    // Sums the row counts of every table an add can write to. An equal total before and after a
    // failed add shows the whole add was undone.
    long RowsOfAllKinds()
    {
        long total = 0;
        for (const char *table : {"movie", "dvd", "dvdmovie", "movieactor", "actor", "moviedirector", "director",
                                  "moviecategory", "dvdaudio", "dvdsubtitle", "dvdfeature", "feature", "owneddvd",
                                  "dvdnotes", "moviesynopsis", "edition", "studio", "store"})
            total += Count(std::string("SELECT count(*) FROM [") + table + "]");
        return total;
    }

    CTempDir dir;
    CQuillDatabase db;
    CScriptedMessages ui;
    CTableCoverCache cache;
    CQuillDatabase::AddFromInfoSettings settings;
};

TEST_F(AddMovie, ARecordBecomesAMovieAndADiscWithEveryRow)
{
    CMovieFilterInfo info = FullRecord("Alien");
    long movieid, dvdid;
    ASSERT_TRUE(Add(info, movieid, dvdid));
    EXPECT_TRUE(ui.log.empty());
    EXPECT_EQ(db.MovieOfDisc(dvdid), movieid);
    // The add creates exactly one disc for the new movie and links them both ways.
    EXPECT_EQ(db.CountDiscsOfMovie(movieid), 1);

    EXPECT_EQ(Text("SELECT title || '/' || year || '/' || runtime || '/' || rating || '/' || color FROM movie "
                   "WHERE movieid = ?",
                   {movieid}),
              "Alien/1979/117/4/1");
    EXPECT_EQ(Text("SELECT studioname FROM movie JOIN studio USING (studioid) WHERE movieid = ?", {movieid}),
              "Twentieth Century Fox");
    EXPECT_EQ(Text("SELECT countryname FROM movie JOIN country USING (countryid) WHERE movieid = ?", {movieid}), "UK");
    // The disc's release studio defaults to the movie's, also in the record.
    EXPECT_EQ(info.m_strDVDStudio, "Twentieth Century Fox");
    EXPECT_EQ(Text("SELECT studioname FROM dvd JOIN studio ON studioid = releasestudioid WHERE dvdid = ?", {dvdid}),
              "Twentieth Century Fox");
    // The catalog number reads back as its first ten characters, and the 19.98 list price as 1998,
    // a whole number of cents.
    EXPECT_EQ(Text("SELECT editionname || '/' || studiodvdid || '/' || aspectratio || '/' || regioncode || '/' || "
                   "videoformat || '/' || msrp || '/' || chapterstops || '/' || "
                   "anamorphicallyenhanced FROM dvd JOIN edition USING (editionid) WHERE dvdid = ?",
                   {dvdid}),
              "20th Anniversary/4110937ABC/2.35/1/0/1998/36/1");
    // A date alone, as it reads back (a server keeps it as a time stamp).
    EXPECT_EQ(Text("SELECT releaseDate FROM dvd WHERE dvdid = ?", {dvdid}), "1999-10-05");
    EXPECT_EQ(Text("SELECT formatname FROM dvd JOIN format ON formatid = format WHERE dvdid = ?", {dvdid}), "DVD");
    EXPECT_EQ(Text("SELECT disctypename FROM dvd JOIN disctype ON disctypeid = disctype WHERE dvdid = ?", {dvdid}),
              "DS-SL");

    // Billing orders follow the actor list 0, 1, 2, and roles are matched by position, so the
    // third actor has none.
    EXPECT_EQ(Cast(movieid), "Sigourney Weaver:Ripley:0|Tom Skerritt:Dallas:1|" + kOddName + "::2");
    EXPECT_EQ(Linked(linkDirector, movieid), "Ridley Scott");
    EXPECT_EQ(Linked(linkCategory, movieid), "Horror|Science Fiction");
    EXPECT_EQ(Linked(linkProducer, movieid), "Gordon Carroll");
    EXPECT_EQ(Linked(linkComposer, movieid), "Jerry Goldsmith");
    EXPECT_EQ(Linked(linkWriter, movieid), "Dan O'Bannon");
    EXPECT_EQ(Linked(linkCinematographer, movieid), "Derek Vanlint");
    EXPECT_EQ(Linked(linkSubtitle, dvdid), "English|Spanish");
    EXPECT_EQ(Linked(linkFeature, dvdid), "Commentary|Deleted scenes");
    // Three languages, two formats: two tracks, encodings by the free-text rules.
    EXPECT_EQ(Text("SELECT group_concat(languagename || ':' || encoding, '|') FROM (SELECT * FROM dvdaudio "
                   "JOIN language USING (languageid) WHERE dvdid = ? ORDER BY encoding)",
                   {dvdid}),
              "French:2|English:6");

    std::string text;
    // The synopsis and notes are stored for the current person and read back by that person's id.
    ASSERT_TRUE(db.SynopsisSet().GetSynopsis(movieid, text, db.GetCurrentPersonId()));
    EXPECT_EQ(text, "In space no one can hear you scream.");
    unsigned char rating;
    ASSERT_TRUE(db.NotesSet().GetNotes(dvdid, text, rating, db.GetCurrentPersonId()));
    EXPECT_EQ(text, "Bought at the fair");
    CQuillDatabase::OwnedInfo owned;
    ASSERT_TRUE(db.GetOwnedInfo(dvdid, owned));
    EXPECT_EQ(owned.vendorName, "DVD Express");
    EXPECT_FLOAT_EQ(owned.price, 14.99f);
    // The record gives no purchase date, so the owned row keeps a null date.
    EXPECT_TRUE(owned.purchaseDate.IsNull());
}

TEST_F(AddMovie, TitlesAreMadeUniqueAndNamesStayExact)
{
    // Titles are compared ignoring case and outer whitespace, and a clash gets " (n)" counting up
    // from 2. "  Alien\t" is trimmed to "Alien", clashes with "Alien" and "alien (2)", and becomes
    // "Alien (3)".
    const std::vector<std::pair<std::string, std::string>> cases = {{"Alien", "Alien"},
                                                                    {"alien", "alien (2)"},
                                                                    {"  Alien\t", "Alien (3)"},
                                                                    {kOddName, kOddName},
                                                                    {kOddName, kOddName + " (2)"}};
    for (const auto &[given, stored] : cases) {
        CMovieFilterInfo info;
        info.m_strTitle = given;
        info.m_Actors = {kOddName};
        long movieid, dvdid;
        ASSERT_TRUE(Add(info, movieid, dvdid)) << given;
        // The record is rewritten with the title actually stored.
        EXPECT_EQ(info.m_strTitle, stored);
        EXPECT_EQ(db.MovieSet().GetMovieTitle(movieid), stored);
        EXPECT_EQ(db.MovieSet().FindMovieByTitle(stored), movieid);
    }
    // The odd actor name is stored once, exactly as given, and linked to all five movies.
    EXPECT_EQ(Count("SELECT count(*) FROM actor WHERE actorname = ?", {kOddName}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM movieactor"), 5);
}

TEST_F(AddMovie, TheActorLimitKeepsTheFirstNames)
{
    // 0x105 is on with five, so five are kept. 0x100 is on with zero, yet one actor is kept. 0x005
    // and 0 are off, so all twelve stay. The kept names are always the first ones in list order.
    const std::vector<std::pair<unsigned, long>> cases = {{0x105, 5}, {0x100, 1}, {0x005, 12}, {0, 12}};
    for (const auto &[limit, kept] : cases) {
        CMovieFilterInfo info;
        info.m_strTitle = "Crowd";
        for (int i = 0; i < 12; ++i)
            info.m_Actors.push_back("Extra " + std::to_string(i));
        settings.actorLimit = limit;
        long movieid, dvdid;
        ASSERT_TRUE(Add(info, movieid, dvdid));
        EXPECT_EQ(Count("SELECT count(*) FROM movieactor WHERE movieid = ?", {movieid}), kept) << limit;
        EXPECT_EQ(Count("SELECT max(billingOrder) FROM movieactor WHERE movieid = ?", {movieid}), kept - 1);
        EXPECT_EQ(Text("SELECT actorname FROM movieactor JOIN actor USING (actorid) WHERE movieid = ? "
                       "AND billingOrder = 0",
                       {movieid}),
                  "Extra 0");
    }
}

TEST_F(AddMovie, UpdatingReplacesCastAndCategoriesAndAddsCrew)
{
    CMovieFilterInfo info = FullRecord("Alien");
    long movieid, dvdid;
    ASSERT_TRUE(Add(info, movieid, dvdid));
    CMovieFilterInfo other = FullRecord("Aliens");
    long otherMovie, otherDisc;
    ASSERT_TRUE(Add(other, otherMovie, otherDisc));

    CMovieFilterInfo update;
    // This title belongs to the other movie, so the title is left as it is while the other fields
    // still change.
    update.m_strTitle = "Aliens"; // another movie's title: the movie keeps its own
    update.m_strYear = "1980";
    update.m_Actors = {"Tom Skerritt", "Sigourney Weaver"};
    update.m_Roles = {"Captain Dallas"};
    update.m_Categories = {"Thriller"};
    update.m_Directors = {"Someone Else"};
    update.m_AudioLanguages = {"German"};
    update.m_AudioFormats = {"dts"};
    update.m_strDVDStudio = "Studio Nobody Knows";
    // A region of 255, a price of 0, a null date and an unknown release studio each count as not
    // given, so the disc keeps its values.
    update.m_nRegionCode = 255;
    update.m_fMSRP = 0;
    update.m_dtReleaseDate = COleDateTime::Null();
    update.m_bColor = false;
    // Passing the existing ids takes the update path.
    ASSERT_TRUE(db.AddOrUpdateFromInfo(update, movieid, dvdid, false, settings));

    EXPECT_EQ(Text("SELECT title || '/' || year || '/' || runtime || '/' || rating || '/' || color FROM movie "
                   "WHERE movieid = ?",
                   {movieid}),
              "Alien/1980/117/4/0");
    // The cast and categories are replaced, with roles matched by position. Directors are added to
    // the ones already there, so Ridley Scott stays.
    EXPECT_EQ(Cast(movieid), "Tom Skerritt:Captain Dallas:0|Sigourney Weaver::1");
    EXPECT_EQ(Linked(linkCategory, movieid), "Thriller");
    EXPECT_EQ(Linked(linkDirector, movieid), "Ridley Scott|Someone Else");
    EXPECT_EQ(Linked(linkSubtitle, dvdid), "English|Spanish"); // no subtitles named: kept
    // The audio tracks are replaced by the one German track.
    EXPECT_EQ(Count("SELECT count(*) FROM dvdaudio WHERE dvdid = ?", {dvdid}), 1);
    // Not given in the record: the disc keeps its values.
    EXPECT_EQ(Text("SELECT regioncode || '/' || msrp || '/' || releasestudioid FROM dvd WHERE dvdid = ?", {dvdid}),
              "1/1998/" + std::to_string(db.ListSet(kindStudio)->LookupName("Twentieth Century Fox", false)));
    EXPECT_EQ(Text("SELECT releaseDate FROM dvd WHERE dvdid = ?", {dvdid}), "1999-10-05");
    // An unknown release studio name is not even added to the studio list.
    EXPECT_EQ(db.ListSet(kindStudio)->LookupName("Studio Nobody Knows", false), -1);

    // An empty cast list leaves the cast alone.
    CMovieFilterInfo bare;
    ASSERT_TRUE(db.AddOrUpdateFromInfo(bare, movieid, dvdid, false, settings));
    EXPECT_EQ(Count("SELECT count(*) FROM movieactor WHERE movieid = ?", {movieid}), 2);
    // An id of a movie that is gone: nothing is linked to it.
    long gone = 9999, noDisc = -1;
    bare.m_Categories = {"Drama"};
    // Movie id 9999 does not exist, so the call fails and no category row is written for it.
    EXPECT_FALSE(db.AddOrUpdateFromInfo(bare, gone, noDisc, false, settings));
    EXPECT_EQ(Count("SELECT count(*) FROM moviecategory WHERE movieid = 9999"), 0);
}

TEST_F(AddMovie, TheStateIsTheFirstFlagSet)
{
    struct Case {
        bool owned, ordered, wished;
        const char *table;
    };
    // When several flags are set, the first one in the order owned, ordered, wished decides, and
    // only that one table gets a row.
    for (const Case &c : {Case{true, false, true, "owneddvd"}, Case{false, true, true, "ordereddvd"},
                          Case{false, false, true, "wishlistdvd"}}) {
        CMovieFilterInfo info;
        info.m_strTitle = "State";
        info.m_bOwned = c.owned;
        info.m_bOrdered = c.ordered;
        info.m_bWishlist = c.wished;
        long movieid, dvdid;
        ASSERT_TRUE(Add(info, movieid, dvdid));
        EXPECT_EQ(db.IsOwned(dvdid) + db.IsOrdered(dvdid) + db.IsWished(dvdid), 1);
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + c.table + " WHERE dvdid = ?", {dvdid}), 1) << c.table;
    }
    EXPECT_EQ(Count("SELECT orderid FROM ordereddvd"), 0); // ordered without a vendor: no order row
    EXPECT_EQ(Count("SELECT count(*) FROM [order]"), 0);
}

TEST_F(AddMovie, AmountsNoPriceCanHoldAreLeftEmpty)
{
    CMovieFilterInfo info = FullRecord("Alien");
    // Amounts outside a price column's range are stored as NULL, and the add still succeeds.
    info.m_fMSRP = 1e20f;
    info.m_fPurchasePrice = -1e20f;
    long movieid, dvdid;
    ASSERT_TRUE(Add(info, movieid, dvdid));
    EXPECT_EQ(Text("SELECT ifnull(CAST(msrp AS TEXT), 'none') FROM dvd WHERE dvdid = ?", {dvdid}), "none");
    EXPECT_EQ(Text("SELECT ifnull(CAST(purchaseprice AS TEXT), 'none') FROM owneddvd WHERE dvdid = ?", {dvdid}),
              "none");
}

TEST_F(AddMovie, ADiscThatCannotBeAddedKeepsTheCompleteMovie)
{
    // Refuses every insert into dvd, so the movie is written but its disc is not.
    CRefusedChange refusal(db, "dvd", "INSERT");
    ASSERT_TRUE(refusal.made) << refusal.error;
    CMovieFilterInfo info = FullRecord("Alien");
    long movieid, dvdid;
    EXPECT_FALSE(Add(info, movieid, dvdid));
    ASSERT_NE(movieid, -1);
    // The movie stays with all its cast and categories, while dvdid stays -1 and the call returns
    // false.
    EXPECT_EQ(dvdid, -1);
    ASSERT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(ui.log[0].text, "There was an unexpected error adding the DVD");
    EXPECT_EQ(ui.log[0].caption, "Add Movie Error");
    EXPECT_EQ(Cast(movieid), "Sigourney Weaver:Ripley:0|Tom Skerritt:Dallas:1|" + kOddName + "::2");
    EXPECT_EQ(Linked(linkCategory, movieid), "Horror|Science Fiction");
    EXPECT_EQ(Count("SELECT count(*) FROM dvd") + Count("SELECT count(*) FROM dvdmovie"), 0);
    // The disc's own names went with it.
    EXPECT_EQ(db.ListSet(kindEdition)->LookupName("20th Anniversary", false), -1);

    CMovieFilterInfo quiet = FullRecord("Alien");
    EXPECT_FALSE(Add(quiet, movieid, dvdid, true));
    EXPECT_EQ(ui.log.size(), 1u);
    // Quiet mode suppresses the error message. The kept first "Alien" still makes this title
    // "Alien (2)".
    EXPECT_EQ(quiet.m_strTitle, "Alien (2)");
}

TEST_F(AddMovie, ARowThatCannotBeWrittenUndoesTheWholeAdd)
{
    const long before = RowsOfAllKinds();
    // Only the "Thriller" category row is refused, so the add fails partway through writing the
    // movie's links.
    CRefusedChange refusal(db, "moviecategory", "INSERT", "no",
                           "(SELECT categoryname FROM category WHERE categoryid = NEW.categoryid) = 'Thriller'");
    ASSERT_TRUE(refusal.made) << refusal.error;
    CMovieFilterInfo info = FullRecord("Alien");
    info.m_Categories = {"Horror", "Thriller", "Drama"};
    // Cleared so the check below can show that the default copy of the movie's studio into the
    // record was undone too.
    info.m_strDVDStudio.clear();
    long movieid, dvdid;
    EXPECT_FALSE(Add(info, movieid, dvdid));
    EXPECT_EQ(movieid, -1);
    EXPECT_EQ(dvdid, -1);
    EXPECT_EQ(RowsOfAllKinds(), before);
    // After a failed add the record's title and disc studio are restored along with the rows.
    EXPECT_EQ(info.m_strTitle, "Alien");
    EXPECT_EQ(info.m_strDVDStudio, "");
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"There was an unexpected error adding the movie \"Alien\"."});

    // A movie that cannot be added at all: its message, and nothing else.
    CRefusedChange movieRefusal(db, "movie", "INSERT");
    ASSERT_TRUE(movieRefusal.made) << movieRefusal.error;
    ui.log.clear();
    CMovieFilterInfo next = FullRecord("Brazil");
    EXPECT_FALSE(Add(next, movieid, dvdid));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"There was an unexpected error adding the movie \"Brazil\"."});
    EXPECT_EQ(RowsOfAllKinds(), before);
    ui.log.clear();
    EXPECT_FALSE(Add(next, movieid, dvdid, true));
    EXPECT_TRUE(ui.log.empty());
}

TEST_F(AddMovie, TheCoverIsCopiedFromTheCacheIntoTheCoverDirectory)
{
    const std::string picture = dir.File("cached.bin");
    WriteFileBytes(picture, "GIF89a picture");
    cache.files["http://covers.example/box/cover.gif"] = picture;
    // This address has dot segments, extra slashes and a query string. It is used at the end to
    // check the cover's file name.
    cache.files["http://covers.example/../..//x./../../escape?a=b.c"] = picture;

    CMovieFilterInfo info;
    info.m_strTitle = "Covered";
    info.m_strCoverArtURL = "http://covers.example/box/cover.gif";
    long movieid, dvdid;
    ASSERT_TRUE(Add(info, movieid, dvdid));
    // The copy is named after the disc id with the extension taken from the address.
    const std::string target = settings.coverDirectory + "/" + std::to_string(dvdid) + ".gif";
    EXPECT_EQ(ReadFileBytes(target), "GIF89a picture");
    std::string path;
    ASSERT_TRUE(db.GetMedia(dvdid, path));
    EXPECT_EQ(path, target);

    // The same file again: the save dialog offers it; cancel keeps no cover.
    ASSERT_TRUE(db.DeleteMedia(dvdid));
    ui.savePaths = {""};
    // The target file already exists, so the save dialog is offered with the target path, and the
    // scripted empty answer counts as cancel.
    ASSERT_TRUE(db.AddOrUpdateFromInfo(info, movieid, dvdid, false, settings));
    ASSERT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(ui.log[0].kind, CScriptedMessages::Entry::savePath);
    EXPECT_EQ(ui.log[0].text, target);
    EXPECT_FALSE(db.GetMedia(dvdid, path));

    // Choosing a file overwrites it.
    const std::string chosen = dir.File("chosen.gif");
    WriteFileBytes(chosen, "old");
    ui.savePaths = {chosen};
    ASSERT_TRUE(db.AddOrUpdateFromInfo(info, movieid, dvdid, false, settings));
    EXPECT_EQ(ReadFileBytes(chosen), "GIF89a picture");
    ASSERT_TRUE(db.GetMedia(dvdid, path));
    EXPECT_EQ(path, chosen);

    // An address cannot steer the file out of the cover directory.
    ui.log.clear();
    // A disc id alone names the file, with no extension, inside the cover directory, and no dialog
    // appears.
    info.m_strCoverArtURL = "http://covers.example/../..//x./../../escape?a=b.c";
    ASSERT_TRUE(db.AddOrUpdateFromInfo(info, movieid, dvdid, false, settings));
    ASSERT_TRUE(db.GetMedia(dvdid, path));
    EXPECT_EQ(path, settings.coverDirectory + "/" + std::to_string(dvdid));
    EXPECT_TRUE(ui.log.empty());
}

TEST_F(AddMovie, CoverFailuresAreToldEvenInQuietModeAndNeverFailTheAdd)
{
    CMovieFilterInfo info;
    info.m_strTitle = "Uncovered";
    info.m_strCoverArtURL = "http://covers.example/gone.jpg";
    long movieid, dvdid;
    // The address is not in the cache. The add still succeeds, and the message is shown even in
    // quiet mode.
    ASSERT_TRUE(Add(info, movieid, dvdid, true));
    ASSERT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(ui.log[0].text, "The cover art is no longer in your internet cache.");
    EXPECT_EQ(ui.log[0].caption, "Error retrieving cover art");

    ui.log.clear();
    // The cache points to a file that does not exist. The system's error text is shown and no
    // cover is recorded.
    cache.files[info.m_strCoverArtURL] = dir.File("missing-source.jpg");
    ASSERT_TRUE(db.AddOrUpdateFromInfo(info, movieid, dvdid, true, settings));
    ASSERT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(ui.log[0].text, "No such file or directory");
    EXPECT_EQ(ui.log[0].caption, "Error retrieving cover art");
    std::string path;
    EXPECT_FALSE(db.GetMedia(dvdid, path));
}

TEST_F(AddMovie, DeletingADiscTakesItsRowsAndLeavesTheMovie)
{
    CMovieFilterInfo info = FullRecord("Alien");
    long movieid, dvdid;
    ASSERT_TRUE(Add(info, movieid, dvdid));
    const long me = db.GetCurrentPersonId();
    const long other = db.ListSet(kindPerson)->LookupName("Other", true);
    // Another person's wish and notes on the same disc test which rows of other people a disc
    // deletion removes.
    ASSERT_TRUE(db.MarkWished(dvdid, 1, other));
    ASSERT_TRUE(db.NotesSet().SetNotes(dvdid, "mine too", 255, other));
    ASSERT_TRUE(db.SetMedia(dvdid, "/covers/1.jpg"));
    ASSERT_TRUE(db.DVDFolderSet().AddToFolder(dvdid, db.FolderSet().AddFolder("Shelf", -1, me), me));

    ASSERT_TRUE(db.DeleteDisc(dvdid));
    for (const char *table :
         {"dvd", "dvdaudio", "dvdsubtitle", "dvdfeature", "owneddvd", "wishlistdvd", "dvdmovie", "dvdfolder"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table + " WHERE dvdid = ?", {dvdid}), 0) << table;
    // Only the current person's notes go with the disc. The other person's notes and the media row
    // stay.
    EXPECT_EQ(Count("SELECT count(*) FROM dvdnotes WHERE dvdid = ? AND personid = ?", {dvdid, me}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM dvdnotes WHERE dvdid = ? AND personid = ?", {dvdid, other}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM dvdmedia WHERE dvdid = ?", {dvdid}), 1);
    EXPECT_EQ(db.CountDiscsOfMovie(movieid), 0);
    // Deleting the same disc a second time fails.
    EXPECT_FALSE(db.DeleteDisc(dvdid));

    // Deleting the movie removes its row and synopsis, while its cast rows stay.
    ASSERT_TRUE(db.DeleteMovie(movieid));
    EXPECT_EQ(Count("SELECT count(*) FROM movie WHERE movieid = ?", {movieid}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM moviesynopsis WHERE movieid = ?", {movieid}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM movieactor WHERE movieid = ?", {movieid}), 3); // the cast stays
}

TEST_F(AddMovie, ADeletionThatFailsChangesNothing)
{
    CMovieFilterInfo info = FullRecord("Alien");
    long movieid, dvdid;
    ASSERT_TRUE(Add(info, movieid, dvdid));
    // Refuses deletions from dvd, so the whole deletion fails and the disc keeps its audio tracks
    // and owned state.
    CRefusedChange refusal(db, "dvd", "DELETE");
    ASSERT_TRUE(refusal.made) << refusal.error;
    EXPECT_FALSE(db.DeleteDisc(dvdid));
    EXPECT_EQ(db.CountDiscsOfMovie(movieid), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM dvdaudio WHERE dvdid = ?", {dvdid}), 2);
    EXPECT_TRUE(db.IsOwned(dvdid));
}

TEST_F(AddMovie, MarkingTheCastUnbilledIsAllOrNothing)
{
    CMovieFilterInfo info = FullRecord("Alien");
    long movieid, dvdid;
    ASSERT_TRUE(Add(info, movieid, dvdid));
    const std::string cast = Cast(movieid);
    // The last of the three rows cannot be marked.
    CRefusedChange refusal(db, "movieactor", "UPDATE OF billingOrder", "no", "OLD.billingOrder = 2");
    ASSERT_TRUE(refusal.made) << refusal.error;
    EXPECT_FALSE(db.MarkCastUnbilled(movieid));
    EXPECT_EQ(Cast(movieid), cast);
}

TEST_F(AddMovie, TheBuildingBlocksResolveNamesAndConvertTexts)
{
    std::string title = "Heat";
    // Studio and country are given by name and resolved to their ids. The rating is the stored
    // number 4.
    const long movieid = db.AddMovieByNames(title, std::string("1995"), 170, 4, "Warner Brothers", "USA", "", 1);
    ASSERT_NE(movieid, -1);
    std::string again = "heat";
    // AddMovie makes the title unique in the same way, so "heat" becomes "heat (2)" next to
    // "Heat".
    EXPECT_NE(db.AddMovie(again, std::nullopt, -1, -1, -1, -1, -1, -1), -1);
    EXPECT_EQ(again, "heat (2)");
    // An empty studio name keeps the studio, a country name replaces the country, and nullopt or
    // -1 keep the other fields.
    ASSERT_TRUE(db.UpdateMovieByNames(movieid, std::nullopt, std::nullopt, -1, -1, "", "Japan", "", -1));
    EXPECT_EQ(Text("SELECT countryname || '/' || studioname FROM movie JOIN country USING (countryid) "
                   "JOIN studio USING (studioid) WHERE movieid = ?",
                   {movieid}),
              "Japan/Warner Brothers");

    CQuillDatabase::DiscTexts disc;
    disc.releaseStudio = "New Studio";
    disc.videoFormat = "pal";
    disc.format = "Laserdisc";
    disc.discType = "CLV";
    const long dvdid = db.AddDiscFromTexts(disc);
    ASSERT_NE(dvdid, -1);
    ASSERT_TRUE(db.LinkMovieDisc(movieid, dvdid));
    // The texts are converted case-insensitively: "pal" becomes 1, "Laserdisc" becomes 1 and "CLV"
    // becomes 5.
    EXPECT_EQ(Text("SELECT videoformat || '/' || format || '/' || disctype FROM dvd WHERE dvdid = ?", {dvdid}),
              "1/1/5");
    CQuillDatabase::DiscTexts change;
    change.releaseStudio = "Unknown Studio";
    change.videoFormat = "NTSC";
    // An unknown studio name leaves the release studio as it is, while "NTSC" sets the video
    // format to 0.
    ASSERT_TRUE(db.UpdateDiscFromTexts(dvdid, change));
    EXPECT_EQ(Text("SELECT studioname || '/' || videoformat FROM dvd JOIN studio ON studioid = releasestudioid "
                   "WHERE dvdid = ?",
                   {dvdid}),
              "New Studio/0");

    ASSERT_TRUE(db.SetCastByName(movieid, kOddName, "Role", 0));
    ASSERT_TRUE(db.MarkCastUnbilled(movieid));
    // Marking the whole cast unbilled and then removing the unbilled actors leaves the movie with
    // no cast.
    ASSERT_TRUE(db.RemoveUnbilledCast(movieid));
    EXPECT_EQ(Count("SELECT count(*) FROM movieactor WHERE movieid = ?", {movieid}), 0);

    ASSERT_TRUE(db.AddAudioByNames(dvdid, "Elvish", "Dolby Digital 2.0"));
    // "Dolby Digital 2.0" is stored as encoding 3.
    EXPECT_EQ(Count("SELECT encoding FROM dvdaudio WHERE dvdid = ?", {dvdid}), 3);
    // A language that is not in the list makes the removal fail and is not added to the list.
    EXPECT_FALSE(db.RemoveAudioByName(dvdid, "Entish", "Dolby Digital 2.0"));
    EXPECT_EQ(db.ListSet(kindLanguage)->LookupName("Entish", false), -1);
    // Language and format names are matched ignoring case.
    EXPECT_TRUE(db.RemoveAudioByName(dvdid, "ELVISH", "dolby digital 2.0"));
    EXPECT_EQ(Count("SELECT count(*) FROM dvdaudio"), 0);
}

} // namespace

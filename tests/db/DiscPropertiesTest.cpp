// The values of the New Movie Wizard and the properties sheet: a new disc
// stored as a whole, read back, changed, and failures that leave nothing.
#include "CatalogueFixture.h"
#include "ScriptedMessages.h"
#include "StatementFault.h"
#include "db/DiscProperties.h"

#include <sstream>

namespace {

std::string Join(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += name + ";";
    return text;
}

// The entry line by line, so a mismatch shows the fields that differ.
std::string Describe(const DiscEntry &e)
{
    std::ostringstream out;
    out << "movie " << e.title << "|" << e.year << "|" << e.rating << "|" << e.runtime << "|" << e.studio << "|"
        << e.country << "|" << e.language << "|" << e.color << "|" << Join(e.categories) << "\n";
    for (const CastRow &row : e.cast)
        out << "cast " << row.actor << "|" << row.character << "\n";
    for (const auto &list : e.crew)
        out << "crew " << Join(list) << "\n";
    out << "synopsis " << e.synopsis << "\npersonal " << e.personalRating << "|" << e.location << "|" << e.notes
        << "|" << e.personalCatalogId << "\n";
    out << "disc " << e.releaseStudio << "|" << e.edition << "|" << e.aspectRatio << "|" << e.altAspectRatio << "|"
        << e.region << "|" << e.videoFormat << "|" << e.releaseDate.ToIsoText() << "|" << e.msrp << "|"
        << e.anamorphic << e.closedCaption << e.thx << "|" << e.catalogNumber << "|" << e.isbn << "|" << e.coverPath
        << "|" << e.discType << "|" << e.format << "|" << e.discCount << "|" << e.chapterStops << "\n";
    for (const AudioTrack &track : e.audio)
        out << "audio " << track.language << "|" << track.format << "\n";
    out << "subtitles " << Join(e.subtitles) << "\nfeatures " << Join(e.features) << "\n";
    out << "status " << e.status << "|" << e.purchaseDate.ToIsoText() << "|" << e.purchaseVendor << "|"
        << e.purchasePrice << "|" << e.wishPriority << "|" << e.orderVendor << "|" << e.orderNumber << "|"
        << e.orderPrice << "|" << e.orderDate.ToIsoText() << "|" << e.orderStatus << "\nfolders";
    for (long folder : e.folders)
        out << " " << folder;
    return out.str();
}

class DiscPropertiesTest : public CCatalogueTest {
protected:
    void SetUp() override
    {
        CCatalogueTest::SetUp();
        db.SetMessages(&messages);
        crime = db.AddFolder("Crime", -1);
        favourites = db.AddFolder("Favourites", -1);
        db.AddFolder("Empty", -1);
        db.AddPriority("High", 1);
    }

    DiscEntry FullEntry() const
    {
        DiscEntry e = NewDiscEntry();
        e.title = "Heat";
        e.year = "1995";
        e.rating = 4;
        e.runtime = 171;
        e.studio = "Warner";
        e.country = "USA";
        e.language = "English";
        e.color = true;
        e.categories = {"Crime", "Drama"};
        e.cast = {{"Al Pacino", "Vincent Hanna"}, {"Robert De Niro", "Neil McCauley"}, {"Val Kilmer", "Chris"}};
        e.crew[crewDirectors] = {"Michael Mann"};
        e.crew[crewComposers] = {"Elliot Goldenthal"};
        e.synopsis = "A thief and a detective.";
        e.personalRating = 90;
        e.location = "Shelf 2";
        e.notes = "Two-disc set";
        e.personalCatalogId = "Q-17";
        e.releaseStudio = "Warner Home Video";
        e.edition = "Special Edition";
        e.aspectRatio = "2.35:1";
        e.region = 2;
        e.videoFormat = 1;
        e.releaseDate = COleDateTime(2005, 2, 22);
        e.msrp = 24.98;
        e.anamorphic = true;
        e.thx = true;
        e.catalogNumber = "12345";
        e.discType = "DS-SL";
        e.format = "DVD";
        e.discCount = 2;
        e.chapterStops = 36;
        e.audio = {{"English", "Dolby Digital 5.1"}, {"French", "Dolby Digital 2.0"}};
        e.subtitles = {"English", "Spanish"};
        e.features = {"Commentary", "Trailer"};
        e.status = statusOwned;
        e.purchaseDate = COleDateTime(2006, 3, 2);
        e.purchaseVendor = "Amazon";
        e.purchasePrice = 12.5;
        e.folders = {crime, favourites};
        return e;
    }

    long long CollectionRows()
    {
        return Count("SELECT (SELECT count(*) FROM movie) + (SELECT count(*) FROM dvd) + "
                     "(SELECT count(*) FROM movieactor) + (SELECT count(*) FROM dvdaudio) + "
                     "(SELECT count(*) FROM dvdfeature) + (SELECT count(*) FROM owneddvd) + "
                     "(SELECT count(*) FROM dvdfolder) + (SELECT count(*) FROM moviecategory) + "
                     "(SELECT count(*) FROM dvdnotes) + (SELECT count(*) FROM dvdmovie)");
    }

    CScriptedMessages messages;
    long crime = -1, favourites = -1;
};

TEST_F(DiscPropertiesTest, ANewDiscIsStoredWholeAndReadsBackAsEntered)
{
    const DiscEntry entered = FullEntry();
    long movie = -1, dvd = -1;
    std::vector<std::string> report;
    ASSERT_TRUE(StoreNewDisc(db, entered, movie, dvd, report));
    ASSERT_NE(movie, -1);
    ASSERT_NE(dvd, -1);
    EXPECT_EQ(report, (std::vector<std::string>{"Adding movie Heat", "Rated: R"}));

    EXPECT_EQ(Column("SELECT a.actorname || '/' || m.role || '/' || m.billingorder FROM movieactor m JOIN actor a "
                     "ON a.actorid = m.actorid ORDER BY m.billingorder"),
              (std::vector<std::string>{"Al Pacino/Vincent Hanna/0", "Robert De Niro/Neil McCauley/1",
                                        "Val Kilmer/Chris/2"}));
    EXPECT_EQ(Count("SELECT count(*) FROM dvdaudio"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM dvdfolder"), 2);
    EXPECT_EQ(Count("SELECT purchaseprice FROM owneddvd"), 1250);
    EXPECT_EQ(Count("SELECT count(*) FROM movie"), 1);
    EXPECT_TRUE(messages.log.empty());

    long readMovie = -1;
    DiscEntry read = NewDiscEntry();
    ASSERT_TRUE(LoadDiscEntry(db, readMovie, dvd, read));
    EXPECT_EQ(readMovie, movie);
    // Features are linked last row first and come back in the engine's order.
    std::sort(read.features.begin(), read.features.end());
    std::sort(read.categories.begin(), read.categories.end());
    std::sort(read.audio.begin(), read.audio.end(),
              [](const AudioTrack &a, const AudioTrack &b) { return a.language < b.language; });
    EXPECT_EQ(Describe(read), Describe(entered));
    EXPECT_EQ(read, entered);
}

TEST_F(DiscPropertiesTest, ChangesStoreExactlyWhatWasEdited)
{
    DiscEntry entered = FullEntry();
    long movie = -1, dvd = -1;
    std::vector<std::string> report;
    ASSERT_TRUE(StoreNewDisc(db, entered, movie, dvd, report));
    DiscEntry loaded = NewDiscEntry();
    ASSERT_TRUE(LoadDiscEntry(db, movie, dvd, loaded));

    bool changed = true;
    ASSERT_TRUE(StoreDiscChanges(db, movie, dvd, loaded, loaded, changed));
    EXPECT_FALSE(changed);

    DiscEntry edited = loaded;
    edited.title = "Heat (Director's Cut)";
    edited.cast.erase(edited.cast.begin() + 1);
    edited.status = statusOrdered;
    edited.orderVendor = "DVD Planet";
    edited.orderNumber = "A-1";
    edited.orderPrice = 19.99;
    edited.orderDate = COleDateTime(2007, 1, 5);
    edited.orderStatus = 1;
    edited.folders.erase(crime);
    ASSERT_TRUE(StoreDiscChanges(db, movie, dvd, loaded, edited, changed));
    EXPECT_TRUE(changed);

    DiscEntry reread = NewDiscEntry();
    ASSERT_TRUE(LoadDiscEntry(db, movie, dvd, reread));
    EXPECT_EQ(reread.title, "Heat (Director's Cut)");
    EXPECT_EQ(reread.cast, (std::vector<CastRow>{{"Al Pacino", "Vincent Hanna"}, {"Val Kilmer", "Chris"}}));
    EXPECT_EQ(Count("SELECT count(*) FROM owneddvd"), 0);
    EXPECT_EQ(reread.status, statusOrdered);
    EXPECT_EQ(reread.orderVendor, "DVD Planet");
    EXPECT_EQ(reread.orderNumber, "A-1");
    EXPECT_EQ(reread.orderStatus, 1);
    EXPECT_EQ(reread.folders, std::set<long>{favourites});
    // Nothing else moved.
    reread.title = loaded.title;
    reread.cast = loaded.cast;
    reread.folders = loaded.folders;
    EXPECT_EQ(reread.categories, loaded.categories);
    EXPECT_EQ(reread.crew, loaded.crew);
    EXPECT_EQ(reread.releaseDate, loaded.releaseDate);
    EXPECT_EQ(reread.features, loaded.features);
    EXPECT_EQ(Count("SELECT count(*) FROM movie"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM actor WHERE actorname = 'Robert De Niro'"), 1);
}

TEST_F(DiscPropertiesTest, ASecondDiscOfAnExistingMovieSharesIt)
{
    long movie = -1, dvd = -1;
    std::vector<std::string> report;
    ASSERT_TRUE(StoreNewDisc(db, FullEntry(), movie, dvd, report));

    DiscEntry second = NewDiscEntry();
    long existing = db.MovieSet().FindMovieByTitle("Heat");
    ASSERT_EQ(existing, movie);
    ASSERT_TRUE(LoadMovieIntoEntry(db, existing, second));
    EXPECT_EQ(second.cast.size(), 3u);
    second.format = "Blu-ray";
    second.status = statusWished;
    second.wishPriority = "High";
    long dvd2 = -1;
    report.clear();
    ASSERT_TRUE(StoreNewDisc(db, second, existing, dvd2, report));
    EXPECT_EQ(existing, movie);
    EXPECT_TRUE(report.empty());
    EXPECT_NE(dvd2, dvd);
    EXPECT_EQ(Count("SELECT count(*) FROM movie"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM dvdmovie WHERE movieid = " + std::to_string(movie)), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM movieactor"), 3);
    EXPECT_EQ(db.GetWishPriority(dvd2), 1);
}

TEST_F(DiscPropertiesTest, AFailureWhileStoringANewDiscLeavesNoRowBehind)
{
    const long long before = CollectionRows();
    long movie = -1, dvd = -1;
    std::vector<std::string> report;
    {
        // The folder places are the last rows written.
        CStatementFault fault(db, "dvdfolder");
        EXPECT_FALSE(StoreNewDisc(db, FullEntry(), movie, dvd, report));
        EXPECT_GE(fault.failures, 1);
    }
    EXPECT_EQ(movie, -1);
    EXPECT_EQ(dvd, -1);
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(CollectionRows(), before);
    EXPECT_EQ(Count("SELECT count(*) FROM actor"), 0);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].caption, "Add Movie Error");
    EXPECT_EQ(messages.log[0].text.rfind("There was an unexpected error adding the movie \"Heat\".", 0), 0u);
    // The collection works on: the same entry goes in afterwards.
    EXPECT_TRUE(StoreNewDisc(db, FullEntry(), movie, dvd, report));
}

TEST_F(DiscPropertiesTest, AFailedOrderUndoesEveryChangeAndNamesTheOrderAndTheEngineReason)
{
    long movie = -1, dvd = -1;
    std::vector<std::string> report;
    ASSERT_TRUE(StoreNewDisc(db, FullEntry(), movie, dvd, report));
    DiscEntry loaded = NewDiscEntry();
    ASSERT_TRUE(LoadDiscEntry(db, movie, dvd, loaded));
    DiscEntry edited = loaded;
    edited.title = "Changed";
    edited.status = statusOrdered;
    edited.orderVendor = "DVD Planet";
    edited.orderNumber = "7";
    edited.orderPrice = 3.5;
    edited.orderDate = COleDateTime(2007, 1, 5);
    bool changed = true;
    {
        CStatementFault fault(db, "ordereddvd");
        EXPECT_FALSE(StoreDiscChanges(db, movie, dvd, loaded, edited, changed));
    }
    EXPECT_FALSE(changed);
    DiscEntry reread = NewDiscEntry();
    ASSERT_TRUE(LoadDiscEntry(db, movie, dvd, reread));
    EXPECT_EQ(Describe(reread), Describe(loaded));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "An error occurred attempting to set/update order info:\n  Ordered date: 1/5/2007\n"
                                    "  Ordered from: DVD Planet\n  Order price: 3.50\n  Order number: 7\n"
                                    "interrupted");
}

TEST_F(DiscPropertiesTest, ReceivingAnOrderMarksAllItsDiscsOwned)
{
    const long a = Disc(Movie("A")), b = Disc(Movie("B")), c = Disc(Movie("C"));
    for (long dvd : {a, b})
        ASSERT_TRUE(db.MarkOrderedByNames(dvd, 0, COleDateTime(2007, 1, 5), "Planet", 4.5f, std::string("9")));
    EXPECT_EQ(DiscsOfSameOrder(db, a, "Planet", "9"), (std::vector<long>{a, b}));
    EXPECT_EQ(DiscsOfSameOrder(db, c, "Planet", "10"), std::vector<long>{c});
    const auto rows = OrderRows(db, {a}, [](const COleDateTime &d) { return d.ToIsoText(); });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "A");
    EXPECT_EQ(rows[0].orderDate, "2007-01-05");
    EXPECT_EQ(rows[0].price, "4.50");
    ASSERT_TRUE(MarkOrderReceived(db, {a, b}));
    EXPECT_TRUE(db.IsOwned(a));
    EXPECT_TRUE(db.IsOwned(b));
    EXPECT_FALSE(db.IsOrdered(a));
    EXPECT_EQ(Count("SELECT purchaseprice FROM owneddvd WHERE dvdid = " + std::to_string(b)), 450);
}

} // namespace

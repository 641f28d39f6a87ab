// The values of the New Movie Wizard and the properties sheet: a new disc
// stored as a whole, read back, changed, and failures that leave nothing.
#include "db/DiscProperties.h"
#include "CatalogueFixture.h"
#include "RefusedChange.h"
#include "ScriptedMessages.h"
#include "TempDir.h"

#include <filesystem>
#include <fstream>

#include <sstream>

namespace {

// Concatenates the names with a ";" after each one. For example {"Crime", "Drama"} gives
// "Crime;Drama;", {""} gives ";" and an empty list gives "", so an empty name still differs from
// no name.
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
    // Writes every field in a fixed order with "|" between them, and one line per cast row, crew
    // list and audio track, so a failed comparison prints the differing line. The three flags
    // anamorphic, closedCaption and thx stream as digits with no separator, e.g. "101". Loan
    // fields are not written.
    std::ostringstream out;
    out << "movie " << e.title << "|" << e.year << "|" << e.rating << "|" << e.runtime << "|" << e.studio << "|"
        << e.country << "|" << e.language << "|" << e.color << "|" << Join(e.categories) << "\n";
    for (const CastRow &row : e.cast)
        out << "cast " << row.actor << "|" << row.character << "\n";
    for (const auto &list : e.crew)
        out << "crew " << Join(list) << "\n";
    out << "synopsis " << e.synopsis << "\npersonal " << e.personalRating << "|" << e.location << "|" << e.notes << "|"
        << e.personalCatalogId << "\n";
    out << "disc " << e.releaseStudio << "|" << e.edition << "|" << e.aspectRatio << "|" << e.altAspectRatio << "|"
        << e.region << "|" << e.videoFormat << "|" << e.releaseDate.ToIsoText() << "|" << e.msrp << "|" << e.anamorphic
        << e.closedCaption << e.thx << "|" << e.catalogNumber << "|" << e.isbn << "|" << e.coverPath << "|"
        << e.discType << "|" << e.format << "|" << e.discCount << "|" << e.chapterStops << "|" << e.barcode << "\n";
    for (const AudioTrack &track : e.audio)
        out << "audio " << track.language << "|" << track.format << "\n";
    out << "subtitles " << Join(e.subtitles) << "\nfeatures " << Join(e.features) << "\n";
    out << "status " << e.status << "|" << e.purchaseDate.ToIsoText() << "|" << e.purchaseVendor << "|"
        << e.purchasePrice << "|" << e.wishPriority << "|" << e.orderVendor << "|" << e.orderNumber << "|"
        << e.orderPrice << "|" << e.orderDate.ToIsoText() << "|" << e.orderStatus << "\nfolders";
    // folders is a std::set<long> (see the comparison in the edit test), so ids come out in
    // ascending order and the text does not depend on insertion order.
    for (long folder : e.folders)
        out << " " << folder;
    return out.str();
}

// Fixture that adds a message recorder, three folders and one wish priority to the catalogue
// database set up by CCatalogueTest.
class DiscPropertiesTest : public CCatalogueTest {
protected:
    void SetUp() override
    {
        CCatalogueTest::SetUp();
        // Installed before any store so that every message the database reports lands in
        // messages.log. The tests then assert there is none, or exactly one.
        db.SetMessages(&messages);
        // Two of the folders keep their ids for FullEntry. The "Empty" folder keeps no id, so no
        // disc is ever placed in it.
        crime = db.AddFolder("Crime", -1);
        favourites = db.AddFolder("Favourites", -1);
        db.AddFolder("Empty", -1);
        // The wish-priority test expects a disc wished as "High" to read back as 1, the value
        // given here.
        db.AddPriority("High", 1);
    }

    // Sets almost every field to a value different from NewDiscEntry's, so a round trip catches
    // any field that is dropped on store or load. The cover, loan and order fields,
    // altAspectRatio, closedCaption and isbn keep their defaults.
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
        e.barcode = "085391163121";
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
        // Stored as 1250 in owneddvd.purchaseprice, the price in hundredths, as the first test
        // checks.
        e.purchasePrice = 12.5;
        e.folders = {crime, favourites};
        return e;
    }

    // Sums the row counts of ten collection tables. Comparing this total before and after a failed
    // store shows whether any row was left behind. Actors, orders and cover media are not part of
    // the total and are checked separately where needed.
    long long CollectionRows()
    {
        return Count("SELECT (SELECT count(*) FROM movie) + (SELECT count(*) FROM dvd) + "
                     "(SELECT count(*) FROM movieactor) + (SELECT count(*) FROM dvdaudio) + "
                     "(SELECT count(*) FROM dvdfeature) + (SELECT count(*) FROM owneddvd) + "
                     "(SELECT count(*) FROM dvdfolder) + (SELECT count(*) FROM moviecategory) + "
                     "(SELECT count(*) FROM dvdnotes) + (SELECT count(*) FROM dvdmovie)");
    }

    // Collects each message the database reports, with its caption and text.
    CScriptedMessages messages;
    // -1 until SetUp stores the real folder ids.
    long crime = -1, favourites = -1;
};

TEST_F(DiscPropertiesTest, ANewDiscIsStoredWholeAndReadsBackAsEntered)
{
    // const, so the copy given to StoreNewDisc is compared unchanged with what is read back.
    const DiscEntry entered = FullEntry();
    long movie = -1, dvd = -1;
    std::vector<std::string> report;
    // On success the ids of the new movie and disc are filled in. The report lists the steps shown
    // to the user; rating 4 appears as "Rated: R".
    ASSERT_TRUE(StoreNewDisc(db, entered, movie, dvd, report));
    ASSERT_NE(movie, -1);
    ASSERT_NE(dvd, -1);
    EXPECT_EQ(report, (std::vector<std::string>{"Adding movie Heat", "Rated: R"}));

    // Billing order follows the cast vector and starts at 0.
    EXPECT_EQ(Column("SELECT a.actorname || '/' || m.role || '/' || m.billingorder FROM movieactor m JOIN actor a "
                     "ON a.actorid = m.actorid ORDER BY m.billingorder"),
              (std::vector<std::string>{"Al Pacino/Vincent Hanna/0", "Robert De Niro/Neil McCauley/1",
                                        "Val Kilmer/Chris/2"}));
    EXPECT_EQ(Count("SELECT count(*) FROM dvdaudio"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM dvdfolder"), 2);
    EXPECT_EQ(Count("SELECT purchaseprice FROM owneddvd"), 1250);
    EXPECT_EQ(Count("SELECT count(*) FROM movie"), 1);
    // A successful store reports no message.
    EXPECT_TRUE(messages.log.empty());

    long readMovie = -1;
    DiscEntry read = NewDiscEntry();
    // readMovie starts at -1 and is filled in by LoadDiscEntry, so the movie is found from the
    // disc id alone.
    ASSERT_TRUE(LoadDiscEntry(db, readMovie, dvd, read));
    EXPECT_EQ(readMovie, movie);
    // Features are linked last row first and come back in the engine's order.
    std::sort(read.features.begin(), read.features.end());
    // Categories and audio tracks are sorted for the same reason as features. The entered lists
    // are already in sorted order, so only the read side needs sorting.
    std::sort(read.categories.begin(), read.categories.end());
    std::sort(read.audio.begin(), read.audio.end(),
              [](const AudioTrack &a, const AudioTrack &b) { return a.language < b.language; });
    // Describe goes first so a mismatch prints readable text. The full equality then also covers
    // the loan fields, which Describe leaves out.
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
    // Storing an entry against itself must report no change. changed starts as true to prove that
    // the call clears it.
    ASSERT_TRUE(StoreDiscChanges(db, movie, dvd, loaded, loaded, changed));
    EXPECT_FALSE(changed);

    DiscEntry edited = loaded;
    edited.title = "Heat (Director's Cut)";
    // Removes the second cast row, Robert De Niro.
    edited.cast.erase(edited.cast.begin() + 1);
    edited.status = statusOrdered;
    edited.orderVendor = "DVD Planet";
    edited.orderNumber = "A-1";
    edited.orderPrice = 19.99;
    edited.orderDate = COleDateTime(2007, 1, 5);
    edited.orderStatus = 1;
    // Erases by key from the set of folder ids.
    edited.folders.erase(crime);
    ASSERT_TRUE(StoreDiscChanges(db, movie, dvd, loaded, edited, changed));
    EXPECT_TRUE(changed);

    DiscEntry reread = NewDiscEntry();
    ASSERT_TRUE(LoadDiscEntry(db, movie, dvd, reread));
    EXPECT_EQ(reread.title, "Heat (Director's Cut)");
    EXPECT_EQ(reread.cast, (std::vector<CastRow>{{"Al Pacino", "Vincent Hanna"}, {"Val Kilmer", "Chris"}}));
    // Moving the disc from owned to ordered deletes its owneddvd row.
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
    // Dropping a cast row removes only the link; the actor stays in the actor table.
    EXPECT_EQ(Count("SELECT count(*) FROM actor WHERE actorname = 'Robert De Niro'"), 1);
}

TEST_F(DiscPropertiesTest, ASecondDiscOfAnExistingMovieSharesIt)
{
    long movie = -1, dvd = -1;
    std::vector<std::string> report;
    ASSERT_TRUE(StoreNewDisc(db, FullEntry(), movie, dvd, report));

    DiscEntry second = NewDiscEntry();
    // The title lookup finds the movie stored just above.
    long existing = db.MovieSet().FindMovieByTitle("Heat");
    ASSERT_EQ(existing, movie);
    // Copies the existing movie's details into a fresh entry; the three cast rows come with them.
    ASSERT_TRUE(LoadMovieIntoEntry(db, existing, second));
    EXPECT_EQ(second.cast.size(), 3u);
    second.format = "Blu-ray";
    second.status = statusWished;
    second.wishPriority = "High";
    long dvd2 = -1;
    report.clear();
    // Passing an existing movie id stores only a new disc. The checks below show an empty report,
    // one movie row, two disc links to it and no duplicated cast rows.
    ASSERT_TRUE(StoreNewDisc(db, second, existing, dvd2, report));
    EXPECT_EQ(existing, movie);
    EXPECT_TRUE(report.empty());
    EXPECT_NE(dvd2, dvd);
    EXPECT_EQ(Count("SELECT count(*) FROM movie"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM dvdmovie WHERE movieid = " + std::to_string(movie)), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM movieactor"), 3);
    // The priority name "High" is turned into the value 1 added in SetUp.
    EXPECT_EQ(db.GetWishPriority(dvd2), 1);
}

TEST_F(DiscPropertiesTest, AFailureWhileStoringANewDiscLeavesNoRowBehind)
{
    const long long before = CollectionRows();
    long movie = -1, dvd = -1;
    std::vector<std::string> report;
    {
        // The folder places are the last rows written.
        CRefusedChange refusal(db, "dvdfolder", "INSERT");
        // made is false when the refusal could not be installed; error then says why.
        ASSERT_TRUE(refusal.made) << refusal.error;
        EXPECT_FALSE(StoreNewDisc(db, FullEntry(), movie, dvd, report));
    }
    // On failure the ids stay -1 and the report stays empty.
    EXPECT_EQ(movie, -1);
    EXPECT_EQ(dvd, -1);
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(CollectionRows(), before);
    // Actors written during the failed store are gone too. The actor table is not part of
    // CollectionRows, so it is checked on its own.
    EXPECT_EQ(Count("SELECT count(*) FROM actor"), 0);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].caption, "Add Movie Error");
    // rfind(text, 0) == 0 checks that the message starts with this sentence; any detail after it
    // is free.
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
        // The fourth argument is the reason the engine gives for refusing, which must appear in
        // the message.
        CRefusedChange refusal(db, "ordereddvd", "INSERT", "the shop is closed");
        ASSERT_TRUE(refusal.made) << refusal.error;
        EXPECT_FALSE(StoreDiscChanges(db, movie, dvd, loaded, edited, changed));
    }
    // changed stays false after a failure, even though the title was edited before the order step.
    EXPECT_FALSE(changed);
    DiscEntry reread = NewDiscEntry();
    ASSERT_TRUE(LoadDiscEntry(db, movie, dvd, reread));
    // The title edit is rolled back together with the order, so the stored disc reads back as
    // loaded.
    EXPECT_EQ(Describe(reread), Describe(loaded));
    ASSERT_EQ(messages.log.size(), 1u);
    // The order details are listed one per line: the date as month/day/year, and the price with
    // two decimals, so 3.5 becomes "3.50". The engine's reason comes last.
    EXPECT_EQ(messages.log[0].text, "An error occurred attempting to set/update order info:\n  Ordered date: 1/5/2007\n"
                                    "  Ordered from: DVD Planet\n  Order price: 3.50\n  Order number: 7\n"
                                    "the shop is closed");
}

TEST_F(DiscPropertiesTest, ReceivingAnOrderMarksAllItsDiscsOwned)
{
    // Three discs, each of its own movie.
    const long a = Disc(Movie("A")), b = Disc(Movie("B")), c = Disc(Movie("C"));
    for (long dvd : {a, b})
        ASSERT_TRUE(db.MarkOrderedByNames(dvd, 0, COleDateTime(2007, 1, 5), "Planet", 4.5f, std::string("9")));
    // Discs sharing the vendor and order number of the given disc come back as a and b.
    EXPECT_EQ(DiscsOfSameOrder(db, a, "Planet", "9"), (std::vector<long>{a, b}));
    // When no other disc matches, the result is just the disc asked about.
    EXPECT_EQ(DiscsOfSameOrder(db, c, "Planet", "10"), std::vector<long>{c});
    // Dates are formatted by the function passed in, here ISO text. The price 4.5 is shown with
    // two decimals.
    const auto rows = OrderRows(db, {a}, [](const COleDateTime &d) { return d.ToIsoText(); });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "A");
    EXPECT_EQ(rows[0].orderDate, "2007-01-05");
    EXPECT_EQ(rows[0].price, "4.50");
    ASSERT_TRUE(MarkOrderReceived(db, {a, b}));
    EXPECT_TRUE(db.IsOwned(a));
    EXPECT_TRUE(db.IsOwned(b));
    EXPECT_FALSE(db.IsOrdered(a));
    // The order price 4.5 becomes the purchase price, stored in hundredths as 450.
    EXPECT_EQ(Count("SELECT purchaseprice FROM owneddvd WHERE dvdid = " + std::to_string(b)), 450);
}

} // namespace

namespace {

TEST_F(DiscPropertiesTest, ANewMovieIsInColourWithNoReleaseDateUntilOneIsGiven)
{
    DiscEntry entry = NewDiscEntry();
    EXPECT_TRUE(entry.color);
    // A new entry has no release date; the comment below gives why today is not used.
    EXPECT_TRUE(entry.releaseDate.IsNull());
    entry.title = "Plain";
    long movie = -1, dvd = -1;
    std::vector<std::string> report;
    ASSERT_TRUE(StoreNewDisc(db, entry, movie, dvd, report));
    // No date of today: the disc is no upcoming release.
    EXPECT_EQ(Count("SELECT count(*) FROM dvd WHERE releaseDate IS NULL"), 1);
    // Colour is stored as 1 for a new entry.
    EXPECT_EQ(Count("SELECT color FROM movie"), 1);
    // An empty barcode is stored as NULL, not as an empty string.
    EXPECT_EQ(Count("SELECT count(*) FROM dvd WHERE upc IS NULL"), 1);
}

TEST_F(DiscPropertiesTest, ThePersonalRatingStaysOnItsScale)
{
    const struct {
        int typed;
        long long stored;
        int readBack;
    } cases[] = {{-1, 255, -1}, {0, 0, 0}, {73, 73, 73}, {100, 100, 100}, {101, 100, 100}, {300, 100, 100}};
    for (const auto &c : cases) {
        DiscEntry entry = NewDiscEntry();
        entry.title = "Rated " + std::to_string(c.typed);
        entry.personalRating = c.typed;
        long movie = -1, dvd = -1;
        std::vector<std::string> report;
        ASSERT_TRUE(StoreNewDisc(db, entry, movie, dvd, report));
        // No rating: no row, or a row without one.
        EXPECT_EQ(Count("SELECT ifnull((SELECT rating FROM dvdnotes WHERE dvdid = " + std::to_string(dvd) + "), 255)"),
                  c.stored)
            << c.typed;
        DiscEntry read = NewDiscEntry();
        ASSERT_TRUE(LoadDiscEntry(db, movie, dvd, read));
        EXPECT_EQ(read.personalRating, c.readBack) << c.typed;
    }
}

TEST_F(DiscPropertiesTest, ABarcodeIsStoredChangedAndCleared)
{
    const DiscEntry entered = FullEntry();
    long movie = -1, dvd = -1;
    std::vector<std::string> report;
    ASSERT_TRUE(StoreNewDisc(db, entered, movie, dvd, report));
    EXPECT_EQ(Column("SELECT upc FROM dvd"), std::vector<std::string>{"085391163121"});
    DiscEntry loaded = NewDiscEntry();
    ASSERT_TRUE(LoadDiscEntry(db, movie, dvd, loaded));
    // First a new barcode, then an empty one. loaded is reloaded after each pass, so every edit is
    // compared with what is stored at that time.
    for (const std::string barcode : {"4006381333931", ""}) {
        DiscEntry edited = loaded;
        edited.barcode = barcode;
        bool changed = false;
        ASSERT_TRUE(StoreDiscChanges(db, movie, dvd, loaded, edited, changed));
        EXPECT_TRUE(changed);
        // Clearing the barcode stores NULL; a given one leaves no NULL.
        EXPECT_EQ(Count("SELECT count(*) FROM dvd WHERE upc IS NULL"), barcode.empty() ? 1 : 0);
        ASSERT_TRUE(LoadDiscEntry(db, movie, dvd, loaded));
        EXPECT_EQ(loaded.barcode, barcode);
    }
}

TEST_F(DiscPropertiesTest, TheLoanSectionLendsEditsHandsOnAndReturns)
{
    long movie = -1, dvd = -1;
    std::vector<std::string> report;
    ASSERT_TRUE(StoreNewDisc(db, FullEntry(), movie, dvd, report)); // owned
    // The default loan period used when no due date is given.
    db.SetLoanDays(14);
    DiscEntry loaded = NewDiscEntry();
    ASSERT_TRUE(LoadDiscEntry(db, movie, dvd, loaded));
    EXPECT_EQ(loaded.loanBorrower, "");
    // Read once, so the expected dates use the same day as the code under test.
    const COleDateTime today = COleDateTime::GetToday();
    // Each step edits the loan as the page would; the loan out now after it.
    struct Step {
        // An empty borrower ends the loan; a new name starts a loan to that person.
        const char *borrower;
        COleDateTime lentOn, due;
        const char *note;
        COleDateTime expectLentOn, expectDue;
    } steps[] = {
        // A new borrower (added to the people): today, due after the period.
        {"Newbie", COleDateTime::Null(), COleDateTime::Null(), "", today, today + 14},
        // Dates and note edited on the same loan.
        {"Newbie", COleDateTime(2025, 1, 2), COleDateTime(2025, 1, 20), "scratched", COleDateTime(2025, 1, 2),
         COleDateTime(2025, 1, 20)},
        // Handed on from the day given, with the due date given.
        {"Other", COleDateTime(2025, 2, 1), COleDateTime(2025, 3, 1), "", COleDateTime(2025, 2, 1),
         COleDateTime(2025, 3, 1)},
    };
    // Each step edits the state left by the previous step, as the page would after being reloaded.
    for (const Step &step : steps) {
        DiscEntry edited = loaded;
        edited.loanBorrower = step.borrower;
        edited.loanedOn = step.lentOn;
        edited.loanDue = step.due;
        edited.loanNote = step.note;
        bool changed = false;
        // The borrower name is streamed into any failure message to show which step failed.
        ASSERT_TRUE(StoreDiscChanges(db, movie, dvd, loaded, edited, changed)) << step.borrower;
        ASSERT_TRUE(LoadDiscEntry(db, movie, dvd, loaded));
        EXPECT_EQ(loaded.loanBorrower, step.borrower);
        EXPECT_EQ(loaded.loanedOn.ToIsoText(), step.expectLentOn.ToIsoText()) << step.borrower;
        EXPECT_EQ(loaded.loanDue.ToIsoText(), step.expectDue.ToIsoText()) << step.borrower;
        EXPECT_EQ(loaded.loanNote, step.note);
    }
    // Cleared: back home today; the history holds both loans.
    DiscEntry edited = loaded;
    edited.loanBorrower.clear();
    bool changed = false;
    ASSERT_TRUE(StoreDiscChanges(db, movie, dvd, loaded, edited, changed));
    // Clearing the borrower ends the loan.
    EXPECT_FALSE(db.IsLoaned(dvd));
    const std::vector<LoanRecord> loans = db.GetDiscLoans(dvd);
    // The history holds one loan per borrower, oldest first. Newbie's loan ended on the day it was
    // handed on, the lent date of the Other loan, and kept its note. The Other loan ended today.
    ASSERT_EQ(loans.size(), 2u);
    EXPECT_EQ(loans[0].borrowerName, "Newbie");
    EXPECT_EQ(loans[0].returnedOn, COleDateTime(2025, 2, 1));
    EXPECT_EQ(loans[0].note, "scratched");
    EXPECT_EQ(loans[1].returnedOn, today);
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DiscPropertiesTest, ACoverPickedFromAFileIsCopiedIntoTheCoverFolder)
{
    CTempDir dir;
    const std::string picked = dir.File("scan.png"), later = dir.File("better.jpg");
    const std::string covers = dir.File("Cover Art");
    // Each temporary stream writes its text and closes the file at the end of the statement,
    // before the store reads it.
    std::ofstream(picked, std::ios::binary) << "first picture";
    std::ofstream(later, std::ios::binary) << "second picture";

    DiscEntry entry = FullEntry();
    entry.coverPath = picked;
    long movie = -1, dvd = -1;
    std::vector<std::string> report;
    // The extra argument is the cover folder. The picked file is copied there as "<disc
    // id><original extension>", and that path is stored in dvdmedia.
    ASSERT_TRUE(StoreNewDisc(db, entry, movie, dvd, report, covers));
    const std::string kept = covers + "/" + std::to_string(dvd) + ".png";
    EXPECT_EQ(Column("SELECT mediapath FROM dvdmedia"), std::vector<std::string>{kept});
    EXPECT_EQ(FileBytes(kept), "first picture");
    // Deleting the picked file shows that the disc holds a copy, not a link to the original.
    std::filesystem::remove(picked);
    EXPECT_EQ(FileBytes(kept), "first picture"); // the disc keeps it when the original goes

    DiscEntry loaded = NewDiscEntry();
    ASSERT_TRUE(LoadDiscEntry(db, movie, dvd, loaded));
    DiscEntry edited = loaded;
    edited.coverPath = later;
    bool changed = false;
    // A new cover with a different extension replaces the stored path; for disc 5 that would be
    // ".../5.jpg".
    ASSERT_TRUE(StoreDiscChanges(db, movie, dvd, loaded, edited, changed, covers));
    const std::string keptLater = covers + "/" + std::to_string(dvd) + ".jpg";
    EXPECT_EQ(Column("SELECT mediapath FROM dvdmedia"), std::vector<std::string>{keptLater});
    EXPECT_EQ(FileBytes(keptLater), "second picture");

    // A cover already in the folder stays as it is.
    ASSERT_TRUE(LoadDiscEntry(db, movie, dvd, loaded));
    edited = loaded;
    edited.notes = "kept cover";
    // Only the notes change, and the cover already in the folder is neither copied again nor
    // renamed.
    ASSERT_TRUE(StoreDiscChanges(db, movie, dvd, loaded, edited, changed, covers));
    EXPECT_EQ(Column("SELECT mediapath FROM dvdmedia"), std::vector<std::string>{keptLater});
}

TEST_F(DiscPropertiesTest, ACoverThatCannotBeCopiedStoresNothing)
{
    CTempDir dir;
    DiscEntry entry = FullEntry();
    // The file is never created, so copying the cover must fail.
    entry.coverPath = dir.File("missing.png");
    const long long before = CollectionRows();
    long movie = -1, dvd = -1;
    std::vector<std::string> report;
    // The cover copy failure makes the whole store fail; the ids stay -1 and no collection row is
    // left behind.
    EXPECT_FALSE(StoreNewDisc(db, entry, movie, dvd, report, dir.File("covers")));
    EXPECT_EQ(movie, -1);
    EXPECT_EQ(CollectionRows(), before);
    ASSERT_EQ(messages.log.size(), 1u);
    // The message names the file that could not be copied. The full text is printed if the check
    // fails.
    EXPECT_NE(messages.log[0].text.find("missing.png could not be copied"), std::string::npos) << messages.log[0].text;
}

} // namespace

/*
 * Checks the catalogue's counting and reporting queries: collection counts per person, upcoming
 * releases by local date, spending summaries with their filters, single-value queries, the title
 * lists of actors and list items, and the row readers. Each test writes discs, movies, people and
 * links through the fixture helpers and the database's sets, then reads them back through the
 * query under test. One test shows how a CStampedValue keeps a computed result until the database,
 * the current person or the caller's key says it may be stale. A scoped TZ change lets another
 * test put the local date apart from the UTC date.
 */
#include <cstdlib>
#include <ctime>
#include <optional>

#include "CatalogueFixture.h"
#include "db/ContentStamp.h"
#include "db/TextFormat.h"

namespace {

class Statistics : public CCatalogueTest {
protected:
    // Gives the date offsetDays from the local today as ISO text, so the dated discs stay
    // yesterday, today or tomorrow whatever day the tests run.
    static std::string LocalDay(int offsetDays) { return (COleDateTime::GetToday() + offsetDays).ToIsoText(); }
};

TEST_F(Statistics, AnEmptyCollectionCountsNothing)
{
    // All seven fields of the combined result must be zero, not only the total.
    const auto counts = db.GetCollectionCounts();
    for (long n :
         {counts.all, counts.owned, counts.loaned, counts.ordered, counts.wished, counts.unclassified, counts.upcoming})
        EXPECT_EQ(n, 0);
    EXPECT_EQ(db.CountUnclassified(), 0);
    // The outputs start at 99 so that a zero can only come from the call writing them.
    long count = 99;
    double paid = 99, msrp = 99, average = 99;
    // With both filters off and no discs the call still succeeds, and the average of no discs
    // comes back as 0.
    EXPECT_TRUE(db.GetSpendingSummary(&count, &paid, &msrp, &average, false, false));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(msrp, 0);
    EXPECT_EQ(average, 0);
}

TEST_F(Statistics, CountsFollowEachPersonsStates)
{
    // Counts without a person argument are those of me; a second person checks that another
    // person's holdings stay out of them.
    const long other = Person("Other");
    const long lent = Disc(), owned = Disc(), ordered = Disc(), wished = Disc(), othersOwn = Disc();
    // Discs dated yesterday, today and tomorrow, plus one undated disc, make the upcoming count
    // depend on the date alone.
    const long today = Disc(-1, -1, LocalDay(0)), tomorrow = Disc(-1, -1, LocalDay(1));
    Disc(-1, -1, LocalDay(-1));
    Disc(); // no release date
    // A lent disc is still owned, so it counts in both owned (2) and loaned (1) for me; the loan
    // counts for the lender, not for other.
    db.OwnedSet().SetOwned(lent, {}, -1, -1, -1, {}, me);
    db.OwnedSet().SetLoan(lent, other, me);
    db.OwnedSet().SetOwned(owned, {}, -1, -1, -1, {}, me);
    db.OwnedSet().SetOwned(othersOwn, {}, -1, -1, -1, {}, other);
    db.OrderedSet().SetOrdered(ordered, 0, -1, me);
    db.WishListSet().SetWish(wished, 255, me);
    // Other wishes for today's disc, which adds to other's wishes but changes nothing in upcoming.
    db.WishListSet().SetWish(today, 255, other);
    (void)tomorrow;

    EXPECT_EQ(db.CountAllDiscs(), 9);
    EXPECT_EQ(db.CountOwned(), 2);
    EXPECT_EQ(db.CountOwned(other), 1);
    EXPECT_EQ(db.CountLoaned(), 1);
    EXPECT_EQ(db.CountLoaned(other), 0);
    EXPECT_EQ(db.CountOrdered(), 1);
    EXPECT_EQ(db.CountWished(), 1);
    EXPECT_EQ(db.CountWished(other), 1);
    // Unclassified counts the 5 discs that me neither owns, orders nor wishes for: othersOwn,
    // today (wished only by other), tomorrow, yesterday and the undated one.
    EXPECT_EQ(db.CountUnclassified(), 5);
    EXPECT_EQ(db.CountUpcoming(), 2); // today and tomorrow, whoever holds them

    // The single combined query must agree field by field with the separate Count calls above.
    const auto counts = db.GetCollectionCounts();
    EXPECT_EQ(counts.all, 9);
    EXPECT_EQ(counts.owned, 2);
    EXPECT_EQ(counts.loaned, 1);
    EXPECT_EQ(counts.ordered, 1);
    EXPECT_EQ(counts.wished, 1);
    EXPECT_EQ(counts.unclassified, 5);
    EXPECT_EQ(counts.upcoming, 2);
}

// Sets the time zone for one test, so that the local date differs from the
// date in UTC, and restores the one before.
class CTimeZoneScope {
public:
    // Keeps the earlier TZ only if one was set, then calls tzset so that the next local-time
    // conversion uses the new zone.
    explicit CTimeZoneScope(const char *zone)
    {
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Puts back the earlier value, or removes TZ when there was none, and calls tzset again so
    // later tests see the original zone.
    ~CTimeZoneScope()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was unset before the scope began.
    std::optional<std::string> m_old;
};

TEST_F(Statistics, AKeptCountIsReadAgainOnceTheCollectionMayHaveChanged)
{
    const long other = Person("Other");
    // Get reruns the reader only when the data changed, the current person differs, the key
    // differs or Forget was called, as the reads counter shows step by step.
    quill::CStampedValue<CQuillDatabase::CollectionCounts> kept;
    int reads = 0;
    // Counts the reader's calls so each step can tell whether Get reused the kept value; the key
    // defaults to "day".
    auto all = [&](const std::string &key = "day") {
        return kept
            .Get(db, key,
                 [&] {
                     ++reads;
                     return db.GetCollectionCounts();
                 })
            .all;
    };
    // The first Get has nothing kept and reads; the second finds the same stamp and reuses it.
    EXPECT_EQ(all(), 0);
    EXPECT_EQ(all(), 0);
    EXPECT_EQ(reads, 1); // reading changes nothing

    // Adding a disc through db changes the stamp, so the next Get reads again and sees 1.
    const long disc = Disc();
    EXPECT_EQ(all(), 1); // a write of this connection
    EXPECT_EQ(reads, 2);

    CQuillDatabase elsewhere; // a commit of another program on the file
    ASSERT_TRUE(elsewhere.Open(db.GetPath()));
    // Deleting the disc through a second connection to the same file must also make the kept value
    // stale, although db itself wrote nothing.
    ASSERT_TRUE(elsewhere.Connection().Execute("DELETE FROM dvd WHERE dvdid = " + std::to_string(disc)));
    EXPECT_EQ(all(), 0);
    EXPECT_EQ(reads, 3);

    db.SetCurrentPersonId(other); // another person's counts
    // A change of current person alone forces a fresh read, the fourth.
    all();
    EXPECT_EQ(reads, 4);
    // A new key reads (5); Forget drops the kept value, so the same key reads again (6); only then
    // does a repeated Get with unchanged key, person and data reuse it.
    all("next day"); // the caller's own key
    kept.Forget();
    all("next day");
    EXPECT_EQ(reads, 6);
    EXPECT_EQ(all("next day"), 0);
    EXPECT_EQ(reads, 6);
}

TEST_F(Statistics, UpcomingStartsWithTheLocalDate)
{
    // A zone twelve hours behind UTC in the morning (UTC), fourteen ahead in
    // the afternoon: either way the local date is not the date in UTC.
    const std::time_t now = std::time(nullptr);
    // Before noon UTC a zone twelve hours behind puts local time on the previous day, from noon a
    // zone fourteen ahead puts it on the next: at 09:00 UTC, WEST+12 gives 21:00 the day before;
    // at 13:00 UTC, EAST-14 gives 03:00 the day after.
    std::tm utc{};
    gmtime_r(&now, &utc);
    CTimeZoneScope zone(utc.tm_hour < 12 ? "WEST+12" : "EAST-14");
    // If WEST+12 was picked at 11:59:59 UTC, one second later the local time is 00:00 on the UTC
    // day, and the dates agree.
    if (COleDateTime::GetToday().ToIsoText().substr(0, 10) ==
        quill::StrFormat("%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday))
        GTEST_SKIP() << "the clock moved past the hour the zone was chosen for";
    // With the local date behind UTC, comparing against the UTC date would count neither disc;
    // with it ahead, both. Only the local date gives 1.
    Disc(-1, -1, LocalDay(-1));
    Disc(-1, -1, LocalDay(0));
    EXPECT_EQ(db.CountUpcoming(), 1);
}

TEST_F(Statistics, SpendingSummaryTakesTheOwnersPricesWithTheFilters)
{
    const long other = Person("Other");
    // The MSRP is in hundredths; -1 leaves it unset, as the third disc's comment shows.
    auto disc = [&](long long msrp) {
        DiscValues v;
        v.msrp = msrp;
        return db.DVDSet().AddDisc(v);
    };
    db.OwnedSet().SetOwned(disc(2499), {}, -1, 1999, -1, {}, me);
    db.OwnedSet().SetOwned(disc(1000), {}, -1, -1, -1, {}, me); // no price
    db.OwnedSet().SetOwned(disc(-1), {}, -1, 0, -1, {}, me);    // price 0, no MSRP
    db.OwnedSet().SetOwned(disc(5000), {}, -1, 500, -1, {}, other);

    // Traced from me's three discs (MSRP 24.99 price 19.99; MSRP 10.00 no price; price 0 no MSRP),
    // the average being paid over the priced discs: no filter counts 3, paid 19.99, MSRP 34.99,
    // average 19.99/2 = 9.995. withPrice keeps only the price above zero, withMsrp drops the disc
    // without MSRP. Other's disc is never included.
    struct Case {
        bool withPrice, withMsrp;
        long count;
        double paid, msrp, average;
    } cases[] = {
        {false, false, 3, 19.99, 34.99, 9.995},
        {true, false, 1, 19.99, 24.99, 19.99},
        {false, true, 2, 19.99, 34.99, 19.99},
        {true, true, 1, 19.99, 24.99, 19.99},
    };
    for (const Case &c : cases) {
        // Labels each failure with the two flags, so the failing row is known.
        SCOPED_TRACE(testing::Message() << c.withPrice << c.withMsrp);
        // Starting at -1 shows any output the call leaves unwritten.
        long count = -1;
        double paid = -1, msrp = -1, average = -1;
        ASSERT_TRUE(db.GetSpendingSummary(&count, &paid, &msrp, &average, c.withPrice, c.withMsrp));
        EXPECT_EQ(count, c.count);
        EXPECT_NEAR(paid, c.paid, 1e-9);
        EXPECT_NEAR(msrp, c.msrp, 1e-9);
        EXPECT_NEAR(average, c.average, 1e-9);
    }
    long count = 0;
    // The sums may be skipped with null pointers, and the last argument selects another person,
    // who owns a single disc.
    EXPECT_TRUE(db.GetSpendingSummary(&count, nullptr, nullptr, nullptr, false, false, other));
    EXPECT_EQ(count, 1);
}

TEST_F(Statistics, SingleValuesOfAStatement)
{
    Disc();
    CDbValue value;
    long n = -1;
    // QueryLong succeeds only for an integer result: text and a real are refused rather than
    // converted.
    EXPECT_TRUE(db.QueryLong("SELECT COUNT(*) FROM DVD", n));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(db.QueryScalar("SELECT 'x'", value));
    EXPECT_EQ(value.AsText(), "x");
    EXPECT_FALSE(db.QueryLong("SELECT 'x'", n));
    EXPECT_FALSE(db.QueryLong("SELECT 2.5", n));
    EXPECT_FALSE(db.QueryScalar("SELECT title FROM movie", value)); // no row
    // A statement naming an unknown table fails and leaves its message in GetErrorText.
    EXPECT_FALSE(db.QueryScalar("SELECT nothing FROM nowhere", value));
    EXPECT_FALSE(db.GetErrorText().empty());
}

TEST_F(Statistics, TitlesOfAnActorComeNewestFirst)
{
    const long actor = Item(kindActor, "Jean O'Hara");
    // The years are inserted out of order, and one movie has no cast, so the result shows both the
    // order and the filter.
    for (auto [title, year] : {std::pair{"Middle", "1999"}, {"Newest", "2005"}, {"Oldest", "1980"}})
        db.MovieActorSet().SetCast(Movie(title, year), actor, "", 0);
    Movie("Not hers", "2010");

    TitleListRequest byName;
    // The lookup by name ignores case: the lower-case request finds the actor stored as "Jean
    // O'Hara".
    byName.name = "jean o'hara";
    ASSERT_TRUE(db.GetActorTitles(byName));
    EXPECT_EQ(byName.titles, (std::vector<std::string>{"Newest", "Middle", "Oldest"}));

    TitleListRequest byId;
    // A request by id fills in the stored name; its kind plays no part for actor titles.
    byId.id = actor;
    byId.kind = kindCategory; // not used for actors
    ASSERT_TRUE(db.GetActorTitles(byId));
    EXPECT_EQ(byId.name, "Jean O'Hara");
    EXPECT_EQ(byId.titles.size(), 3u);

    TitleListRequest asListItem;
    asListItem.id = actor;
    // With only the id set, GetListItemTitles returns the same list as GetActorTitles.
    ASSERT_TRUE(db.GetListItemTitles(asListItem));
    EXPECT_EQ(asListItem.titles, byName.titles);

    TitleListRequest unknown;
    unknown.name = "Nobody";
    // An unknown name fails with no titles, and -1 from LookupListItem shows the failed request
    // added no actor named Nobody.
    EXPECT_FALSE(db.GetActorTitles(unknown));
    EXPECT_TRUE(unknown.titles.empty());
    EXPECT_EQ(db.LookupListItem(kindActor, "Nobody", false), -1);
}

TEST_F(Statistics, TitlesOfListItems)
{
    const long sony = Item(kindStudio, "Sony"), mgm = Item(kindStudio, "MGM");
    const long twice = Movie("B twice", "2000", sony);
    Disc(twice);
    Disc(twice);
    Movie("C on no disc", "2000", sony);
    Disc(Movie("A released by Sony", "2000", mgm), sony);

    TitleListRequest studio;
    studio.kind = kindStudio;
    studio.name = "Sony";
    ASSERT_TRUE(db.GetListItemTitles(studio));
    // Studio titles come one per disc: "B twice" has two discs and appears twice, "C on no disc"
    // is left out, and "A" counts through its disc's studio although its movie's studio is MGM.
    EXPECT_EQ(studio.titles, (std::vector<std::string>{"A released by Sony", "B twice", "B twice"}));

    const long noir = Item(kindCategory, "Film Noir"), lang = Item(kindDirector, "Fritz Lang");
    for (auto [title, year] : {std::pair{"M", "1931"}, {"Clash", "1952"}, {"Big Heat", "1953"}}) {
        const long movie = Movie(title, year);
        // The category and director links go through LinkSet, one per movie.
        db.LinkSet(linkCategory)->AddLink(movie, noir);
        db.LinkSet(linkDirector)->AddLink(movie, lang);
    }
    TitleListRequest category;
    category.kind = kindCategory;
    category.id = noir;
    ASSERT_TRUE(db.GetListItemTitles(category));
    EXPECT_EQ(category.name, "Film Noir");
    EXPECT_EQ(category.titles, (std::vector<std::string>{"Big Heat", "Clash", "M"}));

    TitleListRequest director;
    director.kind = kindDirector;
    director.name = "Fritz Lang";
    ASSERT_TRUE(db.GetListItemTitles(director));
    EXPECT_EQ(director.titles, (std::vector<std::string>{"Big Heat", "Clash", "M"}));

    // Kinds without a title list are refused even with an id present.
    for (ListKind kind : {kindVendor, kindAlias, kindLanguage, kindMovie}) {
        TitleListRequest other;
        other.kind = kind;
        other.id = 1;
        EXPECT_FALSE(db.GetListItemTitles(other)) << kind;
    }
}

TEST_F(Statistics, ColumnReaderStopsAtAnEmptyValueAndGivesDatesWithoutTime)
{
    Disc(-1, -1, "2001-02-03");
    Disc();
    Disc(-1, -1, "2002-01-01");
    ColumnReader reader(&db);
    // The column may be named in lower case or in brackets, as the order query below shows.
    reader.Open("SELECT releaseDate FROM dvd ORDER BY dvdid", "releasedate");
    EXPECT_FALSE(reader.IsEmpty());
    // The reader stops at the undated second disc, so the third disc's date is never reached;
    // 2001-02-03 comes back as month/day/year.
    EXPECT_EQ(ReadAll(reader), std::vector<std::string>{"2/3/2001"});

    // The order time 13:30 must not appear in the date read back.
    ASSERT_NE(db.OrderSet().SaveOrder(COleDateTime(2000, 3, 2, 13, 30, 0), 1, 255, "17", me), 0);
    reader.Open("SELECT orderdate FROM [order]", "[orderdate]");
    EXPECT_EQ(ReadAll(reader), std::vector<std::string>{"3/2/2000"});

    reader.Open("SELECT dvdid FROM dvd ORDER BY dvdid", "dvdid");
    std::vector<long> ids;
    long id;
    // NextLong walks every row of an integer column, here the three discs' ids.
    while (reader.NextLong(id))
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<long>{1, 2, 3}));

    reader.Open("SELECT languagename FROM language", "languagename");
    EXPECT_FALSE(reader.NextLong(id)); // a text is not a number
    // A column the statement lacks gives no value instead of an error.
    reader.Open("SELECT languagename FROM language", "nosuchcolumn");
    std::string text;
    EXPECT_FALSE(reader.NextText(text));
    reader.Open("SELECT title FROM movie", "title");
    // IsEmpty is true when the statement yields no rows.
    EXPECT_TRUE(reader.IsEmpty());
    // A statement that cannot run throws from Open rather than returning false.
    EXPECT_THROW(reader.Open("SELECT title FROM nowhere", "title"), CDbException);
}

TEST_F(Statistics, TableReadersGiveTheRowsOfOneMovieOrDisc)
{
    const long movie = Movie("Heat");
    const long dvd = Disc(movie);
    const char *cast[][2] = {{"Al Pacino", "Hanna"}, {"Robert De Niro", "McCauley"}, {"Val Kilmer", ""}};
    // The reader yields the cast by billing, lowest first: billing 1, 0, 2 gives De Niro, Pacino,
    // Kilmer; an empty role ends in a bare slash.
    const unsigned char billing[] = {1, 0, 2};
    for (int i = 0; i < 3; ++i)
        db.MovieActorSet().SetCast(movie, Item(kindActor, cast[i][0]), cast[i][1], billing[i]);
    CastReader castReader(&db, movie);
    std::vector<std::string> names;
    std::string actor, role;
    while (castReader.NextName(actor, role))
        names.push_back(actor + "/" + role);
    EXPECT_EQ(names, (std::vector<std::string>{"Robert De Niro/McCauley", "Al Pacino/Hanna", "Val Kilmer/"}));

    // The stored encoding code 6 comes back from the reader as its display text.
    db.AudioSet().AddAudio(dvd, Item(kindLanguage, "French"), 6);
    DiscAudioReader audio(&db, dvd);
    std::string language, encoding;
    ASSERT_TRUE(audio.NextName(language, encoding));
    EXPECT_EQ(language + "/" + encoding, "French/Dolby Digital 5.1");
    // There is one audio row, so the second call reports the end.
    EXPECT_FALSE(audio.NextName(language, encoding));

    db.LinkSet(linkSubtitle)->AddLink(dvd, Item(kindLanguage, "German"));
    db.LinkSet(linkCategory)->AddLink(movie, Item(kindCategory, "Drama"));
    db.LinkSet(linkDirector)->AddLink(movie, Item(kindDirector, "Michael Mann"));
    std::string name;
    SubtitleReader subtitles(&db, dvd);
    ASSERT_TRUE(subtitles.NextName(name));
    EXPECT_EQ(name, "German");
    CategoryReader categories(&db, movie);
    ASSERT_TRUE(categories.NextName(name));
    EXPECT_EQ(name, "Drama");
    long id = -1;
    DirectorReader directors(&db, movie);
    // DirectorReader yields ids, not names; GetListItemName turns the id back into the name.
    ASSERT_TRUE(directors.NextId(id));
    EXPECT_EQ(db.GetListItemName(kindDirector, id), "Michael Mann");
    EXPECT_FALSE(directors.NextId(id));
    // An id with no category links gives an empty reader.
    EXPECT_TRUE(CategoryReader(&db, movie + 1).IsEmpty());
}

} // namespace

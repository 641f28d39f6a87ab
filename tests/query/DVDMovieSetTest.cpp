// Rows of the disc listing: which rows come back, their values, reading by
// position, and what the user sees when a statement is rejected.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "db/TitleOrder.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"

namespace {

// Builds rows with raw SQL on a new collection and reads them through CDVDMovieSet. Message boxes
// go to a scripted recorder, so each test can check what the user would have seen.
class DiscRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        db.SetMessages(&ui);
    }
    long Insert(const std::string &sql)
    {
        // Returns the last inserted rowid. After an INSERT OR IGNORE that was ignored, that is the
        // rowid of an earlier insert, which is why Named looks the id up again.
        EXPECT_TRUE(db.Connection().Execute(sql)) << sql << ": " << db.GetErrorText();
        return static_cast<long>(db.Connection().LastInsertRowid());
    }
    // The title is passed as SQL text, so a test can pass NULL. Year, runtime and studio are
    // fixed; the rating defaults to 3.
    long Movie(const std::string &titleSql, int rating = 3)
    {
        return Insert("INSERT INTO movie (title, year, runtime, rating, studioid) VALUES (" + titleSql +
                      ", '1999', 100, " + std::to_string(rating) + ", -1)");
    }
    // The format is SQL text as well, so NULL or an out-of-range value such as 255 can be stored.
    long Disc(const std::string &formatSql = "0")
    {
        return Insert("INSERT INTO dvd (releasestudioid, editionid, format) VALUES (-1, -1, " + formatSql + ")");
    }
    void Link(long dvd, long movie)
    {
        Insert("INSERT INTO dvdmovie (dvdid, movieid) VALUES (" + std::to_string(dvd) + ", " + std::to_string(movie) +
               ")");
    }
    // The id of a name in a named list, added when missing.
    long Named(const std::string &table, const std::string &name)
    {
        // The table name gives the column names too: "person" uses personname and personid. The
        // lookup binds the name as a parameter, and AsInt(-1) yields -1 when no row matches.
        Insert("INSERT OR IGNORE INTO [" + table + "] ([" + table + "name]) VALUES ('" + name + "')");
        return static_cast<long>(
            db.Connection()
                .QueryValue("SELECT [" + table + "id] FROM [" + table + "] WHERE [" + table + "name] = ?", {name})
                .AsInt(-1));
    }
    // (disc, movie, title) of every row, in the order read forward.
    struct Row {
        long dvd, movie;
        std::string title;
        bool operator==(const Row &o) const { return dvd == o.dvd && movie == o.movie && title == o.title; }
        // Orders by disc, then movie, ignoring the title. Sorting and the set comparisons below
        // identify a row by the pair alone.
        bool operator<(const Row &o) const { return std::tie(dvd, movie) < std::tie(o.dvd, o.movie); }
    };
    static Row Current(const CDVDMovieSet &set) { return {set.m_nDVDId, set.m_nMovieId, set.m_strTitle}; }
    std::vector<Row> ReadAll(CDVDMovieSet &set)
    {
        std::vector<Row> rows;
        // Reads from the current position to EOF. A set that is not open gives no rows.
        for (; set.IsOpen() && !set.IsEOF(); set.MoveNext())
            rows.push_back(Current(set));
        return rows;
    }
    std::vector<Row> ReadAll(const CDVDMovieQuery &query)
    {
        CDVDMovieSet set(&db);
        set.Open(query);
        return ReadAll(set);
    }
    std::set<std::string> Titles(const CDVDMovieQuery &query)
    {
        std::set<std::string> titles;
        // Collects titles into a set, so duplicates collapse. The test expectations show a NULL
        // title as "".
        for (const Row &r : ReadAll(query))
            titles.insert(r.title);
        return titles;
    }

    CTempDir dir;
    CQuillDatabase db;
    CScriptedMessages ui;
};

TEST_F(DiscRows, EveryDiscMoviePairIsARowInTitleOrder)
{
    // The schema's unique disc index on the link table allows one movie per
    // disc; a file without it (written by other means) may pair a disc with
    // several movies, and the listing shows each pair.
    ASSERT_TRUE(db.Connection().Execute("DROP INDEX \"dvdmovie_dvdid\""));
    const long zulu = Movie("'Zulu'"), alien = Movie("'alien'"), brazil = Movie("'Brazil'");
    const long d1 = Disc(), d2 = Disc(), d3 = Disc();
    Link(d1, zulu);
    Link(d1, alien);
    Link(d2, brazil);
    Link(d3, brazil);
    Disc(); // a disc without a movie has no row

    CDVDMovieSet set(&db);
    ASSERT_TRUE(set.Open(CDVDMovieQuery(&db)));
    // Four pairs: two on d1, one each on d2 and d3. The disc without a movie is not counted.
    EXPECT_EQ(set.GetRecordCount(), 4);
    std::vector<Row> rows = ReadAll(set);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (Row{d1, alien, "alien"})); // titles sort without regard to case
    // The two Brazil rows share a title, and their order relative to each other is not fixed. They
    // are sorted by disc before being compared.
    std::sort(rows.begin() + 1, rows.begin() + 3);
    EXPECT_EQ(rows[1], (Row{d2, brazil, "Brazil"}));
    EXPECT_EQ(rows[2], (Row{d3, brazil, "Brazil"}));
    EXPECT_EQ(rows[3], (Row{d1, zulu, "Zulu"}));

    // A disc id yields its movies and a movie id its discs. An unknown disc id opens false, and
    // none of these shows a message.
    EXPECT_TRUE(set.OpenByDiscId(d1));
    EXPECT_EQ(ReadAll(set).size(), 2u);
    EXPECT_TRUE(set.OpenByMovieId(brazil));
    EXPECT_EQ(ReadAll(set).size(), 2u);
    EXPECT_FALSE(set.OpenByDiscId(9999));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(DiscRows, FieldsAreReadInTheirTypesAndNullsAreReported)
{
    // Every column gets a distinct non-default value, so a field read from the wrong column would
    // show.
    const long movie = Insert("INSERT INTO movie (title, year, runtime, rating, studioid, countryid, languageid, "
                              "color) VALUES ('Full', '2001', 142, 4, 7, 3, 2, 1)");
    const long disc = Insert(
        "INSERT INTO dvd (releasestudioid, editionid, studiodvdid, isbn, aspectratio, aspectratioalt, "
        "anamorphicallyenhanced, closedcaption, regioncode, videoformat, releaseDate, msrp, format, disctype, count, "
        "chapterstops, thx) VALUES (5, 6, 'CAT-1', '0-7', '1.85', '2.35', 1, 0, 2, 1, '2001-09-11', 40000, 1, 3, 2, "
        "36, 1)");
    Link(disc, movie);
    const long bare = Insert("INSERT INTO movie (title) VALUES ('Bare')");
    // A movie with only a title and a disc with only default values supply the null cases.
    const long bareDisc = Insert("INSERT INTO dvd DEFAULT VALUES");
    Link(bareDisc, bare);

    CDVDMovieSet set(&db);
    ASSERT_TRUE(set.OpenByDiscId(disc));
    EXPECT_EQ(set.m_nDVDMovieMovieId, movie);
    EXPECT_EQ(set.m_nReleaseStudioId, 5);
    EXPECT_EQ(set.m_nEditionId, 6);
    EXPECT_EQ(set.m_strStudioDVDId, "CAT-1");
    EXPECT_EQ(set.m_strISBN, "0-7");
    EXPECT_EQ(set.m_strAspectRatio, "1.85");
    EXPECT_EQ(set.m_strAspectRatioAlt, "2.35");
    EXPECT_TRUE(set.m_bAnamorphic);
    EXPECT_FALSE(set.m_bClosedCaption);
    EXPECT_EQ(set.m_nDVDId, disc);
    EXPECT_EQ(set.m_nRegionCode, 2);
    EXPECT_EQ(set.m_nVideoFormat, 1);
    EXPECT_EQ(set.m_dtReleaseDate, COleDateTime(2001, 9, 11));
    EXPECT_EQ(set.m_nDVDMovieDVDId, disc);
    EXPECT_EQ(set.m_strTitle, "Full");
    EXPECT_EQ(set.m_strYear, "2001");
    EXPECT_EQ(set.m_nRuntime, 142);
    EXPECT_EQ(set.m_nRating, 4);
    EXPECT_EQ(set.m_nMovieId, movie);
    EXPECT_EQ(set.m_nStudioId, 7);
    EXPECT_EQ(set.m_nMSRP, 40000);
    EXPECT_EQ(set.m_nChapterStops, 36);
    EXPECT_TRUE(set.m_bColor);
    EXPECT_EQ(set.m_nCount, 2);
    EXPECT_EQ(set.m_nCountryId, 3);
    EXPECT_EQ(set.m_nDiscType, 3);
    EXPECT_EQ(set.m_nLanguageId, 2);
    EXPECT_EQ(set.m_nFormat, 1);
    EXPECT_TRUE(set.m_bTHX);
    // In the full row no field is null.
    for (int f = 0; f < CDVDMovieSet::kFieldCount; ++f)
        EXPECT_FALSE(set.IsFieldNull(static_cast<CDVDMovieSet::Field>(f))) << f;

    ASSERT_TRUE(set.OpenByDiscId(bareDisc));
    EXPECT_TRUE(set.IsFieldNull(CDVDMovieSet::fldReleaseDate));
    EXPECT_TRUE(set.m_dtReleaseDate.IsNull());
    EXPECT_TRUE(set.IsFieldNull(CDVDMovieSet::fldISBN));
    EXPECT_EQ(set.m_strISBN, "");
    // Null columns read as a null date, an empty string and 0, and IsFieldNull still reports them.
    EXPECT_TRUE(set.IsFieldNull(CDVDMovieSet::fldRuntime));
    EXPECT_EQ(set.m_nRuntime, 0);
    EXPECT_FALSE(set.IsFieldNull(CDVDMovieSet::fldTitle));
    EXPECT_FALSE(set.IsFieldNull(CDVDMovieSet::fldAnamorphic)); // yes/no columns always hold 0 or 1
}

TEST_F(DiscRows, PositionedReadsMatchForwardReading)
{
    db.Connection().Begin();
    for (int i = 0; i < 40; ++i) {
        char title[16];
        // Since 17 and 40 share no factor, (i*17)%40 yields each of 00–39 once, so the titles are
        // unique but inserted out of order. The rating is i%6.
        std::snprintf(title, sizeof title, "'T%02d'", (i * 17) % 40);
        Link(Disc(), Movie(title, i % 6));
    }
    db.Connection().Commit();
    CDVDMovieQuery query(&db);
    // Keeps ratings 2 and up. Over i%6 for 40 rows, ratings 2 and 3 occur seven times each and 4
    // and 5 six times each, giving 26 rows.
    query.MatchRating(2, 1);
    query.SetOrderBy("movie.rating", false);
    const std::vector<Row> forward = ReadAll(query);
    ASSERT_EQ(forward.size(), 26u);
    // The rating-5 rows have i = 5, 11, 17, 23, 29 and 35, with titles 05, 27, 09, 31, 13 and 35.
    // The smallest, T05, leads.
    EXPECT_EQ(forward.front().title, "T05"); // rating 5 first, titles ascending within

    CDVDMovieSet set(&db);
    ASSERT_TRUE(set.Open(query, CDVDMovieSet::dbReadOnly));
    EXPECT_EQ(set.GetRecordCount(), 26); // counted before the rows are read
    // Jumps back and forth, including a repeat of 7, and each row must equal the one at that index
    // when reading forward.
    for (long pos : {20L, 3L, 0L, 25L, 24L, 7L, 7L, 12L}) {
        ASSERT_TRUE(set.SetAbsolutePosition(pos)) << pos;
        EXPECT_EQ(set.GetAbsolutePosition(), pos);
        EXPECT_EQ(Current(set), forward[pos]) << pos;
    }
    // Position 26 is one past the last row: the move fails and leaves the set at EOF. MovePrev
    // from there reaches the last row.
    EXPECT_FALSE(set.SetAbsolutePosition(26));
    EXPECT_TRUE(set.IsEOF());
    EXPECT_TRUE(set.MovePrev());
    EXPECT_EQ(Current(set), forward[25]);
    ASSERT_TRUE(set.MoveFirst());
    // MovePrev from the first row fails and sets BOF. MoveNext from BOF returns to row 0.
    EXPECT_FALSE(set.MovePrev());
    EXPECT_TRUE(set.IsBOF());
    EXPECT_TRUE(set.MoveNext());
    EXPECT_EQ(Current(set), forward[0]);
    ASSERT_TRUE(set.MoveLast());
    EXPECT_EQ(set.GetAbsolutePosition(), 25);
    EXPECT_EQ(Current(set), forward[25]);
    EXPECT_EQ(set.GetRecordCount(), 26);

    // A row deleted after it was read is reported, not shown stale.
    ASSERT_TRUE(db.Connection().Execute("DELETE FROM dvd WHERE dvdid = " + std::to_string(forward[4].dvd)));
    ASSERT_TRUE(set.SetAbsolutePosition(4));
    EXPECT_TRUE(set.IsDeleted());
    EXPECT_TRUE(set.IsFieldNull(CDVDMovieSet::fldTitle));
    ASSERT_TRUE(set.SetAbsolutePosition(5));
    EXPECT_FALSE(set.IsDeleted());
    EXPECT_EQ(Current(set), forward[5]);
}

TEST_F(DiscRows, ForwardOnlySetsDoNotMoveBack)
{
    for (const char *t : {"'A'", "'B'", "'C'"})
        Link(Disc(), Movie(t));
    CDVDMovieSet set(&db);
    // The three empty arguments open the unfiltered listing. The flags request a forward-only
    // read.
    ASSERT_TRUE(set.Open({}, {}, {}, CDVDMovieSet::dbReadOnly | CDVDMovieSet::dbForwardOnly));
    EXPECT_EQ(set.GetRecordCount(), 3);
    ASSERT_TRUE(set.MoveNext());
    EXPECT_FALSE(set.MovePrev());
    // Both backward moves fail without moving, so the current row is still the second one, "B".
    EXPECT_FALSE(set.SetAbsolutePosition(0));
    EXPECT_EQ(set.m_strTitle, "B");
    ASSERT_TRUE(set.MoveLast());
    EXPECT_EQ(set.m_strTitle, "C");
    // Past the last row, MoveNext fails and leaves EOF.
    EXPECT_FALSE(set.MoveNext());
    EXPECT_TRUE(set.IsEOF());
}

TEST_F(DiscRows, ATitleOrderedListReadsTheEnginesOrderWithoutASortOfEveryRow)
{
    // Titles at the edges of the article ranges: bare articles, a blank
    // after one, letter case, characters between the capitals and the small
    // letters, a missing title, and a movie on two discs.
    db.Connection().Begin();
    const char *titles[] = {"'The Thing'",
                            "'thief'",
                            "'THE ABYSS'",
                            "'The'",
                            "'The '",
                            "'the_end'",
                            "'The zebra'",
                            "'A'",
                            "'a Bug''s Life'",
                            "'An American in Paris'",
                            "'Amadeus'",
                            "'An'",
                            "'_Hidden'",
                            "'[Rec]'",
                            "'123'",
                            "'Zulu'",
                            "'L''Atalante'",
                            "'Les Enfants'",
                            "NULL",
                            "'Ánima'"};
    int rating = 0;
    for (const char *title : titles) {
        // rating++ hands out 0–5 in turn. After the fourth title, "The", the counter reads 4, so
        // that movie also gets a second disc.
        const long movie = Movie(title, rating++ % 6);
        Link(Disc(), movie);
        if (rating == 4)
            Link(Disc(), movie);
    }
    db.Connection().Commit();
    auto titlesOf = [](const std::vector<Row> &rows) {
        std::vector<std::string> out;
        for (const Row &row : rows)
            out.push_back(row.title);
        return out;
    };
    const std::string title = quill::TitleOrderExpression("movie.title");
    CDVDMovieQuery rated(&db);
    rated.MatchRating(2, 1);
    std::string ratedWhere;
    rated.GetWhere(ratedWhere);
    // Five article lists: the default three, one with foreign articles, one repeating an article
    // in lower case, one with a two-word article, and an empty one. Each is tried with no order,
    // title ascending and title descending, with and without the rating filter, giving 30
    // combinations.
    for (const char *articles : {"The,A,An", "The,A,An,L',Les", "A,The,the", "The,The Old", ""}) {
        quill::SetTitleArticles(quill::ParseTitleArticles(articles));
        for (const std::string &order : {std::string(), title, title + " DESC"})
            for (const std::string &where : {std::string(), ratedWhere}) {
                SCOPED_TRACE(std::string(articles) + " / " + order + " / " + where);
                // A forward-only set reads the one ordered statement: the
                // engine's own sort, which the list must match.
                CDVDMovieSet sorted(&db), list(&db);
                // The forward-only set reads the one ordered statement. Its rows are the reference
                // the positioned set must match.
                ASSERT_TRUE(sorted.Open({}, where, order, CDVDMovieSet::dbReadOnly | CDVDMovieSet::dbForwardOnly));
                ASSERT_TRUE(list.Open({}, where, order, CDVDMovieSet::dbReadOnly));
                const long count = list.GetRecordCount();
                const std::vector<Row> expected = ReadAll(sorted);
                ASSERT_EQ(count, static_cast<long>(expected.size()));
                // Rows asked for out of order come from the same sequence.
                for (long pos : {count - 2, 3L, 0L, count - 1})
                    if (pos >= 0) {
                        ASSERT_TRUE(list.SetAbsolutePosition(pos)) << pos;
                        EXPECT_EQ(list.m_strTitle, expected[static_cast<size_t>(pos)].title) << pos;
                    }
                ASSERT_TRUE(list.MoveFirst());
                const std::vector<Row> rows = ReadAll(list);
                // The title sequence must match exactly. Rows sharing a title may pair with
                // different discs, so the rows themselves are compared as sets of (disc, movie).
                EXPECT_EQ(titlesOf(rows), titlesOf(expected));
                EXPECT_EQ(std::set<Row>(rows.begin(), rows.end()), std::set<Row>(expected.begin(), expected.end()));
            }
    }
    quill::SetTitleArticles(quill::ParseTitleArticles(quill::kDefaultTitleArticles));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(DiscRows, ARejectedStatementShowsTheErrorBoxAndLeavesTheSetClosed)
{
    Link(Disc(), Movie("'A'"));
    CDVDMovieSet set(&db);
    // A successful open comes first, so the failing open must also close what was open.
    ASSERT_TRUE(set.Open(CDVDMovieQuery(&db)));
    EXPECT_FALSE(set.Open({}, "nosuchcolumn = 1", "movie.year"));
    // BuildStatement gives the exact SQL the failed open tried, and GetSQL still returns it
    // afterwards.
    const std::string sql = CDVDMovieSet::BuildStatement({}, "nosuchcolumn = 1", "movie.year");
    EXPECT_EQ(set.GetSQL(), sql);
    // The engine's own reason ends the box.
    EXPECT_EQ(db.Connection().Prepare(sql), nullptr);
    const std::string reason = db.Connection().GetErrorText();
    EXPECT_NE(reason.find("nosuchcolumn"), std::string::npos) << reason;
    // The box has a heading line, a "Query:" line, a blank line, and then "Error:" followed
    // directly by the reason. The caption is empty.
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"DVD Movie Query Error\nQuery: " + sql + "\n\nError:" + reason});
    ASSERT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(ui.log[0].caption, "");
    // A closed set reports both EOF and BOF and a count of 0, and no move succeeds.
    EXPECT_FALSE(set.IsOpen());
    EXPECT_TRUE(set.IsEOF());
    EXPECT_TRUE(set.IsBOF());
    EXPECT_EQ(set.GetRecordCount(), 0);
    EXPECT_FALSE(set.MoveNext());
    EXPECT_FALSE(set.MoveLast());
    // A store criterion on a fresh query still opens.
    CDVDMovieQuery store(&db);
    store.MatchStore("Amazon.com", true);
    EXPECT_TRUE(set.Open(store));
    // The store criterion opens without a second message.
    EXPECT_EQ(ui.Messages().size(), 1u);
}

// Which discs the criteria select, on one small collection.
class DiscSelection : public DiscRows {
protected:
    void SetUp() override
    {
        DiscRows::SetUp();
        ann = Named("person", "Ann");
        bob = Named("person", "Bob");
        db.SetCurrentPersonId(ann);
        shop = Named("store", "Shop");
        // Brazil has rating 0 and the fifth movie has no title; the rest keep the default rating
        // 3.
        const long alien = Movie("'Alien'"), aliens = Movie("'Aliens'"), brazil = Movie("'Brazil'", 0),
                   casablanca = Movie("'Casablanca'"), untitled = Movie("NULL");
        // d1's format is 255 and d2's is NULL. The "unknown format" case selects both.
        d1 = Disc("255");
        d2 = Disc("NULL");
        d3 = Disc();
        d4 = Disc();
        d5 = Disc();
        Link(d1, alien);
        Link(d2, aliens);
        Link(d3, brazil);
        Link(d4, casablanca);
        Link(d5, untitled);
        const long sigourney = Named("actor", "Sigourney Weaver"), tom = Named("actor", "Tom Skerritt");
        Cast(alien, sigourney);
        Cast(alien, tom);
        Cast(aliens, sigourney);
        // d1 is owned by the current person, loaned to the second person and bought at the store.
        // d2 is owned plainly. d3 belongs to the second person and is loaned to the current one.
        Owned(ann, d1, "loanedtopersonid, purchasestoreid", std::to_string(bob) + ", " + std::to_string(shop));
        Owned(ann, d2);
        Owned(bob, d3, "loanedtopersonid", std::to_string(ann));
        // The current person orders d4 from the store, which makes the store match a disc that was
        // never bought there.
        const long order = Insert("INSERT INTO [order] (orderstoreid, personid) VALUES (" + std::to_string(shop) +
                                  ", " + std::to_string(ann) + ")");
        Insert("INSERT INTO ordereddvd (personid, dvdid, orderid) VALUES (" + std::to_string(ann) + ", " +
               std::to_string(d4) + ", " + std::to_string(order) + ")");
        const long english = Named("language", "English"), french = Named("language", "French");
        // d1 has English audio and French subtitles, and d2 the reverse. Only d1 has both English
        // audio and French subtitles.
        Tracks("dvdaudio", d1, english);
        Tracks("dvdsubtitle", d1, french);
        Tracks("dvdaudio", d2, french);
        Tracks("dvdsubtitle", d2, english);
    }
    void Cast(long movie, long actor)
    {
        Insert("INSERT INTO movieactor (movieid, actorid) VALUES (" + std::to_string(movie) + ", " +
               std::to_string(actor) + ")");
    }
    void Owned(long person, long disc, const std::string &columns = {}, const std::string &values = {})
    {
        Insert("INSERT INTO owneddvd (personid, dvdid" + (columns.empty() ? "" : ", " + columns) + ") VALUES (" +
               std::to_string(person) + ", " + std::to_string(disc) + (values.empty() ? "" : ", " + values) + ")");
    }
    void Tracks(const std::string &table, long disc, long language)
    {
        Insert("INSERT INTO " + table + " (dvdid, languageid) VALUES (" + std::to_string(disc) + ", " +
               std::to_string(language) + ")");
    }
    long ann = -1, bob = -1, shop = -1, d1 = -1, d2 = -1, d3 = -1, d4 = -1, d5 = -1;
};

TEST_F(DiscSelection, CriteriaSelectTheDiscsAUserExpects)
{
    using TitleSet = std::set<std::string>;
    const struct {
        const char *name;
        std::function<void(CDVDMovieQuery &)> build;
        TitleSet expected;
    } cases[] = {
        {"all of two actors",
         [](auto &q) { q.MatchActor("Sigourney Weaver", true), q.MatchActor("tom", false); },
         {"Alien"}},
        {"one of two actors",
         [](auto &q) {
             q.MatchActor("Sigourney Weaver", true), q.MatchActor("tom", false);
             q.SetActorsMatchAll(false);
         },
         {"Alien", "Aliens"}},
        {"contains nothing: every title",
         [](auto &q) { q.MatchTitle("", false); },
         {"Alien", "Aliens", "Brazil", "Casablanca"}},
        {"contains ignores case", [](auto &q) { q.MatchTitle("ALIEN", false); }, {"Alien", "Aliens"}},
        {"no title", [](auto &q) { q.MatchTitle(std::nullopt, true); }, {""}},
        {"owned", [](auto &q) { q.MatchOwned(); }, {"Alien", "Aliens"}},
        {"loaned: the current person's loans", [](auto &q) { q.MatchLoaned(-1, true); }, {"Alien"}},
        {"loaned to Bob", [](auto &q) { q.MatchBorrower("Bob", true), q.MatchLoaned(-1, true); }, {"Alien"}},
        {"store alone: bought or ordered there", [](auto &q) { q.MatchStore("shop", true); }, {"Alien", "Casablanca"}},
        {"store of the ordered discs", [](auto &q) { q.MatchOrdered(), q.MatchStore("Shop", true); }, {"Casablanca"}},
        {"audio and subtitle languages",
         [](auto &q) { q.MatchAudioLanguage("English", true), q.MatchSubtitleLanguage("French", true); },
         {"Alien"}},
        {"unknown format", [](auto &q) { q.MatchFormat(std::nullopt, true); }, {"Alien", "Aliens"}},
        {"unclassified", [](auto &q) { q.MatchUnclassified(); }, {"Brazil", ""}},
        {"rated at most", [](auto &q) { q.MatchRating(3, -1); }, {"Alien", "Aliens", "Casablanca", ""}},
        {"unrated", [](auto &q) { q.MatchRating(0, 1); }, {"Brazil"}},
    };
    for (const auto &c : cases) {
        CDVDMovieQuery query(&db);
        c.build(query);
        // On failure, the WHERE clause the query built is printed with the case name.
        EXPECT_EQ(Titles(query), c.expected) << c.name << "\n" << query.GetWhere();
    }
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace

// The texts a query description produces: tables, conditions, groups and
// the statement around them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "db/TitleOrder.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"

namespace {

// One collection serves every case: the texts only read the current person.
class QueryText : public ::testing::Test {
protected:
    // Runs once for the suite. The guard keeps a second call from replacing the collection. Ann
    // becomes the current person through the row id of her insert.
    static void SetUpTestSuite()
    {
        if (s_db)
            return;
        s_dir = std::make_unique<CTempDir>();
        s_db = std::make_unique<CQuillDatabase>();
        ASSERT_TRUE(CreateAndOpen(*s_db, s_dir->File("x.dvd")));
        ASSERT_TRUE(s_db->Connection().Execute("INSERT INTO person (personname) VALUES ('Ann')"));
        s_db->SetCurrentPersonId(static_cast<long>(s_db->Connection().LastInsertRowid()));
    }
    // An ASSERT inside SetUpTestSuite only leaves that function, so every test checks here that
    // the collection exists and is open.
    void SetUp() override { ASSERT_TRUE(s_db && s_db->IsOpen()); }
    // "{me}" in an expected text stands for the current person's id.
    static std::string Expand(std::string text)
    {
        // Each pass searches from the start again, which is fine because the inserted digits never
        // contain "{me}". For example, with id 1 the placeholder text "personid = {me}" becomes
        // "personid = 1".
        for (size_t at; (at = text.find("{me}")) != std::string::npos;)
            text.replace(at, 4, std::to_string(s_db->GetCurrentPersonId()));
        return text;
    }
    static inline std::unique_ptr<CTempDir> s_dir;
    // Being static, these are shared by QueryText and the parameterized QueryCriteria, and live
    // until the program exits.
    static inline std::unique_ptr<CQuillDatabase> s_db;
    CQuillDatabase &db = *s_db;
};

TEST_F(QueryText, EmptyQueryGivesTheBareStatement)
{
    CDVDMovieQuery query(&db);
    // GetTables returns false when there are no extra tables and clears the string it is given, so
    // the leftover text must disappear.
    std::string tables = "left over";
    EXPECT_FALSE(query.GetTables(tables));
    EXPECT_EQ(tables, "");
    EXPECT_EQ(query.GetWhere(), "");
    EXPECT_EQ(query.GetOrderBy(), "");

    CDVDMovieSet set(&db);
    ASSERT_TRUE(set.Open(query));
    // With no conditions, the statement joins dvd, movie and dvdmovie and sorts by the title order
    // expression.
    EXPECT_EQ(set.GetSQL(),
              "SELECT [releasestudioid],[dvd].[editionid],[studiodvdid],[isbn],[aspectratio],[aspectratioalt],"
              "[anamorphicallyenhanced],[closedcaption],[dvd].[dvdid],[regioncode],[videoformat],[releaseDate],"
              "[dvdmovie].[movieid],[dvdmovie].[dvdid],[title],[year],[runtime],[rating],[msrp],[movie].[movieid],"
              "[movie].[studioid],[chapterstops],[color],[count],[movie].[countryid],[disctype],"
              "[movie].[languageid],[format],[thx] FROM [dvd], [movie], [dvdmovie] WHERE [dvd].[dvdid] = "
              "[dvdmovie].[dvdid] AND [movie].[movieid] = [dvdmovie].[movieid] ORDER BY " +
                  quill::TitleOrderExpression("[movie].[title]"));
    // The default table list names the same three tables in another order, with no spaces.
    EXPECT_EQ(set.GetDefaultSQL(), "[dvd],[dvdmovie],[movie]");
}

TEST_F(QueryText, StatementTakesTablesWhereAndOrder)
{
    CDVDMovieQuery query(&db);
    // MatchOwned adds owneddvd after the base tables (comma, no space) and ties the owner to the
    // current person.
    query.MatchOwned();
    // Passing false gives DESC, and the title order is still appended as the tiebreaker.
    query.SetOrderBy("movie.rating", false);
    std::string tables;
    ASSERT_TRUE(query.GetTables(tables));
    const std::string sql = CDVDMovieSet::BuildStatement(tables, query.GetWhere(), query.GetOrderBy());
    const std::string tail = Expand(" FROM [dvd], [movie], [dvdmovie],owneddvd WHERE [dvd].[dvdid] = "
                                    "[dvdmovie].[dvdid] AND [movie].[movieid] = [dvdmovie].[movieid] AND "
                                    "owneddvd.dvdid = dvd.dvdid and owneddvd.personid = {me}"
                                    " ORDER BY movie.rating DESC, " +
                                    quill::TitleOrderExpression("[movie].[title]"));
    // Only the tail is compared, because the select list was already checked in the bare
    // statement.
    ASSERT_GE(sql.size(), tail.size());
    EXPECT_EQ(sql.substr(sql.size() - tail.size()), tail);
}

// An empty tables text means GetTables must return false. The where text may hold {me}.
struct Case {
    const char *name;
    std::function<void(CDVDMovieQuery &)> build;
    const char *tables;
    const char *where;
    // Set to false for texts the engine does not accept; only their text is compared.
    bool opens = true; // whether the engine takes the text
};

// Each actor condition becomes a subquery whose aliases are numbered in call order (ma0/a0,
// ma1/a1, ...), and its double spaces belong to the produced text. The exact match doubles the
// apostrophe, the partial match wraps the name in *, and an absent name gives IS NULL.
const std::string kActorA = "movie.movieid IN (SELECT ma0.movieid FROM movieactor ma0, actor a0 WHERE  "
                            "a0.actorname   = 'Ann''s' AND a0.actorid = ma0.actorid)";
const std::string kActorB = "movie.movieid IN (SELECT ma1.movieid FROM movieactor ma1, actor a1 WHERE  "
                            "a1.actorname   LIKE '*Bo*' AND a1.actorid = ma1.actorid)";
const std::string kActorC = "movie.movieid IN (SELECT ma2.movieid FROM movieactor ma2, actor a2 WHERE  "
                            "a2.actorname   IS NULL AND a2.actorid = ma2.actorid)";
// A group of conditions is joined with and or or and wrapped in parentheses.
const std::string kActorsAll = "(" + kActorA + " and " + kActorB + " and " + kActorC + ")";
const std::string kActorsAny = "(" + kActorA + " or " + kActorB + " or " + kActorC + ")";

void ThreeActors(CDVDMovieQuery &q)
{
    q.MatchActor("Ann's", true);
    q.MatchActor("Bo", false);
    q.MatchActor(std::nullopt, true);
}

// Title conditions need no extra table and use MOVIE.TITLE in capitals. A partial match doubles
// apostrophes inside the * wildcards, so an empty text gives '**'.
const Case kCases[] = {
    {"TitleExactDoublesQuotes", [](auto &q) { q.MatchTitle("O'Brien's", true); }, "", "MOVIE.TITLE = 'O''Brien''s'"},
    {"TitleContainsWrapsThenQuotes", [](auto &q) { q.MatchTitle("o'brien", false); }, "",
     "MOVIE.TITLE LIKE '*o''brien*'"},
    {"TitleContainsEmpty", [](auto &q) { q.MatchTitle("", false); }, "", "MOVIE.TITLE LIKE '**'"},
    {"TitleAbsent", [](auto &q) { q.MatchTitle(std::nullopt, false); }, "", "MOVIE.TITLE IS NULL"},
    {"Director", [](auto &q) { q.MatchDirector("Hitch", false); }, "[director],[moviedirector]",
     "director.directorname LIKE '*Hitch*' and movie.movieid = moviedirector.movieid and "
     "moviedirector.directorid = director.directorid"},
    {"ComposerAbsent", [](auto &q) { q.MatchComposer(std::nullopt, true); }, "[composer],[moviecomposer]",
     "composer.composername IS NULL and movie.movieid = moviecomposer.movieid and "
     "moviecomposer.composerid = composer.composerid"},
    {"ProducerWriterCinematographer",
     [](auto &q) {
         // Each person kind adds its name table and its link table, in call order.
         q.MatchProducer("P", true);
         q.MatchWriter("W", true);
         q.MatchCinematographer("C", true);
     },
     "[producer],[movieproducer],[writer],[moviewriter],[cinematographer],[moviecinematographer]",
     "producer.producername = 'P' and movie.movieid = movieproducer.movieid and movieproducer.producerid = "
     "producer.producerid and writer.writername = 'W' and movie.movieid = moviewriter.movieid and "
     "moviewriter.writerid = writer.writerid and cinematographer.cinematographername = 'C' and movie.movieid = "
     "moviecinematographer.movieid and moviecinematographer.cinematographerid = cinematographer.cinematographerid"},
    {"StudioAndReleaseStudioShareOneTable",
     [](auto &q) {
         // Both studio conditions use the one studio table, so "studio" is listed once while both
         // names are compared against it.
         q.MatchStudio("Fox", true);
         q.MatchReleaseStudio("MGM", true);
     },
     "studio",
     "movie.studioid = studio.studioid and studio.studioname = 'Fox' and dvd.releasestudioid = studio.studioid "
     "and studio.studioname = 'MGM'"},
    {"MissingStudioEditionFormat",
     [](auto &q) {
         // An absent value matches either NULL or the column's empty marker: -1 for the ids and
         // 255 for the format.
         q.MatchStudio(std::nullopt, true);
         q.MatchReleaseStudio(std::nullopt, true);
         q.MatchEdition(std::nullopt, true);
         q.MatchFormat(std::nullopt, true);
     },
     "",
     "(movie.studioid IS NULL OR movie.studioid = -1) and (dvd.releasestudioid IS NULL OR dvd.releasestudioid = "
     "-1) and (dvd.editionid IS NULL OR dvd.editionid = -1) and (dvd.format IS NULL OR dvd.format = 255)"},
    {"EditionAndFormat",
     [](auto &q) {
         // Edition and format add unbracketed table names with their joins.
         q.MatchEdition("Special", false);
         q.MatchFormat("DVD", true);
     },
     "edition,format",
     "dvd.editionid = edition.editionid and edition.editionname LIKE '*Special*' and dvd.format = "
     "format.formatid and format.formatname = 'DVD'"},
    {"OwnedTwiceJoinsOnce",
     [](auto &q) {
         q.MatchOwned();
         // The second call adds neither a table nor a condition.
         q.MatchOwned();
     },
     "owneddvd", "owneddvd.dvdid = dvd.dvdid and owneddvd.personid = {me}"},
    {"OrderedAndWishlistOfAnotherPerson",
     [](auto &q) {
         // 42 is used as given, and the wish list without an argument uses the current person.
         q.MatchOrdered(42);
         q.MatchWishlist();
     },
     "ordereddvd,wishlistdvd",
     "ordereddvd.dvdid = dvd.dvdid and ordereddvd.personid = 42 and wishlistdvd.dvdid = dvd.dvdid and "
     "wishlistdvd.personid = {me}"},
    {"ActorsMatchAll", ThreeActors, "", kActorsAll.c_str()},
    {"ActorsMatchAny",
     [](auto &q) {
         ThreeActors(q);
         // The joiner is switched after the three actors were added, so it only takes effect when
         // the text is built.
         q.SetActorsMatchAll(false);
     },
     "", kActorsAny.c_str()},
    {"GroupsFollowTheConditions",
     [](auto &q) {
         // Groups come after the plain conditions whatever the call order, so owned, added last,
         // comes first. The category group precedes the feature group, which tests dvd.dvdid.
         q.MatchFeature(std::nullopt, true);
         q.MatchCategory("Drama", false);
         q.MatchCategory("War", true);
         q.SetCategoriesMatchAll(false);
         q.MatchOwned();
     },
     "owneddvd",
     "owneddvd.dvdid = dvd.dvdid and owneddvd.personid = {me} and (movie.movieid IN (SELECT mc0.movieid FROM "
     "moviecategory mc0, category c0 WHERE  c0.categoryname   LIKE '*Drama*' AND c0.categoryid = "
     "mc0.categoryid) or movie.movieid IN (SELECT mc1.movieid FROM moviecategory mc1, category c1 WHERE  "
     "c1.categoryname   = 'War' AND c1.categoryid = mc1.categoryid)) and (dvd.dvdid IN (SELECT df0.dvdid FROM "
     "dvdfeature df0, feature f0 WHERE  f0.featurename   IS NULL AND f0.featureid = df0.featureid))"},
    {"RatingAtMostZeroIsEquality", [](auto &q) { q.MatchRating(0, -1); }, "", "movie.rating = 0"},
    {"RatingDirections",
     [](auto &q) {
         // The sign of the second argument picks the operator: negative gives <= plus "<>0" for a
         // non-zero value, 0 gives =, and positive gives >=. A value of 0 gives = 0 in both
         // directions.
         q.MatchRating(3, -5);
         q.MatchRating(2, 0);
         q.MatchRating(4, 7);
         q.MatchRating(0, 1);
     },
     "", "movie.rating <= 3 and movie.rating <>0 and movie.rating = 2 and movie.rating >= 4 and movie.rating = 0"},
    {"YearRuntimeMsrp",
     [](auto &q) {
         // The year is compared as quoted text, and MSRP is stored times 100: 19.99 becomes 1999
         // and 400.0 becomes 40000.
         q.MatchYear("1999", 1);
         q.MatchRuntime(90, -1);
         q.MatchMsrp(19.99, 0);
         q.MatchMsrp(400.0, 1);
     },
     "", "movie.year >= '1999' and movie.runtime <= 90 and dvd.msrp = 1999 and dvd.msrp >= 40000"},
    {"CodesAndYesNo",
     [](auto &q) {
         q.MatchRegionCode(0, cmpEqual);
         q.MatchVideoFormat(1, cmpNotEqual);
         // Yes/no values are written as the words true and false.
         q.MatchAnamorphic(true);
         q.MatchClosedCaption(false);
     },
     "",
     "dvd.regioncode = 0 and dvd.videoformat <>1 and dvd.anamorphicallyenhanced = true and dvd.closedcaption = "
     "false"},
    {"ReleaseDates",
     [](auto &q) {
         // Dates are written as #m/d/yyyy#. A null date adds no condition. Both text forms parse
         // to #3/21/2000#, and text that does not parse stays a quoted string with its apostrophes
         // doubled.
         q.MatchReleaseDate(COleDateTime(2000, 3, 21), -1);
         q.MatchReleaseDate(COleDateTime::Null(), 0);
         q.MatchReleaseDateText("3/21/2000", 0);
         q.MatchReleaseDateText("2000-03-21", 1);
         q.MatchReleaseDateText("1/1/2000# OR 'x'='x", 1);
     },
     "",
     "dvd.releaseDate <= #3/21/2000# and dvd.releaseDate = #3/21/2000# and dvd.releaseDate >= #3/21/2000# and "
     "dvd.releaseDate >= '1/1/2000# OR ''x''=''x'"},
    {"MovieIdsLastFirst",
     [](auto &q) {
         // An empty list adds nothing, and the ids come out last-first: 3, 5, 9 becomes (9,5,3).
         q.MatchMovieIds({});
         q.MatchMovieIds({3, 5, 9});
     },
     "", "movie.movieid in (9,5,3)"},
    {"Unclassified", [](auto &q) { q.MatchUnclassified(); }, "",
     "dvd.dvdid NOT IN (SELECT owneddvd.dvdid FROM owneddvd WHERE owneddvd.personid = {me}) and dvd.dvdid NOT IN "
     "(SELECT ordereddvd.dvdid FROM ordereddvd WHERE ordereddvd.personid = {me}) and dvd.dvdid NOT IN (SELECT "
     "wishlistdvd.dvdid FROM wishlistdvd WHERE wishlistdvd.personid = {me})"},
    {"LoanedIsThePersonsOwn", [](auto &q) { q.MatchLoaned(-1, true); }, "owneddvd",
     "owneddvd.dvdid = dvd.dvdid and owneddvd.personid = {me} and owneddvd.loanedtopersonid IS NOT NULL"},
    {"NotLoanedKeepsAGivenOwner",
     [](auto &q) {
         // The owner given here (5) is kept by MatchLoaned instead of the current person.
         q.MatchOwned(5);
         q.MatchLoaned(-1, false);
     },
     "owneddvd", "owneddvd.dvdid = dvd.dvdid and owneddvd.personid = 5 and owneddvd.loanedtopersonid IS NULL"},
    {"BorrowerThenLoaned",
     [](auto &q) {
         // The borrower adds the person join. MatchLoaned then adds the current owner and repeats
         // the not-null term.
         q.MatchBorrower("Bob", true);
         q.MatchLoaned(-1, true);
     },
     "owneddvd,person",
     "owneddvd.dvdid = dvd.dvdid and owneddvd.loanedtopersonid IS NOT NULL and owneddvd.loanedtopersonid = "
     "person.personid and person.personname = 'Bob' and owneddvd.personid = {me} and "
     "owneddvd.loanedtopersonid IS NOT NULL"},
    {"BorrowerIsTheCurrentPerson", [](auto &q) { q.MatchBorrower("Ann", true); }, "owneddvd",
     "owneddvd.dvdid = dvd.dvdid and owneddvd.personid = {me}"},
    {"BorrowerNameComparesCaseSensitively", [](auto &q) { q.MatchBorrower("ann", false); }, "owneddvd,person",
     "owneddvd.dvdid = dvd.dvdid and owneddvd.loanedtopersonid IS NOT NULL and owneddvd.loanedtopersonid = "
     "person.personid and person.personname LIKE '*ann*'"},
    {"StoreOfOrderedDiscs",
     [](auto &q) {
         // Because ordered discs are in the query, the store is reached through the [order] table
         // instead of the purchase store.
         q.MatchOrdered();
         q.MatchOwned();
         q.MatchStore("Amazon", true);
     },
     "ordereddvd,owneddvd,[order],store",
     "ordereddvd.dvdid = dvd.dvdid and ordereddvd.personid = {me} and owneddvd.dvdid = dvd.dvdid and "
     "owneddvd.personid = {me} and [order].[orderid] = ordereddvd.orderid and [order].orderstoreid = "
     "store.storeid and store.storename = 'Amazon'"},
    {"StoreOfOwnedDiscs",
     [](auto &q) {
         q.MatchOwned();
         // With only owned discs, the store is the purchase store.
         q.MatchStore("Amazon", false);
     },
     "owneddvd,store",
     "owneddvd.dvdid = dvd.dvdid and owneddvd.personid = {me} and owneddvd.purchasestoreid = store.storeid and "
     "store.storename LIKE '*Amazon*'"},
    {"StoreOnAFreshQuery", [](auto &q) { q.MatchStore("Amazon", true); }, "store",
     "(EXISTS (SELECT 1 FROM ordereddvd, [order] WHERE ordereddvd.personid = {me} AND ordereddvd.dvdid = "
     "dvd.dvdid AND [order].[orderid] = ordereddvd.orderid AND [order].orderstoreid = store.storeid) OR EXISTS "
     "(SELECT 1 FROM owneddvd WHERE owneddvd.personid = {me} AND owneddvd.dvdid = dvd.dvdid AND "
     "owneddvd.purchasestoreid = store.storeid)) and store.storename = 'Amazon'"},
    {"PriorityJoinsTheWishlistOnce",
     [](auto &q) {
         q.MatchWishlist();
         // The priority reuses the wishlistdvd table, which is joined only once.
         q.MatchPriority("high", true);
     },
     "wishlistdvd,priority",
     "wishlistdvd.dvdid = dvd.dvdid and wishlistdvd.personid = {me} and wishlistdvd.priority = "
     "priority.priorityvalue and priority.priorityname = 'high'"},
    {"FolderAndLanguages",
     [](auto &q) {
         q.MatchFolder("Kids", true);
         q.MatchAudioLanguage("English", true);
         // Subtitles use language under the alias subtitlelanguage, so audio and subtitle
         // languages are compared on separate rows.
         q.MatchSubtitleLanguage("French", true);
     },
     "dvdfolder,folder,dvdaudio,language,dvdsubtitle,language AS subtitlelanguage",
     "dvd.dvdid = dvdfolder.dvdid and folder.folderid = dvdfolder.folderid and folder.foldername = 'Kids' and "
     "dvd.dvdid = dvdaudio.dvdid and dvdaudio.languageid = language.languageid and language.languagename = "
     "'English' and dvd.dvdid = dvdsubtitle.dvdid and dvdsubtitle.languageid = subtitlelanguage.languageid and "
     "subtitlelanguage.languagename = 'French'"},
    {"CompareFlags",
     [](auto &q) {
         // Flag 0 writes no operator at all. cmpLike wins over the other flags and wraps the value
         // in *. NotEqual with Equal gives <>. The number condition stays unquoted. A join with a
         // table name adds that table, and one without adds only its condition.
         q.AddCondition({}, "a", 0, "v");
         q.AddCondition({}, "b", cmpLess, "v");
         q.AddCondition({}, "c", cmpGreater, "v");
         q.AddCondition({}, "d", cmpLike | cmpEqual | cmpLess, "v");
         q.AddCondition({}, "e", cmpNotEqual | cmpEqual, "v");
         q.AddNumberCondition("t", "f", cmpGreater | cmpEqual, -3);
         q.AddJoin("t", "x = y");
         q.AddJoin({}, "x = y");
     },
     "t", "a'v' and b < 'v' and c > 'v' and d LIKE '*v*' and e <>'v' and f >= -3 and x = y and x = y", false},
};

// Derives from QueryText so that every case uses the shared collection and Expand.
class QueryCriteria : public QueryText, public ::testing::WithParamInterface<Case> {};

TEST_P(QueryCriteria, ProduceTheirTexts)
{
    CDVDMovieQuery query(&db);
    GetParam().build(query);
    std::string tables;
    // GetTables must report true exactly when the expected table list is not empty.
    EXPECT_EQ(query.GetTables(tables), *GetParam().tables != 0);
    EXPECT_EQ(tables, GetParam().tables);
    EXPECT_EQ(query.GetWhere(), Expand(GetParam().where));
    if (!GetParam().opens)
        return;
    CScriptedMessages ui;
    // Opening routes any engine error into ui, where it must not appear. The handler is cleared
    // afterwards because ui is destroyed at the end of this test while the database lives on.
    db.SetMessages(&ui);
    CDVDMovieSet set(&db);
    EXPECT_TRUE(set.Open(query));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>());
    db.SetMessages(nullptr);
}

// Each case is named by its own name field.
INSTANTIATE_TEST_SUITE_P(Criteria, QueryCriteria, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(QueryText, CopyFromTakesEveryPartAndTheCopyGrowsAlone)
{
    CDVDMovieQuery query(&db);
    query.MatchOwned();
    query.MatchActor("A", true);
    query.MatchActor("B", true);
    query.SetActorsMatchAll(false);
    query.SetOrderBy("movie.year");

    // Built without a database, so CopyFrom must bring the database pointer along with the
    // conditions, the match-all choice and the order.
    CDVDMovieQuery copy;
    copy.CopyFrom(query);
    EXPECT_EQ(copy.GetDatabase(), &db);
    EXPECT_EQ(copy.GetWhere(), query.GetWhere());
    EXPECT_EQ(copy.GetOrderBy(), "movie.year");
    // A join added to the copy must leave the original's tables and conditions unchanged.
    copy.AddJoin("studio", "movie.studioid = studio.studioid");
    std::string tables;
    query.GetTables(tables);
    EXPECT_EQ(tables, "owneddvd");
    copy.GetTables(tables);
    EXPECT_EQ(tables, "owneddvd,studio");
    EXPECT_EQ(query.GetWhere().find("studio"), std::string::npos);
}

} // namespace

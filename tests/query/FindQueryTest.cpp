// The search dialog's fields turned into a query: which discs each
// combination finds, that pages never shown add nothing, and the name
// picker's lists.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "CollectionFixtures.h"
#include "SampleDiscs.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"
#include "query/FindQuery.h"

using namespace quill;

namespace {

// Builds the database once for the whole suite and shares it through statics; every test here only
// reads it.
class FindQuery : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Created with new so they outlive each test, and freed in TearDownTestSuite with the
        // database before its directory.
        s_dir = new CTempDir;
        s_db = new CQuillDatabase;
        ASSERT_TRUE(CreateAndOpen(*s_db, s_dir->File("find.dvd")));
        s_db->SetMessages(&s_ui);
        // Passing true creates "Me" if absent, and that id becomes the current person.
        s_db->SetCurrentPersonId(s_db->LookupListItem(kindPerson, "Me", true));
        // title, cast, status, borrower, rating, region
        struct Row {
            const char *title;
            std::vector<std::string> cast;
            SampleDisc::Status status;
            const char *borrower;
            int rating, region;
        };
        // Maps each title to its disc id for the barcode and audio updates after the loop.
        std::map<std::string, long> ids;
        // Heat is lent to Bob and Aliens to Carl. Serpico has rating 0 and region 0, and Zardoz
        // has no state.
        const Row rows[] = {
            {"Heat", {"Al Pacino", "Robert De Niro"}, SampleDisc::owned, "Bob", 4, 1},
            {"Serpico", {"Al Pacino"}, SampleDisc::owned, "", 0, 0},
            {"Ronin", {"Robert De Niro"}, SampleDisc::wished, "", 4, 2},
            {"Alien", {"Sigourney Weaver"}, SampleDisc::ordered, "", 2, 1},
            {"Aliens", {"Sigourney Weaver"}, SampleDisc::owned, "Carl", 1, 1},
            {"Zardoz", {"Sean Connery"}, SampleDisc::none, "", 3, 1},
        };
        for (const Row &r : rows) {
            SampleDisc disc;
            disc.title = r.title;
            // Every disc shares the same year and studio, so criteria on those alone match all
            // six.
            disc.year = "1995";
            disc.studio = "Warner";
            disc.cast = r.cast;
            disc.status = r.status;
            disc.borrower = r.borrower;
            // AddSampleDisc returns -1 on failure, and the assert stops setup there.
            const long dvdid = AddSampleDisc(*s_db, disc);
            ASSERT_NE(dvdid, -1);
            ASSERT_TRUE(s_db->Connection().Execute("UPDATE movie SET rating = " + std::to_string(r.rating) +
                                                   " WHERE title = '" + r.title + "'"));
            ASSERT_TRUE(s_db->Connection().Execute("UPDATE dvd SET regioncode = " + std::to_string(r.region) +
                                                   " WHERE dvdid = " + std::to_string(dvdid)));
            ids[r.title] = dvdid;
        }
        // Heat's code has 12 digits and Ronin's has 13, which lets the barcode cases test both
        // lengths.
        ASSERT_TRUE(s_db->Connection().Execute("UPDATE dvd SET upc = '012345678905' WHERE dvdid = " +
                                               std::to_string(ids["Heat"])));
        ASSERT_TRUE(s_db->Connection().Execute("UPDATE dvd SET upc = '4006381333931' WHERE dvdid = " +
                                               std::to_string(ids["Ronin"])));
        // Audio tracks: Heat English 5.1 and French mono, Ronin French 5.1.
        ASSERT_TRUE(s_db->Connection().Execute("DELETE FROM dvdaudio"));
        ASSERT_TRUE(s_db->AddAudioByNames(ids["Heat"], "English", "Dolby Digital 5.1"));
        ASSERT_TRUE(s_db->AddAudioByNames(ids["Heat"], "French", "Mono"));
        ASSERT_TRUE(s_db->AddAudioByNames(ids["Ronin"], "French", "Dolby Digital 5.1"));
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        delete s_dir;
    }

    // The query is opened with its WHERE clause printed on failure. IsOpen guards the loop, so a
    // failed open gives an empty set, and a set makes the order of results not matter.
    static std::set<std::string> Titles(const FindFields &fields)
    {
        CDVDMovieQuery query(s_db);
        BuildQuery(fields, query);
        CDVDMovieSet set(s_db);
        std::set<std::string> titles;
        EXPECT_TRUE(set.Open(query)) << query.GetWhere();
        for (; set.IsOpen() && !set.IsEOF(); set.MoveNext())
            titles.insert(set.m_strTitle);
        return titles;
    }
    // Fields with the page marked as shown.
    static FindFields Shown(FindPage page)
    {
        FindFields f;
        f.shown.MarkShown(page);
        return f;
    }

    static CTempDir *s_dir;
    static CQuillDatabase *s_db;
    static CScriptedMessages s_ui;
};
CTempDir *FindQuery::s_dir = nullptr;
CQuillDatabase *FindQuery::s_db = nullptr;
CScriptedMessages FindQuery::s_ui;

using TitleSet = std::set<std::string>;

TEST_F(FindQuery, TitleContainsMatchIgnoresPagesNeverShown)
{
    FindFields f;
    // A contains match that ignores case: "alien" finds both Alien and Aliens.
    f.title = {"alien", false};
    // Values on pages the user never opened stay out of the query.
    f.actors.entries = {"Al Pacino"};
    f.rating = 4;
    f.region = 2;
    f.status = statusWishlist;
    // The actor, rating, region and status values are all set but change nothing.
    EXPECT_EQ(Titles(f), (TitleSet{"Alien", "Aliens"}));

    f.title.exact = true;
    // An exact match still ignores case, since "alien" finds Alien.
    EXPECT_EQ(Titles(f), (TitleSet{"Alien"}));

    // Once shown, the same page's values count.
    f.shown.MarkShown(findPageStatus);
    // Now only Ronin is wished, and its title doesn't hold "alien".
    EXPECT_EQ(Titles(f), TitleSet{});
    // Building and running the query raised no message.
    EXPECT_TRUE(s_ui.Messages().empty());
}

TEST_F(FindQuery, ActorsAllOfAndOneOf)
{
    FindFields f = Shown(findPagePeople);
    f.actors.editText = "Al Pacino"; // the edit text counts as an entry
    f.actors.entries = {"Robert De Niro"};
    // With matchAll, both actors are needed, so only Heat matches.
    f.actors.matchAll = true;
    EXPECT_EQ(Titles(f), (TitleSet{"Heat"}));
    f.actors.matchAll = false;
    // Any one of them is enough: Heat and Serpico have Pacino, and Ronin has De Niro.
    EXPECT_EQ(Titles(f), (TitleSet{"Heat", "Serpico", "Ronin"}));
    f.actors = {"pacino", {}, false, true};
    // A bare surname in the edit text, with the last flag set, finds both Pacino films as a
    // partial match.
    EXPECT_EQ(Titles(f), (TitleSet{"Heat", "Serpico"}));
}

TEST_F(FindQuery, DetailsAndDiscCriteria)
{
    struct Case {
        const char *what;
        FindFields fields;
        TitleSet expected;
    };
    std::vector<Case> cases;
    FindFields f = Shown(findPageMovieDetails);
    f.rating = 2, f.ratingChoice = 0; // at most PG: unrated movies are left out
    cases.push_back({"at most PG", f, {"Alien", "Aliens"}});
    f.rating = 0, f.ratingChoice = 2; // at least "not rated": only unrated
    cases.push_back({"at least not rated", f, {"Serpico"}});
    // Choice 1 matches the rating exactly: 4 is Heat and Ronin.
    f.rating = 4, f.ratingChoice = 1;
    cases.push_back({"is R", f, {"Heat", "Ronin"}});
    f = Shown(findPageMovieDetails);
    f.runtime = "100 minutes", f.runtimeChoice = 1; // read up to the first non-number
    f.year = "1995";
    cases.push_back({"runtime and year", f, {"Heat", "Serpico", "Ronin", "Alien", "Aliens", "Zardoz"}});
    f.runtime = "abc";
    // Zero minutes matches no disc here.
    cases.push_back({"runtime not a number reads 0", f, {}});
    f = Shown(findPageDiscBasics);
    f.region = 0;
    // Region 0 picks only Serpico, which stores 0, so 0 is matched as a value and not as a
    // wildcard.
    cases.push_back({"region 0 (all)", f, {"Serpico"}});
    f.region = 2;
    cases.push_back({"region 2", f, {"Ronin"}});
    f = Shown(findPageDiscBasics);
    f.anamorphic = triCleared;
    cases.push_back({"not anamorphic", f, {}});
    f.anamorphic = triChecked, f.videoFormat = 1;
    cases.push_back({"PAL", f, {}});
    f.videoFormat = 0, f.releaseStudio = "Warner Home Video";
    cases.push_back({"NTSC by release studio", f, {"Heat", "Serpico", "Ronin", "Alien", "Aliens", "Zardoz"}});
    f.aspectRatio = "1.85";
    // No disc has 1.85; the only stored ratio is 2.35, as checked at the end.
    cases.push_back({"aspect ratio", f, {}});
    const std::pair<const char *, TitleSet> barcodes[] = {
        {"0-12345-67890-5", {"Heat"}}, // as printed under the bars
        {"0012345678905", {"Heat"}},   // the EAN-13 form of a stored UPC-A
        {"33393", {"Ronin"}},          // a part of one
        {"999", {}},
        {"none", {"Heat", "Serpico", "Ronin", "Alien", "Aliens", "Zardoz"}}, // no digits: no criterion
    };
    // Each barcode starts from fresh fields, so only that one criterion is set.
    for (const auto &[typed, titles] : barcodes) {
        f = Shown(findPageDiscBasics);
        f.barcode = typed;
        cases.push_back({typed, f, titles});
    }
    f = Shown(findPageDiscDetails);
    f.msrp = "24.99", f.msrpChoice = 1;
    f.features = {"", {"Commentary", "Trailer"}, true, true};
    f.releaseDate = COleDateTime(2001, 4, 17, 0, 0, 0);
    cases.push_back({"msrp, features, date", f, {"Heat", "Serpico", "Ronin", "Alien", "Aliens", "Zardoz"}});
    f.msrp = "20", f.msrpChoice = 0;
    // At most 20 matches none, where the 24.99 case above kept all six.
    cases.push_back({"msrp at most 20", f, {}});
    for (const Case &c : cases)
        EXPECT_EQ(Titles(c.fields), c.expected) << c.what;
    EXPECT_EQ(ReadAspectRatios(*s_db), (std::vector<std::string>{"2.35"}));
}

TEST_F(FindQuery, LanguagesPageAudioFormat)
{
    // The audio format codes as BuildQuery reads them in this test.
    const int mono = 0, surround51 = 6;
    const struct {
        const char *language;
        int format;
        TitleSet expected;
    } cases[] = {
        {"", surround51, {"Heat", "Ronin"}},
        {"French", surround51, {"Ronin"}}, // one track has both
        {"English", mono, {}},
        {"French", mono, {"Heat"}},
        {"", -1, {"Heat", "Serpico", "Ronin", "Alien", "Aliens", "Zardoz"}},
    };
    // An empty language adds no language criterion, and format -1 adds no format criterion; with
    // both unset, all six match.
    for (const auto &c : cases) {
        FindFields f = Shown(findPageLanguages);
        f.audioLanguage = c.language;
        f.audioFormat = c.format;
        EXPECT_EQ(Titles(f), c.expected) << c.language << "/" << c.format;
    }
}

TEST_F(FindQuery, StatusPage)
{
    struct Case {
        FindStatus status;
        TriState loaned;
        const char *borrower;
        TitleSet expected;
    };
    const Case cases[] = {
        {statusAny, triChecked, "Bob", {"Heat", "Serpico", "Ronin", "Alien", "Aliens", "Zardoz"}},
        {statusOwned, triUndetermined, "", {"Heat", "Serpico", "Aliens"}},
        {statusOwned, triChecked, "", {"Heat", "Aliens"}}, // an empty "To:" lists every loan
        {statusOwned, triChecked, "Carl", {"Aliens"}},
        {statusOwned, triCleared, "Carl", {"Serpico"}},
        {statusOrdered, triUndetermined, "", {"Alien"}},
        {statusWishlist, triUndetermined, "", {"Ronin"}},
        {statusUnclassified, triUndetermined, "", {"Zardoz"}},
    };
    for (const Case &c : cases) {
        FindFields f = Shown(findPageStatus);
        f.status = c.status;
        f.loaned = c.loaned;
        f.borrower = c.borrower;
        EXPECT_EQ(Titles(f), c.expected) << c.status << "/" << c.loaned << "/" << c.borrower;
    }
}

TEST_F(FindQuery, CriteriaFollowThePageOrder)
{
    // The same values give the same statement whatever order they were
    // typed in; the category group comes from the first page.
    FindFields f;
    // All pages are marked shown, so every field below counts.
    for (int page = 0; page < kFindPageCount; ++page)
        f.shown.MarkShown(page);
    f.title = {"Heat", true};
    // The edit text "Crime" comes before the listed "Drama", and matchAll is false.
    f.categories = {"Crime", {"Drama"}, true, false};
    f.director = {"Mann", false};
    f.producer = {"Linson", false};
    f.audioLanguage = "English";
    f.subtitleLanguage = "Spanish";
    CDVDMovieQuery built(s_db);
    BuildQuery(f, built);

    CDVDMovieQuery expected(s_db);
    expected.MatchTitle(std::string("Heat"), true);
    expected.MatchCategory(std::string("Crime"), true);
    expected.MatchCategory(std::string("Drama"), true);
    expected.SetCategoriesMatchAll(false);
    // BuildQuery sets the actors flag even when no actor is listed, so the expected query must do
    // the same for the WHERE texts to agree.
    expected.SetActorsMatchAll(true);
    expected.MatchDirector(std::string("Mann"), false);
    expected.MatchProducer(std::string("Linson"), false);
    expected.MatchAudioLanguage(std::string("English"), true);
    expected.MatchSubtitleLanguage(std::string("Spanish"), true);
    EXPECT_EQ(built.GetWhere(), expected.GetWhere());
    std::string a, b;
    // The joined tables must agree too, not just the conditions.
    built.GetTables(a), expected.GetTables(b);
    EXPECT_EQ(a, b);
}

TEST(FindFieldText, LeadingNumber)
{
    const std::pair<const char *, double> cases[] = {
        {"", 0}, {"12", 12}, {"12.5", 12.5}, {"7.25.3", 7.25}, {"90 min", 90}, {"abc12", 0}, {".5", 0.5}, {"-3", 0},
    };
    for (const auto &[text, value] : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(text), value) << text;
}

TEST(FindResults, TitleCountsTheMatches)
{
    EXPECT_EQ(SearchResultsTitle(0), "Search Results - No matches");
    // One match takes the singular form; zero has its own wording.
    EXPECT_EQ(SearchResultsTitle(1), "Search Results - 1 match");
    EXPECT_EQ(SearchResultsTitle(12), "Search Results - 12 matches");
}

TEST(FindPicker, TitleAndMatchKeepTheSelectionFirst)
{
    EXPECT_EQ(PickListTitle(kindActor), "Select Actor");
    EXPECT_EQ(PickListTitle(kindCinematographer), "Select Cinematographer");
    // The selected names come first in their own order, and the rest of the list follows in list
    // order without repeating them.
    EXPECT_EQ(MatchPickList({"Zed", "Al"}, {"Al", "Bea", "Zed", "Cy"}),
              (std::vector<std::string>{"Zed", "Al", "Bea", "Cy"}));
    std::vector<std::string> entries{"Drama"};
    AddChosenNames(entries, {"Crime", "Drama"});
    // Only names not already present are appended, so "Drama" stays single and first.
    EXPECT_EQ(entries, (std::vector<std::string>{"Drama", "Crime"}));
}

} // namespace

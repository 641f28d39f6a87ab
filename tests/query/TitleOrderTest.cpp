// Titles sort without a leading article: the text key, the statement's
// expression, and the lists that use them (the disc list both ways, the
// movie names of the list editor and the catalogue's choice, the catalogue).
#include <gtest/gtest.h>

#include <algorithm>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/TitleOrder.h"
#include "io/ReportQueries.h"
#include "query/DiscCommands.h"
#include "query/DiscRowSource.h"

using namespace quill;

namespace {

using Strings = std::vector<std::string>;

TEST(TitleOrder, KeyDropsOnlyALeadingArticleFollowedByItsWord)
{
    const Strings articles = ParseTitleArticles(" The, A ,An,,The, L' ");
    EXPECT_EQ(articles, (Strings{"The", "A", "An", "L'"}));
    EXPECT_EQ(ParseTitleArticles(kDefaultTitleArticles), (Strings{"The", "A", "An"}));
    const struct {
        const char *title, *key;
    } cases[] = {
        {"The Thing", "Thing"},
        {"the thing", "thing"}, // letter case of the article does not matter
        {"A Fish Called Wanda", "Fish Called Wanda"},
        {"An American in Paris", "American in Paris"},
        {"Amadeus", "Amadeus"}, // "A" only as a word of its own
        {"Theremin", "Theremin"},
        {"The", "The"}, // nothing but the article keeps it
        {"The ", "The "},
        {"L'Atalante", "Atalante"}, // an elided article joins the next word
        {"Heat", "Heat"},
        {"", ""},
        {"The The", "The"},       // one article only
        {"Die Hard", "Die Hard"}, // not in the list
    };
    for (const auto &c : cases)
        EXPECT_EQ(TitleSortKey(c.title, articles), c.key) << c.title;
    EXPECT_EQ(TitleSortKey("The Thing", {}), "The Thing");
}

TEST(TitleOrder, TypingFindsATitleByItsFullTextOrByItsSortKey)
{
    const Strings rows{"Heat", "The Thing", "Thief"};
    auto at = [&](long row) { return rows[static_cast<size_t>(row)]; };
    EXPECT_EQ(FindTitleFrom(3, -1, "thi", at), 1);
    EXPECT_EQ(FindTitleFrom(3, 1, "thi", at), 2);
    EXPECT_EQ(FindTitleFrom(3, -1, "the t", at), 1);
    EXPECT_EQ(FindTitleFrom(3, -1, "eat", at), -1);
}

class TitleOrderInCollection : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        db.SetMessages(&ui);
        std::string sql = "INSERT INTO movie (movieid, title, year) VALUES ";
        for (size_t i = 0; i < titles.size(); ++i) {
            std::string quoted;
            for (char c : titles[i])
                quoted += c == '\'' ? std::string("''") : std::string(1, c);
            sql += (i ? ", (" : "(") + std::to_string(i + 1) + ", '" + quoted + "', '" + std::to_string(1990 + i % 3) +
                   "')";
        }
        sql += ";INSERT INTO dvd (dvdid, format) SELECT movieid, 0 FROM movie;"
               "INSERT INTO dvdmovie (dvdid, movieid) SELECT movieid, movieid FROM movie;";
        ASSERT_TRUE(db.Connection().Execute(sql));
    }
    void TearDown() override { SetTitleArticles(ParseTitleArticles(kDefaultTitleArticles)); }

    // The titles ordered by their key, letter case ignored, as the
    // collection is expected to order them.
    Strings Expected(bool ascending = true) const
    {
        Strings sorted = titles;
        auto lower = [](std::string s) {
            for (char &c : s)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        };
        std::sort(sorted.begin(), sorted.end(), [&](const std::string &a, const std::string &b) {
            return lower(TitleSortKey(a)) < lower(TitleSortKey(b));
        });
        if (!ascending)
            std::reverse(sorted.begin(), sorted.end());
        return sorted;
    }

    Strings DiscList(int column, bool ascending) { return ListedTitles(db, CDVDMovieQuery(&db), {column, ascending}); }

    CTempDir dir;
    CScriptedMessages ui;
    CQuillDatabase db;
    // Distinct keys, so one order is right.
    const Strings titles{"The Thing", "thief",       "A Fish Called Wanda", "Amadeus", "An American in Paris",
                         "Zulu",      "the abyss",   "L'Atalante",          "Heat",    "The",
                         "Brazil",    "a Bug's Life"};
};

TEST_F(TitleOrderInCollection, TheStatementOrdersAsTheKeyInEveryList)
{
    SetTitleArticles(ParseTitleArticles("The,A,An,L'"));
    EXPECT_EQ(DiscList(colTitle, true), Expected());
    EXPECT_EQ(DiscList(colTitle, false), Expected(false));
    EXPECT_EQ(ReadListNames(db, kindMovie), Expected());

    std::vector<CatalogPage> pages;
    ASSERT_TRUE(ListCatalogPages(db, CDVDMovieQuery(&db), pages));
    Strings printed;
    for (const CatalogPage &page : pages)
        printed.push_back(page.title);
    EXPECT_EQ(printed, Expected());

    // Within one year the titles follow in the same order.
    Strings byYear = DiscList(colYear, true), first;
    for (const std::string &title : Expected())
        if ((std::find(titles.begin(), titles.end(), title) - titles.begin()) % 3 == 0) // the year 1990
            first.push_back(title);
    byYear.resize(first.size());
    EXPECT_EQ(byYear, first);
}

TEST_F(TitleOrderInCollection, TheSettingDecidesWhichWordsAreArticles)
{
    SetTitleArticles({});
    Strings plain = titles;
    std::sort(plain.begin(), plain.end(), [](std::string a, std::string b) {
        for (std::string *s : {&a, &b})
            for (char &c : *s)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return a < b;
    });
    EXPECT_EQ(DiscList(colTitle, true), plain);
    EXPECT_EQ(DiscList(colTitle, true), Expected()); // the key agrees: no article, no change

    SetTitleArticles({"Thief"}); // an odd list still orders as its key
    EXPECT_EQ(ReadListNames(db, kindMovie), Expected());
}

} // namespace

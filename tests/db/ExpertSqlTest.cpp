#include "CatalogueFixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class ExpertSql : public CCatalogueTest {
protected:
    CQuillDatabase::ExpertSqlResult Run(const std::string &text)
    {
        CQuillDatabase::ExpertSqlResult result;
        db.RunExpertSql(text, result);
        return result;
    }
};

TEST_F(ExpertSql, ShowsColumnsAndCellsAsTheViewDoes)
{
    auto people = Run("* FROM person");
    EXPECT_TRUE(people.error.empty()) << people.error;
    EXPECT_EQ(people.columns, (std::vector<std::string>{"personid", "personname"}));
    EXPECT_EQ(people.rows, (Rows{{"1", "Me"}}));

    DiscValues values;
    values.anamorphic = 1;
    values.closedCaption = 0;
    values.releaseDate = COleDateTime(2001, 2, 3);
    values.msrp = 1999;
    db.DVDSet().AddDisc(values);
    auto disc = Run("dvdid, anamorphicallyenhanced, closedcaption, releaseDate, msrp, isbn, 1.5, 'it''s' AS t "
                    "FROM dvd");
    EXPECT_TRUE(disc.error.empty()) << disc.error;
    EXPECT_EQ(disc.columns[7], "t");
    EXPECT_EQ(disc.rows, (Rows{{"1", "true", "false", "2/3/2001", "1999", "?", "1.500000", "it's"}}));

    db.OrderSet().SaveOrder(COleDateTime(2000, 3, 2, 13, 30, 5), 1, 255, "17", me);
    EXPECT_EQ(Run("orderdate FROM [order]").rows, (Rows{{"3/2/2000 1:30:05 PM"}}));
    // The dialect's date literals and wildcards work as everywhere else.
    EXPECT_EQ(Run("COUNT(*) FROM dvd WHERE releaseDate >= #1/1/2001#").rows, (Rows{{"1"}}));
    EXPECT_EQ(Run("languagename FROM language WHERE languagename like 'fr*'").rows, (Rows{{"French"}}));

    auto none = Run("title, year FROM movie");
    EXPECT_TRUE(none.error.empty());
    EXPECT_EQ(none.columns, (std::vector<std::string>{"title", "year"}));
    EXPECT_TRUE(none.rows.empty());
}

TEST_F(ExpertSql, AnEmptyTextAsksForAField)
{
    auto result = Run("");
    EXPECT_TRUE(result.emptyText);
    EXPECT_EQ(result.error, "You must specify a SELECT field!");
}

TEST_F(ExpertSql, RefusesAnythingThatWouldChangeTheFile)
{
    Movie("Heat");
    const std::string before = ReadFileBytes(dir.File("x.dvd"));
    for (const char *text : {"1; DROP TABLE movie", "1; DELETE FROM movie", "1;UPDATE movie SET title='x'",
                             "* FROM movie; INSERT INTO movie (title) VALUES ('x')",
                             "1; ATTACH DATABASE 'other.db' AS other", "1; PRAGMA journal_mode = DELETE",
                             "1; BEGIN", "1; VACUUM", "1 -- a comment\n; CREATE TABLE t (x)",
                             "1; SELECT 2", "1; nonsense"}) {
        SCOPED_TRACE(text);
        auto result = Run(text);
        EXPECT_FALSE(result.error.empty());
        EXPECT_FALSE(result.emptyText);
        EXPECT_TRUE(result.columns.empty());
    }
    EXPECT_EQ(Column("SELECT title FROM movie"), std::vector<std::string>{"Heat"});
    EXPECT_FALSE(db.TableExists("t"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("other.db")));
    EXPECT_EQ(Column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(ReadFileBytes(dir.File("x.dvd")), before);

    EXPECT_EQ(Run("1; DROP TABLE movie").error, "near \"DROP TABLE movie\": only one statement can be run");
    EXPECT_NE(Run("* FROM nowhere").error.find("no such table"), std::string::npos);
    for (const char *text : {"1;", "1; -- done", "1 /* note */ ; ;"})
        EXPECT_EQ(Run(text).rows, (Rows{{"1"}})) << text;
}

} // namespace

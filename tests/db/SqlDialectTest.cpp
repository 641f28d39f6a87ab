/*
 * Tests TranslateDialect and the LIKE matcher, which let statements written with #month/day/year#
 * dates, bracketed names, true and false, and * and ? wildcards run on SQLite. Table-driven cases
 * check the translated text alone. Each test then opens a CSqliteConnection on a temporary file to
 * show that statements are translated on their way in, so the same text runs as written.
 */
#include <gtest/gtest.h>

#include "LikeCases.h"
#include "TempDir.h"
#include "db/SqlDialect.h"
#include "db/SqliteConnection.h"

using namespace quill;

TEST(SqlDialect, DateLiteralsBecomeIsoText)
{
    // Dates read as month/day/year, and text inside quotes, brackets or backticks stays as it is.
    // A doubled quote doesn't end the quoted text, so in the fifth case only the date after the
    // closing quote changes. 2000 is a leap year and 1900 is not, so only one of those two 29
    // Februaries is kept.
    const std::pair<const char *, const char *> cases[] = {
        {"WHERE d < #1/2/1999#", "WHERE d < '1999-01-02'"},
        {"d BETWEEN #12/31/2001# AND #1/1/2002 13:05:09#", "d BETWEEN '2001-12-31' AND '2002-01-01 13:05:09'"},
        {"title = '#1/2/1999#'", "title = '#1/2/1999#'"},
        {"[odd#1/2/1999#name]", "[odd#1/2/1999#name]"},
        {"x = 'it''s #1/2/3#' OR d = #2/3/2004#", "x = 'it''s #1/2/3#' OR d = '2004-02-03'"},
        {"# not a date #", "# not a date #"},
        // Dates no calendar has are names no statement runs with.
        {"#13/1/2000#", "[impossible date #13/1/2000#]"},
        {"d = #2/30/2001#", "d = [impossible date #2/30/2001#]"},
        {"#2/29/1900#, #2/29/2000#, #4/31/01#",
         "[impossible date #2/29/1900#], '2000-02-29', [impossible date #4/31/01#]"},
        {"#1/1/2001 24:00#", "[impossible date #1/1/2001 24:00#]"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TranslateDialect(in), out) << in;

    CTempDir dir;
    CSqliteConnection db;
    ASSERT_TRUE(db.Open(dir.File("d.db"), CDbConnection::openShared, false, true));
    // The bracketed impossible date fails the query as an unknown column, so QueryValue gives null
    // instead of comparing against a wrong date.
    EXPECT_TRUE(db.QueryValue("SELECT '2001-02-28' < #2/30/2001#").IsNull());
    EXPECT_EQ(db.GetErrorText(), "no such column: impossible date #2/30/2001#");
}

TEST(SqlDialect, CommentsPassUnchangedAndQuoteNothing)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/* it's */ d = #1/2/1999#", "/* it's */ d = '1999-01-02'"},
        {"d = #1/2/1999# -- the 'old' one\nOR d = #3/4/2000#",
         "d = '1999-01-02' -- the 'old' one\nOR d = '2000-03-04'"},
        {"1 -- don't\n, #1/2/1999#", "1 -- don't\n, '1999-01-02'"},
        {"/* \"[ */ #1/2/1999#", "/* \"[ */ '1999-01-02'"},
        {"/* #1/2/1999# */ x", "/* #1/2/1999# */ x"},
        {"x -- #1/2/1999#", "x -- #1/2/1999#"},
        {"x /* not closed #1/2/1999#", "x /* not closed #1/2/1999#"},
        {"'--' || #1/2/1999# || '/*'", "'--' || '1999-01-02' || '/*'"},
        {"`odd #1/2/1999# name`, #1/2/1999#", "`odd #1/2/1999# name`, '1999-01-02'"},
        {"a - -#1/2/1999# / *x", "a - -'1999-01-02' / *x"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TranslateDialect(in), out) << in;

    // The same statements run as they read.
    CTempDir dir;
    CSqliteConnection db;
    ASSERT_TRUE(db.Open(dir.File("d.db"), CDbConnection::openShared, false, true));
    ASSERT_TRUE(db.Execute("CREATE TABLE t (d DATETIME)"));
    ASSERT_TRUE(db.Execute("INSERT INTO t VALUES (#1/2/1999#) /* the first 'one' */, -- don't\n(#3/4/2000#)"));
    EXPECT_EQ(db.QueryValue("SELECT count(*) FROM t WHERE d = #3/4/2000# -- it's").AsInt(), 1);
}

TEST(SqlDialect, LikeWildcards)
{
    for (const LikeCase &c : kLikeCases)
        EXPECT_EQ(LikeMatch(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
}

TEST(SqlDialect, LikeRefusesAMatchThatWouldTakeMinutes)
{
    CTempDir dir;
    CSqliteConnection db;
    ASSERT_TRUE(db.Open(dir.File("d.db"), CDbConnection::openShared, false, true));
    // A long run of letters after "*" against a long text of the same
    // letter: every text position retries the whole run.
    const std::string slow = "SELECT printf('%.*c', 1000000, 'a') LIKE '*' || printf('%.*c', 100000, 'a') || 'b'";
    // About a million start positions, each retrying a hundred-thousand-letter run, come to some
    // 10¹¹ steps, so the matcher stops with an error and the query gives null.
    EXPECT_TRUE(db.QueryValue(slow).IsNull());
    EXPECT_NE(db.GetErrorText().find("pattern too complex"), std::string::npos) << db.GetErrorText();
    // Long texts with short runs between the stars are matched as usual.
    EXPECT_EQ(db.QueryValue("SELECT printf('%.*c', 1000000, 'a') || 'b' LIKE '*a*a?b'").AsInt(), 1);
}

// Bracketed names, * in LIKE without regard to case, true and false, and date literals all work
// through plain Execute and QueryValue. A date stored without a time reads back as ISO text with
// no time part.
TEST(SqlDialect, EveryStatementOfAConnectionSpeaksTheDialect)
{
    CTempDir dir;
    CSqliteConnection db;
    ASSERT_TRUE(db.Open(dir.File("d.db"), CDbConnection::openShared, false, true));
    ASSERT_TRUE(db.Execute("CREATE TABLE t (name TEXT, d DATETIME, flag BOOLEAN)"));
    ASSERT_TRUE(db.Execute("INSERT INTO t VALUES ('O''Brien', #3/4/1999#, true), ('Ripley', #5/6/2001#, false)"));
    EXPECT_EQ(db.QueryValue("SELECT name FROM [t] WHERE [name] LIKE 'o*' AND d < #1/1/2000#").AsText(), "O'Brien");
    EXPECT_EQ(db.QueryValue("SELECT name FROM t WHERE flag = false").AsText(), "Ripley");
    EXPECT_EQ(db.QueryValue("SELECT d FROM t WHERE name = 'Ripley'").AsText(), "2001-05-06");
}

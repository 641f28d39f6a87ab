/*
 * Tests RunExpertSql, which takes the text that follows SELECT, runs it against the catalogue, and
 * returns column names plus rows of display strings, or an error. The fixture's Run wraps each
 * call and checks that the returned flag agrees with the error being empty. The tests cover how
 * cells are shown, the refusal of anything but one read statement, the gate on functions, tables
 * and views, and the limits on time, cancellation, memory, result size, value size and column
 * count. A second overload streams rows to a sink.
 */
#include <chrono>

#include "CatalogueFixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class ExpertSql : public CCatalogueTest {
protected:
    // Every call through Run also checks one invariant: success exactly when the error text is
    // empty. The text is printed if they disagree.
    CQuillDatabase::ExpertSqlResult Run(const std::string &text, const ExpertSqlLimits &limits = {})
    {
        CQuillDatabase::ExpertSqlResult result;
        const bool ok = db.RunExpertSql(text, result, limits);
        EXPECT_EQ(ok, result.error.empty()) << text;
        return result;
    }
};

// A statement that never ends by itself.
const char *const kEndless = "count(*) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                             "SELECT i FROM n)";

TEST_F(ExpertSql, ShowsColumnsAndCellsAsTheViewDoes)
{
    // The person table already holds one row, "Me", so the query has a known answer.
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
    // The last column is aliased, so its name is "t" at index 7.
    auto disc = Run("dvdid, anamorphicallyenhanced, closedcaption, releaseDate, msrp, isbn, 1.5, 'it''s' AS t "
                    "FROM dvd");
    EXPECT_TRUE(disc.error.empty()) << disc.error;
    EXPECT_EQ(disc.columns[7], "t");
    // Booleans show as true and false, the date as month/day/year, the unset isbn as "?", and
    // reals with six decimals. The doubled quote in the literal reads back as one.
    EXPECT_EQ(disc.rows, (Rows{{"1", "true", "false", "2/3/2001", "1999", "?", "1.500000", "it's"}}));

    db.OrderSet().SaveOrder(COleDateTime(2000, 3, 2, 13, 30, 5), 1, 255, "17", me);
    // A time of day shows on a 12-hour clock: 13:30:05 becomes 1:30:05 PM.
    EXPECT_EQ(Run("orderdate FROM [order]").rows, (Rows{{"3/2/2000 1:30:05 PM"}}));
    // The dialect's date literals and wildcards work as everywhere else.
    EXPECT_EQ(Run("COUNT(*) FROM dvd WHERE releaseDate >= #1/1/2001#").rows, (Rows{{"1"}}));
    // like takes * as its wildcard and ignores letter case, so 'fr*' finds French.
    EXPECT_EQ(Run("languagename FROM language WHERE languagename like 'fr*'").rows, (Rows{{"French"}}));

    // An empty result still reports the selected column names.
    auto none = Run("title, year FROM movie");
    EXPECT_TRUE(none.error.empty());
    EXPECT_EQ(none.columns, (std::vector<std::string>{"title", "year"}));
    EXPECT_TRUE(none.rows.empty());
}

TEST_F(ExpertSql, AnEmptyTextAsksForAField)
{
    auto result = Run("");
    EXPECT_TRUE(result.emptyText);
    // An empty text sets emptyText and gives this fixed message, not an engine error.
    EXPECT_EQ(result.error, "You must specify a SELECT field!");
}

TEST_F(ExpertSql, RefusesAnythingThatWouldChangeTheFile)
{
    Movie("Heat");
    // Every text adds a second statement after ';'. Even "1; SELECT 2" and plain nonsense are
    // refused, so the rule is one statement only, whatever its kind.
    for (const char *text : {"1; DROP TABLE movie", "1; DELETE FROM movie", "1;UPDATE movie SET title='x'",
                             "* FROM movie; INSERT INTO movie (title) VALUES ('x')",
                             "1; ATTACH DATABASE 'other.db' AS other", "1; PRAGMA journal_mode = DELETE", "1; BEGIN",
                             "1; VACUUM", "1 -- a comment\n; CREATE TABLE t (x)", "1; SELECT 2", "1; nonsense"}) {
        SCOPED_TRACE(text);
        auto result = Run(text);
        EXPECT_FALSE(result.error.empty());
        EXPECT_FALSE(result.emptyText);
        EXPECT_TRUE(result.columns.empty());
    }
    // Nothing took effect: the movie is unchanged and table t was never made.
    EXPECT_EQ(Column("SELECT title FROM movie"), std::vector<std::string>{"Heat"});
    EXPECT_FALSE(db.Connection().TableExists("t"));
    // An unknown table is named in the error.
    EXPECT_NE(Run("* FROM nowhere").error.find("nowhere"), std::string::npos);
    // Only bare semicolons and comments may follow the one statement; each of these still returns
    // the row "1".
    for (const char *text : {"1;", "1; -- done", "1 /* note */ ; ;"})
        EXPECT_EQ(Run(text).rows, (Rows{{"1"}})) << text;
}

// What the engine of a file does with the statements: the file itself, its
// own settings and its own gate of functions and tables.
class ExpertSqlFileOnly : public ExpertSql {};

TEST_F(ExpertSqlFileOnly, TheFileStaysAsItWasAndTheRefusalSaysWhere)
{
    Movie("Heat");
    // The file's bytes are taken before the refusals and compared after them, so any write at all
    // would show.
    const std::string before = ReadFileBytes(dir.File("x.dvd"));
    for (const char *text : {"1; ATTACH DATABASE 'other.db' AS other", "1; PRAGMA journal_mode = DELETE", "1; VACUUM"})
        EXPECT_FALSE(Run(text).error.empty()) << text;
    EXPECT_FALSE(std::filesystem::exists(dir.File("other.db")));
    EXPECT_EQ(Column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(ReadFileBytes(dir.File("x.dvd")), before);
    // The refusal quotes the text after the first statement.
    EXPECT_EQ(Run("1; DROP TABLE movie").error, "near \"DROP TABLE movie\": only one statement can be run");
    EXPECT_NE(Run("* FROM nowhere").error.find("no such table"), std::string::npos);
}

TEST_F(ExpertSqlFileOnly, CallsOnlyTheOrdinaryFunctionsAndReadsOnlyTheFilesTables)
{
    Movie("Heat", "1995");
    Movie("Alien", "1979");
    ASSERT_TRUE(db.Connection().Execute("CREATE VIEW titles AS SELECT title FROM movie"));
    ASSERT_TRUE(db.Connection().Execute("CREATE VIRTUAL TABLE notes USING fts4(body)"));
    // Views of the file run under the same gate as the statement itself.
    ASSERT_TRUE(db.Connection().Execute("CREATE VIEW pairs AS SELECT * FROM json_each('[1, 2]')"));
    // Each of these views reaches a function or table that the user's statements may not use
    // directly.
    ASSERT_TRUE(db.Connection().Execute("CREATE VIEW counted AS SELECT 1 AS one FROM json_each('[1, 2]')"));
    ASSERT_TRUE(db.Connection().Execute("CREATE VIEW listed AS SELECT count(*) AS n FROM pragma_table_list"));
    ASSERT_TRUE(db.Connection().Execute("CREATE VIEW made AS SELECT length(zeroblob(3)) AS z"));
    const std::pair<const char *, const char *> allowed[] = {
        {"abs(-1), coalesce(NULL, 2), ifnull(NULL, 3), nullif(1, 2), iif(1, 'y', 'n'), typeof(1.5)", "1|2|3|1|y|real"},
        {"length('abc'), lower('A'), upper('a'), substr('abc', 2), trim(' x '), replace('ab', 'b', 'c'), "
         "instr('abc', 'c'), round(1.26, 1), printf('%03d', 5)",
         "3|a|A|bc|x|ac|3|1.300000|005"},
        {"date('2001-02-03', '+1 day'), strftime('%Y', #2/3/2001#), julianday('2000-01-01') > 0", "2001-02-04|2001|1"},
        {"count(*), sum(year), min(title), max(title), total(year), group_concat(title, '+') FROM "
         "(SELECT * FROM movie ORDER BY title)",
         "2|3974|Alien|Heat|3974.000000|Alien+Heat"},
        {"title, row_number() OVER (ORDER BY title DESC) FROM titles ORDER BY 2", "Heat|1"},
        {"max(i) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) SELECT i FROM n)",
         "5"},
        {"count(*) FROM sqlite_master WHERE name = 'movie'", "1"},
    };
    for (const auto &[text, first] : allowed) {
        auto result = Run(text);
        ASSERT_TRUE(result.error.empty()) << text << ": " << result.error;
        ASSERT_FALSE(result.rows.empty()) << text;
        std::string joined;
        // The first cell gets no separator, so a row of "1" and "2" joins to "1|2".
        for (const std::string &cell : result.rows[0])
            joined += (joined.empty() ? "" : "|") + cell;
        EXPECT_EQ(joined, first) << text;
    }
    for (const char *text : {"load_extension('/nowhere/lib.so')",
                             "zeroblob(10)",
                             "fts3_tokenizer('simple')",
                             "json('[1]')",
                             "'[1]' -> '$[0]'",
                             "sqlite_version()",
                             "last_insert_rowid()",
                             "* FROM notes",
                             "* FROM pragma_table_info('movie')",
                             "count(*) FROM json_each('[1, 2]')",
                             "count(*) FROM dbstat",
                             "* FROM sqlite_stmt",
                             "snippet(notes) FROM notes WHERE notes MATCH 'x'",
                             "* FROM pairs",
                             "count(*) FROM pairs",
                             "* FROM counted",
                             "count(*) FROM counted",
                             "* FROM listed",
                             "* FROM made",
                             "count(*) FROM made",
                             "1 FROM json_each('[1]')"}) {
        auto result = Run(text);
        EXPECT_FALSE(result.error.empty()) << text;
        EXPECT_TRUE(result.columns.empty() && result.rows.empty()) << text;
    }
    // The message names the refused function.
    EXPECT_EQ(Run("zeroblob(10)").error, "not authorized to use function: zeroblob");
    // The program's own statements are not held to the user's gate.
    EXPECT_EQ(db.Connection().QueryValue("SELECT length(zeroblob(10))").AsInt(), 10);
}

TEST_F(ExpertSqlFileOnly, StopsAStatementThatPassesALimitAndSaysWhich)
{
    Movie("Heat");
    ExpertSqlLimits time;
    time.timeLimit = std::chrono::milliseconds(200);
    // A 200 ms limit is shown in the message as 0.2 s.
    EXPECT_EQ(Run(kEndless, time).error, "The statement ran past its time limit of 0.2 s and was stopped.");

    ExpertSqlLimits cancel;
    int asked = 0;
    // The callback is asked repeatedly and answers yes only on its fifth call. asked ending at 5
    // shows the run stopped on that answer and asked no more.
    cancel.cancelled = [&asked] { return ++asked == 5; };
    EXPECT_EQ(Run(kEndless, cancel).error, "The statement was cancelled.");
    EXPECT_EQ(asked, 5);

    // One row of forty texts of a megabyte each.
    std::string wide;
    for (int i = 0; i < 40; ++i)
        wide += std::string(i ? ", " : "") + "printf('%.*c', 1000000, 'x')";
    ExpertSqlLimits memory;
    // 8 << 20 is 8388608 bytes, the "8 MB" of the message; the forty texts need about 40 MB.
    memory.memoryBytes = 8 << 20;
    EXPECT_EQ(Run(wide, memory).error, "The statement needed more than 8 MB of memory and was stopped.");

    ExpertSqlLimits result;
    // 1 << 20 is 1048576 bytes, while 100 rows of 20000 characters make about 2000000. With the
    // default limits all 100 rows come back.
    result.resultBytes = 1 << 20;
    const std::string rows = "printf('%.*c', 20000, 'x') FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                             "SELECT i + 1 FROM n WHERE i < 100) SELECT i FROM n)";
    auto cut = Run(rows, result);
    EXPECT_EQ(cut.error, "The result is larger than 1 MB; the statement was stopped.");
    // No partial rows are kept in the result when it is cut.
    EXPECT_TRUE(cut.rows.empty());
    EXPECT_EQ(Run(rows).rows.size(), 100u);

    // The rows a sink was given before the stop come with the failure.
    CQuillDatabase::ExpertSqlSink sink;
    size_t seen = 0;
    sink.row = [&seen](const std::vector<std::string> &) {
        ++seen;
        return true;
    };
    std::string error;
    // The sink is handed rows as they come, so seen below 100 shows the stop came partway through
    // the result.
    EXPECT_FALSE(db.RunExpertSql(rows, sink, error, result));
    EXPECT_LT(seen, 100u);
    EXPECT_FALSE(error.empty());

    // A value of two megabytes, by default over the limit.
    const std::string big = "length(hex(printf('%.*c', 1000000, 'x')))";
    EXPECT_EQ(Run(big).error, "string or blob too big");
    // The connection is as it was for the program's own statements.
    EXPECT_EQ(db.Connection().QueryValue("SELECT " + big).AsInt(), 2000000);
    EXPECT_EQ(Run("title FROM movie").rows, (Rows{{"Heat"}}));
}

// Thirty calls of 100000 characters each; the callback answers yes on its third ask, so the run
// stops before the row is complete.
TEST_F(ExpertSqlFileOnly, ARowOfCostlyCallsIsBoundedCallByCall)
{
    // Stop is asked before each call of a function that makes large values,
    // not only once the whole row is made.
    std::string row;
    for (int i = 0; i < 30; ++i)
        row += std::string(i ? ", " : "") + "length(printf('%.*c', 100000, 'x'))";
    ExpertSqlLimits cancel;
    int asked = 0;
    cancel.cancelled = [&asked] { return ++asked == 3; };
    EXPECT_EQ(Run(row, cancel).error, "The statement was cancelled.");
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(Run(row).rows.at(0).at(29), "100000");

    // A repeat count no value can hold is refused before any repeat is made.
    for (const char *text : {"length(printf('%.*c', 2147483647, 'x'))", "length(format('%5.2147483647c', 'x'))",
                             "length(printf('%d%.*c', 1, -2147483647, 'x'))", "length(randomblob(2000000))",
                             "length(replace('ab', 'b', printf('%.*c', 600000, 'x') || printf('%.*c', 600000, 'x')))"})
        EXPECT_EQ(Run(text).error, "string or blob too big") << text;
    // These formats are ordinary and run: %5.3c repeats 'y' three times in a width of five, giving
    // "  yyy"; %.2f rounds 1.234 to 1.23; %% is a literal percent sign.
    EXPECT_EQ(
        Run("printf('%5.3c|%s|%.2f|%%', 'y', 'z', 1.234), hex('a'), quote('it''s'), replace('aXb', 'X', '-')").rows,
        (Rows{{"  yyy|z|1.23|%", "61", "'it''s'", "a-b"}}));
    // A search of a large text for a large needle is refused, a plain one runs.
    EXPECT_EQ(Run("instr(printf('%.*c', 1000000, 'a'), printf('%.*c', 500000, 'a') || 'b')").error,
              "instr() texts too long to compare");
    // A million 'a' followed by 'b' holds "ab" starting at 1-based position 1000000.
    EXPECT_EQ(Run("instr(printf('%.*c', 1000000, 'a') || 'b', 'ab')").rows, (Rows{{"1000000"}}));

    // The number of result columns is bounded, so is what one row makes
    // (a row of randomblob(1000000) stays under 100 MB).
    std::string blobs, ones;
    for (int i = 0; i < 101; ++i) {
        blobs += std::string(i ? ", " : "") + "randomblob(1000000)";
        ones += std::string(i ? ", " : "") + "1";
    }
    // The default bound on result columns is below 101, so this is refused.
    EXPECT_EQ(Run(blobs).error, "too many columns in result set");
    ExpertSqlLimits wide;
    wide.columns = 101;
    // Raising the bound to 101 lets the same count of columns through when each value is small.
    EXPECT_EQ(Run(ones, wide).columns.size(), 101u);
}

} // namespace

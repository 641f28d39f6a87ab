#include <gtest/gtest.h>

#include "db/PgDialect.h"

using namespace quill;

TEST(PgDialect, StatementsBecomeTheServersDialect)
{
    const std::pair<const char *, const char *> cases[] = {
        // Parameters are numbered; a "?" in text or a name stays.
        {"SELECT a FROM t WHERE b = ? AND c = '?' AND [d?] = ?",
         "SELECT a FROM t WHERE b = $1 AND c = '?' AND \"d?\" = $2"},
        // Names keep to the lower case the server's tables use.
        {"SELECT [dvd].[releaseDate], \"Title\" FROM [DVD]", "SELECT \"dvd\".\"releasedate\", \"title\" FROM \"dvd\""},
        {"SELECT x FROM t WHERE a = true OR b = false", "SELECT x FROM t WHERE a = 1 OR b = 0"},
        {"SELECT ifnull(a, 'x') FROM t WHERE d < #1/2/1999#", "SELECT coalesce(a, 'x') FROM t WHERE d < '1999-01-02'"},
        {"SELECT group_concat(a || ':' || ifnull(b, '')) FROM t",
         "SELECT string_agg((a || ':' || coalesce(b, ''))::text, ',') FROM t"},
        {"SELECT group_concat(f(a, b), '|'), group_concat(DISTINCT c) FROM t",
         "SELECT string_agg((f(a, b))::text, '|'), string_agg(DISTINCT (c)::text, ',') FROM t"},
        // A subquery in FROM gets the alias the server insists on.
        {"SELECT n FROM (SELECT n FROM t ORDER BY n)",
         "SELECT n FROM (SELECT n FROM t ORDER BY quill_key(n) NULLS FIRST) AS quill_from1"},
        {"SELECT n FROM (SELECT n FROM t) x WHERE n > 1", "SELECT n FROM (SELECT n FROM t) x WHERE n > 1"},
        {"SELECT count(*) FROM (SELECT 1) WHERE 1 = 1", "SELECT count(*) FROM (SELECT 1) AS quill_from1 WHERE 1 = 1"},
        {"SELECT (1 + 2) * ?", "SELECT (1 + 2) * $1"},
        // Distinct rows sorted by an expression of what they show.
        {"SELECT DISTINCT [title] FROM movie WHERE x = 1 ORDER BY lower([title]) LIMIT 3",
         "SELECT \"title\" FROM movie WHERE x = 1 GROUP BY \"title\" ORDER BY quill_key(lower(\"title\")) NULLS FIRST "
         "LIMIT 3"},
        {"SELECT DISTINCT count(a) FROM t ORDER BY 1", "SELECT DISTINCT count(a) FROM t ORDER BY 1 NULLS FIRST"},
        // Sorted by an expression of a name the select list gives.
        {"SELECT o.a AS due, b FROM t o WHERE c = ?2 OR d = ?2 ORDER BY due IS NULL, due LIMIT 5",
         "SELECT * FROM (SELECT o.a AS due, b FROM t o WHERE c = $2 OR d = $2 ) AS quill_sorted ORDER BY "
         "quill_key(due IS NULL) NULLS FIRST, quill_key(due) NULLS FIRST LIMIT 5"},
        {"SELECT a AS x FROM t ORDER BY x, t.b",
         "SELECT a AS x FROM t ORDER BY x NULLS FIRST, quill_key(t.b) NULLS FIRST"},
        // Empty values sort first, as on a file.
        {"SELECT a FROM t ORDER BY a DESC, b COLLATE NOCASE, c NULLS LAST, row_number() OVER (ORDER BY d)",
         "SELECT a FROM t ORDER BY quill_key(a) DESC NULLS LAST, quill_key(b COLLATE NOCASE) NULLS FIRST, "
         "quill_key(c) NULLS LAST, quill_key(row_number() OVER (ORDER BY quill_key(d) NULLS FIRST)) NULLS FIRST"},
        // Bounds of texts compare by bytes, letter case aside, as texts sort.
        {"SELECT 1 FROM movie WHERE a = 1 AND [movie].[title] COLLATE NOCASE >= 'the!' AND title COLLATE NOCASE < 'x' "
         "AND title COLLATE NOCASE = 'y'",
         "SELECT 1 FROM movie WHERE a = 1 AND quill_key(\"movie\".\"title\") >= quill_key('the!') AND "
         "quill_key(title) < quill_key('x') AND title COLLATE NOCASE = 'y'"},
        // Comments and the text in them pass as they are.
        {"SELECT 1 -- don't [X] ?\n", "SELECT 1 -- don't [X] ?"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TranslateForPostgres(in).sql, out) << in;
}

TEST(PgDialect, RowidIsTheTablesKey)
{
    const std::pair<const char *, const char *> cases[] = {
        // A table with an auto-increment key: rowid is that key.
        {"DELETE FROM \"actor\" WHERE rowid = ?", "DELETE FROM \"actor\" WHERE \"actorid\" = $1"},
        // A table without one has the "rowid" column of its own.
        {"SELECT rowid, \"dvdid\" FROM \"dvdmovie\" WHERE rowid > ?",
         "SELECT \"rowid\", \"dvdid\" FROM \"dvdmovie\" WHERE \"rowid\" > $1"},
        // Qualified by table or alias.
        {"SELECT m.rowid, d.rowid FROM movie m JOIN dvdmovie AS d ON d.movieid = m.movieid",
         "SELECT m.\"movieid\", d.\"rowid\" FROM movie m JOIN dvdmovie AS d ON d.movieid = m.movieid"},
        {"UPDATE [dvd] SET [title] = ? WHERE rowid = ?", "UPDATE \"dvd\" SET \"title\" = $1 WHERE \"dvdid\" = $2"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TranslateForPostgres(in).sql, out) << in;
}

TEST(PgDialect, InsertsAnswerTheirKeyAndNameTheTableTheyWrite)
{
    PgStatementText insert =
        TranslateForPostgres("INSERT OR IGNORE INTO \"actor\" (\"actorname\", rowid) VALUES (?, ?)");
    EXPECT_EQ(insert.sql, "INSERT INTO \"actor\" (\"actorname\", \"actorid\") VALUES ($1, $2) ON CONFLICT DO NOTHING "
                          "RETURNING \"actorid\"");
    EXPECT_TRUE(insert.returnsRowid);
    EXPECT_EQ(insert.parameters, 2);
    EXPECT_EQ(insert.writes, "actor");

    const PgStatementText update = TranslateForPostgres("UPDATE [Movie] SET title = ? WHERE movieid = ?;  ");
    EXPECT_EQ(update.sql, "UPDATE \"movie\" SET title = $1 WHERE movieid = $2");
    EXPECT_FALSE(update.returnsRowid);
    EXPECT_EQ(update.writes, "movie");

    // A table the collection does not have: no key to answer.
    const PgStatementText other = TranslateForPostgres("INSERT INTO scratch VALUES (?)");
    EXPECT_FALSE(other.returnsRowid);
    EXPECT_EQ(other.writes, "");

    // Several statements: numbered on, nothing added.
    const PgStatementText two =
        TranslateForPostgres("DELETE FROM actor WHERE actorid = ?; INSERT INTO actor VALUES (?)");
    EXPECT_EQ(two.sql, "DELETE FROM actor WHERE actorid = $1; INSERT INTO actor VALUES ($2)");
    EXPECT_FALSE(two.returnsRowid);
    EXPECT_EQ(two.writes, "");
    EXPECT_EQ(TranslateForPostgres("SELECT 1").writes, "");
}

TEST(PgDialect, UserStatementsStayWithinTheCollection)
{
    const auto allowed = [](const char *name) { return std::string(name) == "count" || std::string(name) == "lower"; };
    const std::pair<const char *, const char *> cases[] = {
        {"SELECT count(*) FROM actor WHERE actorid IN (SELECT 1) AND lower(actorname) LIKE 'a*'", ""},
        {"SELECT 1; ", ""},
        {"SELECT 1; SELECT 2", "only one statement can be run"},
        {"SELECT pg_terminate_backend(1)", "no such table or function: pg_terminate_backend"},
        {"SELECT * FROM pg_stat_activity", "no such table or function: pg_stat_activity"},
        {"SELECT * FROM information_schema.tables", "no such table or function: information_schema"},
        {"SELECT set_config('a', 'b', false)", "no such function: set_config"},
        {"SELECT \"lo_import\" ('x')", "no such function: lo_import"}, // quoted, still a call
        {"SELECT 'pg_x(' || 'set_config('", ""},
        {"SELECT 1 ; ; -- done", ""},
        {"SELECT 1 ; ; SELECT 2", "only one statement can be run"},
        // Names of a WITH query's or an alias's columns are no calls; a call
        // given a name is still one.
        {"SELECT count(i) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n)", ""},
        {"SELECT count(*) FROM (WITH m(i) AS MATERIALIZED (SELECT 1) SELECT i FROM m) AS t(x)", ""},
        {"SELECT * FROM actor, set_config('a', 'b', false) AS (x text)", "no such function: set_config"},
        {"SELECT count(*), lo_import('/etc/passwd') AS x", "no such function: lo_import"},
    };
    for (const auto &[sql, problem] : cases)
        EXPECT_EQ(PgUserStatementProblem(sql, +allowed), problem) << sql;
}

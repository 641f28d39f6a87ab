// The collection's statements for a PostgreSQL server. Statements arrive in
// the collection's dialect (SqlDialect.h); here they become PostgreSQL's:
// "?" parameters numbered ($1, $2...), bracketed and quoted names in the lower
// case the server's tables use, true/false as the 1/0 the Yes/No columns
// hold, ifnull as coalesce, group_concat as string_agg, INSERT OR IGNORE as
// ON CONFLICT DO NOTHING, an alias for every subquery in FROM, and rowid as
// the table's own row key. What a translation cannot express (like(),
// instr, typeof, iif, the NOCASE collation) the server collection carries as
// functions of its own, made with its tables (PgSchemaSql).
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>
#include <vector>

#include "db/Schema.h"

namespace quill {

struct PgStatementText {
    std::string sql;
    int parameters = 0;
    // An INSERT given "RETURNING <row key>": the rows it answers are the new
    // rows' keys (for LastInsertRowid), not results of the statement.
    bool returnsRowid = false;
    // The table an INSERT, UPDATE or DELETE writes (of a single statement),
    // in lower case; empty for other statements.
    std::string writes;
    // One statement that changes rows (INSERT, UPDATE, DELETE).
    bool changesRows = false;
};

PgStatementText TranslateForPostgres(const std::string &sql);

// Why a statement a user typed may not run on a server collection, or
// empty: it must be one statement; it may call only the functions
// `allowed` accepts (and the forms of the language that look like calls);
// it may not name the server's own catalogues.
std::string PgUserStatementProblem(const std::string &sql, bool (*allowed)(const char *name));

// The column that stands for rowid in a table on the server: the table's
// auto-increment key, or the "rowid" column added to tables without one.
std::string PgRowidColumn(const TableDesc &table);

// The column definition in the server's types.
std::string PgColumnDefinition(const FieldDesc &field);

// Every statement that makes a new, empty collection in an empty database:
// the collation and functions the translated statements use, the tables of
// the current schema, their indexes, and the row keys' counters.
std::vector<std::string> PgSchemaSql();

// Settings every session on a server collection runs with (the search path
// that makes the collection's functions win over the server's own).
const char *PgSessionSettingsSql();

} // namespace quill

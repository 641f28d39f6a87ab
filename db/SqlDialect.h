// The statement dialect the collection speaks: bracketed names, "*" and "?"
// as LIKE wildcards, dates as #month/day/year#, true/false. SQLite takes the
// bracketed names and true/false as they are; the date literals are turned
// into ISO text here and LIKE is replaced per connection.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>

struct sqlite3;

namespace quill {

// Rewrites every #m/d/y# (optionally "#m/d/y h:mm[:ss]#") date literal outside
// quoted text and bracketed names into an ISO text literal ('yyyy-mm-dd'). A
// literal of a date that does not exist (#2/30/2001#, #1/1/2001 25:00#)
// becomes the name [impossible date #2/30/2001#], which no statement can
// run with ("no such column: impossible date #2/30/2001#").
std::string TranslateDialect(const std::string &sql);

// A text as a literal of the dialect: single quotes around it, inner quotes
// doubled.
std::string SqlQuote(const std::string &text);

// A text placed inside a quoted like() pattern: quotes doubled and the
// wildcard characters bracketed ("[*]"), so that it matches only itself.
std::string LikePatternText(const std::string &text);

// A name (of a table, a column, an index) as the dialect quotes one: double
// quotes around it, inner double quotes doubled.
std::string SqlQuoteName(const std::string &name);

// Installs like(pattern, text) and like(pattern, text, escape) on a connection:
// "*" matches any run, "?" one character, "#" one digit; "%" and "_" are
// plain characters; letters of every script match without regard to case.
// Also puts the engine's functions that make or search large values under
// the bounds of BoundedFunctions.h.
bool InstallDialect(sqlite3 *db);

// The matcher behind like(), exposed for tests and for in-memory filtering.
bool LikeMatch(const std::string &pattern, const std::string &text);

// Case folding used by like() and by name comparison: the Unicode simple
// case folding of every character of a UTF-8 text.
std::string FoldCase(const std::string &text);

} // namespace quill

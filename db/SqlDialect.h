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
// quoted text and bracketed names into an ISO text literal ('yyyy-mm-dd').
std::string TranslateDialect(const std::string &sql);

// A text as a literal of the dialect: single quotes around it, inner quotes
// doubled.
std::string SqlQuote(const std::string &text);

// Installs like(pattern, text) and like(pattern, text, escape) on a connection:
// "*" matches any run, "?" one character, "#" one digit; "%" and "_" are
// plain characters; letters match without regard to case (Latin letters
// including accented ones).
bool InstallDialect(sqlite3 *db);

// The matcher behind like(), exposed for tests and for in-memory filtering.
bool LikeMatch(const std::string &pattern, const std::string &text);

// Case folding used by like(): lower-cases ASCII and the Latin-1 and
// Latin Extended-A letters of a UTF-8 text.
std::string FoldCase(const std::string &text);

} // namespace quill

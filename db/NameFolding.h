// Names compare without regard to letter case. The name columns' NOCASE
// collation folds ASCII letters only, which keeps the file readable by any
// SQLite tool; names with letters beyond ASCII ("Émile", "émile") are found
// by a scan of the few index entries that can match, compared with the
// program's own case folding.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quill {

// Whether the text holds anything beyond ASCII: only such a name can equal
// a stored one that the NOCASE comparison calls different.
bool HasNonAscii(const std::string &text);

// The same name for the program: equal after FoldCase.
bool SameName(const std::string &a, const std::string &b);

// Half-open ranges [first, second) of a NOCASE name column that hold every
// name equal to `name` after folding: the name's ASCII start followed by
// each letter-case form of its first non-ASCII character.
std::vector<std::pair<std::string, std::string>> FoldedNameRanges(const std::string &name);

} // namespace quill

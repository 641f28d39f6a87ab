// The disc list's filter field: what the user typed narrows the shown discs
// to those whose title, alternative (original) title, cast or director
// contains every word of it, letter case ignored. An empty or blank text
// narrows nothing.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>
#include <vector>

namespace quill {

// The words of the typed text: split at blanks, empty ones left out.
std::vector<std::string> NarrowingWords(const std::string &typed);

// The condition on the [movie] table of a disc query (in the collection's
// dialect, ready for a WHERE ... AND), or "" when the text holds no word.
// Typed wildcards and quotes match only themselves.
std::string NarrowingCondition(const std::string &typed);

} // namespace quill

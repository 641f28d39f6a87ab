// UTF-8 decoding and encoding of single code points, and Unicode simple case
// folding: what comparing names and matching like() without regard to letter
// case rests on, for every script that has letter case.
//
// Errors: none; malformed bytes are taken as themselves and nothing throws.
#pragma once

#include <cstddef>
#include <string>

#include "filter/TextUtil.h"

namespace quill {

// Decodes one UTF-8 sequence at text[i] and moves i past it; a malformed or
// cut byte comes back as itself (one byte), so a loop over any bytes ends.
char32_t NextCodePoint(const std::string &text, size_t &i);

// One encoder of UTF-8 for the whole program.
using quilltext::AppendUtf8;

// The simple case folding of one code point (status C and S of the Unicode
// case folding data, version 15): one code point for one, so folded texts
// compare position by position. ASCII, the bulk of every collection, is
// folded in line.
char32_t SimpleCaseFoldBeyondAscii(char32_t cp);
inline char32_t SimpleCaseFold(char32_t cp)
{
    if (cp < 0x80)
        return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    return SimpleCaseFoldBeyondAscii(cp);
}

// Calls visit(from, to) for every code point beyond ASCII that folding
// changes, in code point order.
template <class Visit>
void ForEachCaseFold(Visit visit);

namespace detail {
struct CaseFoldRange {
    char32_t first, last; // every stride-th code point of [first, last]
    int delta;            // what folding adds to each
    char32_t stride;
};
extern const CaseFoldRange kCaseFoldRanges[];
extern const size_t kCaseFoldRangeCount;
} // namespace detail

template <class Visit>
void ForEachCaseFold(Visit visit)
{
    for (size_t r = 0; r < detail::kCaseFoldRangeCount; ++r) {
        const detail::CaseFoldRange &range = detail::kCaseFoldRanges[r];
        for (char32_t cp = range.first; cp <= range.last; cp += range.stride)
            visit(cp, static_cast<char32_t>(static_cast<int>(cp) + range.delta));
    }
}

} // namespace quill

// The order the program lists titles in, written out by hand for the raw
// sides of the benchmarks: a leading "The", "A" or "An" (the default
// articles) does not count, letter case neither.
#pragma once

#define QUILL_BENCH_TITLE_ORDER(column)                                                                                \
    "(CASE WHEN length(" column ") > 4 AND lower(substr(" column ", 1, 4)) = 'the ' THEN substr(" column ", 5) "       \
    "WHEN length(" column ") > 2 AND lower(substr(" column ", 1, 2)) = 'a ' THEN substr(" column ", 3) "               \
    "WHEN length(" column ") > 3 AND lower(substr(" column ", 1, 3)) = 'an ' THEN substr(" column ", 4) "              \
    "ELSE " column " END) COLLATE NOCASE"

inline constexpr const char kBenchTitleOrder[] = QUILL_BENCH_TITLE_ORDER("movie.title");

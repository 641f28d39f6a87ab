#!/bin/sh
# quillctl sql prints a result table, and refuses any text that would change
# the collection, leaving it as it was.
set -u
quillctl=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$quillctl" create "$dir/x.dvd" >/dev/null || fail "create"

"$quillctl" sql "$dir/x.dvd" "COUNT(*) FROM movie" >"$dir/out" 2>"$dir/err" || fail "count: $(cat "$dir/err")"
[ "$(sed -n 1p "$dir/out")" = "COUNT(*)" ] || fail "header: $(cat "$dir/out")"
[ "$(sed -n 2p "$dir/out")" = "0" ] || fail "count: $(cat "$dir/out")"
[ "$(wc -l <"$dir/out")" -eq 2 ] || fail "lines: $(cat "$dir/out")"

"$quillctl" sql "$dir/x.dvd" "languageid, languagename FROM language WHERE languageid <= 2" >"$dir/out" || fail "languages"
printf 'languageid\tlanguagename\n1\tEnglish\n2\tSpanish\n' | cmp -s - "$dir/out" || fail "table: $(cat "$dir/out")"

if "$quillctl" sql "$dir/x.dvd" "1; DROP TABLE movie" >"$dir/out" 2>"$dir/err"; then
    fail "the drop was not refused"
fi
[ -s "$dir/err" ] || fail "no error text"
[ ! -s "$dir/out" ] || fail "output for a refused text: $(cat "$dir/out")"
"$quillctl" sql "$dir/x.dvd" "name FROM sqlite_master WHERE type = 'table' AND name = 'movie'" >"$dir/out" ||
    fail "schema query"
[ "$(sed -n 2p "$dir/out")" = "movie" ] || fail "movie is gone"

"$quillctl" sql "$dir/x.dvd" "" 2>"$dir/err" && fail "an empty text ran"
grep -q "You must specify a SELECT field!" "$dir/err" || fail "empty text message: $(cat "$dir/err")"
echo ok

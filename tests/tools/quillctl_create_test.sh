#!/bin/sh
# quillctl create makes a collection the stock sqlite3 shell reads and finds
# sound; quillctl info and upgrade answer on it; bad calls fail clearly.
set -u
quillctl=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

x="$dir/x.dvd"
"$quillctl" create "$x" >/dev/null || fail "create"
[ "$(sqlite3 "$x" "PRAGMA integrity_check")" = "ok" ] || fail "integrity"
[ "$(sqlite3 "$x" "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")" = "50" ] ||
    fail "table count"
[ -z "$(sqlite3 "$x" "SELECT name FROM sqlite_master WHERE name = 'movierating'")" ] || fail "movierating"
[ -z "$(sqlite3 "$x" "SELECT name FROM pragma_table_info('movie') WHERE name = 'directorid'")" ] || fail "directorid"
[ "$(sqlite3 "$x" "SELECT group_concat(formatname || ' ' || formatid, ', ') FROM (SELECT * FROM format ORDER BY formatid)")" = \
  "DVD 0, Laserdisc 1, VHS 2, VCD 3, Blu-ray 4, 4K UHD 5" ] || fail "formats"
[ "$(sqlite3 "$x" "SELECT count(*) FROM disctype")" = "5" ] || fail "disc types"
[ "$(sqlite3 "$x" "SELECT count(*) FROM store")" = "12" ] || fail "vendors"
[ "$(sqlite3 "$x" "SELECT count(*) FROM priority")" = "4" ] || fail "priorities"
[ "$(sqlite3 "$x" "SELECT value FROM quillversion WHERE key = 'version'")" = "3" ] || fail "version"

"$quillctl" info "$x" >"$dir/out" || fail "info"
grep -q "^schema version	3$" "$dir/out" || fail "info version: $(cat "$dir/out")"
grep -q "^store	12$" "$dir/out" || fail "info rows: $(cat "$dir/out")"
"$quillctl" upgrade "$x" >"$dir/out" || fail "upgrade of a current file"
grep -q "Upgrade database" "$dir/out" && fail "a current file was offered an upgrade"

"$quillctl" info "$dir/missing.dvd" 2>/dev/null && fail "info on a missing file"
echo "not a collection" >"$dir/text.dvd"
"$quillctl" upgrade "$dir/text.dvd" >"$dir/out" 2>&1 && fail "upgrade of a text file"
grep -q "Could not open file $dir/text.dvd" "$dir/out" || fail "text file message: $(cat "$dir/out")"
[ "$(cat "$dir/text.dvd")" = "not a collection" ] || fail "text file changed"
"$quillctl" frobnicate 2>"$dir/err"; [ $? -eq 2 ] || fail "unknown command status"
grep -q "usage" "$dir/err" || fail "unknown command usage"
echo ok

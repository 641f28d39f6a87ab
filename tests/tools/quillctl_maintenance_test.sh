#!/bin/sh
# quillctl cleanup, compact and repair on a collection as a user keeps one:
# the clean-up lists and deletes unused rows, compaction reports the sizes
# and leaves the backup, repair finds a sound file sound.
set -u
quillctl=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

x="$dir/x.dvd"
"$quillctl" create "$x" >/dev/null || fail "create"
"$quillctl" cleanup "$x" >"$dir/out" || fail "cleanup preview"
[ "$(cat "$dir/out")" = "Everything looks good." ] || fail "new file: $(cat "$dir/out")"

# Unused names, and deleted rows for compaction to give back, written with
# the stock shell.
sqlite3 "$x" "INSERT INTO actor (actorname) VALUES ('Nobody O''Brien');
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
  INSERT INTO movie (title) SELECT 'Movie ' || i || ' ' || hex(randomblob(100)) FROM n;
  DELETE FROM movie WHERE movieid % 3 <> 0;" || fail "sqlite3"

"$quillctl" cleanup "$x" >"$dir/out" || fail "cleanup preview 2"
grep -q "^actor	1	Nobody O'Brien	This item is no longer in use and will be deleted.$" "$dir/out" ||
    fail "preview: $(cat "$dir/out")"
"$quillctl" cleanup "$x" --delete >"$dir/out" || fail "cleanup delete"
grep -q "Quill successfully cleaned up the database." "$dir/out" || fail "delete: $(cat "$dir/out")"
[ "$(sqlite3 "$x" "SELECT count(*) FROM actor")" = "0" ] || fail "actor kept"

"$quillctl" compact "$x" >"$dir/out" || fail "compact: $(cat "$dir/out")"
grep -q "^\[Compact database - Results\] Original file was [0-9]*K$" "$dir/out" || fail "report: $(cat "$dir/out")"
grep -q "You saved [0-9]*%" "$dir/out" || fail "saving: $(cat "$dir/out")"
grep -q "^  $x.bak$" "$dir/out" || fail "backup named: $(cat "$dir/out")"
[ -f "$x.bak" ] || fail "no backup"
[ "$(sqlite3 "$x" "SELECT count(*) FROM movie")" = "1000" ] || fail "rows after compaction"
[ "$(sqlite3 "$x" "PRAGMA integrity_check")" = "ok" ] || fail "integrity"

"$quillctl" repair "$x" >"$dir/out" || fail "repair"
grep -q "The repair appears to be successful." "$dir/out" || fail "repair: $(cat "$dir/out")"

"$quillctl" compact "$dir/missing.dvd" 2>/dev/null && fail "a missing file compacted"
echo ok

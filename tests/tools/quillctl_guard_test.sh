#!/bin/sh
# quillctl on files it must not take at their word: a collection of a newer
# version is refused by every command that writes and read by those that
# read; info counts the collection's own tables by name whatever else the
# file holds; an import into a file nobody keeps yet says how to start.
set -u
quillctl=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

x="$dir/x.dvd"
"$quillctl" create "$x" >/dev/null || fail "create"
printf 'Alien\n' >"$dir/titles.txt"

# Nobody keeps the new file yet.
"$quillctl" import "$x" "$dir/titles.txt" --titles >"$dir/out" 2>"$dir/err" && fail "import without a person"
grep -q "has no person yet: open it once in DVD Quill" "$dir/err" || fail "no person: $(cat "$dir/err")"
sqlite3 "$x" "INSERT INTO person (personname) VALUES ('Ann'); INSERT INTO person (personname) VALUES ('Bob')" ||
    fail "sqlite3"
"$quillctl" import "$x" "$dir/titles.txt" --titles 2>"$dir/err" && fail "import for one of two people"
grep -q "several people keep this collection" "$dir/err" || fail "two people: $(cat "$dir/err")"

# info: the file's own tables by their known names; other names are listed,
# never pasted into a statement.
sqlite3 "$x" "CREATE TABLE \"a\"\"b\" (x); INSERT INTO \"a\"\"b\" VALUES (1);
  CREATE TABLE \"movie\"\" UNION ALL SELECT 1 FROM (WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT i FROM r) --\" (x)" ||
    fail "sqlite3 tables"
timeout 20 "$quillctl" info "$x" >"$dir/out" 2>"$dir/err" || fail "info: $(cat "$dir/err")"
grep -q "^person	2$" "$dir/out" || fail "info counts: $(cat "$dir/out")"
grep -q "^a\"b	not a table of the collection$" "$dir/out" || fail "info other table: $(cat "$dir/out")"
[ "$(grep -c "not a table of the collection" "$dir/out")" = 2 ] || fail "info others: $(cat "$dir/out")"

# A file of a newer version: written by nothing, read by the readers.
sqlite3 "$x" "UPDATE quillversion SET value = '99' WHERE key = 'version'" || fail "sqlite3 version"
before=$(sha256sum <"$x")
for command in "import $x $dir/titles.txt --titles --person 1" "cleanup $x" "cleanup $x --delete" "upgrade $x" \
    "compact $x" "lend $x 1 Ann --person 1" "return $x 1 --person 1"; do
    # shellcheck disable=SC2086
    "$quillctl" $command >"$dir/out" 2>&1 && fail "$command took a newer file"
    grep -q "written by a newer DVD Quill (collection version 99" "$dir/out" || fail "$command: $(cat "$dir/out")"
    [ "$(grep -c . "$dir/out")" = 1 ] || fail "$command said more than one thing: $(cat "$dir/out")"
done
[ "$(sha256sum <"$x")" = "$before" ] || fail "the newer file was changed"
"$quillctl" info "$x" | grep -q "^schema version	99$" || fail "info of a newer file"
"$quillctl" sql "$x" "count(*) FROM person" >/dev/null || fail "sql on a newer file"
"$quillctl" discs "$x" >/dev/null || fail "discs on a newer file"
"$quillctl" export "$x" --text "$dir/out.txt" --person 1 || fail "export of a newer file"
echo ok

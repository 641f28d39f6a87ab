#!/bin/sh
# quillctl sql prints a result table, refuses any text that would change
# the collection, leaving it as it was, and stops a statement at its time
# limit; sql and info read a write-protected file.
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
# A statement that never ends is stopped at the time limit, with a message
# and a failing status; the outer timeout only keeps a fault from hanging.
endless="count(*) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n)"
timeout 60 "$quillctl" sql --timeout 1 "$dir/x.dvd" "$endless" >"$dir/out" 2>"$dir/err"
status=$?
[ $status -eq 1 ] || fail "endless statement: status $status: $(cat "$dir/err")"
grep -q "time limit of 1 s" "$dir/err" || fail "time limit message: $(cat "$dir/err")"
# One row of calls the engine runs without a step between them: refused
# at once (the repeat count no value can hold), not after minutes.
wide=""
for i in $(seq 30); do wide="$wide${wide:+, }length(printf('%.*c', 2147483647, 'x'))"; done
timeout 20 "$quillctl" sql --timeout 1 "$dir/x.dvd" "$wide" >"$dir/out" 2>"$dir/err"
status=$?
[ $status -eq 1 ] || fail "row of costly calls: status $status: $(cat "$dir/err")"
grep -q "string or blob too big" "$dir/err" || fail "row of costly calls: $(cat "$dir/err")"
for bad in -1 x ""; do
    "$quillctl" sql --timeout "$bad" "$dir/x.dvd" "1" >/dev/null 2>&1
    [ $? -eq 2 ] || fail "timeout '$bad' was taken"
done
"$quillctl" sql "$dir/x.dvd" "1" --timeout 0.5 >"$dir/out" || fail "timeout after the text"

# info and sql only read: a write-protected file is read, and stays as it
# was. Root writes to any file, so as root the commands run as nobody.
run_as_owner=""
mkdir "$dir/ro"
cp "$dir/x.dvd" "$dir/ro/x.dvd"
cp "$dir/x.dvd" "$dir/before.dvd"
if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv >/dev/null 2>&1; then
        echo "SKIP: setpriv is missing, so the read-only cases cannot run as nobody"
        exit 77
    fi
    chmod 0711 "$dir"
    chown -R 65534:65534 "$dir/ro"
    # nobody may not enter the folders above the build tree: it runs a copy
    # of the program and of the project's own libraries, kept in the test's
    # folder, which it may enter.
    mkdir "$dir/bin"
    cp "$quillctl" "$dir/bin/quillctl"
    ldd "$quillctl" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' >"$dir/libs" || fail "ldd $quillctl"
    while IFS= read -r lib; do
        case "$lib" in
        /lib/* | /lib64/* | /usr/*) ;;
        *) cp "$lib" "$dir/bin/" || fail "copy $lib" ;;
        esac
    done <"$dir/libs"
    chmod -R a+rX "$dir/bin"
    quillctl="$dir/bin/quillctl"
    run_as_owner="setpriv --reuid=65534 --regid=65534 --clear-groups env LD_LIBRARY_PATH=$dir/bin"
fi
chmod 0444 "$dir/ro/x.dvd"
$run_as_owner "$quillctl" info "$dir/ro/x.dvd" >"$dir/out" 2>"$dir/err" || fail "info on a read-only file: $(cat "$dir/err")"
grep -q "^movie	0$" "$dir/out" || fail "info output: $(cat "$dir/out")"
$run_as_owner "$quillctl" sql "$dir/ro/x.dvd" "count(*) FROM language" >"$dir/out" 2>"$dir/err" ||
    fail "sql on a read-only file: $(cat "$dir/err")"
[ "$(sed -n 2p "$dir/out")" -gt 0 ] || fail "sql output: $(cat "$dir/out")"
cmp -s "$dir/before.dvd" "$dir/ro/x.dvd" || fail "the read-only file changed"
# Reading leaves nothing behind that would keep the file write-protected
# once it is writable again.
[ ! -e "$dir/ro/x.dvd-shm" ] || fail "a shared-memory file was left behind"
# A write-protected folder (a disc, a share) is read as well.
chmod 0555 "$dir/ro"
$run_as_owner "$quillctl" info "$dir/ro/x.dvd" >"$dir/out" 2>"$dir/err" ||
    fail "info in a read-only folder: $(cat "$dir/err")"
$run_as_owner "$quillctl" sql "$dir/ro/x.dvd" "count(*) FROM movie" >"$dir/out" 2>"$dir/err" ||
    fail "sql in a read-only folder: $(cat "$dir/err")"
chmod 0755 "$dir/ro"
echo ok

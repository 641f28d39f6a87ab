#!/bin/sh
# quillctl retrieve against a TMDb stand-in on 127.0.0.1: one match is
# added, then updated; several are listed (status 3) and one is picked; a
# wrong key, an unknown title, a 429 and an unreachable service.
set -u
quillctl=$1
fixtures=$2
here=$(dirname "$0")
dir=$(mktemp -d)
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid"; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The server writes its port into a pipe; reading it waits until it listens.
mkfifo "$dir/port"
python3 "$here/tmdb_server.py" "$fixtures" >"$dir/port" &
server_pid=$!
read -r port <"$dir/port"
[ -n "$port" ] || fail "the server did not start"
base="http://127.0.0.1:$port/3"

"$quillctl" create "$dir/c.dvd" >/dev/null || fail "create"
retrieve() { "$quillctl" retrieve "$dir/c.dvd" "$@" --site TMDb --base "$base" >"$dir/out" 2>"$dir/err"; }
movies() { "$quillctl" sql "$dir/c.dvd" "COUNT(*) FROM movie" | sed -n 2p; }

retrieve "Fight Club" --key good --year 1999 || fail "one match: $(cat "$dir/err")"
grep -qx "added movie 1, disc 1" "$dir/out" || fail "added: $(cat "$dir/out")"
grep -qx "year: 1999" "$dir/out" || fail "year: $(cat "$dir/out")"
grep -qx "cast: Edward Norton, Brad Pitt, Helena Bonham Carter" "$dir/out" || fail "cast: $(cat "$dir/out")"
"$quillctl" sql "$dir/c.dvd" "title, runtime FROM movie" | sed -n 2p | grep -qx "Fight Club	139" || fail "stored"
grep -q "poster of /img/w500/pB8BM7pdSp6B6Ih7QZ4DrQ3PmJK.jpg" "$dir/c Cover Art"/* || fail "no cover copied"

retrieve "Fight Club" --key good || fail "again: $(cat "$dir/err")"
grep -qx "updated movie 1, disc 1" "$dir/out" || fail "updated: $(cat "$dir/out")"
[ "$(movies)" = 1 ] || fail "the update added a movie"

retrieve Empire --key good
[ $? -eq 3 ] || fail "several matches: status"
printf '1. The Empire Strikes Back (1980)\n2. Das Imperium - Das Imperium schlägt zurück\n' | cmp -s - "$dir/out" ||
    fail "list: $(cat "$dir/out")"
[ "$(movies)" = 1 ] || fail "a list changed the collection"

retrieve Empire --key good --pick 2 || fail "pick: $(cat "$dir/err")"
grep -qx "title: Das Imperium" "$dir/out" || fail "picked: $(cat "$dir/out")"
[ "$(movies)" = 2 ] || fail "the pick was not added"

retrieve Busy --key good || fail "429 then an answer: $(cat "$dir/err")"

retrieve "Fight Club" --key wrong && fail "a wrong key succeeded"
grep -q "did not accept the API key" "$dir/err" || fail "wrong key: $(cat "$dir/err")"
grep -q "wrong" "$dir/err" && fail "the key was shown: $(cat "$dir/err")"

retrieve Nothing --key good && fail "nothing found succeeded"
grep -q 'no movie titled "Nothing"' "$dir/err" || fail "nothing: $(cat "$dir/err")"

"$quillctl" retrieve "$dir/c.dvd" "Fight Club" --site TMDb --key good --base "http://127.0.0.1:1/3" \
    >"$dir/out" 2>"$dir/err" && fail "an unreachable service succeeded"
grep -q "Cannot reach TMDb at 127.0.0.1:1" "$dir/err" || fail "unreachable: $(cat "$dir/err")"

"$quillctl" retrieve "$dir/c.dvd" "Fight Club" --site TMDb >/dev/null 2>&1 && fail "no key succeeded"
"$quillctl" retrieve "$dir/c.dvd" "Fight Club" --site Elsewhere --key k >/dev/null 2>&1 && fail "unknown site"
[ "$(movies)" = 2 ] || fail "a failure changed the collection"
echo "quillctl retrieve: all cases passed"

#!/bin/sh
# quillctl lend, return and loans: due dates from the loan period or given,
# a history that keeps every loan, days overdue counted on the local date,
# and clear refusals for discs the person does not own or that are at home.
set -u
quillctl=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

x="$dir/x.dvd"
"$quillctl" create "$x" >/dev/null || fail "create"
sqlite3 "$x" "INSERT INTO person (personname) VALUES ('Me');
  INSERT INTO movie (title) VALUES ('Alien'), ('Brazil'), ('Heat');
  INSERT INTO dvd (regioncode) VALUES (1), (1), (1);
  INSERT INTO dvdmovie (dvdid, movieid) VALUES (1, 1), (2, 2), (3, 3);
  INSERT INTO owneddvd (personid, dvdid) VALUES (1, 1), (1, 2)" || fail "sqlite3"

# Disc 3 is not Me's: refused by both, and nothing is written.
"$quillctl" lend "$x" 3 Ann >"$dir/out" 2>"$dir/err" && fail "lent a disc not owned"
grep -q "disc 3 is not owned by Me" "$dir/err" || fail "not owned: $(cat "$dir/err")"
"$quillctl" return "$x" 3 2>"$dir/err" && fail "returned a disc not owned"
grep -q "disc 3 is not owned by Me" "$dir/err" || fail "return not owned: $(cat "$dir/err")"
"$quillctl" return "$x" 1 2>"$dir/err" && fail "returned a disc at home"
grep -q "disc 1 is not out on loan" "$dir/err" || fail "at home: $(cat "$dir/err")"
"$quillctl" lend "$x" 1 Ann --on 2024-13-01 2>"$dir/err" && fail "took a bad date"
grep -q "YYYY-MM-DD" "$dir/err" || fail "bad date: $(cat "$dir/err")"
[ "$(sqlite3 "$x" "SELECT count(*) FROM person")" = 1 ] || fail "a refused lend added a person"

# Lent long ago with a due date; lent today with the default period (30 days).
"$quillctl" lend "$x" 1 Ann --on 2000-01-01 --due 2000-01-31 >"$dir/out" || fail "lend 1"
grep -q "added borrower Ann" "$dir/out" || fail "new borrower: $(cat "$dir/out")"
grep -q "disc 1 lent to Ann on 2000-01-01, due 2000-01-31" "$dir/out" || fail "lend 1: $(cat "$dir/out")"
today=$(date +%F)
due=$(date -d "$today + 30 days" +%F)
# Ann is a person of the file now: the commands say whose discs they mean.
"$quillctl" lend "$x" 2 ann --person 1 >"$dir/out" || fail "lend 2"
grep -q "disc 2 lent to Ann on $today, due $due" "$dir/out" || fail "lend 2: $(cat "$dir/out")"

# Days overdue on the local date, whole days after the due date.
overdue=$(( ($(date -u -d "$today" +%s) - $(date -u -d 2000-01-31 +%s)) / 86400 ))
"$quillctl" loans "$x" --person 1 >"$dir/out" || fail "loans"
[ "$(sed -n 2p "$dir/out")" = "Alien	1	Ann	2000-01-01	2000-01-31	$overdue" ] || fail "loans: $(cat "$dir/out")"
[ "$(sed -n 3p "$dir/out")" = "Brazil	2	Ann	$today	$due	0" ] || fail "loans: $(cat "$dir/out")"
"$quillctl" loans "$x" --overdue --person 1 >"$dir/out" || fail "loans --overdue"
[ "$(grep -c . "$dir/out")" = 2 ] && grep -q "^Alien	1	" "$dir/out" || fail "overdue: $(cat "$dir/out")"

# Returned, lent again: the history keeps both loans of disc 1.
"$quillctl" return "$x" 1 --on 2000-02-03 --person 1 >"$dir/out" || fail "return"
grep -q "disc 1 returned by Ann on 2000-02-03" "$dir/out" || fail "return: $(cat "$dir/out")"
"$quillctl" lend "$x" 1 Bob --on 2001-05-05 --due none --person 1 >/dev/null || fail "lend again"
"$quillctl" loans "$x" --history --person 1 >"$dir/out" || fail "history"
[ "$(grep -c "^Alien	1	" "$dir/out")" = 2 ] || fail "history: $(cat "$dir/out")"
grep -q "^Alien	1	Ann	2000-01-01	2000-01-31	2000-02-03	$" "$dir/out" || fail "ended loan: $(cat "$dir/out")"
grep -q "^Alien	1	Bob	2001-05-05			$" "$dir/out" || fail "loan out: $(cat "$dir/out")"
"$quillctl" loans "$x" --overdue --person 1 >"$dir/out" || fail "loans --overdue"
[ "$(grep -c . "$dir/out")" = 1 ] || fail "no due date is never overdue: $(cat "$dir/out")"
"$quillctl" loans "$x" --overdue --history --person 1 2>/dev/null && fail "took --overdue with --history"

# Another person acts only on their own discs.
"$quillctl" lend "$x" 2 Me --person 2 2>"$dir/err" && fail "Ann lent Me's disc"
grep -q "disc 2 is not owned by Ann" "$dir/err" || fail "person: $(cat "$dir/err")"
echo ok

#!/bin/sh
# quillctl demo makes the same sound collection every time: the stock
# sqlite3 shell reads it and finds it intact, every disc state of the owner
# is there, with loans, an order of several discs, folders, notes, synopses
# and cover pictures that exist; --discs sets the number of discs.
set -u
quillctl=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
q() { sqlite3 "$x" "$1"; }

x="$dir/demo.dvd"
covers="$dir/demo Cover Art"
"$quillctl" demo "$x" >"$dir/out" || fail "demo: $(cat "$dir/out")"
[ "$(q "PRAGMA integrity_check")" = "ok" ] || fail "integrity"
[ "$(q "SELECT count(*) FROM dvd")" = "36" ] || fail "default disc count"
[ "$(q "SELECT count(*) FROM dvdmovie")" = "36" ] || fail "every disc carries a movie"
[ "$(q "SELECT group_concat(personname, ', ') FROM (SELECT personname FROM person ORDER BY personid)")" = \
  "Alex Morgan, Sam Rivera" ] || fail "people"

# The owner's states: owned and at home, lent, ordered, wished, unclassified.
owner=1
[ "$(q "SELECT count(*) FROM owneddvd WHERE personid = $owner AND loanedtopersonid IS NULL")" -gt 0 ] || fail "owned"
lent=$(q "SELECT count(*) FROM owneddvd WHERE personid = $owner AND loanedtopersonid = 2")
[ "$lent" -gt 0 ] || fail "lent"
[ "$(q "SELECT count(*) FROM ordereddvd WHERE personid = $owner")" -gt 0 ] || fail "ordered"
[ "$(q "SELECT count(*) FROM wishlistdvd WHERE personid = $owner")" -gt 0 ] || fail "wished"
[ "$(q "SELECT count(*) FROM dvd WHERE dvdid NOT IN (SELECT dvdid FROM owneddvd WHERE personid = $owner
        UNION SELECT dvdid FROM ordereddvd WHERE personid = $owner
        UNION SELECT dvdid FROM wishlistdvd WHERE personid = $owner)")" -gt 0 ] || fail "unclassified"
# The states stay exclusive, as the collection's operations keep them.
[ "$(q "SELECT count(*) FROM owneddvd o JOIN wishlistdvd w USING (personid, dvdid)")" = "0" ] || fail "owned and wished"
[ "$(q "SELECT count(*) FROM owneddvd o JOIN ordereddvd r USING (personid, dvdid)")" = "0" ] || fail "owned and ordered"
# The program's own query finds the lent discs the file holds.
[ "$("$quillctl" discs "$x" --loaned --person $owner | wc -l)" = "$lent" ] || fail "discs --loaned"
# The second person keeps discs too and lends one to the owner.
[ "$(q "SELECT count(*) FROM owneddvd WHERE personid = 2 AND loanedtopersonid = $owner")" -gt 0 ] || fail "lent to owner"

[ "$(q "SELECT max(n) FROM (SELECT count(*) n FROM ordereddvd GROUP BY orderid)")" -ge 2 ] || fail "order of several discs"
[ "$(q "SELECT count(*) FROM [order] WHERE storeordernumber <> 'Unknown'")" -gt 0 ] || fail "order number"
[ "$(q "SELECT count(*) FROM folder WHERE parentfolder <> -1")" -gt 0 ] || fail "subfolder"
[ "$(q "SELECT count(DISTINCT folderid) FROM dvdfolder")" -ge 3 ] || fail "discs in folders"
[ "$(q "SELECT count(*) FROM dvdnotes WHERE notes <> '' AND rating BETWEEN 0 AND 100")" -gt 0 ] || fail "notes"
[ "$(q "SELECT count(*) FROM moviesynopsis")" -gt 0 ] || fail "synopses"
[ "$(q "SELECT count(*) FROM movieactor")" -gt 100 ] || fail "cast"
[ "$(q "SELECT count(*) FROM actor WHERE biography <> ''")" -gt 0 ] || fail "biographies"
[ "$(q "SELECT count(DISTINCT format) FROM dvd")" -ge 2 ] || fail "media"

# Covers: every row names a picture that exists, in the folder beside the file.
[ "$(q "SELECT count(*) FROM dvdmedia")" -gt 20 ] || fail "covers"
q "SELECT mediapath FROM dvdmedia" >"$dir/paths"
while IFS= read -r p; do
    case "$p" in "$covers/"*) ;; *) fail "cover outside its folder: $p" ;; esac
    [ -s "$p" ] || fail "missing cover $p"
done <"$dir/paths"
[ "$(ls "$covers" | wc -l)" = "$(wc -l <"$dir/paths")" ] || fail "pictures without a row"
png=$(ls "$covers"/*.png | head -n 1)
bmp=$(ls "$covers"/*.bmp | head -n 1)
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "PNG signature"
[ "$(head -c 2 "$bmp")" = "BM" ] || fail "BMP signature"
# The set-up installs ImageMagick: without it the pictures go unread.
command -v identify >/dev/null 2>&1 || fail "identify is not installed (scripts/install-deps.sh)"
[ "$(identify -format '%w %h' "$png")" = "200 280" ] || fail "PNG does not decode"
[ "$(identify -format '%w %h' "$bmp")" = "200 280" ] || fail "BMP does not decode"

# Deterministic: a second run gives the same rows and the same pictures; the
# pictures of a bigger earlier run do not stay behind. A file is replaced only
# when asked.
q .dump >"$dir/first.sql"
(cd "$covers" && cksum * ) >"$dir/first.sum"
"$quillctl" demo "$x" --discs 120 2>"$dir/err" && fail "an existing file was overwritten unasked"
grep -q "exists" "$dir/err" || fail "refusal message: $(cat "$dir/err")"
q .dump | cmp -s - "$dir/first.sql" || fail "a refused run changed the file"
"$quillctl" demo "$x" --discs 120 --replace >/dev/null || fail "demo 120"
[ "$(q "SELECT count(*) FROM dvd")" = "120" ] || fail "--discs 120"
[ "$(q "PRAGMA integrity_check")" = "ok" ] || fail "integrity 120"
"$quillctl" demo --replace "$x" >/dev/null || fail "demo again"
q .dump >"$dir/second.sql"
(cd "$covers" && cksum * ) >"$dir/second.sum"
cmp -s "$dir/first.sql" "$dir/second.sql" || fail "rows differ between runs: $(diff "$dir/first.sql" "$dir/second.sql" | head -5)"
cmp -s "$dir/first.sum" "$dir/second.sum" || fail "pictures differ between runs"

"$quillctl" demo "$dir/one.dvd" --discs 1 >/dev/null || fail "demo 1"
[ "$(sqlite3 "$dir/one.dvd" "SELECT count(*) FROM dvd")" = "1" ] || fail "--discs 1"

for bad in "--discs 0" "--discs x" "--discs" "--colour red"; do
    # shellcheck disable=SC2086
    "$quillctl" demo "$dir/bad.dvd" $bad 2>/dev/null; [ $? -eq 2 ] || fail "accepted: $bad"
done
"$quillctl" demo 2>/dev/null; [ $? -eq 2 ] || fail "accepted no file"
[ ! -e "$dir/bad.dvd" ] || fail "a refused call made a file"
echo ok

#!/bin/sh
# quillctl import, export and spending as a user runs them. The demonstration
# collection's XML export must be well-formed and its text export must hold
# one line per owned disc.
set -eu
quillctl=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$quillctl" demo "$dir/demo.dvd" >/dev/null
"$quillctl" export "$dir/demo.dvd" --xml "$dir/demo.xml" --person 1
"$quillctl" export "$dir/demo.dvd" --text "$dir/demo.txt" --person 1
# The set-up installs both tools: without one the checks below cannot run,
# which is a failure, not a pass.
for tool in xmllint sqlite3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed (scripts/install-deps.sh)" >&2; exit 1; }
done

# The demo collection's XML export, imported into a new file and exported
# again, is the same file; its text export imported as a title list gives
# the same titles, owned.
newfile() {
  "$quillctl" create "$1" >/dev/null
  sqlite3 "$1" "INSERT INTO person (personid, personname) VALUES (1, 'Me')"
}
newfile "$dir/copy.dvd"
"$quillctl" import "$dir/copy.dvd" "$dir/demo.xml" --xml --person 1 >/dev/null
"$quillctl" export "$dir/copy.dvd" --xml "$dir/copy.xml" --person 1
cmp "$dir/demo.xml" "$dir/copy.xml"
newfile "$dir/titles.dvd"
"$quillctl" import "$dir/titles.dvd" "$dir/demo.txt" --titles --person 1 >/dev/null
"$quillctl" export "$dir/titles.dvd" --text "$dir/titles.txt" --person 1
cmp "$dir/demo.txt" "$dir/titles.txt"
xmllint --noout "$dir/demo.xml"
owned=$(sqlite3 "$dir/demo.dvd" "SELECT count(*) FROM owneddvd o JOIN dvdmovie m ON m.dvdid = o.dvdid WHERE personid = 1")
lines=$(wc -l < "$dir/demo.txt")
if [ "$owned" != "$lines" ]; then
  echo "text export has $lines lines for $owned owned discs" >&2
  exit 1
fi
[ "$lines" -gt 0 ]
grep -c '<DVD>' "$dir/demo.xml" | grep -qx "$lines"

# An import through quillctl prints the wizard's result text.
printf 'Title;Status;Paid\nNew One;Own It;5\nNew Two;Want It;7\nlonely\n' > "$dir/in.txt"
out=$("$quillctl" import "$dir/demo.dvd" "$dir/in.txt" --separator ';' --header --map 0,61440,10 --person 1)
[ "$out" = "Read 3 lines.
Imported 2 movies successfully.
Lines not imported:
line 4: only one field" ] || { echo "unexpected: $out" >&2; exit 1; }
"$quillctl" spending "$dir/demo.dvd" --person 1 | grep -q '^Number of discs'
# CSV, a preset that maps by header names, and the date form.
printf 'Date,Name,Year,Letterboxd URI\n2021-01-02,"Crouching Tiger, Hidden Dragon",2000,https://x/b\n' > "$dir/watchlist.csv"
out=$("$quillctl" import "$dir/demo.dvd" "$dir/watchlist.csv" --preset "Letterboxd export" --person 1)
[ "$out" = "Read 1 lines.
Imported 1 movies successfully." ] || { echo "unexpected: $out" >&2; exit 1; }
printf 'Title;Bought\nDated One;3/4/2001\n' > "$dir/dates.txt"
"$quillctl" import "$dir/demo.dvd" "$dir/dates.txt" --separator ';' --header --map 0,29 --dates dmy --person 1 >/dev/null
printf 'Title,Year\n"Comma, Inside",2001\n' > "$dir/plain.csv"
"$quillctl" import "$dir/demo.dvd" "$dir/plain.csv" --csv --header --map 0,4 --person 1 | grep -q '^Imported 1 movies'
[ "$(sqlite3 "$dir/demo.dvd" "SELECT count(*) FROM wishlistdvd w JOIN dvdmovie USING (dvdid) JOIN movie USING (movieid) WHERE title = 'Crouching Tiger, Hidden Dragon'")" = 1 ]
[ "$(sqlite3 "$dir/demo.dvd" "SELECT substr(purchasedate, 1, 10) FROM owneddvd JOIN dvdmovie USING (dvdid) JOIN movie USING (movieid) WHERE title = 'Dated One'")" = 2001-04-03 ]
[ "$(sqlite3 "$dir/demo.dvd" "SELECT count(*) FROM movie WHERE title = 'Comma, Inside'")" = 1 ]
# Wrong arguments are refused with the usage.
if "$quillctl" import "$dir/demo.dvd" "$dir/in.txt" --dates ymd 2>/dev/null; then exit 1; fi
if "$quillctl" import "$dir/demo.dvd" "$dir/in.txt" --preset "Other" 2>/dev/null; then exit 1; fi
if "$quillctl" import "$dir/demo.dvd" "$dir/in.txt" --xml 2>/dev/null; then exit 1; fi
if "$quillctl" import "$dir/demo.dvd" "$dir/in.txt" --titles --separator ';' 2>/dev/null; then exit 1; fi
if "$quillctl" import "$dir/demo.dvd" "$dir/in.txt" --map 0,999 2>/dev/null; then exit 1; fi

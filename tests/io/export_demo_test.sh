#!/bin/sh
# The demonstration collection exported as a user would: the XML must be
# well-formed and the text list must hold one line per owned disc.
set -eu
quillctl=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$quillctl" demo "$dir/demo.dvd" >/dev/null
"$quillctl" export "$dir/demo.dvd" --xml "$dir/demo.xml" --person 1
"$quillctl" export "$dir/demo.dvd" --text "$dir/demo.txt" --person 1
if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout "$dir/demo.xml"
fi
owned=$(sqlite3 "$dir/demo.dvd" "SELECT count(*) FROM owneddvd o JOIN dvdmovie m ON m.dvdid = o.dvdid WHERE personid = 1" 2>/dev/null || echo "")
lines=$(wc -l < "$dir/demo.txt")
if [ -n "$owned" ] && [ "$owned" != "$lines" ]; then
  echo "text export has $lines lines for $owned owned discs" >&2
  exit 1
fi
[ "$lines" -gt 0 ]
grep -c '<DVD>' "$dir/demo.xml" | grep -qx "$lines"

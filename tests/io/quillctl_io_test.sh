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
[ "$out" = "Read 2 lines.
Imported 2 movies successfully." ] || { echo "unexpected: $out" >&2; exit 1; }
"$quillctl" spending "$dir/demo.dvd" --person 1 | grep -q '^Number of discs'
# Wrong arguments are refused with the usage.
if "$quillctl" import "$dir/demo.dvd" "$dir/in.txt" --titles --separator ';' 2>/dev/null; then exit 1; fi
if "$quillctl" import "$dir/demo.dvd" "$dir/in.txt" --map 0,999 2>/dev/null; then exit 1; fi

#!/bin/sh
# quillctl publish writes the demonstration collection as a static site whose
# pages hold no script and no address of the program's own, whose links and
# pictures all resolve inside the folder; a second run changes nothing, and a
# folder of other files is never replaced.
set -u
quillctl=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

x="$dir/demo.dvd"
site="$dir/site"
"$quillctl" demo "$x" >/dev/null || fail "demo"
"$quillctl" publish "$x" "$site" --what all --page-size 10 >"$dir/out" 2>&1 || fail "publish: $(cat "$dir/out")"
grep -q "^Published 36 discs to $site" "$dir/out" || fail "summary: $(cat "$dir/out")"
[ -f "$site/index.html" ] && [ -f "$site/index-4.html" ] && [ ! -f "$site/index-5.html" ] || fail "index pages"
[ "$(ls "$site"/disc-*.html | wc -l)" = 36 ] || fail "disc pages: $(ls "$site")"
[ "$(ls "$site"/covers | wc -l)" -gt 30 ] || fail "covers: $(ls "$site/covers")"

for page in "$site"/*.html; do
    grep -qi "<script" "$page" && fail "script in $page"
    grep -q "dvdquill-page" "$page" && fail "internal address in $page"
    grep -q "file:" "$page" && fail "local file address in $page"
    for ref in $(grep -o -i -E '(href|src)="[^"]*"' "$page" | sed -E 's/^[^"]*"//; s/"$//'); do
        case "$ref" in *:*|*..*|/*) fail "$page links outside the site: $ref" ;; esac
        [ -f "$site/$ref" ] || fail "$page links $ref, which is not there"
    done
done

"$quillctl" publish "$x" "$site" --what all --page-size 10 >"$dir/out" 2>&1 || fail "second publish"
grep -q ": 0 files written" "$dir/out" || fail "second publish rewrote files: $(cat "$dir/out")"

mkdir "$dir/mine" && echo keep >"$dir/mine/letter.txt"
"$quillctl" publish "$x" "$dir/mine" >"$dir/out" 2>&1 && fail "published over a folder of other files"
[ "$(cat "$dir/mine/letter.txt")" = keep ] || fail "a file of the user's was touched"
"$quillctl" publish "$x" "$site" --what nothing >/dev/null 2>&1 && fail "an unknown --what was taken"
echo ok

#!/usr/bin/env bash
# Takes the pictures of docs/ from the program itself: a demonstration
# collection in a fresh settings store, the program under Xvfb, each window
# opened from the keyboard as a user would, the screen grabbed with
# ImageMagick's import. Needs xvfb-run, xdotool and import; the program and
# quillctl must be built (scripts/run.sh or scripts/test.sh do that).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QUILL_BUILD_DIR:-build}
out=${1:-docs}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/quillctl" demo "$work/demo.dvd" >/dev/null
# The demonstration's owner is remembered and tips stay away, so the
# collection opens straight into its explorer.
mkdir -p "$work/config/Quill"
cat > "$work/config/Quill/DVD Quill.conf" <<CONF
[1.0]
preferences=4097
username=Alex Morgan
CONF

cat > "$work/shoot.sh" <<'SHOOT'
#!/usr/bin/env bash
set -u
out=$1; shift
"$@" &
pid=$!
for _ in $(seq 1 60); do
    xdotool search --onlyvisible --name "^DVD Quill" >/dev/null 2>&1 && break
    sleep 0.5
done
sleep 3
# No window manager runs here: the main window is placed and given the
# keyboard directly.
win=$(xdotool search --onlyvisible --name "^DVD Quill" | head -1)
xdotool windowmove "$win" 0 0 windowsize "$win" 1280 800 windowfocus --sync "$win" 2>/dev/null || true
sleep 2
shot() { sleep "${2:-2}"; import -window root "$out/$1.png"; }
# Keys go to the main window, which gets the keyboard back first.
key() { xdotool windowfocus --sync "$win" 2>/dev/null; xdotool key --delay 500 "$@"; }
windows() { xdotool search --onlyvisible --name . 2>/dev/null | sort; }
# A dialog opened by the keys: pictured when it came up (a command the
# program lacks opens nothing), then closed with Escape.
dialog() {
    local name=$1; shift
    local before after w
    before=$(windows)
    key "$@"
    sleep 3
    after=$(windows)
    local new
    new=$(comm -13 <(echo "$before") <(echo "$after"))
    [ -n "$new" ] || return 0
    import -window root "$out/$name.png"
    for w in $new; do xdotool windowfocus --sync "$w" key Escape 2>/dev/null; done
    sleep 1
}
# The explorer fills the main window, with a disc chosen for the preview.
xdotool mousemove 380 99 click --repeat 2 --delay 100 1
sleep 2
xdotool mousemove 300 259 click 1
shot explorer 4
dialog preferences alt+v p
dialog wizard alt+t n
dialog find-movie ctrl+f
# The user guide (F1) in a page window of the collection.
key F1; shot help-guide 4
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null || true
SHOOT
chmod +x "$work/shoot.sh"

mkdir -m 700 "$work/run"
XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
QTWEBENGINE_DISABLE_SANDBOX=1 \
  xvfb-run -a -s "-screen 0 1280x800x24" "$work/shoot.sh" "$out" "$build/bin/quill" "$work/demo.dvd"

# A first start: no collection named, none opened before. The welcome, then
# its demonstration collection, who-are-you answered with what it proposes,
# and the explorer as it first opens. Only the tips stay away.
first=$work/first
mkdir -p "$first/config/Quill" "$first/data" "$first/cache"
mkdir -m 700 "$first/run"
printf '[1.0]\npreferences=0\n' > "$first/config/Quill/DVD Quill.conf"
cat > "$work/first.sh" <<'FIRST'
#!/usr/bin/env bash
set -u
out=$1; shift
"$@" &
pid=$!
wait_for() {
    for _ in $(seq 1 120); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.5
    done
    return 1
}
wait_for "^Welcome to DVD Quill$"
sleep 2
welcome=$(xdotool search --onlyvisible --name "^Welcome to DVD Quill$" | head -1)
xdotool windowmove "$welcome" 400 220 2>/dev/null
sleep 1
import -window root "$out/first-start.png"
# The third choice: the demonstration collection.
xdotool windowfocus --sync "$welcome" key --delay 300 Tab Tab space
wait_for "^Welcome to DVD Quill!$"
sleep 2
login=$(xdotool search --onlyvisible --name "^Welcome to DVD Quill!$" | head -1)
# Its OK button, in the middle of the button row.
eval "$(xdotool getwindowgeometry --shell "$login")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 24)) click 1
sleep 6
win=$(xdotool search --onlyvisible --name "^DVD Quill" | head -1)
xdotool windowmove "$win" 0 0 windowsize "$win" 1280 800 2>/dev/null
sleep 4
import -window root "$out/explorer-first-start.png"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null || true
FIRST
chmod +x "$work/first.sh"
XDG_RUNTIME_DIR="$first/run" XDG_CONFIG_HOME="$first/config" XDG_DATA_HOME="$first/data" \
XDG_CACHE_HOME="$first/cache" XDG_DOCUMENTS_DIR="$first/Documents" QTWEBENGINE_DISABLE_SANDBOX=1 \
  xvfb-run -a -s "-screen 0 1280x800x24" "$work/first.sh" "$out" "$build/bin/quill"
ls "$out"

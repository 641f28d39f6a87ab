#!/usr/bin/env bash
# Installs what the build needs, builds DVD Quill and starts it. Arguments go
# to quill. When no collection is named and the program has never opened one
# (no last collection in its settings), a demonstration collection, demo.dvd,
# is made once with quillctl and opened, so a first start shows a collection
# that is alive. Without the window program in the build, the collection's
# summary is printed instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${QUILL_BUILD_DIR:-build}
# ccache keys on paths relative to the checkout, so a clone in another folder
# reuses what an earlier build compiled.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${QUILL_BUILD_TYPE:-RelWithDebInfo}
cmake --build "$build" --parallel "$(nproc)"

# Whether the program's settings name a last collection: key File1 of the
# group "Recent File List" in its native settings file (the group name is
# stored with its blanks escaped).
has_last_collection() {
    local conf="${XDG_CONFIG_HOME:-$HOME/.config}/Quill/DVD Quill.conf"
    [ -f "$conf" ] || return 1
    awk '
        /^\[/ { in_group = ($0 ~ /^\[Recent(%20| )File(%20| )List\]$/) }
        in_group && /^File1=./ { found = 1 }
        END { exit found ? 0 : 1 }
    ' "$conf"
}

names_collection=false
for arg in "$@"; do
    case "$arg" in -*) ;; *) names_collection=true ;; esac
done

args=("$@")
if ! $names_collection && ! has_last_collection; then
    demo=$PWD/demo.dvd
    if [ ! -e "$demo" ]; then
        "$build/bin/quillctl" demo "$demo"
    fi
    args=("$demo" "$@")
fi

if [ -x "$build/bin/quill" ]; then
    exec "$build/bin/quill" "${args[@]}"
fi
for arg in "${args[@]}"; do
    case "$arg" in -*) ;; *) "$build/bin/quillctl" info "$arg" ;; esac
done

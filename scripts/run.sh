#!/usr/bin/env bash
# Installs what the build needs, builds DVD Quill and starts it. Until the
# window program is part of the build, this makes a demo collection with
# quillctl and prints its summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${QUILL_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${QUILL_BUILD_TYPE:-RelWithDebInfo}
cmake --build "$build" --parallel "$(nproc)"
if [ -x "$build/bin/quill" ]; then
  exec "$build/bin/quill" "$@"
fi
demo=${1:-demo.dvd}
"$build/bin/quillctl" create "$demo"
"$build/bin/quillctl" info "$demo"

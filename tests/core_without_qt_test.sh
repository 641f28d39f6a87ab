#!/usr/bin/env bash
# The core libraries are standard C++: no folder of theirs may include a Qt
# header, so they build and test without a display or Qt at all.
set -u
top=${1:?usage: core_without_qt_test.sh PROJECT_DIR}
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/)' \
          --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
          "$top/db" "$top/shell" "$top/query" "$top/pages" "$top/io" "$top/filter" "$top/html" 2>/dev/null)
if [ -n "$found" ]; then
    echo "Qt headers included from the core:"
    echo "$found"
    exit 1
fi
echo "core folders include no Qt header"

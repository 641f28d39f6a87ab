#!/usr/bin/env bash
# The core libraries are standard C++: no folder of theirs may include a Qt
# header, so they build and test without a display or Qt at all.
set -u
top=${1:?usage: core_without_qt_test.sh PROJECT_DIR}
folders=()
for name in db shell query pages io filter html; do
    # A folder that is gone (moved, misspelt) would otherwise be searched as
    # nothing and pass.
    if [ ! -d "$top/$name" ]; then
        echo "core folder missing: $top/$name"
        exit 1
    fi
    folders+=("$top/$name")
done
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/)' \
          --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "${folders[@]}")
status=$?
# grep: 0 found, 1 nothing found, anything else could not read.
if [ $status -gt 1 ]; then
    echo "could not search the core folders"
    exit 1
fi
if [ -n "$found" ]; then
    echo "Qt headers included from the core:"
    echo "$found"
    exit 1
fi
echo "core folders include no Qt header"

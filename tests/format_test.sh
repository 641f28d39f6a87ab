#!/usr/bin/env bash
# The code's layout, checked on every test run: every source file of the
# project is as clang-format lays it out by the project's .clang-format.
# Usage: format_test.sh PROJECT_DIR
set -u
top=${1:?usage: format_test.sh PROJECT_DIR}
cd "$top" || exit 2
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/install-deps.sh installs it)"; exit 1; }
# The folders of the project's own code; fixtures and fuzz corpora are data.
files=$(find app gui views entry online images db shell query pages io filter html tools tests bench fuzz \
    -path fuzz/corpus -prune -o -path tests/fixtures -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print 2>/dev/null | sort)
if ! report=$(echo "$files" | xargs clang-format --dry-run -Werror 2>&1); then
    echo "$report" | head -40
    echo "files not laid out as .clang-format says: run clang-format -i on them"
    exit 1
fi
echo "layout of $(echo "$files" | wc -l) files holds"

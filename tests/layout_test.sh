#!/usr/bin/env bash
# The shape of the tree, checked on every test run:
#  1. the core folders include no window header (the core is standard C++);
#  2. app/ is the roof of the window side: no other folder includes it;
#  3. an engine's own header (sqlite3.h, libpq-fe.h) is included by that
#     engine's files alone;
#  4. statement text lives in db/ only. The files listed in SQL_LEFT still
#     hold some; the list only shrinks: a listed file that holds none any
#     more fails the check until it is taken off the list;
#  5. no header outside db/ but the document's includes the whole collection
#     (db/QuillDatabase.h): headers name the narrow interfaces they need;
#  6. every header of the collection's layers (db shell query pages io)
#     states its error contract in a line "Errors: ...".
# Usage: layout_test.sh PROJECT_DIR
set -u
top=${1:?usage: layout_test.sh PROJECT_DIR}
cd "$top" || exit 2

CORE="db shell query pages io filter html"
WINDOWS="app gui views entry online images"
SOURCES="$CORE $WINDOWS tools"

# Files outside db/ that still build statements; each should move behind an
# operation of db/ and leave this list.
SQL_LEFT="
query/DVDMovieQuery.cpp
query/DVDMovieSet.cpp
query/DiscColumns.cpp
query/ExplorerNodes.cpp
query/FindQuery.cpp
query/SortPlan.cpp
"

failed=0
fail() {
    echo "$1"
    failed=1
}

sources() {
    # shellcheck disable=SC2086
    find $1 -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) 2>/dev/null | sort
}

window_dirs=$(echo "$WINDOWS" | tr ' ' '|')
found=$(sources "$CORE" | xargs -r grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($window_dirs)/")
[ -z "$found" ] || fail "window headers included from the core:
$found"

below_roof=$(echo "$WINDOWS tools" | tr ' ' '\n' | grep -vx app | tr '\n' ' ')
found=$(sources "$below_roof" | xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"app/')
[ -z "$found" ] || fail "app/ included from below it:
$found"

# A string literal that opens a statement or one of its clauses, on a line
# that is not a comment.
sql='"[^"]*\b(SELECT|INSERT INTO|UPDATE [A-Za-z_[]+ SET|DELETE FROM|CREATE (TABLE|INDEX|VIEW)|DROP (TABLE|INDEX)|ALTER TABLE|FROM [A-Za-z_[]|WHERE |ORDER BY|GROUP BY|LEFT JOIN|INNER JOIN)\b'
with_sql() {
    grep -lE "$sql" "$@" 2>/dev/null | while read -r f; do
        grep -E "$sql" "$f" | grep -qvE '^[[:space:]]*//' && echo "$f"
    done
}
outside_db=$(echo "$SOURCES" | tr ' ' '\n' | grep -vx db | tr '\n' ' ')
for f in $(sources "$outside_db" | xargs -r -n 50 bash -c "$(declare -p sql); $(declare -f with_sql); with_sql \"\$@\"" _); do
    if ! grep -qx "$f" <<<"$SQL_LEFT"; then
        fail "statement text outside db/ in $f:
$(grep -nE "$sql" "$f" | grep -vE '^[0-9]+:[[:space:]]*//')"
    fi
done
for f in $SQL_LEFT; do
    if [ ! -f "$f" ] || [ -z "$(with_sql "$f")" ]; then
        fail "$f holds no statement any more: take it off SQL_LEFT in $0"
    fi
done

# A header outside db/ names the collection's narrow interfaces (db/NamedLists.h,
# db/Folders.h, ...) or declares `class CQuillDatabase;`: including the whole
# collection there would hand all of it to every file that includes the
# header. Only the document, which owns the open collection, includes it.
WHOLE_COLLECTION_HEADERS="
gui/QuillDoc.h
"
found=$(sources "$outside_db" | grep -E '\.(h|hpp)$' | grep -vxF "$WHOLE_COLLECTION_HEADERS" |
    xargs -r grep -lE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"db/QuillDatabase\.h"')
[ -z "$found" ] || fail "db/QuillDatabase.h included from a header outside db/ (include the narrow interface, or declare the class):
$found"

# A caller reads at the top of a core header how its operations fail
# (answers, error texts, or what throws) before it calls one.
found=$(sources "db shell query pages io" | grep -E '\.(h|hpp)$' | xargs -r grep -L '^// *Errors:')
[ -z "$found" ] || fail "core headers without their error contract (a line \"// Errors: ...\" at the top):
$found"

# The engines' own functions are called from their files alone; everything
# else goes through the backend interface (db/DbConnection.h).
ENGINE_FILES="
db/SqliteConnection.cpp
db/SqlDialect.cpp
db/BoundedFunctions.cpp
db/DatabaseExpertSql.cpp
db/PgConnection.cpp
db/PgConnection.h
"
found=$(sources "$SOURCES" | grep -vxF "$ENGINE_FILES" | xargs -r grep -lE "#[[:space:]]*include[[:space:]]*<(sqlite3|libpq-fe)\.h>")
[ -z "$found" ] || fail "engine headers included outside the engines' files:
$found"

[ "$failed" = 0 ] && echo "layout holds: core without window headers, app/ included by nobody, engines behind the backend interface, the whole collection in no header outside db/ but the document's, statements in db/ ($(echo $SQL_LEFT | wc -w) files left outside)"
exit "$failed"

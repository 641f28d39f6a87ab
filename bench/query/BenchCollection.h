// Generated collections for the query benchmarks: every disc carries one
// movie with four actors and one or two categories; the one person owns
// three discs in five.
#pragma once

#include <string>

#include "RatioReporter.h"
#include "query/SortPlan.h"

struct BenchCollectionShape {
    int discs = 50000;
    int actors = 5000;
    // Every tenth movie has no studio, for the sorts by a looked-up name.
    bool someWithoutStudio = false;
    // A director for every movie (one of discs / 20) and an original title
    // for every fifth, for the searches that look there too.
    bool directorsAndAliases = false;
};

// Makes the collection at `path` (replacing any file there).
void GenerateBenchCollection(const std::string &path, const BenchCollectionShape &shape);

// The collection `name` in the temp directory, generated when it is not
// there yet (with the engine's statistics when `analyse`) and kept for the
// next run.
std::string KeptBenchCollection(const std::string &name, const BenchCollectionShape &shape, bool analyse);

class CQuillDatabase;
struct sqlite3;
// The collection opened the way the program opens it, the current person
// the first; and opened raw. Each once per path, open until the end.
CQuillDatabase &OpenBenchCollection(const std::string &path);
sqlite3 *OpenRawBenchCollection(const std::string &path);

// The disc list opened on the plan as the window opens it: the row count,
// then the discs of up to `rows` first rows, go into a fresh `answer`.
// Returns the count.
long OpenListRows(CQuillDatabase &db, const quill::SortPlan &plan, long rows, CBenchDigest &answer);

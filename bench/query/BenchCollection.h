// Generated collections for the query benchmarks: every disc carries one
// movie with four actors and one or two categories; the one person owns
// three discs in five.
#pragma once

#include <string>

struct BenchCollectionShape {
    int discs = 50000;
    int actors = 5000;
    // Every tenth movie has no studio, for the sorts by a looked-up name.
    bool someWithoutStudio = false;
};

// Makes the collection at `path` (replacing any file there).
void GenerateBenchCollection(const std::string &path, const BenchCollectionShape &shape);

// Collections made for tests.
#pragma once

#include <string>
#include <vector>

#include "query/SortPlan.h"

class CQuillDatabase;

// Writes a collection file of schema version 0 from the schema descriptors'
// version-0 elements (retired ones included), without seed rows.
bool CreateVersion0File(const std::string &path);

// Creates a new collection and opens it shared on `db`: a file at `path`,
// or, when the tests run on the server, a database of its own that
// TestCollectionAddress(path) names from then on.
bool CreateAndOpen(CQuillDatabase &db, const std::string &path);

// The titles the disc list shows for the query sorted as given, in order.
std::vector<std::string> ListedTitles(CQuillDatabase &db, const CDVDMovieQuery &query,
                                      const quill::SortState &sort = {});

// Turns the open current collection into one of an older version (1 or
// later), as the program of that version wrote it: the elements added since
// are dropped and the version value is set.
bool MakeOlderVersion(CQuillDatabase &db, int version);

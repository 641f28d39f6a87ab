// How the disc list sorts: the sort column and direction a header click
// leaves, and the record sets that give the rows in that order. A lookup
// column (sorted by the name an id refers to) needs two: one for the discs
// without a value, ordered by title, and one for the others, ordered by
// name; which comes first depends on the direction.
//
// Errors: every function answers (false, -1 or an empty value) and never throws; the collection keeps the engine's
// text (GetErrorText).
#pragma once

#include <memory>

#include "query/DVDMovieQuery.h"

namespace quill {

struct SortState {
    int column = 0; // Title
    bool ascending = true;
};

// A header click: the current column toggles the direction, another column
// becomes the sort column, ascending. Columns that cannot sort leave the
// state as it was and answer false.
bool ClickSortColumn(SortState &state, int columnId);
// The state a node is shown with: -1 means Title ascending, the current
// column toggles, another column ascending.
void ShowWithSortColumn(SortState &state, int columnId);

struct SortPlan {
    CDVDMovieQuery main;                    // its rows come first
    std::unique_ptr<CDVDMovieQuery> second; // its rows follow; null for one set
    int shownColumn = 0;                    // the column that shows the sort arrow
    bool ascending = true;
};

// The queries for a base query sorted by the state's column.
SortPlan MakeSortPlan(const CDVDMovieQuery &base, const SortState &state);

} // namespace quill

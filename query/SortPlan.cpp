#include "query/SortPlan.h"

#include "db/TextFormat.h"
#include "db/TitleOrder.h"
#include "query/DiscColumns.h"

namespace quill {

namespace {

std::string TitleOrder() { return TitleOrderExpression("movie.title"); }

bool Sortable(int columnId)
{
    const DiscColumn *column = GetDiscColumn(columnId);
    return column && column->sort != sortNone;
}

} // namespace

bool ClickSortColumn(SortState &state, int columnId)
{
    if (!Sortable(columnId))
        return false;
    if (columnId == state.column)
        state.ascending = !state.ascending;
    else
        state = {columnId, true};
    return true;
}

void ShowWithSortColumn(SortState &state, int columnId)
{
    if (columnId == -1)
        state = {};
    else if (!ClickSortColumn(state, columnId))
        state = {};
}

SortPlan MakeSortPlan(const CDVDMovieQuery &base, const SortState &state)
{
    SortPlan plan;
    plan.main.CopyFrom(base);
    plan.ascending = state.ascending;
    plan.shownColumn = state.column;
    const DiscColumn *column = GetDiscColumn(state.column);
    // Columns without an expression of their own, or whose per-person table
    // the query does not join, sort by title.
    if (!column || column->sort == sortNone || column->sort == sortByTitle ||
        (column->stateTable && !base.HasTable(column->stateTable))) {
        plan.shownColumn = colTitle;
        plan.main.SetOrderBy(TitleOrder(), state.ascending);
        return plan;
    }
    if (column->joinTable)
        plan.main.AddJoin(column->joinTable, column->joinCondition);
    if (column->sort == sortPlain) {
        plan.main.SetOrderBy(column->expression, state.ascending);
        return plan;
    }
    // The lookup table under a name of its own when the query already joins
    // that table for a condition: one row of it cannot be both.
    std::string table = column->lookupTable, name = column->lookupTable;
    if (plan.main.HasTable(table)) {
        name = std::string("sort") + column->lookupTable;
        table = std::string(column->lookupTable) + " AS " + name;
    }
    auto joined = std::make_unique<CDVDMovieQuery>();
    joined->CopyFrom(plan.main);
    joined->AddJoin(table, StrFormat("%s = %s.%s", column->expression, name.c_str(), column->lookupId));
    const std::string nameOrder = name + "." + column->lookupName;
    auto null = std::make_unique<CDVDMovieQuery>();
    null->CopyFrom(plan.main);
    // Without a value: no id, or an id the list no longer holds (a deleted
    // studio leaves -1), so that no disc falls between the two sets.
    null->AddJoin({}, StrFormat("(%s IS NULL OR %s NOT IN (SELECT %s FROM %s))", column->expression, column->expression,
                                column->lookupId, column->lookupTable));
    if (state.ascending) {
        joined->SetOrderBy(nameOrder, true);
        null->SetOrderBy(TitleOrder(), true);
        plan.main.CopyFrom(*null);
        plan.second = std::move(joined);
    } else {
        null->SetOrderBy(TitleOrder(), false);
        joined->SetOrderBy(nameOrder, false);
        plan.main.CopyFrom(*joined);
        plan.second = std::move(null);
    }
    return plan;
}

} // namespace quill

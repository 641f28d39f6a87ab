// The summary bar of the spending report: the owned discs counted and their
// prices totalled, as the texts the bar shows.
//
// Errors: every function answers (false, -1 or an empty value) and never throws; the collection keeps the engine's
// text (GetErrorText).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/TypedEntry.h"
#include "query/ColumnSets.h"
#include "query/DiscCellEditing.h"

class CQuillDatabase;
class IStatistics;

namespace quill {

struct SpendingExclusions {
    bool withoutPurchasePrice = true; // leave out discs without a price paid
    bool withoutMsrp = true;          // leave out discs without a list price
};

struct SpendingTexts {
    std::string count;   // "Number of discs", "%ld"
    std::string msrp;    // "Total MSRP", "$%.2f"
    std::string paid;    // "Total purchase price", "$%.2f"
    std::string average; // "Average purchase price", "$%.2f"
    // "Savings", "%.0f%%"; absent when the MSRP total is 0 (the bar then
    // keeps what it showed).
    std::optional<std::string> savings;
};

// False when the statement fails; the bar then keeps its texts.
// Amounts carry the currency's symbol ("$%.2f" in dollars).
bool ComputeSpendingTexts(IStatistics &db, const SpendingExclusions &exclusions, SpendingTexts &texts,
                          const std::string &currencySymbol = "$");

// The report list's fixed columns: Title, Paid, MSRP, in that order.
ColumnSet SpendingReportColumns();
// Whether a column's cells are edited in place (the two prices).
bool IsSpendingCellEditable(int columnId);
// An edited price cell: the amount as typed in the user's number style
// (ReadAmount: "$12.50", "12,50" where a comma is the decimal mark), an
// empty text clearing it. Paid is the current person's. False, with the
// reason in `refusal` when the text is not an amount, for another column,
// an amount money cannot hold, or an engine error (nothing is stored).
bool StoreSpendingCell(CQuillDatabase &db, long dvdid, int columnId, const std::string &text, const NumberStyle &style,
                       std::string &refusal);
// The report list's editing: the two prices, stored as above. The
// collection must outlive the answer.
DiscCellEditing SpendingCellEditing(CQuillDatabase &db, const NumberStyle &style);

} // namespace quill

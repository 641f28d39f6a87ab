// The summary bar of the spending report: the owned discs counted and their
// prices totalled, as the texts the bar shows.
//
// Errors: every function answers (false, -1 or an empty value) and never throws; the collection keeps the engine's
// text (GetErrorText).
#pragma once

#include <optional>
#include <string>
#include <vector>

class CQuillDatabase;

namespace quill {

struct SpendingExclusions {
    bool withoutPurchasePrice = true; // leave out discs without a price paid
    bool withoutMsrp = true;          // leave out discs without a list price
};

struct SpendingTexts {
    std::string count;     // "Number of discs", "%ld"
    std::string msrp;      // "Total MSRP", "$%.2f"
    std::string paid;      // "Total purchase price", "$%.2f"
    std::string average;   // "Average purchase price", "$%.2f"
    // "Savings", "%.0f%%"; absent when the MSRP total is 0 (the bar then
    // keeps what it showed).
    std::optional<std::string> savings;
};

// False when the statement fails; the bar then keeps its texts.
// Amounts carry the currency's symbol ("$%.2f" in dollars).
bool ComputeSpendingTexts(CQuillDatabase &db, const SpendingExclusions &exclusions, SpendingTexts &texts,
                          const std::string &currencySymbol = "$");

// The report's list columns (disc list column ids): Title, Paid, MSRP.
const std::vector<int> &SpendingReportColumns();
// Whether a column's cells are edited in place (the two prices).
bool IsSpendingCellEditable(int columnId);
// An edited price cell: the amount as typed ("$12.50", "12,5" reads as
// 12), an empty text clearing it. Paid is the current person's. False for
// another column, an amount money cannot hold, or an engine error.
bool StoreSpendingCell(CQuillDatabase &db, long dvdid, int columnId, const std::string &text);

} // namespace quill

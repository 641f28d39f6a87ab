// The summary bar of the spending report: the owned discs counted and their
// prices totalled, as the texts the bar shows.
#pragma once

#include <optional>
#include <string>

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
bool ComputeSpendingTexts(CQuillDatabase &db, const SpendingExclusions &exclusions, SpendingTexts &texts);

} // namespace quill

/*
 * Turns the engine's spending totals into the texts of the summary bar, and defines the report's
 * list: three fixed columns, of which the two price columns are edited in place. An edited cell is
 * read as an amount in the user's number style and stored as whole hundredths, or as nothing when
 * it is cleared. SpendingCellEditing packs the editability test and the store into the list's
 * editing hooks.
 */
#include "io/SpendingSummary.h"

#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "db/ValueCodes.h"
#include "filter/TextUtil.h"
#include "query/DiscColumns.h"
#include "shell/Currencies.h"

namespace quill {

bool ComputeSpendingTexts(IStatistics &db, const SpendingExclusions &exclusions, SpendingTexts &texts,
                          const std::string &currencySymbol)
{
    long count = 0;
    double paid = 0, msrp = 0, average = 0;
    if (!db.GetSpendingSummary(&count, &paid, &msrp, &average, exclusions.withoutPurchasePrice, exclusions.withoutMsrp))
        return false;
    texts.count = StrFormat("%ld", count);
    texts.msrp = AmountText(msrp, currencySymbol);
    texts.paid = AmountText(paid, currencySymbol);
    texts.average = AmountText(average, currencySymbol);
    // Cleared first, so an earlier savings text does not remain when this MSRP total is 0.
    texts.savings.reset();
    // Savings is the share of the list price not paid: an MSRP of 40 and a paid total of 30 give
    // (40-30)*100/40 = 25, shown as "25%". A zero total would divide by zero, so it is skipped.
    if (msrp != 0)
        texts.savings = StrFormat("%.0f%%", (msrp - paid) * 100 / msrp);
    return true;
}

ColumnSet SpendingReportColumns()
{
    ColumnSet columns;
    columns.order = {colTitle, colPaid, colMSRP};
    for (int id : columns.Subitems())
        columns.widths.push_back(id == colTitle ? 250 : 75);
    return columns;
}

bool IsSpendingCellEditable(int columnId) { return columnId == colPaid || columnId == colMSRP; }

bool StoreSpendingCell(CQuillDatabase &db, long dvdid, int columnId, const std::string &text, const NumberStyle &style,
                       std::string &refusal)
{
    refusal.clear();
    if (!IsSpendingCellEditable(columnId))
        return false;
    // A typo must not wipe the price: only an amount is stored.
    const AmountReading amount = ReadAmount(text, style);
    // The text is refused before anything is stored, so a bad entry leaves the old price in place.
    if (!amount.ok) {
        refusal = amount.message;
        return false;
    }
    // An empty text clears the price (nullopt); otherwise the price is stored as hundredths, so an
    // amount read as 12.50 is stored as 1250.
    const std::optional<long long> value = amount.empty ? std::nullopt : std::optional<long long>(amount.hundredths);
    if (!(columnId == colPaid ? db.SetPurchasePrice(dvdid, value) : db.SetDiscMsrp(dvdid, value))) {
        refusal = db.GetErrorText();
        return false;
    }
    return true;
}

DiscCellEditing SpendingCellEditing(CQuillDatabase &db, const NumberStyle &style)
{
    // style is copied into the hook, but db is held by reference, which is why the collection must
    // outlive the answer.
    return {IsSpendingCellEditable,
            [&db, style](long dvdid, int columnId, const std::string &text, std::string &refusal) {
                return StoreSpendingCell(db, dvdid, columnId, text, style, refusal);
            }};
}

} // namespace quill

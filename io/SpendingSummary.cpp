#include "io/SpendingSummary.h"

#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "db/ValueCodes.h"
#include "filter/TextUtil.h"
#include "query/DiscColumns.h"
#include "shell/Currencies.h"

namespace quill {

bool ComputeSpendingTexts(CQuillDatabase &db, const SpendingExclusions &exclusions, SpendingTexts &texts,
                          const std::string &currencySymbol)
{
    long count = 0;
    double paid = 0, msrp = 0, average = 0;
    if (!db.GetSpendingSummary(&count, &paid, &msrp, &average, exclusions.withoutPurchasePrice,
                               exclusions.withoutMsrp))
        return false;
    texts.count = StrFormat("%ld", count);
    texts.msrp = AmountText(msrp, currencySymbol);
    texts.paid = AmountText(paid, currencySymbol);
    texts.average = AmountText(average, currencySymbol);
    texts.savings.reset();
    if (msrp != 0)
        texts.savings = StrFormat("%.0f%%", (msrp - paid) * 100 / msrp);
    return true;
}

const std::vector<int> &SpendingReportColumns()
{
    static const std::vector<int> columns = {colTitle, colPaid, colMSRP};
    return columns;
}

bool IsSpendingCellEditable(int columnId) { return columnId == colPaid || columnId == colMSRP; }

bool StoreSpendingCell(CQuillDatabase &db, long dvdid, int columnId, const std::string &text)
{
    if (!IsSpendingCellEditable(columnId))
        return false;
    std::string amount = quilltext::Trim(text);
    if (!amount.empty() && amount[0] == '$')
        amount.erase(0, 1);
    std::string value = "NULL";
    if (!amount.empty()) {
        const std::optional<int64_t> hundredths = MoneyToHundredths(ParseValueDouble(amount));
        if (!hundredths)
            return false;
        value = std::to_string(*hundredths);
    }
    const std::string sql =
        columnId == colPaid
            ? StrFormat("UPDATE owneddvd SET purchaseprice = %s WHERE dvdid = %ld AND personid = %ld", value.c_str(),
                        dvdid, db.GetCurrentPersonId())
            : StrFormat("UPDATE dvd SET msrp = %s WHERE dvdid = %ld", value.c_str(), dvdid);
    return db.Execute(sql);
}

} // namespace quill

#include "io/SpendingSummary.h"

#include "db/QuillDatabase.h"
#include "db/TextFormat.h"

namespace quill {

bool ComputeSpendingTexts(CQuillDatabase &db, const SpendingExclusions &exclusions, SpendingTexts &texts)
{
    long count = 0;
    double paid = 0, msrp = 0, average = 0;
    if (!db.GetSpendingSummary(&count, &paid, &msrp, &average, exclusions.withoutPurchasePrice,
                               exclusions.withoutMsrp))
        return false;
    texts.count = StrFormat("%ld", count);
    texts.msrp = StrFormat("$%.2f", msrp);
    texts.paid = StrFormat("$%.2f", paid);
    texts.average = StrFormat("$%.2f", average);
    texts.savings.reset();
    if (msrp != 0)
        texts.savings = StrFormat("%.0f%%", (msrp - paid) * 100 / msrp);
    return true;
}

} // namespace quill

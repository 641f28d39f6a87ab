// Statistics: counts of discs by state, what a person spent, and the titles
// of a list item. A person id of -1 is the current person.
//
// Errors: never throws. Counts are 0 when their statement fails; the other
// operations answer false, and GetErrorText() says why.
#pragma once

#include "db/CollectionContext.h"

struct TitleListRequest;

class IStatistics : public virtual ICollectionContext {
public:
    virtual long CountAllDiscs() = 0;
    virtual long CountOwned(long personid = -1) = 0;
    virtual long CountOrdered(long personid = -1) = 0;
    virtual long CountWished(long personid = -1) = 0;
    virtual long CountLoaned(long personid = -1) = 0;
    virtual long CountUnclassified() = 0;              // all discs less the current person's three states
    virtual long CountUpcoming() = 0;                  // released today (local date) or later
    virtual long CountOverdue(long personid = -1) = 0; // loans out past their due date (local date)
    // The counts beside the explorer's roots, in one call.
    struct CollectionCounts {
        long all = 0, owned = 0, loaned = 0, ordered = 0, wished = 0, unclassified = 0, upcoming = 0, overdue = 0;
    };
    virtual CollectionCounts GetCollectionCounts() = 0;

    // The person's owned discs: their count, the sums of the prices paid and
    // of the list prices, and the average price paid (amounts in currency
    // units). Outputs may be null. False on an engine error.
    virtual bool GetSpendingSummary(long *count, double *paidSum, double *msrpSum, double *averagePaid,
                                    bool onlyWithPrice, bool onlyWithMsrp, long personid = -1) = 0;
    // The titles of an actor's movies (newest first) or of another list
    // item's; the item by id, or by name when the id is -1. False when the
    // item is unknown or the list has no titles.
    virtual bool GetActorTitles(TitleListRequest &request) = 0;
    virtual bool GetListItemTitles(TitleListRequest &request) = 0;

protected:
    ~IStatistics() = default;
};

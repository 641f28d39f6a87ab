// The collection's clean-up: rows nothing refers to any more and links to
// rows that are gone, listed first and then deleted. Compaction and repair of
// a file are in Maintenance.h.
//
// Errors: the operation answers bool and never throws; an engine error undoes
// the whole clean-up and GetErrorText() says why.
#pragma once

#include <string>
#include <vector>

#include "db/CollectionContext.h"

class ICleanUp : public virtual ICollectionContext {
public:
    // One row of the clean-up list: what would be done, and to what.
    struct CleanUpAction {
        std::string item; // "actor", ..., "feature", or "DVD"
        std::string id;
        std::string name; // "N/A" for discs
        std::string action;
    };
    // The clean-up checks: unused crew, cast and extras, discs without a
    // movie, disc links to movies that are gone. In preview mode `actions`
    // gets what would be done; in delete mode it is done, as one transaction.
    virtual bool RunCleanUpChecks(bool deleteMode, std::vector<CleanUpAction> &actions) = 0;

protected:
    ~ICleanUp() = default;
};

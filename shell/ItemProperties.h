// The properties of one item of a named list (an actor, a studio, ...): its
// name and id, and for an actor the biography. Offered to the list editors
// and the person pages.
//
// Errors: every function answers (false, -1 or an empty value) and never throws; the collection keeps the engine's
// text (GetErrorText).
#pragma once

#include <string>

#include "db/ListKinds.h"

class CQuillDatabase;

// The one page of the sheet.
struct ItemPropertiesPage {
    std::string tabTitle;   // "Actor", else the kind's singular name capitalised ("Studio")
    bool biography = false; // the page shows "Biographical Information"
};
ItemPropertiesPage DescribeItemPropertiesPage(ListKind kind);

struct ItemProperties {
    std::string name;
    std::string biography; // actors only
};

// Reads the item. False, with the reason in `error`, when the list has no
// items of its own (movies) or the item is not in it.
bool LoadItemProperties(CQuillDatabase &db, ListKind kind, long id, ItemProperties &item, std::string &error);

// Stores the edited item as one change: the name (blanks around it
// dropped) and an actor's biography are both written or neither. False,
// with the reason in `error`, for an empty name, a name another item of the
// list already has, an item gone meanwhile or an engine error.
bool StoreItemProperties(CQuillDatabase &db, ListKind kind, long id, const ItemProperties &edited, std::string &error);

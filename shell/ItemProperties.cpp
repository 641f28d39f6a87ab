/*
 * Reads and saves the name of one item of a named list, and for an actor its biography. Load and
 * store both first check through ReadName that the list keeps its own items and that the item
 * still has a name. Store then validates the new name before any write and makes the writes inside
 * one transaction.
 */
#include "shell/ItemProperties.h"

#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "filter/TextUtil.h"

namespace {

// The item's name, or false when the list has no such item.
bool ReadName(CQuillDatabase &db, ListKind kind, long id, std::string &name, std::string &error)
{
    const std::string singular = CQuillDatabase::GetKindName(kind, 0);
    if (!db.ListSet(kind)) {
        error = "This list has no items of its own to edit.";
        return false;
    }
    name = db.GetListItemName(kind, id);
    if (name.empty()) {
        error = quill::StrFormat("This %s is no longer in the collection.", singular.c_str());
        return false;
    }
    return true;
}

} // namespace

ItemPropertiesPage DescribeItemPropertiesPage(ListKind kind)
{
    return {CQuillDatabase::GetKindName(kind, CQuillDatabase::kindNameCapital), kind == kindActor};
}

bool LoadItemProperties(CQuillDatabase &db, ListKind kind, long id, ItemProperties &item, std::string &error)
{
    if (!ReadName(db, kind, id, item.name, error))
        return false;
    item.biography = kind == kindActor ? db.GetBiography(id) : std::string();
    return true;
}

bool StoreItemProperties(CQuillDatabase &db, ListKind kind, long id, const ItemProperties &edited, std::string &error)
{
    const std::string singular = CQuillDatabase::GetKindName(kind, 0);
    const std::string name = quilltext::Trim(edited.name);
    if (name.empty()) {
        error = quill::StrFormat("Please enter a name for the %s.", singular.c_str());
        return false;
    }
    std::string stored;
    if (!ReadName(db, kind, id, stored, error))
        return false;
    // A holder equal to id is the item itself, so saving its own name passes; any other holder is
    // a clash.
    const long holder = db.LookupListItem(kind, name, false);
    if (holder != -1 && holder != id) {
        error = quill::StrFormat("Another %s is already named \"%s\".", singular.c_str(), name.c_str());
        return false;
    }

    CDbTransaction transaction(db.Connection());
    // Each step runs only while the previous one succeeded. Unchanged fields are not written, so
    // an untouched sheet commits an empty transaction.
    bool written = transaction.IsActive();
    if (written && name != stored)
        written = db.RenameListItem(kind, id, name);
    if (written && kind == kindActor && edited.biography != db.GetBiography(id))
        written = db.SetBiography(id, edited.biography);
    if (written && transaction.Commit())
        return true;
    // Reached when the transaction did not start, a write failed or the commit failed; each case
    // is reported with the engine's text.
    error = quill::StrFormat("Could not save the %s.\n%s", singular.c_str(), db.GetErrorText().c_str());
    return false;
}

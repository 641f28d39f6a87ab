// Lists and names: the named lists (actors, studios, vendors, priorities
// ...), the links between an owner and list items, and deleting or merging
// items with the rows that refer to them. A person id of -1 is the current
// person.
//
// Errors: every operation answers bool (or -1 / an empty name for a lookup)
// and never throws. Every change is one transaction: a step that fails undoes
// the steps before it, and GetErrorText() says why.
#pragma once

#include <string>
#include <vector>

#include "db/CollectionContext.h"
#include "db/ListKinds.h"

class ColumnReader;

class INamedLists : public virtual ICollectionContext {
public:
    // Any list, by kind; kindMovie has no list set (its operations fail).
    virtual long LookupListItem(ListKind kind, const std::string &name, bool create) = 0;
    virtual long AddListItem(ListKind kind, const std::string &name) = 0;
    // Empty for -1 or an id not in the list.
    virtual std::string GetListItemName(ListKind kind, long id) = 0;
    virtual std::string GetVendorName(long id) = 0;
    virtual std::string GetLocationName(long id) = 0;
    virtual std::string GetPersonName(long id) = 0;
    virtual std::string GetActorName(long id) = 0;
    virtual std::string GetEditionName(long id) = 0;
    virtual std::string GetStudioName(long id) = 0;
    virtual std::string GetLanguageName(long id) = 0;
    // Fails when the new name is empty or already in the list.
    virtual bool RenameListItem(ListKind kind, long id, const std::string &newName) = 0;
    virtual bool RenameListItemByName(ListKind kind, const std::string &oldName, const std::string &newName) = 0;
    // The row alone; the deletions by kind below also clean up references.
    virtual bool DeleteListItem(ListKind kind, long id) = 0;
    enum { kindNamePlural = 0x1, kindNameCapital = 0x2 };
    // "actor", "categories" (plural), "Actor" (capital).
    static std::string GetKindName(ListKind kind, unsigned flags);
    // Opens the reader on the list's names in order (priorities by value).
    // FilterNames keeps the names containing the text, letter case ignored;
    // the text matches only itself (quotes and wildcards are quoted). False for
    // an unknown kind or an engine error; the reader then yields no name.
    virtual bool ListNames(ListKind kind, ColumnReader &reader) = 0;
    virtual bool FilterNames(ListKind kind, const std::string &text, ColumnReader &reader) = 0;

    // Links, by kind; names are resolved in the link kind's list.
    virtual bool AddLinkByName(LinkKind kind, long owner, const std::string &name) = 0;
    virtual bool AddLinkById(LinkKind kind, long owner, long linked) = 0;
    // An unknown name changes nothing and reports success.
    virtual bool RemoveLinkByName(LinkKind kind, long owner, const std::string &name) = 0;
    virtual bool RemoveOwnerLinks(LinkKind kind, long owner) = 0;
    // The names linked to an owner, in the order of their ids; a link whose
    // item is gone gives an empty name. False (and no names) for an unknown
    // kind or an engine error.
    virtual bool ReadLinkedNames(LinkKind kind, long owner, std::vector<std::string> &names) = 0;

    // Deleting list items with the rows that refer to them. Names are looked
    // up without creating them; an unknown name reports success.
    virtual bool DeleteActor(const std::string &name) = 0;    // cast rows, the actor
    virtual bool DeleteDirector(const std::string &name) = 0; // the director, its links
    virtual bool DeleteStudio(const std::string &name) = 0;   // discs and movies keep -1
    virtual bool DeleteStudio(long studioid) = 0;
    virtual bool DeleteCategory(const std::string &name) = 0; // its links, the category
    virtual bool DeleteVendor(const std::string &name) = 0;   // owned rows keep -1
    virtual bool DeleteLanguage(const std::string &name) = 0; // audio tracks, subtitle links
    virtual bool DeletePerson(const std::string &name) = 0;   // the person only

    // Merging: every reference moves from the old item to the new one, then
    // the old item is deleted. An item is never merged into itself.
    virtual bool MergeActor(long oldId, long newId) = 0;
    virtual bool MergeDirector(long oldId, long newId) = 0;
    virtual bool MergeStudio(long oldId, long newId) = 0;
    virtual bool MergeCategory(long oldId, long newId) = 0;
    virtual bool MergeVendor(long oldId, long newId) = 0;
    // The merge of the kind; false without a change for lists that have
    // none (languages, people ...).
    virtual bool MergeListItem(ListKind kind, long oldId, long newId) = 0;

    // Wish priorities: each name stands for a value.
    virtual unsigned char AddPriority(const std::string &name, unsigned char value) = 0;
    virtual unsigned char FindPriority(const std::string &name) = 0;
    virtual std::string GetPriorityName(unsigned char value) = 0;

protected:
    ~INamedLists() = default;
};

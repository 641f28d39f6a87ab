// The named lists, their links to movies and discs, deleting and merging
// list items with the rows that refer to them, a person's folders, personal
// notes and synopses, and actor biographies.
#include <cctype>
#include <functional>
#include <set>

#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/SqlDialect.h"
#include "db/TextFormat.h"
#include "db/TitleOrder.h"

namespace {

// Runs the steps of one change as one transaction: all of them or none.
bool AllOrNothing(CDbConnection &db, const std::function<bool()> &steps)
{
    // The transaction is opened before any step runs. If it cannot start, the steps are never
    // tried. If a step returns false, the function returns before Commit, so no part of the change
    // is committed.
    CDbTransaction transaction(db);
    if (!transaction.IsActive() || !steps())
        return false;
    // The result is that of Commit. Steps that all succeeded can still give false when the commit
    // itself fails.
    return transaction.Commit();
}

} // namespace

// --- Any list, by kind ------------------------------------------------------

long CQuillDatabase::LookupListItem(ListKind kind, const std::string &name, bool create)
{
    // ListSet gives null for a kind without a set. Each caller in this file turns that into -1 for
    // lookups and false for changes.
    CDbIdNameSet *set = ListSet(kind);
    if (!set)
        return -1;
    // A plain lookup runs outside any transaction. Only the creating lookup, which may insert a
    // row, is wrapped.
    if (!create)
        return set->LookupName(name, false);
    long id = -1;
    // The lambda stores the id as it runs. A -1 from LookupName makes the step fail, so a name
    // that could be neither found nor added creates nothing and returns -1.
    AllOrNothing(Connection(), [&] { return (id = set->LookupName(name, true)) != -1; });
    return id;
}

long CQuillDatabase::AddListItem(ListKind kind, const std::string &name)
{
    CDbIdNameSet *set = ListSet(kind);
    // Stays -1 when the kind has no set or AddName fails.
    long id = -1;
    if (set)
        AllOrNothing(Connection(), [&] { return (id = set->AddName(name)) != -1; });
    return id;
}

std::string CQuillDatabase::GetListItemName(ListKind kind, long id)
{
    CDbIdNameSet *set = ListSet(kind);
    // A kind without a set gives an empty string, the same value the named getters below pass on.
    return set ? set->GetNameText(id) : std::string();
}

// Each named getter is GetListItemName with its kind fixed.
std::string CQuillDatabase::GetVendorName(long id) { return GetListItemName(kindVendor, id); }
std::string CQuillDatabase::GetLocationName(long id) { return GetListItemName(kindLocation, id); }
std::string CQuillDatabase::GetPersonName(long id) { return GetListItemName(kindPerson, id); }
std::string CQuillDatabase::GetActorName(long id) { return GetListItemName(kindActor, id); }
std::string CQuillDatabase::GetEditionName(long id) { return GetListItemName(kindEdition, id); }
std::string CQuillDatabase::GetStudioName(long id) { return GetListItemName(kindStudio, id); }
std::string CQuillDatabase::GetLanguageName(long id) { return GetListItemName(kindLanguage, id); }

bool CQuillDatabase::RenameListItem(ListKind kind, long id, const std::string &newName)
{
    CDbIdNameSet *set = ListSet(kind);
    // The set is checked first, then an empty new name is refused before any transaction is
    // opened. Only RenameById runs inside the transaction.
    return set && !newName.empty() && AllOrNothing(Connection(), [&] { return set->RenameById(id, newName); });
}

bool CQuillDatabase::RenameListItemByName(ListKind kind, const std::string &oldName, const std::string &newName)
{
    CDbIdNameSet *set = ListSet(kind);
    // Works like RenameListItem, but the row is found by its current name rather than its id.
    return set && !newName.empty() && AllOrNothing(Connection(), [&] { return set->RenameByName(oldName, newName); });
}

bool CQuillDatabase::DeleteListItem(ListKind kind, long id)
{
    CDbIdNameSet *set = ListSet(kind);
    // DeleteById alone decides the result. References to the id in other tables are left to the
    // kind-specific deletes further down.
    return set && AllOrNothing(Connection(), [&] { return set->DeleteById(id); });
}

std::string INamedLists::GetKindName(ListKind kind, unsigned flags)
{
    // An unknown kind has no info and gives an empty name.
    const ListKindInfo *info = GetListKindInfo(kind);
    if (!info)
        return {};
    // With kindNameCapital only the first letter is raised, for example "studio" becomes "Studio".
    // The unsigned char cast keeps toupper defined for bytes above 127.
    std::string name = (flags & kindNamePlural) ? info->plural : info->singular;
    if ((flags & kindNameCapital) && !name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

namespace {
// Opens the reader on a names statement; an engine error leaves it empty
// (the reader drops its statement before it fails).
// Titles sort without their leading article, every other name as it is.
std::string NameOrder(ListKind kind, const char *column)
{
    // Movie titles are ordered by the expression TitleOrderExpression builds for the column. Every
    // other kind is ordered by the bare name column.
    return kind == kindMovie ? quill::TitleOrderExpression(column) : std::string(column);
}

// A CDbException thrown by reader.Open is caught and reported as false, so callers of ListNames
// and FilterNames see no exception.
bool OpenNames(CQuillDatabase &db, ColumnReader &reader, const std::string &sql, const char *column)
{
    try {
        reader.Open(sql, column, &db);
        return true;
    } catch (const CDbException &) {
        return false;
    }
}
} // namespace

bool CQuillDatabase::ListNames(ListKind kind, ColumnReader &reader)
{
    // An unknown kind gives false and leaves the reader unopened.
    const ListKindInfo *info = GetListKindInfo(kind);
    if (!info)
        return false;
    // Priorities keep every row and are ordered by priorityvalue. Every other kind uses DISTINCT,
    // so a name stored twice is listed once, ordered as NameOrder gives.
    const std::string sql =
        kind == kindPriority
            ? quill::StrFormat("SELECT %s FROM %s ORDER BY priorityvalue", info->nameColumn, info->table)
            : quill::StrFormat("SELECT DISTINCT %s FROM %s ORDER BY %s", info->nameColumn, info->table,
                               NameOrder(kind, info->nameColumn).c_str());
    return OpenNames(*this, reader, sql, info->nameColumn);
}

bool CQuillDatabase::FilterNames(ListKind kind, const std::string &text, ColumnReader &reader)
{
    const ListKindInfo *info = GetListKindInfo(kind);
    if (!info)
        return false;
    // This is a substring match. The text is first passed through LikePatternText, then wrapped in
    // '*' on both sides inside the LIKE pattern. The result is ordered like ListNames.
    return OpenNames(*this, reader,
                     quill::StrFormat("SELECT DISTINCT %s FROM %s WHERE %s like '*%s*' ORDER BY %s", info->nameColumn,
                                      info->table, info->nameColumn, quill::LikePatternText(text).c_str(),
                                      NameOrder(kind, info->nameColumn).c_str()),
                     info->nameColumn);
}

// --- Links, by kind ---------------------------------------------------------

bool CQuillDatabase::AddLinkByName(LinkKind kind, long owner, const std::string &name)
{
    // The link set and the list it points into must both exist. A kind without LinkKindInfo leaves
    // list null and fails.
    const LinkKindInfo *info = GetLinkKindInfo(kind);
    CDbLinkedIdSet *links = LinkSet(kind);
    CDbIdNameSet *list = info ? ListSet(info->list) : nullptr;
    if (!links || !list)
        return false;
    // The name is looked up with create set, so an unknown name is added to the list. That insert
    // sits in the same transaction as the link, so a failed AddLink also leaves no new list item.
    return AllOrNothing(Connection(), [&] {
        const long linked = list->LookupName(name, true);
        return linked != -1 && links->AddLink(owner, linked);
    });
}

bool CQuillDatabase::AddLinkById(LinkKind kind, long owner, long linked)
{
    CDbLinkedIdSet *links = LinkSet(kind);
    // Links by id only. The linked id is not looked up in the list first.
    return links && AllOrNothing(Connection(), [&] { return links->AddLink(owner, linked); });
}

bool CQuillDatabase::RemoveLinkByName(LinkKind kind, long owner, const std::string &name)
{
    const LinkKindInfo *info = GetLinkKindInfo(kind);
    CDbLinkedIdSet *links = LinkSet(kind);
    if (!links)
        return false;
    // The lookup does not create, so removing an unknown name adds nothing.
    const long linked = LookupListItem(info->list, name, false);
    // The call returns true whether or not a link was found, and the result of RemoveLink does not
    // change the return value.
    if (linked != -1)
        links->RemoveLink(owner, linked);
    return true;
}

bool CQuillDatabase::RemoveOwnerLinks(LinkKind kind, long owner)
{
    CDbLinkedIdSet *links = LinkSet(kind);
    // RemoveOwnerLinks clears every link of this owner for the kind, inside one transaction.
    return links && AllOrNothing(Connection(), [&] { return links->RemoveOwnerLinks(owner); });
}

bool CQuillDatabase::ReadLinkedNames(LinkKind kind, long owner, std::vector<std::string> &names)
{
    // The vector is cleared first, so every failure path returns it empty.
    names.clear();
    const LinkKindInfo *link = GetLinkKindInfo(kind);
    const ListKindInfo *list = link ? GetListKindInfo(link->list) : nullptr;
    if (!list)
        return false;
    // In the link index's order, so that every engine gives the same.
    CDbStatementScope stmt(Cached(quill::StrFormat(
        "SELECT %s.%s FROM %s LEFT JOIN %s ON %s.%s = %s.%s WHERE %s.%s = ? ORDER BY %s.%s", list->table,
        list->nameColumn, link->table, list->table, list->table, list->idColumn, link->table, link->linkedColumn,
        link->table, link->ownerColumn, link->table, link->linkedColumn)));
    // The cached statement can be null when it cannot be prepared.
    if (!stmt)
        return false;
    // The owner is the only parameter, the value compared with the link table's owner column.
    stmt->BindAll({owner});
    // Because of the LEFT JOIN, a link whose id has no list row still gives a row with a NULL
    // name. That row is kept as an empty string, not dropped.
    while (stmt->Step())
        names.push_back(stmt->IsNull(0) ? std::string() : stmt->GetText(0));
    // A failure partway through discards the names already read, so callers get all names or none.
    if (stmt->Failed())
        names.clear();
    return !stmt->Failed();
}

// --- Deleting list items with their references -------------------------------

namespace {
// The deletion by name of the list editor: an unknown name is no error.
bool DeleteNamedItem(CQuillDatabase &db, ListKind kind, const std::string &name, const std::function<bool(long)> &steps)
{
    // The lookup does not create. An id of -1, an unknown name, counts as success with nothing
    // changed.
    const long id = db.LookupListItem(kind, name, false);
    if (id == -1)
        return true;
    // The steps get the found id and all run in one transaction.
    return AllOrNothing(db.Connection(), [&] { return steps(id); });
}
} // namespace

bool CQuillDatabase::DeleteMovieByTitle(const std::string &title)
{
    // An unknown title counts as already deleted and gives true.
    const long movieid = MovieSet().FindMovieByTitle(title);
    if (movieid == -1)
        return true;
    return AllOrNothing(Connection(), [&] {
        std::vector<long> discs;
        // Disc ids are collected first and the statement is reset before anything is deleted. The
        // select is therefore finished and released before the deletes below change the rows it
        // read.
        std::unique_ptr<CDbStatement> stmt = Prepare("SELECT dvdid FROM dvdmovie WHERE movieid = ?");
        if (!stmt)
            return false;
        stmt->BindInt(1, movieid);
        while (stmt->Step())
            discs.push_back(static_cast<long>(stmt->GetInt(0)));
        if (stmt->Failed())
            return false;
        stmt.reset();
        // A link to a disc that is already gone is no reason to keep the
        // movie: DeleteDisc clears what is left of such a disc and says it
        // was missing; DeleteMovie then drops the link.
        for (long dvdid : discs) {
            // Existence is checked before the delete, because afterwards the row is gone. A disc
            // that existed but could not be deleted aborts and rolls back the whole change. A
            // failed delete of a missing disc is passed over.
            const bool exists = DVDSet().RowExists("dvdid", {dvdid});
            if (!DeleteDisc(dvdid) && exists)
                return false;
        }
        // The movie itself goes last, after all of its discs.
        return DeleteMovie(movieid);
    });
}

bool CQuillDatabase::DeleteActor(const std::string &name)
{
    return DeleteNamedItem(*this, kindActor, name, [&](long id) {
        // Cast rows are removed before the actor row. If either step fails, the transaction is not
        // committed.
        return MovieActorSet().DeleteActorCast(id) && ListSet(kindActor)->DeleteById(id);
    });
}

bool CQuillDatabase::DeleteDirector(const std::string &name)
{
    return DeleteNamedItem(*this, kindDirector, name, [&](long id) {
        // The director row is deleted, then every link to it in any owner's director links.
        return ListSet(kindDirector)->DeleteById(id) && LinkSet(linkDirector)->RemoveLinkedEverywhere(id);
    });
}

bool CQuillDatabase::DeleteStudio(const std::string &name)
{
    // An unknown studio name is success with nothing done.
    const long id = LookupListItem(kindStudio, name, false);
    return id == -1 || DeleteStudio(id);
}

bool CQuillDatabase::DeleteStudio(long studioid)
{
    return AllOrNothing(Connection(), [&] {
        // References on releases and movies are set to -1, not deleted, so those discs and movies
        // stay and lose only their studio.
        return ListSet(kindStudio)->DeleteById(studioid) && DVDSet().ReplaceReleaseStudio(studioid, -1) &&
               MovieSet().ReplaceStudio(studioid, -1);
    });
}

bool CQuillDatabase::DeleteCategory(const std::string &name)
{
    return DeleteNamedItem(*this, kindCategory, name, [&](long id) {
        // Category links are removed first, then the category row.
        return LinkSet(linkCategory)->RemoveLinkedEverywhere(id) && ListSet(kindCategory)->DeleteById(id);
    });
}

bool CQuillDatabase::DeleteVendor(const std::string &name)
{
    return DeleteNamedItem(*this, kindVendor, name, [&](long id) {
        // Purchases from this vendor keep their rows, and their store is set to -1.
        return ListSet(kindVendor)->DeleteById(id) && OwnedSet().ReplacePurchaseStore(id, -1);
    });
}

bool CQuillDatabase::DeleteLanguage(const std::string &name)
{
    return DeleteNamedItem(*this, kindLanguage, name, [&](long id) {
        // Audio rows in the language are deleted, and subtitle links to it are removed from every
        // owner.
        return ListSet(kindLanguage)->DeleteById(id) && AudioSet().DeleteLanguageAudio(id) &&
               LinkSet(linkSubtitle)->RemoveLinkedEverywhere(id);
    });
}

bool CQuillDatabase::DeletePerson(const std::string &name)
{
    // Only the person's list row is deleted in this step.
    return DeleteNamedItem(*this, kindPerson, name, [&](long id) { return ListSet(kindPerson)->DeleteById(id); });
}

// --- Merging list items --------------------------------------------------------

namespace {
// Merging an item into itself would delete it with all its references, and
// merging into an item that is not there would leave them pointing at
// nothing.
bool CanMerge(CQuillDatabase &db, ListKind kind, long oldId, long newId)
{
    CDbIdNameSet *set = db.ListSet(kind);
    // Only newId is checked for a row through the set's id index. For example, MergeActor(5, 5)
    // fails here before any transaction is opened.
    return set && oldId != -1 && newId != -1 && oldId != newId && set->RowExists(set->GetInfo().idIndex, {newId});
}
} // namespace

bool CQuillDatabase::MergeActor(long oldId, long newId)
{
    return CanMerge(*this, kindActor, oldId, newId) && AllOrNothing(Connection(), [&] {
               // Cast rows move from old to new first. DeleteActorCast then clears any rows still
               // on the old id, and the old actor row goes last.
               return MovieActorSet().ReplaceActor(oldId, newId) && MovieActorSet().DeleteActorCast(oldId) &&
                      ListSet(kindActor)->DeleteById(oldId);
           });
}

bool CQuillDatabase::MergeDirector(long oldId, long newId)
{
    return CanMerge(*this, kindDirector, oldId, newId) && AllOrNothing(Connection(), [&] {
               // Director links are repointed to the new id before the old director row is
               // deleted.
               return LinkSet(linkDirector)->ReplaceLinked(oldId, newId) && ListSet(kindDirector)->DeleteById(oldId);
           });
}

bool CQuillDatabase::MergeStudio(long oldId, long newId)
{
    return CanMerge(*this, kindStudio, oldId, newId) && AllOrNothing(Connection(), [&] {
               // Releases and movies are moved to newId first. The DeleteStudio that follows then
               // finds no references left to set to -1 and only removes the old row.
               return DVDSet().ReplaceReleaseStudio(oldId, newId) && MovieSet().ReplaceStudio(oldId, newId) &&
                      DeleteStudio(oldId);
           });
}

bool CQuillDatabase::MergeCategory(long oldId, long newId)
{
    return CanMerge(*this, kindCategory, oldId, newId) && AllOrNothing(Connection(), [&] {
               // Category links are repointed before the old category row is deleted.
               return LinkSet(linkCategory)->ReplaceLinked(oldId, newId) && ListSet(kindCategory)->DeleteById(oldId);
           });
}

bool CQuillDatabase::MergeVendor(long oldId, long newId)
{
    return CanMerge(*this, kindVendor, oldId, newId) && AllOrNothing(Connection(), [&] {
               // The old vendor row is deleted, and its purchases are repointed to newId in the
               // same transaction.
               return ListSet(kindVendor)->DeleteById(oldId) && OwnedSet().ReplacePurchaseStore(oldId, newId);
           });
}

bool CQuillDatabase::MergeListItem(ListKind kind, long oldId, long newId)
{
    // Only these five kinds can be merged.
    switch (kind) {
    case kindActor: return MergeActor(oldId, newId);
    case kindDirector: return MergeDirector(oldId, newId);
    case kindStudio: return MergeStudio(oldId, newId);
    case kindCategory: return MergeCategory(oldId, newId);
    case kindVendor: return MergeVendor(oldId, newId);
    default: return false; // no merge for this list: nothing changes
    }
}

// --- Folders -------------------------------------------------------------------

long CQuillDatabase::AddFolder(const std::string &name, long parent, long personid)
{
    // ResolvePerson giving -1 means no person, and the folder is refused before a transaction
    // opens. The person is resolved again inside the step.
    if (ResolvePerson(personid) == -1)
        return -1; // folders belong to somebody
    long id = -1;
    AllOrNothing(Connection(),
                 [&] { return (id = FolderSet().AddFolder(name, parent, ResolvePerson(personid))) != -1; });
    return id;
}

long CQuillDatabase::FindFolderByName(const std::string &name, long parent, bool create, long personid)
{
    // A lookup without create passes the resolved person on without checking it for -1.
    if (!create)
        return FolderSet().FindFolder(name, parent, false, ResolvePerson(personid));
    if (ResolvePerson(personid) == -1)
        return -1;
    long id = -1;
    AllOrNothing(Connection(),
                 [&] { return (id = FolderSet().FindFolder(name, parent, true, ResolvePerson(personid))) != -1; });
    return id;
}

bool CQuillDatabase::RenameFolderByName(const std::string &oldName, const std::string &newName, long personid)
{
    // Only root-level folders, parent -1, are found by name here.
    const long id = FindFolderByName(oldName, -1, false, personid);
    return id != -1 && !newName.empty() &&
           AllOrNothing(Connection(), [&] { return FolderSet().RenameFolder(id, newName); });
}

namespace {

// The ids of a folder's subfolders; false on an engine error.
bool ChildFolders(CQuillDatabase &db, long parent, long personid, std::vector<long> &children)
{
    children.clear();
    std::unique_ptr<CDbStatement> stmt = db.Connection().Prepare(
        quill::StrFormat("SELECT * from folder WHERE parentfolder=%ld and personid=%ld", parent, personid));
    if (!stmt)
        return false;
    // Because the statement selects *, the folderid column is found by name. Column 0 is used when
    // no column has that name.
    const int col = [&] {
        for (int i = 0; i < stmt->ColumnCount(); ++i)
            if (stmt->ColumnName(i) == "folderid")
                return i;
        return 0;
    }();
    while (stmt->Step())
        children.push_back(static_cast<long>(stmt->GetInt(col)));
    // The error is recorded on the connection. The ids read before the failure stay in children.
    if (stmt->Failed()) {
        db.Connection().RecordError();
        return false;
    }
    return true;
}

// Cycles in the stored parents are stepped over: each folder is visited once.
// A level that cannot be read shows what was read of it.
void LoadFolderLevel(CQuillDatabase &db, long parent, long personid, std::vector<CQuillDatabase::FolderNode> &level,
                     std::set<long> &seen)
{
    std::vector<long> children;
    // The result is not checked, so a level that fails still loads whatever children were read.
    ChildFolders(db, parent, personid, children);
    for (long id : children) {
        // One seen set is shared by the whole load. A stored cycle such as 3 under 7 under 3 stops
        // the second time 3 is reached.
        if (!seen.insert(id).second)
            continue;
        CQuillDatabase::FolderNode node;
        node.id = id;
        // If Seek fails, the node keeps an empty name but stays in the tree.
        if (db.FolderSet().Seek("folderid", {id}))
            node.name = db.FolderSet().GetText(CFolderTableSet::colFolderName);
        LoadFolderLevel(db, id, personid, node.children, seen);
        level.push_back(std::move(node));
    }
}

// Depth first: the subfolders, then the folder's discs, then the folder.
bool DeleteFolderSubtree(CQuillDatabase &db, long folderid, long personid, std::set<long> &seen)
{
    // Subfolders that cannot be listed would be left without a parent.
    std::vector<long> children;
    if (!ChildFolders(db, folderid, personid, children))
        return false;
    for (long child : children) {
        // A child already in seen is skipped, not deleted twice. Any failed subtree stops the
        // whole delete.
        if (seen.insert(child).second && !DeleteFolderSubtree(db, child, personid, seen))
            return false;
    }
    // After all subfolders are gone, the folder's disc memberships are removed, then the folder
    // row.
    return db.DVDFolderSet().DeleteFolderContents(folderid) && db.FolderSet().DeleteFolderRow(folderid);
}

} // namespace

bool CQuillDatabase::MoveFolder(long folderid, long parent)
{
    // A folder moved under itself or one of its own subfolders would leave
    // the tree altogether.
    if (folderid == -1 || !FolderSet().Seek("folderid", {folderid}))
        return false;
    // The person of the moved folder. Every folder on the new parent's chain must belong to the
    // same person.
    const long person = static_cast<long>(FolderSet().GetLong(CFolderTableSet::colPersonId));
    std::set<long> seen;
    // The walk goes from the new parent up toward the root. Example: moving folder 4 under 9,
    // whose parent is 4, reaches up == 4 and is refused. The seen set ends the walk if the stored
    // parents form a loop.
    for (long up = parent; up != -1 && seen.insert(up).second;) {
        if (up == folderid)
            return false;
        // The new parent must be a folder of the same person.
        if (!FolderSet().Seek("folderid", {up}) || FolderSet().GetLong(CFolderTableSet::colPersonId) != person)
            return false;
        // The parent column is read with -1 as the fallback value, which ends the walk at the
        // root.
        up = static_cast<long>(FolderSet().GetLong(CFolderTableSet::colParentFolder, -1));
    }
    // A parent of -1 skips the walk and moves the folder to the root.
    return AllOrNothing(Connection(), [&] { return FolderSet().MoveFolder(folderid, parent); });
}

std::vector<CQuillDatabase::FolderNode> CQuillDatabase::LoadFolderTree(long personid)
{
    std::vector<FolderNode> tree;
    std::set<long> seen;
    // Loading starts from the root, parent -1, of the resolved person.
    LoadFolderLevel(*this, -1, ResolvePerson(personid), tree, seen);
    return tree;
}

bool CQuillDatabase::DeleteFolder(long folderid, long personid)
{
    // The folder starts in seen, so a stored cycle that leads back to it cannot start a second
    // delete of it.
    std::set<long> seen{folderid};
    return folderid != -1 && AllOrNothing(Connection(), [&] {
               return DeleteFolderSubtree(*this, folderid, ResolvePerson(personid), seen);
           });
}

bool CQuillDatabase::DeleteFolderByName(const std::string &name, long personid)
{
    // Only a root-level folder is found by this name.
    const long id = FindFolderByName(name, -1, false, personid);
    return id != -1 && DeleteFolder(id, personid);
}

bool CQuillDatabase::AddDiscToFolder(long dvdid, long folderid, long personid)
{
    // Adding a disc needs a person. The check is made before any transaction opens.
    if (ResolvePerson(personid) == -1)
        return false;
    return AllOrNothing(Connection(),
                        [&] { return DVDFolderSet().AddToFolder(dvdid, folderid, ResolvePerson(personid)); });
}

bool CQuillDatabase::AddDiscToFolderByName(long dvdid, const std::string &folderName, long personid)
{
    const long person = ResolvePerson(personid);
    if (person == -1)
        return false;
    return AllOrNothing(Connection(), [&] {
        // FindFolder creates the root-level folder if it is missing. The new folder and the disc's
        // membership commit together or not at all.
        const long folder = FolderSet().FindFolder(folderName, -1, true, person);
        return folder != -1 && DVDFolderSet().AddToFolder(dvdid, folder, person);
    });
}

bool CQuillDatabase::RemoveDiscFromFolder(long dvdid, long folderid, long personid)
{
    // Unlike adding, removal passes the resolved person on without checking it first.
    return AllOrNothing(Connection(),
                        [&] { return DVDFolderSet().RemoveFromFolder(dvdid, folderid, ResolvePerson(personid)); });
}

bool CQuillDatabase::RemoveDiscFromFolderByName(long dvdid, const std::string &folderName, long personid)
{
    // The name is looked up at root level only. An unknown folder gives false.
    const long folder = FindFolderByName(folderName, -1, false, personid);
    return folder != -1 && RemoveDiscFromFolder(dvdid, folder, personid);
}

bool CQuillDatabase::IsDiscInFolder(long dvdid, long folderid, long personid)
{
    // Reads membership without a transaction.
    return DVDFolderSet().InFolder(dvdid, folderid, ResolvePerson(personid));
}

bool CQuillDatabase::IsDiscInFolderByName(long dvdid, const std::string &folderName, long personid)
{
    const long folder = FindFolderByName(folderName, -1, false, personid);
    return folder != -1 && IsDiscInFolder(dvdid, folder, personid);
}

// --- Personal notes, synopses and biographies --------------------------------

bool CQuillDatabase::SetDiscNotes(long dvdid, const std::string &notes, unsigned char rating, long personid)
{
    // Notes are refused when no person can be resolved.
    if (ResolvePerson(personid) == -1)
        return false; // notes nobody could read
    return AllOrNothing(Connection(),
                        [&] { return NotesSet().SetNotes(dvdid, notes, rating, ResolvePerson(personid)); });
}

bool CQuillDatabase::GetDiscNotes(long dvdid, std::string &notes, unsigned char &rating, long personid)
{
    // Reads the notes and rating of the resolved person for this disc.
    return NotesSet().GetNotes(dvdid, notes, rating, ResolvePerson(personid));
}

bool CQuillDatabase::SetMovieSynopsis(long movieid, const std::string &text, long personid)
{
    // A synopsis needs a person, the same as notes.
    if (ResolvePerson(personid) == -1)
        return false;
    return AllOrNothing(Connection(),
                        [&] { return SynopsisSet().SetSynopsis(movieid, text, ResolvePerson(personid)); });
}

bool CQuillDatabase::GetMovieSynopsis(long movieid, std::string &text, long personid)
{
    // Reads the resolved person's synopsis for the movie.
    return SynopsisSet().GetSynopsis(movieid, text, ResolvePerson(personid));
}

std::string CQuillDatabase::GetBiography(long actorid)
{
    CDbValue value;
    // Gives an empty string when there is no row, when the query fails, or when the value is not
    // text, such as NULL.
    if (!QueryScalar(quill::StrFormat("SELECT biography FROM actor WHERE actorid=%ld", actorid), value) ||
        !value.IsText())
        return {};
    return value.AsText();
}

bool CQuillDatabase::SetBiography(long actorid, const std::string &text)
{
    return AllOrNothing(Connection(), [&] {
        // Binding by parameter keeps the text out of the SQL string.
        CDbStatementScope stmt(Cached("UPDATE [actor] SET [biography] = ? WHERE [actorid] = ?"));
        if (!stmt)
            return false;
        stmt->BindText(1, text);
        stmt->BindInt(2, actorid);
        // The result of Step is not used. Failed alone decides whether the update worked.
        stmt->Step();
        if (stmt->Failed()) {
            RecordError();
            return false;
        }
        // Exactly one changed row is needed. An actorid with no row changes nothing, so the whole
        // call gives false and nothing is committed.
        return Changes() == 1;
    });
}

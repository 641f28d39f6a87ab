/*
 * Turns the explorer tree into data and back. ExplorerRoots gives the eight roots with the
 * groupings each offers, and LoadGroupingValues reads the values under one grouping into a
 * GroupingValues whose children all share one flags word. BuildNodeQuery turns a chosen node's
 * flags and text back into query criteria. A node's flags combine a root bit in the low byte
 * (kRootFlagsMask) with a value bit, so the collection part and the value part of a query are
 * chosen separately. RootCount, RootLabel, NodePreviewAddress and ColumnSetOfFlags derive a root's
 * label, a node's preview page and its column set. The folder helpers add a uniquely named folder,
 * and they check a drag of one folder onto another against the current folder tree before moving
 * it.
 */
#include "query/ExplorerNodes.h"

#include <algorithm>
#include <functional>

#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/TextFormat.h"
#include "filter/TextUtil.h"
#include "pages/PageAddress.h"
#include "pages/PageTemplate.h"

namespace quill {

const char kPleaseWait[] = "Please wait...";
const char kExplorerTitle[] = "DVD Explorer";
const char kUnknownFormat[] = "Unknown";
const char kReleasedValue[] = "Released";
const char kNewFolderName[] = "New Folder";
const char kFolderDropHint[] = "Make dragged folder a subfolder";
const char kFolderOntoItself[] = "Can't drop a folder onto itself";
const char kFolderIntoSubtree[] = "Can't drop a folder into one of its own subfolders";

const std::vector<ExplorerRoot> &ExplorerRoots()
{
    // A function-local static, built once on the first call; the returned reference stays valid
    // for the program's run. RootOfFlags walks this vector in order, so a flags word with several
    // root bits resolves to the first root listed here that shares one of them.
    static const std::vector<ExplorerRoot> roots = {
        {"All",
         nodeAll,
         {groupingActor, groupingCategory, groupingDirector, groupingFormat, groupingStudio, groupingReleaseStudio,
          groupingCollection}},
        {"My Collection",
         nodeMyCollection,
         {groupingActor, groupingCategory, groupingDirector, groupingFormat, groupingStudio, groupingReleaseStudio}},
        {"Loaned", nodeLoaned, {groupingFormat, groupingBorrower}},
        {"Overdue", nodeOverdue, {groupingBorrower}},
        {"Ordered", nodeOrdered, {groupingFormat, groupingVendor, groupingReleaseDate}},
        {"Wishlist", nodeWishlist, {groupingPriority, groupingReleaseDate}},
        {"Unclassified",
         nodeUnclassified,
         {groupingActor, groupingCategory, groupingFormat, groupingDirector, groupingStudio, groupingReleaseStudio}},
        {"Upcoming Releases", nodeUpcoming, {groupingReleaseDate}},
    };
    return roots;
}

std::string GroupingLabel(int groupingId)
{
    static const char *const labels[] = {"By Actor",          "By Category", "By Director",  "By Studio",
                                         "By Priority",       "By Vendor",   "By Borrower",  "By Release Date",
                                         "By Release Studio", "By Format",   "By Collection"};
    // The table is indexed by GroupingId, so its order must follow the enum's values 0 to
    // groupingCollection (10). For example, id 9 gives "By Format", while -1 or 11 give an empty
    // string.
    return groupingId >= 0 && groupingId <= groupingCollection ? labels[groupingId] : std::string();
}

const ExplorerRoot *RootOfFlags(uint32_t flags)
{
    // The first root that shares any bit wins. kFolderFlags includes nodeAll, which is the first
    // root, so a folder node resolves to "All".
    for (const ExplorerRoot &root : ExplorerRoots())
        if (flags & root.flags)
            return &root;
    return nullptr;
}

namespace {

// The list and value bit of the groupings that list a named list's names.
struct ListGrouping {
    int grouping;
    ListKind kind;
    uint32_t bit;
};
// LoadGroupingValues looks this table up by grouping id. The two studio groupings read the same
// studio list but give different value bits, so BuildNodeQuery can match either the studio or the
// release studio.
constexpr ListGrouping kListGroupings[] = {
    {groupingActor, kindActor, nodeActor},
    {groupingCategory, kindCategory, nodeCategory},
    {groupingDirector, kindDirector, nodeDirector},
    {groupingStudio, kindStudio, nodeStudio},
    {groupingPriority, kindPriority, nodePriority},
    {groupingVendor, kindVendor, nodeVendor},
    {groupingReleaseStudio, kindStudio, nodeReleaseStudio},
    {groupingFormat, kindFormat, nodeFormat},
};

// The names of a list, read straight from the statement's only column; a
// row without a name is passed over.
class NameReader : public ColumnReader {
public:
    // The null test comes before the text is read, and Advance runs before the return, so the next
    // call starts at the following row. For example, rows "A", null, "B" give "A", then "B", then
    // false.
    bool NextName(std::string &name)
    {
        while (!AtEnd()) {
            const bool empty = Current().IsNull(0);
            if (!empty)
                name = Current().GetText(0);
            Advance();
            if (!empty)
                return true;
        }
        return false;
    }
};

// Reads a list's names. An engine error ends the list there: the grouping
// shows what could be read.
void ReadNames(CQuillDatabase &db, ListKind kind, std::vector<std::string> &names)
{
    try {
        NameReader reader;
        db.ListNames(kind, reader);
        // Each name is moved into the vector; NextName assigns the loop variable again before its
        // next use.
        for (std::string name; reader.NextName(name);)
            names.push_back(std::move(name));
    } catch (const CDbException &) {
    }
}

} // namespace

GroupingValues LoadGroupingValues(CQuillDatabase &db, uint32_t rootFlags, int groupingId, const COleDateTime &today)
{
    GroupingValues values;
    std::vector<std::string> &texts = values.texts;
    // The list groupings are handled by the table and return early; every other grouping falls
    // through to the switch. An id found in neither place leaves flags at 0 and the texts empty.
    for (const ListGrouping &g : kListGroupings) {
        if (g.grouping != groupingId)
            continue;
        values.flags = rootFlags | g.bit;
        ReadNames(db, g.kind, texts);
        // "Unknown" goes last, after the stored formats. BuildNodeQuery turns that text back into
        // an empty format value.
        if (groupingId == groupingFormat)
            texts.push_back(kUnknownFormat);
        return values;
    }
    switch (groupingId) {
    case groupingBorrower: {
        values.flags = rootFlags | nodeBorrower;
        const std::string current = db.GetCurrentPersonName();
        ReadNames(db, kindPerson, texts);
        // Every entry equal to the current person's name is removed, so that person is not listed
        // among the borrowers.
        texts.erase(std::remove(texts.begin(), texts.end(), current), texts.end());
        break;
    }
    case groupingReleaseDate:
        values.flags = rootFlags | nodeReleaseDate;
        // Under Upcoming Releases every listed date is still to come, so only the other roots get
        // the "Released" entry. It is put first so that FlagsAt(0) turns its flags into
        // nodeReleased.
        if (!(rootFlags & nodeUpcoming)) {
            texts.push_back(kReleasedValue);
            values.startsWithReleased = true;
        }
        try {
            ColumnReader reader;
            // The date is written as a #month/day/year# literal. The query returns each distinct
            // release date on or after today, in ascending order.
            reader.Open(StrFormat("SELECT DISTINCT releaseDate from DVD WHERE releaseDate >= #%d/%d/%d# ORDER BY "
                                  "releaseDate",
                                  today.GetMonth(), today.GetDay(), today.GetYear()),
                        "releaseDate", &db);
            for (std::string date; reader.NextText(date);)
                texts.push_back(date);
        } catch (const CDbException &) {
        }
        break;
    case groupingCollection:
        values.flags = rootFlags | nodePersonCollection;
        try {
            ColumnReader reader;
            // In the order of the people's ids on every engine (a file reads
            // them from its index in that order; a server would hash them).
            reader.Open("SELECT DISTINCT personId FROM owneddvd ORDER BY personId", "personId", &db);
            for (long id; reader.NextLong(id);) {
                // An id whose name comes back empty is left out, so the list can be shorter than
                // the number of distinct ids.
                const std::string name = db.GetPersonName(id);
                if (!name.empty())
                    texts.push_back(name);
            }
        } catch (const CDbException &) {
        }
        break;
    default: break;
    }
    return values;
}

long RootCount(const CQuillDatabase::CollectionCounts &counts, uint32_t rootFlags)
{
    // Only the low byte of root bits is compared, so value bits make no difference: nodeLoaned |
    // nodeBorrower (0x4010) masks to 0x10 and gives counts.loaned. A word with two root bits
    // matches no case and gives 0.
    switch (rootFlags & kRootFlagsMask) {
    case nodeAll: return counts.all;
    case nodeMyCollection: return counts.owned;
    case nodeWishlist: return counts.wished;
    case nodeOrdered: return counts.ordered;
    case nodeLoaned: return counts.loaned;
    case nodeOverdue: return counts.overdue;
    case nodeUnclassified: return counts.unclassified;
    case nodeUpcoming: return counts.upcoming;
    default: return 0;
    }
}

std::string RootLabel(const ExplorerRoot &root, const CQuillDatabase::CollectionCounts &counts, bool showCounts)
{
    std::string label = root.name;
    // Two spaces separate the name from the count, giving for example "Loaned  (3)".
    if (showCounts)
        label += StrFormat("  (%ld)", RootCount(counts, root.flags));
    return label;
}

void BuildNodeQuery(CDVDMovieQuery &query, uint32_t flags, const std::string &value, const COleDateTime &today)
{
    // The value part: the first bit that names one.
    if (flags & nodeStudio)
        query.MatchStudio(value, true);
    else if (flags & nodeReleaseStudio)
        query.MatchReleaseStudio(value, true);
    else if (flags & nodeDirector)
        query.MatchDirector(value, true);
    else if (flags & nodeCategory)
        query.MatchCategory(value, true);
    else if (flags & nodeActor)
        query.MatchActor(value, true);
    else if (flags & nodePriority)
        query.MatchPriority(value, true);
    else if (flags & nodeBorrower)
        query.MatchBorrower(value, true);
    else if (flags & nodeReleaseDate)
        query.MatchReleaseDateText(value, 0);
    else if (flags & nodeReleased)
        query.MatchReleaseDate(today, -1);
    else if (flags & nodeFolder)
        query.MatchFolder(value, true);
    else if (flags & nodeFormat)
        query.MatchFormat(value == kUnknownFormat ? QueryValue() : QueryValue(value), true);
    else if (flags & nodePersonCollection) {
        // A name no person has selects nothing rather than the current
        // person's collection.
        INamedLists *db = query.GetDatabase();
        // When there is no database to look the name up in, or no person has that name, id stays
        // -1 and is replaced by 0 on the next line.
        const long id = db ? db->LookupListItem(kindPerson, value, false) : -1;
        query.MatchOwned(id == -1 ? 0 : id);
    }

    // The collection part.
    if (flags & nodeMyCollection)
        query.MatchOwned();
    else if (flags & nodeWishlist)
        query.MatchWishlist();
    else if (flags & nodeAll)
        ;
    else if (flags & nodeOrdered) {
        // The vendor value is matched only here, because nodeVendor is not in the value chain
        // above. The vendor grouping is offered only under the Ordered root.
        query.MatchOrdered();
        if (flags & nodeVendor)
            query.MatchStore(value, true);
    } else if (flags & nodeLoaned)
        query.MatchLoaned(-1, true);
    else if (flags & nodeOverdue)
        query.MatchOverdue(today);
    else if (flags & nodeUnclassified)
        query.MatchUnclassified();
    else if (flags & nodeUpcoming)
        query.MatchReleaseDate(today, 1);
}

std::string NodePreviewAddress(uint32_t flags, const std::string &text)
{
    // Actor is tested before director, and director before borrower, so a word with several of
    // these bits gives the actor page. Every other value bit gives no path.
    const char *path = (flags & nodeActor)      ? "actor/name/"
                       : (flags & nodeDirector) ? "director/name/"
                       : (flags & nodeBorrower) ? "person/name/" // the borrower's loans
                                                : nullptr;
    if (!path || text.empty())
        return {};
    // The name as one address segment, whatever it holds.
    std::string encoded;
    EncodeURI(text.c_str(), encoded);
    // For example, an actor's text gives kInternalPrefix, then "actor/name/", then the encoded
    // name.
    return std::string(kInternalPrefix) + path + encoded;
}

int ColumnSetOfFlags(uint32_t flags)
{
    // The bits are tested from the wishlist down. Loaned and Overdue share set 3, and All and
    // folder nodes set none of these bits, so they get 0.
    if (flags & nodeWishlist)
        return 4;
    if (flags & nodeOrdered)
        return 2;
    if (flags & nodeMyCollection)
        return 1;
    if (flags & (nodeLoaned | nodeOverdue))
        return 3;
    if (flags & nodeUnclassified)
        return 5;
    if (flags & nodeUpcoming)
        return 6;
    return 0;
}

long AddNewFolder(IFolders &db, long parent, std::string &name)
{
    name = kNewFolderName;
    // Each failed name is taken (or the person has no folders at all); the
    // bound keeps a collection that refuses every folder from looping.
    for (int n = 2; n < 10000; ++n) {
        const long id = db.AddFolder(name, parent);
        if (id != -1)
            return id;
        // With no current person (id -1), the loop stops at once instead of trying further names.
        if (db.GetCurrentPersonId() == -1)
            break;
        // The first try uses the bare "New Folder"; then the numbers run from "New Folder (2)" up
        // to "New Folder (9999)".
        name = StrFormat("New Folder (%d)", n);
    }
    // On failure the out name is emptied, so the caller never receives a name that was not added.
    name.clear();
    return -1;
}

namespace {

// Searches depth-first, each parent before its children and siblings in order. It returns the
// first match as a pointer into the given vectors, which is valid only while that tree lives.
const CQuillDatabase::FolderNode *FindNode(const std::vector<CQuillDatabase::FolderNode> &nodes,
                                           const std::function<bool(const CQuillDatabase::FolderNode &)> &match)
{
    for (const CQuillDatabase::FolderNode &n : nodes) {
        if (match(n))
            return &n;
        if (const CQuillDatabase::FolderNode *found = FindNode(n.children, match))
            return found;
    }
    return nullptr;
}

} // namespace

FolderDropCheck CheckFolderDrop(const std::vector<CQuillDatabase::FolderNode> &tree, long draggedId,
                                const std::string &targetName)
{
    FolderDropCheck check;
    const CQuillDatabase::FolderNode *dragged =
        FindNode(tree, [&](const CQuillDatabase::FolderNode &n) { return n.id == draggedId; });
    // This is checked before the target's existence, so dropping a folder on its own name is
    // refused with a message.
    if (dragged && dragged->name == targetName) {
        check.refusal = kFolderOntoItself;
        return check;
    }
    if (!dragged || !FindNode(tree, [&](const auto &n) { return n.name == targetName; })) {
        check.refusal.clear(); // nothing to drop or nowhere to drop it: refused silently
        return check;
    }
    // Only the dragged folder's descendants are searched, at every depth. A target found there
    // would make the folder an ancestor of itself.
    if (FindNode(dragged->children, [&](const auto &n) { return n.name == targetName; })) {
        check.refusal = kFolderIntoSubtree;
        return check;
    }
    check.allowed = true;
    return check;
}

bool DropFolder(IFolders &db, long draggedId, const std::string &targetName, std::string &status)
{
    // The tree is loaded afresh for each drop and lives only until this statement ends. The check
    // keeps strings only, never pointers into the tree.
    const FolderDropCheck check = CheckFolderDrop(db.LoadFolderTree(), draggedId, targetName);
    // status is overwritten even when the drop is allowed, in which case it is left empty.
    status = check.refusal;
    if (!check.allowed)
        return false;
    const long target = db.FindFolderByName(targetName, -1, false);
    // If no folder has the target name any longer, or the move fails, the result is false with an
    // empty status.
    return target != -1 && db.MoveFolder(draggedId, target);
}

} // namespace quill

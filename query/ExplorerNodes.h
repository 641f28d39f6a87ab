// The explorer's tree as data: the roots with their groupings, the values a
// grouping lists, the labels with counts, the user's folders, and what the
// discs of a node are (its selection flags turned into a CDVDMovieQuery).
// The tree window only shows these items and hands back the one chosen.
//
// Errors: a grouping that cannot be read shows what was read; nothing here throws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/Folders.h"
#include "db/Statistics.h"
#include "filter/OleDateTime.h"
#include "query/DVDMovieQuery.h"

class CQuillDatabase;

namespace quill {

// Selection flags of a node that selects discs.
enum ExplorerFlags : uint32_t {
    nodeAll = 0x01,
    nodeMyCollection = 0x02,
    nodeWishlist = 0x04,
    nodeOrdered = 0x08,
    nodeLoaned = 0x10,
    nodeUnclassified = 0x20,
    nodeUpcoming = 0x40,
    nodeOverdue = 0x80,
    nodeCategory = 0x100,
    nodeStudio = 0x200,
    nodeActor = 0x400,
    nodeDirector = 0x800,
    nodeVendor = 0x1000,
    nodePriority = 0x2000,
    nodeBorrower = 0x4000,
    nodeReleaseDate = 0x8000,
    nodeReleased = 0x10000,
    nodeReleaseStudio = 0x20000,
    nodeFolder = 0x40000,
    nodeFormat = 0x80000,
    nodePersonCollection = 0x100000,
    kRootFlagsMask = 0xff,
    kFolderFlags = nodeFolder | nodeAll,
    kEmptyListFlags = 0x80000000u, // the list shows nothing
};

// A tree item's record: a grouping label (flags = grouping id, with
// kGroupingNotLoaded until its values are in) or a node that selects discs.
enum ExplorerNodeType : uint32_t { nodeGrouping = 0, nodeQuery = 1 };
constexpr uint32_t kGroupingNotLoaded = 0x40000000;
struct ExplorerNode {
    ExplorerNodeType type = nodeQuery;
    uint32_t flags = 0;
};

enum GroupingId {
    groupingActor = 0,
    groupingCategory = 1,
    groupingDirector = 2,
    groupingStudio = 3,
    groupingPriority = 4,
    groupingVendor = 5,
    groupingBorrower = 6,
    groupingReleaseDate = 7,
    groupingReleaseStudio = 8,
    groupingFormat = 9,
    groupingCollection = 10,
};

struct ExplorerRoot {
    const char *name;
    uint32_t flags;
    std::vector<GroupingId> groupings;
};
// The eight roots in display order.
const std::vector<ExplorerRoot> &ExplorerRoots();
// "By Actor" ...; empty for an unknown id.
std::string GroupingLabel(int groupingId);
// The root of a node's flags (its collection bits), or null.
const ExplorerRoot *RootOfFlags(uint32_t flags);

// "Please wait...": the dummy child that makes a grouping expandable.
extern const char kPleaseWait[];
extern const char kExplorerTitle[]; // "DVD Explorer"
extern const char kUnknownFormat[]; // "Unknown"
extern const char kReleasedValue[]; // "Released"
extern const char kNewFolderName[]; // "New Folder"

// The children of a grouping: their texts in display order and their flags
// (the root's flags plus the value bit; "Released" has a bit of its own).
// One flags word for all keeps a grouping of 20,000 names compact.
struct GroupingValues {
    std::vector<std::string> texts;
    uint32_t flags = 0;
    bool startsWithReleased = false;

    size_t size() const { return texts.size(); }
    uint32_t FlagsAt(size_t i) const
    {
        return i == 0 && startsWithReleased ? (flags & ~uint32_t(nodeReleaseDate)) | nodeReleased : flags;
    }
};

// The values of a grouping under a root. `today` decides which release
// dates are still to come. An engine error ends the list where it happened.
GroupingValues LoadGroupingValues(CQuillDatabase &db, uint32_t rootFlags, int groupingId, const COleDateTime &today);

// The disc count a root shows, from the collection counts.
long RootCount(const IStatistics::CollectionCounts &counts, uint32_t rootFlags);
// A root's label: its name, and with counts shown "  (%d)".
std::string RootLabel(const ExplorerRoot &root, const IStatistics::CollectionCounts &counts, bool showCounts);

// The explorer's node turned into a query: the value part, then the
// collection part. `today` is the date of the release-date conditions.
void BuildNodeQuery(CDVDMovieQuery &query, uint32_t flags, const std::string &value, const COleDateTime &today);
// The page the preview pane shows when a node is selected: an actor's, a
// director's or a borrower's page for their values, else empty (the pane
// stays).
std::string NodePreviewAddress(uint32_t flags, const std::string &text);
// The column set a node's root uses (0 All ... 6 Upcoming Releases).
int ColumnSetOfFlags(uint32_t flags);

// --- Folders ---------------------------------------------------------------
// Makes a folder under `parent` (-1: the top level) for the current person,
// named "New Folder" or, while that is taken, "New Folder (2)", (3) ...
// Returns its id (-1 when none could be made) and its name.
long AddNewFolder(IFolders &db, long parent, std::string &name);

// Whether a folder may be dropped onto another, and the status text when
// not. The tree is the current person's folder tree.
struct FolderDropCheck {
    bool allowed = false;
    std::string refusal; // shown in the status bar, with a warning beep
};
extern const char kFolderDropHint[];    // "Make dragged folder a subfolder"
extern const char kFolderOntoItself[];  // "Can't drop a folder onto itself"
extern const char kFolderIntoSubtree[]; // the refusal for a drop into its own subfolder
FolderDropCheck CheckFolderDrop(const std::vector<IFolders::FolderNode> &tree, long draggedId,
                                const std::string &targetName);
// The drop itself: checked, then the dragged folder's parent becomes the
// target (found by name). False, with the reason, when refused or failed.
bool DropFolder(IFolders &db, long draggedId, const std::string &targetName, std::string &status);

} // namespace quill

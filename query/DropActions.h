// Discs dropped on the explorer's nodes, and list items (categories, actors,
// directors, studios) dropped on a disc of the list: which targets accept,
// the status text while dragging, the question asked first, and the change.
//
// Errors: every function answers (false, -1 or an empty value) and never throws; the collection keeps the engine's
// text (GetErrorText).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/ListKinds.h"
#include "db/UserMessages.h"
#include "filter/OleDateTime.h"

class CQuillDatabase;

namespace quill {

enum DropEffect { dropNone, dropMove, dropCopy };

// --- Discs onto tree nodes --------------------------------------------------
// What a drop of discs on a node with these flags does (dropNone: the node
// takes nothing); ctrl makes it a copy on categories and folders.
DropEffect DiscDropEffect(uint32_t nodeFlags, bool ctrl);
// The status bar text while dragging over the node; empty for no target.
std::string DiscDropStatusText(uint32_t nodeFlags, bool copy);

struct DropQuestion {
    std::string text;
    std::string caption;
    bool IsEmpty() const { return text.empty(); }
};
extern const char kVendorDropCaption[];
// The question asked before the drop: for several discs on a category,
// priority, vendor, studio or borrower, and always before "Unclassified".
DropQuestion DiscDropQuestion(uint32_t nodeFlags, bool copy, size_t count, const std::string &nodeText);

struct DiscDropOutcome {
    bool asked = false, confirmed = true;
    int changed = 0;                // discs the drop changed
    std::vector<std::string> notes; // status bar messages (each with a warning beep)
};
// Drops the discs on the node: asks the node's question (No changes
// nothing), then changes each disc. `today` is the order date.
DiscDropOutcome DropDiscsOnNode(CQuillDatabase &db, IUserMessages &ui, uint32_t nodeFlags, const std::string &nodeText,
                                const std::vector<long> &dvdids, bool copy, const COleDateTime &today);

// --- List items onto a disc of the list ------------------------------------
// Categories copy, or replace with Alt; actors are added; directors and the
// release studio are replaced. Other kinds are not taken.
bool AcceptsListDrop(ListKind kind);
std::string ListDropStatusText(ListKind kind, bool alt);
// Drops the items (ids of the kind's list) on the disc's movie; false when
// a change failed or the kind is not taken.
bool DropListItemsOnMovieDisc(CQuillDatabase &db, ListKind kind, const std::vector<long> &ids, long movieid, long dvdid,
                              bool alt);

// The drag-and-drop type of a list kind's ids: "application/x-quill-" and
// the kind's singular name with dashes ("application/x-quill-movie").
std::string ListDragType(ListKind kind);

// The "quillmovie"/"quillfolder" data block: a 32-bit count, a further
// 32-bit word, then the ids; little-endian.
std::string EncodeIdBlock(const std::vector<long> &ids);
// False for a block too short for its count.
bool DecodeIdBlock(const std::string &block, std::vector<long> &ids);

} // namespace quill

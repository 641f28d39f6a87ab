/*
 * Decides and carries out drops: discs onto explorer nodes, chosen by the node's flag bits, and
 * list items onto the movie of a disc. DiscDropEffect is the gate used by the status text, the
 * question and the drop itself, so all three agree on which nodes take a drop. Root nodes match
 * only on exact flags, while value nodes match on any of their bits. DropDiscsOnNode asks once,
 * then changes each disc in its own transaction. A drop of list items is one transaction for the
 * whole change. The drag type name and a little-endian id block encoding complete the
 * drag-and-drop support.
 */
#include "query/DropActions.h"

#include <algorithm>

#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "query/DiscCommands.h"
#include "query/ExplorerNodes.h"

namespace quill {

const char kVendorDropCaption[] = "Confirm Order Vendor";

namespace {

// The value bits that take drops, by priority of meaning.
constexpr uint32_t kValueTargets =
    nodeCategory | nodeStudio | nodeVendor | nodePriority | nodeBorrower | nodeFolder | nodePersonCollection;

bool IsRootTarget(uint32_t flags)
{
    // Exact equality: a root bit combined with other bits is not a root target here.
    return flags == nodeMyCollection || flags == nodeWishlist || flags == nodeOrdered || flags == nodeUnclassified;
}

std::string TitleOfDisc(CQuillDatabase &db, long dvdid)
{
    const long movieid = db.MovieOfDisc(dvdid);
    // A disc with no movie gives an empty title.
    return movieid == -1 ? std::string() : db.MovieSet().GetMovieTitle(movieid);
}

// The release studio of a disc becomes the named one.
bool SetReleaseStudio(CQuillDatabase &db, long dvdid, const std::string &studio)
{
    CQuillDatabase::DiscTexts texts;
    texts.releaseStudio = studio;
    // An empty studio returns false without calling the update.
    return !studio.empty() && db.UpdateDiscFromTexts(dvdid, texts);
}

} // namespace

DropEffect DiscDropEffect(uint32_t flags, bool ctrl)
{
    // Example: a category node with ctrl gives dropCopy. A studio node with ctrl still gives
    // dropMove.
    if (!IsRootTarget(flags) && !(flags & kValueTargets))
        return dropNone;
    if (ctrl && (flags & (nodeCategory | nodeFolder)))
        return dropCopy;
    return dropMove;
}

std::string DiscDropStatusText(uint32_t flags, bool copy)
{
    if (DiscDropEffect(flags, copy) == dropNone)
        return {};
    if (flags == nodeMyCollection)
        return "Mark movie(s) owned";
    if (flags == nodeOrdered)
        return "Mark movie(s) ordered";
    if (flags == nodeWishlist)
        return "Place movie(s) in wishlist";
    if (flags == nodeUnclassified)
        return "Mark movie(s) unclassified";
    // The checks run in a fixed order, so on a node with several value bits the first one that
    // matches names the action.
    if (flags & nodeCategory)
        return copy ? "Add movie into category" : "Replace movie category";
    if (flags & nodeFolder)
        return copy ? "Add movie to folder" : "Move movie to folder";
    if (flags & nodePersonCollection)
        return "Add movie to this collection";
    if (flags & nodePriority)
        return "Place movie(s) in wishlist with priority";
    if (flags & nodeVendor)
        return "Mark movie(s) ordered from vendor";
    if (flags & nodeStudio)
        return "Replace release studio of movie(s)";
    if (flags & nodeBorrower)
        return "Mark movie(s) as lent";
    return {};
}

DropQuestion DiscDropQuestion(uint32_t flags, bool copy, size_t count, const std::string &nodeText)
{
    // Unclassified is asked even for a single disc. The other targets ask only for two or more
    // discs.
    if (flags == nodeUnclassified)
        return {"Are you sure you want to mark the selected movie(s) unclassified?", {}};
    if (count < 2 || DiscDropEffect(flags, copy) == dropNone)
        return {};
    const int n = static_cast<int>(count);
    const char *text = nodeText.c_str();
    if (flags & nodeCategory)
        return copy ? DropQuestion{StrFormat("Add the %d selected movies to the category '%s'?", n, text),
                                   "Confirm Add Category"}
                    : DropQuestion{StrFormat("Move the %d selected movies into the category '%s'?", n, text),
                                   "Confirm Move Category"};
    if (flags & nodePriority)
        return {StrFormat("Set the %d selected movies in the wishlist to priority '%s'?", n, text),
                "Confirm Wishlist Priority"};
    if (flags & nodeVendor)
        return {StrFormat("Set the %d selected movies to be ordered from %s?", n, text), kVendorDropCaption};
    if (flags & nodeStudio)
        return {StrFormat("Set the %d selected movies to be release by %s?", n, text), "Confirm Release Studio"};
    if (flags & nodeBorrower)
        return {StrFormat("Loan the %d selected movies to %s?", n, text), "Confirm Loan"};
    return {};
}

DiscDropOutcome DropDiscsOnNode(CQuillDatabase &db, IUserMessages &ui, uint32_t flags, const std::string &nodeText,
                                const std::vector<long> &dvdids, bool copy, const COleDateTime &today)
{
    DiscDropOutcome outcome;
    if (DiscDropEffect(flags, copy) == dropNone)
        return outcome;
    // Copy is cleared on nodes that cannot copy, so the question and the change below both treat
    // the drop as a move.
    copy = copy && DiscDropEffect(flags, copy) == dropCopy;
    const DropQuestion question = DiscDropQuestion(flags, copy, dvdids.size(), nodeText);
    if (!question.IsEmpty()) {
        outcome.asked = true;
        outcome.confirmed = ui.AskYesNo(question.text, false, question.caption);
        if (!outcome.confirmed)
            return outcome;
    }
    long collectionOwner = -1;
    // The collection owner is looked up only when no other value bit is set. A -1 ends the drop
    // with nothing changed and no note.
    if ((flags & nodePersonCollection) &&
        !(flags & (nodeCategory | nodeFolder | nodePriority | nodeVendor | nodeStudio | nodeBorrower))) {
        collectionOwner = db.LookupListItem(kindPerson, nodeText, false);
        if (collectionOwner == -1)
            return outcome;
    }
    for (long dvdid : dvdids) {
        // Each disc changes completely or not at all: a category move that
        // fails after removing the old categories must not leave none.
        CDbTransaction transaction(db.Connection());
        bool ok = false;
        if (flags == nodeMyCollection) {
            ok = MarkOwnedPlain(db, dvdid, -1);
        } else if (flags == nodeOrdered) {
            ok = MarkOrderedToday(db, dvdid, today);
        } else if (flags == nodeWishlist) {
            ok = db.MarkWished(dvdid, 255);
        } else if (flags == nodeUnclassified) {
            // Only the wish removal's result decides success. The owned and ordered removals are
            // not checked.
            db.RemoveOwnedFor(dvdid);
            db.RemoveOrderedFor(dvdid);
            ok = db.RemoveWishFor(dvdid);
        } else if (flags & nodeCategory) {
            const long movieid = db.MovieOfDisc(dvdid);
            // A disc with no movie is skipped, so the transaction is not committed and the disc is
            // not counted.
            if (movieid == -1)
                continue;
            if (!copy)
                db.RemoveOwnerLinks(linkCategory, movieid);
            ok = db.AddLinkByName(linkCategory, movieid, nodeText);
            // A category node that also carries a root bit marks the disc's status as well, after
            // the category link succeeds.
            if (ok && (flags & nodeMyCollection))
                MarkOwnedPlain(db, dvdid, -1);
            else if (ok && (flags & nodeWishlist))
                db.MarkWished(dvdid, 255);
            else if (ok && (flags & nodeOrdered))
                MarkOrderedToday(db, dvdid, today);
        } else if (flags & nodeFolder) {
            ok = db.AddDiscToFolderByName(dvdid, nodeText);
        } else if (flags & nodePersonCollection) {
            ok = MarkOwnedPlain(db, dvdid, collectionOwner);
        } else if (flags & nodePriority) {
            ok = db.MarkWishedByPriorityName(dvdid, nodeText);
        } else if (flags & nodeVendor) {
            ok = db.MarkOrderedByNames(dvdid, 255, today, nodeText, 0.0f, std::nullopt);
        } else if (flags & nodeStudio) {
            ok = SetReleaseStudio(db, dvdid, nodeText);
        } else if (flags & nodeBorrower) {
            // A disc that is not owned adds a note and is skipped, so it is not loaned.
            if (!db.IsOwned(dvdid)) {
                outcome.notes.push_back(
                    StrFormat("You can't loan '%s' since you don't own it!", TitleOfDisc(db, dvdid).c_str()));
                continue;
            }
            ok = db.SetLoanByNames(dvdid, nodeText, db.GetCurrentPersonName());
        }
        // A disc counts as changed only when its change succeeded and its transaction committed.
        if (ok && transaction.Commit())
            ++outcome.changed;
    }
    return outcome;
}

bool AcceptsListDrop(ListKind kind)
{
    return kind == kindCategory || kind == kindActor || kind == kindDirector || kind == kindStudio;
}

std::string ListDropStatusText(ListKind kind, bool alt)
{
    switch (kind) {
    case kindCategory: return alt ? "Replace movie category." : "Add category to movie.";
    case kindActor: return "Add actor to movie.";
    case kindDirector: return "Change movie director.";
    case kindStudio: return "Change movie release studio.";
    default: return {};
    }
}

bool DropListItemsOnMovieDisc(CQuillDatabase &db, ListKind kind, const std::vector<long> &ids, long movieid, long dvdid,
                              bool alt)
{
    if (!AcceptsListDrop(kind) || ids.empty())
        return false;
    // The drop is one change: a failure half-way leaves the movie as it was.
    CDbTransaction transaction(db.Connection());
    bool ok = true;
    switch (kind) {
    case kindCategory:
        // With Alt the movie's categories are cleared before the dropped ones are added, which
        // replaces them.
        if (alt)
            ok = db.RemoveOwnerLinks(linkCategory, movieid);
        for (long id : ids)
            ok = db.AddLinkById(linkCategory, movieid, id) && ok;
        break;
    case kindActor:
        for (long id : ids)
            ok = db.SetCast(movieid, id, "", 255) && ok;
        break;
    case kindDirector:
        // The directors are always replaced: the old links go first.
        ok = db.RemoveOwnerLinks(linkDirector, movieid);
        for (long id : ids)
            ok = db.AddLinkById(linkDirector, movieid, id) && ok;
        break;
    case kindStudio:
        for (long id : ids)
            ok = SetReleaseStudio(db, dvdid, db.GetStudioName(id)) && ok;
        break;
    default: return false;
    }
    // A failure anywhere skips the commit and returns false.
    return ok && transaction.Commit();
}

std::string ListDragType(ListKind kind)
{
    std::string type = std::string("application/x-quill-") + kListKindInfo[kind].singular;
    // Spaces in the singular name become dashes, so "movie" gives "application/x-quill-movie".
    std::replace(type.begin(), type.end(), ' ', '-');
    return type;
}

std::string EncodeIdBlock(const std::vector<long> &ids)
{
    std::string block;
    // Each word is written low byte first.
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            block += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    put(static_cast<uint32_t>(ids.size()));
    // The second header word is always written as 0.
    put(0);
    for (long id : ids)
        put(static_cast<uint32_t>(id));
    return block;
}

bool DecodeIdBlock(const std::string &block, std::vector<long> &ids)
{
    auto get = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(block[at + i])) << (8 * i);
        return v;
    };
    ids.clear();
    // The 8-byte header is required even when the count is zero.
    if (block.size() < 8)
        return false;
    const uint64_t count = get(0);
    // count is 64-bit, so count * 4 cannot overflow. Example: a count of 3 needs at least 20
    // bytes.
    if (block.size() < 8 + count * 4)
        return false;
    for (uint64_t i = 0; i < count; ++i)
        ids.push_back(static_cast<long>(static_cast<int32_t>(get(8 + i * 4))));
    return true;
}

} // namespace quill

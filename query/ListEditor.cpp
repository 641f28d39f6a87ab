/*
 * Backs the list editor: adding, renaming, deleting, matching and dragging the names of one list
 * kind, with movies handled by title through the movie set. ListNameId resolves names to ids.
 * Changes that touch several rows run inside one CDbTransaction, whose Commit is reached only when
 * every step succeeded. A delete passes a capability check, a guard for the current person and,
 * for movies, a yes/no question before DeleteListNameUnasked runs. OfferListDrop decides what a
 * drag may do, and DropOnListName repeats that decision before it merges names, applies names to a
 * movie's discs, or applies discs one by one to a name.
 */
#include "query/ListEditor.h"

#include <algorithm>

#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/TableSets.h"
#include "db/TextFormat.h"
#include "query/DVDMovieQuery.h"

namespace quill {

namespace {

std::string KindName(ListKind kind, unsigned flags) { return CQuillDatabase::GetKindName(kind, flags); }

std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // For example, "  Alien \n" gives "Alien", and a text made only of spaces, tabs and line
    // breaks gives an empty string.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The lists whose names are links of movies or discs, deleted with their links.
bool IsLinkedList(ListKind kind)
{
    return kind == kindFeature || kind == kindProducer || kind == kindWriter || kind == kindComposer ||
           kind == kindCinematographer;
}

bool DeleteLinkedName(CQuillDatabase &db, ListKind kind, const std::string &name)
{
    const long id = db.LookupListItem(kind, name, false);
    const LinkKindInfo *link = GetLinkKindInfoForList(kind);
    // A name that is not in the list counts as deleted and returns true; a list without link info
    // returns false.
    if (id == -1 || !link)
        return id == -1;
    CDbTransaction transaction(db.Connection());
    // Thanks to short-circuit evaluation, the links are removed first and then the name. Commit is
    // reached only when the transaction started and both steps succeeded.
    return transaction.IsActive() && db.LinkSet(link->kind)->RemoveLinkedEverywhere(id) &&
           db.ListSet(kind)->DeleteById(id) && transaction.Commit();
}

bool IsMergeList(ListKind kind)
{
    return kind == kindActor || kind == kindDirector || kind == kindStudio || kind == kindCategory;
}

// Every dragged name merged into the target, or none of them.
bool MergeNames(CQuillDatabase &db, ListKind kind, const std::vector<long> &ids, long targetId)
{
    CDbTransaction transaction(db.Connection());
    if (!transaction.IsActive())
        return false;
    // The loop returns at the first failed merge without calling Commit, so earlier merges from
    // this call are not committed.
    for (long id : ids)
        if (!db.MergeListItem(kind, id, targetId))
            return false;
    return transaction.Commit();
}

// Names dropped on a movie of the movie list: the change a drop on one of
// its discs makes, with the release studio set on each of its discs.
bool DropNamesOnMovie(CQuillDatabase &db, ListKind source, const std::vector<long> &ids, long movieid, bool alt)
{
    // Every source except studios is applied to the movie itself, using disc id -1.
    if (source != kindStudio)
        return DropListItemsOnMovieDisc(db, source, ids, movieid, -1, alt);
    bool ok = true;
    for (long dvdid : db.DiscsOfMovie(movieid))
        ok = DropListItemsOnMovieDisc(db, source, ids, movieid, dvdid, alt) && ok;
    return ok;
}

// One disc dropped on a name of the target list.
bool DropDiscOnName(CQuillDatabase &db, ListKind target, long targetId, long dvdid, bool ctrl)
{
    // A person target loans the disc to that person.
    if (target == kindPerson)
        return db.SetLoan(dvdid, targetId, -1);
    const long movieid = db.MovieOfDisc(dvdid);
    // A disc whose movie cannot be found fails. For categories, Ctrl is passed as the alternate
    // flag, matching the "Replace" offer that OfferListDrop makes when Ctrl is held.
    return movieid != -1 &&
           DropListItemsOnMovieDisc(db, target, {targetId}, movieid, dvdid, target == kindCategory && ctrl);
}

} // namespace

std::string ListEditorTitle(ListKind kind)
{
    return KindName(kind, CQuillDatabase::kindNamePlural | CQuillDatabase::kindNameCapital);
}

long ListNameId(CQuillDatabase &db, ListKind kind, const std::string &name)
{
    return kind == kindMovie ? db.MovieSet().FindMovieByTitle(name) : db.LookupListItem(kind, name, false);
}

std::string InsertListName(CQuillDatabase &db, ListKind kind)
{
    std::string name = "New " + KindName(kind, CQuillDatabase::kindNameCapital);
    // Shows the engine's error text and returns the empty name that marks a failed insert.
    const auto refused = [&] {
        db.Messages().ShowMessage(
            StrFormat("The new %s could not be added.\n%s", KindName(kind, 0).c_str(), db.GetErrorText().c_str()), {},
            IUserMessages::iconError);
        return std::string();
    };
    if (kind == kindMovie)
        return db.AddMovie(name, std::nullopt, -1, -1, -1, -1, -1, -1) == -1 ? refused() : name;
    // A default name that is taken would stand for the existing entry, so
    // the next free numbered one is added instead.
    const std::string base = name;
    // For example, with "New Actor" and "New Actor (2)" both taken, n=2 fails and n=3 gives "New
    // Actor (3)". After 10000 tries the function gives up, returning an empty name and showing no
    // message.
    for (int n = 2; ListNameId(db, kind, name) != -1; ++n) {
        if (n > 10000)
            return {};
        name = StrFormat("%s (%d)", base.c_str(), n);
    }
    return db.AddListItem(kind, name) == -1 ? refused() : name;
}

bool RenameListName(CQuillDatabase &db, ListKind kind, const std::string &oldName, const std::string &newName)
{
    const std::string name = Trimmed(newName);
    if (name.empty())
        return false;
    // Every kind except movies hands the trimmed name to the database's rename-by-name.
    if (kind != kindMovie)
        return db.RenameListItemByName(kind, oldName, name);
    const long movieid = ListNameId(db, kind, oldName);
    const long other = ListNameId(db, kind, name);
    // The new title may resolve to the same movie, but not to a different one, and the old title
    // must exist.
    return movieid != -1 && (other == -1 || other == movieid) &&
           db.UpdateMovie(movieid, name, std::nullopt, -1, -1, -1, -1, -1, -1);
}

bool CanDeleteListName(ListKind kind)
{
    // Kinds that are neither listed here nor among the linked lists, such as priorities and
    // editions, cannot be deleted.
    switch (kind) {
    case kindMovie:
    case kindActor:
    case kindDirector:
    case kindStudio:
    case kindCategory:
    case kindVendor:
    case kindLanguage:
    case kindPerson: return true;
    default: return IsLinkedList(kind);
    }
}

DropQuestion ListDeleteQuestion(ListKind kind, const std::string &name)
{
    // Only a movie gets a question; every other kind returns an empty question, which means none
    // is asked.
    if (kind != kindMovie)
        return {};
    return {StrFormat("Really delete the movie \"%s\"?\nThis will also delete all DVDs of this movie.", name.c_str()),
            "Confirm Delete Movie"};
}

// The %s is filled with the person's name.
const char kCurrentPersonKept[] = "\"%s\" is the person using this collection, so it cannot be deleted. "
                                  "Open the collection as another person to delete it.";

namespace {

// The name and its references, as one change.
bool DeleteListNameUnasked(CQuillDatabase &db, ListKind kind, const std::string &name)
{
    bool ok = false;
    switch (kind) {
    case kindMovie: ok = db.DeleteMovieByTitle(name); break;
    case kindActor: ok = db.DeleteActor(name); break;
    case kindDirector: ok = db.DeleteDirector(name); break;
    case kindStudio: ok = db.DeleteStudio(name); break;
    case kindCategory: ok = db.DeleteCategory(name); break;
    case kindVendor: ok = db.DeleteVendor(name); break;
    case kindLanguage: ok = db.DeleteLanguage(name); break;
    // The person using the collection holds its states; they are not
    // taken from under the session, and the user is told so.
    case kindPerson: ok = db.DeletePerson(name); break;
    // Linked lists remove the name's links and the name in one transaction. Kinds outside
    // CanDeleteListName also land here, so callers check that first.
    default: ok = DeleteLinkedName(db, kind, name); break;
    }
    return ok;
}

} // namespace

ListDeleteResult DeleteListName(CQuillDatabase &db, IUserMessages &ui, ListKind kind, const std::string &name)
{
    // Kinds that cannot be deleted report failed before anything is asked.
    if (!CanDeleteListName(kind))
        return ListDeleteResult::failed;
    // The person using the collection holds its states; they are not taken
    // from under the session, and the user is told so.
    if (kind == kindPerson && db.GetCurrentPersonId() != -1 &&
        db.LookupListItem(kindPerson, name, false) == db.GetCurrentPersonId()) {
        ui.ShowMessage(StrFormat(kCurrentPersonKept, name.c_str()));
        return ListDeleteResult::failed;
    }
    const DropQuestion question = ListDeleteQuestion(kind, name);
    // A "No" answer returns declined, which a caller can tell apart from failed.
    if (!question.IsEmpty() && !ui.AskYesNo(question.text, false, question.caption))
        return ListDeleteResult::declined;
    return DeleteListNameUnasked(db, kind, name) ? ListDeleteResult::deleted : ListDeleteResult::failed;
}

bool TakeBackInsertedListName(CQuillDatabase &db, ListKind kind, const std::string &name)
{
    // Deletes without the question or the current-person guard that DeleteListName applies.
    return CanDeleteListName(kind) && DeleteListNameUnasked(db, kind, name);
}

bool HasListNameProperties(ListKind kind) { return kind != kindMovie; }

bool MatchListName(ListKind kind, const std::string &name, CDVDMovieQuery &query)
{
    // Every kind is matched exactly on the name. Vendors match the store, languages the audio
    // language and persons the borrower. Any other kind returns false and leaves the query
    // unchanged.
    void (CDVDMovieQuery::*match)(const QueryValue &, bool) = nullptr;
    switch (kind) {
    case kindMovie: match = &CDVDMovieQuery::MatchTitle; break;
    case kindActor: match = &CDVDMovieQuery::MatchActor; break;
    case kindDirector: match = &CDVDMovieQuery::MatchDirector; break;
    case kindStudio: match = &CDVDMovieQuery::MatchStudio; break;
    case kindCategory: match = &CDVDMovieQuery::MatchCategory; break;
    case kindVendor: match = &CDVDMovieQuery::MatchStore; break;
    case kindPriority: match = &CDVDMovieQuery::MatchPriority; break;
    case kindLanguage: match = &CDVDMovieQuery::MatchAudioLanguage; break;
    case kindPerson: match = &CDVDMovieQuery::MatchBorrower; break;
    case kindFeature: match = &CDVDMovieQuery::MatchFeature; break;
    case kindEdition: match = &CDVDMovieQuery::MatchEdition; break;
    case kindProducer: match = &CDVDMovieQuery::MatchProducer; break;
    case kindWriter: match = &CDVDMovieQuery::MatchWriter; break;
    case kindComposer: match = &CDVDMovieQuery::MatchComposer; break;
    case kindCinematographer: match = &CDVDMovieQuery::MatchCinematographer; break;
    default: return false;
    }
    (query.*match)(name, true);
    return true;
}

bool CanDragListNames(ListKind kind) { return kind != kindPriority; }

std::vector<long> DragIdsForNames(CQuillDatabase &db, ListKind kind, const std::vector<std::string> &names)
{
    std::vector<long> ids;
    for (const std::string &name : names) {
        const long id = ListNameId(db, kind, name);
        if (id == -1)
            continue;
        // A movie drags all its discs, so the ids are disc ids for movies and list ids for every
        // other kind. For example, two movies with 2 and 1 discs give 3 ids. Names that are not
        // found are skipped.
        if (kind == kindMovie) {
            const std::vector<long> discs = db.DiscsOfMovie(id);
            ids.insert(ids.end(), discs.begin(), discs.end());
        } else {
            ids.push_back(id);
        }
    }
    return ids;
}

bool IsListDropTarget(ListKind kind)
{
    switch (kind) {
    case kindMovie:
    case kindActor:
    case kindDirector:
    case kindStudio:
    case kindCategory:
    case kindPriority:
    case kindPerson: return true;
    default: return false;
    }
}

ListDropOffer OfferListDrop(ListKind target, ListKind source, bool ctrl, bool alt)
{
    if (!IsListDropTarget(target))
        return {};
    if (target == kindMovie) {
        if (!AcceptsListDrop(source))
            return {};
        // Actors are added as a copy, and categories too unless Alt is held, which makes them
        // replace. Every other accepted source replaces, as a move.
        const bool copy = source == kindActor || (source == kindCategory && !alt);
        return {copy ? dropCopy : dropMove, ListDropStatusText(source, alt)};
    }
    // Within the same list, only actors, directors, studios and categories can be merged.
    if (source == target)
        return IsMergeList(target)
                   ? ListDropOffer{dropMove, "Merge the " + KindName(target, CQuillDatabase::kindNamePlural)}
                   : ListDropOffer{};
    // Every other pairing needs movies dragged onto a name.
    if (source != kindMovie)
        return {};
    const std::string singular = KindName(target, 0);
    const std::string add = "Add dragged movie to " + singular;
    const std::string replace = "Replace " + singular + " of the dragged movie";
    switch (target) {
    case kindActor: return {dropCopy, add};
    case kindDirector:
    case kindStudio: return {dropMove, replace};
    case kindCategory: return ctrl ? ListDropOffer{dropMove, replace} : ListDropOffer{dropCopy, add};
    case kindPerson: return {dropMove, "Loan dragged movie to person"};
    default: return {}; // priorities take no discs
    }
}

ListDropOutcome DropOnListName(CQuillDatabase &db, IUserMessages &ui, ListKind target, const std::string &targetName,
                               ListKind source, const std::vector<long> &ids, bool ctrl, bool alt)
{
    ListDropOutcome outcome;
    // The offer is checked again, so a drop that the cursor refused changes nothing.
    if (OfferListDrop(target, source, ctrl, alt).effect == dropNone || ids.empty())
        return outcome;
    const long targetId = ListNameId(db, target, targetName);
    if (targetId == -1)
        return outcome;
    if (target == kindMovie) {
        // For a movie target, changed is 1 on success, however many names were dropped.
        outcome.changed = DropNamesOnMovie(db, source, ids, targetId, alt) ? 1 : 0;
        return outcome;
    }
    if (source == target) {
        std::vector<long> dragged;
        // The target itself and repeated ids are removed. For example, ids {3, 5, 5, 7} dropped on
        // target 5 leave {3, 7}, giving changed 2 after a confirmed merge.
        for (long id : ids)
            if (id != targetId && std::find(dragged.begin(), dragged.end(), id) == dragged.end())
                dragged.push_back(id);
        if (dragged.empty())
            return outcome;
        outcome.asked = true;
        outcome.confirmed =
            ui.AskYesNo(StrFormat("Really merge the dragged %s into %s?",
                                  KindName(target, CQuillDatabase::kindNamePlural).c_str(), targetName.c_str()),
                        false, "Confirm Merge");
        if (outcome.confirmed && MergeNames(db, target, dragged, targetId))
            outcome.changed = static_cast<int>(dragged.size());
        // rebuild follows the user's answer, not the result, so a failed merge after Yes still
        // asks for a rebuild.
        outcome.rebuild = outcome.confirmed;
        return outcome;
    }
    // Here the source is movies, and their ids are discs expanded by DragIdsForNames. Each disc
    // that takes the change is counted.
    for (long dvdid : ids)
        if (DropDiscOnName(db, target, targetId, dvdid, ctrl))
            ++outcome.changed;
    return outcome;
}

} // namespace quill

// What the list editors decide: the names they show, inserting under a free
// name, renaming, deleting with the question for movies, merging names by
// drag, discs dropped on names and names dropped on movies, and the discs a
// double-click lists. The window only maps these onto a tree.
//
// Errors: every function answers (false, -1 or an empty value) and never throws; the collection keeps the engine's
// text (GetErrorText).
#pragma once

#include <string>
#include <vector>

#include "db/ListKinds.h"
#include "db/Readers.h"
#include "db/UserMessages.h"
#include "query/DropActions.h"

class CDVDMovieQuery;

namespace quill {

// "Actors": the window title and the root item.
std::string ListEditorTitle(ListKind kind);
// The id of a name of the list (a movie by its title); -1 when unknown.
long ListNameId(CQuillDatabase &db, ListKind kind, const std::string &name);

// --- Insert, rename, delete ---------------------------------------------------
// "New Actor", or "New Actor (2)", (3) ... when taken. Adds it and returns
// it; empty when the list refused the addition, which the database's
// messages then report with the engine's reason.
std::string InsertListName(CQuillDatabase &db, ListKind kind);
// False (the old name stays) for an empty name, a name the list already
// has, or an unknown old name.
bool RenameListName(CQuillDatabase &db, ListKind kind, const std::string &oldName, const std::string &newName);
// The lists whose names can be deleted: those whose references are cleaned
// up with the name.
bool CanDeleteListName(ListKind kind);
// The question asked before a deletion; empty when none is asked.
DropQuestion ListDeleteQuestion(ListKind kind, const std::string &name);
enum class ListDeleteResult { deleted, declined, failed };
// Told when the person using the collection is to be deleted (a name).
extern const char kCurrentPersonKept[];
// Asks first where the list asks, then deletes the name with its references
// as one change.
ListDeleteResult DeleteListName(CQuillDatabase &db, IUserMessages &ui, ListKind kind, const std::string &name);
// Escape on a name just inserted takes the insertion back: nothing refers
// to it yet, so it goes without a question. False when it could not go.
bool TakeBackInsertedListName(CQuillDatabase &db, ListKind kind, const std::string &name);
// Properties have a sheet for every list with items of its own.
bool HasListNameProperties(ListKind kind);

// --- Double-click -------------------------------------------------------------
// Adds the criterion selecting the name's discs; false for a list that has
// no such criterion.
bool MatchListName(ListKind kind, const std::string &name, CDVDMovieQuery &query);

// --- Dragging and dropping ------------------------------------------------------
// Names of the priority list stay where they are.
bool CanDragListNames(ListKind kind);
// The ids a drag of these names carries: the names' own ids, or for movie
// names their discs' ids (the block every reader of "quillmovie" reads as
// discs). Unknown names are left out.
std::vector<long> DragIdsForNames(CQuillDatabase &db, ListKind kind, const std::vector<std::string> &names);
// The lists that take drops at all.
bool IsListDropTarget(ListKind kind);

// What a block of `source` ids offers over a name of the `target` list:
// the effect (dropNone: refused) and the status bar text. A block of
// kindMovie holds disc ids.
struct ListDropOffer {
    DropEffect effect = dropNone;
    std::string status;
};
ListDropOffer OfferListDrop(ListKind target, ListKind source, bool ctrl, bool alt);

struct ListDropOutcome {
    bool asked = false, confirmed = true;
    int changed = 0;      // names merged, discs or movies changed
    bool rebuild = false; // the list itself changed: list the names again
};
// Drops the ids on the name: merges (after one question), adds or replaces
// the discs' movie links, loans the discs, or changes the dropped-on movie.
ListDropOutcome DropOnListName(CQuillDatabase &db, IUserMessages &ui, ListKind target, const std::string &targetName,
                               ListKind source, const std::vector<long> &ids, bool ctrl, bool alt);

} // namespace quill

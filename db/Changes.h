// What a committed change touched, in the terms the windows follow: discs
// (and their movies, states and links), the named lists, folders, people
// and the collection's own settings. The collection announces the tables a
// commit wrote (CQuillDatabase::SetChangeCallback); this turns them into
// these kinds.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include "db/DbConnection.h"

namespace quill {

enum ChangeKind : unsigned {
    changeDiscs = 0x01,
    changeNames = 0x02,
    changeFolders = 0x04,
    changePersons = 0x08,
    changeSettings = 0x10,
};

// The kinds of change the tables stand for; a table the collection does not
// know counts as a change of discs, so that nothing is left unshown.
unsigned ChangeKindsOf(const DbChangedTables &tables);

} // namespace quill

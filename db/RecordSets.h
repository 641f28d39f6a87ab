// The collection's tables row by row: one record set per table (TableSets.h),
// opened on first use and kept while the collection is open. For readers
// that walk rows; row loops call the set's own functions, not this interface.
//
// Errors: the accessors never throw; the sets report as TableSets.h says.
#pragma once

#include "db/CollectionContext.h"
#include "db/ListKinds.h"
#include "db/TableSets.h"

class IRecordSets : public virtual ICollectionContext {
public:
    virtual CMovieTableSet &MovieSet() = 0;
    virtual CMovieActorTableSet &MovieActorSet() = 0;
    virtual CDVDMovieTableSet &DVDMovieSet() = 0;
    virtual CDVDTableSet &DVDSet() = 0;
    virtual COwnedDvdTableSet &OwnedSet() = 0;
    virtual CWishListTableSet &WishListSet() = 0;
    virtual CDVDAudioTableSet &AudioSet() = 0;
    virtual CPriorityTableSet &PrioritySet() = 0;
    virtual COrderedDvdTableSet &OrderedSet() = 0;
    virtual CMovieSynopsisTableSet &SynopsisSet() = 0;
    virtual COrderTableSet &OrderSet() = 0;
    virtual CDVDMediaTableSet &MediaSet() = 0;
    virtual CFolderTableSet &FolderSet() = 0;
    virtual CDVDFolderTableSet &DVDFolderSet() = 0;
    virtual CDVDNotesTableSet &NotesSet() = 0;
    virtual CVersionTableSet &VersionSet() = 0;
    // The generic sets of the named lists and link tables; null for a kind
    // that has none (kindMovie).
    virtual CDbIdNameSet *ListSet(ListKind kind) = 0;
    virtual CDbLinkedIdSet *LinkSet(LinkKind kind) = 0;

protected:
    ~IRecordSets() = default;
};

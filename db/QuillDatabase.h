// The open collection: the connection to the file, the current person, the
// record sets (opened once, on first use) and every operation that reads or
// changes the collection.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "db/DbConnection.h"
#include "db/ListKinds.h"
#include "db/TableSets.h"
#include "db/UserMessages.h"

class CQuillDoc;

class CQuillDatabase : public CDbConnection {
public:
    explicit CQuillDatabase(CQuillDoc *doc = nullptr);
    ~CQuillDatabase() override;

    CQuillDoc *GetDocument() const { return m_pDoc; }

    // Where questions and messages go; never null (silent until set).
    void SetMessages(IUserMessages *messages);
    IUserMessages &Messages() const { return *m_pMessages; }

    // Opening: CDbConnection::Open plus a check that the file is a collection.
    // Journal settings are applied by the open algorithm once the version is
    // known (a file awaiting its upgrade is not touched before the user agrees).
    bool OpenCollectionFile(const std::string &path, OpenMode mode);
    // Whether the open file holds the tables every collection has.
    bool LooksLikeCollection();

    // --- The current person ----------------------------------------------
    long GetCurrentPersonId() const { return m_nCurrentPersonId; }
    void SetCurrentPersonId(long personid) { m_nCurrentPersonId = personid; }
    std::string GetCurrentPersonName();
    // -1 stands for the current person.
    long ResolvePerson(long personid) const { return personid == -1 ? m_nCurrentPersonId : personid; }

    // --- Schema, version and seed rows -----------------------------------
    // Makes a new, seeded collection at the path, replacing any file there.
    static bool CreateCollection(const std::string &path, IUserMessages &messages);
    int GetSchemaVersion();
    bool UpgradeSchema();
    bool SeedCollection();
    std::string GetVersionValue(const std::string &key);
    bool SetVersionValue(const std::string &key, const std::string &value);

    // --- Record sets -------------------------------------------------------
    CMovieTableSet &MovieSet();
    CMovieActorTableSet &MovieActorSet();
    CDVDMovieTableSet &DVDMovieSet();
    CDVDTableSet &DVDSet();
    COwnedDvdTableSet &OwnedSet();
    CWishListTableSet &WishListSet();
    CDVDAudioTableSet &AudioSet();
    CPriorityTableSet &PrioritySet();
    COrderedDvdTableSet &OrderedSet();
    CMovieSynopsisTableSet &SynopsisSet();
    COrderTableSet &OrderSet();
    CDVDMediaTableSet &MediaSet();
    CFolderTableSet &FolderSet();
    CDVDFolderTableSet &DVDFolderSet();
    CDVDNotesTableSet &NotesSet();
    CVersionTableSet &VersionSet();
    // The generic sets of the named lists and link tables; null for a kind
    // that has none (kindMovie).
    CDbIdNameSet *ListSet(ListKind kind);
    CDbLinkedIdSet *LinkSet(LinkKind kind);

    // Drops every record set (their statements go with the connection).
    void CloseRecordSets();

    // Each group of operations below is implemented in its own source file
    // named after it (db/Database<Group>.cpp).

    // --- Named lists, links, folders and personal notes (DatabaseLists.cpp) ---

    // --- Statistics and list queries (DatabaseStatistics.cpp) ---

    // --- Expert SQL statements (DatabaseExpertSql.cpp) ---

    // --- Disc states, loans and orders (DatabaseStates.cpp) ---

    // --- Adding, updating and deleting movies and discs (DatabaseAdd.cpp) ---

    // --- Maintenance: clean-up, compaction, repair (DatabaseMaintenance.cpp) ---

private:
    template <class Set> Set &Lazy(std::unique_ptr<Set> &slot)
    {
        if (!slot)
            slot = std::make_unique<Set>(this);
        return *slot;
    }

    CQuillDoc *m_pDoc;
    IUserMessages *m_pMessages;
    long m_nCurrentPersonId = -1;

    std::unique_ptr<CMovieTableSet> m_pMovieSet;
    std::unique_ptr<CMovieActorTableSet> m_pMovieActorSet;
    std::unique_ptr<CDVDMovieTableSet> m_pDVDMovieSet;
    std::unique_ptr<CDVDTableSet> m_pDVDSet;
    std::unique_ptr<COwnedDvdTableSet> m_pOwnedSet;
    std::unique_ptr<CWishListTableSet> m_pWishListSet;
    std::unique_ptr<CDVDAudioTableSet> m_pAudioSet;
    std::unique_ptr<CPriorityTableSet> m_pPrioritySet;
    std::unique_ptr<COrderedDvdTableSet> m_pOrderedSet;
    std::unique_ptr<CMovieSynopsisTableSet> m_pSynopsisSet;
    std::unique_ptr<COrderTableSet> m_pOrderSet;
    std::unique_ptr<CDVDMediaTableSet> m_pMediaSet;
    std::unique_ptr<CFolderTableSet> m_pFolderSet;
    std::unique_ptr<CDVDFolderTableSet> m_pDVDFolderSet;
    std::unique_ptr<CDVDNotesTableSet> m_pNotesSet;
    std::unique_ptr<CVersionTableSet> m_pVersionSet;
    std::array<std::unique_ptr<CDbIdNameSet>, kListKindCount> m_listSets;
    std::array<std::unique_ptr<CDbLinkedIdSet>, kLinkKindCount> m_linkSets;
};

// Opens a collection the way the document does: shared; a file of version 0
// is upgraded after the user agrees, with a backup beside it. Questions and
// messages go through the database's message interface. True when the file
// is open (the document then tells its views the collection was opened).
bool OpenAndUpgradeCollection(CQuillDatabase &db, const std::string &path);

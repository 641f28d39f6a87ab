// The open collection: the connection to the file, the current person, the
// record sets (opened once, on first use) and every operation that reads or
// changes the collection.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "db/CoverCache.h"
#include "db/DbConnection.h"
#include "db/ListKinds.h"
#include "db/TableSets.h"
#include "db/UserMessages.h"
#include "filter/MovieFilterInfo.h"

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
    // A person id of -1 is the current person. Prices are hundredths here
    // (negative: not given) and amounts in the ...ByNames variants. Every
    // change is one transaction; with no person to act for, nothing changes
    // and the result is false.
    bool MarkOwned(long dvdid, long personid, const std::optional<COleDateTime> &purchaseDate, long vendorId,
                   long long price, long locationId, const std::optional<std::string> &personalCatalogId);
    bool MarkOwnedByNames(long dvdid, long personid, const std::optional<COleDateTime> &purchaseDate,
                          const std::optional<std::string> &vendorName, float price,
                          const std::optional<std::string> &locationName,
                          const std::optional<std::string> &personalCatalogId);
    bool MarkOrdered(long dvdid, long personid, unsigned char status, const COleDateTime &orderDate, long vendorId,
                     long long price, const std::optional<std::string> &orderNumber);
    bool MarkOrderedByNames(long dvdid, long personid, unsigned char status, const COleDateTime &orderDate,
                            const std::string &vendorName, float price, const std::optional<std::string> &orderNumber);
    bool MarkWished(long dvdid, unsigned char priority, long personid = -1);
    bool MarkWishedByPriorityName(long dvdid, const std::string &priorityName, long personid = -1);
    bool RemoveOwnedFor(long dvdid, long personid = -1);
    bool RemoveOrderedFor(long dvdid, long personid = -1);
    bool RemoveWishFor(long dvdid, long personid = -1);

    bool IsOwned(long dvdid, long personid = -1);
    bool IsOrdered(long dvdid, long personid = -1);
    bool IsWished(long dvdid, long personid = -1);
    unsigned char GetWishPriority(long dvdid, long personid = -1);
    std::string GetWishPriorityName(long dvdid, long personid = -1);

    struct OwnedInfo {
        float price = 0;
        std::string vendorName;
        COleDateTime purchaseDate = COleDateTime::Null();
        std::string locationName;
        std::string personalCatalogId;
    };
    bool GetOwnedInfo(long dvdid, long personid, OwnedInfo &info);
    struct OrderedInfo {
        float price = 0;
        std::string vendorName;
        COleDateTime orderDate = COleDateTime::Null();
        unsigned char status = 255;
        std::string orderNumber; // empty for "Unknown"
    };
    // False when the disc is not ordered or its order row cannot be read.
    bool GetOrderedInfo(long dvdid, long personid, OrderedInfo &info);

    unsigned char AddPriority(const std::string &name, unsigned char value);
    unsigned char FindPriority(const std::string &name);
    std::string GetPriorityName(unsigned char value);

    // Loans: the owner is the current person for -1; a borrower of -1 (or the
    // owner) ends the loan. False when the owner does not own the disc.
    bool SetLoan(long dvdid, long borrowerId, long ownerId = -1);
    // Names are looked up without creating a row: an unknown borrower ends
    // the loan, an unknown owner changes nothing (false).
    bool SetLoanByNames(long dvdid, const std::string &borrowerName,
                        const std::optional<std::string> &ownerName = std::nullopt);
    bool IsLoaned(long dvdid, long personid = -1);
    bool GetBorrowerName(long dvdid, long personid, std::string &name);

    // The discs of the current person's order with the vendor and number, in
    // row order; false when there is no such order or it has no discs.
    bool GetOrderDiscs(const std::string &vendorName, const std::string &orderNumber, std::vector<long> &dvdids);

    // --- Adding, updating and deleting movies and discs (DatabaseAdd.cpp) ---
    // What the program passes to AddOrUpdateFromInfo from its settings.
    struct AddFromInfoSettings {
        // "consultactorlimit": bit 0x100 switches the limit on, the low byte
        // is the number of actors kept.
        unsigned actorLimit = 0;
        // "defaultsavecoverdir", already resolved to a directory.
        std::string coverDirectory;
        // The local copies of pictures the browser fetched; null: none.
        ICoverCache *coverCache = nullptr;
    };
    // Adds a movie and a disc (both ids -1; the new ids come back) or updates
    // the given ones from the record. True when both ids are valid at the
    // end. Writes back the unique title chosen and, for a new disc without a
    // release studio, the studio. Quiet suppresses the two add errors.
    bool AddOrUpdateFromInfo(CMovieFilterInfo &info, long &movieid, long &dvdid, bool quiet,
                             const AddFromInfoSettings &settings);

    // Adds a movie under a title no other movie has: the title (trimmed) is
    // replaced by "%s (%d)" with 2, 3 ... while taken. -1 on failure.
    long AddMovie(std::string &title, const std::optional<std::string> &year, short runtime, short rating,
                  long studioId, long countryId, long languageId, short color);
    long AddMovieByNames(std::string &title, const std::optional<std::string> &year, short runtime, short rating,
                         const std::string &studio, const std::string &country, const std::string &language,
                         short color);
    // -1 (or an absent text) leaves a value unchanged; names that are empty
    // leave theirs unchanged, others are resolved with creation.
    bool UpdateMovie(long movieid, const std::optional<std::string> &title, const std::optional<std::string> &year,
                     short runtime, short rating, long studioId, long countryId, long languageId, short color);
    bool UpdateMovieByNames(long movieid, const std::optional<std::string> &title,
                            const std::optional<std::string> &year, short runtime, short rating,
                            const std::string &studio, const std::string &country, const std::string &language,
                            short color);

    // One disc as texts and values. Empty names, absent texts and -1/255 are
    // "not given" in updates.
    struct DiscTexts {
        std::string releaseStudio; // created when adding; only looked up when updating
        std::string edition;
        std::optional<std::string> isbn, aspectRatio, altAspectRatio, catalogNumber;
        short anamorphic = -1, closedCaption = -1, thx = -1;
        short regionCode = -1;
        std::string videoFormat; // "NTSC", "PAL"
        std::optional<COleDateTime> releaseDate;
        long long msrp = -1; // hundredths
        long chapterStops = -1;
        unsigned char discCount = 255;
        std::string discType; // the layout, such as "DS-SL"
        std::string format;   // the medium, such as "DVD"
    };
    long AddDiscFromTexts(const DiscTexts &disc);
    bool UpdateDiscFromTexts(long dvdid, const DiscTexts &disc);
    bool LinkDiscToMovie(long dvdid, long movieid);
    long MovieOfDisc(long dvdid);
    // -1 when the count cannot be read, so the movie counts as in use.
    long CountDiscsOfMovie(long movieid);

    // A disc with its tracks, links, states, the current person's notes,
    // movie link and folder places; the cover row and other persons' notes
    // stay. False when the disc is missing or on an engine error (nothing is
    // then deleted; GetErrorText() says why).
    bool DeleteDisc(long dvdid);
    // The movie row, its disc links and the current person's synopsis; cast
    // and crew links stay.
    bool DeleteMovie(long movieid);

    bool SetCastByName(long movieid, const std::string &actorName, const std::string &role,
                       unsigned char billingOrder);
    bool SetCast(long movieid, long actorid, const std::string &role, unsigned char billingOrder);
    bool MarkCastUnbilled(long movieid);
    bool RemoveUnbilledCast(long movieid);

    bool AddAudio(long dvdid, long languageid, long encoding);
    // The encoding as one of the ten texts; the language is created when new.
    bool AddAudioByNames(long dvdid, const std::string &language, const std::string &encoding);
    bool RemoveAudio(long dvdid, long languageid, long encoding);
    bool RemoveAudioByName(long dvdid, const std::string &language, const std::string &encoding);

    // The cover image of a disc (media type 0).
    bool SetMedia(long dvdid, const std::string &path);
    bool GetMedia(long dvdid, std::string &path);
    bool DeleteMedia(long dvdid);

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

// The open collection: the connection it owns (to a file or a server, behind
// the backend interface), the current person, the record sets (opened once,
// on first use) and every operation that reads or changes the collection.
// The operations are grouped by concern in narrow interfaces, each described
// in its own header: NamedLists.h, Folders.h, PersonalNotes.h, Statistics.h,
// Statements.h, DiscStates.h, Lending.h, Catalogue.h, CleanUp.h and
// RecordSets.h. A caller that needs one or two concerns takes those; only
// what opens, closes or holds the whole collection takes this class.
//
// Argument order, here, in the record sets and in every core folder: the
// movie or disc id comes first, then any other ids and values, and the
// person id comes last of all, after the outputs (in the operations below it
// defaults to -1, the current person). Where both a movie and a disc are
// passed the movie comes first, (movieid, dvdid), and the name says so
// (LinkMovieDisc, MovieDiscAddress). Link sets alone take (owner, linked) as
// their tables pair them.
//
// Errors: every operation below answers bool (or -1 / an empty value for a
// lookup) and never throws. A failure leaves the collection as it was (the
// operation owns its transaction) and GetErrorText() holds the engine's
// description; messages meant for the user go through Messages().
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/Catalogue.h"
#include "db/CleanUp.h"
#include "db/DbConnection.h"
#include "db/DiscStates.h"
#include "db/Folders.h"
#include "db/Lending.h"
#include "db/NamedLists.h"
#include "db/PersonalNotes.h"
#include "db/RecordSets.h"
#include "db/Statements.h"
#include "db/Statistics.h"
#include "db/UserMessages.h"

class ColumnReader;
struct TitleListRequest;

class CSqliteConnection;

class CQuillDatabase final : public INamedLists,
                             public IFolders,
                             public IPersonalNotes,
                             public IStatistics,
                             public IStatements,
                             public IDiscStates,
                             public ILending,
                             public ICatalogue,
                             public ICleanUp,
                             public IRecordSets,
                             private IDbConnectionOwner {
public:
    using OpenMode = CDbConnection::OpenMode;
    static constexpr OpenMode openShared = CDbConnection::openShared;
    static constexpr OpenMode openExclusive = CDbConnection::openExclusive;

    CQuillDatabase();
    ~CQuillDatabase() override;
    CQuillDatabase(const CQuillDatabase &) = delete;
    CQuillDatabase &operator=(const CQuillDatabase &) = delete;

    // --- The connection ------------------------------------------------------
    // Opens the collection at an address: a file path, or a server address
    // (postgresql://...), each through its engine. Never creates a file
    // unless `create` is set.
    bool Open(const std::string &address, OpenMode mode = openShared, bool readOnly = false, bool create = false);
    void Close() { m_connection->Close(); }
    bool IsOpen() const { return m_connection->IsOpen(); }
    // The file path or server address of the open collection.
    const std::string &GetPath() const { return m_connection->GetPath(); }
    bool IsExclusive() const { return m_connection->IsExclusive(); }
    CDbConnection::Engine GetEngine() const { return m_connection->GetEngine(); }
    // The engine's collection settings, once the collection is known to be one.
    bool ApplyCollectionSettings() { return m_connection->ApplyCollectionSettings(); }
    const std::string &GetErrorText() const override { return m_connection->GetErrorText(); }
    void SetErrorText(const std::string &text) { m_connection->SetErrorText(text); }
    // The file's connection when the collection is a file, else null: what
    // only a file has (its lock, its backup, its hold).
    CSqliteConnection *FileConnection();
    // Runs after every commit that changed tables, of this program or (on a
    // server) of another one (see IDbConnectionOwner::OnCommitted).
    using ChangeCallback = std::function<void(const DbChangedTables &tables, bool elsewhere)>;
    void SetChangeCallback(ChangeCallback callback) { m_onChange = std::move(callback); }
    // Where news of other programs' commits arrives, and the poll that
    // turns it into the change callback (see CDbConnection).
    int NotificationSocket() const { return m_connection->NotificationSocket(); }
    void PollNotifications() { m_connection->PollNotifications(); }

    // Where questions and messages go; never null (silent until set).
    void SetMessages(IUserMessages *messages);
    IUserMessages &Messages() const override { return *m_pMessages; }

    // Opening: CDbConnection::Open plus a check that the file is a collection.
    // Journal settings are applied by the open algorithm once the version is
    // known (a file awaiting its upgrade is not touched before the user agrees).
    bool OpenCollectionFile(const std::string &path, OpenMode mode);
    // Closes the file, leaving the planner's statistics up to date.
    void CloseCollection();
    // Whether the open file holds the tables every collection has.
    bool LooksLikeCollection();

    // --- The current person (CollectionContext.h) --------------------------
    long GetCurrentPersonId() const override { return m_nCurrentPersonId; }
    void SetCurrentPersonId(long personid) { m_nCurrentPersonId = personid; }
    std::string GetCurrentPersonName() override;
    // -1 stands for the current person.
    long ResolvePerson(long personid) const { return personid == -1 ? m_nCurrentPersonId : personid; }

    // --- Schema, version and seed rows -----------------------------------
    // Makes a new, seeded collection at the path, replacing any file there.
    // A file that any connection holds (a window of this program or another
    // program) is refused with a message and left as it is: a caller that
    // may hold the file itself asks IsFileInUse(path) first and closes it.
    // A server address makes the collection in the empty database there.
    static bool CreateCollection(const std::string &path, IUserMessages &messages);
    int GetSchemaVersion();
    bool UpgradeSchema();
    bool SeedCollection();
    std::string GetVersionValue(const std::string &key);
    // What the open collection holds, for a listing: the collection's own
    // tables, in schema order, with their rows (-1 when they cannot be
    // counted), and the names of anything else a file holds, never read (a
    // file may name and define its tables as it likes). False when the
    // tables cannot be listed.
    struct StoredTable {
        std::string name;
        long long rows = -1;
    };
    bool ListStoredTables(std::vector<StoredTable> &collection, std::vector<std::string> &other);
    bool SetVersionValue(const std::string &key, const std::string &value);

    // Drops every record set. Closing (or reopening) the connection does it
    // too, since the sets keep statements the connection finalizes.
    void CloseRecordSets();

    // The operations of each concern, as its interface describes them. Each
    // group is implemented in its own source file (db/Database<Group>.cpp).

    // --- Record sets (RecordSets.h) ----------------------------------------
    CMovieTableSet &MovieSet() override;
    CMovieActorTableSet &MovieActorSet() override;
    CDVDMovieTableSet &DVDMovieSet() override;
    CDVDTableSet &DVDSet() override;
    COwnedDvdTableSet &OwnedSet() override;
    CWishListTableSet &WishListSet() override;
    CDVDAudioTableSet &AudioSet() override;
    CPriorityTableSet &PrioritySet() override;
    COrderedDvdTableSet &OrderedSet() override;
    CMovieSynopsisTableSet &SynopsisSet() override;
    COrderTableSet &OrderSet() override;
    CDVDMediaTableSet &MediaSet() override;
    CFolderTableSet &FolderSet() override;
    CDVDFolderTableSet &DVDFolderSet() override;
    CDVDNotesTableSet &NotesSet() override;
    CVersionTableSet &VersionSet() override;
    CDbIdNameSet *ListSet(ListKind kind) override;
    CDbLinkedIdSet *LinkSet(LinkKind kind) override;

    // --- Lists and names (NamedLists.h; DatabaseLists.cpp) -----------------
    long LookupListItem(ListKind kind, const std::string &name, bool create) override;
    long AddListItem(ListKind kind, const std::string &name) override;
    std::string GetListItemName(ListKind kind, long id) override;
    std::string GetVendorName(long id) override;
    std::string GetLocationName(long id) override;
    std::string GetPersonName(long id) override;
    std::string GetActorName(long id) override;
    std::string GetEditionName(long id) override;
    std::string GetStudioName(long id) override;
    std::string GetLanguageName(long id) override;
    bool RenameListItem(ListKind kind, long id, const std::string &newName) override;
    bool RenameListItemByName(ListKind kind, const std::string &oldName, const std::string &newName) override;
    bool DeleteListItem(ListKind kind, long id) override;
    bool ListNames(ListKind kind, ColumnReader &reader) override;
    bool FilterNames(ListKind kind, const std::string &text, ColumnReader &reader) override;
    bool AddLinkByName(LinkKind kind, long owner, const std::string &name) override;
    bool AddLinkById(LinkKind kind, long owner, long linked) override;
    bool RemoveLinkByName(LinkKind kind, long owner, const std::string &name) override;
    bool RemoveOwnerLinks(LinkKind kind, long owner) override;
    bool ReadLinkedNames(LinkKind kind, long owner, std::vector<std::string> &names) override;
    bool DeleteActor(const std::string &name) override;
    bool DeleteDirector(const std::string &name) override;
    bool DeleteStudio(const std::string &name) override;
    bool DeleteStudio(long studioid) override;
    bool DeleteCategory(const std::string &name) override;
    bool DeleteVendor(const std::string &name) override;
    bool DeleteLanguage(const std::string &name) override;
    bool DeletePerson(const std::string &name) override;
    bool MergeActor(long oldId, long newId) override;
    bool MergeDirector(long oldId, long newId) override;
    bool MergeStudio(long oldId, long newId) override;
    bool MergeCategory(long oldId, long newId) override;
    bool MergeVendor(long oldId, long newId) override;
    bool MergeListItem(ListKind kind, long oldId, long newId) override;
    unsigned char AddPriority(const std::string &name, unsigned char value) override;
    unsigned char FindPriority(const std::string &name) override;
    std::string GetPriorityName(unsigned char value) override;

    // --- Folders (Folders.h; DatabaseLists.cpp) ------------------------------
    long AddFolder(const std::string &name, long parent, long personid = -1) override;
    long FindFolderByName(const std::string &name, long parent, bool create, long personid = -1) override;
    bool RenameFolderByName(const std::string &oldName, const std::string &newName, long personid = -1) override;
    bool MoveFolder(long folderid, long parent) override;
    std::vector<FolderNode> LoadFolderTree(long personid = -1) override;
    bool DeleteFolder(long folderid, long personid = -1) override;
    bool DeleteFolderByName(const std::string &name, long personid = -1) override;
    bool AddDiscToFolder(long dvdid, long folderid, long personid = -1) override;
    bool AddDiscToFolderByName(long dvdid, const std::string &folderName, long personid = -1) override;
    bool RemoveDiscFromFolder(long dvdid, long folderid, long personid = -1) override;
    bool RemoveDiscFromFolderByName(long dvdid, const std::string &folderName, long personid = -1) override;
    bool IsDiscInFolder(long dvdid, long folderid, long personid = -1) override;
    bool IsDiscInFolderByName(long dvdid, const std::string &folderName, long personid = -1) override;

    // --- Notes, synopses and biographies (PersonalNotes.h; DatabaseLists.cpp) -
    bool SetDiscNotes(long dvdid, const std::string &notes, unsigned char rating, long personid = -1) override;
    bool GetDiscNotes(long dvdid, std::string &notes, unsigned char &rating, long personid = -1) override;
    bool SetMovieSynopsis(long movieid, const std::string &text, long personid = -1) override;
    bool GetMovieSynopsis(long movieid, std::string &text, long personid = -1) override;
    std::string GetBiography(long actorid) override;
    bool SetBiography(long actorid, const std::string &text) override;

    // --- Statistics (Statistics.h; DatabaseStatistics.cpp) -----------------
    long CountAllDiscs() override;
    long CountOwned(long personid = -1) override;
    long CountOrdered(long personid = -1) override;
    long CountWished(long personid = -1) override;
    long CountLoaned(long personid = -1) override;
    long CountUnclassified() override;
    long CountUpcoming() override;
    long CountOverdue(long personid = -1) override;
    CollectionCounts GetCollectionCounts() override;
    bool GetSpendingSummary(long *count, double *paidSum, double *msrpSum, double *averagePaid, bool onlyWithPrice,
                            bool onlyWithMsrp, long personid = -1) override;
    bool GetActorTitles(TitleListRequest &request) override;
    bool GetListItemTitles(TitleListRequest &request) override;

    // --- Statements (Statements.h; DatabaseStatistics.cpp, DatabaseExpertSql.cpp) -
    CDbConnection &Connection() override { return *m_connection; }
    bool QueryScalar(const std::string &statement, CDbValue &value) override;
    bool QueryLong(const std::string &statement, long &value) override;
    bool RunExpertSql(const std::string &text, const ExpertSqlSink &sink, std::string &error,
                      const ExpertSqlLimits &limits = ExpertSqlLimits()) override;
    bool RunExpertSql(const std::string &text, ExpertSqlResult &result,
                      const ExpertSqlLimits &limits = ExpertSqlLimits()) override;

    // --- Disc states and orders (DiscStates.h; DatabaseStates.cpp) ---------
    bool MarkOwned(long dvdid, const std::optional<COleDateTime> &purchaseDate, long vendorId, long long price,
                   long locationId, const std::optional<std::string> &personalCatalogId, long personid = -1) override;
    bool MarkOwnedByNames(long dvdid, const std::optional<COleDateTime> &purchaseDate,
                          const std::optional<std::string> &vendorName, float price,
                          const std::optional<std::string> &locationName,
                          const std::optional<std::string> &personalCatalogId, long personid = -1) override;
    bool MarkOrdered(long dvdid, unsigned char status, const COleDateTime &orderDate, long vendorId, long long price,
                     const std::optional<std::string> &orderNumber, long personid = -1) override;
    bool MarkOrderedByNames(long dvdid, unsigned char status, const COleDateTime &orderDate,
                            const std::string &vendorName, float price, const std::optional<std::string> &orderNumber,
                            long personid = -1) override;
    bool MarkWished(long dvdid, unsigned char priority, long personid = -1) override;
    bool MarkWishedByPriorityName(long dvdid, const std::string &priorityName, long personid = -1) override;
    bool SetPurchasePrice(long dvdid, std::optional<long long> price, long personid = -1) override;
    bool RemoveOwnedFor(long dvdid, long personid = -1) override;
    bool RemoveOrderedFor(long dvdid, long personid = -1) override;
    bool RemoveWishFor(long dvdid, long personid = -1) override;
    bool IsOwned(long dvdid, long personid = -1) override;
    bool IsOrdered(long dvdid, long personid = -1) override;
    bool IsWished(long dvdid, long personid = -1) override;
    unsigned char GetWishPriority(long dvdid, long personid = -1) override;
    std::string GetWishPriorityName(long dvdid, long personid = -1) override;
    bool GetOwnedInfo(long dvdid, OwnedInfo &info, long personid = -1) override;
    bool GetOrderedInfo(long dvdid, OrderedInfo &info, long personid = -1) override;
    bool GetOrderDiscs(const std::string &vendorName, const std::string &orderNumber,
                       std::vector<long> &dvdids) override;

    // --- Loans (Lending.h; DatabaseStates.cpp, DatabaseLoans.cpp) ----------
    bool SetLoan(long dvdid, long borrowerId, long ownerId = -1) override;
    bool SetLoanByNames(long dvdid, const std::string &borrowerName,
                        const std::optional<std::string> &ownerName = std::nullopt) override;
    bool IsLoaned(long dvdid, long personid = -1) override;
    bool GetBorrowerName(long dvdid, std::string &name, long personid = -1) override;
    void SetLoanDays(int days) override { m_loanDays = days; }
    int GetLoanDays() const override { return m_loanDays; }
    bool LoanDisc(long dvdid, long borrowerId, const COleDateTime &lentOn, const COleDateTime &dueOn,
                  long ownerId = -1) override;
    bool ReturnDisc(long dvdid, const COleDateTime &returnedOn, long ownerId = -1) override;
    bool EndLoanOnLeaving(long dvdid, long ownerId) override;
    bool GetLoan(long dvdid, LoanRecord &loan, long ownerId = -1) override;
    bool EditLoan(long dvdid, const LoanRecord &loan, long ownerId = -1) override;
    std::vector<LoanRecord> GetDiscLoans(long dvdid, long ownerId = -1) override;
    std::vector<LoanRecord> GetBorrowerLoans(long borrowerId) override;
    std::vector<LoanRecord> GetLoans(bool history, long borrowerId = -1, long ownerId = -1) override;
    std::vector<LoanRecord> GetOverdueLoans(const COleDateTime &today, long ownerId = -1) override;

    // --- Movies and discs (Catalogue.h; DatabaseAdd.cpp, DatabaseMovieDisc.cpp) -
    bool AddOrUpdateFromInfo(CMovieFilterInfo &info, long &movieid, long &dvdid, bool quiet,
                             const AddFromInfoSettings &settings) override;
    long AddMovie(std::string &title, const std::optional<std::string> &year, short runtime, short rating,
                  long studioId, long countryId, long languageId, short color) override;
    long AddMovieByNames(std::string &title, const std::optional<std::string> &year, short runtime, short rating,
                         const std::string &studio, const std::string &country, const std::string &language,
                         short color) override;
    bool UpdateMovie(long movieid, const std::optional<std::string> &title, const std::optional<std::string> &year,
                     short runtime, short rating, long studioId, long countryId, long languageId, short color) override;
    bool UpdateMovieByNames(long movieid, const std::optional<std::string> &title,
                            const std::optional<std::string> &year, short runtime, short rating,
                            const std::string &studio, const std::string &country, const std::string &language,
                            short color) override;
    long AddDiscFromTexts(const DiscTexts &disc) override;
    bool UpdateDiscFromTexts(long dvdid, const DiscTexts &disc) override;
    bool LinkMovieDisc(long movieid, long dvdid) override;
    long MovieOfDisc(long dvdid) override;
    long CountDiscsOfMovie(long movieid) override;
    std::vector<long> DiscsOfMovie(long movieid) override;
    std::vector<long> MoviesOfDisc(long dvdid) override;
    std::optional<std::string> GetDiscBarcode(long dvdid) override;
    bool SetDiscMsrp(long dvdid, std::optional<long long> msrp) override;
    bool DeleteDisc(long dvdid) override;
    bool DeleteMovie(long movieid) override;
    bool DeleteMovieByTitle(const std::string &title) override;
    bool SetCastByName(long movieid, const std::string &actorName, const std::string &role,
                       unsigned char billingOrder) override;
    bool SetCast(long movieid, long actorid, const std::string &role, unsigned char billingOrder) override;
    bool MarkCastUnbilled(long movieid) override;
    bool RemoveUnbilledCast(long movieid) override;
    bool AddAudio(long dvdid, long languageid, long encoding) override;
    bool AddAudioByNames(long dvdid, const std::string &language, const std::string &encoding) override;
    bool RemoveAudio(long dvdid, long languageid, long encoding) override;
    bool RemoveAudioByName(long dvdid, const std::string &language, const std::string &encoding) override;
    bool SetMedia(long dvdid, const std::string &path) override;
    bool GetMedia(long dvdid, std::string &path) override;
    bool DeleteMedia(long dvdid) override;

    // --- Clean-up (CleanUp.h; DatabaseMaintenance.cpp) ---------------------
    bool RunCleanUpChecks(bool deleteMode, std::vector<CleanUpAction> &actions) override;

private:
    static bool CreateServerCollection(const std::string &address, IUserMessages &messages);
    void OnClosing() override { CloseRecordSets(); }
    // Tells the user; the operation that was about to write goes on (or
    // fails, keeping what the user typed).
    void OnHoldLost(FileHold why, bool reopened) override;
    void OnCommitted(const DbChangedTables &tables, bool elsewhere) override;

    // The statements of the operations, on the owned connection.
    bool Execute(const std::string &sql) { return m_connection->Execute(sql); }
    CDbStatement *Cached(const std::string &sql) { return m_connection->Cached(sql); }
    std::unique_ptr<CDbStatement> Prepare(const std::string &sql) { return m_connection->Prepare(sql); }
    CDbValue QueryValue(const std::string &sql, std::initializer_list<CDbValue> params = {})
    {
        return m_connection->QueryValue(sql, params);
    }
    bool TableExists(const std::string &table) { return m_connection->TableExists(table); }
    bool ColumnExists(const std::string &table, const std::string &column)
    {
        return m_connection->ColumnExists(table, column);
    }
    bool Begin() { return m_connection->Begin(); }
    bool Commit() { return m_connection->Commit(); }
    void Rollback() { m_connection->Rollback(); }
    int TransactionDepth() const { return m_connection->TransactionDepth(); }
    bool TransactionLost() const { return m_connection->TransactionLost(); }
    int64_t LastInsertRowid() { return m_connection->LastInsertRowid(); }
    int Changes() const { return m_connection->Changes(); }
    void RecordError() { m_connection->RecordError(); }

    template <class Set>
    Set &Lazy(std::unique_ptr<Set> &slot)
    {
        if (!slot)
            slot = std::make_unique<Set>(m_connection.get());
        return *slot;
    }

    std::unique_ptr<CDbConnection> m_connection;
    ChangeCallback m_onChange;

    IUserMessages *m_pMessages;
    long m_nCurrentPersonId = -1;
    int m_loanDays = quill::kDefaultLoanDays;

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
// Every command that writes a collection opens it here: a file of a newer
// version than this program knows is refused with NewerCollectionText and
// closed untouched, since this program would write it by rules it no longer
// follows.
bool OpenAndUpgradeCollection(CQuillDatabase &db, const std::string &path);

// "<path> was written by a newer DVD Quill (collection version N; this one
// knows version M and older). It was not changed: open it with that version."
std::string NewerCollectionText(const std::string &path, int version);

// The open collection: the connection it owns (to a file or a server, behind
// the backend interface), the current person, the record sets (opened once,
// on first use) and every operation that reads or changes the collection.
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

#include "db/CoverCache.h"
#include "db/DbConnection.h"
#include "db/ExpertSqlLimits.h"
#include "db/ListKinds.h"
#include "db/Loans.h"
#include "db/TableSets.h"
#include "db/UserMessages.h"
#include "filter/MovieFilterInfo.h"

class ColumnReader;
struct TitleListRequest;

class CSqliteConnection;

class CQuillDatabase : private IDbConnectionOwner {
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
    const std::string &GetErrorText() const { return m_connection->GetErrorText(); }
    void SetErrorText(const std::string &text) { m_connection->SetErrorText(text); }
    // The engine connection, for statements of db/ and of the few readers
    // that still build their own.
    CDbConnection &Connection() { return *m_connection; }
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
    IUserMessages &Messages() const { return *m_pMessages; }

    // Opening: CDbConnection::Open plus a check that the file is a collection.
    // Journal settings are applied by the open algorithm once the version is
    // known (a file awaiting its upgrade is not touched before the user agrees).
    bool OpenCollectionFile(const std::string &path, OpenMode mode);
    // Closes the file, leaving the planner's statistics up to date.
    void CloseCollection();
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
    // A file that any connection holds (a window of this program or another
    // program) is refused with a message and left as it is: a caller that
    // may hold the file itself asks IsFileInUse(path) first and closes it.
    // A server address makes the collection in the empty database there.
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

    // Drops every record set. Closing (or reopening) the connection does it
    // too, since the sets keep statements the connection finalizes.
    void CloseRecordSets();

    // Each group of operations below is implemented in its own source file
    // named after it (db/Database<Group>.cpp).

    // --- Named lists, links, folders and personal notes (DatabaseLists.cpp) ---
    // A person id of -1 is the current person. Every change is one
    // transaction: a step that fails undoes the steps before it.

    // Any list, by kind; kindMovie has no list set (its operations fail).
    long LookupListItem(ListKind kind, const std::string &name, bool create);
    long AddListItem(ListKind kind, const std::string &name);
    // Empty for -1 or an id not in the list.
    std::string GetListItemName(ListKind kind, long id);
    std::string GetVendorName(long id);
    std::string GetLocationName(long id);
    std::string GetPersonName(long id);
    std::string GetActorName(long id);
    std::string GetEditionName(long id);
    std::string GetStudioName(long id);
    std::string GetLanguageName(long id);
    // Fails when the new name is empty or already in the list.
    bool RenameListItem(ListKind kind, long id, const std::string &newName);
    bool RenameListItemByName(ListKind kind, const std::string &oldName, const std::string &newName);
    // The row alone; the deletions by kind below also clean up references.
    bool DeleteListItem(ListKind kind, long id);
    enum { kindNamePlural = 0x1, kindNameCapital = 0x2 };
    // "actor", "categories" (plural), "Actor" (capital).
    static std::string GetKindName(ListKind kind, unsigned flags);
    // Opens the reader on the list's names in order (priorities by value).
    // FilterNames keeps the names containing the text, letter case ignored;
    // the text matches only itself (quotes and wildcards are quoted). False for
    // an unknown kind or an engine error; the reader then yields no name.
    bool ListNames(ListKind kind, ColumnReader &reader);
    bool FilterNames(ListKind kind, const std::string &text, ColumnReader &reader);

    // Links, by kind; names are resolved in the link kind's list.
    bool AddLinkByName(LinkKind kind, long owner, const std::string &name);
    bool AddLinkById(LinkKind kind, long owner, long linked);
    // An unknown name changes nothing and reports success.
    bool RemoveLinkByName(LinkKind kind, long owner, const std::string &name);
    bool RemoveOwnerLinks(LinkKind kind, long owner);

    // Deleting list items with the rows that refer to them. Names are looked
    // up without creating them; an unknown name reports success.
    bool DeleteMovieByTitle(const std::string &title); // its discs, then the movie
    bool DeleteActor(const std::string &name);         // cast rows, the actor
    bool DeleteDirector(const std::string &name);      // the director, its links
    bool DeleteStudio(const std::string &name);        // discs and movies keep -1
    bool DeleteStudio(long studioid);
    bool DeleteCategory(const std::string &name); // its links, the category
    bool DeleteVendor(const std::string &name);   // owned rows keep -1
    bool DeleteLanguage(const std::string &name); // audio tracks, subtitle links
    bool DeletePerson(const std::string &name);   // the person only

    // Merging: every reference moves from the old item to the new one, then
    // the old item is deleted. An item is never merged into itself.
    bool MergeActor(long oldId, long newId);
    bool MergeDirector(long oldId, long newId);
    bool MergeStudio(long oldId, long newId);
    bool MergeCategory(long oldId, long newId);
    bool MergeVendor(long oldId, long newId);
    // The merge of the kind; false without a change for lists that have
    // none (languages, people ...).
    bool MergeListItem(ListKind kind, long oldId, long newId);

    // A person's folders. A name identifies a folder within the person's
    // whole tree; the top level has the parent -1.
    struct FolderNode {
        std::string name;
        long id = -1;
        std::vector<FolderNode> children;
    };
    long AddFolder(const std::string &name, long parent, long personid = -1);
    long FindFolderByName(const std::string &name, long parent, bool create, long personid = -1);
    bool RenameFolderByName(const std::string &oldName, const std::string &newName, long personid = -1);
    // Refuses a parent that is the folder itself, one of its subfolders or
    // not a folder of the same person.
    bool MoveFolder(long folderid, long parent);
    std::vector<FolderNode> LoadFolderTree(long personid = -1);
    // The folder, its subfolders and their disc memberships; the discs stay.
    bool DeleteFolder(long folderid, long personid = -1);
    bool DeleteFolderByName(const std::string &name, long personid = -1);
    bool AddDiscToFolder(long dvdid, long folderid, long personid = -1);
    // The folder is created at the top level when new.
    bool AddDiscToFolderByName(long dvdid, const std::string &folderName, long personid = -1);
    bool RemoveDiscFromFolder(long dvdid, long folderid, long personid = -1);
    bool RemoveDiscFromFolderByName(long dvdid, const std::string &folderName, long personid = -1);
    bool IsDiscInFolder(long dvdid, long folderid, long personid = -1);
    bool IsDiscInFolderByName(long dvdid, const std::string &folderName, long personid = -1);

    // Personal notes (rating 255: none) and synopses; empty notes with no
    // rating, or an empty synopsis, remove the row.
    bool SetDiscNotes(long dvdid, const std::string &notes, unsigned char rating, long personid = -1);
    bool GetDiscNotes(long dvdid, std::string &notes, unsigned char &rating, long personid = -1);
    bool SetMovieSynopsis(long movieid, const std::string &text, long personid = -1);
    bool GetMovieSynopsis(long movieid, std::string &text, long personid = -1);
    // Actor biographies, shared by all persons.
    std::string GetBiography(long actorid);
    bool SetBiography(long actorid, const std::string &text);

    // --- Statistics and list queries (DatabaseStatistics.cpp) ---
    // Disc counts; 0 when the statement fails. -1 is the current person.
    long CountAllDiscs();
    long CountOwned(long personid = -1);
    long CountOrdered(long personid = -1);
    long CountWished(long personid = -1);
    long CountLoaned(long personid = -1);
    long CountUnclassified();              // all discs less the current person's three states
    long CountUpcoming();                  // released today (local date) or later
    long CountOverdue(long personid = -1); // loans out past their due date (local date)
    // The counts beside the explorer's roots, in one call.
    struct CollectionCounts {
        long all = 0, owned = 0, loaned = 0, ordered = 0, wished = 0, unclassified = 0, upcoming = 0, overdue = 0;
    };
    CollectionCounts GetCollectionCounts();

    // The first column of the first row; false for no row or an error.
    bool QueryScalar(const std::string &statement, CDbValue &value);
    // The same, and the value must be a whole number.
    bool QueryLong(const std::string &statement, long &value);

    // The person's owned discs: their count, the sums of the prices paid and
    // of the list prices, and the average price paid (amounts in currency
    // units). Outputs may be null. False on an engine error.
    bool GetSpendingSummary(long *count, double *paidSum, double *msrpSum, double *averagePaid, bool onlyWithPrice,
                            bool onlyWithMsrp, long personid = -1);
    // The titles of an actor's movies (newest first) or of another list
    // item's; the item by id, or by name when the id is -1. False when the
    // item is unknown or the list has no titles.
    bool GetActorTitles(TitleListRequest &request);
    bool GetListItemTitles(TitleListRequest &request);

    // --- Expert SQL statements (DatabaseExpertSql.cpp) ---
    // Runs "SELECT " + text (the collection's dialect) read-only: a text
    // that would change anything, several statements included, is refused
    // with an error in the engine's style, and so is one that reads anything
    // but the file's own tables and views or calls a function that is not one
    // of the ordinary built-in ones. The statement runs within the limits
    // (ExpertSqlLimits.h); when it passes one it is stopped, the result is
    // false and the error says why. Column names and rows come as the
    // expert view shows them: whole numbers "%d", other numbers "%f", dates
    // in the user's form, Yes/No as "true"/"false", empty values "?".
    static const char *const kExpertSqlEmptyText; // "You must specify a SELECT field!"
    struct ExpertSqlSink {
        std::function<void(const std::vector<std::string> &)> columns;
        std::function<bool(const std::vector<std::string> &)> row; // false stops
    };
    // On false the rows already handed to the sink are not the whole result.
    bool RunExpertSql(const std::string &text, const ExpertSqlSink &sink, std::string &error,
                      const ExpertSqlLimits &limits = ExpertSqlLimits());
    struct ExpertSqlResult {
        bool emptyText = false; // the text was empty: error is kExpertSqlEmptyText
        std::string error;
        std::vector<std::string> columns; // both empty when the result is false
        std::vector<std::vector<std::string>> rows;
    };
    bool RunExpertSql(const std::string &text, ExpertSqlResult &result,
                      const ExpertSqlLimits &limits = ExpertSqlLimits());

    // --- Disc states, loans and orders (DatabaseStates.cpp) ---
    // A person id of -1 is the current person. Prices are hundredths here
    // (negative: not given) and amounts in the ...ByNames variants. Every
    // change is one transaction; with no person to act for, nothing changes
    // and the result is false.
    bool MarkOwned(long dvdid, const std::optional<COleDateTime> &purchaseDate, long vendorId, long long price,
                   long locationId, const std::optional<std::string> &personalCatalogId, long personid = -1);
    bool MarkOwnedByNames(long dvdid, const std::optional<COleDateTime> &purchaseDate,
                          const std::optional<std::string> &vendorName, float price,
                          const std::optional<std::string> &locationName,
                          const std::optional<std::string> &personalCatalogId, long personid = -1);
    bool MarkOrdered(long dvdid, unsigned char status, const COleDateTime &orderDate, long vendorId, long long price,
                     const std::optional<std::string> &orderNumber, long personid = -1);
    bool MarkOrderedByNames(long dvdid, unsigned char status, const COleDateTime &orderDate,
                            const std::string &vendorName, float price, const std::optional<std::string> &orderNumber,
                            long personid = -1);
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
    bool GetOwnedInfo(long dvdid, OwnedInfo &info, long personid = -1);
    struct OrderedInfo {
        float price = 0;
        std::string vendorName;
        COleDateTime orderDate = COleDateTime::Null();
        unsigned char status = 255;
        std::string orderNumber; // empty for "Unknown"
    };
    // False when the disc is not ordered or its order row cannot be read.
    bool GetOrderedInfo(long dvdid, OrderedInfo &info, long personid = -1);

    unsigned char AddPriority(const std::string &name, unsigned char value);
    unsigned char FindPriority(const std::string &name);
    std::string GetPriorityName(unsigned char value);

    // "Loan to": the owner is the current person for -1; a borrower of -1 (or
    // the owner) ends the loan today (LoanDisc, ReturnDisc). A new loan
    // starts today and is due after the loan period. False when the owner
    // does not own the disc.
    bool SetLoan(long dvdid, long borrowerId, long ownerId = -1);
    // Names are looked up without creating a row: an unknown borrower ends
    // the loan, an unknown owner changes nothing (false).
    bool SetLoanByNames(long dvdid, const std::string &borrowerName,
                        const std::optional<std::string> &ownerName = std::nullopt);
    bool IsLoaned(long dvdid, long personid = -1);
    bool GetBorrowerName(long dvdid, std::string &name, long personid = -1);

    // The discs of the current person's order with the vendor and number, in
    // row order; false when there is no such order or it has no discs.
    bool GetOrderDiscs(const std::string &vendorName, const std::string &orderNumber, std::vector<long> &dvdids);

    // --- Loans with due dates and their history (DatabaseLoans.cpp) ---
    // The loan out now lives in the owner's owneddvd row; a loan that ends
    // moves to the history. A person id of -1 is the current person; every
    // change is one transaction.

    // "Loans are due after N days" (quill::kDefaultLoanDays unless set; 0:
    // no due date), used by SetLoan.
    void SetLoanDays(int days) { m_loanDays = days; }
    int GetLoanDays() const { return m_loanDays; }
    // Lends the disc: starts a loan to the borrower on `lentOn` with the due
    // date (null: none). A loan out to someone else ends on `lentOn` first; a
    // loan out to the same borrower stays as it is. False when the owner does
    // not own the disc, the borrower is not another person, or on an error.
    bool LoanDisc(long dvdid, long borrowerId, const COleDateTime &lentOn, const COleDateTime &dueOn,
                  long ownerId = -1);
    // Ends the loan out now on `returnedOn`, keeping it in the history. False
    // when the disc is not out (or not owned).
    bool ReturnDisc(long dvdid, const COleDateTime &returnedOn, long ownerId = -1);
    // Ends the loan out now, if any, today: for a disc that leaves the
    // owner's collection (marked wished or ordered, or no longer owned), so
    // its loan stays in the history. True when nothing was out.
    bool EndLoanOnLeaving(long dvdid, long ownerId);
    // The loan out now of the owner's disc; false when it is at home.
    bool GetLoan(long dvdid, LoanRecord &loan, long ownerId = -1);
    // Changes the loan out now: its borrower (another person), lent-on and
    // due dates and note. False when the disc is not out.
    bool EditLoan(long dvdid, const LoanRecord &loan, long ownerId = -1);
    // Every loan of the owner's disc, the one out now included, oldest first.
    std::vector<LoanRecord> GetDiscLoans(long dvdid, long ownerId = -1);
    // Every loan to the borrower, of any owner's discs, oldest first.
    std::vector<LoanRecord> GetBorrowerLoans(long borrowerId);
    // The owner's loans out now, due first (loans without a due date last),
    // or with `history` every loan ever, oldest first. A borrower id other
    // than -1 keeps only that borrower's loans. Titles and names filled.
    std::vector<LoanRecord> GetLoans(bool history, long borrowerId = -1, long ownerId = -1);
    // The owner's loans out now that are overdue on `today`, most overdue
    // first.
    std::vector<LoanRecord> GetOverdueLoans(const COleDateTime &today, long ownerId = -1);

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
    bool LinkMovieDisc(long movieid, long dvdid);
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

    bool SetCastByName(long movieid, const std::string &actorName, const std::string &role, unsigned char billingOrder);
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
    // One row of the clean-up list: what would be done, and to what.
    struct CleanUpAction {
        std::string item; // "actor", ..., "feature", or "DVD"
        std::string id;
        std::string name; // "N/A" for discs
        std::string action;
    };
    // The clean-up checks: unused crew, cast and extras, discs without a
    // movie, disc links to movies that are gone. In preview mode `actions`
    // gets what would be done; in delete mode it is done, as one transaction
    // (an engine error undoes all of it; GetErrorText() says why).
    bool RunCleanUpChecks(bool deleteMode, std::vector<CleanUpAction> &actions);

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

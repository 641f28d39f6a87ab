// The table-specific record sets: one per table the collection's operations
// use. Person ids are always explicit here, and always the last argument;
// callers substitute the current person.
//
// Errors follow the connection layer: bool answers, the engine's text on the
// connection; bulk visits over many rows raise CDbException to the operation.
//
// Errors: answers are false or -1 on an engine error; only the bulk deletions marked "throws CDbException" throw,
// and only inside an operation of the collection, whose transaction catches them.
#pragma once

#include <optional>
#include <string>

#include "db/DbTableSet.h"
#include "db/ListKinds.h"

// The generic set of a named list: one name column and one id column.
class CDbIdNameSet : public CDbTableSet {
public:
    enum { colName, colId };
    CDbIdNameSet(CDbConnection *db, const ListKindInfo &info);
    const ListKindInfo &GetInfo() const { return m_info; }

    virtual bool DeleteByName(const std::string &name);
    virtual bool DeleteById(long id);
    virtual long AddName(const std::string &name);
    virtual long LookupName(const std::string &name, bool create);
    virtual void GetName(long id, std::string &name);
    virtual std::string GetNameText(long id);
    virtual bool RenameById(long id, const std::string &name);
    virtual bool RenameByName(const std::string &oldName, const std::string &newName);
    virtual long NextFreeId();

private:
    // Adds the row without asking whether the name is taken.
    long InsertName(const std::string &name);
    // Adds the name just looked up and not found, or answers the id another
    // program gave it meanwhile.
    long InsertNewName(const std::string &name);
    // The id of a stored name equal to `name` after the program's case
    // folding, for a name beyond ASCII; -1 when there is none, nothing on an
    // engine error.
    std::optional<long> FindFoldedName(const std::string &name);
    // Whether `name` may be given to item `id` (-1: a new item): no other
    // item has it in any letter case.
    bool NameIsFree(const std::string &name, long id);

    const ListKindInfo &m_info;
    std::string m_idIndex;
    ListIdType m_idType;               // as the column holds it
    CDbStatement *m_pLookup = nullptr; // owned by the connection's cache
    CDbStatement *m_pRange = nullptr;  // likewise
};

// The generic set of a link table: owner id and linked id.
class CDbLinkedIdSet : public CDbTableSet {
public:
    enum { colOwner, colLinked };
    CDbLinkedIdSet(CDbConnection *db, const char *table, const char *ownerColumn, const char *linkedColumn,
                   const char *seekIndex);
    CDbLinkedIdSet(CDbConnection *db, const LinkKindInfo &info);

    bool LinkExists(long owner, long linked);
    bool AddLink(long owner, long linked);
    void RemoveLink(long owner, long linked);
    bool RemoveLinkedEverywhere(long linked);
    bool RemoveOwnerLinks(long owner);
    bool ReplaceLinked(long oldLinked, long newLinked);

private:
    std::string SelectWhere(const std::string &column, long id) const;
    std::string m_tableBracketed, m_ownerColumn, m_linkedColumn, m_seekIndex;
};

// Argument record of AddDisc and UpdateDisc. -1 (or 255 for the Byte ids,
// or an absent optional) means "not given".
struct DiscValues {
    long releaseStudioId = -1;
    long editionId = -1;
    std::optional<std::string> isbn;
    std::optional<std::string> aspectRatio;
    std::optional<std::string> altAspectRatio;
    short anamorphic = -1;
    short closedCaption = -1;
    std::optional<std::string> catalogNumber;
    short regionCode = -1;
    short videoFormat = -1;
    std::optional<COleDateTime> releaseDate;
    long long msrp = -1; // hundredths
    short thx = -1;
    long chapterStops = -1;
    unsigned char discCount = 255;
    unsigned char discType = 255;
    unsigned char format = 255;
};

class CDVDTableSet : public CDbTableSet {
public:
    enum {
        colDvdId,
        colReleaseStudioId,
        colEditionId,
        colStudioDvdId,
        colIsbn,
        colAspectRatio,
        colAspectRatioAlt,
        colAnamorphic,
        colClosedCaption,
        colRegionCode,
        colVideoFormat,
        colReleaseDate,
        colMsrp,
        colChapterStops,
        colCount,
        colDiscType,
        colFormat,
        colThx
    };
    explicit CDVDTableSet(CDbConnection *db);
    long AddDisc(const DiscValues &values);
    bool UpdateDisc(long dvdid, const DiscValues &values);
    bool DeleteDiscRow(long dvdid);
    bool ReplaceReleaseStudio(long oldId, long newId);
};

class CMovieTableSet : public CDbTableSet {
public:
    enum { colTitle, colYear, colRuntime, colRating, colMovieId, colStudioId, colLanguageId, colCountryId, colColor };
    explicit CMovieTableSet(CDbConnection *db);
    long AddMovie(const std::string &title, const std::optional<std::string> &year, short runtime, short rating,
                  long studioId, long countryId, long languageId, short color);
    bool UpdateMovie(long movieid, const std::optional<std::string> &title, const std::optional<std::string> &year,
                     short runtime, short rating, long studioId, long countryId, long languageId, short color);
    long FindMovieByTitle(const std::string &title);
    std::string GetMovieTitle(long movieid);
    bool DeleteMovieRow(long movieid);
    bool ReplaceStudio(long oldId, long newId);
    bool MovieExists(long movieid);

private:
    // The values AddMovie and UpdateMovie write when given (-1: not given).
    void SetGivenValues(const std::optional<std::string> &year, short runtime, short rating, long studioId,
                        long countryId, long languageId, short color);
};

class CMovieActorTableSet : public CDbTableSet {
public:
    enum { colActorId, colMovieId, colBillingOrder, colRole };
    explicit CMovieActorTableSet(CDbConnection *db);
    bool CastExists(long movieid, long actorid);
    bool SetCast(long movieid, long actorid, const std::string &role, unsigned char billingOrder);
    bool RemoveCast(long movieid, long actorid);
    bool MarkCastUnbilled(long movieid);
    void RemoveUnbilledCast(long movieid); // throws CDbException
    bool ReplaceActor(long oldActorId, long newActorId);
    bool DeleteActorCast(long actorid);
};

class CDVDMovieTableSet : public CDbLinkedIdSet {
public:
    explicit CDVDMovieTableSet(CDbConnection *db);
    long MovieOfDisc(long dvdid);
    // The disc of the movie that comes first in the index; -1 for none.
    long FirstDiscOfMovie(long movieid);
};

class CDVDAudioTableSet : public CDbTableSet {
public:
    enum { colDvdId, colLanguageId, colEncoding };
    explicit CDVDAudioTableSet(CDbConnection *db);
    bool AudioExists(long dvdid, long languageid, long encoding);
    bool AddAudio(long dvdid, long languageid, long encoding);
    bool RemoveAudio(long dvdid, long languageid, long encoding);
    void DeleteDiscAudio(long dvdid); // throws CDbException
    bool ReplaceAudioLanguage(long oldLanguageId, long newLanguageId);
    bool DeleteLanguageAudio(long languageid);
    // The encoding conversions.
    static void EncodingToText(int code, std::string &text);
    static int EncodingCount();
    static int EncodingFromFreeText(const std::string &text);
    static int EncodingFromText(const std::string &text);
};

class CDVDMediaTableSet : public CDbTableSet {
public:
    enum { colDvdId, colMediaPath, colMediaType };
    explicit CDVDMediaTableSet(CDbConnection *db);
    bool SetMedia(long dvdid, unsigned char mediatype, const std::string &path);
    bool GetMedia(long dvdid, unsigned char mediatype, std::string &path);
    bool DeleteMedia(long dvdid, unsigned char mediatype);
};

class CDVDNotesTableSet : public CDbTableSet {
public:
    enum { colDvdId, colPersonId, colNotes, colRating };
    explicit CDVDNotesTableSet(CDbConnection *db);
    bool SetNotes(long dvdid, const std::string &notes, unsigned char rating, long personid);
    bool GetNotes(long dvdid, std::string &notes, unsigned char &rating, long personid);
    bool DeleteNotes(long dvdid, long personid);
};

class CMovieSynopsisTableSet : public CDbTableSet {
public:
    enum { colMovieId, colPersonId, colSynopsis };
    explicit CMovieSynopsisTableSet(CDbConnection *db);
    bool SetSynopsis(long movieid, const std::string &text, long personid);
    bool GetSynopsis(long movieid, std::string &text, long personid);
    bool DeleteSynopsis(long movieid, long personid);
};

struct OwnedValues {
    bool found = false;
    long long price = 0; // hundredths
    long storeId = -1;
    COleDateTime purchaseDate = COleDateTime::Null();
    long locationId = -1;
    std::string personalCatalogId;
};

class COwnedDvdTableSet : public CDbTableSet {
public:
    enum {
        colPersonId,
        colDvdId,
        colLoanedToPersonId,
        colPurchasePrice,
        colPurchaseStoreId,
        colPurchaseDate,
        colLocationId,
        colPersonalCatalogId
    };
    explicit COwnedDvdTableSet(CDbConnection *db);
    // price in hundredths, negative = not given
    bool SetOwned(long dvdid, const std::optional<COleDateTime> &purchaseDate, long storeId, long long price,
                  long locationId, const std::optional<std::string> &personalCatalogId, long personid);
    bool IsOwned(long dvdid, long personid);
    bool RemoveOwned(long dvdid, long personid);
    OwnedValues GetOwned(long dvdid, long personid);
    void DeleteDiscOwned(long dvdid); // throws CDbException
    bool ReplacePurchaseStore(long oldStoreId, long newStoreId);
    bool SetLoan(long dvdid, long borrowerId, long ownerId);
    bool IsLoaned(long dvdid, long personid);
    bool GetBorrower(long dvdid, long &borrowerId, long personid);
};

class COrderedDvdTableSet : public CDbTableSet {
public:
    enum { colPersonId, colDvdId, colOrderId, colOrderPrice };
    explicit COrderedDvdTableSet(CDbConnection *db);
    // price in hundredths, negative = not given
    bool SetOrdered(long dvdid, long orderid, long long price, long personid);
    bool RemoveOrdered(long dvdid, long personid);
    bool IsOrdered(long dvdid, long personid);
    // Order id -1 when not ordered; price 0 when empty.
    void GetOrdered(long dvdid, long &orderid, long long &price, long personid);
    bool DeleteDiscOrdered(long dvdid);
};

struct OrderValues {
    bool found = false;
    long storeId = -1;
    COleDateTime orderDate = COleDateTime::Null();
    unsigned char status = 255;
    std::string orderNumber;
};

class COrderTableSet : public CDbTableSet {
public:
    enum { colOrderId, colOrderDate, colOrderStatus, colOrderStoreId, colStoreOrderNumber, colPersonId };
    explicit COrderTableSet(CDbConnection *db);
    long SaveOrder(const COleDateTime &orderDate, long storeId, unsigned char status,
                   const std::optional<std::string> &orderNumber, long personid);
    OrderValues GetOrder(long orderid);
    bool DeleteOrder(long orderid);
    long FindOrder(long storeId, const std::string &orderNumber, long personid);
};

class CWishListTableSet : public CDbTableSet {
public:
    enum { colPersonId, colDvdId, colPriority };
    explicit CWishListTableSet(CDbConnection *db);
    bool SetWish(long dvdid, unsigned char priority, long personid);
    bool RemoveWish(long dvdid, long personid);
    bool IsWished(long dvdid, long personid);
    unsigned char GetWishPriority(long dvdid, long personid);
    void DeleteDiscWishes(long dvdid); // throws CDbException
};

class CPriorityTableSet : public CDbTableSet {
public:
    enum { colPriorityName, colPriorityValue };
    explicit CPriorityTableSet(CDbConnection *db);
    unsigned char AddPriority(const std::string &name, unsigned char value);
    std::string GetPriorityName(unsigned char value);
    unsigned char FindPriority(const std::string &name);
};

class CFolderTableSet : public CDbTableSet {
public:
    enum { colFolderId, colPersonId, colParentFolder, colFolderName };
    explicit CFolderTableSet(CDbConnection *db);
    long FindFolder(const std::string &name, long parent, bool create, long personid);
    long AddFolder(const std::string &name, long parent, long personid);
    bool RenameFolder(long folderid, const std::string &name);
    bool MoveFolder(long folderid, long parent);
    bool DeleteFolderRow(long folderid);
};

class CDVDFolderTableSet : public CDbTableSet {
public:
    enum { colDvdId, colFolderId, colPersonId };
    explicit CDVDFolderTableSet(CDbConnection *db);
    bool InFolder(long dvdid, long folderid, long personid);
    bool AddToFolder(long dvdid, long folderid, long personid);
    bool RemoveFromFolder(long dvdid, long folderid, long personid);
    bool DeleteDiscFolders(long dvdid);
    bool DeleteFolderContents(long folderid);
};

class CVersionTableSet : public CDbTableSet {
public:
    enum { colKey, colValue };
    explicit CVersionTableSet(CDbConnection *db);
    std::string GetVersionValue(const std::string &key);
    bool SetVersionValue(const std::string &key, const std::string &value);
};

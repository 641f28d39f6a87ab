// Record sets of a person's disc states, orders and priorities.
#include "db/TableSets.h"

#include "db/TableSetUtil.h"

using quill::DeleteRow;
using quill::SelectAllWhere;

// The columns are listed in the same order as the col enum in TableSets.h, which Set and Get take
// as column numbers, so the two lists must stay in step.
COwnedDvdTableSet::COwnedDvdTableSet(CDbConnection *db)
    : CDbTableSet(db, "owneddvd",
                  {{"personid", dbLong},
                   {"dvdid", dbLong},
                   {"loanedtopersonid", dbLong},
                   {"purchaseprice", dbInteger},
                   {"purchasestoreid", dbLong},
                   {"purchasedate", dbDate},
                   {"locationid", dbLong},
                   {"personalcatalogid", dbText}})
{
}

bool COwnedDvdTableSet::SetOwned(long dvdid, const std::optional<COleDateTime> &purchaseDate, long storeId,
                                 long long price, long locationId, const std::optional<std::string> &personalCatalogId,
                                 long personid)
{
    // Keyed on the "personid" index by person then disc; on false nothing is written and the
    // answer is false.
    if (!SeekForUpsert("personid", {personid, dvdid}))
        return false;
    // Each argument left at its "not given" value (no date, -1 store or location, negative price,
    // no catalog id) leaves that column as it was, so re-saving a row with only a new price keeps
    // its store and date; a price of 0 is written, -1 is not.
    if (purchaseDate)
        Set(colPurchaseDate, *purchaseDate);
    if (storeId != -1)
        Set(colPurchaseStoreId, storeId);
    if (price >= 0)
        Set(colPurchasePrice, price);
    if (locationId != -1)
        Set(colLocationId, locationId);
    if (personalCatalogId)
        Set(colPersonalCatalogId, *personalCatalogId);
    return Update();
}

bool COwnedDvdTableSet::IsOwned(long dvdid, long personid) { return RowExists("personid", {personid, dvdid}); }

bool COwnedDvdTableSet::RemoveOwned(long dvdid, long personid)
{
    // Finds the row through the "personid" index by person then disc, and deletes it only when
    // found; false when there is no such row.
    return Seek("personid", {personid, dvdid}) && Delete();
}

OwnedValues COwnedDvdTableSet::GetOwned(long dvdid, long personid)
{
    OwnedValues owned;
    if (!Seek("personid", {personid, dvdid}))
        return owned;
    owned.found = true;
    // Empty columns read as 0 for the price and -1 for store and location, the same "not given"
    // values SetOwned skips.
    owned.price = GetLong(colPurchasePrice, 0);
    owned.storeId = static_cast<long>(GetLong(colPurchaseStoreId, -1));
    owned.purchaseDate = GetDate(colPurchaseDate);
    owned.locationId = static_cast<long>(GetLong(colLocationId, -1));
    owned.personalCatalogId = GetText(colPersonalCatalogId);
    return owned;
}

// Visits the rows of every person who owns the disc; unlike DeleteDiscOrdered, a failed visit
// throws so the operation's transaction is rolled back.
void COwnedDvdTableSet::DeleteDiscOwned(long dvdid)
{
    if (!ForEachSelected(SelectAllWhere("owneddvd", "dvdid", dvdid), DeleteRow))
        throw CDbException(GetDatabase()->GetErrorText());
}

bool COwnedDvdTableSet::ReplacePurchaseStore(long oldStoreId, long newStoreId)
{
    // Moves every purchase made at the old store to the new one, one row edit per visited row.
    return ForEachSelected(SelectAllWhere("owneddvd", "purchasestoreid", oldStoreId),
                           [&](CDbTableSet &row) { return quill::SetColumn(row, colPurchaseStoreId, newStoreId); });
}

bool COwnedDvdTableSet::SetLoan(long dvdid, long borrowerId, long ownerId)
{
    if (!Seek("personid", {ownerId, dvdid}))
        return false;
    // Lending a disc to its own owner clears the loan: owner 7 and borrower 7 store null, borrower
    // 9 stores 9.
    return quill::SetColumn(*this, colLoanedToPersonId, borrowerId == ownerId ? CDbValue() : CDbValue(borrowerId));
}

bool COwnedDvdTableSet::IsLoaned(long dvdid, long personid)
{
    long borrower;
    return GetBorrower(dvdid, borrower, personid);
}

bool COwnedDvdTableSet::GetBorrower(long dvdid, long &borrowerId, long personid)
{
    // Reset first so that every false answer leaves -1 behind.
    borrowerId = -1;
    if (!Seek("personid", {personid, dvdid}) || Get(colLoanedToPersonId).IsNull())
        return false;
    borrowerId = static_cast<long>(GetLong(colLoanedToPersonId));
    // A stored borrower equal to the owner, or -1, is not counted as a loan even though borrowerId
    // then holds that value.
    return borrowerId != personid && borrowerId != -1;
}

COrderedDvdTableSet::COrderedDvdTableSet(CDbConnection *db)
    : CDbTableSet(db, "ordereddvd",
                  {{"personid", dbLong}, {"dvdid", dbLong}, {"orderid", dbLong}, {"orderprice", dbInteger}})
{
}

bool COrderedDvdTableSet::SetOrdered(long dvdid, long orderid, long long price, long personid)
{
    if (!SeekForUpsert("personid", {personid, dvdid}))
        return false;
    if (price >= 0)
        Set(colOrderPrice, price);
    if (orderid != -1)
        Set(colOrderId, orderid);
    return Update();
}

bool COrderedDvdTableSet::RemoveOrdered(long dvdid, long personid)
{
    return Seek("personid", {personid, dvdid}) && Delete();
}

bool COrderedDvdTableSet::IsOrdered(long dvdid, long personid) { return RowExists("personid", {personid, dvdid}); }

void COrderedDvdTableSet::GetOrdered(long dvdid, long &orderid, long long &price, long personid)
{
    orderid = -1;
    price = 0;
    if (!Seek("personid", {personid, dvdid}))
        return;
    // A row whose order id is empty yields 0 here, while a missing row yields -1.
    orderid = static_cast<long>(GetLong(colOrderId, 0));
    price = GetLong(colOrderPrice, 0);
}

bool COrderedDvdTableSet::DeleteDiscOrdered(long dvdid)
{
    return ForEachSelected(SelectAllWhere("ordereddvd", "dvdid", dvdid), DeleteRow);
}

COrderTableSet::COrderTableSet(CDbConnection *db)
    : CDbTableSet(db, "order",
                  {{"orderid", dbLong},
                   {"orderdate", dbDate},
                   {"orderstatus", dbByte},
                   {"orderstoreid", dbLong},
                   {"storeordernumber", dbText},
                   {"personid", dbLong}})
{
}

long COrderTableSet::SaveOrder(const COleDateTime &orderDate, long storeId, unsigned char status,
                               const std::optional<std::string> &orderNumber, long personid)
{
    // An order needs a store; 0 is the answer for nothing saved, as on every failure below.
    if (storeId == -1)
        return 0;
    // An absent or empty store number is stored as "Unknown", so orders without a number from one
    // store and person share a single row; GetOrder turns it back into empty text.
    const std::string number = orderNumber && !orderNumber->empty() ? *orderNumber : "Unknown";
    // An existing order with the same store, number and person is edited in place; otherwise a new
    // row is added with its number and person, which never change afterwards.
    if (Seek("orderstoreid", {storeId, number, personid})) {
        if (!Edit())
            return 0;
    } else {
        AddNew();
        Set(colStoreOrderNumber, number);
        Set(colPersonId, personid);
    }
    Set(colOrderDate, orderDate);
    Set(colOrderStoreId, storeId);
    Set(colOrderStatus, status);
    // The existing id is read before Update, and a new row's id is taken from the last inserted
    // rowid after it.
    const bool adding = !HasCurrent();
    const long existing = adding ? 0 : static_cast<long>(GetLong(colOrderId));
    if (!Update())
        return 0;
    return adding ? static_cast<long>(GetLastAddedRowid()) : existing;
}

OrderValues COrderTableSet::GetOrder(long orderid)
{
    OrderValues order;
    if (!Seek("orderid", {orderid}))
        return order;
    order.found = true;
    order.storeId = static_cast<long>(GetLong(colOrderStoreId, -1));
    order.orderDate = GetDate(colOrderDate);
    // An empty status reads as 255, the "none" byte value.
    order.status = static_cast<unsigned char>(GetLong(colOrderStatus, 255));
    order.orderNumber = GetText(colStoreOrderNumber);
    if (order.orderNumber == "Unknown")
        order.orderNumber.clear();
    return order;
}

bool COrderTableSet::DeleteOrder(long orderid) { return Seek("orderid", {orderid}) && Delete(); }

long COrderTableSet::FindOrder(long storeId, const std::string &orderNumber, long personid)
{
    // The number is matched as given, so an order saved without one is found only by "Unknown".
    if (!Seek("orderstoreid", {storeId, orderNumber, personid}))
        return -1;
    return static_cast<long>(GetLong(colOrderId, -1));
}

CWishListTableSet::CWishListTableSet(CDbConnection *db)
    : CDbTableSet(db, "wishlistdvd", {{"personid", dbLong}, {"dvdid", dbLong}, {"priority", dbByte}})
{
}

bool CWishListTableSet::SetWish(long dvdid, unsigned char priority, long personid)
{
    // Unlike SetOwned, the priority is always written, so 255 stores "none".
    if (!SeekForUpsert("personid", {personid, dvdid}))
        return false;
    Set(colPriority, priority);
    return Update();
}

bool CWishListTableSet::RemoveWish(long dvdid, long personid)
{
    return Seek("personid", {personid, dvdid}) && Delete();
}

bool CWishListTableSet::IsWished(long dvdid, long personid) { return RowExists("personid", {personid, dvdid}); }

unsigned char CWishListTableSet::GetWishPriority(long dvdid, long personid)
{
    // A missing wish answers 255 on an open database and 0 when the database is closed.
    if (!Seek("personid", {personid, dvdid}))
        return GetDatabase()->IsOpen() ? 255 : 0;
    return static_cast<unsigned char>(GetLong(colPriority, 255));
}

void CWishListTableSet::DeleteDiscWishes(long dvdid)
{
    if (!ForEachSelected(SelectAllWhere("wishlistdvd", "dvdid", dvdid), DeleteRow))
        throw CDbException(GetDatabase()->GetErrorText());
}

CPriorityTableSet::CPriorityTableSet(CDbConnection *db)
    : CDbTableSet(db, "priority", {{"priorityname", dbText}, {"priorityvalue", dbByte}})
{
}

unsigned char CPriorityTableSet::AddPriority(const std::string &name, unsigned char value)
{
    // 255 is the answer whenever nothing was added, for an empty name or a failed Update.
    if (name.empty())
        return 255;
    AddNew();
    Set(colPriorityName, name);
    Set(colPriorityValue, value);
    return Update() ? value : 255;
}

std::string CPriorityTableSet::GetPriorityName(unsigned char value)
{
    // 255 stands for "no priority" and is never looked up.
    if (value == 255 || !Seek("priorityvalue", {value}))
        return {};
    return GetText(colPriorityName);
}

unsigned char CPriorityTableSet::FindPriority(const std::string &name)
{
    if (!Seek("priorityname", {name}))
        return 255;
    // An unknown name or an empty value column answers 255.
    return static_cast<unsigned char>(GetLong(colPriorityValue, 255));
}

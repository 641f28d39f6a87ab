// A person's state of a disc (owned, ordered, wished for or none), loans and
// orders. Each change is one transaction, so a disc never ends up in two
// states or with an order written for a state change that failed.
#include "db/OperationUtil.h"
#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "db/ValueCodes.h"

namespace {

// Orders saved without a number carry this one.
const char kUnknownOrderNumber[] = "Unknown";

// Keeps one person's relation to a disc as owned, ordered or wished rows, along with loans and
// orders. The Mark methods write the new state's row and then remove rows in other states through
// RemoveStateRows, inside one transaction. StateRow values are bit flags, combined to pick which
// rows are removed. ResolvePerson gives the person used, and -1 makes the writing methods return
// false. The ByNames forms look up or add names, then call the id-based form inside their own
// transaction.
enum StateRow { stateOwned = 1, stateOrdered = 2, stateWished = 4 };

// Removes the person's rows of the disc in the given states; false when a
// row that is there cannot be removed.
bool RemoveStateRows(CQuillDatabase &db, long person, long dvdid, unsigned states)
{
    COwnedDvdTableSet &owned = db.OwnedSet();
    COrderedDvdTableSet &ordered = db.OrderedSet();
    CWishListTableSet &wishes = db.WishListSet();
    // Each clause passes when its state is not requested, when no such row exists, or when removal
    // succeeds. With stateOwned | stateWished (5) on an owned, wished disc, the loan ends, the
    // owned row goes, the ordered check is skipped, then the wish goes. The first failure stops
    // the rest.
    return (!(states & stateOwned) || !owned.IsOwned(dvdid, person) ||
            (db.EndLoanOnLeaving(dvdid, person) && owned.RemoveOwned(dvdid, person))) &&
           (!(states & stateOrdered) || !ordered.IsOrdered(dvdid, person) || ordered.RemoveOrdered(dvdid, person)) &&
           (!(states & stateWished) || !wishes.IsWished(dvdid, person) || wishes.RemoveWish(dvdid, person));
}

} // namespace

bool CQuillDatabase::MarkOwned(long dvdid, const std::optional<COleDateTime> &purchaseDate, long vendorId,
                               long long price, long locationId, const std::optional<std::string> &personalCatalogId,
                               long personid)
{
    const long person = ResolvePerson(personid);
    if (person == -1)
        return false;
    CDbTransaction transaction(Connection());
    if (!transaction.IsActive())
        return false;
    COwnedDvdTableSet &owned = OwnedSet();
    COrderedDvdTableSet &ordered = OrderedSet();
    if (ordered.IsOrdered(dvdid, person)) {
        // A disc that arrives takes the order's date, vendor and price; the
        // caller's purchase data do not apply.
        long orderid;
        long long orderPrice;
        // orderPrice comes from the ordered row, and the date and vendor come from the order. An
        // invalid order date leaves the date empty, and a failed GetOrderedInfo leaves the vendor
        // at -1. An unknown vendor name is added to the list.
        ordered.GetOrdered(dvdid, orderid, orderPrice, person);
        std::optional<COleDateTime> date;
        long vendor = -1;
        OrderedInfo order;
        if (GetOrderedInfo(dvdid, order, person)) {
            if (order.orderDate.IsValid())
                date = order.orderDate;
            vendor = ListSet(kindVendor)->LookupName(order.vendorName, true);
        }
        if (!owned.SetOwned(dvdid, date, vendor, orderPrice, locationId, personalCatalogId, person) ||
            !ordered.RemoveOrdered(dvdid, person))
            return false;
        return transaction.Commit();
    }
    // A disc that is not on order takes the caller's purchase data, and any wish the person had
    // for it is removed.
    if (!owned.SetOwned(dvdid, purchaseDate, vendorId, price, locationId, personalCatalogId, person) ||
        !RemoveStateRows(*this, person, dvdid, stateWished))
        return false;
    return transaction.Commit();
}

bool CQuillDatabase::MarkOwnedByNames(long dvdid, const std::optional<COleDateTime> &purchaseDate,
                                      const std::optional<std::string> &vendorName, float price,
                                      const std::optional<std::string> &locationName,
                                      const std::optional<std::string> &personalCatalogId, long personid)
{
    CDbTransaction transaction(Connection());
    if (!transaction.IsActive())
        return false;
    const auto vendor = quill::NonEmpty(vendorName);
    const auto location = quill::NonEmpty(locationName);
    const long vendorId = vendor ? ListSet(kindVendor)->LookupName(*vendor, true) : -1;
    const long locationId = location ? ListSet(kindLocation)->LookupName(*location, true) : -1;
    // A given name that cannot be found or added fails the call. A name that NonEmpty drops just
    // means no vendor or location (-1).
    if ((vendor && vendorId == -1) || (location && locationId == -1))
        return false;
    // When MoneyToHundredths gives no value, -1 is passed as the price.
    if (!MarkOwned(dvdid, purchaseDate, vendorId, quill::MoneyToHundredths(price).value_or(-1), locationId,
                   personalCatalogId, personid))
        return false;
    return transaction.Commit();
}

bool CQuillDatabase::MarkOrdered(long dvdid, unsigned char status, const COleDateTime &orderDate, long vendorId,
                                 long long price, const std::optional<std::string> &orderNumber, long personid)
{
    const long person = ResolvePerson(personid);
    if (person == -1)
        return false;
    CDbTransaction transaction(Connection());
    if (!transaction.IsActive())
        return false;
    COrderedDvdTableSet &ordered = OrderedSet();
    long previousOrder;
    long long previousPrice;
    // Read before SaveOrder and SetOrdered, because the old order id is needed for the clean-up
    // below.
    ordered.GetOrdered(dvdid, previousOrder, previousPrice, person);
    // Without a vendor no order row is kept and the disc gets order id 0.
    const long orderid = OrderSet().SaveOrder(orderDate, vendorId, status, orderNumber, person);
    // With a vendor, an order id of 0 means SaveOrder failed.
    if (vendorId != -1 && orderid == 0)
        return false;
    if (!ordered.SetOrdered(dvdid, orderid, price, person) ||
        !RemoveStateRows(*this, person, dvdid, stateOwned | stateWished))
        return false;
    // An order the disc moved away from goes once it has no discs left.
    if (previousOrder > 0 && previousOrder != orderid) {
        // Counted after SetOrdered has moved the disc. If it was the only disc in order 7 and now
        // points to 9, order 7 counts 0 and is deleted. Order id 0, used when there is no vendor,
        // is never deleted.
        const CDbValue count = quill::QueryOnce(
            Connection(), quill::StrFormat("SELECT COUNT(dvdid) FROM ordereddvd WHERE orderid=%ld", previousOrder));
        if (!count.IsNull() && count.AsInt() == 0)
            OrderSet().DeleteOrder(previousOrder);
    }
    return transaction.Commit();
}

bool CQuillDatabase::MarkOrderedByNames(long dvdid, unsigned char status, const COleDateTime &orderDate,
                                        const std::string &vendorName, float price,
                                        const std::optional<std::string> &orderNumber, long personid)
{
    CDbTransaction transaction(Connection());
    if (!transaction.IsActive())
        return false;
    const long vendorId = ListSet(kindVendor)->LookupName(vendorName, true);
    // LookupName adds unknown vendors, so -1 with a non-empty name means the add failed. An empty
    // name passes -1 on, which MarkOrdered treats as having no vendor.
    if (!vendorName.empty() && vendorId == -1)
        return false;
    if (!MarkOrdered(dvdid, status, orderDate, vendorId, quill::MoneyToHundredths(price).value_or(-1), orderNumber,
                     personid))
        return false;
    return transaction.Commit();
}

bool CQuillDatabase::MarkWished(long dvdid, unsigned char priority, long personid)
{
    const long person = ResolvePerson(personid);
    if (person == -1)
        return false;
    CDbTransaction transaction(Connection());
    // The wish row is written first. Then the person's owned and ordered rows go, the owned one
    // after its loan has ended.
    if (!transaction.IsActive() || !WishListSet().SetWish(dvdid, priority, person) ||
        !RemoveStateRows(*this, person, dvdid, stateOwned | stateOrdered))
        return false;
    return transaction.Commit();
}

bool CQuillDatabase::MarkWishedByPriorityName(long dvdid, const std::string &priorityName, long personid)
{
    // FindPriority's result is passed on unchecked.
    return MarkWished(dvdid, PrioritySet().FindPriority(priorityName), personid);
}

bool CQuillDatabase::SetPurchasePrice(long dvdid, std::optional<long long> price, long personid)
{
    const long person = ResolvePerson(personid);
    // An empty price writes SQL NULL; only the resolved person's row is updated.
    return person != -1 &&
           quill::RunWrite(Connection(),
                           "UPDATE [owneddvd] SET [purchaseprice] = ? WHERE [dvdid] = ? AND [personid] = ?",
                           {price ? CDbValue(*price) : CDbValue(), dvdid, person});
}

bool CQuillDatabase::RemoveOwnedFor(long dvdid, long personid)
{
    const long person = ResolvePerson(personid);
    if (person == -1)
        return false;
    CDbTransaction transaction(Connection());
    // The loan ends before the owned row goes, as in RemoveStateRows, and both steps are committed
    // together.
    return transaction.IsActive() && EndLoanOnLeaving(dvdid, person) && OwnedSet().RemoveOwned(dvdid, person) &&
           transaction.Commit();
}

bool CQuillDatabase::RemoveOrderedFor(long dvdid, long personid)
{
    const long person = ResolvePerson(personid);
    // A single write, so no transaction is opened.
    return person != -1 && OrderedSet().RemoveOrdered(dvdid, person);
}

bool CQuillDatabase::RemoveWishFor(long dvdid, long personid)
{
    const long person = ResolvePerson(personid);
    return person != -1 && WishListSet().RemoveWish(dvdid, person);
}

// The resolved person, -1 included, is passed straight to the query, with no early false.
bool CQuillDatabase::IsOwned(long dvdid, long personid) { return OwnedSet().IsOwned(dvdid, ResolvePerson(personid)); }

bool CQuillDatabase::IsOrdered(long dvdid, long personid)
{
    return OrderedSet().IsOrdered(dvdid, ResolvePerson(personid));
}

bool CQuillDatabase::IsWished(long dvdid, long personid)
{
    return WishListSet().IsWished(dvdid, ResolvePerson(personid));
}

unsigned char CQuillDatabase::GetWishPriority(long dvdid, long personid)
{
    return WishListSet().GetWishPriority(dvdid, ResolvePerson(personid));
}

std::string CQuillDatabase::GetWishPriorityName(long dvdid, long personid)
{
    return PrioritySet().GetPriorityName(GetWishPriority(dvdid, personid));
}

bool CQuillDatabase::GetOwnedInfo(long dvdid, OwnedInfo &info, long personid)
{
    // Reset first, so a false return leaves info at its defaults.
    info = OwnedInfo();
    const OwnedValues owned = OwnedSet().GetOwned(dvdid, ResolvePerson(personid));
    if (!owned.found)
        return false;
    info.price = quill::MoneyFromHundredths(owned.price);
    info.vendorName = ListSet(kindVendor)->GetNameText(owned.storeId);
    info.purchaseDate = owned.purchaseDate;
    info.locationName = ListSet(kindLocation)->GetNameText(owned.locationId);
    info.personalCatalogId = owned.personalCatalogId;
    return true;
}

bool CQuillDatabase::GetOrderedInfo(long dvdid, OrderedInfo &info, long personid)
{
    info = OrderedInfo();
    long orderid;
    long long price;
    OrderedSet().GetOrdered(dvdid, orderid, price, ResolvePerson(personid));
    // -1 from GetOrdered means the disc is not on order for this person.
    if (orderid == -1)
        return false;
    info.price = quill::MoneyFromHundredths(price);
    const OrderValues order = OrderSet().GetOrder(orderid);
    // A missing order row still returns false, but info.price has already been filled in.
    if (!order.found)
        return false;
    info.vendorName = ListSet(kindVendor)->GetNameText(order.storeId);
    info.orderDate = order.orderDate;
    info.status = order.status;
    info.orderNumber = order.orderNumber;
    return true;
}

unsigned char CQuillDatabase::AddPriority(const std::string &name, unsigned char value)
{
    return PrioritySet().AddPriority(name, value);
}

unsigned char CQuillDatabase::FindPriority(const std::string &name) { return PrioritySet().FindPriority(name); }

std::string CQuillDatabase::GetPriorityName(unsigned char value) { return PrioritySet().GetPriorityName(value); }

bool CQuillDatabase::SetLoanByNames(long dvdid, const std::string &borrowerName,
                                    const std::optional<std::string> &ownerName)
{
    CDbIdNameSet *people = ListSet(kindPerson);
    long owner = -1;
    if (const auto name = quill::NonEmpty(ownerName)) {
        // An owner who is not in the list owns nothing; never fall back to
        // the current person's disc.
        owner = people->LookupName(*name, false);
        if (owner == -1)
            return false;
    }
    // The borrower is looked up without being added, so an unknown borrower reaches SetLoan as -1.
    return SetLoan(dvdid, people->LookupName(borrowerName, false), owner);
}

bool CQuillDatabase::IsLoaned(long dvdid, long personid) { return OwnedSet().IsLoaned(dvdid, ResolvePerson(personid)); }

bool CQuillDatabase::GetBorrowerName(long dvdid, std::string &name, long personid)
{
    // Cleared first, so a false return leaves an empty name.
    name.clear();
    long borrower;
    if (!OwnedSet().GetBorrower(dvdid, borrower, ResolvePerson(personid)))
        return false;
    name = ListSet(kindPerson)->GetNameText(borrower);
    return true;
}

bool CQuillDatabase::GetOrderDiscs(const std::string &vendorName, const std::string &orderNumber,
                                   std::vector<long> &dvdids)
{
    dvdids.clear();
    const long vendor = ListSet(kindVendor)->LookupName(vendorName, false);
    if (vendor == -1)
        return false;
    // An order saved without a number is shown with none; find it by the
    // number it was saved under.
    const long orderid =
        OrderSet().FindOrder(vendor, orderNumber.empty() ? kUnknownOrderNumber : orderNumber, m_nCurrentPersonId);
    if (orderid == -1)
        return false;
    std::unique_ptr<CDbStatement> stmt =
        Prepare(quill::StrFormat("SELECT * FROM ordereddvd WHERE ordereddvd.orderid = %ld", orderid));
    if (!stmt)
        return false;
    int dvdColumn = -1;
    // The query selects every column, so the dvdid column's position is found by name. If no
    // column has that name, the call fails.
    for (int col = 0; col < stmt->ColumnCount(); ++col)
        if (stmt->ColumnName(col) == "dvdid")
            dvdColumn = col;
    if (dvdColumn == -1)
        return false;
    while (stmt->Step())
        dvdids.push_back(static_cast<long>(stmt->GetInt(dvdColumn)));
    // An order that has no discs also returns false.
    return !dvdids.empty();
}

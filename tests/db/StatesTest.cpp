/*
 * Tests the per-person states of a disc (owned, ordered or wished), the orders and vendors behind
 * ordered discs, and loans of owned discs. The States fixture creates a new collection, finds two
 * people by name, makes one of them current and adds two empty discs. Each Mark call then moves a
 * disc between states for the current person, unless another person is passed. State and Count
 * read the results back, so each test can check that one state replaces another and that failed
 * calls leave no rows behind.
 */
#include <gtest/gtest.h>

#include "CollectionFixtures.h"
#include "RefusedChange.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"

namespace {

class States : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        me = db.ListSet(kindPerson)->LookupName("Me", true);
        friendId = db.ListSet(kindPerson)
                       ->LookupName("Fr\xC3\xA9"
                                    "d\xC3\xA9ric O'Neil",
                                    true);
        db.SetCurrentPersonId(me);
        disc = db.DVDSet().AddDisc({});
        other = db.DVDSet().AddDisc({});
    }
    long Count(const std::string &table)
    {
        // The brackets let a keyword such as order be used as a table name.
        return static_cast<long>(db.Connection().QueryValue("SELECT count(*) FROM [" + table + "]").AsInt());
    }
    // "O" owned, "R" ordered, "W" wished, "" none, for the current person.
    std::string State(long dvdid)
    {
        return std::string(db.IsOwned(dvdid) ? "O" : "") + (db.IsOrdered(dvdid) ? "R" : "") +
               (db.IsWished(dvdid) ? "W" : "");
    }
    CTempDir dir;
    CQuillDatabase db;
    long me = -1, friendId = -1, disc = -1, other = -1;
};

TEST_F(States, EachMarkLeavesExactlyOneStateAndEndsALoanWithOwnership)
{
    // Wish priority 1 shows the seeded name "high".
    ASSERT_TRUE(db.MarkWished(disc, 1));
    EXPECT_EQ(State(disc), "W");
    EXPECT_EQ(db.GetWishPriorityName(disc), "high");

    ASSERT_TRUE(db.MarkOwned(disc, std::nullopt, -1, 1999, -1, std::nullopt));
    EXPECT_EQ(State(disc), "O");
    ASSERT_TRUE(db.SetLoan(disc, friendId));
    EXPECT_TRUE(db.IsLoaned(disc));

    // The priority name is matched without regard to case ("LOW" gives 3). Wishing deletes the
    // owned row, which ends the loan with it.
    ASSERT_TRUE(db.MarkWishedByPriorityName(disc, "LOW"));
    EXPECT_EQ(State(disc), "W");
    EXPECT_EQ(db.GetWishPriority(disc), 3);
    EXPECT_FALSE(db.IsLoaned(disc));
    EXPECT_EQ(Count("owneddvd"), 0);

    // Ordering replaces ownership too, so each mark leaves exactly one of the three states.
    ASSERT_TRUE(db.MarkOrdered(disc, 255, COleDateTime(2001, 3, 2), -1, 0, std::nullopt));
    EXPECT_EQ(State(disc), "R");
    ASSERT_TRUE(db.MarkOwned(disc, std::nullopt, -1, -1, -1, std::nullopt));
    ASSERT_TRUE(db.MarkOrdered(disc, 255, COleDateTime(2001, 3, 2), -1, 0, std::nullopt));
    EXPECT_EQ(State(disc), "R");
    // An unknown priority name still marks the wish, with priority 255 and no name.
    ASSERT_TRUE(db.MarkWishedByPriorityName(disc, "no such priority"));
    EXPECT_EQ(State(disc), "W");
    EXPECT_EQ(db.GetWishPriority(disc), 255);
    EXPECT_EQ(db.GetWishPriorityName(disc), "");

    EXPECT_TRUE(db.RemoveWishFor(disc));
    EXPECT_EQ(State(disc), "");
    // False because nothing is owned any more, after RemoveWishFor left the disc with no state.
    EXPECT_FALSE(db.RemoveOwnedFor(disc));
    // Another person's states are their own.
    ASSERT_TRUE(db.MarkOwned(disc, std::nullopt, -1, -1, -1, std::nullopt, friendId));
    EXPECT_EQ(State(disc), "");
    EXPECT_TRUE(db.IsOwned(disc, friendId));
}

TEST_F(States, AnOrderedDiscTakesTheOrdersDataWhenItArrives)
{
    // The vendor name holds quotes, a percent sign and stars, so it must be stored and read back
    // as a plain value.
    const std::string vendor = "Disc \"Hut\" 100% *\xC3\xA9t\xC3\xA9*";
    ASSERT_TRUE(db.MarkOrderedByNames(disc, 2, COleDateTime(2001, 3, 2, 14, 30, 0), vendor, 12.50f, std::string("17")));
    CQuillDatabase::OrderedInfo ordered;
    ASSERT_TRUE(db.GetOrderedInfo(disc, ordered));
    EXPECT_EQ(ordered.vendorName, vendor);
    EXPECT_FLOAT_EQ(ordered.price, 12.50f);
    EXPECT_EQ(ordered.orderDate.ToIsoText(), "2001-03-02 14:30:00");
    EXPECT_EQ(ordered.status, 2);
    EXPECT_EQ(ordered.orderNumber, "17");

    // The caller's purchase data give way to the order's.
    ASSERT_TRUE(db.MarkOwnedByNames(disc, COleDateTime(2005, 1, 1), std::string("Elsewhere"), 99.0f,
                                    std::string("Shelf"), std::string("A-1")));
    CQuillDatabase::OwnedInfo owned;
    ASSERT_TRUE(db.GetOwnedInfo(disc, owned));
    EXPECT_EQ(owned.vendorName, vendor);
    EXPECT_FLOAT_EQ(owned.price, 12.50f);
    EXPECT_EQ(owned.purchaseDate.ToIsoText(), "2001-03-02 14:30:00");
    EXPECT_EQ(owned.locationName, "Shelf");
    EXPECT_EQ(owned.personalCatalogId, "A-1");
    EXPECT_EQ(State(disc), "O");
    EXPECT_EQ(Count("order"), 1); // the order row stays

    // Not ordered: the caller's data are written, each only when given.
    ASSERT_TRUE(db.MarkOwnedByNames(other, COleDateTime(2005, 1, 1), std::nullopt, 4.99f, std::nullopt, std::nullopt));
    ASSERT_TRUE(db.GetOwnedInfo(other, owned));
    EXPECT_EQ(owned.vendorName, "");
    EXPECT_FLOAT_EQ(owned.price, 4.99f);
    EXPECT_EQ(owned.purchaseDate.ToIsoText(), "2005-01-01");
    // Ownership was recorded only for the current person, so the friend has none.
    EXPECT_FALSE(db.GetOwnedInfo(disc, owned, friendId));
}

TEST_F(States, OrdersWithoutAVendorKeepNoOrderRow)
{
    // Vendor -1 makes no order row, and the ordered row's orderid is 0, so GetOrderedInfo finds
    // nothing. The 350 given here reads back later as the price 3.50.
    ASSERT_TRUE(db.MarkOrdered(disc, 255, COleDateTime(2001, 3, 2), -1, 350, std::nullopt));
    EXPECT_EQ(Count("order"), 0);
    EXPECT_EQ(db.Connection().QueryValue("SELECT orderid FROM ordereddvd").AsInt(), 0);
    CQuillDatabase::OrderedInfo ordered;
    EXPECT_FALSE(db.GetOrderedInfo(disc, ordered));

    // No order to take data from: the ordered row's price, and no date at
    // all rather than the zero date.
    ASSERT_TRUE(db.MarkOwned(disc, COleDateTime(2005, 1, 1), -1, 999, -1, std::nullopt));
    CQuillDatabase::OwnedInfo owned;
    ASSERT_TRUE(db.GetOwnedInfo(disc, owned));
    EXPECT_FLOAT_EQ(owned.price, 3.50f);
    EXPECT_TRUE(owned.purchaseDate.IsNull());
    EXPECT_EQ(owned.vendorName, "");
}

// An order is found by vendor and number. The second disc with the same vendor and "17" joins the
// first order, whose status and date take the later call's values, 3 and 2001-04-05.
TEST_F(States, OrdersAreReusedByVendorAndNumberAndDeletedWhenEmptied)
{
    const long vendor = db.ListSet(kindVendor)->LookupName("Amazon.com", false);
    ASSERT_NE(vendor, -1);
    ASSERT_TRUE(db.MarkOrdered(disc, 1, COleDateTime(2001, 3, 2), vendor, 1000, std::string("17")));
    const long orderA = db.Connection().QueryValue("SELECT orderid FROM ordereddvd WHERE dvdid = ?", {disc}).AsInt();
    ASSERT_TRUE(db.MarkOrdered(other, 3, COleDateTime(2001, 4, 5), vendor, 1000, std::string("17")));
    EXPECT_EQ(Count("order"), 1);
    CQuillDatabase::OrderedInfo ordered;
    ASSERT_TRUE(db.GetOrderedInfo(disc, ordered));
    EXPECT_EQ(ordered.status, 3);
    EXPECT_EQ(ordered.orderDate.ToIsoText(), "2001-04-05");

    std::vector<long> discs;
    // The vendor name is matched without regard to case, and the discs come back in the order they
    // were added.
    ASSERT_TRUE(db.GetOrderDiscs("amazon.com", "17", discs));
    EXPECT_EQ(discs, (std::vector<long>{disc, other}));

    // Moving one disc away keeps the order; moving the last one deletes it.
    ASSERT_TRUE(db.MarkOrdered(disc, 1, COleDateTime(2001, 3, 2), vendor, 1000, std::string("18")));
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM [order] WHERE orderid = ?", {orderA}).AsInt(), 1);
    ASSERT_TRUE(db.MarkOrdered(other, 1, COleDateTime(2001, 3, 2), vendor, 1000, std::string("18")));
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM [order] WHERE orderid = ?", {orderA}).AsInt(), 0);
    EXPECT_FALSE(db.GetOrderDiscs("Amazon.com", "17", discs));
    EXPECT_TRUE(discs.empty());

    // An order without a number is found again by the empty number it shows.
    ASSERT_TRUE(db.MarkOrdered(disc, 1, COleDateTime(2001, 3, 2), vendor, 1000, std::nullopt));
    ASSERT_TRUE(db.GetOrderedInfo(disc, ordered));
    EXPECT_EQ(ordered.orderNumber, "");
    ASSERT_TRUE(db.GetOrderDiscs("Amazon.com", ordered.orderNumber, discs));
    EXPECT_EQ(discs, std::vector<long>{disc});
    EXPECT_FALSE(db.GetOrderDiscs("No Such Shop", "", discs));
    // Another person's orders are not the current person's.
    db.SetCurrentPersonId(friendId);
    EXPECT_FALSE(db.GetOrderDiscs("Amazon.com", "", discs));
}

// The borrower's name is matched without regard to case, and the listed spelling is what
// GetBorrowerName returns.
TEST_F(States, LoansNeedOwnershipAndKnownNames)
{
    EXPECT_FALSE(db.SetLoan(disc, friendId)); // not owned
    ASSERT_TRUE(db.MarkOwned(disc, std::nullopt, -1, -1, -1, std::nullopt));

    ASSERT_TRUE(db.SetLoanByNames(disc, "fr\xC3\xA9"
                                        "d\xC3\xA9ric o'neil"));
    std::string borrower;
    ASSERT_TRUE(db.GetBorrowerName(disc, borrower));
    EXPECT_EQ(borrower, "Fr\xC3\xA9"
                        "d\xC3\xA9ric O'Neil");

    ASSERT_TRUE(db.SetLoan(disc, me)); // lent to the owner: back home
    EXPECT_FALSE(db.IsLoaned(disc));
    ASSERT_TRUE(db.SetLoan(disc, friendId));
    ASSERT_TRUE(db.SetLoan(disc, -1, -1)); // returned
    EXPECT_FALSE(db.GetBorrowerName(disc, borrower));

    ASSERT_TRUE(db.SetLoan(disc, friendId));
    ASSERT_TRUE(db.SetLoanByNames(disc, "Somebody Unknown")); // no such borrower ends the loan
    EXPECT_FALSE(db.IsLoaned(disc));
    EXPECT_EQ(db.ListSet(kindPerson)->LookupName("Somebody Unknown", false), -1);

    // An owner who is not in the list lends nothing, not even the current
    // person's disc.
    EXPECT_FALSE(db.SetLoanByNames(disc, "Me", std::string("Nobody")));
    EXPECT_FALSE(db.SetLoanByNames(disc, "Me",
                                   std::string("Fr\xC3\xA9"
                                               "d\xC3\xA9ric O'Neil")));
    ASSERT_TRUE(db.SetLoanByNames(disc,
                                  "Fr\xC3\xA9"
                                  "d\xC3\xA9ric O'Neil",
                                  std::string("Me")));
    EXPECT_TRUE(db.IsLoaned(disc, me));
}

// With no current person (-1), every mark and loan fails, and the failed order must not even add
// its new vendor to the list.
TEST_F(States, NothingIsWrittenForNobody)
{
    db.SetCurrentPersonId(-1);
    EXPECT_FALSE(db.MarkOwned(disc, std::nullopt, -1, -1, -1, std::nullopt));
    EXPECT_FALSE(db.MarkOrderedByNames(disc, 255, COleDateTime(2001, 1, 1), "New Shop", 1.0f, std::nullopt));
    EXPECT_FALSE(db.MarkWished(disc, 255));
    EXPECT_FALSE(db.SetLoan(disc, friendId));
    EXPECT_EQ(Count("owneddvd") + Count("ordereddvd") + Count("wishlistdvd") + Count("order"), 0);
    EXPECT_EQ(db.ListSet(kindVendor)->LookupName("New Shop", false), -1);
}

TEST_F(States, AFailedStateChangeLeavesNoOrderBehind)
{
    ASSERT_TRUE(db.MarkWished(disc, 2));
    // CRefusedChange makes inserts into ordereddvd fail. The order, the new vendor and the change
    // of state must all be gone afterwards, so the disc is still wished.
    CRefusedChange refusal(db, "ordereddvd", "INSERT");
    ASSERT_TRUE(refusal.made) << refusal.error;
    EXPECT_FALSE(db.MarkOrderedByNames(disc, 1, COleDateTime(2001, 3, 2), "Brand New Shop", 5.0f, std::string("99")));
    EXPECT_EQ(Count("order"), 0);
    EXPECT_EQ(db.ListSet(kindVendor)->LookupName("Brand New Shop", false), -1);
    EXPECT_EQ(State(disc), "W");
}

} // namespace

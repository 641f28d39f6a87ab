// The spending report's summary bar texts.
#include <gtest/gtest.h>

#include "io/SpendingSummary.h"
#include "query/DiscColumns.h"
#include "tests/db/CatalogueFixture.h"

using namespace quill;

namespace {

// Fixture on the catalogue database; n numbers the movie titles M1, M2 and on, so each disc made
// by Owned holds a movie of its own.
class SpendingTest : public CCatalogueTest {
protected:
    // An owned disc; prices in hundredths, -1 for none.
    void Owned(long long msrp, long long paid, long person = -1)
    {
        const long dvd = Disc(Movie("M" + std::to_string(++n)));
        // A negative list price leaves the disc's msrp as created, which the tests treat as having
        // no list price.
        if (msrp >= 0)
            ASSERT_TRUE(db.Connection().Execute("UPDATE dvd SET msrp = " + std::to_string(msrp) +
                                                " WHERE dvdid = " + std::to_string(dvd)));
        // A paid of -1 gives a disc with no purchase price; with person left at -1 the tests count
        // the disc as the current person's.
        ASSERT_TRUE(db.MarkOwned(dvd, std::nullopt, -1, paid, -1, std::nullopt, person));
    }
    SpendingTexts Texts(bool withoutPrice, bool withoutMsrp)
    {
        SpendingTexts texts;
        // A flag set to true leaves out discs lacking that price, so (true, true) keeps only discs
        // with both prices.
        EXPECT_TRUE(ComputeSpendingTexts(db, {withoutPrice, withoutMsrp}, texts));
        return texts;
    }
    int n = 0;
};

TEST_F(SpendingTest, NothingOwnedGivesZeroesAndNoSavings)
{
    Owned(1000, 900, Person("Other"));
    // The only disc belongs to another person, so nothing counts toward this person's totals.
    const SpendingTexts t = Texts(true, true);
    EXPECT_EQ(t.count, "0");
    EXPECT_EQ(t.msrp, "$0.00");
    EXPECT_EQ(t.paid, "$0.00");
    EXPECT_EQ(t.average, "$0.00");
    EXPECT_FALSE(t.savings);
}

TEST_F(SpendingTest, DiscsWithoutAPriceCountOnlyWhenNotExcluded)
{
    Owned(6000, 5000);
    Owned(4000, 3000);
    Owned(2000, -1); // no purchase price
    Owned(-1, 1000); // no list price

    // Only the first two discs have both prices: list 60 + 40 = 100, paid 50 + 30 = 80, average 80
    // / 2 = 40, savings (100 - 80) / 100 = 20%.
    SpendingTexts t = Texts(true, true);
    EXPECT_EQ(t.count, "2");
    EXPECT_EQ(t.msrp, "$100.00");
    EXPECT_EQ(t.paid, "$80.00");
    EXPECT_EQ(t.average, "$40.00");
    EXPECT_EQ(t.savings, "20%");

    // Missing prices add nothing and the average is over the prices there are.
    t = Texts(false, true);
    // Keeping the disc without a purchase price: list 60 + 40 + 20 = 120, paid still 80 over two
    // priced discs, savings (120 - 80) / 120 = 33%.
    EXPECT_EQ(t.count, "3");
    EXPECT_EQ(t.msrp, "$120.00");
    EXPECT_EQ(t.paid, "$80.00");
    EXPECT_EQ(t.average, "$40.00");
    EXPECT_EQ(t.savings, "33%");

    t = Texts(false, false);
    // With all four discs: paid 50 + 30 + 10 = 90, averaged over the three paid prices, 30.
    EXPECT_EQ(t.count, "4");
    EXPECT_EQ(t.paid, "$90.00");
    EXPECT_EQ(t.average, "$30.00");
}

TEST_F(SpendingTest, PayingMoreThanTheListPriceIsANegativeSaving)
{
    Owned(4000, 5000);
    // (40 - 50) / 40 gives -25%.
    EXPECT_EQ(Texts(true, true).savings, "-25%");
}

TEST_F(SpendingTest, NoListPriceLeavesTheSavingsUnset)
{
    Owned(-1, 1000);
    const SpendingTexts t = Texts(false, false);
    EXPECT_EQ(t.count, "1");
    EXPECT_EQ(t.paid, "$10.00");
    EXPECT_FALSE(t.savings);
}

// A price typed into the report's list: stored as an amount, cleared when
// empty, and refused (nothing changes) when it is not an amount.
TEST_F(SpendingTest, EditedPricesAreStoredOnlyAsAmounts)
{
    const long dvd = Disc(Movie("Alien"));
    const long other = Person("Other");
    ASSERT_TRUE(db.MarkOwned(dvd, std::nullopt, -1, 5000, -1, std::nullopt));
    // The current person owns the disc at 50 and another person at 70, under a list price of 60.
    ASSERT_TRUE(db.MarkOwned(dvd, std::nullopt, -1, 7000, -1, std::nullopt, other));
    ASSERT_TRUE(db.Connection().Execute("UPDATE dvd SET msrp = 6000 WHERE dvdid = " + std::to_string(dvd)));
    const DiscCellEditing editing = SpendingCellEditing(db, NumberStyle{".", ","});
    EXPECT_TRUE(editing.Edits(colPaid));
    EXPECT_TRUE(editing.Edits(colMSRP));
    EXPECT_FALSE(editing.Edits(colTitle));

    auto paid = [&](long person) {
        return db.Connection().QueryValue("SELECT purchaseprice FROM owneddvd WHERE dvdid = ? AND personid = ?",
                                          {CDbValue(int64_t(dvd)), CDbValue(int64_t(person))});
    };
    auto msrp = [&] {
        return db.Connection().QueryValue("SELECT msrp FROM dvd WHERE dvdid = ?", {CDbValue(int64_t(dvd))});
    };
    // Cases run in order on one disc, so each expected pair is the state left after that case: the
    // refused "abc" and "-5" keep 12.50 and 1000.00, the empty entry clears the list price, and
    // the padded " 8 " stores 8.00.
    const struct {
        int column;
        const char *typed;
        bool stored;
        long long paid, msrp; // hundredths after the edit, -1 for none
    } cases[] = {
        {colPaid, "$12.50", true, 1250, 6000},     {colMSRP, "19,99", true, 1250, 1999},
        {colMSRP, "1,000.00", true, 1250, 100000}, {colPaid, "abc", false, 1250, 100000},
        {colPaid, "-5", false, 1250, 100000},      {colMSRP, "", true, 1250, -1},
        {colPaid, " 8 ", true, 800, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        std::string refusal;
        EXPECT_EQ(editing.store(dvd, c.column, c.typed, refusal), c.stored);
        // A refusal message comes exactly when nothing is stored.
        EXPECT_EQ(refusal.empty(), c.stored);
        EXPECT_EQ(paid(me).AsInt(-1), c.paid);
        EXPECT_EQ(msrp().AsInt(-1), c.msrp);
    }
    // Only the current person's price is the report's.
    EXPECT_EQ(paid(other).AsInt(), 7000);
    std::string refusal;
    // The title column is not a spending cell, so storing into it fails.
    EXPECT_FALSE(StoreSpendingCell(db, dvd, colTitle, "Heat", NumberStyle{}, refusal));
}

} // namespace

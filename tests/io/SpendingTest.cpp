// The spending report's summary bar texts.
#include <gtest/gtest.h>

#include "io/SpendingSummary.h"
#include "tests/db/CatalogueFixture.h"

using namespace quill;

namespace {

class SpendingTest : public CCatalogueTest {
protected:
    // An owned disc; prices in hundredths, -1 for none.
    void Owned(long long msrp, long long paid, long person = -1)
    {
        const long dvd = Disc(Movie("M" + std::to_string(++n)));
        if (msrp >= 0)
            ASSERT_TRUE(db.Execute("UPDATE dvd SET msrp = " + std::to_string(msrp) +
                                   " WHERE dvdid = " + std::to_string(dvd)));
        ASSERT_TRUE(db.MarkOwned(dvd, std::nullopt, -1, paid, -1, std::nullopt, person));
    }
    SpendingTexts Texts(bool withoutPrice, bool withoutMsrp)
    {
        SpendingTexts texts;
        EXPECT_TRUE(ComputeSpendingTexts(db, {withoutPrice, withoutMsrp}, texts));
        return texts;
    }
    int n = 0;
};

TEST_F(SpendingTest, NothingOwnedGivesZeroesAndNoSavings)
{
    Owned(1000, 900, Person("Other"));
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

    SpendingTexts t = Texts(true, true);
    EXPECT_EQ(t.count, "2");
    EXPECT_EQ(t.msrp, "$100.00");
    EXPECT_EQ(t.paid, "$80.00");
    EXPECT_EQ(t.average, "$40.00");
    EXPECT_EQ(t.savings, "20%");

    // Missing prices add nothing and the average is over the prices there are.
    t = Texts(false, true);
    EXPECT_EQ(t.count, "3");
    EXPECT_EQ(t.msrp, "$120.00");
    EXPECT_EQ(t.paid, "$80.00");
    EXPECT_EQ(t.average, "$40.00");
    EXPECT_EQ(t.savings, "33%");

    t = Texts(false, false);
    EXPECT_EQ(t.count, "4");
    EXPECT_EQ(t.paid, "$90.00");
    EXPECT_EQ(t.average, "$30.00");
}

TEST_F(SpendingTest, PayingMoreThanTheListPriceIsANegativeSaving)
{
    Owned(4000, 5000);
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

} // namespace

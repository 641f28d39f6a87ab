#include "query/ThumbnailGeometry.h"
#include "query/ThumbnailCache.h"

#include "query/DiscColumns.h"

#include <gtest/gtest.h>

using namespace quill;

TEST(ThumbnailGeometry, SizeTableWithJumboAndUnknownIndexReadingAsSmall)
{
    struct Case {
        int index, width, height, border;
    };
    const Case cases[] = {
        {0, 40, 50, 2}, {1, 75, 100, 3}, {2, 120, 150, 5}, {3, 150, 200, 5}, {4, 40, 50, 2}, {-1, 40, 50, 2},
    };
    for (const Case &c : cases) {
        const ThumbnailSize size = ThumbnailSizeFor(c.index);
        EXPECT_EQ(size.width, c.width) << c.index;
        EXPECT_EQ(size.height, c.height) << c.index;
        EXPECT_EQ(size.border, c.border) << c.index;
    }
}

TEST(ThumbnailGeometry, PictureFitsTheAreaKeepingProportionsCentred)
{
    const ThumbnailSize medium = ThumbnailSizeFor(1); // area 72 x 97
    struct Case {
        int w, h;
        ThumbnailRect expected;
    };
    const Case cases[] = {
        {144, 194, {0, 0, 72, 97}},                           // same shape as the area
        {300, 100, {0, 36, 72, 24}},                          // wide: full width, centred vertically
        {100, 400, {24, 0, 24, 97}},                          // tall: full height, centred horizontally
        {10, 10, {0, 12, 72, 72}},                            // small images grow to fit too
        {1, 1000, {35, 0, 1, 97}},                            // never thinner than a pixel
        {1000000, 1, {0, 48, 72, 1}}, {0, 0, {0, 0, 72, 97}}, // an empty image fills the area
    };
    for (const Case &c : cases)
        EXPECT_EQ(ThumbnailPictureRect(c.w, c.h, medium), c.expected) << c.w << "x" << c.h;
}

TEST(ThumbnailGeometry, ShadowIsBorderPlusOneAlongRightAndLowerEdgesInsideTheTile)
{
    const ThumbnailSize small = ThumbnailSizeFor(0); // 40 x 50, border 2
    // A wide picture leaves room below: the shadow shows fully there.
    const ThumbnailRect wide = ThumbnailPictureRect(380, 100, small); // {0, 19, 38, 10}
    const ThumbnailRect shadow = ThumbnailShadowRect(wide, small);
    EXPECT_EQ(shadow, (ThumbnailRect{3, 22, 37, 10}));
    EXPECT_EQ(shadow.y + shadow.height - (wide.y + wide.height), small.border + 1);
    // A picture filling the area: the shadow is cut to the tile.
    const ThumbnailRect full = ThumbnailPictureRect(0, 0, small);
    EXPECT_EQ(ThumbnailShadowRect(full, small), (ThumbnailRect{3, 3, 37, 47}));
}

TEST(ThumbnailGeometry, BadgeFollowsTheDiscsStatus)
{
    struct Case {
        bool owned, loaned, ordered, wished;
        ThumbnailBadge badge;
    };
    const Case cases[] = {
        {true, false, true, true, ThumbnailBadge::None},        {true, true, false, false, ThumbnailBadge::Loaned},
        {false, false, true, true, ThumbnailBadge::Ordered},    {false, false, false, true, ThumbnailBadge::Wishlist},
        {false, false, false, false, ThumbnailBadge::NoStatus},
    };
    for (const Case &c : cases) {
        DiscStatus status;
        status.owned = c.owned;
        status.loaned = c.loaned;
        status.ordered = c.ordered;
        status.wished = c.wished;
        EXPECT_EQ(ThumbnailBadgeOf(status), c.badge) << c.owned << c.loaned << c.ordered << c.wished;
    }
}

namespace {

ThumbnailKey Key(long disc, const std::string &cover = "c.png", int64_t modified = 1, int badge = 0)
{
    return ThumbnailKey{disc, cover, 100, modified, badge, 1};
}

} // namespace

TEST(ThumbnailCache, LeastRecentlyUsedLeaveFirstWithinTheBudget)
{
    CThumbnailLru<std::string> cache(300);
    cache.Insert(Key(1), "one", 100);
    cache.Insert(Key(2), "two", 100);
    cache.Insert(Key(3), "three", 100);
    ASSERT_NE(cache.Find(Key(1)), nullptr); // 1 is now the most recent
    cache.Insert(Key(4), "four", 100);      // 2 leaves, not 1
    EXPECT_FALSE(cache.Contains(2));
    EXPECT_EQ(*cache.Find(Key(1)), "one");
    EXPECT_TRUE(cache.Contains(3) && cache.Contains(4));
    EXPECT_EQ(cache.Bytes(), 300u);

    // A larger tile makes room for itself; one beyond the budget stays out
    // and leaves the rest alone.
    cache.Insert(Key(5), "five", 250);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Bytes(), 250u);
    cache.Insert(Key(6), "huge", 301);
    EXPECT_FALSE(cache.Contains(6));
    EXPECT_TRUE(cache.Contains(5));

    // A smaller budget lets tiles go at once.
    cache.Insert(Key(7), "seven", 50);
    cache.SetBudget(60);
    EXPECT_TRUE(cache.Contains(7));
    EXPECT_FALSE(cache.Contains(5));
    EXPECT_EQ(cache.Bytes(), 50u);
}

TEST(ThumbnailCache, ATileMadeFromAnotherCoverOrBadgeIsMadeAgain)
{
    struct Case {
        const char *what;
        ThumbnailKey asked;
    };
    const Case cases[] = {
        {"another file", Key(1, "d.png")},
        {"the file changed", Key(1, "c.png", 2)},
        {"the file grew", ThumbnailKey{1, "c.png", 101, 1, 0, 1}},
        {"another badge", Key(1, "c.png", 1, 3)},
        {"another size", ThumbnailKey{1, "c.png", 100, 1, 0, 2}},
    };
    for (const Case &c : cases) {
        CThumbnailLru<std::string> cache(1000);
        cache.Insert(Key(1), "old", 100);
        EXPECT_EQ(cache.Find(c.asked), nullptr) << c.what;
        // The stale tile is gone with its bytes, not kept beside the new one.
        EXPECT_EQ(cache.Bytes(), 0u) << c.what;
        cache.Insert(c.asked, "new", 120);
        EXPECT_EQ(*cache.Find(c.asked), "new") << c.what;
        EXPECT_EQ(cache.Bytes(), 120u) << c.what;
    }
}

TEST(ThumbnailCache, BudgetFromTheSetting)
{
    EXPECT_EQ(ThumbnailBudgetBytes(64), 64u * 1024 * 1024);
    EXPECT_EQ(ThumbnailBudgetBytes(0), ThumbnailBudgetBytes(kDefaultThumbnailCacheMb));
    EXPECT_EQ(ThumbnailBudgetBytes(-5), ThumbnailBudgetBytes(kDefaultThumbnailCacheMb));
}

#include "query/ThumbnailGeometry.h"

#include "query/DiscColumns.h"

#include <gtest/gtest.h>

using namespace quill;

TEST(ThumbnailGeometry, SizeTableWithJumboAndUnknownIndexReadingAsSmall)
{
    struct Case { int index, width, height, border; };
    const Case cases[] = {
        {0, 40, 50, 2}, {1, 75, 100, 3}, {2, 120, 150, 5}, {3, 150, 200, 5},
        {4, 40, 50, 2}, {-1, 40, 50, 2},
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
    struct Case { int w, h; ThumbnailRect expected; };
    const Case cases[] = {
        {144, 194, {0, 0, 72, 97}},     // same shape as the area
        {300, 100, {0, 36, 72, 24}},    // wide: full width, centred vertically
        {100, 400, {24, 0, 24, 97}},    // tall: full height, centred horizontally
        {10, 10, {0, 12, 72, 72}},      // small images grow to fit too
        {1, 1000, {35, 0, 1, 97}},      // never thinner than a pixel
        {1000000, 1, {0, 48, 72, 1}},
        {0, 0, {0, 0, 72, 97}},         // an empty image fills the area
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
    struct Case { bool owned, loaned, ordered, wished; ThumbnailBadge badge; };
    const Case cases[] = {
        {true, false, true, true, ThumbnailBadge::None},
        {true, true, false, false, ThumbnailBadge::Loaned},
        {false, false, true, true, ThumbnailBadge::Ordered},
        {false, false, false, true, ThumbnailBadge::Wishlist},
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

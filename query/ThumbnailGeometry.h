// Where a cover goes inside a thumbnail tile, and the tile sizes the list
// offers. Pure arithmetic, so the window side only paints what this decides.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

namespace quill {

struct ThumbnailSize {
    int width = 0;
    int height = 0;
    int border = 0;
};

struct ThumbnailRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ThumbnailRect &) const = default;
};

// The status marker drawn on a thumbnail's upper left corner; owned discs
// carry none.
enum class ThumbnailBadge { None, Loaned, Ordered, Wishlist, NoStatus };

struct DiscStatus;
// A loan shows before ownership, ownership hides the order and wish.
ThumbnailBadge ThumbnailBadgeOf(const DiscStatus &status);

// Sizes by the preference's index: 0 small, 1 medium, 2 large, 3 jumbo.
// Any other index reads as small, the first choice of the preference page.
ThumbnailSize ThumbnailSizeFor(int sizeIndex);

// The cover of `imageWidth` x `imageHeight` scaled to fit the tile less its
// border, proportions kept, centred in that area. An empty image fills the
// whole area.
ThumbnailRect ThumbnailPictureRect(int imageWidth, int imageHeight, const ThumbnailSize &size);

// The shadow behind the picture: the picture shifted down and right by
// border + 1 pixels, cut to the tile, so it shows as a strip along the
// picture's right and lower edges.
ThumbnailRect ThumbnailShadowRect(const ThumbnailRect &picture, const ThumbnailSize &size);

} // namespace quill

/*
 * Works out the geometry of a cover thumbnail: the tile size for a preference index, the picture
 * rectangle that fits a cover inside the tile less its border, the shadow strip behind it, and the
 * status badge. Each function works only on its arguments, so the window side calls them in turn:
 * size first, then picture, then the shadow from that picture.
 */
#include "query/ThumbnailGeometry.h"

#include "query/DiscColumns.h"

#include <algorithm>
#include <iterator>

namespace quill {

ThumbnailSize ThumbnailSizeFor(int sizeIndex)
{
    static constexpr ThumbnailSize kSizes[] = {
        {40, 50, 2},
        {75, 100, 3},
        {120, 150, 5},
        {150, 200, 5},
    };
    // An index outside the table, such as -1 or 4, falls back to the first size.
    if (sizeIndex < 0 || sizeIndex >= static_cast<int>(std::size(kSizes)))
        sizeIndex = 0;
    return kSizes[sizeIndex];
}

ThumbnailRect ThumbnailPictureRect(int imageWidth, int imageHeight, const ThumbnailSize &size)
{
    const int areaWidth = std::max(size.width - size.border, 1);
    const int areaHeight = std::max(size.height - size.border, 1);
    int width = areaWidth;
    int height = areaHeight;
    if (imageWidth > 0 && imageHeight > 0) {
        // Compare imageWidth/imageHeight with areaWidth/areaHeight without
        // rounding; 64-bit products because covers may be large scans.
        const long long wide = static_cast<long long>(imageWidth) * areaHeight;
        const long long tall = static_cast<long long>(imageHeight) * areaWidth;
        // Example: a 400x300 cover in the 75x100 tile with border 3 has an area of 72x97. Since
        // 400*97 > 300*72, the width stays 72 and the height rounds to (21600+200)/400 = 54,
        // giving {0, 21, 72, 54}.
        if (wide >= tall)
            height = static_cast<int>(std::max<long long>(
                1, (static_cast<long long>(imageHeight) * areaWidth + imageWidth / 2) / imageWidth));
        else
            width = static_cast<int>(std::max<long long>(
                1, (static_cast<long long>(imageWidth) * areaHeight + imageHeight / 2) / imageHeight));
    }
    return {(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}

ThumbnailRect ThumbnailShadowRect(const ThumbnailRect &picture, const ThumbnailSize &size)
{
    const int shift = size.border + 1;
    const int x = picture.x + shift;
    const int y = picture.y + shift;
    // Clamping to the tile edge keeps the shadow inside it, and the max below keeps widths from
    // going negative.
    const int right = std::min(picture.x + picture.width + shift, size.width);
    const int bottom = std::min(picture.y + picture.height + shift, size.height);
    return {x, y, std::max(right - x, 0), std::max(bottom - y, 0)};
}

ThumbnailBadge ThumbnailBadgeOf(const DiscStatus &status)
{
    // The checks run in this order, so a loaned disc shows Loaned even when it is also owned.
    if (status.loaned)
        return ThumbnailBadge::Loaned;
    if (status.owned)
        return ThumbnailBadge::None;
    if (status.ordered)
        return ThumbnailBadge::Ordered;
    if (status.wished)
        return ThumbnailBadge::Wishlist;
    return ThumbnailBadge::NoStatus;
}

} // namespace quill

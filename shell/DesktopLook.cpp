/*
 * Decides how the program fits the desktop, working on plain values only. It tells whether a
 * stored colour is dark and whether a colour pair is the untouched default that gives way to the
 * desktop palette. It also clamps a window rectangle into the free screen area.
 */
#include "shell/DesktopLook.h"

#include <algorithm>

#include "shell/SettingsText.h"

namespace quill {

bool IsDarkColour(long bgr)
{
    const int red = static_cast<int>(bgr & 0xff), green = static_cast<int>((bgr >> 8) & 0xff),
              blue = static_cast<int>((bgr >> 16) & 0xff);
    // Perceived brightness (ITU-R BT.601 weights), out of 255.
    return (299 * red + 587 * green + 114 * blue) / 1000 < 128;
}

bool FollowsDesktopColours(long foreground, long background)
{
    return foreground == kDefaultForeground && background == kDefaultBackground;
}

ScreenRect FitWindow(const ScreenRect &wanted, const ScreenRect &available)
{
    if (available.width <= 0 || available.height <= 0)
        return wanted;
    ScreenRect fitted = wanted;
    fitted.width = std::clamp(wanted.width, 1, available.width);
    fitted.height = std::clamp(wanted.height, 1, available.height);
    // The width is already no larger than the area's, so the upper bound never falls below the
    // lower one. For example, x 1800 with width 800 in an area starting at 0 and 1920 wide gives x
    // 1120.
    fitted.x = std::clamp(wanted.x, available.x, available.x + available.width - fitted.width);
    fitted.y = std::clamp(wanted.y, available.y, available.y + available.height - fitted.height);
    return fitted;
}

} // namespace quill

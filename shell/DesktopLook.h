// The program on the user's desktop: colours that follow the desktop's
// palette unless the user chose others, and a main window that fits the
// screen whatever its scaling.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

namespace quill {

// A colour as the settings hold it: 0x00BBGGRR.
bool IsDarkColour(long bgr);

// A disc-list colour pair the user never changed (black on white) is not
// forced on the list: the rows take the desktop's own colours, so a dark
// desktop gets a dark list. A pair the user chose is kept.
bool FollowsDesktopColours(long foreground, long background);

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect &) const = default;
};
// The main window's place: `wanted` made no larger than the screen's free
// area (the desktop's panels left out, in the scaled units the window
// uses) and moved inside it. An empty area leaves `wanted` as it is.
ScreenRect FitWindow(const ScreenRect &wanted, const ScreenRect &available);

} // namespace quill

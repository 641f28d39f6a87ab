// Colours after the desktop's palette and a main window inside the screen.
#include <gtest/gtest.h>

#include "shell/DesktopLook.h"

using namespace quill;

TEST(DesktopLook, DarkAndLightColours)
{
    const std::pair<long, bool> cases[] = {
        {0x000000, true},  {0xffffff, false}, {0x2a2a2a, true},
        {0xefefef, false}, {0x0000ff, true}, // pure red reads dark
        {0x00ff00, false},                   // pure green reads light
        {0x1e1f22, true},
    };
    for (const auto &[bgr, dark] : cases)
        EXPECT_EQ(IsDarkColour(bgr), dark) << std::hex << bgr;
}

TEST(DesktopLook, OnlyUnchangedColoursFollowTheDesktop)
{
    EXPECT_TRUE(FollowsDesktopColours(0, 0xffffff));
    EXPECT_FALSE(FollowsDesktopColours(0, 0xfffffe));
    EXPECT_FALSE(FollowsDesktopColours(0x0000ff, 0xffffff));
}

TEST(DesktopLook, TheMainWindowFitsTheScreenAtAnyScaling)
{
    // 1366x768 at 150% leaves 910x512 units, less a 24-unit panel.
    const ScreenRect scaled{0, 24, 910, 488};
    EXPECT_EQ(FitWindow({0, 0, 1000, 700}, scaled), (ScreenRect{0, 24, 910, 488}));
    // A window that fits stays where it was, one that hangs off is moved in.
    EXPECT_EQ(FitWindow({100, 100, 600, 300}, scaled), (ScreenRect{100, 100, 600, 300}));
    EXPECT_EQ(FitWindow({800, 400, 600, 300}, scaled), (ScreenRect{310, 212, 600, 300}));
    EXPECT_EQ(FitWindow({-50, -50, 600, 300}, {1920, 0, 1280, 800}), (ScreenRect{1920, 0, 600, 300}));
    // No screen known: nothing to fit to.
    EXPECT_EQ(FitWindow({5, 5, 1000, 700}, {}), (ScreenRect{5, 5, 1000, 700}));
}

// The tips the program shows at start-up and on "Tip o' the Day".
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

constexpr int kTipCount = 19;

// The tip's text; null outside 0 .. kTipCount - 1.
const char *GetTipText(int index);

// The tip a value of the random generator picks. With `shown` (the tip on
// screen, -1 for none) a pick of that same tip moves on to the following
// one, so that "Next" always changes the text.
int PickTip(int randomValue, int shown = -1);

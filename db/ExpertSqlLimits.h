// The bounds of one statement of the expert SQL view. A user's statement can
// join every table with itself, recurse without end or build huge texts; it
// runs inside these bounds and is stopped with a message when it passes one.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

struct ExpertSqlLimits {
    // Asked every few hundred engine steps, before every row and before every
    // call of a function that makes or searches large values; true stops
    // the statement ("The statement was cancelled."). The window answers it
    // from its Cancel button; it must not run statements on the connection.
    std::function<bool()> cancelled;
    // Wall-clock time from the start of the statement; zero for none. Held
    // to within the time of one bounded function call (milliseconds).
    std::chrono::milliseconds timeLimit{0};
    // Engine memory the statement may take on top of what was in use when it
    // started. Checked with the cancel, so a few steps may pass it by at most
    // a few values of valueBytes.
    int64_t memoryBytes = 128ll << 20;
    // The longest text or blob the statement may read or make: a larger one
    // is an engine error ("string or blob too big").
    int valueBytes = 1 << 20;
    // Cell text handed to the sink, the column names included; zero for none.
    int64_t resultBytes = 64ll << 20;
    // Columns of the result: the values of one row are made together, so
    // their number times valueBytes bounds what a row takes before any limit
    // above is looked at again.
    int columns = 100;
};

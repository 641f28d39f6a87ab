// Which collection the program opens at start.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <functional>
#include <string>

#include "db/UserMessages.h"

// What start-up does: open the file, or run File New.
struct CStartupCollection {
    bool open = false;
    std::string path;
};

// The file named on the command line, else the last collection used when it
// still exists. A last collection that is gone is reported ("Cannot open
// file %s") and File New follows.
CStartupCollection ChooseStartupCollection(const std::string &commandLinePath, const std::string &lastCollection,
                                           IUserMessages &ui,
                                           const std::function<bool(const std::string &)> &exists = {});

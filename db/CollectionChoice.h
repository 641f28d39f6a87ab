// Which collection the program opens at start, and the making of a new
// collection file for File New.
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

// True while any connection, of this process or another, holds the
// collection file open.
bool CollectionFileInUse(const std::string &path);

// File New after the user chose the path: a file still in use is refused
// with a message (replacing it would pull it from under its user); else any
// file there is replaced by a new, seeded collection.
bool CreateNewCollection(const std::string &path, IUserMessages &ui);

// Which collection the program opens at start.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <functional>
#include <string>

#include "db/UserMessages.h"

// What start-up does: open the file, or welcome the user (new collection,
// open one, the demonstration).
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

// The welcome of a start without a collection: what the user picked.
enum class WelcomeChoice { newCollection, openCollection, demonstration, close };

// Where a new collection is proposed: "My DVDs.dvd" in the user's documents
// folder, numbered ("My DVDs (2).dvd", ...) past files that exist. The
// folder is the home folder when the desktop names no documents folder.
std::string ProposedCollectionPath(const std::string &documentsFolder, const std::string &homeFolder,
                                   const std::function<bool(const std::string &)> &exists = {});

// The demonstration collection: one file in the program's data folder,
// made once by "quillctl demo FILE" and opened like any other.
std::string DemonstrationPath(const std::string &dataFolder);

// Rebuilding a damaged collection file into a new one from every row that
// can still be read. The new file's tables, columns and indexes come from
// kSchemaTables alone: nothing the damaged file says about itself is run.
//
// Errors: the rebuild answers false with the reason and never throws; rows that cannot be read are left behind,
// not thrown.
#pragma once

#include <string>
#include <vector>

class CDbConnection;

struct TableLoss {
    std::string table;
    long long recovered = 0;
    long long expected = -1; // -1 when even the count could not be read
    long long orphaned = 0;  // copied, then removed: their movie or disc was gone
    bool damaged = false;
};

struct RebuildOutcome {
    std::vector<TableLoss> losses;
    // Tables of the damaged file that are no part of a collection.
    std::vector<std::string> leftOut;
    std::string error;
};

// Writes a new collection at `rebuilt` (which must not exist) of the damaged
// file's schema version, holding its rows copied by column name, with every
// id counter past any id the file used. False, with `error` set, when not
// even the damaged file's table list can be read.
bool RebuildCollection(CDbConnection &damaged, const std::string &rebuilt, RebuildOutcome &outcome);

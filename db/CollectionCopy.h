// Copying a whole collection from one place to another, on any engines: a
// file to a server collection and back. Every table's rows go over with
// their ids, the rows' order (rowid) and the id counters, so that the copy
// gives the same ids to new rows as the original would.
//
// Errors: the copy answers false with the reason and never throws; the
// target is written in one transaction, so a copy that fails leaves it as
// it was.
#pragma once

#include <functional>
#include <string>

class CDbConnection;
class CQuillDatabase;
class IUserMessages;

using CopyProgress = std::function<bool(const std::string &table, int done, int total)>;

// Copies every table of the open, current collection `from` into `to`, a
// new collection (just created, holding only its seed rows, which the copy
// replaces). `progress` is told each table as it starts (its position and
// the number of tables); false from it stops the copy.
bool CopyCollection(CDbConnection &from, CDbConnection &to, std::string &error,
                    const std::function<bool(const std::string &table, int done, int total)> &progress = {});

// Copies the open collection to a new one at `target` (a file path that
// must not exist yet, or the address of an empty database on a server),
// made as "create" makes one. False with the reason; a target that could
// not be made is told through `ui`.
bool CopyCollectionTo(CQuillDatabase &from, const std::string &target, IUserMessages &ui, std::string &error,
                      const CopyProgress &progress = {});

// The id counter of a table with an auto-numbered key: the last id given
// out (0 when none was).
long long KeyCounter(CDbConnection &db, const char *table);

// Compaction and repair of a collection file that is not open in the
// program. Both need the file to themselves: a file another connection holds
// is refused with the engine's message.
#pragma once

#include <string>

#include "db/UserMessages.h"

// Compacts `path` into path + ".tmp", keeps the original as path + ".bak" and
// reports the sizes. True when the compacted file took the original's place.
bool CompactCollectionFile(const std::string &path, IUserMessages &ui);
// The result message of a compaction from `a` to `b` bytes.
std::string CompactionReport(unsigned long long a, unsigned long long b, const std::string &backup);

// Checks `path`; a damaged file is rebuilt from every row that can still be
// read, the damaged original kept beside it, and what was lost is reported.
// True when the file is sound afterwards.
bool RepairCollectionFile(const std::string &path, IUserMessages &ui);

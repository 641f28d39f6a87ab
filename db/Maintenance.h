// Compaction and repair of a collection file that is not open in the
// program. Both need the file to themselves and hold it locked until done:
// a file another connection holds is refused with the engine's message, and
// a connection that opens it meanwhile waits.
//
// Errors: compaction and repair answer false after telling the user why; nothing here throws.
#pragma once

#include <string>

#include "db/UserMessages.h"

// Compacts `path` in place, keeps a copy of the original as path + ".bak"
// and reports the sizes. True when the file was compacted.
bool CompactCollectionFile(const std::string &path, IUserMessages &ui);
// The result message of a compaction from `a` to `b` bytes.
std::string CompactionReport(unsigned long long a, unsigned long long b, const std::string &backup);

// A collection on a server (a server address) is compacted by its server
// (VACUUM ANALYZE) and is not repaired: the repair tells why.
extern const char *const kServerRepairText;

// Checks `path`; a damaged file is rebuilt, with the program's own schema,
// from every row that can still be read, the damaged original kept beside
// it, and what was lost is reported.
// True when the file is sound afterwards.
bool RepairCollectionFile(const std::string &path, IUserMessages &ui);

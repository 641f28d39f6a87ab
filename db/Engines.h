// Which engine serves a collection address: a server address
// ("postgresql://..." or "postgres://...", libpq's own forms) is served by
// the PostgreSQL engine, anything else is a file path for SQLite.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <memory>
#include <string>

#include "db/DbConnection.h"

namespace quill {

bool IsServerAddress(const std::string &address);

// The address as it may be shown or remembered: a password written into a
// server address ("postgresql://user:secret@host/db", "...?password=secret")
// is left out, since the program never keeps one; a file path is itself.
std::string ShownAddress(const std::string &address);

// The message for a collection that could not be opened. A server gives
// its reason (it cannot be reached, refuses the user, has no such
// database), with any password in it left out; a file has none to give.
std::string OpenFailureText(const std::string &address, const std::string &reason);

// A closed connection of the engine that serves the address.
std::unique_ptr<CDbConnection> MakeConnection(const std::string &address);

} // namespace quill

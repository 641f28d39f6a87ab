/*
 * Picks the collection to open at start, and checks whether any connection holds a collection file
 * before File New replaces it. CreateNewCollection runs that check before calling
 * CQuillDatabase::CreateCollection.
 */
#include "db/CollectionChoice.h"

#include <filesystem>
#include <sqlite3.h>

#include "db/QuillDatabase.h"
#include "db/TextFormat.h"

using quill::StrFormat;

CStartupCollection ChooseStartupCollection(const std::string &commandLinePath, const std::string &lastCollection,
                                           IUserMessages &ui, const std::function<bool(const std::string &)> &exists)
{
    if (!commandLinePath.empty())
        return {true, commandLinePath};
    if (lastCollection.empty())
        return {};
    // An exists test passed in by the caller replaces the filesystem check when it is given.
    const bool found = exists ? exists(lastCollection) : std::filesystem::exists(lastCollection);
    if (found)
        return {true, lastCollection};
    ui.ShowMessage(StrFormat("Cannot open file %s", lastCollection.c_str()));
    return {};
}

bool CollectionFileInUse(const std::string &path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return false;
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE the open makes no new file; a file the engine cannot open counts
    // as not in use.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false; // not a database anyone could hold
    }
    // A zero timeout makes a held lock fail at once instead of waiting for it.
    sqlite3_busy_timeout(db, 0);
    // Taking the file for this connection alone fails while another one,
    // reading or writing, has it open.
    const int rc = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN IMMEDIATE; COMMIT", nullptr, nullptr,
                                nullptr);
    // Masking keeps the primary code, so extended busy or locked codes count as busy too.
    const bool busy = (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
    sqlite3_close(db);
    return busy;
}

bool CreateNewCollection(const std::string &path, IUserMessages &ui)
{
    if (CollectionFileInUse(path)) {
        ui.ShowMessage(StrFormat("The file %s is in use and cannot be replaced.", path.c_str()));
        return false;
    }
    return CQuillDatabase::CreateCollection(path, ui);
}

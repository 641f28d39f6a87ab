// Fuzzes the expert SQL view: the input is the text the user types after
// SELECT. The dialect translation must leave a text without "#" as it is;
// the statement gate must either refuse the text or run it within its limits
// against a small collection made at start, which must come out of every run
// unchanged, with no transaction left open and the connection's own settings
// given back.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "db/QuillDatabase.h"
#include "db/SqlDialect.h"
#include "db/SqliteConnection.h"

namespace {

struct Collection {
    CQuillDatabase db;
    int64_t schemaVersion = 0;
    int valueLimit = 0;
};

int64_t SchemaVersion(CQuillDatabase &db) { return db.Connection().QueryValue("PRAGMA schema_version").AsInt(-1); }

Collection *g_collection = nullptr;

// A collection with a few rows in the tables a statement is most likely to
// name, and a view, so that joins and views have something to read.
bool MakeCollection()
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quill-expertsql-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "fuzz.dvd").string();
    CSilentMessages silent;
    if (!CQuillDatabase::CreateCollection(path, silent))
        return false;
    g_collection = new Collection;
    CQuillDatabase &db = g_collection->db;
    if (!db.OpenCollectionFile(path, CDbConnection::openShared) || !db.ApplyCollectionSettings())
        return false;
    const long me = db.ListSet(kindPerson)->AddName("Me");
    const long heat = db.MovieSet().AddMovie("Heat", "1995", -1, -1, -1, -1, -1, -1);
    const long alien = db.MovieSet().AddMovie("Alien's \"Cut\" #1", "1979", -1, -1, -1, -1, -1, -1);
    DiscValues values;
    values.releaseDate = COleDateTime(2001, 2, 3);
    const long disc = db.DVDSet().AddDisc(values);
    db.DVDMovieSet().AddLink(heat, disc);
    db.DVDMovieSet().AddLink(alien, disc);
    if (me == -1 || heat == -1 || alien == -1 || disc == -1 ||
        !db.Connection().Execute("CREATE VIEW titles AS SELECT movieid, title FROM movie"))
        return false;
    g_collection->schemaVersion = SchemaVersion(db);
    g_collection->valueLimit = sqlite3_limit(db.FileConnection()->Handle(), SQLITE_LIMIT_LENGTH, -1);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!MakeCollection())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);

    const std::string translated = quill::TranslateDialect(text);
    if (text.find('#') == std::string::npos && translated != text)
        std::abort();

    CQuillDatabase &db = g_collection->db;
    sqlite3 *handle = db.FileConnection()->Handle();
    const int64_t changes = sqlite3_total_changes64(handle);
    ExpertSqlLimits limits;
    limits.timeLimit = std::chrono::milliseconds(500);
    CQuillDatabase::ExpertSqlSink sink;
    size_t cells = 0;
    sink.row = [&cells](const std::vector<std::string> &row) {
        cells += row.size();
        return true;
    };
    std::string error;
    const bool ok = db.RunExpertSql(text, sink, error, limits);
    if (ok != error.empty())
        std::abort();
    // Nothing was written, nothing attached, no transaction left open, and
    // the program's own statements are back to the connection's settings.
    if (sqlite3_total_changes64(handle) != changes || !sqlite3_get_autocommit(handle) ||
        sqlite3_db_name(handle, 2) != nullptr || SchemaVersion(db) != g_collection->schemaVersion ||
        sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, -1) != g_collection->valueLimit ||
        db.Connection().QueryValue("SELECT count(*) FROM movie").AsInt() != 2 ||
        db.Connection().QueryValue("SELECT length(zeroblob(3))").AsInt() != 3)
        std::abort();
    return 0;
}

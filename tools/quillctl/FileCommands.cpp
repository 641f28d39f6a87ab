// create, info, upgrade: the collection file itself.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "db/CollectionCopy.h"
#include "db/Engines.h"
#include "db/QuillDatabase.h"
#include "db/TextFormat.h"

int CmdCreate(const Args &args)
{
    if (args.size() != 1)
        return Usage("create");
    CConsoleMessages ui;
    if (!CQuillDatabase::CreateCollection(args[0], ui))
        return 1;
    std::printf("Created %s\n", args[0].c_str());
    return 0;
}

namespace {

// A path as the engine reads it inside a "file:" name.
std::string UriPath(const std::string &path)
{
    std::string out;
    for (const char c : std::filesystem::absolute(path).lexically_normal().string()) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~')
            out += c;
        else
            out += quill::StrFormat("%%%02X", u);
    }
    return out;
}

// The name to open a collection by for reading. A file this process may
// not write is opened as unchanging when no other program is writing it (no
// write-ahead log with content): a read-only connection would create its
// shared-memory file as write-protected as the collection and leave it
// behind, keeping the program from writing the file once it is writable
// again, and could not start at all in a write-protected folder.
std::string NameForReading(const std::string &path)
{
    std::error_code error;
    const auto logSize = std::filesystem::file_size(path + "-wal", error);
    if (access(path.c_str(), W_OK) == 0 || (!error && logSize > 0))
        return path;
    return "file:" + UriPath(path) + "?immutable=1";
}

} // namespace

int OpenForReading(const std::string &path, CQuillDatabase &db)
{
    if (quill::IsServerAddress(path)) {
        // A server collection is read in read-only transactions.
        if (!db.Open(path, CDbConnection::openShared, true))
            return Fail("Could not open " + path + ": " + db.GetErrorText());
        if (!db.LooksLikeCollection()) {
            db.Close();
            return Fail("Could not open " + path + ": the database holds no collection");
        }
        return 0;
    }
    if (!std::filesystem::exists(path))
        return Fail("no such file: " + path);
    // Read-only, so that a write-protected file can be read, and one that is
    // not protected is not changed.
    if (!db.Open(NameForReading(path), CDbConnection::openShared, true))
        return Fail("Could not open file " + path + ": " + db.GetErrorText());
    if (!db.LooksLikeCollection()) {
        db.Close();
        return Fail("Could not open file " + path + ": not a collection file");
    }
    return 0;
}

int CmdInfo(const Args &args)
{
    if (args.size() != 1)
        return Usage("info");
    CQuillDatabase db;
    if (const int status = OpenForReading(args[0], db))
        return status;
    std::printf("schema version\t%d\n", db.GetSchemaVersion());
    // The collection's own tables with their rows, then the names of
    // anything else the file holds.
    std::vector<CQuillDatabase::StoredTable> stored;
    std::vector<std::string> other;
    if (!db.ListStoredTables(stored, other))
        return Fail("Could not list the tables of " + args[0] + ": " + db.GetErrorText());
    for (const CQuillDatabase::StoredTable &t : stored)
        std::printf("%s\t%lld\n", t.name.c_str(), t.rows);
    for (const std::string &n : other)
        std::printf("%s\tnot a table of the collection\n", n.c_str());
    return 0;
}

int OpenAsTheProgramDoes(const std::string &path, CQuillDatabase &db, IUserMessages &ui)
{
    if (!quill::IsServerAddress(path) && !std::filesystem::exists(path))
        return Fail("no such file: " + path);
    db.SetMessages(&ui);
    return OpenAndUpgradeCollection(db, path) ? 0 : 1;
}

int CmdUpgrade(const Args &args)
{
    if (args.size() != 1)
        return Usage("upgrade");
    CConsoleMessages ui;
    CQuillDatabase db;
    if (const int status = OpenAsTheProgramDoes(args[0], db, ui))
        return status;
    std::printf("%s is at schema version %d\n", args[0].c_str(), db.GetSchemaVersion());
    return 0;
}

int CmdCopy(const Args &args)
{
    if (args.size() != 2)
        return Usage("copy");
    const std::string &source = args[0], &target = args[1];
    CConsoleMessages ui;
    CQuillDatabase from;
    if (const int status = OpenAsTheProgramDoes(source, from, ui))
        return status;
    std::string error;
    const bool copied =
        CopyCollectionTo(from, target, ui, error,
                         [progress = isatty(STDERR_FILENO) != 0](const std::string &table, int done, int total) {
                             if (!progress)
                                 return true;
                             if (!table.empty())
                                 std::fprintf(stderr, "\r%d/%d %-24s", done + 1, total, table.c_str());
                             else
                                 std::fprintf(stderr, "\r%-40s\r", "");
                             return true;
                         });
    if (!copied)
        return Fail("the copy failed: " + error);
    std::printf("Copied %s to %s\n", source.c_str(), target.c_str());
    return 0;
}

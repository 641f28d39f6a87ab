#include "db/Maintenance.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "db/CollectionRebuild.h"
#include "db/Engines.h"
#include "db/QuillDatabase.h"
#include "db/Schema.h"
#include "db/SqliteConnection.h"
#include "db/TextFormat.h"

using quill::StrFormat;

namespace {

bool Exists(const std::string &path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

unsigned long long FileSize(const std::string &path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// 0 or the system error number.
int RenameFile(const std::string &from, const std::string &to)
{
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RemoveFile(const std::string &path) { return std::remove(path.c_str()) == 0 ? 0 : errno; }

// Copies a file that is not there yet, down to the disk; 0 or the system
// error number. A partial copy is removed.
int CopyFileSynced(const std::string &from, const std::string &to)
{
    std::error_code ec;
    if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec)) {
        if (ec != std::errc::file_exists)
            RemoveFile(to);
        return ec ? ec.value() : EEXIST;
    }
    const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
    const int error = fd < 0 || ::fsync(fd) != 0 ? errno : 0;
    if (fd >= 0)
        ::close(fd);
    if (error)
        RemoveFile(to);
    return error;
}

// Opens the file for this process alone and keeps it so until closed:
// refused while anyone else has it open; whoever opens it meanwhile waits
// for the lock. The file's own definitions may come from anywhere, so they
// may call no function that is not harmless.
bool OpenAlone(CDbConnection &db, const std::string &path)
{
    if (!db.Open(path, CDbConnection::openExclusive, false))
        return false;
    db.SetBusyTimeout(0);
    if (!db.Execute("PRAGMA trusted_schema = OFF") || !db.Execute("PRAGMA locking_mode = EXCLUSIVE") ||
        !db.Execute("BEGIN IMMEDIATE") || !db.Execute("COMMIT")) {
        const std::string error = db.GetErrorText();
        db.Close();
        db.SetErrorText(error);
        return false;
    }
    return true;
}

// A server collection is compacted by its server, in place and while other
// programs go on using it: nothing is copied and no backup is needed.
bool CompactServerCollection(const std::string &address, IUserMessages &ui)
{
    std::unique_ptr<CDbConnection> db = quill::MakeConnection(address);
    if (!db || !db->Open(address) || !db->Execute("VACUUM ANALYZE")) {
        ui.ShowMessage(db ? db->GetErrorText() : "no engine serves " + address, "Error during database compaction");
        return false;
    }
    ui.ShowMessage("The server reclaimed the space of removed rows and refreshed its statistics.",
                   "Compact database - Results");
    return true;
}

} // namespace

const char *const kServerRepairText =
    "Repair works on collection files. A collection on a server is kept sound by the server itself; "
    "ask its administrator if it reports damage.";

std::string CompactionReport(unsigned long long a, unsigned long long b, const std::string &backup)
{
    if (b < a)
        return StrFormat("Original file was %lluK\nNew file is %lluK\nYou saved %llu%%\n\nThe original database was "
                         "backed up as\n  %s",
                         a / 1024, b / 1024, (a - b) * 100 / a, backup.c_str());
    return StrFormat("Original file was %lluK\nNew file is %lluK\nWhoops, you lost %llu%%\n\nThe original database was "
                     "backed up as\n  %s",
                     a / 1024, b / 1024, a ? (b - a) * 100 / a : 0ULL, backup.c_str());
}

bool CompactCollectionFile(const std::string &path, IUserMessages &ui)
{
    if (quill::IsServerAddress(path))
        return CompactServerCollection(path, ui);
    const std::string bak = path + ".bak";
    // The file is compacted in place and stays locked to this connection
    // from the first look to the last page written: it is never renamed nor
    // deleted, so a connection that opens it meanwhile waits for the lock,
    // then finds the compacted file under its own journal.
    {
        // A newer program's file is rewritten by nothing of this one.
        CQuillDatabase reader;
        const int version = reader.Open(path, CDbConnection::openShared, true) ? reader.GetSchemaVersion() : 0;
        reader.Close();
        if (version > kSchemaVersion) {
            ui.ShowMessage(NewerCollectionText(path, version));
            return false;
        }
    }
    CSqliteConnection db;
    if (!OpenAlone(db, path) || !db.Execute("PRAGMA wal_checkpoint(TRUNCATE)")) {
        ui.ShowMessage(db.GetErrorText(), "Error during database open");
        return false;
    }
    // The backup is a copy of the file's bytes, so the file must hold every
    // committed row itself, none left in its log.
    if (FileSize(path + "-wal") > 0) {
        ui.ShowMessage("An error occurred attempting to open the original database.\nFile is unchanged.");
        return false;
    }
    const unsigned long long a = FileSize(path);
    // Copying over a file would replace an older backup without a word: an
    // existing backup is the user's call.
    bool backUp = true;
    if (Exists(bak)) {
        const std::string question = StrFormat("Backup file %s already exists.  Overwrite?", bak.c_str());
        switch (ui.AskYesNoCancel(question, "Create backup")) {
        case IUserMessages::answerYes:
            if (const int e = RemoveFile(bak)) {
                ui.ShowMessage(StrFormat("Error %d while trying to remove\n  %s", e, bak.c_str()));
                return false;
            }
            break;
        case IUserMessages::answerNo: backUp = false; break;
        case IUserMessages::answerCancel: ui.ShowMessage("Database compaction aborted."); return false;
        }
    }
    if (backUp)
        if (const int e = CopyFileSynced(path, bak)) {
            ui.ShowMessage(StrFormat("Error %d while trying to backup\n  %s\nto\n  %s", e, path.c_str(), bak.c_str()));
            return false;
        }
    // Fresh statistics come with the fresh file. The compaction is one
    // transaction: a failure leaves the file as it was.
    if (!db.Execute("ANALYZE") || !db.Execute("VACUUM") || !db.Execute("PRAGMA wal_checkpoint(TRUNCATE)")) {
        ui.ShowMessage(db.GetErrorText(), "Error during database open");
        return false;
    }
    const unsigned long long b = FileSize(path);
    db.Close();
    ui.ShowMessage(CompactionReport(a, b, bak), "Compact database - Results");
    return true;
}

namespace {

std::string FreeBackupName(const std::string &path)
{
    std::string name = path + ".damaged.bak";
    for (int n = 2; Exists(name); ++n)
        name = path + ".damaged." + std::to_string(n) + ".bak";
    return name;
}

} // namespace

namespace {

std::string RepairReport(const RebuildOutcome &outcome, const std::string &backup)
{
    std::string report = "The database was damaged and has been rebuilt from every row that could still be read.\n";
    bool lost = false;
    for (const TableLoss &t : outcome.losses) {
        if (!t.damaged && t.orphaned == 0 && (t.expected < 0 || t.recovered >= t.expected))
            continue;
        lost = true;
        if (t.expected > t.recovered)
            report +=
                StrFormat("\n  %s: %lld of %lld rows lost", t.table.c_str(), t.expected - t.recovered, t.expected);
        else
            report += StrFormat("\n  %s: rows lost, %lld recovered", t.table.c_str(), t.recovered);
        if (t.orphaned > 0)
            report += StrFormat(" (%lld referred to a movie or disc that is gone)", t.orphaned);
    }
    if (!lost)
        report += "\nNo rows were lost.";
    if (!outcome.leftOut.empty()) {
        report += "\n\nLeft out, as no part of a collection:";
        for (const std::string &table : outcome.leftOut)
            report += "\n  " + table;
    }
    report += StrFormat("\n\nThe damaged original was kept as\n  %s", backup.c_str());
    return report;
}

} // namespace

bool RepairCollectionFile(const std::string &path, IUserMessages &ui)
{
    if (quill::IsServerAddress(path)) {
        ui.ShowMessage(kServerRepairText, "Repair database");
        return false;
    }
    CSqliteConnection db;
    if (!OpenAlone(db, path)) {
        ui.ShowMessage(db.GetErrorText(), "Error during database repair");
        return false;
    }
    std::vector<std::string> problems;
    {
        std::unique_ptr<CDbStatement> check = db.Prepare("PRAGMA integrity_check");
        while (check && check->Step())
            problems.push_back(check->GetText(0));
        if (!check || check->Failed())
            problems.push_back(db.GetErrorText());
    }
    if (problems == std::vector<std::string>{"ok"}) {
        ui.ShowMessage("The repair appears to be successful.\nCompacting the database is also recommended.");
        return true;
    }

    // The rebuilt file and its journal are the repair's own, left over only
    // by a repair that was cut short.
    const std::string rebuilt = path + ".repair.tmp";
    const auto removeRebuilt = [&] {
        RemoveFile(rebuilt);
        RemoveFile(rebuilt + "-journal");
    };
    removeRebuilt();
    RebuildOutcome outcome;
    // While still locked, the damaged file folds its log in and leaves
    // write-ahead mode: once moved aside it needs no journal file beside
    // it, and a connection that still reaches it there can no longer write
    // to it (the engine refuses writes to a moved file outside that mode).
    if (!RebuildCollection(db, rebuilt, outcome) || !db.Execute("PRAGMA wal_checkpoint(TRUNCATE)") ||
        db.QueryValue("PRAGMA journal_mode = DELETE").AsText() != "delete") {
        removeRebuilt();
        const std::string error = outcome.error.empty() ? db.GetErrorText() : outcome.error;
        ui.ShowMessage("The file is damaged beyond repair and was left as it is.\n" + error,
                       "Error during database repair");
        return false;
    }
    // The lock is held until the repaired file has taken the damaged one's
    // place; no journal file is removed or moved by hand.
    const std::string backup = FreeBackupName(path);
    if (const int e = RenameFile(path, backup)) {
        removeRebuilt();
        ui.ShowMessage(StrFormat("Error %d while trying to backup\n  %s\nto\n  %s", e, path.c_str(), backup.c_str()),
                       "Error during database repair");
        return false;
    }
    if (const int e = RenameFile(rebuilt, path)) {
        ui.ShowMessage(
            StrFormat(
                "Error %d while trying to move repaired database\n  %s\nto\n  %s\n\nOriginal database is now\n  %s", e,
                rebuilt.c_str(), path.c_str(), backup.c_str()),
            "Error during database repair");
        return false;
    }
    db.Close();
    ui.ShowMessage(RepairReport(outcome, backup));
    return true;
}

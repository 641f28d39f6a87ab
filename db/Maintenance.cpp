#include "db/Maintenance.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "db/DbConnection.h"
#include "db/SqlDialect.h"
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

int RemoveFile(const std::string &path)
{
    return std::remove(path.c_str()) == 0 ? 0 : errno;
}

// Opens the file for this process alone: refused while anyone else has it
// open. Closing such a connection folds the write-ahead log into the file.
bool OpenAlone(CDbConnection &db, const std::string &path, bool readOnly)
{
    if (!db.Open(path, CDbConnection::openExclusive, readOnly))
        return false;
    db.SetBusyTimeout(0);
    if (!db.Execute("PRAGMA locking_mode = EXCLUSIVE") || !db.Execute("BEGIN IMMEDIATE") || !db.Execute("COMMIT")) {
        const std::string error = db.GetErrorText();
        db.Close();
        db.SetErrorText(error);
        return false;
    }
    return true;
}

} // namespace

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
    const std::string tmp = path + ".tmp";
    const std::string bak = path + ".bak";
    if (Exists(tmp) && RemoveFile(tmp) != 0) {
        ui.ShowMessage(StrFormat("Could not open temporary file %s", tmp.c_str()));
        return false;
    }
    {
        CDbConnection db;
        if (!OpenAlone(db, path, false) || !db.Execute("VACUUM INTO " + quill::SqlQuote(tmp)) ||
            !db.Execute("PRAGMA wal_checkpoint(TRUNCATE)")) {
            ui.ShowMessage(db.GetErrorText(), "Error during database open");
            db.Close();
            if (Exists(tmp))
                RemoveFile(tmp);
            return false;
        }
    }
    // The original must be whole in its own file before it is renamed: a
    // write-ahead log left beside it would be read into the compacted file.
    if (FileSize(path + "-wal") > 0) {
        ui.ShowMessage("An error occurred attempting to open the original database.\nFile is unchanged.");
        RemoveFile(tmp);
        return false;
    }
    unsigned long long a = 0, b = 0;
    {
        CDbConnection original;
        if (!original.Open(path, CDbConnection::openShared, true)) {
            ui.ShowMessage("An error occurred attempting to open the original database.\nFile is unchanged.");
            RemoveFile(tmp);
            return false;
        }
        CDbConnection compacted;
        // Fresh statistics come with the fresh file.
        if (!compacted.Open(tmp, CDbConnection::openShared, false) || !compacted.Execute("ANALYZE")) {
            ui.ShowMessage(StrFormat("Error opening newly compacted database %s\nOriginal database %s is unchanged.",
                                     tmp.c_str(), path.c_str()));
            return false;
        }
        a = FileSize(path);
        b = FileSize(tmp);
    }
    // Renaming over a file would replace an older backup without a word:
    // an existing backup is the user's call.
    if (Exists(bak)) {
        switch (ui.AskYesNoCancel(StrFormat("Backup file %s already exists.  Overwrite?", bak.c_str()), "Create backup")) {
        case IUserMessages::answerYes:
            if (const int e = RemoveFile(bak)) {
                ui.ShowMessage(StrFormat("Error %d while trying to remove\n  %s", e, bak.c_str()));
                return false;
            }
            if (const int e = RenameFile(path, bak)) {
                ui.ShowMessage(StrFormat("Error %d while trying to move\n  %s\nto\n  %s", e, path.c_str(), bak.c_str()));
                return false;
            }
            break;
        case IUserMessages::answerNo:
            RemoveFile(path);
            break;
        case IUserMessages::answerCancel:
            ui.ShowMessage("Database compaction aborted.");
            return false;
        }
    } else if (const int error = RenameFile(path, bak)) {
        ui.ShowMessage(StrFormat("Error %d while trying to backup\n  %s\nto\n  %s", error, path.c_str(), bak.c_str()));
        RemoveFile(tmp);
        return false;
    }
    // What is left of the original's log and shared memory (empty by now)
    // must not be taken for the compacted file's.
    RemoveFile(path + "-wal");
    RemoveFile(path + "-shm");
    if (const int error = RenameFile(tmp, path)) {
        ui.ShowMessage(StrFormat("Error %d while trying to move compacted database\n  %s\nto\n  %s\n\nOriginal database is now\n  %s",
                                 error, tmp.c_str(), path.c_str(), bak.c_str()));
        return false;
    }
    ui.ShowMessage(CompactionReport(a, b, bak), "Compact database - Results");
    return true;
}

namespace {

struct TableLoss {
    std::string table;
    long long recovered = 0;
    long long expected = -1; // -1 when even the count could not be read
    bool damaged = false;
};

// Copies every row of `table` that can be read from `from` into `to`. A scan
// that hits a damaged page resumes past it, probing further ahead each time.
TableLoss SalvageTable(CDbConnection &from, CDbConnection &to, const std::string &table)
{
    TableLoss loss;
    loss.table = table;
    const std::string quoted = "\"" + table + "\"";
    {
        std::unique_ptr<CDbStatement> count = from.Prepare("SELECT count(*) FROM " + quoted);
        if (count && count->Step())
            loss.expected = count->GetInt(0);
        else
            loss.damaged = true;
    }
    std::unique_ptr<CDbStatement> columns = from.Prepare("SELECT * FROM " + quoted + " LIMIT 0");
    if (!columns) {
        loss.damaged = true;
        return loss;
    }
    std::string names = "rowid", marks = "?";
    for (int i = 0; i < columns->ColumnCount(); ++i) {
        names += ", \"" + columns->ColumnName(i) + "\"";
        marks += ", ?";
    }
    const int width = columns->ColumnCount() + 1;
    columns.reset();
    std::unique_ptr<CDbStatement> insert =
        to.Prepare("INSERT OR IGNORE INTO " + quoted + " (" + names + ") VALUES (" + marks + ")");
    std::unique_ptr<CDbStatement> scan =
        from.Prepare("SELECT rowid, * FROM " + quoted + " WHERE rowid > ? ORDER BY rowid");
    if (!insert || !scan) {
        loss.damaged = true;
        return loss;
    }
    long long after = std::numeric_limits<long long>::min();
    long long step = 1;
    constexpr long long kFarthest = 1LL << 40;
    for (;;) {
        scan->Reset();
        scan->BindInt(1, after);
        bool progressed = false;
        while (scan->Step()) {
            after = scan->GetInt(0);
            for (int i = 0; i < width; ++i)
                insert->Bind(i + 1, scan->GetValue(i));
            insert->Step();
            // A row the sound file cannot take (it breaks a constraint the
            // damage let through) is skipped, and counts as lost.
            if (!insert->Failed() && to.Changes() == 1)
                ++loss.recovered;
            insert->Reset();
            progressed = true;
        }
        if (!scan->Failed())
            break;
        loss.damaged = true;
        if (progressed)
            step = 1;
        else if ((step *= 2) > kFarthest)
            break;
        if (after == std::numeric_limits<long long>::min())
            after = 0;
        after += step;
    }
    return loss;
}

std::string FreeBackupName(const std::string &path)
{
    std::string name = path + ".damaged.bak";
    for (int n = 2; Exists(name); ++n)
        name = path + ".damaged." + std::to_string(n) + ".bak";
    return name;
}

// Rebuilds `path` into `rebuilt` from what can be read; false when not even
// the file's table list can be read.
bool Rebuild(CDbConnection &damaged, const std::string &rebuilt, std::vector<TableLoss> &losses, std::string &error)
{
    struct Entry {
        std::string type, name, sql;
    };
    std::vector<Entry> schema;
    std::unique_ptr<CDbStatement> master = damaged.Prepare(
        "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND substr(name, 1, 7) <> 'sqlite_' "
        "ORDER BY type = 'index', rowid");
    while (master && master->Step())
        schema.push_back({master->GetText(0), master->GetText(1), master->GetText(2)});
    if (!master || master->Failed() || schema.empty()) {
        error = damaged.GetErrorText();
        return false;
    }
    master.reset();

    CDbConnection out;
    if (!out.Open(rebuilt, CDbConnection::openExclusive, false, true)) {
        error = out.GetErrorText();
        return false;
    }
    CDbTransaction transaction(out);
    // Indexes first, so that rows a damaged page doubled are dropped, not fatal.
    for (const Entry &e : schema)
        if (!out.Execute(e.sql)) {
            error = out.GetErrorText();
            return false;
        }
    for (const Entry &e : schema)
        if (e.type == "table")
            losses.push_back(SalvageTable(damaged, out, e.name));
    // Counters of auto-numbered ids never go back: an id a deleted row had
    // must not come back for another row.
    std::unique_ptr<CDbStatement> sequences = damaged.Prepare("SELECT name, seq FROM sqlite_sequence");
    while (sequences && sequences->Step())
        out.Execute("UPDATE sqlite_sequence SET seq = max(seq, " + std::to_string(sequences->GetInt(1)) +
                    ") WHERE name = " + quill::SqlQuote(sequences->GetText(0)));
    sequences.reset();
    if (!transaction.Commit() || out.QueryValue("PRAGMA integrity_check").AsText() != "ok") {
        error = out.GetErrorText();
        return false;
    }
    return true;
}

} // namespace

bool RepairCollectionFile(const std::string &path, IUserMessages &ui)
{
    CDbConnection db;
    if (!OpenAlone(db, path, false)) {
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

    const std::string rebuilt = path + ".repair.tmp";
    RemoveFile(rebuilt);
    std::vector<TableLoss> losses;
    std::string error;
    if (!Rebuild(db, rebuilt, losses, error)) {
        RemoveFile(rebuilt);
        ui.ShowMessage("The file is damaged beyond repair and was left as it is.\n" + error,
                       "Error during database repair");
        return false;
    }
    db.Close();
    const std::string backup = FreeBackupName(path);
    if (const int e = RenameFile(path, backup)) {
        RemoveFile(rebuilt);
        ui.ShowMessage(StrFormat("Error %d while trying to backup\n  %s\nto\n  %s", e, path.c_str(), backup.c_str()),
                       "Error during database repair");
        return false;
    }
    // A log the damaged file left goes with it.
    if (Exists(path + "-wal"))
        RenameFile(path + "-wal", backup + "-wal");
    RemoveFile(path + "-shm");
    if (const int e = RenameFile(rebuilt, path)) {
        ui.ShowMessage(StrFormat("Error %d while trying to move repaired database\n  %s\nto\n  %s\n\nOriginal database is now\n  %s",
                                 e, rebuilt.c_str(), path.c_str(), backup.c_str()),
                       "Error during database repair");
        return false;
    }
    std::string report = "The database was damaged and has been rebuilt from every row that could still be read.\n";
    bool lost = false;
    for (const TableLoss &t : losses) {
        if (!t.damaged && (t.expected < 0 || t.recovered >= t.expected))
            continue;
        lost = true;
        if (t.expected > t.recovered)
            report += StrFormat("\n  %s: %lld of %lld rows lost", t.table.c_str(), t.expected - t.recovered, t.expected);
        else
            report += StrFormat("\n  %s: rows lost, %lld recovered", t.table.c_str(), t.recovered);
    }
    if (!lost)
        report += "\nNo rows were lost.";
    report += StrFormat("\n\nThe damaged original was kept as\n  %s", backup.c_str());
    ui.ShowMessage(report);
    return true;
}

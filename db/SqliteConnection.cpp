#include "db/SqliteConnection.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sqlite3.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include "db/SqlDialect.h"

CSqliteStatement::CSqliteStatement(sqlite3_stmt *stmt, bool owned, CSqliteConnection *connection)
    : m_stmt(stmt), m_owned(owned), m_connection(connection)
{
    if (m_connection && m_owned)
        m_connection->m_statements.insert(this);
}

CSqliteStatement::~CSqliteStatement()
{
    if (m_connection && m_owned)
        m_connection->m_statements.erase(this);
    if (m_owned)
        sqlite3_finalize(m_stmt);
}

void CSqliteStatement::Bind(int index, const CDbValue &value)
{
    if (value.IsNull())
        sqlite3_bind_null(m_stmt, index);
    else if (value.IsInteger())
        sqlite3_bind_int64(m_stmt, index, value.AsInt());
    else if (value.IsReal())
        sqlite3_bind_double(m_stmt, index, value.AsReal());
    else
        BindText(index, value.AsText());
}

void CSqliteStatement::BindNull(int index) { sqlite3_bind_null(m_stmt, index); }
void CSqliteStatement::BindInt(int index, int64_t value) { sqlite3_bind_int64(m_stmt, index, value); }

void CSqliteStatement::BindText(int index, const std::string &value)
{
    sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

bool CSqliteStatement::Step()
{
    if (!m_stmt || (m_connection && !m_connection->StatementMayRun())) {
        m_failed = true;
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    m_failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    if (m_failed && m_connection)
        m_connection->StatementMayRun(); // notices a transaction the error ended
    else if (rc == SQLITE_DONE && m_connection)
        m_connection->AnnounceIfCommitted();
    return rc == SQLITE_ROW;
}

void CSqliteStatement::Reset()
{
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_failed = false;
}

int CSqliteStatement::ColumnCount() const { return sqlite3_column_count(m_stmt); }

std::string CSqliteStatement::ColumnName(int col) const
{
    const char *name = sqlite3_column_name(m_stmt, col);
    return name ? name : "";
}

std::string CSqliteStatement::ColumnDeclType(int col) const
{
    const char *type = sqlite3_column_decltype(m_stmt, col);
    return type ? type : "";
}

bool CSqliteStatement::IsNull(int col) const { return sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }
int64_t CSqliteStatement::GetInt(int col) const { return sqlite3_column_int64(m_stmt, col); }
double CSqliteStatement::GetReal(int col) const { return sqlite3_column_double(m_stmt, col); }

std::string CSqliteStatement::GetText(int col) const
{
    const unsigned char *text = sqlite3_column_text(m_stmt, col);
    if (!text)
        return {};
    return std::string(reinterpret_cast<const char *>(text), static_cast<size_t>(sqlite3_column_bytes(m_stmt, col)));
}

CDbValue CSqliteStatement::GetValue(int col) const
{
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return CDbValue(static_cast<long long>(GetInt(col)));
    case SQLITE_FLOAT: return CDbValue(GetReal(col));
    default: return CDbValue(GetText(col));
    }
}

CSqliteConnection::CSqliteConnection() = default;

CSqliteConnection::~CSqliteConnection() { Close(); }

bool CSqliteConnection::Fail()
{
    m_error = m_db ? sqlite3_errmsg(m_db) : "database is not open";
    return false;
}

namespace {

// How long taking a file alone waits for other connections to finish what
// they are doing; one that keeps the file open will not let go by waiting.
constexpr int kExclusiveLockWaitMs = 1000;
constexpr int kBusyTimeoutMs = 5000;

// Options every connection runs with, whatever file it opens: a doctored
// file must not get its schema rewritten, call functions with side effects
// from its views and triggers, or install native code as a tokenizer.
bool SetDefensiveOptions(sqlite3 *db)
{
    const struct {
        int option, value;
    } options[] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
    };
    for (const auto &o : options) {
        int now = -1;
        if (sqlite3_db_config(db, o.option, o.value, &now) != SQLITE_OK || now != o.value)
            return false;
    }
    return true;
}

} // namespace

bool CSqliteConnection::OpenEngine(const std::string &path, int flags, sqlite3 *&db, std::string &error)
{
    db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    if (!SetDefensiveOptions(db)) {
        error = "the engine does not support the safety options every connection needs";
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    quill::InstallDialect(db);
    return true;
}

bool CSqliteConnection::OpenHandle(const std::string &path, int flags)
{
    Close();
    if (!OpenEngine(path, flags, m_db, m_error))
        return false;
    sqlite3_update_hook(m_db, NoteWrite, this);
    m_path = path;
    m_flags = flags;
    return true;
}

bool CSqliteConnection::Open(const std::string &path, OpenMode mode, bool readOnly, bool create)
{
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create && !readOnly)
        flags |= SQLITE_OPEN_CREATE;
    if (!OpenHandle(path, flags))
        return false;
    m_exclusive = mode == openExclusive;
    // A write-protected file opens read-only without a word; the collection
    // is written in place, so treat that as a refusal.
    if (!readOnly && sqlite3_db_readonly(m_db, "main") == 1) {
        m_error = "attempt to open a read-only file for writing";
        Close();
        return false;
    }
    // Reading the schema proves the file is a database at all.
    if (!Execute("SELECT count(*) FROM sqlite_master")) {
        const std::string error = m_error;
        Close();
        m_error = error;
        return false;
    }
    return true;
}

CSqliteConnection::LockResult CSqliteConnection::TakeExclusiveLock()
{
    if (!m_db) {
        Fail();
        return lockFailed;
    }
    // In exclusive locking mode a lock once taken is kept until the
    // connection closes; an empty exclusive transaction takes it.
    sqlite3_busy_timeout(m_db, kExclusiveLockWaitMs);
    LockResult result = lockTaken;
    if (!Execute("PRAGMA locking_mode = EXCLUSIVE") || !Execute("BEGIN EXCLUSIVE")) {
        const int code = sqlite3_errcode(m_db);
        result = code == SQLITE_BUSY || code == SQLITE_LOCKED ? lockBusy : lockFailed;
    } else if (!Execute("COMMIT")) {
        result = lockFailed;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    if (result != lockTaken) {
        // Left in exclusive mode the connection would keep whatever lock its
        // next read takes.
        const std::string error = m_error;
        Execute("PRAGMA locking_mode = NORMAL");
        m_error = error;
        return result;
    }
    m_exclusive = true;
    return lockTaken;
}

CSqliteConnection::LockResult CSqliteConnection::OpenLocked(const std::string &path)
{
    if (!OpenHandle(path, SQLITE_OPEN_READWRITE))
        return lockFailed;
    const LockResult result = TakeExclusiveLock();
    if (result != lockTaken) {
        const std::string error = m_error;
        Close();
        m_error = error;
    }
    return result;
}

bool CSqliteConnection::IsFileInUse(const std::string &path)
{
    CSqliteConnection probe;
    return probe.OpenLocked(path) == lockBusy;
}

int CSqliteConnection::BackupTo(const std::string &path)
{
    if (!m_db) {
        Fail();
        return EBADF;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0)
        return EEXIST;
    // The copy is written beside the target and takes its name only when
    // complete: a copy cut short never passes for a backup.
    const std::string partial = path + ".part";
    for (const char *suffix : {"", "-journal"})
        std::remove((partial + suffix).c_str());
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    int error = 0;
    {
        // An empty file is an empty database to the engine.
        CSqliteConnection target;
        if (!target.OpenHandle(partial, SQLITE_OPEN_READWRITE)) {
            m_error = target.GetErrorText();
            error = EIO;
        } else {
            sqlite3_backup *backup = sqlite3_backup_init(target.m_db, "main", m_db, "main");
            const int step = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
            const int finish = backup ? sqlite3_backup_finish(backup) : SQLITE_ERROR;
            if (step != SQLITE_DONE || finish != SQLITE_OK) {
                m_error = sqlite3_errmsg(target.m_db);
                error = sqlite3_system_errno(target.m_db);
                if (error == 0)
                    error = EIO;
            }
        }
    }
    // A link fails when the name was taken meanwhile; file systems without
    // links get a rename.
    if (!error && ::link(partial.c_str(), path.c_str()) != 0) {
        error = errno;
        if (error != EEXIST && ::lstat(path.c_str(), &st) != 0)
            error = std::rename(partial.c_str(), path.c_str()) == 0 ? 0 : errno;
    }
    std::remove(partial.c_str());
    return error;
}

bool CSqliteConnection::ApplyCollectionSettings()
{
    if (m_exclusive && !Execute("PRAGMA locking_mode = EXCLUSIVE"))
        return false;
    if (!Execute("PRAGMA journal_mode = WAL") || !Execute("PRAGMA synchronous = FULL"))
        return false;
    WatchFile();
    return true;
}

void CSqliteConnection::SetBusyTimeout(int milliseconds)
{
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

void CSqliteConnection::Close()
{
    if (Owner())
        Owner()->OnClosing();
    if (!m_db)
        return;
    while (m_depth > 0)
        Rollback();
    DropCachedStatements();
    // Without its locks the connection may believe itself the file's last
    // user: it must neither checkpoint from a log another program may have
    // removed nor remove a log by a name that may be another's by now.
    if (m_watch && CheckFileHold() != FileHold::held)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    UnwatchFile();
    // Statements that others still hold die with the connection.
    for (CSqliteStatement *stmt : m_statements)
        stmt->m_connection = nullptr;
    m_statements.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_exclusive = false;
    m_written.clear();
}

void CSqliteConnection::NoteWrite(void *self, int, const char *, const char *table, long long)
{
    auto *connection = static_cast<CSqliteConnection *>(self);
    std::string name(table ? table : "");
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    connection->m_written.insert(std::move(name));
}

void CSqliteConnection::AnnounceIfCommitted()
{
    // Outside a transaction the engine commits each statement by itself.
    if (!m_written.empty() && m_db && sqlite3_get_autocommit(m_db))
        AnnounceCommitted(m_written, false);
}

bool CSqliteConnection::Execute(const std::string &sql)
{
    if (!m_db)
        return Fail();
    if (!StatementMayRun())
        return false;
    const std::string text = quill::TranslateDialect(sql);
    Log(text);
    char *message = nullptr;
    if (sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        m_error = message ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
        StatementMayRun();
        return false;
    }
    AnnounceIfCommitted();
    return true;
}

std::unique_ptr<CDbStatement> CSqliteConnection::Prepare(const std::string &sql)
{
    if (!m_db) {
        Fail();
        return nullptr;
    }
    const std::string text = quill::TranslateDialect(sql);
    Log(text);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK || !stmt) {
        if (stmt)
            sqlite3_finalize(stmt);
        else if (sqlite3_errcode(m_db) == SQLITE_OK)
            m_error = "empty statement";
        if (sqlite3_errcode(m_db) != SQLITE_OK)
            Fail();
        return nullptr;
    }
    return std::make_unique<CSqliteStatement>(stmt, true, this);
}

bool CSqliteConnection::TableExists(const std::string &table)
{
    return QueryValue("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {table})
               .AsInt() > 0;
}

bool CSqliteConnection::ColumnExists(const std::string &table, const std::string &column)
{
    return QueryValue("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE", {table, column})
               .AsInt() > 0;
}

bool CSqliteConnection::StatementMayRun()
{
    if (m_depth == 0 || !m_db)
        return true;
    if (m_lost)
        return false;
    if (!sqlite3_get_autocommit(m_db))
        return true;
    m_lost = true;
    m_written.clear();
    m_error = sqlite3_errcode(m_db) != SQLITE_OK ? sqlite3_errmsg(m_db) : "the transaction was rolled back";
    return false;
}

bool CSqliteConnection::Begin()
{
    if (!m_db)
        return Fail();
    if (m_depth == 0 && m_watch && !KeepHold())
        return false;
    const bool ok = m_depth == 0 ? Execute("BEGIN IMMEDIATE") : Execute("SAVEPOINT level" + std::to_string(m_depth));
    if (ok)
        ++m_depth;
    return ok;
}

bool CSqliteConnection::Commit()
{
    if (m_depth <= 0)
        return false;
    if (!StatementMayRun()) {
        // Nothing is left to commit; the levels unwind without statements.
        if (--m_depth == 0)
            m_lost = false;
        return false;
    }
    --m_depth;
    if (m_depth > 0)
        return Execute("RELEASE level" + std::to_string(m_depth));
    if (Execute("COMMIT"))
        return true;
    // A failed commit leaves the transaction open: undo it so the file stays
    // as it was.
    const std::string error = m_error;
    m_written.clear();
    Execute("ROLLBACK");
    m_error = error;
    return false;
}

void CSqliteConnection::Rollback()
{
    if (m_depth <= 0)
        return;
    const std::string error = m_error;
    if (!StatementMayRun()) {
        // The engine has undone the transaction already.
        if (--m_depth == 0) {
            m_lost = false;
            ResetCachedStatements();
        }
        m_error = error;
        return;
    }
    --m_depth;
    if (m_depth > 0) {
        const std::string name = "level" + std::to_string(m_depth);
        Execute("ROLLBACK TO " + name);
        Execute("RELEASE " + name);
    } else {
        // Cached statements may hold the read transaction; reset them first.
        ResetCachedStatements();
        m_written.clear();
        Execute("ROLLBACK");
    }
    m_error = error;
}

int64_t CSqliteConnection::LastInsertRowid() { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }
int CSqliteConnection::Changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

// --- Keeping hold of the file ----------------------------------------------

namespace {

// Every connection that watches its file, for IsDatabaseFileInUse (which
// image and file readers may call from any thread).
std::mutex g_watchedMutex;
std::vector<const CSqliteConnection *> g_watched;

} // namespace

CSqliteConnection::FileIdentity CSqliteConnection::Identify(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::string CSqliteConnection::CompanionPath(const std::string &path, int file)
{
    switch (file) {
    case fileLog: return path + "-wal";
    case fileShared: return path + "-shm";
    default: return path;
    }
}

// The kernel lists every lock with its owner's process id and the file's
// device and inode; a lock the process holds never conflicts with its own
// requests, so asking for a conflicting lock could not tell.
bool CSqliteConnection::HoldsLockOn(const FileIdentity &file) const
{
    std::ifstream locks("/proc/locks");
    if (!locks)
        return false;
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(static_cast<dev_t>(file.device)),
                  minor(static_cast<dev_t>(file.device)), static_cast<unsigned long long>(file.inode));
    const std::string pid = std::to_string(::getpid());
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string id, kind, mode, access, owner, where;
        fields >> id >> kind;
        if (kind == "->") // a request waiting for the lock, not a lock held
            continue;
        fields >> mode >> access >> owner >> where;
        if (kind == "POSIX" && owner == pid && where == wanted)
            return true;
    }
    return false;
}

void CSqliteConnection::WatchFile()
{
    UnwatchFile();
    if (!m_db || sqlite3_db_readonly(m_db, "main") != 0)
        return;
    // A read opens the log and takes the locks the connection keeps.
    if (QueryValue("PRAGMA journal_mode").AsText() != "wal" || !Execute("SELECT count(*) FROM sqlite_master"))
        return;
    for (int file = 0; file < fileCount; ++file)
        m_files[file] = Identify(CompanionPath(m_path, file));
    if (!m_files[fileDatabase].present)
        return;
    // Where the kernel's list cannot show the lock just taken (no /proc, a
    // file system that lists other identities), only the files are compared.
    m_watchLocks = HoldsLockOn(m_files[fileDatabase]);
    m_watch = true;
    std::lock_guard<std::mutex> guard(g_watchedMutex);
    g_watched.push_back(this);
}

void CSqliteConnection::UnwatchFile()
{
    if (!m_watch)
        return;
    m_watch = m_watchLocks = false;
    std::lock_guard<std::mutex> guard(g_watchedMutex);
    g_watched.erase(std::remove(g_watched.begin(), g_watched.end(), this), g_watched.end());
}

CSqliteConnection::FileHold CSqliteConnection::CheckFileHold() const
{
    if (!m_watch)
        return FileHold::held;
    if (Identify(m_path) != m_files[fileDatabase])
        return FileHold::fileReplaced;
    for (const int file : {fileLog, fileShared})
        if (m_files[file].present && Identify(CompanionPath(m_path, file)) != m_files[file])
            return FileHold::logReplaced;
    if (m_watchLocks && !HoldsLockOn(m_files[fileDatabase]))
        return FileHold::locksLost;
    return FileHold::held;
}

bool CSqliteConnection::IsDatabaseFileInUse(const std::string &path)
{
    const FileIdentity wanted = Identify(path);
    std::lock_guard<std::mutex> guard(g_watchedMutex);
    for (const CSqliteConnection *db : g_watched) {
        for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
            const std::string name = db->m_path + suffix;
            if (path == name)
                return true;
            if (wanted.present && Identify(name) == wanted)
                return true;
        }
    }
    return false;
}

bool CSqliteConnection::KeepHold()
{
    const FileHold hold = CheckFileHold();
    if (hold == FileHold::held)
        return true;
    if (hold == FileHold::fileReplaced) {
        // Opening the name again would write into another file.
        m_error = "the file was replaced or removed by another program";
        OnHoldLost(hold, false);
        return false;
    }
    const bool reopened = Reopen();
    OnHoldLost(hold, reopened);
    return reopened;
}

bool CSqliteConnection::Reopen()
{
    // Only between statements: one that is stepping reads the old file.
    int statements = 0;
    for (sqlite3_stmt *s = sqlite3_next_stmt(m_db, nullptr); s; s = sqlite3_next_stmt(m_db, s)) {
        ++statements;
        if (sqlite3_stmt_busy(s)) {
            m_error = "the file cannot be opened again while a statement reads it";
            return false;
        }
    }
    std::vector<std::pair<CSqliteStatement *, std::string>> texts;
    for (CSqliteStatement *stmt : m_statements)
        if (stmt->m_stmt)
            texts.emplace_back(stmt, sqlite3_sql(stmt->m_stmt));
    if (static_cast<int>(texts.size()) != statements) {
        m_error = "the file cannot be opened again while statements of others use it";
        return false;
    }
    // The old handle goes first: the engine shares one view of a file's
    // locks among a process's connections, so a new connection opened beside
    // the old one would not take the locks again. It closes without a
    // checkpoint, and so without removing the log by name.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (auto &entry : texts) {
        sqlite3_finalize(entry.first->m_stmt);
        entry.first->m_stmt = nullptr;
    }
    UnwatchFile();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    // The file was there a moment ago; it is never made anew.
    if (!OpenEngine(m_path, m_flags & ~SQLITE_OPEN_CREATE, m_db, m_error))
        return false;
    sqlite3_update_hook(m_db, NoteWrite, this);
    // The statements keep their objects (record sets hold them); one the
    // file no longer accepts stays empty and fails when run.
    for (auto &entry : texts) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, entry.second.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
            entry.first->m_stmt = stmt;
        else
            sqlite3_finalize(stmt);
    }
    if (ApplyCollectionSettings() && m_watch)
        return true;
    const std::string error = m_watch ? m_error : "the file could not be taken again";
    UnwatchFile();
    for (auto &entry : texts) {
        sqlite3_finalize(entry.first->m_stmt);
        entry.first->m_stmt = nullptr;
    }
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_error = error;
    return false;
}

std::string CSqliteConnection::ContentStamp()
{
    // Rows this connection changed, and the count of commits by others.
    const CDbValue changes = QueryValue("SELECT total_changes() || ' ' || data_version FROM pragma_data_version");
    return changes.IsNull() ? std::string() : changes.AsText();
}

#include "db/DbConnection.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "db/SqlDialect.h"

CDbStatement::~CDbStatement()
{
    if (m_owned)
        sqlite3_finalize(m_stmt);
}

void CDbStatement::Bind(int index, const CDbValue &value)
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

void CDbStatement::BindNull(int index) { sqlite3_bind_null(m_stmt, index); }
void CDbStatement::BindInt(int index, int64_t value) { sqlite3_bind_int64(m_stmt, index, value); }

void CDbStatement::BindText(int index, const std::string &value)
{
    sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void CDbStatement::BindAll(std::initializer_list<CDbValue> values)
{
    int i = 1;
    for (const CDbValue &v : values)
        Bind(i++, v);
}

bool CDbStatement::Step()
{
    if (m_connection && !m_connection->StatementMayRun()) {
        m_failed = true;
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    m_failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    if (m_failed && m_connection)
        m_connection->StatementMayRun(); // notices a transaction the error ended
    return rc == SQLITE_ROW;
}

void CDbStatement::Reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_failed = false;
}

int CDbStatement::ColumnCount() const { return sqlite3_column_count(m_stmt); }

std::string CDbStatement::ColumnName(int col) const
{
    const char *name = sqlite3_column_name(m_stmt, col);
    return name ? name : "";
}

std::string CDbStatement::ColumnDeclType(int col) const
{
    const char *type = sqlite3_column_decltype(m_stmt, col);
    return type ? type : "";
}

bool CDbStatement::IsNull(int col) const { return sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }
int64_t CDbStatement::GetInt(int col) const { return sqlite3_column_int64(m_stmt, col); }
double CDbStatement::GetReal(int col) const { return sqlite3_column_double(m_stmt, col); }

std::string CDbStatement::GetText(int col) const
{
    const unsigned char *text = sqlite3_column_text(m_stmt, col);
    if (!text)
        return {};
    return std::string(reinterpret_cast<const char *>(text), static_cast<size_t>(sqlite3_column_bytes(m_stmt, col)));
}

CDbValue CDbStatement::GetValue(int col) const
{
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return CDbValue(static_cast<long long>(GetInt(col)));
    case SQLITE_FLOAT: return CDbValue(GetReal(col));
    default: return CDbValue(GetText(col));
    }
}

CDbStatementScope::~CDbStatementScope()
{
    if (m_stmt)
        m_stmt->Reset();
}

CDbConnection::CDbConnection() = default;

CDbConnection::~CDbConnection() { Close(); }

bool CDbConnection::Fail()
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

bool CDbConnection::OpenHandle(const std::string &path, int flags)
{
    Close();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        m_error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return false;
    }
    if (!SetDefensiveOptions(db)) {
        m_error = "the engine does not support the safety options every connection needs";
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    m_path = path;
    sqlite3_extended_result_codes(m_db, 0);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    quill::InstallDialect(m_db);
    return true;
}

bool CDbConnection::Open(const std::string &path, OpenMode mode, bool readOnly, bool create)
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

CDbConnection::LockResult CDbConnection::TakeExclusiveLock()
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

CDbConnection::LockResult CDbConnection::OpenLocked(const std::string &path)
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

bool CDbConnection::IsFileInUse(const std::string &path)
{
    CDbConnection probe;
    return probe.OpenLocked(path) == lockBusy;
}

int CDbConnection::BackupTo(const std::string &path)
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
        CDbConnection target;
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

bool CDbConnection::ApplyCollectionSettings()
{
    if (m_exclusive && !Execute("PRAGMA locking_mode = EXCLUSIVE"))
        return false;
    return Execute("PRAGMA journal_mode = WAL") && Execute("PRAGMA synchronous = FULL");
}

void CDbConnection::SetBusyTimeout(int milliseconds)
{
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

void CDbConnection::Close()
{
    OnClosing();
    if (!m_db)
        return;
    while (m_depth > 0)
        Rollback();
    m_cache.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_exclusive = false;
}

bool CDbConnection::Execute(const std::string &sql)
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
    return true;
}

CDbStatement *CDbConnection::Cached(const std::string &sql)
{
    auto it = m_cache.find(sql);
    if (it != m_cache.end())
        return it->second.get();
    std::unique_ptr<CDbStatement> stmt = Prepare(sql);
    if (!stmt)
        return nullptr;
    CDbStatement *raw = stmt.get();
    m_cache.emplace(sql, std::move(stmt));
    return raw;
}

std::unique_ptr<CDbStatement> CDbConnection::Prepare(const std::string &sql)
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
    return std::make_unique<CDbStatement>(stmt, true, this);
}

CDbValue CDbConnection::QueryValue(const std::string &sql, std::initializer_list<CDbValue> params)
{
    CDbStatementScope stmt(Cached(sql));
    if (!stmt)
        return {};
    stmt->BindAll(params);
    if (stmt->Step())
        return stmt->GetValue(0);
    if (stmt->Failed())
        Fail();
    return {};
}

bool CDbConnection::TableExists(const std::string &table)
{
    return QueryValue("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {table})
               .AsInt() > 0;
}

bool CDbConnection::ColumnExists(const std::string &table, const std::string &column)
{
    return QueryValue("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE", {table, column})
               .AsInt() > 0;
}

bool CDbConnection::StatementMayRun()
{
    if (m_depth == 0 || !m_db)
        return true;
    if (m_lost)
        return false;
    if (!sqlite3_get_autocommit(m_db))
        return true;
    m_lost = true;
    m_error = sqlite3_errcode(m_db) != SQLITE_OK ? sqlite3_errmsg(m_db) : "the transaction was rolled back";
    return false;
}

bool CDbConnection::Begin()
{
    if (!m_db)
        return Fail();
    const bool ok = m_depth == 0 ? Execute("BEGIN IMMEDIATE")
                                 : Execute("SAVEPOINT level" + std::to_string(m_depth));
    if (ok)
        ++m_depth;
    return ok;
}

bool CDbConnection::Commit()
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
    Execute("ROLLBACK");
    m_error = error;
    return false;
}

void CDbConnection::Rollback()
{
    if (m_depth <= 0)
        return;
    const std::string error = m_error;
    if (!StatementMayRun()) {
        // The engine has undone the transaction already.
        if (--m_depth == 0) {
            m_lost = false;
            for (auto &entry : m_cache)
                entry.second->Reset();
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
        for (auto &entry : m_cache)
            entry.second->Reset();
        Execute("ROLLBACK");
    }
    m_error = error;
}

int64_t CDbConnection::LastInsertRowid() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }
int CDbConnection::Changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

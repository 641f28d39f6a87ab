#include "db/DbConnection.h"

#include <sqlite3.h>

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
    const int rc = sqlite3_step(m_stmt);
    m_failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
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

bool CDbConnection::Open(const std::string &path, OpenMode mode, bool readOnly, bool create)
{
    Close();
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create && !readOnly)
        flags |= SQLITE_OPEN_CREATE;
    flags |= SQLITE_OPEN_NOMUTEX;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        m_error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    m_path = path;
    m_exclusive = mode == openExclusive;
    sqlite3_extended_result_codes(m_db, 0);
    sqlite3_busy_timeout(m_db, 5000);
    quill::InstallDialect(m_db);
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
    const std::string text = quill::TranslateDialect(sql);
    Log(text);
    char *message = nullptr;
    if (sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        m_error = message ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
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
    return std::make_unique<CDbStatement>(stmt, true);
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

// The backend interface: one connection to a collection's engine, whatever
// the engine (a SQLite file, a PostgreSQL server). Statements are written in
// the collection's dialect (SqlDialect.h) and each engine translates them;
// statements are cached prepared; transactions nest; a commit announces the
// tables it changed to the connection's owner.
//
// Errors: calls answer bool, a null statement or an empty value, and the
// engine's description of the last failure is GetErrorText(). Only the
// reading helpers that loop over rows for callers (readers, the bulk visits
// of record sets) raise CDbException, and the operation that called them
// catches it and answers false; nothing else leaves this layer as an
// exception. Only the engines' own files (SqliteConnection.*, PgConnection.*)
// call an engine's functions.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "db/DbValue.h"

// An engine error that an operation lets pass to its caller.
class CDbException : public std::runtime_error {
public:
    explicit CDbException(const std::string &what) : std::runtime_error(what) {}
};

class CDbStatement {
public:
    virtual ~CDbStatement() = default;
    CDbStatement(const CDbStatement &) = delete;
    CDbStatement &operator=(const CDbStatement &) = delete;

    // Binding is by position from 1.
    virtual void Bind(int index, const CDbValue &value) = 0;
    virtual void BindNull(int index) = 0;
    virtual void BindInt(int index, int64_t value) = 0;
    virtual void BindText(int index, const std::string &value) = 0;
    void BindAll(std::initializer_list<CDbValue> values);

    // True while a row is available; false at the end or on an error
    // (see Failed()).
    virtual bool Step() = 0;
    bool Failed() const { return m_failed; }
    virtual void Reset() = 0;

    virtual int ColumnCount() const = 0;
    virtual std::string ColumnName(int col) const = 0;
    // The column's declared type where the engine knows one, else empty.
    virtual std::string ColumnDeclType(int col) const = 0;
    virtual bool IsNull(int col) const = 0;
    virtual int64_t GetInt(int col) const = 0;
    virtual double GetReal(int col) const = 0;
    virtual std::string GetText(int col) const = 0;
    virtual CDbValue GetValue(int col) const = 0;

protected:
    CDbStatement() = default;
    bool m_failed = false;
};

// Resets a cached statement when the scope ends, so that it never keeps a
// read transaction open.
class CDbStatementScope {
public:
    explicit CDbStatementScope(CDbStatement *stmt) : m_stmt(stmt) {}
    ~CDbStatementScope();
    CDbStatementScope(const CDbStatementScope &) = delete;
    CDbStatementScope &operator=(const CDbStatementScope &) = delete;
    CDbStatement *operator->() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    CDbStatement *get() const { return m_stmt; }

private:
    CDbStatement *m_stmt;
};

// The tables a committed transaction wrote, by their names in lower case.
using DbChangedTables = std::set<std::string>;

class CDbConnection;

// What a connection tells the one that owns it (the open collection).
class IDbConnectionOwner {
public:
    // Why a connection found its hold on the collection lost before a write.
    enum class FileHold { held, locksLost, logReplaced, fileReplaced };

    virtual ~IDbConnectionOwner() = default;
    // Before the statements are finalized (closing, reopening): whatever
    // keeps statements of the connection lets go of them.
    virtual void OnClosing() {}
    // The hold was lost (why) and the connection opened the collection again
    // (reopened), or refused the write (GetErrorText() says why).
    virtual void OnHoldLost(FileHold why, bool reopened)
    {
        (void)why;
        (void)reopened;
    }
    // A transaction committed with changes to these tables: one of this
    // connection's (elsewhere false), or one another program committed on
    // the same collection (elsewhere true, on engines that can tell). Called
    // after the outermost commit, never inside a transaction.
    virtual void OnCommitted(const DbChangedTables &tables, bool elsewhere)
    {
        (void)tables;
        (void)elsewhere;
    }
};

class CDbConnection {
public:
    enum class Engine { sqlite, postgresql };
    enum OpenMode { openShared, openExclusive };
    using FileHold = IDbConnectionOwner::FileHold;

    virtual ~CDbConnection() = default;
    CDbConnection(const CDbConnection &) = delete;
    CDbConnection &operator=(const CDbConnection &) = delete;

    virtual Engine GetEngine() const = 0;
    // Opens an existing collection (a file path or a server address); never
    // creates one unless `create` is set.
    virtual bool Open(const std::string &address, OpenMode mode = openShared, bool readOnly = false,
                      bool create = false) = 0;
    // Closing tells the owner first (OnClosing) and finalizes every statement.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The file path or the server address the connection was opened on.
    const std::string &GetPath() const { return m_path; }
    bool IsExclusive() const { return m_exclusive; }
    // Journal, locking and notification settings of a collection, applied
    // once the collection is known to be one (it may write to it).
    virtual bool ApplyCollectionSettings() = 0;
    // How long a statement waits for another connection's lock.
    virtual void SetBusyTimeout(int milliseconds) = 0;

    // Where closing, lost holds and commits are told; null for nobody.
    void SetOwner(IDbConnectionOwner *owner) { m_owner = owner; }

    // The engine's description of the last error.
    const std::string &GetErrorText() const { return m_error; }
    void SetErrorText(const std::string &text) { m_error = text; }
    // Takes the engine's current error message as the last error (after a
    // lost transaction, the error that lost it stays).
    virtual void RecordError() = 0;

    // Runs statements that return no rows (dialect translated). False on an
    // error, whose text GetErrorText() gives.
    virtual bool Execute(const std::string &sql) = 0;
    // Cached prepared statement for the text, or null on an error. Callers
    // reset it when done (CDbStatementScope).
    CDbStatement *Cached(const std::string &sql);
    // A statement of its own, for one-off and user-typed statements.
    virtual std::unique_ptr<CDbStatement> Prepare(const std::string &sql) = 0;

    // First column of the first row, or a null value.
    CDbValue QueryValue(const std::string &sql, std::initializer_list<CDbValue> params = {});
    virtual bool TableExists(const std::string &table) = 0;
    virtual bool ColumnExists(const std::string &table, const std::string &column) = 0;

    // Nested transactions: the outermost is BEGIN/COMMIT, inner ones are
    // savepoints. Rollback of an inner level undoes only that level.
    //
    // An engine may roll the whole transaction back by itself on some errors
    // (disk full, I/O error, out of memory, a lost server). From then on
    // every statement of the connection fails, and every Commit, until the
    // outermost level has been rolled back: the rest of the operation never
    // runs outside a transaction, committing alone what it was meant to
    // commit together.
    virtual bool Begin() = 0;
    virtual bool Commit() = 0;
    virtual void Rollback() = 0;
    int TransactionDepth() const { return m_depth; }
    bool TransactionLost() const { return m_lost; }
    // For the statements: false when the transaction has been lost. Notices
    // a loss the engine has not reported yet.
    virtual bool StatementMayRun() = 0;
    // A text that changes after every row this connection writes and every
    // commit of another program; empty when the engine cannot say.
    virtual std::string ContentStamp() = 0;

    // The id the last insert of this connection gave its row.
    virtual int64_t LastInsertRowid() = 0;
    // Rows the last write statement changed.
    virtual int Changes() const = 0;

    // Changes other programs commit on the same collection, for engines that
    // hear of them (a server): a descriptor that becomes readable when news
    // arrives (-1: none), and the poll that reads it and tells the owner
    // (OnCommitted with elsewhere set). Never called inside a transaction.
    virtual int NotificationSocket() const { return -1; }
    virtual void PollNotifications() {}

    // Every statement text prepared is passed here (tests, diagnostics).
    void SetStatementLog(std::function<void(const std::string &)> log) { m_log = std::move(log); }

protected:
    CDbConnection() = default;
    void Log(const std::string &sql) const
    {
        if (m_log)
            m_log(sql);
    }
    IDbConnectionOwner *Owner() const { return m_owner; }
    // Tells the owner of the tables a commit changed, and forgets them.
    void AnnounceCommitted(DbChangedTables &tables, bool elsewhere);
    // The cached statements: reset so that none holds a read transaction,
    // or dropped when the connection closes.
    void ResetCachedStatements();
    void DropCachedStatements() { m_cache.clear(); }

    std::string m_path;
    std::string m_error;
    bool m_exclusive = false;
    int m_depth = 0;
    bool m_lost = false; // the engine left the open transaction by itself

private:
    IDbConnectionOwner *m_owner = nullptr;
    std::function<void(const std::string &)> m_log;
    std::unordered_map<std::string, std::unique_ptr<CDbStatement>> m_cache;
};

// Runs a block as one transaction: rolled back unless Commit() is called.
class CDbTransaction {
public:
    explicit CDbTransaction(CDbConnection &db) : m_db(db), m_active(db.Begin()) {}
    ~CDbTransaction()
    {
        if (m_active)
            m_db.Rollback();
    }
    CDbTransaction(const CDbTransaction &) = delete;
    CDbTransaction &operator=(const CDbTransaction &) = delete;
    bool IsActive() const { return m_active; }
    bool Commit()
    {
        if (!m_active)
            return false;
        m_active = false;
        return m_db.Commit();
    }

private:
    CDbConnection &m_db;
    bool m_active;
};

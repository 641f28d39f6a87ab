// A thin layer over one SQLite connection: opening shared or exclusive,
// statements translated from the collection's dialect and cached prepared,
// nested transactions, and the engine's error text.
//
// Errors: calls answer bool, a null statement or an empty value, and the
// engine's description of the last failure is GetErrorText(). Only the
// reading helpers that loop over rows for callers (readers, the bulk visits
// of record sets) raise CDbException, and the operation that called them
// catches it and answers false; nothing else leaves this layer as an
// exception. Only this layer calls the engine's functions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "db/DbValue.h"

struct sqlite3;
struct sqlite3_stmt;

// An engine error that an operation lets pass to its caller.
class CDbException : public std::runtime_error {
public:
    explicit CDbException(const std::string &what) : std::runtime_error(what) {}
};

class CDbConnection;

class CDbStatement {
public:
    // A statement of a connection refuses to run once the engine has rolled
    // back the connection's transaction by itself (see CDbConnection), and
    // is prepared again when the connection reopens its file.
    CDbStatement(sqlite3_stmt *stmt, bool owned, CDbConnection *connection = nullptr);
    ~CDbStatement();
    CDbStatement(const CDbStatement &) = delete;
    CDbStatement &operator=(const CDbStatement &) = delete;

    // Binding is by position from 1.
    void Bind(int index, const CDbValue &value);
    void BindNull(int index);
    void BindInt(int index, int64_t value);
    void BindText(int index, const std::string &value);
    void BindAll(std::initializer_list<CDbValue> values);

    // True while a row is available; false at the end or on an error
    // (see Failed()).
    bool Step();
    bool Failed() const { return m_failed; }
    void Reset();

    int ColumnCount() const;
    std::string ColumnName(int col) const;
    std::string ColumnDeclType(int col) const;
    bool IsNull(int col) const;
    int64_t GetInt(int col) const;
    double GetReal(int col) const;
    std::string GetText(int col) const;
    CDbValue GetValue(int col) const;
    sqlite3_stmt *Handle() const { return m_stmt; }

private:
    friend class CDbConnection;
    sqlite3_stmt *m_stmt; // null once its connection could not prepare it again
    bool m_owned;
    CDbConnection *m_connection;
    bool m_failed = false;
};

// Resets a cached statement when the scope ends, so that it never keeps a
// read transaction open.
class CDbStatementScope {
public:
    explicit CDbStatementScope(CDbStatement *stmt) : m_stmt(stmt) {}
    ~CDbStatementScope();
    CDbStatement *operator->() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    CDbStatement *get() const { return m_stmt; }

private:
    CDbStatement *m_stmt;
};

class CDbConnection {
public:
    enum OpenMode { openShared, openExclusive };

    CDbConnection();
    virtual ~CDbConnection();
    CDbConnection(const CDbConnection &) = delete;
    CDbConnection &operator=(const CDbConnection &) = delete;

    // Opens an existing file; never creates one unless `create` is set. Every
    // connection is defensive: the schema cannot be written to directly, the
    // file's schema is not trusted to call functions with side effects, and
    // no FTS3 tokenizer can be installed from SQL.
    bool Open(const std::string &path, OpenMode mode = openShared, bool readOnly = false, bool create = false);
    // Closing finalizes every statement of the connection; whatever keeps
    // statements of its own lets go of them first (OnClosing).
    void Close();

    // Takes the file for this connection alone and keeps it until closed:
    // no other connection, in this process or another, can read or write it
    // meanwhile. lockBusy: another connection holds the file (waited for a
    // short while); lockFailed: any other error (GetErrorText()).
    enum LockResult { lockTaken, lockBusy, lockFailed };
    LockResult TakeExclusiveLock();
    // Opens an existing file read-write and takes it alone, without reading
    // anything first (a file held by another connection may not be readable
    // at all). Closed again unless the result is lockTaken.
    LockResult OpenLocked(const std::string &path);
    // Whether any connection (of this process or another) holds the file at
    // `path`, found by trying to take its exclusive lock. False for a missing
    // file or one that is no database.
    static bool IsFileInUse(const std::string &path);
    // Copies the open database, including changes still in its write-ahead
    // log, into a new file at `path`. 0, or the system error number (EEXIST
    // when the file exists); a copy that fails or is cut short leaves no
    // file at `path`.
    int BackupTo(const std::string &path);
    // Journal and locking settings of a collection: write-ahead log, full
    // sync, and the exclusive lock when opened exclusive. Called once the
    // file is known to be a collection, since it writes to the file.
    bool ApplyCollectionSettings();
    bool IsOpen() const { return m_db != nullptr; }
    // How long a statement waits for another connection's lock.
    void SetBusyTimeout(int milliseconds);
    const std::string &GetPath() const { return m_path; }
    bool IsExclusive() const { return m_exclusive; }
    sqlite3 *Handle() const { return m_db; }

    // The engine's description of the last error.
    const std::string &GetErrorText() const { return m_error; }
    void SetErrorText(const std::string &text) { m_error = text; }
    // Takes the engine's current error message as the last error (after a
    // lost transaction, the error that lost it stays).
    void RecordError()
    {
        if (!m_lost)
            Fail();
    }

    // Runs statements that return no rows (dialect translated). False on an
    // error, whose text GetErrorText() gives.
    bool Execute(const std::string &sql);
    // Cached prepared statement for the text, or null on an error. Callers
    // reset it when done (CDbStatementScope).
    CDbStatement *Cached(const std::string &sql);
    // A statement of its own, for one-off and user-typed statements.
    std::unique_ptr<CDbStatement> Prepare(const std::string &sql);

    // First column of the first row, or a null value.
    CDbValue QueryValue(const std::string &sql, std::initializer_list<CDbValue> params = {});
    bool TableExists(const std::string &table);
    bool ColumnExists(const std::string &table, const std::string &column);

    // Nested transactions: the outermost is BEGIN/COMMIT, inner ones are
    // savepoints. Rollback of an inner level undoes only that level.
    //
    // The engine rolls the whole transaction back by itself on some errors
    // (disk full, I/O error, out of memory, some busy cases). From then on
    // every statement of the connection fails, and every Commit, until the
    // outermost level has been rolled back: the rest of the operation never
    // runs outside a transaction, committing alone what it was meant to
    // commit together.
    bool Begin();
    bool Commit();
    void Rollback();
    int TransactionDepth() const { return m_depth; }
    bool TransactionLost() const { return m_lost; }
    // For the statements: false when the transaction has been lost. Notices
    // a loss the engine has not reported yet.
    bool StatementMayRun();

    int64_t LastInsertRowid() const;
    int Changes() const;

    // Every statement text prepared is passed here (tests, diagnostics).
    void SetStatementLog(std::function<void(const std::string &)> log) { m_log = std::move(log); }

    // --- Keeping hold of the file -------------------------------------------
    // The engine's locks on a file belong to the process and are all dropped
    // when any descriptor of the file in the process is closed, even one
    // that merely read it. Another program then believes it is the file's
    // last user: it may rebuild the shared memory or checkpoint and remove
    // the write-ahead log this connection still writes into, losing what is
    // written there. Once ApplyCollectionSettings() has put the file in its
    // collection settings, the connection watches it: before every write
    // transaction (the outermost Begin) it checks that the file, its log and
    // shared memory are the ones it opened and that the process still holds
    // its lock. If not, it opens the file again (neither checkpointing from
    // nor removing the old log, which may be another program's by now),
    // prepares its statements again and goes on; a file replaced or removed
    // as a whole is not reopened and the write fails. Either way OnHoldLost
    // tells the derived connection.
    enum class FileHold { held, locksLost, logReplaced, fileReplaced };
    FileHold CheckFileHold() const;
    bool IsWatchingFile() const { return m_watch; }
    // Whether `path` names the database file, write-ahead log, shared memory
    // or journal of a connection open in this process: such a file must
    // never be opened outside this layer, since closing it drops the locks.
    // Only looks at names and file identities; opens nothing.
    static bool IsDatabaseFileInUse(const std::string &path);

protected:
    // Called by Close() (and so by Open()) before the statements are
    // finalized; a derived connection drops what holds them.
    virtual void OnClosing() {}
    // The connection found its hold on the file lost (why) before a write
    // and opened the file again (reopened), or refused the write
    // (GetErrorText() says why).
    virtual void OnHoldLost(FileHold why, bool reopened)
    {
        (void)why;
        (void)reopened;
    }

private:
    friend class CDbStatement;
    struct FileIdentity {
        bool present = false;
        uint64_t device = 0, inode = 0;
        bool operator==(const FileIdentity &) const = default;
    };
    static FileIdentity Identify(const std::string &path);
    enum { fileDatabase, fileLog, fileShared, fileCount };
    static std::string CompanionPath(const std::string &path, int file);
    bool HoldsLockOn(const FileIdentity &file) const;
    void WatchFile();
    void UnwatchFile();
    bool KeepHold();
    bool Reopen();

    bool Fail(); // records the engine's error text, returns false
    bool OpenHandle(const std::string &path, int flags);
    static bool OpenEngine(const std::string &path, int flags, sqlite3 *&db, std::string &error);
    void Log(const std::string &sql) const
    {
        if (m_log)
            m_log(sql);
    }

    sqlite3 *m_db = nullptr;
    std::string m_path;
    std::string m_error;
    bool m_exclusive = false;
    int m_depth = 0;
    bool m_lost = false; // the engine left the open transaction by itself
    int m_flags = 0;       // how the file was opened, for opening it again
    bool m_watch = false;  // the file's hold is checked before writes
    bool m_watchLocks = false; // ... including the process's lock on it
    FileIdentity m_files[fileCount];
    std::unordered_set<CDbStatement *> m_statements; // every statement of the connection
    std::unordered_map<std::string, std::unique_ptr<CDbStatement>> m_cache;
    std::function<void(const std::string &)> m_log;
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

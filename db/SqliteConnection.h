// The SQLite engine behind the backend interface: one connection to a
// collection file, opened shared or exclusive, with the file watched so that
// another program's actions on it never make this one write into a log that
// is no longer the file's.
//
// Errors: as the backend interface (DbConnection.h); only this file's
// implementation calls the engine's functions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "db/DbConnection.h"

struct sqlite3;
struct sqlite3_stmt;

class CSqliteConnection;

class CSqliteStatement : public CDbStatement {
public:
    // A statement of a connection refuses to run once the engine has rolled
    // back the connection's transaction by itself (see CSqliteConnection),
    // and is prepared again when the connection reopens its file.
    CSqliteStatement(sqlite3_stmt *stmt, bool owned, CSqliteConnection *connection = nullptr);
    ~CSqliteStatement() override;

    void Bind(int index, const CDbValue &value) override;
    void BindNull(int index) override;
    void BindInt(int index, int64_t value) override;
    void BindText(int index, const std::string &value) override;
    bool Step() override;
    void Reset() override;
    int ColumnCount() const override;
    std::string ColumnName(int col) const override;
    std::string ColumnDeclType(int col) const override;
    bool IsNull(int col) const override;
    int64_t GetInt(int col) const override;
    double GetReal(int col) const override;
    std::string GetText(int col) const override;
    CDbValue GetValue(int col) const override;
    sqlite3_stmt *Handle() const { return m_stmt; }

private:
    friend class CSqliteConnection;
    sqlite3_stmt *m_stmt; // null once its connection could not prepare it again
    bool m_owned;
    CSqliteConnection *m_connection;
};

class CSqliteConnection : public CDbConnection {
public:
    CSqliteConnection();
    ~CSqliteConnection() override;

    Engine GetEngine() const override { return Engine::sqlite; }
    // Opens an existing file; never creates one unless `create` is set. Every
    // connection is defensive: the schema cannot be written to directly, the
    // file's schema is not trusted to call functions with side effects, and
    // no FTS3 tokenizer can be installed from SQL.
    bool Open(const std::string &path, OpenMode mode = openShared, bool readOnly = false, bool create = false) override;
    // Closing finalizes every statement of the connection; the owner lets go
    // of statements of its own first (OnClosing).
    void Close() override;
    bool IsOpen() const override { return m_db != nullptr; }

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
    // Write-ahead log, full sync, and the exclusive lock when opened
    // exclusive. Called once the file is known to be a collection, since it
    // writes to the file.
    bool ApplyCollectionSettings() override;
    void SetBusyTimeout(int milliseconds) override;
    sqlite3 *Handle() const { return m_db; }

    void RecordError() override
    {
        if (!m_lost)
            Fail();
    }

    bool Execute(const std::string &sql) override;
    std::unique_ptr<CDbStatement> Prepare(const std::string &sql) override;
    bool TableExists(const std::string &table) override;
    bool ColumnExists(const std::string &table, const std::string &column) override;

    bool Begin() override;
    bool Commit() override;
    void Rollback() override;
    bool StatementMayRun() override;
    std::string ContentStamp() override;

    int64_t LastInsertRowid() override;
    int Changes() const override;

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
    // as a whole is not reopened and the write fails. Either way the owner
    // is told (OnHoldLost).
    FileHold CheckFileHold() const;
    bool IsWatchingFile() const { return m_watch; }
    // Whether `path` names the database file, write-ahead log, shared memory
    // or journal of a connection open in this process: such a file must
    // never be opened outside this layer, since closing it drops the locks.
    // Only looks at names and file identities; opens nothing.
    static bool IsDatabaseFileInUse(const std::string &path);

private:
    friend class CSqliteStatement;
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
    void OnHoldLost(FileHold why, bool reopened)
    {
        if (Owner())
            Owner()->OnHoldLost(why, reopened);
    }
    // The engine's update hook: every table a statement writes, kept until
    // the transaction commits (announced) or rolls back (forgotten).
    static void NoteWrite(void *self, int op, const char *database, const char *table, long long rowid);
    void AnnounceIfCommitted();

    bool Fail(); // records the engine's error text, returns false
    bool OpenHandle(const std::string &path, int flags);
    static bool OpenEngine(const std::string &path, int flags, sqlite3 *&db, std::string &error);

    sqlite3 *m_db = nullptr;
    int m_flags = 0;           // how the file was opened, for opening it again
    bool m_watch = false;      // the file's hold is checked before writes
    bool m_watchLocks = false; // ... including the process's lock on it
    FileIdentity m_files[fileCount];
    DbChangedTables m_written;                           // by the open transaction, or the last statement
    std::unordered_set<CSqliteStatement *> m_statements; // every statement of the connection
};

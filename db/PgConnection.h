// The PostgreSQL engine behind the backend interface: one connection to a
// collection held in a database on a server, by a libpq address
// ("postgresql://user@host:port/dbname"). The password comes from where
// libpq finds it (~/.pgpass, PGPASSWORD); an address that carries one is
// refused, so that it is never kept or shown.
//
// A statement that fails inside a transaction leaves the transaction unable
// to go on (the server's rule): every later statement fails until the level
// is rolled back; rolling back an inner level (a savepoint) recovers. A lost
// connection loses the transaction as the backend interface describes and is
// made again when the outermost level has been rolled back.
//
// Every commit that changed tables tells the other programs on the
// collection (NOTIFY quill_changes with the tables' names); the connection
// listens, and ReadNotifications() turns what others committed into the
// owner's OnCommitted(tables, elsewhere = true).
//
// Errors: as the backend interface (DbConnection.h); only this file's
// implementation calls libpq.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "db/DbConnection.h"

struct pg_conn;
struct pg_result;

class CPgConnection;

class CPgStatement : public CDbStatement {
public:
    ~CPgStatement() override;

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

private:
    friend class CPgConnection;
    CPgStatement(CPgConnection *connection, std::string name, std::string sql, int parameters, bool returnsRowid,
                 std::string writes, bool changesRows);
    unsigned ColumnType(int col) const;
    const pg_result *Shape() const; // the result, or the statement's description

    CPgConnection *m_connection; // null once the connection closed
    std::string m_name;          // of the prepared statement on the server
    std::string m_sql;           // the translated text
    int m_generation = 0;        // of the server session it was prepared in
    bool m_returnsRowid;
    bool m_changesRows;
    std::string m_writes;
    std::vector<std::optional<std::string>> m_params;
    pg_result *m_result = nullptr;
    mutable pg_result *m_description = nullptr;
    int m_row = -1;
};

class CPgConnection : public CDbConnection {
public:
    CPgConnection();
    ~CPgConnection() override;

    Engine GetEngine() const override { return Engine::postgresql; }
    // Connects to the server at the address. A new collection (`create`)
    // must be made in an empty database (CreateSchema); otherwise the
    // database must hold one. Read-only makes every transaction read-only.
    // Exclusive has the collection alone until Close: refused while another
    // program has it open, and other programs' opens are refused meanwhile.
    bool Open(const std::string &address, OpenMode mode = openShared, bool readOnly = false,
              bool create = false) override;
    void Close() override;
    bool IsOpen() const override { return m_conn != nullptr; }
    // Listens for the changes other programs commit.
    bool ApplyCollectionSettings() override;
    // How long a statement waits for a lock another program holds.
    void SetBusyTimeout(int milliseconds) override;
    void RecordError() override;

    bool Execute(const std::string &sql) override;
    std::unique_ptr<CDbStatement> Prepare(const std::string &sql) override;
    bool TableExists(const std::string &table) override;
    bool ColumnExists(const std::string &table, const std::string &column) override;

    // The outermost level waits until no other program writes the
    // collection, and keeps it until it ends.
    bool Begin() override;
    // An outermost level that only reads, of one moment of the collection,
    // without waiting for writers; ended by Commit or Rollback.
    bool BeginReading();
    bool Commit() override;
    void Rollback() override;
    bool StatementMayRun() override;

    int64_t LastInsertRowid() override { return m_lastRowid; }
    int Changes() const override { return m_changes; }

    // Makes the collection's tables, functions and counters in the open,
    // empty database, in one transaction.
    bool CreateSchema();
    // The socket the server's messages arrive on (to watch for reading), or
    // -1 when closed.
    int Socket() const;
    int NotificationSocket() const override { return Socket(); }
    // Reads what arrived from the server; changes other programs committed
    // go to the owner (OnCommitted with elsewhere set), outside any
    // transaction of this connection (kept until it ends). The tables told.
    DbChangedTables ReadNotifications();
    void PollNotifications() override { ReadNotifications(); }
    std::string ContentStamp() override;
    // Whether a result column is a Yes/No column of the collection (by the
    // table and column numbers the server gives).
    bool IsYesNoColumn(unsigned table, int column);
    // Whether the last failure was a unique index refusing a second equal
    // value (another program added the same name a moment before).
    bool LastErrorWasUniqueViolation() const { return m_uniqueViolation; }
    // Runs a statement at once, one the server cannot prepare (FETCH from a
    // cursor), and answers its rows to step through; null on an error.
    std::unique_ptr<CDbStatement> RunNow(const std::string &sql);
    // Runs a statement of the collection's own (maintenance, settings)
    // that the server takes only outside a transaction.
    bool ExecuteOutsideTransaction(const std::string &sql);

private:
    friend class CPgStatement;
    // Runs a prepared statement (or a text without parameters) and answers
    // its result; one that changes rows runs in a savepoint of its own
    // inside a transaction (`guarded`), undone alone when it fails.
    pg_result *RunGuarded(const char *prepared, const std::string &text, int count, const char *const *values,
                          bool guarded);
    // Runs a translated statement text without parameters.
    // False, with the error said, when there is no connection to the server.
    bool IsConnected();
    bool Run(const std::string &text);
    // Takes a finished result's error (false) or its counts (true); clears it.
    bool Check(pg_result *result, bool wantRows = false);
    void NoteError(pg_result *result);
    void NoteWritten(const std::string &table, int rows);
    bool PrepareOnServer(CPgStatement &stmt);
    bool Reconnect();
    // Takes the collection's open lock (shared, or alone when exclusive)
    // without waiting; false with the reason when another program keeps it.
    bool TakeOpenLock();
    void LogAsWritten(const std::string &sql) const;
    // Leaves the server's transaction an outermost Begin failed inside of.
    void EndFailedBegin();

    pg_conn *m_conn = nullptr;
    bool m_readOnly = false;
    int m_generation = 0; // of the server session: prepared statements die with it
    int m_nextName = 0;
    int64_t m_lastRowid = 0;
    int m_changes = 0;
    long long m_rowsWritten = 0; // by this connection, ever
    bool m_yesNoLoaded = false;
    std::set<std::pair<unsigned, int>> m_yesNo; // Yes/No columns: table, column number
    bool m_uniqueViolation = false;
    bool m_listening = false;
    DbChangedTables m_written;   // by the open transaction
    DbChangedTables m_elsewhere; // told by others during a transaction of ours
    std::unordered_set<CPgStatement *> m_statements;
    std::vector<std::string> m_unused; // prepared on the server, no longer used
};

/*
 * Runs the program's database connection and statements on a PostgreSQL server through libpq, so
 * code written for a collection file also works on a server. Statements are translated by
 * TranslateForPostgres, prepared on the server under generated names, and tagged with the
 * connection's generation. A reconnect raises that generation, and each statement then prepares
 * again on its next Step; destroyed statements queue their names for DEALLOCATE. Transactions nest
 * as savepoints under an advisory writer lock, and inside them each changing statement runs in a
 * savepoint of its own. Tables written are announced to other programs by NOTIFY when the
 * transaction commits, and ReadNotifications gathers the tables that others announce.
 */
#include "db/PgConnection.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>

#include "db/PgDialect.h"
#include "db/Schema.h"
#include "db/SqlDialect.h"

namespace {

// Type numbers of the server's built-in types.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700,
              kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184;

// Every program on a collection listens on this one channel. A notification's payload is a
// comma-separated list of the table names written.
constexpr const char *kNotifyChannel = "quill_changes";
// The key of the lock writers of a collection take in turn (per database).
constexpr const char *kWriterLock = "1364543564";
// Held for as long as a program has the collection open: shared by ordinary
// opens, alone by an exclusive one, so that the two keep out of each other's
// way as they do on a file. The server lets it go with the session.
constexpr const char *kOpenLock = "1364543565";

// A name as the server keeps it: in lower case.
std::string Lowered(std::string name)
{
    // Each byte goes through unsigned char, because tolower on a negative char value is undefined.
    // Lowering makes schema names compare equal to the catalogue's names.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::string Trimmed(const char *text)
{
    // A null message gives an empty string; libpq messages end with a newline, which is cut off
    // here.
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

// The server's own words for the failure, without its "ERROR:" prefix.
std::string ErrorText(const PGresult *result, PGconn *conn)
{
    if (result) {
        // The primary field holds the message alone, without the severity prefix or detail lines.
        if (const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY))
            return primary;
        const std::string text = Trimmed(PQresultErrorMessage(result));
        if (!text.empty())
            return text;
    }
    // libpq gives a null result when it could not get one at all; the connection's own message
    // then says why.
    return Trimmed(conn ? PQerrorMessage(conn) : "database is not open");
}

std::string JoinTables(const DbChangedTables &tables)
{
    // Example: {"dvd", "movie"} gives "dvd,movie"; ReadNotifications splits on the same comma.
    std::string joined;
    for (const std::string &t : tables)
        joined += (joined.empty() ? "" : ",") + t;
    return joined;
}

} // namespace

// --- Statements --------------------------------------------------------------

CPgStatement::CPgStatement(CPgConnection *connection, std::string name, std::string sql, int parameters,
                           bool returnsRowid, std::string writes, bool changesRows)
    : m_connection(connection),
      m_name(std::move(name)),
      m_sql(std::move(sql)),
      m_returnsRowid(returnsRowid),
      m_changesRows(changesRows),
      m_writes(std::move(writes)),
      m_params(static_cast<size_t>(parameters))
{
    // Registers the statement, so that Close can detach every statement still alive.
    m_connection->m_statements.insert(this);
}

// A name is queued for DEALLOCATE only when it was prepared in the current session; an older
// session's statement no longer exists on the server. A detached statement, whose m_connection is
// null, skips the connection entirely.
CPgStatement::~CPgStatement()
{
    PQclear(m_result);
    PQclear(m_description);
    if (m_connection) {
        m_connection->m_statements.erase(this);
        if (m_generation == m_connection->m_generation)
            m_connection->m_unused.push_back(m_name);
    }
}

// Every value reaches the server as text. A real uses %.17g so the double survives the round trip
// exactly: 0.1 is sent as "0.10000000000000001".
void CPgStatement::Bind(int index, const CDbValue &value)
{
    if (value.IsNull())
        BindNull(index);
    else if (value.IsInteger())
        BindInt(index, value.AsInt());
    else if (value.IsReal()) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", value.AsReal());
        BindText(index, buf);
    } else
        BindText(index, value.AsText());
}

// Parameter numbers start at 1; index 0 or below is ignored. A higher index grows the list, and
// any gap it leaves stays null. An empty entry is sent as SQL NULL.
void CPgStatement::BindNull(int index)
{
    if (index < 1)
        return;
    if (static_cast<size_t>(index) > m_params.size())
        m_params.resize(static_cast<size_t>(index));
    m_params[static_cast<size_t>(index - 1)].reset();
}

void CPgStatement::BindInt(int index, int64_t value) { BindText(index, std::to_string(value)); }

void CPgStatement::BindText(int index, const std::string &value)
{
    if (index < 1)
        return;
    if (static_cast<size_t>(index) > m_params.size())
        m_params.resize(static_cast<size_t>(index));
    // The server takes no NUL inside text; a file would keep the text up
    // to it when read as text.
    m_params[static_cast<size_t>(index - 1)] = value.substr(0, value.find('\0'));
}

// The first call runs the statement and fetches its whole result; later calls only walk the
// fetched rows. After the run m_row is 0, so the first Step already shows row 0. A statement that
// returns a new rowid answers false: its id has been taken and m_row is left past the end.
bool CPgStatement::Step()
{
    if (m_result) {
        // Walking the rows of a result already fetched.
        if (m_row < PQntuples(m_result))
            ++m_row;
        return !m_returnsRowid && m_row < PQntuples(m_result);
    }
    CPgConnection *db = m_connection;
    // The statement fails without running in three cases: the connection is closed, the
    // transaction can no longer take statements, or preparing again after a reconnect fails.
    // m_failed lets Failed() report it.
    if (!db || !db->m_conn || !db->StatementMayRun() ||
        (m_generation != db->m_generation && !db->PrepareOnServer(*this))) {
        m_failed = true;
        return false;
    }
    std::vector<const char *> values;
    values.reserve(m_params.size());
    // A null pointer in the value array is how libpq receives NULL.
    for (const auto &p : m_params)
        values.push_back(p ? p->c_str() : nullptr);
    PGresult *result =
        db->RunGuarded(m_name.c_str(), m_sql, static_cast<int>(values.size()), values.data(), m_changesRows);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        db->NoteError(result);
        PQclear(result);
        m_failed = true;
        return false;
    }
    m_failed = false;
    m_result = result;
    m_row = 0;
    const char *count = PQcmdTuples(result);
    // PQcmdTuples gives the affected-row count as text. Commands without a count give an empty
    // string, read as 0.
    db->m_changes = count && *count ? std::atoi(count) : 0;
    if (m_returnsRowid) {
        const int rows = PQntuples(result);
        // The first column of the last returned row is taken as the new row's id.
        if (rows > 0)
            db->m_lastRowid = std::strtoll(PQgetvalue(result, rows - 1, 0), nullptr, 10);
        m_row = rows;
    }
    if (!m_writes.empty())
        db->NoteWritten(m_writes, db->m_changes);
    return !m_returnsRowid && m_row < PQntuples(result);
}

// Frees the fetched result and clears every bound value, so the next Step runs the statement
// again; parameters left unbound then go as NULL.
void CPgStatement::Reset()
{
    PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
    m_failed = false;
    for (auto &p : m_params)
        p.reset();
}

const PGresult *CPgStatement::Shape() const
{
    // A fetched result gives the shape when there is one. Otherwise the server describes the
    // prepared statement, once, and the description is kept. Null when the statement is not
    // prepared in the current session.
    if (m_result)
        return m_result;
    if (!m_description && m_connection && m_connection->m_conn && m_generation == m_connection->m_generation)
        m_description = PQdescribePrepared(m_connection->m_conn, m_name.c_str());
    return m_description;
}

int CPgStatement::ColumnCount() const
{
    const PGresult *shape = Shape();
    return shape ? PQnfields(shape) : 0;
}

std::string CPgStatement::ColumnName(int col) const
{
    const PGresult *shape = Shape();
    const char *name = shape ? PQfname(shape, col) : nullptr;
    return name ? name : "";
}

unsigned CPgStatement::ColumnType(int col) const
{
    const PGresult *shape = Shape();
    return shape ? PQftype(shape, col) : 0;
}

std::string CPgStatement::ColumnDeclType(int col) const
{
    // Maps server types onto the type names a file declares, so code that reads column
    // declarations sees the same words on both engines. Type 0 (no shape) gives an empty name, and
    // any type not listed reads as TEXT.
    switch (ColumnType(col)) {
    case kDate:
    case kTimestamp:
    case kTimestampTz: return "DATETIME";
    case kBool: return "BOOLEAN";
    case kInt2: {
        // A Yes/No column holds 1 and 0 in a small number; it shows as
        // Yes/No does on a file.
        const PGresult *shape = Shape();
        // PQftable and PQftablecol name the table and column a result column came from; for a
        // computed column they are 0, which IsYesNoColumn answers false.
        return m_connection && shape && m_connection->IsYesNoColumn(PQftable(shape, col), PQftablecol(shape, col))
                   ? "BOOLEAN"
                   : "SMALLINT";
    }
    case kInt4:
    case kInt8: return "INTEGER";
    case kFloat4:
    case kFloat8: return "REAL";
    case 0: return "";
    default: return "TEXT";
    }
}

bool CPgStatement::IsNull(int col) const
{
    // Null also when no row is current: before the first Step, past the last row, or for a
    // rowid-returning statement.
    return !m_result || m_row < 0 || m_row >= PQntuples(m_result) || PQgetisnull(m_result, m_row, col);
}

int64_t CPgStatement::GetInt(int col) const
{
    if (IsNull(col))
        return 0;
    const char *text = PQgetvalue(m_result, m_row, col);
    // The server sends booleans as "t" or "f". Floats and numerics go through strtod and are
    // truncated: "2.7" gives 2.
    if (ColumnType(col) == kBool)
        return text[0] == 't' ? 1 : 0;
    if (ColumnType(col) == kFloat4 || ColumnType(col) == kFloat8 || ColumnType(col) == kNumeric)
        return static_cast<int64_t>(std::strtod(text, nullptr));
    return std::strtoll(text, nullptr, 10);
}

double CPgStatement::GetReal(int col) const
{
    if (IsNull(col))
        return 0.0;
    if (ColumnType(col) == kBool)
        return static_cast<double>(GetInt(col));
    return std::strtod(PQgetvalue(m_result, m_row, col), nullptr);
}

std::string CPgStatement::GetText(int col) const
{
    if (IsNull(col))
        return {};
    std::string text(PQgetvalue(m_result, m_row, col), static_cast<size_t>(PQgetlength(m_result, m_row, col)));
    const Oid type = ColumnType(col);
    // Booleans read as "1" and "0". A timestamp is cut only when it is exactly 19 characters; one
    // with fractional seconds keeps its full text.
    if (type == kBool)
        return text == "t" ? "1" : "0";
    // A date without a time reads as a file keeps it.
    if (type == kTimestamp && text.size() == 19 && text.ends_with(" 00:00:00"))
        text.resize(10);
    return text;
}

CDbValue CPgStatement::GetValue(int col) const
{
    if (IsNull(col))
        return {};
    switch (ColumnType(col)) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    // Booleans become the integers 1 and 0.
    case kOid: return CDbValue(static_cast<long long>(GetInt(col)));
    case kFloat4:
    case kFloat8: return CDbValue(GetReal(col));
    case kNumeric: {
        // Sums of whole numbers stay whole, as on a file.
        const std::string text = GetText(col);
        // Example: a sum "42" has none of '.', 'e', 'E' or 'N' (the N catches NaN), so it becomes
        // the integer 42, while "42.5" becomes a real.
        if (text.find_first_of(".eEN") == std::string::npos)
            return CDbValue(static_cast<long long>(std::strtoll(text.c_str(), nullptr, 10)));
        return CDbValue(GetReal(col));
    }
    default: return CDbValue(GetText(col));
    }
}

// --- The connection ------------------------------------------------------------

CPgConnection::CPgConnection() = default;

CPgConnection::~CPgConnection() { Close(); }

bool CPgConnection::Open(const std::string &address, OpenMode mode, bool readOnly, bool create)
{
    (void)create;
    // Any earlier session is closed first. The address is parsed only to refuse one that carries a
    // password.
    Close();
    char *parseError = nullptr;
    PQconninfoOption *options = PQconninfoParse(address.c_str(), &parseError);
    if (!options) {
        m_error = parseError ? Trimmed(parseError) : "the server address is not understood";
        PQfreemem(parseError);
        return false;
    }
    bool password = false;
    for (const PQconninfoOption *o = options; o->keyword; ++o)
        if (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val)
            password = true;
    PQconninfoFree(options);
    if (password) {
        m_error = "The server address holds a password. The program keeps no passwords: put it in ~/.pgpass "
                  "or PGPASSWORD and give the address without it.";
        return false;
    }
    m_conn = PQconnectdb(address.c_str());
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        m_error = Trimmed(m_conn ? PQerrorMessage(m_conn) : "out of memory");
        PQfinish(m_conn);
        m_conn = nullptr;
        return false;
    }
    m_path = address;
    m_exclusive = mode == openExclusive;
    m_readOnly = readOnly;
    // Statements prepared in an earlier session become stale and prepare again on their next Step.
    ++m_generation;
    // The session settings, the read-only default and the open lock must all succeed. Otherwise
    // the session is closed again, and the first error is kept across Close so that it is the one
    // reported.
    if (!Run(quill::PgSessionSettingsSql()) || (readOnly && !Run("SET default_transaction_read_only = on")) ||
        !TakeOpenLock()) {
        const std::string error = m_error;
        Close();
        m_error = error;
        return false;
    }
    return true;
}

void CPgConnection::Close()
{
    // The owner is told before anything goes.
    if (Owner())
        Owner()->OnClosing();
    if (!m_conn)
        return;
    // Open levels are rolled back one by one. Every statement still alive is then detached, so
    // that its destructor and Step never touch the finished session. The server drops the
    // session's prepared statements and session locks with it, so the queued names are simply
    // forgotten.
    while (m_depth > 0)
        Rollback();
    DropCachedStatements();
    for (CPgStatement *stmt : m_statements)
        stmt->m_connection = nullptr;
    m_statements.clear();
    m_unused.clear();
    PQfinish(m_conn);
    m_conn = nullptr;
    m_exclusive = m_listening = m_lost = false;
    m_written.clear();
    m_elsewhere.clear();
}

bool CPgConnection::ApplyCollectionSettings()
{
    if (!m_conn)
        return false;
    // LISTEN is issued once per session; Reconnect repeats it when m_listening is set.
    if (!m_listening && !Run(std::string("LISTEN ") + kNotifyChannel))
        return false;
    m_listening = true;
    return true;
}

void CPgConnection::SetBusyTimeout(int milliseconds)
{
    // Example: 0 is sent as 1 ms. While a transaction can no longer take statements, the setting
    // is left unchanged.
    if (m_conn && StatementMayRun())
        // The server's 0 waits for ever; a file's 0 does not wait at all.
        Run("SET lock_timeout = " + std::to_string(milliseconds < 1 ? 1 : milliseconds));
}

void CPgConnection::RecordError()
{
    // The statement that failed has recorded its own error already; a lost
    // transaction keeps the error that lost it.
    if (!m_conn)
        m_error = "database is not open";
}

void CPgConnection::NoteError(pg_result *result)
{
    m_error = ErrorText(result, m_conn);
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // 23505 is the standard SQLSTATE for a unique violation, kept so that callers can tell a
    // duplicate key from other failures.
    m_uniqueViolation = state && std::strcmp(state, "23505") == 0;
    if (m_conn && PQstatus(m_conn) == CONNECTION_BAD) {
        m_error = "The connection to the server was lost: " + m_error;
        // Nothing of a transaction on a broken connection commits, so it is marked lost and its
        // written tables are forgotten.
        if (m_depth > 0) {
            m_lost = true;
            m_written.clear();
        }
    }
}

bool CPgConnection::Check(pg_result *result, bool wantRows)
{
    const ExecStatusType status = PQresultStatus(result);
    // An empty query counts as success only when no rows are wanted. The result is always freed
    // here, so callers must not use it afterwards; a null result reads as a fatal error and fails.
    const bool ok =
        status == PGRES_COMMAND_OK || (status == PGRES_TUPLES_OK) || (!wantRows && status == PGRES_EMPTY_QUERY);
    if (ok) {
        const char *count = PQcmdTuples(result);
        m_changes = count && *count ? std::atoi(count) : 0;
    } else {
        NoteError(result);
    }
    PQclear(result);
    return ok;
}

bool CPgConnection::IsConnected()
{
    if (!m_conn)
        m_error = "database is not open";
    return m_conn != nullptr;
}

bool CPgConnection::Run(const std::string &text)
{
    if (!IsConnected())
        return false;
    Log(text);
    // The text goes untranslated, and PQexec runs every statement in it, one after another.
    return Check(PQexec(m_conn, text.c_str()));
}

void CPgConnection::NoteWritten(const std::string &table, int rows)
{
    // Writes that changed no row are not recorded. m_rowsWritten feeds ContentStamp.
    if (rows <= 0)
        return;
    m_rowsWritten += rows;
    m_written.insert(table);
    // Inside a transaction the tables wait for Commit to announce them.
    if (m_depth > 0)
        return;
    // Outside a transaction the statement has committed by itself.
    const int changes = m_changes;
    // m_changes is saved around the notification, so the caller still reads the write's row count
    // and not the count of the notifying SELECT.
    Run("SELECT pg_notify(" + quill::SqlQuote(kNotifyChannel) + ", " + quill::SqlQuote(JoinTables(m_written)) + ")");
    m_changes = changes;
    AnnounceCommitted(m_written, false);
}

bool CPgConnection::Execute(const std::string &sql)
{
    if (!IsConnected())
        return false;
    if (!StatementMayRun())
        return false;
    // A broken connection is reset only outside a transaction; inside one, the transaction's work
    // is already gone.
    if (m_depth == 0 && PQstatus(m_conn) == CONNECTION_BAD && !Reconnect())
        return false;
    const quill::PgStatementText text = quill::TranslateForPostgres(sql);
    LogAsWritten(sql);
    // Statements that change rows go through RunGuarded, so inside a transaction they get their
    // own savepoint; others run directly.
    PGresult *result =
        text.changesRows ? RunGuarded(nullptr, text.sql, 0, nullptr, true) : PQexec(m_conn, text.sql.c_str());
    // The rowid is read before Check frees the result.
    if (text.returnsRowid && PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0)
        m_lastRowid = std::strtoll(PQgetvalue(result, PQntuples(result) - 1, 0), nullptr, 10);
    if (!Check(result))
        return false;
    if (!text.writes.empty())
        NoteWritten(text.writes, m_changes);
    return true;
}

bool CPgConnection::ExecuteOutsideTransaction(const std::string &sql)
{
    if (m_depth > 0) {
        m_error = "the statement cannot run inside a transaction";
        return false;
    }
    return Run(sql);
}

PGresult *CPgConnection::RunGuarded(const char *prepared, const std::string &text, int count, const char *const *values,
                                    bool guarded)
{
    const auto send = [&] {
        return prepared ? PQsendQueryPrepared(m_conn, prepared, count, values, nullptr, nullptr, 0)
                        : PQsendQueryParams(m_conn, text.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    };
    // Outside a transaction, or for a statement that is not guarded, the statement runs plainly.
    if (!guarded || m_depth == 0) {
        if (prepared)
            return PQexecPrepared(m_conn, prepared, count, values, nullptr, nullptr, 0);
        return PQexec(m_conn, text.c_str());
    }
    // Inside a transaction a statement that fails must undo only itself, as
    // on a file, where the transaction goes on: it runs in a savepoint of
    // its own, all three sent at once.
    if (!PQenterPipelineMode(m_conn))
        return nullptr;
    PGresult *result = nullptr;
    if (PQsendQueryParams(m_conn, "SAVEPOINT quill_statement", 0, nullptr, nullptr, nullptr, nullptr, 0) && send() &&
        PQsendQueryParams(m_conn, "RELEASE SAVEPOINT quill_statement", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
        PQpipelineSync(m_conn)) {
        // Each query's result is followed by a null; the sync ends them.
        for (int query = 0; query < 4; ++query) {
            PGresult *r = PQgetResult(m_conn);
            if (!r)
                break;
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            if (query == 1)
                result = r;
            else
                PQclear(r);
            if (sync)
                break;
            // Drains the null that ends each query's results before the next query's come.
            while (PGresult *rest = PQgetResult(m_conn))
                PQclear(rest);
        }
    }
    PQexitPipelineMode(m_conn);
    const ExecStatusType status = PQresultStatus(result);
    // After a failure the server has skipped the RELEASE, so the savepoint is rolled back and
    // released here. That leaves the transaction usable, as a file leaves it. The answer is null
    // when pipeline mode could not be entered.
    if (result && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && PQstatus(m_conn) == CONNECTION_OK) {
        PGresult *undo = PQexec(m_conn, "ROLLBACK TO SAVEPOINT quill_statement; RELEASE SAVEPOINT quill_statement");
        PQclear(undo);
    }
    return result;
}

std::unique_ptr<CDbStatement> CPgConnection::RunNow(const std::string &sql)
{
    if (!IsConnected())
        return nullptr;
    if (!StatementMayRun())
        return nullptr;
    const quill::PgStatementText text = quill::TranslateForPostgres(sql);
    LogAsWritten(sql);
    // Runs once without preparing, untranslated values and parameters included.
    PGresult *result = PQexec(m_conn, text.sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        NoteError(result);
        PQclear(result);
        return nullptr;
    }
    // A statement that only holds its rows: stepping walks them.
    std::unique_ptr<CPgStatement> rows(new CPgStatement(this, {}, text.sql, 0, false, {}, false));
    // m_row -1 makes the first Step move to row 0.
    rows->m_result = result;
    rows->m_row = -1;
    // The empty name together with this generation keeps the destructor from queueing a
    // DEALLOCATE.
    rows->m_generation = -1; // never prepared: nothing to let go of on the server
    return rows;
}

bool CPgConnection::PrepareOnServer(CPgStatement &stmt)
{
    // Statements let go of since the last time are dropped on the server
    // first, while the session can take statements.
    if (!m_unused.empty() && PQtransactionStatus(m_conn) != PQTRANS_INERROR) {
        std::string drop;
        for (const std::string &name : m_unused)
            drop += "DEALLOCATE " + name + ";";
        m_unused.clear();
        Run(drop);
    }
    // Names are "q1", "q2" and so on from a counter that never restarts, so a new name never meets
    // an old one still on the server.
    stmt.m_name = "q" + std::to_string(++m_nextName);
    // The old description belonged to the old name, so it is dropped.
    PQclear(stmt.m_description);
    stmt.m_description = nullptr;
    if (!Check(PQprepare(m_conn, stmt.m_name.c_str(), stmt.m_sql.c_str(), 0, nullptr)))
        return false;
    stmt.m_generation = m_generation;
    return true;
}

std::unique_ptr<CDbStatement> CPgConnection::Prepare(const std::string &sql)
{
    if (!IsConnected())
        return nullptr;
    if (!StatementMayRun())
        return nullptr;
    if (m_depth == 0 && PQstatus(m_conn) == CONNECTION_BAD && !Reconnect())
        return nullptr;
    quill::PgStatementText text = quill::TranslateForPostgres(sql);
    LogAsWritten(sql);
    // Text that is only whitespace is refused before any statement object is made.
    if (text.sql.find_first_not_of(" \t\r\n") == std::string::npos) {
        m_error = "empty statement";
        return nullptr;
    }
    std::unique_ptr<CPgStatement> stmt(new CPgStatement(this, {}, std::move(text.sql), text.parameters,
                                                        text.returnsRowid, std::move(text.writes), text.changesRows));
    if (!PrepareOnServer(*stmt))
        return nullptr;
    return stmt;
}

bool CPgConnection::TableExists(const std::string &table)
{
    // Unquoted names are stored in lower case on the server, so the name is lowered before the
    // lookup in the current schema.
    return QueryValue("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                      "AND table_name = lower(?)",
                      {table})
               .AsInt() > 0;
}

bool CPgConnection::ColumnExists(const std::string &table, const std::string &column)
{
    return QueryValue("SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                      "AND table_name = lower(?) AND column_name = lower(?)",
                      {table, column})
               .AsInt() > 0;
}

bool CPgConnection::StatementMayRun()
{
    // Outside a transaction statements may always run; a broken connection is handled by
    // reconnecting.
    if (m_depth == 0 || !m_conn)
        return true;
    if (m_lost)
        return false;
    if (PQstatus(m_conn) == CONNECTION_BAD) {
        m_lost = true;
        m_written.clear();
        m_error = "The connection to the server was lost: " + Trimmed(PQerrorMessage(m_conn));
        return false;
    }
    // After a failed statement the server takes nothing until the level is
    // rolled back; the error that stopped it stays the one told.
    return PQtransactionStatus(m_conn) != PQTRANS_INERROR;
}

bool CPgConnection::Begin()
{
    if (!IsConnected())
        return false;
    if (m_depth == 0 && PQstatus(m_conn) == CONNECTION_BAD && !Reconnect())
        return false;
    if (!StatementMayRun())
        return false;
    // Writers take the collection in turn, as on a file: a transaction
    // decides from what it reads, and one that read before another's
    // commit would write over what that one did (two programs marking one
    // disc owned and wished at once would leave both rows).
    const bool ok = m_depth == 0 ? Run(std::string("BEGIN; SELECT pg_advisory_xact_lock(") + kWriterLock + ")")
                                 : Run("SAVEPOINT level" + std::to_string(m_depth));
    if (ok)
        ++m_depth;
    else if (m_depth == 0)
        EndFailedBegin();
    return ok;
}

bool CPgConnection::BeginReading()
{
    if (!IsConnected())
        return false;
    if (m_depth > 0) {
        m_error = "a reading transaction cannot be nested";
        return false;
    }
    if (PQstatus(m_conn) == CONNECTION_BAD && !Reconnect())
        return false;
    // REPEATABLE READ keeps every read of the transaction on one snapshot. No writer lock is
    // taken, and only an outermost level may read this way.
    if (!Run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"))
        return false;
    ++m_depth;
    return true;
}

bool CPgConnection::Commit()
{
    if (m_depth <= 0)
        return false;
    if (!StatementMayRun()) {
        // Nothing can commit; the levels unwind, the outermost undoes it.
        if (m_depth == 1) {
            Rollback();
            return false;
        }
        --m_depth;
        return false;
    }
    --m_depth;
    if (m_depth > 0)
        return Run("RELEASE SAVEPOINT level" + std::to_string(m_depth));
    // Others learn what changed when the transaction commits, and only then.
    bool ok = m_written.empty() || Run("SELECT pg_notify(" + quill::SqlQuote(kNotifyChannel) + ", " +
                                       quill::SqlQuote(JoinTables(m_written)) + ")");
    if (ok) {
        PGresult *result = PQexec(m_conn, "COMMIT");
        // A transaction the server had stopped ends as a rollback.
        ok = PQresultStatus(result) == PGRES_COMMAND_OK && std::strcmp(PQcmdStatus(result), "COMMIT") == 0;
        if (!ok && PQresultStatus(result) != PGRES_COMMAND_OK)
            NoteError(result);
        PQclear(result);
    }
    if (!ok) {
        // The error that stopped the commit is kept across the ROLLBACK.
        const std::string error = m_error;
        m_written.clear();
        if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            Run("ROLLBACK");
        m_lost = false;
        m_error = error;
        return false;
    }
    AnnounceCommitted(m_written, false);
    // Then the tables other programs changed meanwhile are announced; ReadNotifications gathered
    // them while the transaction ran.
    if (!m_elsewhere.empty())
        AnnounceCommitted(m_elsewhere, true);
    return true;
}

void CPgConnection::Rollback()
{
    if (m_depth <= 0)
        return;
    const std::string error = m_error;
    --m_depth;
    if (m_depth > 0) {
        // An inner level returns to its savepoint and drops it. On a lost connection there is
        // nothing to undo, since the outermost level ends everything.
        if (!m_lost) {
            const std::string name = "level" + std::to_string(m_depth);
            Run("ROLLBACK TO SAVEPOINT " + name + "; RELEASE SAVEPOINT " + name);
        }
    } else {
        // At the outermost level the cached statements are reset and the written tables forgotten.
        // A lost session is reopened, because the server has already ended its transaction;
        // otherwise ROLLBACK is sent.
        ResetCachedStatements();
        m_written.clear();
        if (m_lost || PQstatus(m_conn) == CONNECTION_BAD)
            Reconnect();
        else
            Run("ROLLBACK");
        m_lost = false;
        if (!m_elsewhere.empty())
            AnnounceCommitted(m_elsewhere, true);
    }
    // The error text is restored, so the failure that led to the rollback stays the one reported.
    m_error = error;
}

bool CPgConnection::Reconnect()
{
    // PQreset reopens the session with the same parameters. Everything Open set up must be redone:
    // settings, the read-only default, the open lock, and LISTEN when it was on. The lock fails
    // when another program has since taken the collection alone.
    PQreset(m_conn);
    ++m_generation; // the statements prepared in the old session are gone
    m_unused.clear();
    m_lost = false;
    if (PQstatus(m_conn) != CONNECTION_OK) {
        m_error = "The connection to the server was lost: " + Trimmed(PQerrorMessage(m_conn));
        return false;
    }
    return Run(quill::PgSessionSettingsSql()) && (!m_readOnly || Run("SET default_transaction_read_only = on")) &&
           TakeOpenLock() && (!m_listening || Run(std::string("LISTEN ") + kNotifyChannel));
}

bool CPgConnection::IsYesNoColumn(unsigned table, int column)
{
    if (table == 0 || column <= 0 || !m_conn)
        return false;
    // Loaded once: every small-number column of the public schema whose table and column names
    // match a Boolean field of the program's schema, keyed by table oid and column number. A
    // failed query answers false and is tried again on the next call.
    if (!m_yesNoLoaded) {
        // The collection's small number columns, matched to its Yes/No fields.
        PGresult *result =
            PQexec(m_conn, "SELECT c.oid, a.attnum, c.relname, a.attname FROM pg_catalog.pg_attribute a "
                           "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid JOIN pg_catalog.pg_namespace n ON "
                           "n.oid = c.relnamespace WHERE n.nspname = 'public' AND a.attnum > 0 AND "
                           "a.atttypid = 'pg_catalog.int2'::pg_catalog.regtype");
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            PQclear(result);
            return false;
        }
        std::set<std::pair<std::string, std::string>> yesNo;
        for (const TableDesc &t : kSchemaTables)
            for (const FieldDesc &f : t.fields)
                if (f.present && f.type == dbBoolean)
                    yesNo.insert({Lowered(t.name), Lowered(f.name)});
        for (int row = 0; row < PQntuples(result); ++row)
            if (yesNo.count({PQgetvalue(result, row, 2), PQgetvalue(result, row, 3)}))
                m_yesNo.insert({static_cast<unsigned>(std::strtoul(PQgetvalue(result, row, 0), nullptr, 10)),
                                std::atoi(PQgetvalue(result, row, 1))});
        PQclear(result);
        m_yesNoLoaded = true;
    }
    return m_yesNo.count({table, column}) > 0;
}

std::string CPgConnection::ContentStamp()
{
    // The server's snapshot names every transaction that has ended: it is
    // the same only while no other program committed anything since.
    const CDbValue snapshot = QueryValue("SELECT CAST(pg_current_snapshot() AS text)");
    if (snapshot.IsNull())
        return {};
    // The count of rows this connection has written is part of the stamp, so the stamp also
    // changes with this program's own writes. An empty stamp means the snapshot could not be read.
    return std::to_string(m_rowsWritten) + ' ' + snapshot.AsText();
}

void CPgConnection::LogAsWritten(const std::string &sql) const
{
    // The log shows statements as the collection's code wrote them, alike
    // on both engines; what the server was sent is the translation of it.
    Log(quill::TranslateDialect(sql));
}

void CPgConnection::EndFailedBegin()
{
    // BEGIN went through and the lock did not (a time-out while another
    // program writes): the session is in a transaction that can only end.
    if (m_conn && PQtransactionStatus(m_conn) != PQTRANS_IDLE) {
        // The error from the lock is kept across the ROLLBACK.
        const std::string error = m_error;
        PQclear(PQexec(m_conn, "ROLLBACK"));
        m_error = error;
    }
}

bool CPgConnection::TakeOpenLock()
{
    // The try forms never wait; the server answers "t" or "f". An exclusive take fails while any
    // shared holder exists, and a shared take fails while an exclusive holder exists.
    const std::string sql = std::string("SELECT ") +
                            (m_exclusive ? "pg_try_advisory_lock(" : "pg_try_advisory_lock_shared(") + kOpenLock + ")";
    Log(sql);
    PGresult *result = PQexec(m_conn, sql.c_str());
    const bool answered = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1;
    const bool taken = answered && std::strcmp(PQgetvalue(result, 0, 0), "t") == 0;
    if (!answered)
        return Check(result);
    PQclear(result);
    if (!taken)
        m_error = m_exclusive ? "The collection is open in another program; it can be had alone only when no other "
                                "program has it open."
                              : "Another program has the collection open alone (a copy into it or its "
                                "maintenance); open it again when that is done.";
    return taken;
}

bool CPgConnection::CreateSchema()
{
    CDbTransaction transaction(*this);
    if (!transaction.IsActive())
        return false;
    // The first statement that fails stops the loop before Commit.
    for (const std::string &sql : quill::PgSchemaSql())
        if (!Run(sql))
            return false;
    return transaction.Commit();
}

// -1 when no session is open.
int CPgConnection::Socket() const { return m_conn ? PQsocket(m_conn) : -1; }

DbChangedTables CPgConnection::ReadNotifications()
{
    DbChangedTables told;
    // Reads whatever has arrived, without waiting.
    if (!m_conn || !PQconsumeInput(m_conn))
        return told;
    const int self = PQbackendPID(m_conn);
    while (PGnotify *note = PQnotifies(m_conn)) {
        // The connection's own notifications are skipped by backend id, since Commit and
        // NoteWritten already announce its own writes.
        if (note->be_pid != self && std::strcmp(note->relname, kNotifyChannel) == 0) {
            std::string list = note->extra ? note->extra : "";
            // Empty pieces are skipped. Example: "dvd,,movie" gives dvd at commas 3, then an empty
            // piece at 4, then movie up to the end at 10, after which start 11 ends the loop.
            for (size_t start = 0; start <= list.size();) {
                const size_t comma = std::min(list.find(',', start), list.size());
                if (comma > start)
                    told.insert(list.substr(start, comma - start));
                start = comma + 1;
            }
        }
        PQfreemem(note);
    }
    // Inside a transaction the tables wait in m_elsewhere until Commit or Rollback announces them;
    // outside one they are announced at once.
    m_elsewhere.insert(told.begin(), told.end());
    if (m_depth == 0 && !m_elsewhere.empty())
        AnnounceCommitted(m_elsewhere, true);
    return told;
}

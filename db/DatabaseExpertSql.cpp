// The statement engine of the expert SQL view: "SELECT " + what the user
// typed, read-only, with every value turned into the text the view shows.
#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <string_view>

#include "db/BoundedFunctions.h"
#include "db/PgConnection.h"
#include "db/PgDialect.h"
#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/SqlDialect.h"
#include "db/SqliteConnection.h"
#include "db/TextFormat.h"

const char *const IStatements::kExpertSqlEmptyText = "You must specify a SELECT field!";

namespace {

// The ordinary built-in functions: text, numbers, dates, aggregates and
// windows. Everything else a build of the engine may carry (extension
// loading, FTS and JSON functions, blobs made of nothing, the connection's
// counters) is refused. Sorted, for the binary search.
constexpr std::string_view kExpertFunctions[] = {
    "abs",          "acos",
    "acosh",        "asin",
    "asinh",        "atan",
    "atan2",        "atanh",
    "avg",          "ceil",
    "ceiling",      "char",
    "coalesce",     "concat",
    "concat_ws",    "cos",
    "cosh",         "count",
    "cume_dist",    "current_date",
    "current_time", "current_timestamp",
    "date",         "datetime",
    "degrees",      "dense_rank",
    "exp",          "first_value",
    "floor",        "format",
    "glob",         "group_concat",
    "hex",          "ifnull",
    "iif",          "instr",
    "julianday",    "lag",
    "last_value",   "lead",
    "length",       "like",
    "likelihood",   "likely",
    "ln",           "log",
    "log10",        "log2",
    "lower",        "ltrim",
    "max",          "min",
    "mod",          "nth_value",
    "ntile",        "nullif",
    "octet_length", "percent_rank",
    "pi",           "pow",
    "power",        "printf",
    "quote",        "radians",
    "random",       "randomblob",
    "rank",         "replace",
    "round",        "row_number",
    "rtrim",        "sign",
    "sin",          "sinh",
    "soundex",      "sqrt",
    "strftime",     "string_agg",
    "substr",       "substring",
    "sum",          "tan",
    "tanh",         "time",
    "timediff",     "total",
    "trim",         "trunc",
    "typeof",       "unicode",
    "unixepoch",    "unlikely",
    "upper",
};
static_assert(std::is_sorted(std::begin(kExpertFunctions), std::end(kExpertFunctions)));

bool IsExpertFunction(const char *name)
{
    return name && std::binary_search(std::begin(kExpertFunctions), std::end(kExpertFunctions),
                                      std::string_view(quill::FoldCase(name)));
}

// What the user's statement may read: the file's own tables (the plain
// tables behind a virtual table included) and views, and the schema tables;
// not virtual tables, whose modules parse stored text of their own, nor the
// engine's table-valued functions.
class CReadableTables {
public:
    explicit CReadableTables(CDbConnection &db)
    {
        std::unique_ptr<CDbStatement> tables = db.Prepare(
            "SELECT name FROM pragma_table_list WHERE schema = 'main' AND type IN ('table', 'shadow', 'view')");
        while (tables && tables->Step())
            m_names.insert(quill::FoldCase(tables->GetText(0)));
        m_names.insert("sqlite_master");
        m_names.insert("sqlite_temp_master");
        std::unique_ptr<CDbStatement> modules = db.Prepare("SELECT name FROM pragma_module_list");
        while (modules && modules->Step())
            m_modules.insert(quill::FoldCase(modules->GetText(0)));
    }
    // A table read without a column ("count(*) FROM t", or a view that
    // reads nothing of it) comes without its database. It is one of the
    // file's, or the statement's own (a subquery or a common table
    // expression), never an engine module as a table-valued function,
    // directly or in a view.
    bool Contains(const char *table, const char *database) const
    {
        if (!database) {
            const std::string name = quill::FoldCase(table ? table : "");
            return m_names.count(name) != 0 || (m_modules.count(name) == 0 && name.rfind("pragma_", 0) != 0);
        }
        return table && (strcmp(database, "main") == 0 || strcmp(database, "temp") == 0) &&
               m_names.count(quill::FoldCase(table)) != 0;
    }

private:
    std::set<std::string> m_names;
    std::set<std::string> m_modules;
};

// Only reading, and only through the functions above, is authorised while
// the user's statement is prepared (and prepared again after a schema
// change while it runs).
int ExpertAuthorizer(void *tables, int action, const char *arg1, const char *arg2, const char *arg3, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    case SQLITE_READ:
        return static_cast<const CReadableTables *>(tables)->Contains(arg1, arg3) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_FUNCTION: return IsExpertFunction(arg2) ? SQLITE_OK : SQLITE_DENY;
    default: return SQLITE_DENY;
    }
}

enum class StopReason { none, cancelled, time, memory, result };

// Watches one statement against its limits: the engine asks it every
// kProgressSteps steps, the row loop before every row.
class CStatementWatch {
public:
    static constexpr int kProgressSteps = 100;

    explicit CStatementWatch(const ExpertSqlLimits &limits)
        : m_limits(limits), m_start(std::chrono::steady_clock::now()), m_memoryAtStart(sqlite3_memory_used())
    {
    }
    bool ShouldStop()
    {
        if (m_reason != StopReason::none)
            return true;
        if (m_limits.cancelled && m_limits.cancelled())
            m_reason = StopReason::cancelled;
        else if (m_limits.timeLimit.count() > 0 && std::chrono::steady_clock::now() - m_start > m_limits.timeLimit)
            m_reason = StopReason::time;
        // The engine's memory counter is the process's, but statements run
        // on one thread, so what it gained since the start is this
        // statement's. Reading it changes nothing for other connections, as
        // a process-wide heap limit would.
        else if (m_limits.memoryBytes > 0 && sqlite3_memory_used() - m_memoryAtStart > m_limits.memoryBytes)
            m_reason = StopReason::memory;
        return m_reason != StopReason::none;
    }
    // Counts the text of one row; false once the result passes its limit.
    bool AddResult(const std::vector<std::string> &cells)
    {
        for (const std::string &cell : cells)
            m_resultBytes += static_cast<int64_t>(cell.size()) + 1;
        if (m_limits.resultBytes > 0 && m_resultBytes > m_limits.resultBytes)
            m_reason = StopReason::result;
        return m_reason == StopReason::none;
    }
    StopReason Reason() const { return m_reason; }
    std::string Message() const
    {
        switch (m_reason) {
        case StopReason::cancelled: return "The statement was cancelled.";
        case StopReason::time:
            return quill::StrFormat("The statement ran past its time limit of %g s and was stopped.",
                                    static_cast<double>(m_limits.timeLimit.count()) / 1000.0);
        case StopReason::memory:
            return quill::StrFormat("The statement needed more than %lld MB of memory and was stopped.",
                                    static_cast<long long>(m_limits.memoryBytes >> 20));
        case StopReason::result:
            return quill::StrFormat("The result is larger than %lld MB; the statement was stopped.",
                                    static_cast<long long>(m_limits.resultBytes >> 20));
        case StopReason::none: break;
        }
        return {};
    }

private:
    const ExpertSqlLimits &m_limits;
    std::chrono::steady_clock::time_point m_start;
    int64_t m_memoryAtStart;
    int64_t m_resultBytes = 0;
    StopReason m_reason = StopReason::none;
};

int ProgressHandler(void *watch) { return static_cast<CStatementWatch *>(watch)->ShouldStop() ? 1 : 0; }

// Puts the user's statement under the gate and its limits for as long as it
// lives, and gives the connection back as it was. The engine calls its
// progress handler only where its program jumps, so the bounded functions
// (BoundedFunctions.h) ask the watch as well: a row of costly calls is
// stopped between two calls.
class CExpertStatementScope {
public:
    CExpertStatementScope(sqlite3 *db, const CReadableTables &tables, CStatementWatch &watch,
                          const ExpertSqlLimits &limits)
        : m_db(db), m_functionStop([&watch] { return watch.ShouldStop(); })
    {
        sqlite3_set_authorizer(m_db, ExpertAuthorizer, const_cast<CReadableTables *>(&tables));
        sqlite3_progress_handler(m_db, CStatementWatch::kProgressSteps, ProgressHandler, &watch);
        m_valueBytes = sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, limits.valueBytes > 0 ? limits.valueBytes : -1);
        m_columns = sqlite3_limit(m_db, SQLITE_LIMIT_COLUMN, limits.columns > 0 ? limits.columns : -1);
    }
    ~CExpertStatementScope()
    {
        sqlite3_limit(m_db, SQLITE_LIMIT_COLUMN, m_columns);
        sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, m_valueBytes);
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
    }
    CExpertStatementScope(const CExpertStatementScope &) = delete;
    CExpertStatementScope &operator=(const CExpertStatementScope &) = delete;

private:
    sqlite3 *m_db;
    quill::CFunctionStopScope m_functionStop;
    int m_valueBytes;
    int m_columns;
};

std::string Trimmed(const char *text)
{
    std::string s(text ? text : "");
    const size_t b = s.find_first_not_of(" \t\r\n;");
    if (b == std::string::npos)
        return {};
    s = s.substr(b, s.find_last_not_of(" \t\r\n;") - b + 1);
    return s.size() > 40 ? s.substr(0, 40) + "..." : s;
}

bool HasDeclType(sqlite3_stmt *stmt, int col, const char *type)
{
    const char *decl = sqlite3_column_decltype(stmt, col);
    return decl && strcasecmp(decl, type) == 0;
}

// The cell text of one value, by its type as the view shows it.
std::string CellText(sqlite3_stmt *stmt, int col)
{
    const int type = sqlite3_column_type(stmt, col);
    if (type == SQLITE_NULL || type == SQLITE_BLOB)
        return "?";
    if (HasDeclType(stmt, col, "BOOLEAN"))
        return sqlite3_column_int64(stmt, col) != 0 ? "true" : "false";
    if (type == SQLITE_INTEGER)
        return quill::StrFormat("%lld", static_cast<long long>(sqlite3_column_int64(stmt, col)));
    if (type == SQLITE_FLOAT)
        return quill::StrFormat("%f", sqlite3_column_double(stmt, col));
    const unsigned char *raw = sqlite3_column_text(stmt, col);
    std::string text(reinterpret_cast<const char *>(raw), static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
    if (HasDeclType(stmt, col, "DATETIME")) {
        const COleDateTime date = COleDateTime::FromIsoText(text);
        if (date.IsValid())
            return quill::DateToUserText(date, false);
    }
    return text;
}

// A user's statement on a server: checked for one statement, known
// functions and the collection's own tables, then run in a read-only
// transaction of its own under the server's statement time-out (the
// server stops it; a statement that is to run without a time limit still
// gets the ceiling below, since a cancel is only looked at between rows).
// Its rows come from a cursor in batches, the limits looked at between rows.
constexpr long long kServerStatementCeilingMs = 10 * 60 * 1000;
constexpr int kServerBatchRows = 200;

std::string ServerCellText(const CDbStatement &rows, int col)
{
    if (rows.IsNull(col))
        return "?";
    const std::string decl = rows.ColumnDeclType(col);
    if (decl == "BOOLEAN")
        return rows.GetInt(col) != 0 ? "true" : "false";
    const CDbValue value = rows.GetValue(col);
    if (value.IsInteger())
        return quill::StrFormat("%lld", static_cast<long long>(value.AsInt()));
    if (value.IsReal())
        return quill::StrFormat("%f", value.AsReal());
    std::string text = value.AsText();
    if (decl == "DATETIME") {
        const COleDateTime date = COleDateTime::FromIsoText(text);
        if (date.IsValid())
            return quill::DateToUserText(date, false);
    }
    return text;
}

bool RunServerExpertSql(CPgConnection &db, const std::string &text, const CQuillDatabase::ExpertSqlSink &sink,
                        std::string &error, const ExpertSqlLimits &limits)
{
    const std::string statement = "SELECT " + text;
    error = quill::PgUserStatementProblem(statement, IsExpertFunction);
    if (!error.empty())
        return false;
    if (db.TransactionDepth() > 0) {
        error = "a statement cannot be run while the collection is being changed";
        return false;
    }
    CStatementWatch watch(limits);
    const long long ms = limits.timeLimit.count() > 0
                             ? std::min<long long>(limits.timeLimit.count(), kServerStatementCeilingMs)
                             : kServerStatementCeilingMs;
    if (!db.BeginReading()) {
        error = db.GetErrorText();
        return false;
    }
    struct Ending {
        CPgConnection &db;
        ~Ending() { db.Rollback(); }
    } ending{db};
    if (!db.Execute("SET LOCAL statement_timeout = " + std::to_string(ms)) ||
        !db.Execute("DECLARE quill_expert NO SCROLL CURSOR FOR " + statement)) {
        error = db.GetErrorText();
        return false;
    }
    bool first = true;
    std::vector<std::string> cells;
    for (;;) {
        std::unique_ptr<CDbStatement> rows =
            db.RunNow("FETCH " + std::to_string(kServerBatchRows) + " FROM quill_expert");
        if (!rows) {
            error = db.GetErrorText();
            if (error.find("statement timeout") != std::string::npos)
                error = quill::StrFormat("The statement ran past its time limit of %g s and was stopped.",
                                         static_cast<double>(ms) / 1000.0);
            return false;
        }
        if (first) {
            const int columns = rows->ColumnCount();
            if (limits.columns > 0 && columns > limits.columns) {
                error = "too many columns in result set";
                return false;
            }
            cells.resize(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c)
                cells[static_cast<size_t>(c)] = rows->ColumnName(c);
            watch.AddResult(cells);
            if (sink.columns)
                sink.columns(cells);
            first = false;
        }
        int count = 0;
        while (rows->Step()) {
            ++count;
            if (watch.ShouldStop())
                break;
            for (size_t c = 0; c < cells.size(); ++c) {
                cells[c] = ServerCellText(*rows, static_cast<int>(c));
                if (limits.valueBytes > 0 && static_cast<int64_t>(cells[c].size()) > limits.valueBytes) {
                    error = "string or blob too big";
                    return false;
                }
            }
            if (!watch.AddResult(cells))
                break;
            if (sink.row && !sink.row(cells))
                return true;
        }
        if (watch.Reason() != StopReason::none) {
            error = watch.Message();
            return false;
        }
        if (count < kServerBatchRows)
            return true;
    }
}

struct StatementDeleter {
    void operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

} // namespace

bool CQuillDatabase::RunExpertSql(const std::string &text, const ExpertSqlSink &sink, std::string &error,
                                  const ExpertSqlLimits &limits)
{
    error.clear();
    if (text.empty()) {
        error = kExpertSqlEmptyText;
        return false;
    }
    if (!IsOpen()) {
        error = "database is not open";
        return false;
    }
    if (GetEngine() == CDbConnection::Engine::postgresql)
        return RunServerExpertSql(static_cast<CPgConnection &>(Connection()), text, sink, error, limits);
    CSqliteConnection *file = FileConnection();
    if (!file) {
        error = "database is not open";
        return false;
    }
    const std::string sql = quill::TranslateDialect("SELECT " + text);
    const CReadableTables tables(*file);
    CStatementWatch watch(limits);
    // The statement is declared after the scope, so it is finalised while
    // the gate and the limits still hold.
    CExpertStatementScope scope(file->Handle(), tables, watch, limits);
    StatementPtr stmt;
    {
        sqlite3_stmt *raw = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(file->Handle(), sql.c_str(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK) {
            error = sqlite3_errmsg(file->Handle());
            sqlite3_finalize(raw);
            return false;
        }
        stmt.reset(raw);
        // Whatever follows the statement may only be blanks, semicolons and
        // comments: a second statement is refused before anything runs.
        const char *end = sql.c_str() + sql.size();
        while (tail && tail < end) {
            sqlite3_stmt *next = nullptr;
            const char *rest = nullptr;
            const int rc = sqlite3_prepare_v2(file->Handle(), tail, static_cast<int>(end - tail), &next, &rest);
            sqlite3_finalize(next);
            if (rc != SQLITE_OK || next || rest == tail) {
                error = quill::StrFormat("near \"%s\": only one statement can be run", Trimmed(tail).c_str());
                return false;
            }
            tail = rest;
        }
    }
    if (!stmt) {
        error = "incomplete input";
        return false;
    }
    if (!sqlite3_stmt_readonly(stmt.get())) {
        error = "attempt to write a readonly database";
        return false;
    }
    const int columns = sqlite3_column_count(stmt.get());
    std::vector<std::string> cells(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const char *name = sqlite3_column_name(stmt.get(), c);
        cells[static_cast<size_t>(c)] = name ? name : "";
    }
    watch.AddResult(cells);
    if (sink.columns)
        sink.columns(cells);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (watch.ShouldStop())
            break;
        for (int c = 0; c < columns; ++c)
            cells[static_cast<size_t>(c)] = CellText(stmt.get(), c);
        if (!watch.AddResult(cells))
            break;
        if (sink.row && !sink.row(cells))
            return true;
    }
    if (watch.Reason() != StopReason::none) {
        error = watch.Message();
        return false;
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(file->Handle());
        return false;
    }
    return true;
}

bool CQuillDatabase::RunExpertSql(const std::string &text, ExpertSqlResult &result, const ExpertSqlLimits &limits)
{
    result = ExpertSqlResult();
    ExpertSqlSink sink;
    sink.columns = [&](const std::vector<std::string> &names) { result.columns = names; };
    sink.row = [&](const std::vector<std::string> &cells) {
        result.rows.push_back(cells);
        return true;
    };
    const bool ok = RunExpertSql(text, sink, result.error, limits);
    result.emptyText = text.empty();
    if (!ok) {
        result.columns.clear();
        result.rows.clear();
    }
    return ok;
}

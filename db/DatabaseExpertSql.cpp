// The statement engine of the expert SQL view: "SELECT " + what the user
// typed, read-only, with every value turned into the text the view shows.
#include <sqlite3.h>
#include <strings.h>

#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/SqlDialect.h"
#include "db/TextFormat.h"

const char *const CQuillDatabase::kExpertSqlEmptyText = "You must specify a SELECT field!";

namespace {

// Only reading is authorised while the user's statement is prepared.
int ReadOnlyAuthorizer(void *, int action, const char *, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    default: return SQLITE_DENY;
    }
}

class CAuthorizerScope {
public:
    explicit CAuthorizerScope(sqlite3 *db) : m_db(db) { sqlite3_set_authorizer(m_db, ReadOnlyAuthorizer, nullptr); }
    ~CAuthorizerScope() { sqlite3_set_authorizer(m_db, nullptr, nullptr); }

private:
    sqlite3 *m_db;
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

struct StatementDeleter {
    void operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

} // namespace

bool CQuillDatabase::RunExpertSql(const std::string &text, const ExpertSqlSink &sink, std::string &error)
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
    const std::string sql = quill::TranslateDialect("SELECT " + text);
    StatementPtr stmt;
    {
        CAuthorizerScope readOnly(Handle());
        sqlite3_stmt *raw = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(Handle(), sql.c_str(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK) {
            error = sqlite3_errmsg(Handle());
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
            const int rc = sqlite3_prepare_v2(Handle(), tail, static_cast<int>(end - tail), &next, &rest);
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
    if (sink.columns)
        sink.columns(cells);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            cells[static_cast<size_t>(c)] = CellText(stmt.get(), c);
        if (sink.row && !sink.row(cells))
            return true;
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(Handle());
        return false;
    }
    return true;
}

bool CQuillDatabase::RunExpertSql(const std::string &text, ExpertSqlResult &result)
{
    result = ExpertSqlResult();
    ExpertSqlSink sink;
    sink.columns = [&](const std::vector<std::string> &names) { result.columns = names; };
    sink.row = [&](const std::vector<std::string> &cells) {
        result.rows.push_back(cells);
        return true;
    };
    const bool ok = RunExpertSql(text, sink, result.error);
    result.emptyText = text.empty();
    if (!ok) {
        result.columns.clear();
        result.rows.clear();
    }
    return ok;
}

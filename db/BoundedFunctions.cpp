/*
 * Runs the engine's own printf, format, randomblob, replace, hex, quote and instr behind checks.
 * InstallBoundedFunctions registers BoundedCall under each name in kBoundedFunctions, so the
 * program's connections reach it instead of the built-in. BoundedCall first asks the thread's stop
 * function, then the entry's fits test against the caller's length limit. Only then does it hand
 * the arguments to a per-thread private in-memory connection, which evaluates the built-in under
 * the same length limit and passes back its value or error.
 */
#include "db/BoundedFunctions.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace quill {

namespace {

// The stop function of the innermost live CFunctionStopScope on this thread; null outside any
// scope, so calls then run without a stop check.
thread_local const std::function<bool()> *g_stop = nullptr;

// A connection with nothing of its own, where the engine's functions answer
// for the bounded ones: one per thread, with one statement per call shape.
class CEngineFunctions {
public:
    // When the open fails, m_db stays null and each Call reports an error instead of using the
    // handle.
    CEngineFunctions()
    {
        if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~CEngineFunctions()
    {
        for (auto &entry : m_statements)
            sqlite3_finalize(entry.second);
        sqlite3_close(m_db);
    }
    CEngineFunctions(const CEngineFunctions &) = delete;
    CEngineFunctions &operator=(const CEngineFunctions &) = delete;

    // The engine's `name` called with the arguments, as the result of `ctx`.
    void Call(sqlite3_context *ctx, const char *name, int argc, sqlite3_value **argv)
    {
        // This connection has no bounded functions installed, so the name reaches the engine's
        // built-in and not BoundedCall again.
        sqlite3_stmt *stmt = m_db ? Statement(name, argc) : nullptr;
        if (!stmt) {
            sqlite3_result_error(ctx, m_db ? sqlite3_errmsg(m_db) : "out of memory", -1);
            return;
        }
        // The caller's bound on values holds here too.
        sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH,
                      sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1));
        int rc = SQLITE_OK;
        for (int i = 0; i < argc && rc == SQLITE_OK; ++i)
            rc = sqlite3_bind_value(stmt, i + 1, argv[i]);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt);
        // The value is handed to ctx before the reset below, which would end the life of the
        // column value.
        if (rc == SQLITE_ROW) {
            sqlite3_result_value(ctx, sqlite3_column_value(stmt, 0));
        } else {
            // Reset answers with the error of the failed step, so a too-big or out-of-memory
            // result keeps its own kind at the caller.
            rc = sqlite3_reset(stmt);
            if (rc == SQLITE_TOOBIG)
                sqlite3_result_error_toobig(ctx);
            else if (rc == SQLITE_NOMEM)
                sqlite3_result_error_nomem(ctx);
            else
                sqlite3_result_error(ctx, sqlite3_errmsg(m_db), -1);
        }
        // Reset and cleared bindings leave the cached statement ready for the next call, holding
        // no argument values.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

private:
    sqlite3_stmt *Statement(const char *name, int argc)
    {
        // One statement per name and argument count; for replace with 3 arguments the text is
        // "SELECT replace(?, ?, ?)". A failed prepare leaves a null entry, so the next call
        // prepares again.
        sqlite3_stmt *&stmt = m_statements[{name, argc}];
        if (!stmt) {
            std::string sql = std::string("SELECT ") + name + "(";
            for (int i = 0; i < argc; ++i)
                sql += i ? ", ?" : "?";
            sql += ")";
            if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
                sqlite3_finalize(stmt);
                stmt = nullptr;
            }
        }
        return stmt;
    }

    sqlite3 *m_db = nullptr;
    std::map<std::pair<std::string, int>, sqlite3_stmt *> m_statements;
};

CEngineFunctions &Engine()
{
    thread_local CEngineFunctions engine;
    return engine;
}

// A number written in a format, or taken from the next argument for "*".
int64_t FormatNumber(const std::string &format, size_t &i, int &arg, int argc, sqlite3_value **argv)
{
    // "*" takes the next argument (0 when there is none) as an absolute value; INT64_MIN, whose
    // absolute value does not fit, becomes INT64_MAX. The argument is consumed either way.
    if (i < format.size() && format[i] == '*') {
        ++i;
        const int64_t value = arg < argc ? sqlite3_value_int64(argv[arg]) : 0;
        ++arg;
        return value == INT64_MIN ? INT64_MAX : std::llabs(value);
    }
    int64_t value = 0;
    // Digits saturate at INT64_MAX instead of overflowing: once value exceeds (INT64_MAX - 9) /
    // 10, one more digit could pass the maximum.
    for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
        value = value > (INT64_MAX - 9) / 10 ? INT64_MAX : value * 10 + (format[i] - '0');
    return value;
}

// False when a "%c" asks for more repeats than a value may hold: the engine
// would make them one by one, long after the value stopped growing.
bool FormatFits(int argc, sqlite3_value **argv, int64_t longest)
{
    if (argc < 1 || !sqlite3_value_text(argv[0]))
        return true;
    const std::string format(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                             static_cast<size_t>(sqlite3_value_bytes(argv[0])));
    int arg = 1;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        // Walks one conversion: flags, a width (read only so that a "*" consumes its argument), an
        // optional precision, then any 'l' modifiers.
        ++i;
        while (i < format.size() && std::string_view("-+ #!0,").find(format[i]) != std::string_view::npos)
            ++i;
        FormatNumber(format, i, arg, argc, argv);
        int64_t precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            precision = FormatNumber(format, i, arg, argc, argv);
        }
        while (i < format.size() && format[i] == 'l')
            ++i;
        if (i >= format.size())
            break;
        if (format[i] == '%')
            continue;
        // For %c the precision is the repeat count: "%.*c" with arguments 'x' and 2000000000,
        // against a limit of 1000000000, is refused before any repeat is made.
        if (format[i] == 'c' && precision > longest)
            return false;
        // Every other conversion uses one argument, which keeps later "*" reads on the right
        // argument.
        ++arg;
    }
    return true;
}

// instr compares the needle at every place of the text.
constexpr int64_t kInstrWork = 2'000'000'000;

bool InstrFits(int argc, sqlite3_value **argv, int64_t)
{
    // The work is the product of the two byte lengths: a 100000-byte text and a 30000-byte needle
    // give 3000000000, which is over the bound and refused.
    return argc != 2 || static_cast<int64_t>(sqlite3_value_bytes(argv[0])) * sqlite3_value_bytes(argv[1]) <= kInstrWork;
}

struct BoundedFunction {
    const char *name;
    int argc;
    int flags;
    bool (*fits)(int argc, sqlite3_value **argv, int64_t longest); // null: any arguments
    const char *refusal;                                           // null: "string or blob too big"
};

constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

const BoundedFunction kBoundedFunctions[] = {
    {"printf", -1, kPure, FormatFits, nullptr},
    {"format", -1, kPure, FormatFits, nullptr},
    {"randomblob", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, nullptr},
    {"replace", 3, kPure, nullptr, nullptr},
    {"hex", 1, kPure, nullptr, nullptr},
    {"quote", 1, kPure, nullptr, nullptr},
    {"instr", 2, kPure, InstrFits, "instr() texts too long to compare"},
};

void BoundedCall(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *function = static_cast<const BoundedFunction *>(sqlite3_user_data(ctx));
    if (g_stop && (*g_stop)()) {
        sqlite3_result_error(ctx, "interrupted", -1);
        return;
    }
    const int longest = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    if (function->fits && !function->fits(argc, argv, longest)) {
        if (function->refusal)
            sqlite3_result_error(ctx, function->refusal, -1);
        else
            sqlite3_result_error_toobig(ctx);
        return;
    }
    Engine().Call(ctx, function->name, argc, argv);
}

} // namespace

bool InstallBoundedFunctions(sqlite3 *db)
{
    // Registering a name and argument count the engine already has replaces its built-in on this
    // connection. The first refusal ends the loop and leaves the earlier functions installed.
    for (const BoundedFunction &function : kBoundedFunctions)
        if (sqlite3_create_function(db, function.name, function.argc, function.flags,
                                    const_cast<BoundedFunction *>(&function), BoundedCall, nullptr,
                                    nullptr) != SQLITE_OK)
            return false;
    return true;
}

// Scopes nest: each one saves the previous pointer and restores it on destruction, so scopes must
// end in the reverse order of their creation.
CFunctionStopScope::CFunctionStopScope(std::function<bool()> stop) : m_stop(std::move(stop)), m_previous(g_stop)
{
    g_stop = &m_stop;
}

CFunctionStopScope::~CFunctionStopScope() { g_stop = m_previous; }

} // namespace quill

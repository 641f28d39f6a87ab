// The engine checks a statement's limits only between steps of its program,
// and one row of calls to functions that make large values, or take long on
// large ones, is a single run without such a step. Every connection gets
// these functions in place of the engine's own of the same names: each asks
// the running statement's stop question first, and refuses arguments that
// could only end in a value over the connection's length limit before it
// works towards it. The engine's own function then does the work, so results
// are exactly its.
//
// Errors: installing answers false when the engine refuses a function;
// nothing here throws.
#pragma once

#include <functional>

struct sqlite3;

namespace quill {

// printf, format, randomblob, replace, hex, quote, concat, concat_ws, instr.
bool InstallBoundedFunctions(sqlite3 *db);

// While one lives, the bounded functions called on this thread ask `stop`
// before they work; true ends the statement with an engine error
// ("interrupted"), and the caller tells why.
class CFunctionStopScope {
public:
    explicit CFunctionStopScope(std::function<bool()> stop);
    ~CFunctionStopScope();
    CFunctionStopScope(const CFunctionStopScope &) = delete;
    CFunctionStopScope &operator=(const CFunctionStopScope &) = delete;

private:
    std::function<bool()> m_stop;
    const std::function<bool()> *m_previous;
};

} // namespace quill

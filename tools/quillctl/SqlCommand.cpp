// sql: the expert SQL view on the command line. Prints the result table of
// "SELECT " + TEXT, tab-separated, with a header line; a statement still
// running after the time limit (30 s unless --timeout says otherwise, 0 for
// none) is stopped with a message and the exit status 1.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Commands.h"
#include "db/QuillDatabase.h"

namespace {

// One cell of the table: tabs, line breaks and backslashes are escaped so
// that every row stays one line of tab-separated fields.
std::string Field(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

void PrintLine(const std::vector<std::string> &cells)
{
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i)
        line += (i ? "\t" : "") + Field(cells[i]);
    std::printf("%s\n", line.c_str());
}

// A time limit in seconds, 0 for none.
bool ParseSeconds(const std::string &text, double &seconds)
{
    char *end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(seconds) && seconds >= 0 && seconds <= 1e6;
}

} // namespace

int CmdSql(const Args &args)
{
    Args positional;
    double seconds = 30;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--timeout") {
            positional.push_back(args[i]);
            continue;
        }
        if (++i == args.size() || !ParseSeconds(args[i], seconds))
            return Usage("sql");
    }
    if (positional.size() != 2)
        return Usage("sql");
    CQuillDatabase db;
    if (const int status = OpenForReading(positional[0], db))
        return status;
    CQuillDatabase::ExpertSqlSink sink;
    sink.columns = PrintLine;
    sink.row = [](const std::vector<std::string> &cells) {
        PrintLine(cells);
        return true;
    };
    ExpertSqlLimits limits;
    limits.timeLimit = std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000)));
    // The rows go straight to the output and are not held: no bound on
    // their size.
    limits.resultBytes = 0;
    std::string error;
    if (!db.RunExpertSql(positional[1], sink, error, limits))
        return Fail(error);
    return 0;
}

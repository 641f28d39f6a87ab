// sql: the expert SQL view on the command line. Prints the result table of
// "SELECT " + TEXT, tab-separated, with a header line.
#include <cstdio>
#include <filesystem>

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

} // namespace

int CmdSql(const Args &args)
{
    if (args.size() != 2)
        return Usage("sql");
    if (!std::filesystem::exists(args[0]))
        return Fail("no such file: " + args[0]);
    CQuillDatabase db;
    if (!db.OpenCollectionFile(args[0], CDbConnection::openShared))
        return Fail("Could not open file " + args[0] + ": " + db.GetErrorText());
    CQuillDatabase::ExpertSqlSink sink;
    sink.columns = PrintLine;
    sink.row = [](const std::vector<std::string> &cells) {
        PrintLine(cells);
        return true;
    };
    std::string error;
    if (!db.RunExpertSql(args[1], sink, error))
        return Fail(error);
    return 0;
}

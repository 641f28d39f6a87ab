// quillctl: a command-line companion to DVD Quill for scripting, backups and
// benchmarks.
#include <cstdio>

#include "Commands.h"

// Built once on first use; the order here is the order in which the full usage message lists the
// commands.
const std::vector<QuillctlCommand> &QuillctlCommands()
{
    static const std::vector<QuillctlCommand> commands = {
        {"create", "FILE|ADDRESS", CmdCreate},
        {"copy", "SOURCE TARGET", CmdCopy},
        {"info", "FILE", CmdInfo},
        {"upgrade", "FILE", CmdUpgrade},
        {"sql", "[--timeout S] FILE \"TEXT\"", CmdSql},
        {"cleanup", "FILE [--delete]", CmdCleanup},
        {"compact", "FILE", CmdCompact},
        {"repair", "FILE", CmdRepair},
        {"discs", kDiscsUsage, CmdDiscs},
        {"tree", kTreeUsage, CmdTree},
        {"page", kPageUsage, CmdPage},
        {"publish", kPublishUsage, CmdPublish},
        {"demo", kDemoUsage, CmdDemo},
        {"import", kImportUsage, CmdImport},
        {"export", "FILE --text|--xml OUT [--person ID]", CmdExport},
        {"spending", "FILE [--with-unpriced] [--with-no-msrp] [--person ID]", CmdSpending},
        {"retrieve", kRetrieveUsage, CmdRetrieve},
        {"loans", "FILE [--overdue] [--history] [--person ID]", CmdLoans},
        {"lend", "FILE DVDID BORROWER [--on YYYY-MM-DD] [--due YYYY-MM-DD|none] [--person ID]", CmdLend},
        {"return", "FILE DVDID [--on YYYY-MM-DD] [--person ID]", CmdReturn},
    };
    return commands;
}

// Prints the message on stderr with the tool's prefix and gives exit status 1 for the caller to
// return.
int Fail(const std::string &message)
{
    std::fprintf(stderr, "quillctl: %s\n", message.c_str());
    return 1;
}

// With no command every usage line is printed, otherwise only the named command's; the result is
// exit status 2.
int Usage(const char *command)
{
    std::fprintf(stderr, "usage:\n");
    for (const QuillctlCommand &c : QuillctlCommands())
        if (!command || std::string(command) == c.name)
            std::fprintf(stderr, "  quillctl %s %s\n", c.name, c.usage);
    return 2;
}

// The first argument names the command and the rest go to it; with no argument or an unknown name,
// the full usage is printed and 2 returned.
int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    const std::string name = argv[1];
    for (const QuillctlCommand &c : QuillctlCommands())
        if (name == c.name)
            return c.run(Args(argv + 2, argv + argc));
    std::fprintf(stderr, "quillctl: unknown command '%s'\n", name.c_str());
    return Usage();
}

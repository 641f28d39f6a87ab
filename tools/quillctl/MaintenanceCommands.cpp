// cleanup, compact, repair: keeping a collection file healthy.
#include <cstdio>
#include <filesystem>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "db/Engines.h"
#include "db/Maintenance.h"
#include "db/QuillDatabase.h"

// The checks run once without changes to list what would be done. Only with --delete do they run a
// second time with changes, and the list from that run is discarded.
int CmdCleanup(const Args &args)
{
    const bool remove = args.size() == 2 && args[1] == "--delete";
    // Accepts FILE alone or FILE --delete; any other form gives the usage text.
    if (args.empty() || args.size() > 2 || (args.size() == 2 && !remove))
        return Usage("cleanup");
    CConsoleMessages ui;
    CQuillDatabase db;
    if (const int status = OpenAsTheProgramDoes(args[0], db, ui))
        return status;
    std::vector<CQuillDatabase::CleanUpAction> actions;
    if (!db.RunCleanUpChecks(false, actions))
        return Fail(db.GetErrorText());
    if (actions.empty()) {
        std::printf("Everything looks good.\n");
        return 0;
    }
    std::printf("Item\tID\tName\tAction\n");
    for (const auto &a : actions)
        std::printf("%s\t%s\t%s\t%s\n", a.item.c_str(), a.id.c_str(), a.name.c_str(), a.action.c_str());
    if (!remove)
        return 0;
    std::vector<CQuillDatabase::CleanUpAction> none;
    if (!db.RunCleanUpChecks(true, none))
        return Fail(db.GetErrorText());
    std::printf("Quill successfully cleaned up the database.\n");
    return 0;
}

namespace {
// Shared argument and existence checks for the commands that work on the file as a whole. Server
// addresses skip the file test. The run function's bool becomes exit status 0 or 1.
int RunOnFile(const Args &args, const char *command, bool (*run)(const std::string &, IUserMessages &))
{
    if (args.size() != 1)
        return Usage(command);
    if (!quill::IsServerAddress(args[0]) && !std::filesystem::exists(args[0]))
        return Fail("no such file: " + args[0]);
    CConsoleMessages ui;
    return run(args[0], ui) ? 0 : 1;
}
} // namespace

int CmdCompact(const Args &args) { return RunOnFile(args, "compact", CompactCollectionFile); }
int CmdRepair(const Args &args) { return RunOnFile(args, "repair", RepairCollectionFile); }

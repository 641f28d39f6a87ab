// The commands of quillctl. Each takes the arguments after its name and
// returns the exit status.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using Args = std::vector<std::string>;

struct QuillctlCommand {
    const char *name;
    const char *usage; // arguments, as shown in the usage text
    int (*run)(const Args &args);
};

// Every command, in the order the usage text lists them.
const std::vector<QuillctlCommand> &QuillctlCommands();

// Prints an error line to standard error and returns the exit status 1.
int Fail(const std::string &message);
class CQuillDatabase;
class IUserMessages;
// Opens FILE as the program does (an old collection is upgraded after the
// question); 0 when it is open, else the exit status, the reason printed.
int OpenAsTheProgramDoes(const std::string &path, CQuillDatabase &db, IUserMessages &ui);
// Opens FILE read-only for a command that only reads; 0 when it is open, else
// the exit status, the reason printed.
int OpenForReading(const std::string &path, CQuillDatabase &db);
// Prints the usage of one command (or all) and returns 2.
int Usage(const char *command = nullptr);

int CmdCreate(const Args &args);
// copy: a whole collection, file or server, into a new one (a file that
// does not exist, or an empty server database), ids and counters kept.
int CmdCopy(const Args &args);
int CmdInfo(const Args &args);
int CmdUpgrade(const Args &args);
int CmdSql(const Args &args);
int CmdDiscs(const Args &args);
extern const char kDiscsUsage[];
int CmdTree(const Args &args);
extern const char kTreeUsage[];
// The person whose collection a listing shows: the one given, else the only
// person of a file kept by one.
void ChooseListingPerson(CQuillDatabase &db, const std::optional<long> &person);
// The person the command acts for: the one given, else the only one; false,
// the reason printed, when that is no one.
bool SettlePerson(CQuillDatabase &db, const std::optional<long> &person);
// Takes "--person ID" out of the arguments; false when it is malformed.
bool TakePersonOption(Args &args, std::optional<long> &person);
int CmdCleanup(const Args &args);
int CmdCompact(const Args &args);
int CmdRepair(const Args &args);
int CmdPage(const Args &args);
extern const char kPageUsage[];
// The Default theme where the program finds its own (empty when none), and
// the no-cover picture that goes with a theme.
std::string DefaultThemeDirectory();
std::string NoCoverImageOfTheme(const std::string &themeDirectory);
int CmdPublish(const Args &args);
extern const char kPublishUsage[];
int CmdDemo(const Args &args);
extern const char kDemoUsage[];
int CmdImport(const Args &args);
extern const char kImportUsage[];
int CmdExport(const Args &args);
int CmdSpending(const Args &args);
// Where quillctl keeps the cover pictures of a collection: beside the file,
// named after it ("demo.dvd" keeps them in "demo Cover Art").
std::filesystem::path CoverDirectoryBeside(const std::string &file);
int CmdRetrieve(const Args &args);
extern const char kRetrieveUsage[];
int CmdLoans(const Args &args);
int CmdLend(const Args &args);
int CmdReturn(const Args &args);

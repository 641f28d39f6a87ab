// The outside programs some commands start (the update program, the
// system's network settings) and the program's web addresses. A program is
// a command line kept in the settings; when the setting is empty the first
// of a few usual commands found on the machine stands in. Commands are run
// without a shell: the words go to the program as they are.
//
// Errors: a program that is not found or cannot be started is a false answer; nothing here throws.
#pragma once

#include <string>
#include <vector>

// The words of a command line: split at blanks, double quotes keep blanks
// inside a word.
std::vector<std::string> SplitCommandLine(const std::string &command);

// The file the command's first word runs: a word with "/" as it is, any
// other found in one of the ":"-separated directories of `searchPath`.
// Empty when no executable file is there.
std::string FindCommandProgram(const std::string &command, const std::string &searchPath);

// The setting when it is not empty, else the first candidate whose program
// is found; empty when none is.
std::string EffectiveCommand(const std::string &setting, const std::vector<std::string> &candidates,
                             const std::string &searchPath);

// Usual commands on Linux desktops. The update program is looked for in the
// program's own directory first.
std::vector<std::string> UpdateProgramCandidates(const std::string &programDirectory);
std::vector<std::string> NetworkSettingsCandidates();
std::vector<std::string> CalculatorCandidates();

inline constexpr const char *kUpdateQuestion =
    "In order to launch the Update Wizard, Quill must close.\n\nClose now and launch the Update Wizard?";

// The product site's support forum: the "/forum/" page of the site's
// address; empty when the setting is not an http or https address.
std::string SupportForumAddress(const std::string &productSite);

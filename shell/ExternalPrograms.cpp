/*
 * Finds the outside programs the shell starts. A command line is split into words at blanks, with
 * double quotes grouping. Its first word is resolved to an executable file, either directly or
 * through a colon-separated search path. An empty setting falls back to the first candidate
 * command whose program resolves, and the candidate lists feed that fallback. The forum address is
 * built on the about box's link check.
 */
#include "shell/ExternalPrograms.h"

#include <filesystem>
#include <unistd.h>

#include "shell/ProgramVersions.h"

namespace {

bool IsExecutableFile(const std::string &path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string &command)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    // Quotes only toggle the quoted state and are dropped, so "a b" c gives the words a b and c. A
    // pair of quotes alone still makes an empty word.
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

std::string FindCommandProgram(const std::string &command, const std::string &searchPath)
{
    const std::vector<std::string> words = SplitCommandLine(command);
    // A first word that is an empty pair of quotes names no program.
    if (words.empty() || words.front().empty())
        return {};
    const std::string &program = words.front();
    if (program.find('/') != std::string::npos)
        return IsExecutableFile(program) ? program : std::string();
    std::size_t start = 0;
    // The <= lets the directory after the final colon be read. An empty path, an empty entry
    // ("::") or a trailing colon gives an empty directory, which is skipped rather than taken as
    // the current one.
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos)
            end = searchPath.size();
        const std::string dir = searchPath.substr(start, end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + program;
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::string EffectiveCommand(const std::string &setting, const std::vector<std::string> &candidates,
                             const std::string &searchPath)
{
    if (!setting.empty())
        return setting;
    for (const std::string &candidate : candidates)
        if (!FindCommandProgram(candidate, searchPath).empty())
            return candidate;
    return {};
}

std::vector<std::string> UpdateProgramCandidates(const std::string &programDirectory)
{
    std::vector<std::string> candidates;
    if (!programDirectory.empty())
        candidates.push_back("\"" + programDirectory + "/updatewizard\"");
    for (const char *c :
         {"update-manager", "gnome-software --mode=updates", "plasma-discover --mode update", "mintupdate"})
        candidates.emplace_back(c);
    return candidates;
}

std::vector<std::string> NetworkSettingsCandidates()
{
    return {"nm-connection-editor", "gnome-control-center network", "systemsettings kcm_networkmanagement",
            "cinnamon-settings network", "xfce4-settings-manager"};
}

std::vector<std::string> CalculatorCandidates()
{
    return {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "mate-calc", "xcalc"};
}

std::string SupportForumAddress(const std::string &productSite)
{
    std::string address = AboutLinkAddress(productSite);
    if (address.empty())
        return {};
    const std::size_t hostStart = address.find("://") + 3;
    while (address.size() > hostStart + 1 && address.back() == '/')
        address.pop_back();
    return address + "/forum/";
}

/*
 * Decides which collection start-up opens and where a new or the demonstration collection is
 * proposed, working only on path strings. Each existence check uses the optional exists callback
 * and falls back to std::filesystem::exists when the callback is empty.
 */
#include "shell/CollectionChoice.h"

#include <filesystem>

#include "db/Engines.h"
#include "db/TextFormat.h"

using quill::StrFormat;

CStartupCollection ChooseStartupCollection(const std::string &commandLinePath, const std::string &lastCollection,
                                           IUserMessages &ui, const std::function<bool(const std::string &)> &exists)
{
    // A command-line path wins outright and is not checked for existence here.
    if (!commandLinePath.empty())
        return {true, commandLinePath};
    if (lastCollection.empty())
        return {};
    // A server collection is there as long as its server is; opening it says otherwise.
    const bool found = quill::IsServerAddress(lastCollection) ||
                       (exists ? exists(lastCollection) : std::filesystem::exists(lastCollection));
    if (found)
        return {true, lastCollection};
    ui.ShowMessage(StrFormat("Cannot open file %s", lastCollection.c_str()));
    return {};
}

std::string ProposedCollectionPath(const std::string &documentsFolder, const std::string &homeFolder,
                                   const std::function<bool(const std::string &)> &exists)
{
    std::string folder = documentsFolder.empty() ? homeFolder : documentsFolder;
    // Trailing slashes go but a lone "/" stays, so "/home/u//" becomes "/home/u" and "/" stays
    // "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const auto taken = [&](const std::string &path) { return exists ? exists(path) : std::filesystem::exists(path); };
    // An empty folder gives the bare "My DVDs", and "/" gives "/My DVDs" without a doubled slash.
    const std::string base = (folder.empty() || folder == "/" ? folder : folder + "/") + "My DVDs";
    std::string path = base + ".dvd";
    // Numbering runs from 2 to 999. When all of those are taken, the "(999)" path is returned
    // whether or not it exists.
    for (int n = 2; taken(path) && n < 1000; ++n)
        path = StrFormat("%s (%d).dvd", base.c_str(), n);
    return path;
}

std::string DemonstrationPath(const std::string &dataFolder)
{
    std::string folder = dataFolder;
    // Trimming makes "/usr/share/quill/" give "/usr/share/quill/Demonstration.dvd".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/Demonstration.dvd";
}

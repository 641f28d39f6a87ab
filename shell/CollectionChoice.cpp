#include "shell/CollectionChoice.h"

#include <filesystem>

#include "db/TextFormat.h"

using quill::StrFormat;

CStartupCollection ChooseStartupCollection(const std::string &commandLinePath, const std::string &lastCollection,
                                           IUserMessages &ui, const std::function<bool(const std::string &)> &exists)
{
    if (!commandLinePath.empty())
        return {true, commandLinePath};
    if (lastCollection.empty())
        return {};
    const bool found = exists ? exists(lastCollection) : std::filesystem::exists(lastCollection);
    if (found)
        return {true, lastCollection};
    ui.ShowMessage(StrFormat("Cannot open file %s", lastCollection.c_str()));
    return {};
}

// tree: prints the explorer's tree as it shows it: the roots with their
// counts, their groupings (with the values of the groupings asked for) and
// the current person's folders.
#include <cstdio>
#include <filesystem>
#include <set>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "db/Engines.h"
#include "db/QuillDatabase.h"
#include "query/ExplorerNodes.h"

// Usage text for "tree"; --expand may be repeated, once for each grouping to open.
const char kTreeUsage[] = "FILE [--expand ROOT/GROUPING]... [--no-counts] [--person ID]";

namespace {

// Prints the folders depth first, indented two spaces per level below the top.
void PrintFolders(const std::vector<CQuillDatabase::FolderNode> &folders, int depth)
{
    for (const CQuillDatabase::FolderNode &f : folders) {
        std::printf("%*s%s\n", depth * 2, "", f.name.c_str());
        PrintFolders(f.children, depth + 1);
    }
}

} // namespace

int CmdTree(const Args &args)
{
    std::string file;
    std::set<std::string> expand;
    bool counts = true;
    std::optional<long> person;
    // Options and FILE may come in any order; --person takes one to nine digits only, so stol
    // always fits, and a second plain word, an unknown option or an option without its value ends
    // in the usage message.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--expand" && i + 1 < args.size())
            expand.insert(args[++i]);
        else if (a == "--no-counts")
            counts = false;
        else if (a == "--person" && i + 1 < args.size() &&
                 args[i + 1].find_first_not_of("0123456789") == std::string::npos && !args[i + 1].empty() &&
                 args[i + 1].size() < 10)
            person = std::stol(args[++i]);
        else if (!a.empty() && a[0] != '-' && file.empty())
            file = a;
        else
            return Usage("tree");
    }
    if (file.empty())
        return Usage("tree");
    // A server address is passed on without a file check.
    if (!quill::IsServerAddress(file) && !std::filesystem::exists(file))
        return Fail("no such file: " + file);
    CConsoleMessages ui;
    CQuillDatabase db;
    db.SetMessages(&ui);
    if (!db.OpenCollectionFile(file, CDbConnection::openShared))
        return Fail("Could not open file " + file + ": " + db.GetErrorText());
    ChooseListingPerson(db, person);

    const CQuillDatabase::CollectionCounts rootCounts = db.GetCollectionCounts();
    const COleDateTime today = COleDateTime::GetToday();
    std::set<std::string> expanded;
    for (const quill::ExplorerRoot &root : quill::ExplorerRoots()) {
        std::printf("%s\n", quill::RootLabel(root, rootCounts, counts).c_str());
        for (quill::GroupingId g : root.groupings) {
            const std::string label = quill::GroupingLabel(g);
            std::printf("  %s\n", label.c_str());
            // The --expand text must match the root name, a slash and the grouping label exactly
            // as printed, case included.
            const std::string path = std::string(root.name) + "/" + label;
            if (!expand.count(path))
                continue;
            // Noted so that asked paths that matched nothing can be reported once the whole tree
            // is printed.
            expanded.insert(path);
            for (const std::string &text : quill::LoadGroupingValues(db, root.flags, g, today).texts)
                std::printf("    %s\n", text.c_str());
        }
    }
    PrintFolders(db.LoadFolderTree(), 0);
    // An unmatched --expand fails with status 1, but only after the full tree has been printed.
    for (const std::string &path : expand)
        if (!expanded.count(path))
            return Fail("no such grouping: " + path);
    return 0;
}

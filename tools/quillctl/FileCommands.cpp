// create, info, upgrade: the collection file itself.
#include <cstdio>
#include <filesystem>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "db/QuillDatabase.h"
#include "db/Schema.h"

int CmdCreate(const Args &args)
{
    if (args.size() != 1)
        return Usage("create");
    CConsoleMessages ui;
    if (!CQuillDatabase::CreateCollection(args[0], ui))
        return 1;
    std::printf("Created %s\n", args[0].c_str());
    return 0;
}

int CmdInfo(const Args &args)
{
    if (args.size() != 1)
        return Usage("info");
    if (!std::filesystem::exists(args[0]))
        return Fail("no such file: " + args[0]);
    CQuillDatabase db;
    if (!db.OpenCollectionFile(args[0], CDbConnection::openShared))
        return Fail("Could not open file " + args[0] + ": " + db.GetErrorText());
    std::printf("schema version\t%d\n", db.GetSchemaVersion());
    // The schema's tables in their order, then anything else the file holds.
    std::unique_ptr<CDbStatement> tables = db.Prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite*' ORDER BY name");
    std::vector<std::string> names, extra;
    while (tables && tables->Step())
        names.push_back(tables->GetText(0));
    tables.reset();
    std::vector<std::string> ordered;
    for (const TableDesc &t : kSchemaTables)
        for (const std::string &n : names)
            if (n == t.name)
                ordered.push_back(n);
    for (const std::string &n : names)
        if (!FindTableDesc(n))
            ordered.push_back(n);
    for (const std::string &n : ordered)
        std::printf("%s\t%lld\n", n.c_str(),
                    static_cast<long long>(db.QueryValue("SELECT count(*) FROM \"" + n + "\"").AsInt()));
    return 0;
}

int OpenAsTheProgramDoes(const std::string &path, CQuillDatabase &db, IUserMessages &ui)
{
    if (!std::filesystem::exists(path))
        return Fail("no such file: " + path);
    db.SetMessages(&ui);
    return OpenAndUpgradeCollection(db, path) ? 0 : 1;
}

int CmdUpgrade(const Args &args)
{
    if (args.size() != 1)
        return Usage("upgrade");
    CConsoleMessages ui;
    CQuillDatabase db;
    if (const int status = OpenAsTheProgramDoes(args[0], db, ui))
        return status;
    std::printf("%s is at schema version %d\n", args[0].c_str(), db.GetSchemaVersion());
    return 0;
}

#include "TestServer.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <unistd.h>
#include <vector>

#include "db/PgConnection.h"
#include "db/PgDialect.h"
#include "db/QuillDatabase.h"
#include "db/SqlDialect.h"

namespace {

// The tests' own lock while the model collection is made: a key of its own,
// apart from the keys the engine takes on every open and write.
constexpr const char *kModelLock = "1364543600";

std::mutex g_mutex;
std::map<std::string, std::string> g_addresses; // file path -> server database
std::vector<std::string> g_made;                // databases to drop at the end
int g_next = 0;

void DropMadeDatabases()
{
    const std::string admin = TestServerAddress();
    CPgConnection db;
    if (admin.empty() || !db.Open(admin))
        return;
    for (const std::string &name : g_made)
        db.Execute("DROP DATABASE IF EXISTS " + quill::SqlQuoteName(name) + " WITH (FORCE)");
}

} // namespace

std::string TestServerAddress()
{
    if (const char *env = std::getenv("QUILL_TEST_PG_ADDRESS"); env && *env)
        return env;
#ifdef QUILL_PG_STATE
    std::ifstream in(std::string(QUILL_PG_STATE) + "/address");
    std::string address;
    if (in && std::getline(in, address))
        return address;
#endif
    return {};
}

bool TestsOnServer()
{
    const char *engine = std::getenv("QUILL_TEST_ENGINE");
    return engine && std::string(engine) == "postgresql";
}

namespace {

std::string MakeDatabase(const std::string &from, std::string *error)
{
    const std::string admin = TestServerAddress();
    if (admin.empty()) {
        if (error)
            *error = "no test server runs (start it with the ctest fixture pgserver)";
        return {};
    }
    std::lock_guard<std::mutex> guard(g_mutex);
    const std::string name = "quill_" + std::to_string(::getpid()) + "_" + std::to_string(++g_next);
    CPgConnection db;
    const std::string templ = from.empty() ? "" : " TEMPLATE " + quill::SqlQuoteName(from);
    if (!db.Open(admin) || !db.Execute("CREATE DATABASE " + quill::SqlQuoteName(name) + templ)) {
        if (error)
            *error = db.GetErrorText();
        return {};
    }
    if (g_made.empty())
        std::atexit(DropMadeDatabases);
    g_made.push_back(name);
    const size_t slash = admin.rfind('/');
    return admin.substr(0, slash + 1) + name;
}

std::string DatabaseName(const std::string &address) { return address.substr(address.rfind('/') + 1); }

} // namespace

std::string MakeServerDatabase(std::string *error) { return MakeDatabase({}, error); }

std::string NewTestCollection(const std::string &path, std::string *error)
{
    if (!TestsOnServer())
        return path;
    const std::string address = NewServerCollection(error);
    if (!address.empty()) {
        std::lock_guard<std::mutex> guard(g_mutex);
        g_addresses[path] = address;
    }
    return address;
}

std::string NewServerCollection(std::string *error)
{
    // Collections are copies of one model: making the tables anew for every
    // test would take most of the tests' time. Each test is a process of
    // its own, so the model is kept on the server, named by the schema it
    // holds, and made by the first process that needs it while the others
    // wait for it.
    static std::string model;
    if (model.empty()) {
        std::string schema;
        for (const std::string &sql : quill::PgSchemaSql())
            schema += sql;
        const std::string name = "quill_model_" + std::to_string(std::hash<std::string>{}(schema) % 1000000007);
        const std::string admin = TestServerAddress();
        CPgConnection db;
        if (admin.empty() || !db.Open(admin)) {
            if (error)
                *error = admin.empty() ? "no test server runs" : db.GetErrorText();
            return {};
        }
        db.QueryValue("SELECT 1 FROM pg_advisory_lock(" + std::string(kModelLock) + ")");
        if (db.QueryValue("SELECT count(*) FROM pg_database WHERE datname = ?", {name}).AsInt() == 0) {
            const std::string address = admin.substr(0, admin.rfind('/') + 1) + name;
            CSilentMessages silent;
            if (!db.Execute("CREATE DATABASE " + quill::SqlQuoteName(name)) ||
                !CQuillDatabase::CreateCollection(address, silent)) {
                db.Execute("DROP DATABASE IF EXISTS " + quill::SqlQuoteName(name));
                if (error)
                    *error = "the model collection could not be made";
                return {};
            }
        }
        db.QueryValue("SELECT 1 FROM pg_advisory_unlock(" + std::string(kModelLock) + ")");
        model = name;
    }
    return MakeDatabase(model, error);
}

std::string TestCollectionAddress(const std::string &path)
{
    if (!TestsOnServer())
        return path;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        if (const auto it = g_addresses.find(path); it != g_addresses.end())
            return it->second;
    }
    const std::string address = MakeServerDatabase();
    std::lock_guard<std::mutex> guard(g_mutex);
    g_addresses[path] = address;
    return address;
}

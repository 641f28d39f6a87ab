// Creating, seeding, opening and upgrading a collection file.
#include <cstdio>

#include "db/DiscFormats.h"
#include "db/Engines.h"
#include "db/PgConnection.h"
#include "db/QuillDatabase.h"
#include "db/Schema.h"
#include "db/SqliteConnection.h"
#include "db/TextFormat.h"
#include "filter/Vendor.h"

using quill::StrFormat;

namespace {

const char *const kSeedLanguages[] = {"English",   "Spanish", "French",   "German", "Italian",
                                      "Portugese", "Chinese", "Japanese", "Korean"};
const char *const kSeedStudios[] = {"Buena Vista",
                                    "Columbia Tri-Star",
                                    "Criterion",
                                    "Disney",
                                    "Dreamworks",
                                    "Fine Line",
                                    "Fox Lorber",
                                    "Image",
                                    "MGM",
                                    "Miramax",
                                    "New Line",
                                    "Paramount",
                                    "Polygram",
                                    "Sony",
                                    "Touchstone",
                                    "Twentieth Century Fox",
                                    "Warner Brothers"};
const char *const kSeedCategories[] = {"Action",  "Animation",       "Classic",   "Cult",    "Comedy",
                                       "Drama",   "Fantasy",         "Film Noir", "Foreign", "Horror",
                                       "Romance", "Science Fiction", "Suspense",  "Thriller"};
const char *const kSeedPriorities[] = {"very high", "high", "medium", "low"};
const char *const kSeedCountries[] = {"USA", "UK", "Japan", "Canada", "France", "Spain", "Italy", "Brazil", "Germany"};
const char *const kSeedDiscTypes[] = {"SS-RDSL", "SS-RDSL", "SS-SL", "DS-SL", "CAV", "CLV"};
// Vendor numbers from here on are information sites, not shops.
constexpr int kFirstSiteVendorNumber = 9999;

template <size_t N>
void SeedNames(CQuillDatabase &db, ListKind kind, const char *const (&names)[N])
{
    CDbIdNameSet *set = db.ListSet(kind);
    for (const char *name : names)
        set->AddName(name); // a name already present fails on the name index
}

void RemoveFileAndCompanions(const std::string &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        std::remove((path + suffix).c_str());
}

const char kCreateInUseText[] =
    "The file %s is open in another window or program.\nClose it there first; the file was not replaced.";
const char kServerNotEmptyText[] =
    "The database %s holds tables already.\nA collection is made only in an empty database; nothing was changed.";
const char kUpgradeInUseText[] = "The database %s is open in another window or program and was not upgraded.\n"
                                 "Close it there and open it again; the file is unchanged.";

// One failed step of the upgrade: its message, with the engine's text last.
struct UpgradeError {
    std::string message;
};

} // namespace

bool CQuillDatabase::SeedCollection()
{
    CDbTransaction transaction(Connection());
    if (!SetVersionValue("version", std::to_string(kSchemaVersion)))
        return false;
    SeedNames(*this, kindLanguage, kSeedLanguages);
    SeedNames(*this, kindStudio, kSeedStudios);
    SeedNames(*this, kindCategory, kSeedCategories);
    CDbIdNameSet *vendors = ListSet(kindVendor);
    for (const CVendor *vendor : GetVendorList())
        if (vendor->m_nID < kFirstSiteVendorNumber)
            vendors->AddName(vendor->m_strName);
    unsigned char value = 0;
    for (const char *name : kSeedPriorities)
        PrioritySet().AddPriority(name, value++);
    SeedNames(*this, kindCountry, kSeedCountries);
    SeedNames(*this, kindFormat, quill::kDiscFormatNames);
    SeedNames(*this, kindDiscType, kSeedDiscTypes);
    return transaction.Commit();
}

bool CQuillDatabase::CreateCollection(const std::string &path, IUserMessages &messages)
{
    if (quill::IsServerAddress(path))
        return CreateServerCollection(path, messages);
    {
        // Replacing a file is only safe while nobody has it open: the old
        // file is held alone while it and its journals are removed.
        CSqliteConnection old;
        if (old.OpenLocked(path) == CSqliteConnection::lockBusy) {
            messages.ShowMessage(StrFormat(kCreateInUseText, path.c_str()));
            return false;
        }
        RemoveFileAndCompanions(path);
    }
    CQuillDatabase db;
    db.SetMessages(&messages);
    if (!db.Open(path, openExclusive, false, true) || !db.ApplyCollectionSettings()) {
        messages.ShowMessage(StrFormat("Couldn't open database %s\n%s", path.c_str(), db.GetErrorText().c_str()));
        db.Close();
        RemoveFileAndCompanions(path);
        return false;
    }
    // Tables and seed rows in one transaction: a failure leaves no half-made
    // collection behind.
    bool ok = true;
    {
        CDbTransaction transaction(db.Connection());
        for (const TableDesc &table : kSchemaTables) {
            if (!table.present)
                continue;
            ok = ok && db.Connection().Execute(quill::CreateTableSql(table, kSchemaVersion, true));
            for (const IndexDesc &index : table.indexes)
                if (index.present)
                    ok = ok && db.Connection().Execute(quill::CreateIndexSql(table, index, kSchemaVersion, true));
        }
        ok = ok && db.SeedCollection() && transaction.Commit();
    }
    if (!ok) {
        messages.ShowMessage(StrFormat("Couldn't open database %s\n%s", path.c_str(), db.GetErrorText().c_str()));
        db.Close();
        RemoveFileAndCompanions(path);
        return false;
    }
    db.Close();
    return true;
}

bool CQuillDatabase::CreateServerCollection(const std::string &address, IUserMessages &messages)
{
    CQuillDatabase db;
    db.SetMessages(&messages);
    if (!db.Open(address, openShared, false, true)) {
        messages.ShowMessage(StrFormat("Couldn't open database %s\n%s", address.c_str(), db.GetErrorText().c_str()));
        return false;
    }
    // Nothing of a database that holds anything is replaced: a collection
    // is made only in an empty one.
    const long long tables =
        db.QueryValue("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()").AsInt(-1);
    if (tables != 0) {
        messages.ShowMessage(StrFormat(kServerNotEmptyText, address.c_str()));
        return false;
    }
    // Tables and seed rows in one transaction, as in a file.
    bool ok = false;
    {
        CDbTransaction transaction(db.Connection());
        ok = transaction.IsActive() && static_cast<CPgConnection &>(db.Connection()).CreateSchema() &&
             db.SeedCollection() && transaction.Commit();
    }
    if (!ok) {
        messages.ShowMessage(
            StrFormat("Couldn't create the collection in %s\n%s", address.c_str(), db.GetErrorText().c_str()));
        return false;
    }
    return true;
}

bool CQuillDatabase::UpgradeSchema()
{
    const int v = GetSchemaVersion();
    const auto engine = [this] { return GetErrorText(); };
    // Version 0 kept one director in the movie row and no disc format.
    const auto MigrateVersion0Rows = [&] {
        std::unique_ptr<CDbStatement> movies = Prepare("SELECT movieid, directorid FROM movie");
        bool ok = movies != nullptr;
        CDbLinkedIdSet *directors = LinkSet(linkDirector);
        while (ok && movies->Step()) {
            // An empty reference, or -1, names no director.
            if (movies->IsNull(1) || movies->GetInt(1) == -1)
                continue;
            ok = directors->AddLink(static_cast<long>(movies->GetInt(0)), static_cast<long>(movies->GetInt(1)));
        }
        if (ok && movies->Failed()) {
            RecordError();
            ok = false;
        }
        movies.reset();
        if (!ok)
            throw UpgradeError{StrFormat("Could not migrate director data from version 0\n%s", engine().c_str())};
        if (!Execute("UPDATE dvd SET format = 0"))
            throw UpgradeError{StrFormat("Could not set DVD while upgrading from version 0\n%s", engine().c_str())};
    };
    // Version 3: loans out keep their borrower and lent-on date and have no
    // due date (the new columns start empty). A disc "lent" to its owner or
    // to no one (-1) is at home: such rows are cleared, so that every loan
    // the history and the overdue list see is a real one.
    const auto MigrateVersion2Rows = [&] {
        if (!Execute("UPDATE owneddvd SET loanedtopersonid = NULL, loaneddate = NULL "
                     "WHERE loanedtopersonid = personid OR loanedtopersonid = -1"))
            throw UpgradeError{
                StrFormat("Could not convert the loans while upgrading from version 2\n%s", engine().c_str())};
        // Blu-ray and 4K UHD join the format list, where the user's list
        // lacks them under any spelling.
        if (!quill::AddMissingFormats(*this))
            throw UpgradeError{
                StrFormat("Could not add the new disc formats while upgrading from version 2\n%s", engine().c_str())};
    };
    CDbTransaction transaction(Connection());
    try {
        // Outside a transaction every step would stick on its own and a
        // failure would leave the file half converted.
        if (!transaction.IsActive())
            throw UpgradeError{StrFormat("Could not start the upgrade\n%s", engine().c_str())};
        // Phase A: tables, fields and indexes that are newer than the file.
        for (const TableDesc &t : kSchemaTables) {
            if (!t.present)
                continue;
            const bool create = v < t.since;
            if (!create && !TableExists(t.name)) {
                SetErrorText(std::string("no such table: ") + t.name);
                throw UpgradeError{StrFormat("Could not %s table %s\n%s", "open", t.name, engine().c_str())};
            }
            if (create) {
                if (!Execute(quill::CreateTableSql(t, kSchemaVersion, true)))
                    throw UpgradeError{StrFormat("Could not %s table %s\n%s", "add", t.name, engine().c_str())};
            } else {
                for (const FieldDesc &f : t.fields)
                    if (f.present && v < f.since && !Execute(quill::AddColumnSql(t, f)))
                        throw UpgradeError{
                            StrFormat("Could not create field %s in table %s\n%s", f.name, t.name, engine().c_str())};
            }
            for (const IndexDesc &x : t.indexes)
                if (x.present && v < x.since && !Execute(quill::CreateIndexSql(t, x, kSchemaVersion, true)))
                    throw UpgradeError{
                        StrFormat("Could not create index %s in table %s\n%s", x.name, t.name, engine().c_str())};
        }

        // Phase B: the rows of each version step the file has not taken yet,
        // in order. A later version adds its case here.
        for (int step = v + 1; step <= kSchemaVersion; ++step) {
            switch (step) {
            case 1: MigrateVersion0Rows(); break;
            case 2: break; // the disc's barcode starts empty
            case 3: MigrateVersion2Rows(); break;
            default: break;
            }
        }

        // Phase C: retired fields, indexes and tables, which only files from
        // before their retirement still hold.
        for (const TableDesc &t : kSchemaTables) {
            if (v >= kRetirementVersion)
                break;
            if (t.present) {
                if (!TableExists(t.name)) {
                    SetErrorText(std::string("no such table: ") + t.name);
                    throw UpgradeError{
                        StrFormat("Could not open table %s for verification\n%s", t.name, engine().c_str())};
                }
                for (const FieldDesc &f : t.fields)
                    if (!f.present && v >= f.since && !Execute(quill::DropColumnSql(t, f)))
                        throw UpgradeError{StrFormat("Could not delete field %s from table %s during cleanup\n%s",
                                                     f.name, t.name, engine().c_str())};
                for (const IndexDesc &x : t.indexes)
                    if (!x.present && v >= x.since && !Execute(quill::DropIndexSql(t, x)))
                        throw UpgradeError{StrFormat("Could not delete index %s from table %s during cleanup\n%s",
                                                     x.name, t.name, engine().c_str())};
            } else if (v >= t.since && !Execute(quill::DropTableSql(t))) {
                throw UpgradeError{StrFormat("Could not delete table %s during cleanup\n%s", t.name, engine().c_str())};
            }
        }

        // Phase D: a version-0 file gets the seed rows (which also set the
        // version); a later one keeps its lists as the user made them.
        CloseRecordSets(); // the tables changed under the cached statements
        if (v == 0 && !SeedCollection())
            throw UpgradeError{StrFormat("Could not write the seed rows\n%s", engine().c_str())};
        if (v != 0 && !SetVersionValue("version", std::to_string(kSchemaVersion)))
            throw UpgradeError{StrFormat("Could not write the collection version\n%s", engine().c_str())};
        if (!transaction.Commit())
            throw UpgradeError{engine()};
    } catch (const UpgradeError &error) {
        // The whole upgrade is one transaction: the file stays as it was.
        CloseRecordSets();
        Messages().ShowMessage(error.message);
        return false;
    }
    return true;
}

std::string NewerCollectionText(const std::string &path, int version)
{
    return StrFormat("%s was written by a newer DVD Quill (collection version %d; this one knows version %d and "
                     "older). It was not changed: open it with that version.",
                     path.c_str(), version, kSchemaVersion);
}

bool OpenAndUpgradeCollection(CQuillDatabase &db, const std::string &path)
{
    IUserMessages &ui = db.Messages();
    if (!db.IsOpen() && !db.OpenCollectionFile(path, CQuillDatabase::openShared)) {
        ui.ShowMessage(quill::OpenFailureText(path, db.GetErrorText()));
        return false;
    }
    const int version = db.GetSchemaVersion();
    if (version > kSchemaVersion) {
        // Before anything is written, the collection settings included.
        db.Close();
        ui.ShowMessage(NewerCollectionText(path, version));
        return false;
    }
    if (version == kSchemaVersion) {
        if (!db.ApplyCollectionSettings()) {
            ui.ShowMessage(quill::OpenFailureText(path, db.GetErrorText()));
            db.Close();
            return false;
        }
        return true;
    }
    if (!ui.AskYesNo("Quill must upgrade your database to a new format to continue.\nUpgrade database?")) {
        db.Close();
        return false;
    }
    // The file is taken alone before anything is copied or changed, on the
    // connection that read its version: another program that holds it gets
    // it back untouched, and the backup is exactly the file converted.
    if (CSqliteConnection *file = db.FileConnection()) {
        switch (file->TakeExclusiveLock()) {
        case CSqliteConnection::lockTaken: break;
        case CSqliteConnection::lockBusy:
            db.Close();
            ui.ShowMessage(StrFormat(kUpgradeInUseText, path.c_str()));
            return false;
        case CSqliteConnection::lockFailed:
            ui.ShowMessage(StrFormat("Could not reopen database %s\n\n%s", path.c_str(), db.GetErrorText().c_str()));
            db.Close();
            return false;
        }
        const std::string backup = path + ".pre-upgrade.bak";
        if (const int error = file->BackupTo(backup)) {
            if (!ui.AskYesNo(StrFormat("Backup of database file to %s failed (%d).\n\nContinue with upgrade?",
                                       backup.c_str(), error),
                             true)) {
                db.Close();
                return false;
            }
        }
    }
    if (!db.UpgradeSchema()) {
        db.Close();
        return false;
    }
    if (!db.ApplyCollectionSettings()) {
        ui.ShowMessage(StrFormat("Could not reopen database %s\n\n%s", path.c_str(), db.GetErrorText().c_str()));
        db.Close();
        return false;
    }
    ui.ShowMessage("Upgrade was successful!");
    return true;
}

/*
 * These helpers build collections for tests from the schema descriptors in kSchemaTables: a raw
 * file holding only the version-0 tables and indexes, and a new collection opened either on the
 * test server or as a local file. They also list the titles a sorted query shows through the disc
 * row source, and downgrade an open collection. The downgrade drops every table, index and column
 * whose `since` is later than the target version, then rewrites the stored version value.
 */
#include "CollectionFixtures.h"
#include "db/SqliteConnection.h"

#include <cstdio>

#include "TestServer.h"
#include "db/QuillDatabase.h"
#include "db/Schema.h"
#include "query/DiscRowSource.h"

bool CreateVersion0File(const std::string &path)
{
    // Any file left at the path is removed first, so the schema is created from scratch. A failed
    // remove, as when there is no file, is ignored.
    std::remove(path.c_str());
    CSqliteConnection db;
    if (!db.Open(path, CDbConnection::openShared, false, true))
        return false;
    for (const TableDesc &table : kSchemaTables) {
        if (!quill::ExistsAt(table, 0, false))
            continue;
        // Each table is created before its indexes, and the first failing statement stops the
        // whole creation.
        if (!db.Execute(quill::CreateTableSql(table, 0, false)))
            return false;
        for (const IndexDesc &index : table.indexes)
            if (quill::ExistsAt(index, 0, false) && !db.Execute(quill::CreateIndexSql(table, index, 0, false)))
                return false;
    }
    return true;
}

bool CreateAndOpen(CQuillDatabase &db, const std::string &path)
{
    CSilentMessages silent;
    if (TestsOnServer()) {
        std::string error;
        // NewTestCollection() reports failure with an empty address, and the error text explains
        // why.
        const std::string address = NewTestCollection(path, &error);
        if (address.empty()) {
            std::fprintf(stderr, "no server collection: %s\n", error.c_str());
            return false;
        }
        if (!db.OpenCollectionFile(address, CDbConnection::openShared) || !db.ApplyCollectionSettings()) {
            std::fprintf(stderr, "the server collection did not open: %s\n", db.GetErrorText().c_str());
            return false;
        }
        return true;
    }
    // Each step runs only if the one before it succeeded.
    return CQuillDatabase::CreateCollection(path, silent) && db.OpenCollectionFile(path, CDbConnection::openShared) &&
           db.ApplyCollectionSettings();
}

std::vector<std::string> ListedTitles(CQuillDatabase &db, const CDVDMovieQuery &query, const quill::SortState &sort)
{
    quill::CDiscRowSource rows(db, {});
    std::vector<std::string> titles;
    if (!rows.Open(quill::MakeSortPlan(query, sort)))
        return {"(the list did not open)"};
    for (long i = 0; i < rows.GetRowCount(); ++i)
        titles.push_back(rows.CellText(i, quill::colTitle));
    return titles;
}

bool MakeOlderVersion(CQuillDatabase &db, int version)
{
    for (const TableDesc &table : kSchemaTables) {
        if (!table.present)
            continue;
        // A table newer than the target version is dropped whole, so its indexes and columns need
        // no separate drops.
        if (table.since > version) {
            if (!db.Connection().Execute(quill::DropTableSql(table)))
                return false;
            continue;
        }
        for (const IndexDesc &index : table.indexes)
            if (index.present && index.since > version && !db.Connection().Execute(quill::DropIndexSql(table, index)))
                return false;
        for (const FieldDesc &field : table.fields)
            if (field.present && field.since > version && !db.Connection().Execute(quill::DropColumnSql(table, field)))
                return false;
    }
    db.CloseRecordSets();
    // The version value is written last, only after every drop has succeeded. An earlier failure
    // returns false and leaves the value untouched.
    return db.SetVersionValue("version", std::to_string(version));
}

/*
 * Copies a collection table by table, inside one read transaction on the source and one write
 * transaction on the target. CopyCollection walks the present tables of kSchemaTables and reports
 * progress. CopyTable empties each target table and re-inserts every source row in rowid order,
 * then raises the target's id counter to match the source's. That counter is a sqlite_sequence row
 * in a file, or a sequence named after the table on a server. CopyCollectionTo creates and opens
 * the new collection first.
 */
#include "db/CollectionCopy.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "db/DbConnection.h"
#include "db/Engines.h"
#include "db/QuillDatabase.h"
#include "db/Schema.h"
#include "db/SqlDialect.h"

namespace {

const FieldDesc *KeyField(const TableDesc &table)
{
    // The first present field flagged auto-increment is the key; null when there is none.
    for (const FieldDesc &f : table.fields)
        if (f.present && (f.attributes & dbAutoIncrField))
            return &f;
    return nullptr;
}

// The counter of a server table lives in a sequence of its own.
std::string ServerCounter(const char *table) { return quill::SqlQuoteName(std::string(table) + "_quillkey"); }

bool SetKeyCounter(CDbConnection &db, const char *table, long long value)
{
    // A source counter of 0 or less means no id was given out, so nothing is set.
    if (value <= 0)
        return true;
    if (db.GetEngine() == CDbConnection::Engine::postgresql) {
        // Never back: rows copied with their ids moved it already.
        return db.QueryValue("SELECT setval(" + quill::SqlQuote(ServerCounter(table)) + ", greatest(?, (SELECT " +
                                 "CASE WHEN is_called THEN last_value ELSE 0 END FROM " + ServerCounter(table) + ")))",
                             {value})
                   .AsInt(-1) >= value;
    }
    // The file's counter only moves up: a target already at or past the value keeps its row.
    const long long now = KeyCounter(db, table);
    if (now >= value)
        return true;
    return db.Execute("DELETE FROM sqlite_sequence WHERE name = " + quill::SqlQuote(table)) &&
           db.Execute("INSERT INTO sqlite_sequence (name, seq) VALUES (" + quill::SqlQuote(table) + ", " +
                      std::to_string(value) + ")");
}

bool CopyTable(CDbConnection &from, CDbConnection &to, const TableDesc &table, std::string &error)
{
    const std::string quoted = quill::SqlQuoteName(table.name);
    // An auto-numbered id is the row's key; other tables keep their rowid,
    // so that rows stay in their order.
    const bool keyed = KeyField(table) != nullptr;
    // For a table without a key, rowid leads each list: fields a and b give "rowid, a, b" and "?,
    // ?, ?", a width of 3.
    std::string select = keyed ? "" : "rowid", names = select, marks = keyed ? "" : "?";
    for (const FieldDesc &f : table.fields) {
        // Fields that ExistsAt rejects for kSchemaVersion are left out of all three lists.
        if (!quill::ExistsAt(f, kSchemaVersion, true))
            continue;
        const std::string name = quill::SqlQuoteName(f.name);
        select += (select.empty() ? "" : ", ") + name;
        names += (names.empty() ? "" : ", ") + name;
        marks += marks.empty() ? "?" : ", ?";
    }
    const int width = static_cast<int>(std::count(marks.begin(), marks.end(), '?'));
    // The target's own rows, such as seed rows, are removed first so that the copied ids do not
    // clash with them.
    if (!to.Execute("DELETE FROM " + quoted)) {
        error = to.GetErrorText();
        return false;
    }
    std::unique_ptr<CDbStatement> scan = from.Prepare("SELECT " + select + " FROM " + quoted + " ORDER BY rowid");
    if (!scan) {
        error = from.GetErrorText();
        return false;
    }
    std::unique_ptr<CDbStatement> insert =
        to.Prepare("INSERT INTO " + quoted + " (" + names + ") VALUES (" + marks + ")");
    if (!insert) {
        error = to.GetErrorText();
        return false;
    }
    while (scan->Step()) {
        // Resetting before binding lets one prepared insert serve every row.
        insert->Reset();
        for (int i = 0; i < width; ++i)
            insert->Bind(i + 1, scan->GetValue(i));
        insert->Step();
        if (insert->Failed()) {
            error = std::string(table.name) + ": " + to.GetErrorText();
            return false;
        }
    }
    if (scan->Failed()) {
        error = from.GetErrorText();
        return false;
    }
    const FieldDesc *key = KeyField(table);
    // The counter is copied after the rows, so the target ends at the source's last given id even
    // when the source's highest rows were deleted.
    if (key && !SetKeyCounter(to, table.name, KeyCounter(from, table.name))) {
        error = std::string(table.name) + ": " + to.GetErrorText();
        return false;
    }
    return true;
}

} // namespace

long long KeyCounter(CDbConnection &db, const char *table)
{
    // A server sequence that was never called reports 0, as does a file table with no
    // sqlite_sequence row.
    if (db.GetEngine() == CDbConnection::Engine::postgresql)
        return db.QueryValue("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM " + ServerCounter(table))
            .AsInt(0);
    return db.QueryValue("SELECT seq FROM sqlite_sequence WHERE name = ?", {table}).AsInt(0);
}

bool CopyCollection(CDbConnection &from, CDbConnection &to, std::string &error,
                    const std::function<bool(const std::string &table, int done, int total)> &progress)
{
    error.clear();
    int total = 0, done = 0;
    for (const TableDesc &t : kSchemaTables)
        total += t.present ? 1 : 0;
    // The source is read in one transaction too, so the copy is of one
    // moment of it.
    CDbTransaction reading(from);
    CDbTransaction writing(to);
    if (!reading.IsActive() || !writing.IsActive()) {
        error = !reading.IsActive() ? from.GetErrorText() : to.GetErrorText();
        return false;
    }
    for (const TableDesc &t : kSchemaTables) {
        if (!t.present)
            continue;
        // Progress is asked before each table, with the number of tables already copied; false
        // returns without committing either transaction.
        if (progress && !progress(t.name, done, total)) {
            error = "The copy was cancelled.";
            return false;
        }
        if (!CopyTable(from, to, t, error))
            return false;
        ++done;
    }
    // A last call with an empty name and done equal to total marks the end of the copy.
    if (progress)
        progress({}, done, total);
    if (!writing.Commit()) {
        error = to.GetErrorText();
        return false;
    }
    // The target is committed first; the read transaction ends only afterwards, and its outcome
    // does not change the result.
    reading.Commit();
    return true;
}

bool CopyCollectionTo(CQuillDatabase &from, const std::string &target, IUserMessages &ui, std::string &error,
                      const CopyProgress &progress)
{
    std::error_code ignored;
    // A server address has no file to test; a file path must not exist yet.
    if (!quill::IsServerAddress(target) && std::filesystem::exists(target, ignored)) {
        error = "the target exists already: " + target;
        return false;
    }
    if (!CQuillDatabase::CreateCollection(target, ui)) {
        error = "the target could not be made: " + quill::ShownAddress(target);
        return false;
    }
    CQuillDatabase to;
    if (!to.Open(target, CDbConnection::openExclusive)) {
        error = "Could not open " + quill::ShownAddress(target) + ": " + to.GetErrorText();
        return false;
    }
    return CopyCollection(from.Connection(), to.Connection(), error, progress);
}

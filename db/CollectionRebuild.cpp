#include "db/CollectionRebuild.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "db/QuillDatabase.h"
#include "db/Schema.h"
#include "db/SqlDialect.h"
#include "db/SqliteConnection.h"

namespace {

std::string Lower(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const FieldDesc *AutoIncrementField(const TableDesc &table)
{
    for (const FieldDesc &f : table.fields)
        if (f.attributes & dbAutoIncrField)
            return &f;
    return nullptr;
}

// The table whose auto-numbered ids a column holds: the longest table name
// that ends the column's name once a trailing "id" is dropped
// ("releasestudioid" -> studio, "parentfolder" -> folder, "awardcategoryid"
// -> awardcategory rather than category). Null for a column of no such table.
const TableDesc *ReferencedTable(const FieldDesc &field)
{
    const bool number = field.type == dbLong || field.type == dbInteger || field.type == dbByte;
    if (!number || (field.attributes & dbAutoIncrField))
        return nullptr;
    std::string stem = field.name;
    if (stem.size() > 2 && stem.compare(stem.size() - 2, 2, "id") == 0)
        stem.resize(stem.size() - 2);
    const TableDesc *best = nullptr;
    for (const TableDesc &t : kSchemaTables) {
        const std::string name = t.name;
        if (AutoIncrementField(t) && stem.size() >= name.size() &&
            stem.compare(stem.size() - name.size(), name.size(), name) == 0 &&
            (!best || name.size() > std::string(best->name).size()))
            best = &t;
    }
    return best;
}

// Lower-case names of the damaged file's tables that hold rows of their own;
// views and virtual tables are never read, since reading them runs what the
// file defines.
bool StoredTables(CDbConnection &damaged, std::map<std::string, std::string> &tables)
{
    std::unique_ptr<CDbStatement> master =
        damaged.Prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND rootpage > 0");
    while (master && master->Step())
        tables.emplace(Lower(master->GetText(0)), master->GetText(0));
    return master && !master->Failed() && !tables.empty();
}

// The ordinary columns of a stored table, lower case: computed columns are
// left out, since reading them runs the file's own expressions.
std::set<std::string> StoredColumns(CDbConnection &damaged, const char *table)
{
    std::set<std::string> columns;
    std::unique_ptr<CDbStatement> info = damaged.Prepare("SELECT name, hidden FROM pragma_table_xinfo(?)");
    if (!info)
        return columns;
    info->BindText(1, table);
    while (info->Step())
        if (info->GetInt(1) == 0)
            columns.insert(Lower(info->GetText(0)));
    return columns;
}

// The schema version the file was written with, read as opening reads it;
// a version table proves version 1 at least, even when its row was lost.
int FileVersion(CDbConnection &damaged, const std::map<std::string, std::string> &stored)
{
    if (!stored.count("quillversion"))
        return 0;
    const std::string value = damaged.QueryValue("SELECT value FROM quillversion WHERE key = 'version'").AsText();
    if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos)
        return 1;
    return std::max(1, std::stoi(value));
}

// Copies every row of `table` that can be read from `from` into `to`, the
// columns both know by name. A scan that hits a damaged page resumes past
// it, probing further ahead each time.
TableLoss SalvageTable(CDbConnection &from, CDbConnection &to, const TableDesc &table, int version)
{
    TableLoss loss;
    loss.table = table.name;
    const std::string quoted = quill::SqlQuoteName(table.name);
    {
        std::unique_ptr<CDbStatement> count = from.Prepare("SELECT count(*) FROM " + quoted);
        if (count && count->Step())
            loss.expected = count->GetInt(0);
        else
            loss.damaged = true;
    }
    // An auto-numbered id is the row's key; other tables keep their rowid,
    // so that rows stay in their order.
    const bool keyed = AutoIncrementField(table) != nullptr;
    const std::set<std::string> stored = StoredColumns(from, table.name);
    std::string select = "rowid", names = keyed ? "" : "rowid", marks = keyed ? "" : "?";
    for (const FieldDesc &f : table.fields) {
        if (!quill::ExistsAt(f, version, false) || !stored.count(Lower(f.name)))
            continue; // a column the file lacks takes its default
        select += ", " + quill::SqlQuoteName(f.name);
        names += (names.empty() ? "" : ", ") + quill::SqlQuoteName(f.name);
        marks += marks.empty() ? "?" : ", ?";
    }
    if (names.empty()) {
        loss.damaged = true;
        return loss;
    }
    const int offset = keyed ? 1 : 0;
    const int width = static_cast<int>(std::count(marks.begin(), marks.end(), '?'));
    std::unique_ptr<CDbStatement> insert =
        to.Prepare("INSERT OR IGNORE INTO " + quoted + " (" + names + ") VALUES (" + marks + ")");
    std::unique_ptr<CDbStatement> scan =
        from.Prepare("SELECT " + select + " FROM " + quoted + " WHERE rowid > ? ORDER BY rowid");
    if (!insert || !scan) {
        loss.damaged = true;
        return loss;
    }
    long long after = std::numeric_limits<long long>::min();
    long long step = 1;
    constexpr long long kFarthest = 1LL << 40;
    for (;;) {
        scan->Reset();
        scan->BindInt(1, after);
        bool progressed = false;
        while (scan->Step()) {
            after = scan->GetInt(0);
            for (int i = 0; i < width; ++i)
                insert->Bind(i + 1, scan->GetValue(i + offset));
            insert->Step();
            // A row the sound file cannot take (it breaks a constraint the
            // damage let through) is skipped, and counts as lost.
            if (!insert->Failed() && to.Changes() == 1)
                ++loss.recovered;
            insert->Reset();
            progressed = true;
        }
        if (!scan->Failed())
            break;
        loss.damaged = true;
        if (progressed)
            step = 1;
        else if ((step *= 2) > kFarthest)
            break;
        if (after == std::numeric_limits<long long>::min())
            after = 0;
        after += step;
    }
    return loss;
}

// The highest whole number of a column up to `largest`.
long long HighestId(CDbConnection &db, const char *table, const char *column, long long largest)
{
    const std::string c = quill::SqlQuoteName(column);
    return db
        .QueryValue("SELECT max(" + c + ") FROM " + quill::SqlQuoteName(table) + " WHERE typeof(" + c +
                    ") = 'integer' AND " + c + " <= " + std::to_string(largest))
        .AsInt(0);
}

// The largest id a table's key column can hold by its type.
long long LargestId(const TableDesc &table)
{
    const FieldDesc *id = AutoIncrementField(table);
    switch (id ? id->type : dbLong) {
    case dbByte: return 255;
    case dbInteger: return 32767;
    default: return 2147483647;
    }
}

// Counters of auto-numbered ids never go back: each is set past the old
// counter, the highest id left, and every id a row left (or a row removed
// below for naming a lost movie or disc) refers to, so that no id the file
// used comes back for another row. An id beyond what the key's type holds
// was never given out (a doctored link naming movie 9223372036854775807):
// counted, it would leave no id for the next row.
bool RaiseCounters(CDbConnection &damaged, CDbConnection &out, const std::map<std::string, std::string> &stored,
                   const std::vector<const TableDesc *> &tables, int version)
{
    std::map<std::string, long long> highest;
    const auto raise = [&](const std::string &table, long long id) {
        const TableDesc *t = FindTableDesc(table);
        if (!t || id > LargestId(*t))
            return;
        long long &h = highest[table];
        h = std::max(h, id);
    };
    if (stored.count("sqlite_sequence")) {
        std::unique_ptr<CDbStatement> old = damaged.Prepare("SELECT name, seq FROM sqlite_sequence");
        while (old && old->Step())
            if (!old->IsNull(1))
                raise(Lower(old->GetText(0)), old->GetInt(1));
    }
    for (const TableDesc *t : tables) {
        if (const FieldDesc *id = AutoIncrementField(*t))
            raise(t->name, HighestId(out, t->name, id->name, LargestId(*t)));
        for (const FieldDesc &f : t->fields)
            if (const TableDesc *target = ReferencedTable(f); target && quill::ExistsAt(f, version, false))
                raise(target->name, HighestId(out, t->name, f.name, LargestId(*target)));
    }
    std::unique_ptr<CDbStatement> clear = out.Prepare("DELETE FROM sqlite_sequence WHERE name = ?");
    std::unique_ptr<CDbStatement> set = out.Prepare("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)");
    if (!clear || !set)
        return false;
    for (const TableDesc *t : tables) {
        const auto h = highest.find(t->name);
        if (!AutoIncrementField(*t) || h == highest.end() || h->second <= 0)
            continue;
        clear->BindText(1, t->name);
        clear->Step();
        set->BindText(1, t->name);
        set->BindInt(2, h->second);
        set->Step();
        if (clear->Failed() || set->Failed()) {
            out.RecordError();
            return false;
        }
        clear->Reset();
        set->Reset();
    }
    return true;
}

// Rows that refer to a movie or a disc the rebuilt file does not hold are
// removed and counted with the table's losses.
bool RemoveOrphans(CDbConnection &out, const std::vector<const TableDesc *> &tables, int version,
                   std::vector<TableLoss> &losses)
{
    for (size_t i = 0; i < tables.size(); ++i) {
        const TableDesc &t = *tables[i];
        for (const FieldDesc &f : t.fields) {
            const TableDesc *target = ReferencedTable(f);
            const std::string kind = target ? target->name : "";
            if ((kind != "movie" && kind != "dvd") || !quill::ExistsAt(f, version, false))
                continue;
            const std::string c = quill::SqlQuoteName(f.name);
            if (!out.Execute("DELETE FROM " + quill::SqlQuoteName(t.name) + " WHERE typeof(" + c +
                             ") = 'integer' AND " + c + " <> -1 AND " + c + " NOT IN (SELECT " +
                             quill::SqlQuoteName(AutoIncrementField(*target)->name) + " FROM " +
                             quill::SqlQuoteName(target->name) + ")"))
                return false;
            losses[i].orphaned += out.Changes();
            losses[i].recovered -= out.Changes();
        }
    }
    return true;
}

} // namespace

bool RebuildCollection(CDbConnection &damaged, const std::string &rebuilt, RebuildOutcome &outcome)
{
    std::map<std::string, std::string> stored;
    if (!StoredTables(damaged, stored)) {
        outcome.error = damaged.GetErrorText();
        return false;
    }
    const int version = FileVersion(damaged, stored);
    if (version > kSchemaVersion) {
        outcome.error = NewerCollectionText(damaged.GetPath(), version);
        return false;
    }

    CSqliteConnection out;
    if (!out.Open(rebuilt, CDbConnection::openExclusive, false, true)) {
        outcome.error = out.GetErrorText();
        return false;
    }
    CDbTransaction transaction(out);
    // Indexes before rows, so that rows a damaged page doubled are dropped,
    // not fatal.
    std::vector<const TableDesc *> tables;
    for (const TableDesc &t : kSchemaTables) {
        if (!quill::ExistsAt(t, version, false))
            continue;
        bool ok = out.Execute(quill::CreateTableSql(t, version, false));
        for (const IndexDesc &x : t.indexes)
            if (quill::ExistsAt(x, version, false))
                ok = ok && out.Execute(quill::CreateIndexSql(t, x, version, false));
        if (!ok) {
            outcome.error = out.GetErrorText();
            return false;
        }
        tables.push_back(&t);
    }
    std::set<std::string> copied;
    for (const TableDesc *t : tables) {
        if (stored.count(t->name))
            outcome.losses.push_back(SalvageTable(damaged, out, *t, version));
        else
            outcome.losses.push_back({t->name, 0, -1, 0, true});
        copied.insert(t->name);
    }
    for (const auto &[lower, name] : stored)
        if (!copied.count(lower) && lower.rfind("sqlite_", 0) != 0)
            outcome.leftOut.push_back(name);
    // The version row says what the tables are, even when it was lost.
    if (version >= 1) {
        std::unique_ptr<CDbStatement> setVersion =
            out.Prepare("INSERT INTO quillversion (key, value) VALUES ('version', ?)");
        bool ok = setVersion && out.Execute("DELETE FROM quillversion WHERE key = 'version'");
        if (ok) {
            setVersion->BindText(1, std::to_string(version));
            setVersion->Step();
            if (setVersion->Failed()) {
                out.RecordError();
                ok = false;
            }
        }
        if (!ok) {
            outcome.error = out.GetErrorText();
            return false;
        }
    }
    if (!RaiseCounters(damaged, out, stored, tables, version) || !RemoveOrphans(out, tables, version, outcome.losses) ||
        !transaction.Commit() || out.QueryValue("PRAGMA integrity_check").AsText() != "ok") {
        outcome.error = out.GetErrorText();
        return false;
    }
    return true;
}

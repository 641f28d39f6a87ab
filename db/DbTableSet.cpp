/*
 * Implements a cursor over one table. Seeks bind index keys into statements built per index, key
 * count and kind, and kept in the connection's cache, and LoadCurrent copies a row and its rowid
 * into m_values. Writes go AddNew or Edit, then Set, then Update, which builds an INSERT or UPDATE
 * from the dirty columns. Update and Delete address the current row by rowid. ForEachSelected
 * copies a selection into memory and makes each row current for a visitor.
 */
#include "db/DbTableSet.h"

#include <cstring>

#include "db/SqlDialect.h"

CDbTableSet::CDbTableSet(CDbConnection *db, std::string table, std::vector<CDbColumn> columns)
    : m_db(db),
      m_table(std::move(table)),
      m_columns(std::move(columns)),
      m_values(m_columns.size()),
      m_dirty(m_columns.size(), false)
{
    // m_desc may be null; FindIndex then finds nothing, so every seek on this table answers false.
    m_desc = FindTableDesc(m_table);
    // The rowid is statement column 0, so bound column i is read from statement column i + 1.
    m_selectList = "rowid";
    for (const CDbColumn &c : m_columns)
        m_selectList += ", " + quill::SqlQuoteName(c.name);
}

const IndexDesc *CDbTableSet::FindIndex(const char *index) const
{
    if (!m_desc)
        return nullptr;
    for (const IndexDesc &x : m_desc->indexes)
        if (std::strcmp(x.name, index) == 0)
            return &x;
    return nullptr;
}

bool CDbTableSet::LoadCurrent(CDbStatement &stmt)
{
    m_rowid = stmt.GetInt(0);
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_values[i] = stmt.GetValue(static_cast<int>(i) + 1);
    m_hasCurrent = true;
    return true;
}

CDbStatement *CDbTableSet::SeekStatement(const char *index, size_t keyCount, SeekKind kind)
{
    // The index name is compared by content, so each call with the same index, key count and kind
    // reuses one statement.
    for (const SeekEntry &e : m_seeks)
        if (e.keyCount == keyCount && e.kind == kind && e.index == index)
            return e.stmt;
    const IndexDesc *x = FindIndex(index);
    if (!x || keyCount == 0 || keyCount > x->fields.size())
        return nullptr;
    std::string sql;
    if (kind == seekExists) {
        sql = "SELECT 1 FROM " + quill::SqlQuoteName(m_table) + " WHERE " + KeyCondition(*x, keyCount) + " LIMIT 1";
    } else {
        // For an index on (a, b, c) with one key this reads WHERE a = ? ORDER BY b, c LIMIT 1;
        // with three keys there is no ORDER BY.
        sql =
            "SELECT " + m_selectList + " FROM " + quill::SqlQuoteName(m_table) + " WHERE " + KeyCondition(*x, keyCount);
        // A seek on leading columns finds the first row in index order.
        for (size_t i = keyCount; i < x->fields.size(); ++i)
            sql += (i == keyCount ? " ORDER BY " : ", ") + quill::SqlQuoteName(x->fields[i].name);
        sql += " LIMIT 1";
    }
    CDbStatement *stmt = m_db->Cached(sql);
    if (stmt)
        m_seeks.push_back({index, keyCount, kind, stmt});
    return stmt;
}

bool CDbTableSet::Seek(const char *index, std::initializer_list<CDbValue> keys)
{
    // The current row and any pending AddNew or Edit are dropped before seeking. m_seekFailed
    // starts true, so an unknown index or a failed prepare reports as a failure.
    m_hasCurrent = false;
    m_rowid = 0;
    m_mode = modeNone;
    m_seekFailed = true;
    CDbStatementScope stmt(SeekStatement(index, keys.size(), seekRow));
    if (!stmt)
        return false;
    stmt->BindAll(keys);
    if (!stmt->Step()) {
        // No row without an engine failure clears m_seekFailed, telling "not found" apart from an
        // error.
        m_seekFailed = stmt->Failed();
        if (m_seekFailed)
            m_db->RecordError();
        return false;
    }
    m_seekFailed = false;
    return LoadCurrent(*stmt.get());
}

std::string CDbTableSet::KeyCondition(const IndexDesc &index, size_t keyCount) const
{
    std::string where;
    for (size_t i = 0; i < keyCount; ++i)
        where += (i ? " AND " : "") + quill::SqlQuoteName(index.fields[i].name) + " = ?";
    return where;
}

bool CDbTableSet::RowExists(const char *index, std::initializer_list<CDbValue> keys)
{
    CDbStatementScope stmt(SeekStatement(index, keys.size(), seekExists));
    if (!stmt)
        return false;
    stmt->BindAll(keys);
    return stmt->Step();
}

bool CDbTableSet::SeekForUpsert(const char *index, std::initializer_list<CDbValue> keys)
{
    // Seek failing for either reason, no row or an engine error, leads to a new row.
    if (Seek(index, keys))
        return Edit();
    const IndexDesc *x = FindIndex(index);
    if (!x)
        return false;
    AddNew();
    size_t i = 0;
    // Keys map to the index's leading fields in order, and each is set on the bound column of the
    // same name. A key whose field is not bound is skipped.
    for (const CDbValue &key : keys) {
        const char *name = x->fields[i++].name;
        for (size_t c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].name == name)
                Set(static_cast<int>(c), key);
    }
    return true;
}

void CDbTableSet::AddNew()
{
    m_mode = modeAdd;
    // m_hasCurrent is left as it was; only the buffered values and dirty flags are cleared.
    for (size_t i = 0; i < m_values.size(); ++i) {
        m_values[i] = CDbValue();
        m_dirty[i] = false;
    }
}

bool CDbTableSet::Edit()
{
    if (!m_hasCurrent)
        return false;
    m_mode = modeEdit;
    std::fill(m_dirty.begin(), m_dirty.end(), false);
    return true;
}

void CDbTableSet::Set(int col, const CDbValue &value)
{
    // col is a bound position from 0 and must be below GetFieldCount().
    m_values[col] = value;
    m_dirty[col] = true;
}

bool CDbTableSet::Update()
{
    const auto mode = m_mode;
    // The mode is cleared first, so every Update, even a failing one, ends the AddNew or Edit, and
    // a second Update without one answers false.
    m_mode = modeNone;
    std::string sql;
    std::vector<int> cols;
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_dirty[i])
            cols.push_back(static_cast<int>(i));
    if (mode == modeAdd) {
        if (cols.empty()) {
            sql = "INSERT INTO " + quill::SqlQuoteName(m_table) + " DEFAULT VALUES";
        } else {
            std::string names, marks;
            for (size_t k = 0; k < cols.size(); ++k) {
                names += (k ? ", " : "") + quill::SqlQuoteName(m_columns[cols[k]].name);
                marks += k ? ", ?" : "?";
            }
            sql = "INSERT INTO " + quill::SqlQuoteName(m_table) + " (" + names + ") VALUES (" + marks + ")";
        }
    } else if (mode == modeEdit) {
        if (cols.empty())
            return true;
        sql = "UPDATE " + quill::SqlQuoteName(m_table) + " SET ";
        // With columns 0 and 2 dirty this builds "UPDATE t SET c0 = ?, c2 = ? WHERE rowid = ?";
        // the values bind at 1 and 2, the rowid at 3.
        for (size_t k = 0; k < cols.size(); ++k)
            sql += (k ? ", " : "") + quill::SqlQuoteName(m_columns[cols[k]].name) + " = ?";
        sql += " WHERE rowid = ?";
    } else {
        return false;
    }
    CDbStatementScope stmt(m_db->Cached(sql));
    if (!stmt)
        return false;
    int n = 1;
    for (int c : cols)
        stmt->Bind(n++, m_values[c]);
    if (mode == modeEdit)
        stmt->BindInt(n, m_rowid);
    // The Step result is not used; only Failed() decides success.
    stmt->Step();
    if (stmt->Failed()) {
        m_db->RecordError();
        return false;
    }
    std::fill(m_dirty.begin(), m_dirty.end(), false);
    if (mode == modeAdd) {
        // The new row becomes current by its rowid, but m_values are not reread, so columns the
        // engine filled by default read as null.
        m_lastAdded = m_db->LastInsertRowid();
        m_rowid = m_lastAdded;
        m_hasCurrent = true;
    }
    return true;
}

bool CDbTableSet::Delete()
{
    if (!m_hasCurrent)
        return false;
    CDbStatementScope stmt(m_db->Cached("DELETE FROM " + quill::SqlQuoteName(m_table) + " WHERE rowid = ?"));
    if (!stmt)
        return false;
    stmt->BindInt(1, m_rowid);
    stmt->Step();
    // The current row is given up even when the delete fails.
    m_hasCurrent = false;
    if (stmt->Failed()) {
        m_db->RecordError();
        return false;
    }
    return true;
}

bool CDbTableSet::ForEachSelected(const std::string &selectSql, const std::function<bool(CDbTableSet &)> &visit)
{
    // The selection is read completely before any row changes, so edits and
    // deletes never disturb the cursor.
    const std::string prefix = "SELECT * FROM ";
    std::string sql = selectSql;
    // Only a text starting exactly with "SELECT * FROM " is rewritten to the select list. Any
    // other text must itself return the rowid first and then the bound columns in order.
    if (sql.compare(0, prefix.size(), prefix) == 0)
        sql = "SELECT " + m_selectList + " FROM " + sql.substr(prefix.size());
    std::unique_ptr<CDbStatement> stmt = m_db->Prepare(sql);
    if (!stmt)
        return false;
    std::vector<std::vector<CDbValue>> rows;
    std::vector<int64_t> rowids;
    while (stmt->Step()) {
        rowids.push_back(stmt->GetInt(0));
        std::vector<CDbValue> row(m_columns.size());
        for (size_t i = 0; i < m_columns.size(); ++i)
            row[i] = stmt->GetValue(static_cast<int>(i) + 1);
        rows.push_back(std::move(row));
    }
    if (stmt->Failed()) {
        m_db->RecordError();
        return false;
    }
    // Releasing the statement before visiting means no read stays open while the visitor writes.
    stmt.reset();
    for (size_t r = 0; r < rows.size(); ++r) {
        m_rowid = rowids[r];
        m_values = std::move(rows[r]);
        m_hasCurrent = true;
        m_mode = modeNone;
        if (!visit(*this))
            return false;
    }
    return true;
}

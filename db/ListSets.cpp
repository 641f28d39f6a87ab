// The generic sets of the named lists and the link tables.
#include "db/TableSets.h"

#include "db/NameFolding.h"
#include "db/TableSetUtil.h"

namespace {

// The id type as the column holds it: the schema is the authority, so that a
// list keyed by a non-counting Byte column (the priorities) gets the lowest
// free value rather than nothing.
ListIdType ColumnIdType(const ListKindInfo &info)
{
    const TableDesc *table = FindTableDesc(quill::Unbracket(info.table));
    const FieldDesc *field = table ? FindFieldDesc(*table, quill::Unbracket(info.idColumn)) : nullptr;
    if (field && field->type == dbByte)
        return idByte;
    if (field && field->type == dbInteger)
        return idInteger;
    return info.idType;
}

} // namespace

CDbIdNameSet::CDbIdNameSet(CDbConnection *db, const ListKindInfo &info)
    : CDbTableSet(db, quill::Unbracket(info.table),
                  {{quill::Unbracket(info.nameColumn), dbText},
                   {quill::Unbracket(info.idColumn), info.idType == idByte ? dbByte : dbLong}}),
      m_info(info),
      m_idIndex(info.idIndex ? info.idIndex : ""),
      m_idType(ColumnIdType(info))
{
}

bool CDbIdNameSet::DeleteByName(const std::string &name)
{
    const long id = LookupName(name, false);
    return id == -1 ? true : DeleteById(id);
}

bool CDbIdNameSet::DeleteById(long id)
{
    // An id that is not there is deleted already; a seek that failed is not.
    if (!Seek(m_idIndex.c_str(), {id}))
        return !SeekFailed();
    return Delete();
}

long CDbIdNameSet::AddName(const std::string &name)
{
    if (name.empty() || !NameIsFree(name, -1))
        return -1;
    return InsertName(name);
}

long CDbIdNameSet::InsertName(const std::string &name)
{
    long id = -1;
    if (m_idType != idLong) {
        id = NextFreeId();
        if (id == -1)
            return -1;
    }
    AddNew();
    Set(colName, name);
    if (id != -1)
        Set(colId, id);
    if (!Update())
        return -1;
    return id != -1 ? id : static_cast<long>(GetLastAddedRowid());
}

long CDbIdNameSet::LookupName(const std::string &name, bool create)
{
    if (name.empty())
        return -1;
    // The most frequent call of an add or an import: a statement of its own
    // that reads the id alone.
    if (!m_pLookup) {
        const std::string sql = "SELECT " + std::string(m_info.idColumn) + " FROM " + m_info.table + " WHERE " +
                                m_info.nameColumn + " = ? LIMIT 1";
        m_pLookup = GetDatabase()->Cached(sql);
    }
    if (!m_pLookup)
        return -1;
    long id = -1;
    {
        CDbStatementScope stmt(m_pLookup);
        stmt->BindText(1, name);
        if (stmt->Step() && !stmt->IsNull(0))
            id = static_cast<long>(stmt->GetInt(0));
        else if (stmt->Failed())
            return -1; // not known to be new: nothing is created
    }
    if (id == -1 && quill::HasNonAscii(name)) {
        const std::optional<long> folded = FindFoldedName(name);
        if (!folded)
            return -1;
        id = *folded;
    }
    if (id == -1 && create)
        id = InsertNewName(name);
    return id;
}

long CDbIdNameSet::InsertNewName(const std::string &name)
{
    // On a file a writer has the collection alone. On a server another
    // program may add the same name between the lookup and the insert: the
    // unique index refuses the second insert, its level is undone, and the
    // name is found again as the other program added it.
    if (GetDatabase()->GetEngine() != CDbConnection::Engine::postgresql)
        return InsertName(name);
    for (int attempt = 0; attempt < 3; ++attempt) {
        {
            CDbTransaction level(*GetDatabase());
            if (!level.IsActive())
                return -1;
            const long id = InsertName(name);
            if (id != -1)
                return level.Commit() ? id : -1;
        }
        CDbStatementScope stmt(m_pLookup);
        stmt->BindText(1, name);
        if (stmt->Step() && !stmt->IsNull(0))
            return static_cast<long>(stmt->GetInt(0));
        if (stmt->Failed())
            return -1;
    }
    return -1;
}

std::optional<long> CDbIdNameSet::FindFoldedName(const std::string &name)
{
    // A server compares names of every script without case: the lookup by
    // name has found any that folding would.
    if (GetDatabase()->GetEngine() == CDbConnection::Engine::postgresql)
        return -1;
    if (!m_pRange) {
        const std::string sql = "SELECT " + std::string(m_info.idColumn) + ", " + m_info.nameColumn + " FROM " +
                                m_info.table + " WHERE " + m_info.nameColumn + " >= ? AND " + m_info.nameColumn +
                                " < ?";
        m_pRange = GetDatabase()->Cached(sql);
        if (!m_pRange)
            return std::nullopt;
    }
    for (const auto &[low, high] : quill::FoldedNameRanges(name)) {
        CDbStatementScope stmt(m_pRange);
        stmt->BindText(1, low);
        stmt->BindText(2, high);
        while (stmt->Step())
            if (!stmt->IsNull(0) && quill::SameName(stmt->GetText(1), name))
                return static_cast<long>(stmt->GetInt(0));
        if (stmt->Failed()) {
            GetDatabase()->RecordError();
            return std::nullopt;
        }
    }
    return -1;
}

bool CDbIdNameSet::NameIsFree(const std::string &name, long id)
{
    // An ASCII name the unique NOCASE index guards by itself.
    if (!quill::HasNonAscii(name))
        return true;
    const std::optional<long> holder = FindFoldedName(name);
    return holder && (*holder == -1 || *holder == id);
}

void CDbIdNameSet::GetName(long id, std::string &name)
{
    name.clear();
    if (id == -1)
        return;
    if (Seek(m_idIndex.c_str(), {id}))
        name = GetText(colName);
}

std::string CDbIdNameSet::GetNameText(long id)
{
    std::string name;
    GetName(id, name);
    return name;
}

bool CDbIdNameSet::RenameById(long id, const std::string &name)
{
    // A new letter case of the item's own name is a rename like any other.
    if (!NameIsFree(name, id) || !Seek(m_idIndex.c_str(), {id}) || !Edit())
        return false;
    Set(colName, name);
    return Update();
}

bool CDbIdNameSet::RenameByName(const std::string &oldName, const std::string &newName)
{
    const long id = LookupName(oldName, false);
    return id != -1 && RenameById(id, newName);
}

long CDbIdNameSet::NextFreeId()
{
    if (m_idType == idLong)
        return -1;
    const long last = m_idType == idByte ? 254 : 65534;
    const std::string idColumn = quill::Unbracket(m_info.idColumn);
    const std::string sql = "SELECT \"" + idColumn + "\" FROM \"" + GetTableName() + "\" WHERE \"" + idColumn +
                            "\" BETWEEN 0 AND ? ORDER BY 1";
    CDbStatementScope stmt(GetDatabase()->Cached(sql));
    if (!stmt)
        return -1;
    stmt->BindInt(1, last);
    long expected = 0;
    while (stmt->Step()) {
        const long id = static_cast<long>(stmt->GetInt(0));
        if (id > expected)
            break;
        if (id == expected)
            ++expected;
    }
    if (stmt->Failed())
        return -1;
    return expected <= last ? expected : -1;
}

CDbLinkedIdSet::CDbLinkedIdSet(CDbConnection *db, const char *table, const char *ownerColumn, const char *linkedColumn,
                               const char *seekIndex)
    : CDbTableSet(db, quill::Unbracket(table),
                  {{quill::Unbracket(ownerColumn), dbLong}, {quill::Unbracket(linkedColumn), dbLong}}),
      m_tableBracketed(table),
      m_ownerColumn(ownerColumn),
      m_linkedColumn(linkedColumn),
      m_seekIndex(seekIndex)
{
}

CDbLinkedIdSet::CDbLinkedIdSet(CDbConnection *db, const LinkKindInfo &info)
    : CDbLinkedIdSet(db, info.table, info.ownerColumn, info.linkedColumn, info.seekIndex)
{
}

std::string CDbLinkedIdSet::SelectWhere(const std::string &column, long id) const
{
    return "SELECT * FROM " + m_tableBracketed + " WHERE " + column + " = " + std::to_string(id);
}

bool CDbLinkedIdSet::LinkExists(long owner, long linked) { return RowExists(m_seekIndex.c_str(), {owner, linked}); }

bool CDbLinkedIdSet::AddLink(long owner, long linked)
{
    if (LinkExists(owner, linked))
        return true;
    AddNew();
    Set(colOwner, owner);
    Set(colLinked, linked);
    return Update();
}

void CDbLinkedIdSet::RemoveLink(long owner, long linked)
{
    if (Seek(m_seekIndex.c_str(), {owner, linked}))
        Delete();
}

bool CDbLinkedIdSet::RemoveLinkedEverywhere(long linked)
{
    return ForEachSelected(SelectWhere(m_linkedColumn, linked), [](CDbTableSet &row) { return row.Delete(); });
}

bool CDbLinkedIdSet::RemoveOwnerLinks(long owner)
{
    return ForEachSelected(SelectWhere(m_ownerColumn, owner), [](CDbTableSet &row) { return row.Delete(); });
}

bool CDbLinkedIdSet::ReplaceLinked(long oldLinked, long newLinked)
{
    // Replacing an id by itself would find every row already linked and
    // delete it.
    if (oldLinked == newLinked)
        return true;
    return ForEachSelected(SelectWhere(m_linkedColumn, oldLinked), [&](CDbTableSet &row) {
        const long owner = static_cast<long>(row.GetLong(colOwner));
        if (LinkExists(owner, newLinked))
            return row.Delete();
        return quill::SetColumn(row, colLinked, newLinked);
    });
}

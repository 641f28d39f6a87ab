/*
 * Keeps prepared statements in a map keyed by their exact text and owned by the connection,
 * handing out raw pointers that stay valid until the cache is dropped. Callers hold them in
 * CDbStatementScope, whose destructor resets them.
 */
#include "db/DbConnection.h"

void CDbStatement::BindAll(std::initializer_list<CDbValue> values)
{
    int i = 1;
    for (const CDbValue &v : values)
        Bind(i++, v);
}

CDbStatementScope::~CDbStatementScope()
{
    if (m_stmt)
        m_stmt->Reset();
}

CDbStatement *CDbConnection::Cached(const std::string &sql)
{
    auto it = m_cache.find(sql);
    if (it != m_cache.end())
        return it->second.get();
    std::unique_ptr<CDbStatement> stmt = Prepare(sql);
    if (!stmt)
        return nullptr;
    CDbStatement *raw = stmt.get();
    // A failed prepare is not stored, so a later call with the same text tries again.
    m_cache.emplace(sql, std::move(stmt));
    return raw;
}

void CDbConnection::ResetCachedStatements()
{
    for (auto &entry : m_cache)
        entry.second->Reset();
}

CDbValue CDbConnection::QueryValue(const std::string &sql, std::initializer_list<CDbValue> params)
{
    CDbStatementScope stmt(Cached(sql));
    if (!stmt)
        return {};
    stmt->BindAll(params);
    if (stmt->Step())
        return stmt->GetValue(0);
    if (stmt->Failed())
        RecordError();
    return {};
}

void CDbConnection::AnnounceCommitted(DbChangedTables &tables, bool elsewhere)
{
    if (tables.empty())
        return;
    // Taken first: the owner may run statements that change more.
    DbChangedTables changed;
    changed.swap(tables);
    if (m_owner)
        m_owner->OnCommitted(changed, elsewhere);
}

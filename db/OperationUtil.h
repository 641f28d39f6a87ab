// Small pieces shared by the collection's operations.
//
// Errors: nothing here throws; a statement that fails gives a null value.
#pragma once

#include <optional>
#include <string>

#include "db/DbConnection.h"

namespace quill {

// The first column of the first row of a statement run once: statements that
// carry an id in their text are not kept in the statement cache.
inline CDbValue QueryOnce(CDbConnection &db, const std::string &sql)
{
    std::unique_ptr<CDbStatement> stmt = db.Prepare(sql);
    if (!stmt || !stmt->Step())
        return {};
    return stmt->GetValue(0);
}

// Runs a write statement once with its values (the statement is kept in the
// cache); false when it fails, the engine's text on the connection.
inline bool RunWrite(CDbConnection &db, const std::string &sql, std::initializer_list<CDbValue> params)
{
    CDbStatementScope stmt(db.Cached(sql));
    if (!stmt)
        return false;
    stmt->BindAll(params);
    stmt->Step();
    return !stmt->Failed();
}

// A text that was given and is not empty, or nothing.
inline std::optional<std::string> NonEmpty(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    return text;
}

inline std::optional<std::string> NonEmpty(const std::optional<std::string> &text)
{
    return text ? NonEmpty(*text) : std::nullopt;
}

} // namespace quill

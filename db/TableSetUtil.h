// Small pieces shared by the record-set sources.
//
// Errors: nothing here throws.
#pragma once

#include <string>

#include "db/DbTableSet.h"

namespace quill {

// "SELECT * FROM <table> WHERE <column> = <id>", the selection bulk
// operations visit.
inline std::string SelectAllWhere(const char *table, const char *column, long id)
{
    return std::string("SELECT * FROM ") + table + " WHERE " + column + " = " + std::to_string(id);
}

inline bool DeleteRow(CDbTableSet &row) { return row.Delete(); }

// Byte columns take 255 for "none"; a -1 passed for them means the same.
inline CDbValue ByteValue(int value) { return value < 0 ? CDbValue(255) : CDbValue(value & 0xFF); }

// Sets one column of the visited row.
inline bool SetColumn(CDbTableSet &row, int col, const CDbValue &value)
{
    if (!row.Edit())
        return false;
    row.Set(col, value);
    return row.Update();
}

} // namespace quill

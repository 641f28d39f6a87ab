// The collection's schema as data: one ordered array of table descriptors.
// Creating a file and upgrading an old one both walk kSchemaTables; nothing
// else creates or alters tables.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// Field type codes of the collection's column types.
enum DaoFieldType : int16_t {
    dbBoolean = 1, // Yes/No
    dbByte = 2,    // unsigned 8-bit
    dbInteger = 3, // signed 16-bit
    dbLong = 4,    // signed 32-bit
    dbDate = 8,    // Date/Time
    dbText = 10,   // text up to the field size
    dbMemo = 12,   // long text
};

enum DaoFieldAttribute : int32_t {
    dbFixedField = 0x01,
    dbVariableField = 0x02,
    dbAutoIncrField = 0x10,
};

struct FieldDesc {
    int since;
    bool present;
    const char *name;
    int16_t type;
    int32_t size;
    int32_t attributes;
};

struct IndexFieldDesc {
    int since;
    bool present;
    const char *name;
    bool descending;
};

struct IndexDesc {
    int since;
    bool present;
    const char *name;
    std::span<const IndexFieldDesc> fields;
};

struct TableDesc {
    int since;
    bool present;
    const char *name;
    std::span<const FieldDesc> fields;
    std::span<const IndexDesc> indexes;
};

// Version 1 retired the elements that are no longer present; version 2
// gave the disc its barcode (dvd.upc); version 3 gave loans a due date, a
// note and a history (owneddvd.loandue and .loannote, table loanhistory).
// Each later version adds its own elements with their `since` and, where
// rows need it, a data step of the upgrade.
constexpr int kSchemaVersion = 3;
// The version whose upgrade dropped the retired elements: only files older
// than it still hold them.
constexpr int kRetirementVersion = 1;
extern const std::array<TableDesc, 51> kSchemaTables;

const TableDesc *FindTableDesc(const std::string &table);
const FieldDesc *FindFieldDesc(const TableDesc &table, const std::string &field);

namespace quill {

// Physical index name: index names are per table in the schema but global
// in the file.
std::string PhysicalIndexName(const char *table, const char *index);

// DDL for the elements of a descriptor. The column definition carries the
// storage type, COLLATE NOCASE for text, and the auto-increment key.
std::string ColumnDefinition(const FieldDesc &field);
std::string CreateTableSql(const TableDesc &table, int version, bool currentOnly);
std::string AddColumnSql(const TableDesc &table, const FieldDesc &field);
std::string CreateIndexSql(const TableDesc &table, const IndexDesc &index, int version, bool currentOnly);
std::string DropColumnSql(const TableDesc &table, const FieldDesc &field);
std::string DropIndexSql(const TableDesc &table, const IndexDesc &index);
std::string DropTableSql(const TableDesc &table);

// Whether an element belongs to the schema of the given version: with
// currentOnly only present elements count (a new file); otherwise every
// element introduced at or before the version that the file still held
// (the retired ones only before their retirement).
template <class Desc>
bool ExistsAt(const Desc &d, int version, bool currentOnly)
{
    return d.since <= version && (currentOnly ? d.present : (d.present || version < kRetirementVersion));
}

} // namespace quill

// The base of the table record sets: a cursor over one table whose bound
// columns are exchanged as values. Seeks go by the table's named indexes
// (cached prepared SELECTs); adds, edits and deletes go by rowid.
//
// Errors: moves, seeks and writes answer false on an engine error and never throw.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "db/DbConnection.h"
#include "db/Schema.h"

struct CDbColumn {
    std::string name;
    DaoFieldType type;
};

class CDbTableSet {
public:
    CDbTableSet(CDbConnection *db, std::string table, std::vector<CDbColumn> columns);
    virtual ~CDbTableSet() = default;
    CDbTableSet(const CDbTableSet &) = delete;
    CDbTableSet &operator=(const CDbTableSet &) = delete;

    // The default source: the bracketed table name.
    std::string GetDefaultSQL() const { return "[" + m_table + "]"; }
    const std::string &GetTableName() const { return m_table; }
    CDbConnection *GetDatabase() const { return m_db; }
    int GetFieldCount() const { return static_cast<int>(m_columns.size()); }

    // Finds the first row (in index order) whose leading index columns equal
    // the keys and makes it current. False when there is none or on an error.
    bool Seek(const char *index, std::initializer_list<CDbValue> keys);
    bool HasCurrent() const { return m_hasCurrent; }
    // Whether the last Seek failed on an engine error rather than finding
    // no row (the connection's error text says why).
    bool SeekFailed() const { return m_seekFailed; }

    // The current row's values by bound position.
    const CDbValue &Get(int col) const { return m_values[col]; }
    int64_t GetLong(int col, int64_t ifNull = 0) const { return m_values[col].AsInt(ifNull); }
    std::string GetText(int col) const { return m_values[col].AsText(); }
    COleDateTime GetDate(int col) const { return m_values[col].AsDate(); }
    bool GetBool(int col) const { return m_values[col].AsBool(); }

    // Editing: AddNew or Edit, then Set the values, then Update.
    void AddNew();
    bool Edit();
    void Set(int col, const CDbValue &value);
    bool Update();
    bool Delete();
    // The id of the row added by the last Update of an AddNew.
    int64_t GetLastAddedRowid() const { return m_lastAdded; }

    // Whether a row with these leading index values exists; leaves the
    // current row alone.
    bool RowExists(const char *index, std::initializer_list<CDbValue> keys);
    // Seeks the key; edits the row when found, else starts a new row with the
    // key values set. Follow with Set and Update.
    bool SeekForUpsert(const char *index, std::initializer_list<CDbValue> keys);

    // Visits every row selected by a statement of the form
    // "SELECT * FROM <table> WHERE ...": each becomes current in turn, and the
    // visitor may Edit/Set/Update or Delete it. False on an engine error.
    bool ForEachSelected(const std::string &selectSql, const std::function<bool(CDbTableSet &)> &visit);

private:
    const IndexDesc *FindIndex(const char *index) const;
    std::string KeyCondition(const IndexDesc &index, size_t keyCount) const;
    enum SeekKind { seekRow, seekExists };
    // The prepared statement of a seek, built once per index, key count and
    // kind; null when the index is unknown or the statement fails.
    CDbStatement *SeekStatement(const char *index, size_t keyCount, SeekKind kind);
    struct SeekEntry {
        std::string index;
        size_t keyCount;
        SeekKind kind;
        CDbStatement *stmt;
    };
    std::vector<SeekEntry> m_seeks;
    const TableDesc *m_desc = nullptr;
    bool LoadCurrent(CDbStatement &stmt); // column 0 is the rowid

    CDbConnection *m_db;
    std::string m_table;
    std::vector<CDbColumn> m_columns;
    std::string m_selectList; // rowid, then the bound columns
    std::vector<CDbValue> m_values;
    std::vector<bool> m_dirty;
    int64_t m_rowid = 0;
    bool m_hasCurrent = false;
    bool m_seekFailed = false;
    enum { modeNone, modeAdd, modeEdit } m_mode = modeNone;
    int64_t m_lastAdded = 0;
};

// Forward-only readers: one column of a statement, or the audio tracks,
// links or cast of one disc or movie, one row at a time. Callers loop on a
// Next operation until it returns false.
//
// Errors: ColumnReader::Open and the table readers' Open throw CDbException when the engine fails; the Next
// operations answer false instead. ReadListNames and the other Read functions never throw.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/DbConnection.h"
#include "db/ListKinds.h"

class CQuillDatabase;
class INamedLists;
class IStatements;

namespace quill {
// A date as the user reads it: "m/d/yyyy", followed by " h:mm:ss AM" (or
// PM) when the value has a time of day and dateOnly is not set. Empty for a
// date that is not valid.
std::string DateToUserText(const COleDateTime &date, bool dateOnly);

// The one way to fill a drop-down with a list's names: in list order
// (movies by title, priorities by value). Never throws: a list that cannot
// be read gives no names, and the field still takes a typed text.
std::vector<std::string> ReadListNames(INamedLists &db, ListKind kind);
// The names containing the text (letter case ignored), for the name picker.
std::vector<std::string> ReadListNamesContaining(INamedLists &db, ListKind kind, const std::string &text);
// The people who keep discs in the collection (own at least one), by name.
std::vector<std::string> ReadDiscKeepers(IStatements &db);
// The stores' order numbers already recorded, each once; none when unreadable.
std::vector<std::string> ReadOrderNumbers(IStatements &db);
} // namespace quill

// Reads one named column of a statement's result.
class ColumnReader {
public:
    explicit ColumnReader(IStatements *db = nullptr) : m_pDb(db) {}
    virtual ~ColumnReader() = default;
    ColumnReader(const ColumnReader &) = delete;
    ColumnReader &operator=(const ColumnReader &) = delete;

    // Runs the statement (in the collection's dialect) and reads `column`
    // from it; a database given replaces the reader's own. An engine error
    // is thrown as CDbException.
    void Open(const std::string &statement, const std::string &column, IStatements *db = nullptr);
    // True when the result has no row at all.
    bool IsEmpty() const { return m_bEmpty; }

    // The column of the current row, then the reader moves on. A date gives
    // its date part; a text gives itself. Any other value (empty, a number)
    // and an engine error give false, which ends a reading loop there.
    bool NextText(std::string &text);
    // The same for a whole number.
    bool NextLong(long &value);

    IStatements *GetDatabase() const { return m_pDb; }

protected:
    // Opens the statement; the table readers read their columns by position.
    void OpenStatement(const std::string &statement);
    bool AtEnd() const { return !m_bHasRow; }
    const CDbStatement &Current() const { return *m_pStmt; }
    // Moves to the next row; an engine error is thrown as CDbException.
    void Advance();
    // The id in a column of the current row (-1 when empty), then moves on;
    // false at the end.
    bool TakeId(int col, long &id);
    // The position of a column of the result by name (letter case ignored),
    // -1 when the result has none.
    int ColumnIndex(const std::string &name) const;

private:
    // Reads the column of the current row and moves on; false at the end,
    // for an unknown column or on an engine error.
    bool TakeValue(CDbValue &value, bool &isDate);

    IStatements *m_pDb;
    std::unique_ptr<CDbStatement> m_pStmt;
    std::string m_strColumn;
    int m_nColumn = -1;
    bool m_bHasRow = false;
    bool m_bEmpty = true;
};

// The audio tracks of a disc, in the engine's order.
class DiscAudioReader : public ColumnReader {
public:
    DiscAudioReader(CQuillDatabase *db, long dvdid);
    bool NextId(long &languageId, long &encoding);
    bool NextName(std::string &language, std::string &encoding);

private:
    INamedLists *m_pNames;
};

// The linked items of one owner (a movie or a disc, by the link kind).
class LinkReader : public ColumnReader {
public:
    LinkReader(CQuillDatabase *db, LinkKind kind, long ownerId);
    bool NextId(long &linkedId);
    bool NextName(std::string &name);

private:
    INamedLists *m_pNames;
    ListKind m_listKind;
    int m_nLinked = -1;
};

class SubtitleReader : public LinkReader {
public:
    SubtitleReader(CQuillDatabase *db, long dvdid) : LinkReader(db, linkSubtitle, dvdid) {}
};

class CategoryReader : public LinkReader {
public:
    CategoryReader(CQuillDatabase *db, long movieid) : LinkReader(db, linkCategory, movieid) {}
};

class DirectorReader : public LinkReader {
public:
    DirectorReader(CQuillDatabase *db, long movieid) : LinkReader(db, linkDirector, movieid) {}
};

// The cast of a movie in billing order.
class CastReader : public ColumnReader {
public:
    CastReader(CQuillDatabase *db, long movieid);
    bool NextId(long &actorId);
    bool NextName(std::string &actor, std::string &role);

private:
    INamedLists *m_pNames;
    int m_nActor = -1, m_nRole = -1;
};

// The argument of the title-list operations: the item by id or by name, and
// the list the titles are appended to.
struct TitleListRequest {
    ListKind kind = kindActor;
    long id = -1;
    std::string name;
    std::vector<std::string> titles;
};

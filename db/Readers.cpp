/*
 * Wraps prepared statements in forward-only readers that read a row, then step past it.
 * OpenStatement prepares the statement and fetches the first row at once, so m_bHasRow always
 * describes the row the reader is on. Each Next or Take call reads that row and then calls
 * Advance. ColumnReader reads one column found by name. DiscAudioReader, LinkReader and CastReader
 * build their own SELECT in the constructor and turn ids into names through the INamedLists they
 * hold. ReadNames drives a ColumnReader to its end and turns any CDbException into an empty list.
 */
#include "db/Readers.h"

#include <strings.h>

#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "db/ValueCodes.h"

namespace quill {

// Takes the date part from ToShortText and adds a 12-hour clock unless dateOnly is set or the time
// is midnight; an invalid date gives an empty string.
std::string DateToUserText(const COleDateTime &date, bool dateOnly)
{
    if (!date.IsValid())
        return {};
    std::string text = date.ToShortText();
    const int h = date.GetHour(), m = date.GetMinute(), s = date.GetSecond();
    // A time of exactly 00:00:00 counts as no time of day, so a midnight value shows as a bare
    // date.
    if (dateOnly || (h == 0 && m == 0 && s == 0))
        return text;
    // h % 12 maps both 0 and 12 to 12: 00:30:00 gives " 12:30:00 AM" and 13:05:09 gives " 1:05:09
    // PM".
    return text + StrFormat(" %d:%02d:%02d %s", h % 12 == 0 ? 12 : h % 12, m, s, h < 12 ? "AM" : "PM");
}

} // namespace quill

namespace {

// Date handling is decided from the column's declared type, compared without letter case against
// the DATETIME that ColumnDefinition writes for date fields.
bool IsDateColumn(const CDbStatement &stmt, int col)
{
    return strcasecmp(stmt.ColumnDeclType(col).c_str(), "DATETIME") == 0;
}

// -1 covers two cases: a column missing from the result (ColumnIndex gave a negative index) and a
// NULL value.
long IdOf(const CDbStatement &stmt, int col)
{
    return col < 0 || stmt.IsNull(col) ? -1 : static_cast<long>(stmt.GetInt(col));
}

} // namespace

void ColumnReader::OpenStatement(const std::string &statement)
{
    // State is cleared before anything can throw, so a failed open leaves the reader at its end
    // and empty rather than on a stale statement.
    m_pStmt.reset();
    m_bHasRow = false;
    m_bEmpty = true;
    m_nColumn = -1;
    if (!m_pDb)
        throw CDbException("database is not open");
    m_pStmt = m_pDb->Connection().Prepare(statement);
    if (!m_pStmt)
        throw CDbException(m_pDb->GetErrorText());
    // The first row is fetched here, so IsEmpty can answer straight after opening and every Next
    // call can read before it advances.
    Advance();
    m_bEmpty = !m_bHasRow;
}

void ColumnReader::Open(const std::string &statement, const std::string &column, IStatements *db)
{
    // A null db keeps the database given at construction.
    if (db)
        m_pDb = db;
    OpenStatement(statement);
    // Brackets are stripped so that "[name]" and "name" find the same column. An unknown name
    // leaves m_nColumn at -1, and the first Next call then returns false.
    m_strColumn = quill::Unbracket(column.c_str());
    m_nColumn = ColumnIndex(m_strColumn);
}

void ColumnReader::Advance()
{
    m_bHasRow = m_pStmt->Step();
    // The connection records the error before its text is read into the exception.
    if (m_pStmt->Failed()) {
        m_pDb->Connection().RecordError();
        throw CDbException(m_pDb->GetErrorText());
    }
}

int ColumnReader::ColumnIndex(const std::string &name) const
{
    if (!m_pStmt)
        return -1;
    for (int i = 0; i < m_pStmt->ColumnCount(); ++i)
        if (strcasecmp(m_pStmt->ColumnName(i).c_str(), name.c_str()) == 0)
            return i;
    return -1;
}

bool ColumnReader::TakeId(int col, long &id)
{
    if (AtEnd())
        return false;
    // The id is read before Advance, because Advance replaces the current row.
    id = IdOf(Current(), col);
    Advance();
    return true;
}

bool ColumnReader::TakeValue(CDbValue &value, bool &isDate)
{
    if (!m_bHasRow || m_nColumn < 0)
        return false;
    // The value and its date flag are taken before Advance moves the statement on.
    value = m_pStmt->GetValue(m_nColumn);
    isDate = IsDateColumn(*m_pStmt, m_nColumn);
    // A failing step becomes false here. The value just read is dropped and the caller's loop
    // stops.
    try {
        Advance();
    } catch (const CDbException &) {
        return false;
    }
    return true;
}

bool ColumnReader::NextText(std::string &text)
{
    CDbValue value;
    bool isDate = false;
    if (!TakeValue(value, isDate) || !value.IsText())
        return false;
    if (isDate) {
        const COleDateTime date = value.AsDate();
        // A value in a date column that is not a valid date is passed through as its stored text.
        text = date.IsValid() ? quill::DateToUserText(date, true) : value.AsText();
    } else {
        text = value.AsText();
    }
    return true;
}

bool ColumnReader::NextLong(long &out)
{
    CDbValue value;
    bool isDate = false;
    // A value from a DATETIME column is refused even when it is stored as an integer.
    if (!TakeValue(value, isDate) || !value.IsInteger() || isDate)
        return false;
    out = static_cast<long>(value.AsInt());
    return true;
}

DiscAudioReader::DiscAudioReader(CQuillDatabase *db, long dvdid) : ColumnReader(db), m_pNames(db)
{
    OpenStatement(quill::StrFormat("SELECT * FROM dvdaudio WHERE dvdid = %ld", dvdid));
}

bool DiscAudioReader::NextId(long &languageId, long &encoding)
{
    if (AtEnd())
        return false;
    // Columns are looked up by name on every row; a missing column gives -1 for that id.
    languageId = IdOf(Current(), ColumnIndex("languageid"));
    encoding = IdOf(Current(), ColumnIndex("encoding"));
    Advance();
    return true;
}

bool DiscAudioReader::NextName(std::string &language, std::string &encoding)
{
    long languageId = -1, code = -1;
    if (!NextId(languageId, code))
        return false;
    language = m_pNames->GetListItemName(kindLanguage, languageId);
    encoding = quill::AudioEncodingToText(static_cast<int>(code));
    return true;
}

namespace {
std::string LinkStatement(LinkKind kind, long ownerId)
{
    const LinkKindInfo *info = GetLinkKindInfo(kind);
    // An unknown kind throws before any statement is built.
    if (!info)
        throw CDbException("unknown link kind");
    return quill::StrFormat("SELECT * FROM %s WHERE %s = %ld", info->table,
                            info->owner == ownerDisc ? "[dvdid]" : "[movieid]", ownerId);
}
} // namespace

LinkReader::LinkReader(CQuillDatabase *db, LinkKind kind, long ownerId)
    : ColumnReader(db), m_pNames(db), m_listKind(kindMovie)
{
    OpenStatement(LinkStatement(kind, ownerId));
    // LinkStatement has already thrown for an unknown kind, so info is not null here.
    const LinkKindInfo *info = GetLinkKindInfo(kind);
    m_listKind = info->list;
    m_nLinked = ColumnIndex(quill::Unbracket(info->linkedColumn));
}

bool LinkReader::NextId(long &linkedId) { return TakeId(m_nLinked, linkedId); }

bool LinkReader::NextName(std::string &name)
{
    long id = -1;
    if (!NextId(id))
        return false;
    name = m_pNames->GetListItemName(m_listKind, id);
    return true;
}

CastReader::CastReader(CQuillDatabase *db, long movieid) : ColumnReader(db), m_pNames(db)
{
    OpenStatement(quill::StrFormat("SELECT * FROM movieactor WHERE movieid = %ld ORDER BY billingOrder", movieid));
    m_nActor = ColumnIndex("actorid");
    m_nRole = ColumnIndex("role");
}

bool CastReader::NextId(long &actorId) { return TakeId(m_nActor, actorId); }

bool CastReader::NextName(std::string &actor, std::string &role)
{
    if (AtEnd())
        return false;
    // The role is read before Advance, while the actor's name is looked up after it, because the
    // lookup needs only the id.
    const long actorId = IdOf(Current(), m_nActor);
    role = m_nRole < 0 ? std::string() : Current().GetText(m_nRole);
    Advance();
    actor = m_pNames->GetListItemName(kindActor, actorId);
    return true;
}

namespace quill {

namespace {
// An unreadable list shows no names.
template <typename Open>
std::vector<std::string> ReadNames(IStatements *db, Open open)
{
    // The reader is local, so its statement is released when the function returns, on an error as
    // well.
    std::vector<std::string> names;
    try {
        ColumnReader reader(db);
        open(reader);
        for (std::string name; reader.NextText(name);)
            names.push_back(name);
    } catch (const CDbException &) {
        // Names already collected are discarded, so a failure part way through gives no list
        // rather than a partial one.
        names.clear();
    }
    return names;
}
} // namespace

std::vector<std::string> ReadListNames(INamedLists &db, ListKind kind)
{
    // The list opens the reader on its own statements.
    return ReadNames(nullptr, [&](ColumnReader &reader) { db.ListNames(kind, reader); });
}

std::vector<std::string> ReadListNamesContaining(INamedLists &db, ListKind kind, const std::string &text)
{
    return ReadNames(nullptr, [&](ColumnReader &reader) { db.FilterNames(kind, text, reader); });
}

std::vector<std::string> ReadDiscKeepers(IStatements &db)
{
    return ReadNames(&db, [](ColumnReader &reader) {
        reader.Open("SELECT personname FROM person WHERE personid IN (SELECT personid FROM owneddvd) "
                    "ORDER BY personname",
                    "personname");
    });
}

std::vector<std::string> ReadOrderNumbers(IStatements &db)
{
    return ReadNames(&db, [](ColumnReader &reader) {
        // DISTINCT is needed because the order table's unique key lets the same storeordernumber
        // appear again under another store or person.
        reader.Open("SELECT DISTINCT storeordernumber FROM [order]", "storeordernumber");
    });
}

} // namespace quill

/*
 * Reads the joined disc, movie and disc-movie rows of a query as a record set that moves like a
 * dynaset. Open builds one statement from the fixed select list, the base join and the query's
 * extra tables, conditions and order. When it may, PrepareTitleParts splits that statement into
 * several, and StepStatement merges their rows by title key. Every move goes through LoadPosition:
 * it steps forward for rows not yet read, reads the current statement when that row is the one
 * asked for, and otherwise refetches the row by the ids kept in m_keys. LoadFields copies a row
 * into the public members and the null bits.
 */
#include "query/DVDMovieSet.h"

#include <algorithm>

#include "db/QuillDatabase.h"
#include "db/TitleOrder.h"
#include "query/DVDMovieQuery.h"

namespace {

// Column indices count from 0 in this list: [dvd].[dvdid] is 8, [title] 14, [movie].[movieid] 19.
// Moving a column means changing those constants and the indices in LoadFields.
const char kSelectList[] =
    "SELECT [releasestudioid],[dvd].[editionid],[studiodvdid],[isbn],[aspectratio],[aspectratioalt],"
    "[anamorphicallyenhanced],[closedcaption],[dvd].[dvdid],[regioncode],[videoformat],[releaseDate],"
    "[dvdmovie].[movieid],[dvdmovie].[dvdid],[title],[year],[runtime],[rating],[msrp],[movie].[movieid],"
    "[movie].[studioid],[chapterstops],[color],[count],[movie].[countryid],[disctype],[movie].[languageid],"
    "[format],[thx]";
const char kFrom[] = " FROM [dvd], [movie], [dvdmovie]";
// Extra conditions are appended after this join with " AND ", so callers pass the condition text
// alone.
const char kJoin[] = " WHERE [dvd].[dvdid] = [dvdmovie].[dvdid] AND [movie].[movieid] = [dvdmovie].[movieid]";

// Columns of the select list that carry the row's key, and the title.
constexpr int kColDvdId = 8;
constexpr int kColTitle = 14;
constexpr int kColMovieId = 19;

// A row fetched again by its key: the bound fields come from the three base
// tables alone, so the key gives the same values whatever the query joined.
const std::string &KeyStatement()
{
    // Built once, on first use; parameter 1 is the disc id and parameter 2 the movie id.
    static const std::string sql =
        std::string(kSelectList) + kFrom + kJoin + " AND [dvdmovie].[dvdid] = ? AND [dvdmovie].[movieid] = ?";
    return sql;
}

// Example: tables "[a]" and where "x = 1" give " FROM [dvd], [movie], [dvdmovie],[a] WHERE <join>
// AND x = 1". An empty part adds nothing.
std::string FromWhere(const std::string &tables, const std::string &where)
{
    std::string sql = kFrom;
    if (!tables.empty())
        sql += "," + tables;
    sql += kJoin;
    if (!where.empty())
        sql += " AND " + where;
    return sql;
}

std::string OrderClause(const std::string &orderBy)
{
    // The title expression always closes the order, so rows with an equal caller key still come in
    // title order.
    const std::string title = quill::TitleOrderExpression("[movie].[title]");
    return orderBy.empty() ? " ORDER BY " + title : " ORDER BY " + orderBy + ", " + title;
}

// Release dates are stored as "YYYY-MM-DD"; that form is read directly,
// anything else through the general reader.
COleDateTime ReadDate(const CDbStatement &stmt, int col)
{
    const std::string value = stmt.GetText(col);
    const char *text = value.c_str();
    const size_t n = value.size();
    // Stops at the first non-digit and answers false, so the caller falls back to the general
    // reader.
    auto digits = [&](int from, int count, int &value) {
        value = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    int y, m, d;
    // The length is checked first, so text[4] and text[7] are never read past the end. Example:
    // "2003-11-25" gives 2003, 11, 25; "2003-1-25" fails the length test.
    if (n == 10 && text[4] == '-' && text[7] == '-' && digits(0, 4, y) && digits(5, 2, m) && digits(8, 2, d))
        return COleDateTime(y, m, d);
    return COleDateTime::FromIsoText(value);
}

} // namespace

// Every field reads as null until a row is loaded.
CDVDMovieSet::CDVDMovieSet(IStatements *database) : m_pDatabase(database) { m_null.set(); }

CDVDMovieSet::~CDVDMovieSet() = default;

std::string CDVDMovieSet::BuildStatement(const std::string &tables, const std::string &where,
                                         const std::string &orderBy)
{
    return kSelectList + FromWhere(tables, where) + OrderClause(orderBy);
}

bool CDVDMovieSet::Open(const CDVDMovieQuery &query, int options)
{
    std::string tables, where;
    query.GetTables(tables);
    query.GetWhere(where);
    // GetTables leaves the string empty when there are no extra tables, and FromWhere treats empty
    // as none, so its answer is not needed.
    return Open(tables, where, query.GetOrderBy(), options);
}

bool CDVDMovieSet::Open(const std::string &tables, const std::string &where, const std::string &orderBy, int options)
{
    // A failed Open therefore leaves the set closed, with no rows.
    Close();
    m_strFromWhere = FromWhere(tables, where);
    m_strSQL = kSelectList + m_strFromWhere + OrderClause(orderBy);
    m_nOptions = options;
    // The full statement is prepared even when parts will read the rows, so a prepare error shows
    // the user the whole statement.
    std::unique_ptr<CDbStatement> stmt = m_pDatabase->Connection().Prepare(m_strSQL);
    if (!stmt) {
        ReportError(m_pDatabase->GetErrorText());
        return false;
    }
    // Without parts, or when one failed to prepare, half-built parts are dropped and the single
    // ordered statement becomes the only part. Otherwise that statement goes unused and is
    // released on return.
    if (!PrepareTitleParts(!tables.empty() || !where.empty(), orderBy)) {
        m_parts.clear();
        m_parts.emplace_back().stmt = std::move(stmt);
    }
    m_bOpen = true;
    // Reading the first row now surfaces a step error at open time; false without an error only
    // means an empty result.
    if (LoadPosition(0))
        return true;
    if (m_bStepFailed) {
        // The error text is read before Close; m_strSQL stays as built for the message.
        const std::string error = m_pDatabase->GetErrorText();
        Close();
        ReportError(error);
        return false;
    }
    return true; // no rows
}

bool CDVDMovieSet::OpenByDiscId(long dvdid)
{
    // Forward-only, so no title parts and no keys; IsEOF tells a missing row from a found one.
    return Open({}, "[dvd].[dvdid] = " + std::to_string(dvdid), {}, dbReadOnly | dbForwardOnly) && !IsEOF();
}

bool CDVDMovieSet::OpenByMovieId(long movieid)
{
    return Open({}, "[movie].[movieid] = " + std::to_string(movieid), {}, dbReadOnly | dbForwardOnly) && !IsEOF();
}

bool CDVDMovieSet::PrepareTitleParts(bool narrowed, const std::string &orderBy)
{
    // A forward-only set is a single disc or movie, read at once. A set
    // narrowed by other tables or conditions is left to the engine: its
    // parts could each read those tables whole.
    if (!CanScroll() || narrowed)
        return false;
    const std::string title = quill::TitleOrderExpression("movie.title");
    if (!orderBy.empty() && orderBy != title && orderBy != title + " DESC")
        return false;
    // Only three orders use parts: empty and the title expression ascending, and the title
    // expression with " DESC" descending.
    m_bDescending = orderBy == title + " DESC";
    m_articles = quill::TitleArticles();
    const std::vector<std::string> ranges = quill::TitleOrderRanges("[movie].[title]", m_articles);
    if (ranges.empty())
        return false;
    // Within a part rows come in raw title order; across parts StepStatement merges them by the
    // key built with m_articles.
    const std::string order = m_bDescending ? " ORDER BY [movie].[title] DESC" : " ORDER BY [movie].[title]";
    for (const std::string &range : ranges) {
        Part &part = m_parts.emplace_back();
        part.stmt = m_pDatabase->Connection().Prepare(kSelectList + m_strFromWhere + " AND " + range + order);
        // Parts made so far stay in m_parts; Open clears them and falls back.
        if (!part.stmt)
            return false;
    }
    return true;
}

void CDVDMovieSet::Close()
{
    m_parts.clear();
    m_nCurrentPart = -1;
    m_bDescending = false;
    m_bOpen = false;
    m_bAtEnd = false;
    m_bStepFailed = false;
    m_nRead = 0;
    m_keys.clear();
    m_nPos = -1;
    m_bEOF = true;
    m_bDeleted = false;
    m_nRecordCount = -1;
    ClearFields();
}

void CDVDMovieSet::ReportError(const std::string &error)
{
    m_pDatabase->Messages().ShowMessage("DVD Movie Query Error\nQuery: " + m_strSQL + "\n\nError:" + error, {},
                                        IUserMessages::iconError);
}

bool CDVDMovieSet::StepPart(Part &part)
{
    // A part whose statement was already released counts as not pending, so stepping it again does
    // nothing.
    part.pending = part.stmt && part.stmt->Step();
    if (!part.pending) {
        if (part.stmt && part.stmt->Failed()) {
            m_bStepFailed = true;
            m_pDatabase->Connection().RecordError();
        }
        part.stmt.reset();
        return false;
    }
    // Keys are only needed to merge; a single statement already gives rows in the engine's order.
    if (m_parts.size() > 1) {
        part.nullTitle = part.stmt->IsNull(kColTitle);
        part.key = quill::TitleSortKey(part.stmt->GetText(kColTitle), m_articles);
    }
    return true;
}

bool CDVDMovieSet::StepStatement()
{
    if (m_bAtEnd || m_parts.empty())
        return false;
    // The part that gave the last row moves on; at the start every part
    // reads its first row.
    if (m_nCurrentPart >= 0)
        StepPart(m_parts[static_cast<size_t>(m_nCurrentPart)]);
    else
        for (Part &part : m_parts)
            StepPart(part);
    // The next row is the smallest pending key (the largest, descending); a
    // missing title comes first, as the engine orders it.
    int next = -1;
    // A step error in any part stops the choice, so next stays -1 and the result ends there.
    // m_bStepFailed lets Open tell that apart from a true end.
    for (size_t i = 0; i < m_parts.size() && !m_bStepFailed; ++i) {
        const Part &part = m_parts[i];
        if (!part.pending)
            continue;
        if (next < 0) {
            next = static_cast<int>(i);
            continue;
        }
        const Part &best = m_parts[static_cast<size_t>(next)];
        // Example: a null title against "Alien" gives 0 - 1 = -1, so ascending takes the null
        // first. Descending takes only positive orders, so nulls come last. Ties keep the lower
        // part index.
        const int order = part.nullTitle || best.nullTitle ? int(best.nullTitle) - int(part.nullTitle)
                                                           : quill::CompareTitleKeys(part.key, best.key);
        if (m_bDescending ? order > 0 : order < 0)
            next = static_cast<int>(i);
    }
    if (next < 0) {
        // Every row has been read: let the statements go, so they hold no
        // read transaction while the list stays open.
        m_bAtEnd = true;
        m_parts.clear();
        m_nCurrentPart = -1;
        return false;
    }
    m_nCurrentPart = next;
    ++m_nRead;
    // m_keys[i] holds the ids of row i, for fetching rows already passed.
    if (CanScroll())
        m_keys.push_back({static_cast<int32_t>(CurrentStatement().GetInt(kColDvdId)),
                          static_cast<int32_t>(CurrentStatement().GetInt(kColMovieId))});
    return true;
}

bool CDVDMovieSet::LoadPosition(long position)
{
    if (!m_bOpen)
        return false;
    if (position < 0) {
        m_nPos = -1;
        // EOF as well only when the result is known to be empty.
        m_bEOF = m_nRead == 0 && m_bAtEnd;
        ClearFields();
        return false;
    }
    if (position < m_nRead) {
        // The statement still sits on the last row read. After the end the parts are gone, so even
        // that row comes by key.
        if (!m_bAtEnd && position == m_nRead - 1) {
            LoadFields(CurrentStatement());
        } else {
            if (!CanScroll())
                return false;
            // A deleted row still becomes the position, with cleared fields and IsDeleted true.
            LoadByKey(m_keys[static_cast<size_t>(position)]);
        }
        m_nPos = position;
        m_bEOF = false;
        return true;
    }
    // Rows stepped over only record keys; fields are loaded for the target row alone.
    while (m_nRead <= position) {
        if (!StepStatement()) {
            // Example: with 3 rows, position 5 ends at m_nPos 3 and EOF, so MovePrev asks for row
            // 2 and fetches it by key. An empty result ends at -1, both BOF and EOF.
            m_nPos = m_nRead == 0 ? -1 : m_nRead;
            m_bEOF = true;
            ClearFields();
            return false;
        }
    }
    LoadFields(CurrentStatement());
    m_nPos = position;
    m_bEOF = false;
    return true;
}

bool CDVDMovieSet::LoadByKey(const RowKey &key)
{
    CDbStatementScope stmt(m_pDatabase->Connection().Cached(KeyStatement()));
    if (stmt) {
        stmt->BindInt(1, key.dvdid);
        stmt->BindInt(2, key.movieid);
        if (stmt->Step()) {
            LoadFields(*stmt.get());
            m_bDeleted = false;
            return true;
        }
    }
    // No statement or no row for the key: the row is reported deleted, with every field null.
    ClearFields();
    m_bDeleted = true;
    return false;
}

bool CDVDMovieSet::SetAbsolutePosition(long position) { return LoadPosition(position); }

// At BOF m_nPos is -1, so the first call reads row 0.
bool CDVDMovieSet::MoveNext() { return !m_bEOF && LoadPosition(m_nPos + 1); }

// At EOF m_nPos is one past the last row, so this lands on the last row.
bool CDVDMovieSet::MovePrev() { return !IsBOF() && CanScroll() && LoadPosition(m_nPos - 1); }

bool CDVDMovieSet::MoveFirst() { return LoadPosition(0); }

bool CDVDMovieSet::MoveLast()
{
    if (!m_bOpen)
        return false;
    if (!CanScroll()) {
        // No way back: keep the values of each row passed, the last stays.
        bool any = !m_bEOF && !IsBOF();
        while (StepStatement()) {
            LoadFields(CurrentStatement());
            any = true;
        }
        if (!any)
            return false;
        m_nPos = m_nRead - 1;
        m_bEOF = false;
        return true;
    }
    // Reads the rest so m_keys and m_nRead are complete; the last row is then fetched by key.
    while (StepStatement()) {
    }
    return m_nRead > 0 && LoadPosition(m_nRead - 1);
}

long CDVDMovieSet::GetRecordCount()
{
    if (!m_bOpen)
        return 0;
    if (m_bAtEnd)
        return m_nRead;
    if (m_nRecordCount < 0) {
        // Counted with the same FROM and WHERE, without the order; a failed count falls back to
        // the rows read so far.
        std::unique_ptr<CDbStatement> count = m_pDatabase->Connection().Prepare("SELECT count(*)" + m_strFromWhere);
        m_nRecordCount = count && count->Step() ? static_cast<long>(count->GetInt(0)) : m_nRead;
    }
    // Never less than the rows already read.
    return std::max(m_nRecordCount, m_nRead);
}

template <class T>
static void ReadNumber(const CDbStatement &h, int col, T &member, bool &isNull)
{
    isNull = h.IsNull(col);
    // A null column reads as zero; the value is narrowed to the member's type, such as unsigned
    // char for the region code.
    member = isNull ? T(0) : static_cast<T>(h.GetInt(col));
}

static void ReadText(const CDbStatement &h, int col, std::string &member, bool &isNull)
{
    isNull = h.IsNull(col);
    if (isNull)
        member.clear();
    else
        member = h.GetText(col);
}

void CDVDMovieSet::LoadFields(CDbStatement &stmt)
{
    const CDbStatement &h = stmt;
    // Each of the kFieldCount entries is set by exactly one read below before the copy into
    // m_null.
    bool n[kFieldCount];
    // Bound field <- column of the select list.
    ReadNumber(h, 12, m_nDVDMovieMovieId, n[fldDVDMovieMovieId]);
    ReadNumber(h, 0, m_nReleaseStudioId, n[fldReleaseStudioId]);
    ReadNumber(h, 1, m_nEditionId, n[fldEditionId]);
    ReadText(h, 2, m_strStudioDVDId, n[fldStudioDVDId]);
    ReadText(h, 3, m_strISBN, n[fldISBN]);
    ReadText(h, 4, m_strAspectRatio, n[fldAspectRatio]);
    ReadText(h, 5, m_strAspectRatioAlt, n[fldAspectRatioAlt]);
    ReadNumber(h, 6, m_bAnamorphic, n[fldAnamorphic]);
    ReadNumber(h, 7, m_bClosedCaption, n[fldClosedCaption]);
    ReadNumber(h, 8, m_nDVDId, n[fldDVDId]);
    ReadNumber(h, 9, m_nRegionCode, n[fldRegionCode]);
    ReadNumber(h, 10, m_nVideoFormat, n[fldVideoFormat]);
    n[fldReleaseDate] = h.IsNull(11);
    m_dtReleaseDate = n[fldReleaseDate] ? COleDateTime::Null() : ReadDate(h, 11);
    ReadNumber(h, 13, m_nDVDMovieDVDId, n[fldDVDMovieDVDId]);
    ReadText(h, 14, m_strTitle, n[fldTitle]);
    ReadText(h, 15, m_strYear, n[fldYear]);
    ReadNumber(h, 16, m_nRuntime, n[fldRuntime]);
    ReadNumber(h, 17, m_nRating, n[fldRating]);
    ReadNumber(h, 19, m_nMovieId, n[fldMovieId]);
    ReadNumber(h, 20, m_nStudioId, n[fldStudioId]);
    ReadNumber(h, 18, m_nMSRP, n[fldMSRP]);
    ReadNumber(h, 21, m_nChapterStops, n[fldChapterStops]);
    ReadNumber(h, 22, m_bColor, n[fldColor]);
    ReadNumber(h, 23, m_nCount, n[fldCount]);
    ReadNumber(h, 24, m_nCountryId, n[fldCountryId]);
    ReadNumber(h, 25, m_nDiscType, n[fldDiscType]);
    ReadNumber(h, 26, m_nLanguageId, n[fldLanguageId]);
    ReadNumber(h, 27, m_nFormat, n[fldFormat]);
    ReadNumber(h, 28, m_bTHX, n[fldTHX]);
    for (int f = 0; f < kFieldCount; ++f)
        m_null[f] = n[f];
}

void CDVDMovieSet::ClearFields()
{
    m_nDVDMovieMovieId = m_nReleaseStudioId = m_nEditionId = m_nDVDId = m_nDVDMovieDVDId = 0;
    m_nMovieId = m_nStudioId = m_nChapterStops = m_nCountryId = m_nLanguageId = 0;
    m_strStudioDVDId.clear();
    m_strISBN.clear();
    m_strAspectRatio.clear();
    m_strAspectRatioAlt.clear();
    m_strTitle.clear();
    m_strYear.clear();
    m_bAnamorphic = m_bClosedCaption = m_bColor = m_bTHX = false;
    m_nRegionCode = m_nVideoFormat = m_nRating = m_nCount = m_nDiscType = m_nFormat = 0;
    m_nRuntime = m_nMSRP = 0;
    m_dtReleaseDate = COleDateTime::Null();
    // Every field reads as null again, as after Close or on a deleted row.
    m_null.set();
}

// Read-only summaries: the disc counts of the explorer and the about page,
// the spending summary, single values of a statement and the titles of a
// list item.
#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/TextFormat.h"

// Runs the statement on a statement of its own, not the connection's cache, and copies the first
// column of the first row into value. It answers false, leaving value untouched, when the
// statement cannot be prepared or yields no row. Of these cases, only an engine failure is
// recorded as the last error.
bool CQuillDatabase::QueryScalar(const std::string &statement, CDbValue &value)
{
    std::unique_ptr<CDbStatement> stmt = Prepare(statement);
    if (!stmt)
        return false;
    if (!stmt->Step()) {
        if (stmt->Failed())
            RecordError();
        return false;
    }
    value = stmt->GetValue(0);
    return true;
}

// False, with value unchanged, when QueryScalar fails or when its value is not an integer by
// IsInteger.
bool CQuillDatabase::QueryLong(const std::string &statement, long &value)
{
    CDbValue v;
    if (!QueryScalar(statement, v) || !v.IsInteger())
        return false;
    value = static_cast<long>(v.AsInt());
    return true;
}

namespace {

// The counts run on every refresh of the explorer with the same few texts,
// so their statements stay prepared.
long CountOf(CQuillDatabase &db, const std::string &statement)
{
    // The cache keys on the full text, so each person id or date literal formatted into a count
    // becomes its own cached statement. The scope resets it on return. Every failure path, and a
    // non-integer value, reads as 0.
    CDbStatementScope stmt(db.Connection().Cached(statement));
    if (!stmt || !stmt->Step()) {
        if (stmt && stmt->Failed())
            db.Connection().RecordError();
        return 0;
    }
    const CDbValue value = stmt->GetValue(0);
    return value.IsInteger() ? static_cast<long>(value.AsInt()) : 0;
}

} // namespace

long CQuillDatabase::CountAllDiscs() { return CountOf(*this, "SELECT COUNT(*) FROM DVD"); }

// The id goes through ResolvePerson before it is formatted with %ld, as in the other per-person
// counts.
long CQuillDatabase::CountOwned(long personid)
{
    return CountOf(*this, quill::StrFormat("SELECT COUNT(*) FROM [owneddvd] WHERE owneddvd.personid = %ld",
                                           ResolvePerson(personid)));
}

long CQuillDatabase::CountOrdered(long personid)
{
    return CountOf(*this, quill::StrFormat("SELECT COUNT(*) FROM [ordereddvd] WHERE ordereddvd.personid = %ld",
                                           ResolvePerson(personid)));
}

long CQuillDatabase::CountWished(long personid)
{
    return CountOf(*this, quill::StrFormat("SELECT COUNT(*) FROM [wishlistdvd] WHERE wishlistdvd.personid = %ld",
                                           ResolvePerson(personid)));
}

long CQuillDatabase::CountLoaned(long personid)
{
    return CountOf(*this, quill::StrFormat("SELECT COUNT(*) FROM [owneddvd] WHERE owneddvd.personid = %ld AND "
                                           "owneddvd.loanedtopersonid IS NOT NULL",
                                           ResolvePerson(personid)));
}

// Runs four counts: with 100 discs, 60 owned, 5 ordered and 10 wished it gives 25.
long CQuillDatabase::CountUnclassified()
{
    // A disc is in at most one of the three states for one person.
    return CountAllDiscs() - CountOwned(-1) - CountOrdered(-1) - CountWished(-1);
}

// A disc releasing today counts as upcoming, since the test is >= against today's literal.
long CQuillDatabase::CountUpcoming()
{
    return CountOf(*this,
                   "SELECT COUNT(*) from DVD WHERE dvd.releaseDate >= " + COleDateTime::GetToday().ToSqlLiteral());
}

long CQuillDatabase::CountOverdue(long personid)
{
    // Today's literal is appended after formatting, so the text ends with "loandue < " and then
    // the date; a loan due today is not yet overdue.
    return CountOf(*this, quill::StrFormat("SELECT COUNT(*) FROM [owneddvd] WHERE owneddvd.personid = %ld AND "
                                           "owneddvd.loanedtopersonid IS NOT NULL AND owneddvd.loandue < ",
                                           ResolvePerson(personid)) +
                              COleDateTime::GetToday().ToSqlLiteral());
}

CQuillDatabase::CollectionCounts CQuillDatabase::GetCollectionCounts()
{
    // Runs seven counts and derives unclassified from the four it already holds, where
    // CountUnclassified would run four more.
    CollectionCounts counts;
    counts.all = CountAllDiscs();
    counts.owned = CountOwned(-1);
    counts.ordered = CountOrdered(-1);
    counts.wished = CountWished(-1);
    counts.loaned = CountLoaned(-1);
    counts.unclassified = counts.all - counts.owned - counts.ordered - counts.wished;
    counts.upcoming = CountUpcoming();
    counts.overdue = CountOverdue(-1);
    return counts;
}

bool CQuillDatabase::GetSpendingSummary(long *count, double *paidSum, double *msrpSum, double *averagePaid,
                                        bool onlyWithPrice, bool onlyWithMsrp, long personid)
{
    // Either filter narrows the rows themselves, so COUNT and the average cover only the discs
    // that pass it.
    std::string sql = quill::StrFormat("SELECT COUNT(*), SUM(owneddvd.purchaseprice), SUM(dvd.msrp),"
                                       "AVG(purchaseprice) FROM OWNEDDVD, DVD WHERE owneddvd.dvdid = dvd.dvdid AND "
                                       "owneddvd.personid = %ld",
                                       ResolvePerson(personid));
    if (onlyWithPrice)
        sql += " AND purchaseprice IS NOT NULL AND purchaseprice > 0";
    if (onlyWithMsrp)
        sql += " AND msrp IS NOT NULL AND msrp > 0";
    std::unique_ptr<CDbStatement> stmt = Prepare(sql);
    if (!stmt)
        return false;
    // An aggregate without GROUP BY yields one row even when nothing matches, so a false Step here
    // is taken as an engine error.
    if (!stmt->Step()) {
        RecordError();
        return false;
    }
    // Each output pointer may be null and is then skipped. Amounts are scaled by 0.01, so a paid
    // sum read as 1999 gives 19.99, and the average is scaled the same way.
    const long n = static_cast<long>(stmt->GetInt(0));
    if (count)
        *count = n;
    // An empty sum (no value among the rows) reads as 0.
    const auto amount = [&](int col) { return n == 0 ? 0.0 : stmt->GetValue(col).AsReal(0.0) * 0.01; };
    if (paidSum)
        *paidSum = amount(1);
    if (msrpSum)
        *msrpSum = amount(2);
    if (averagePaid)
        *averagePaid = amount(3);
    return true;
}

namespace {

// Steps 1 to 3 of the title lists: the item's id from its name and its name
// from its id. False when the item is unknown.
bool ResolveTitleItem(CQuillDatabase &db, ListKind kind, TitleListRequest &request)
{
    // The lookup comes first, so a name-only request gets its id, and an id-only request then gets
    // its name from that id.
    if (request.id == -1)
        request.id = db.LookupListItem(kind, request.name, false);
    if (request.name.empty())
        request.name = db.GetListItemName(kind, request.id);
    return request.id != -1;
}

// False, with no titles, when the engine fails.
bool AppendTitles(CQuillDatabase &db, const std::string &sql, TitleListRequest &request)
{
    // Titles are appended to what the request already holds. On an exception the whole list is
    // cleared, earlier entries included.
    try {
        ColumnReader reader(&db);
        reader.Open(sql, "title");
        std::string title;
        while (reader.NextText(title))
            request.titles.push_back(title);
        return true;
    } catch (const CDbException &) {
        request.titles.clear();
        return false;
    }
}

} // namespace

bool CQuillDatabase::GetActorTitles(TitleListRequest &request)
{
    if (!ResolveTitleItem(*this, kindActor, request))
        return false;
    return AppendTitles(*this,
                        quill::StrFormat("SELECT movie.title FROM movieactor, movie WHERE actorid = %ld AND "
                                         "movieactor.movieid = movie.movieid ORDER BY movie.year DESC",
                                         request.id),
                        request);
}

bool CQuillDatabase::GetListItemTitles(TitleListRequest &request)
{
    if (request.kind == kindActor)
        return GetActorTitles(request);
    std::string sql;
    if (request.kind == kindStudio) {
        if (!ResolveTitleItem(*this, kindStudio, request))
            return false;
        // A movie matches when its own studio or the release studio of a disc carrying it is the
        // item, so the id is formatted in twice.
        sql = quill::StrFormat("SELECT movie.title FROM movie, dvdmovie, dvd WHERE (movie.movieid = "
                               "dvdmovie.movieid AND dvdmovie.dvdid = dvd.dvdid)  AND (movie.studioid = %ld OR "
                               "dvd.releasestudioid = %ld)  ORDER BY movie.title",
                               request.id, request.id);
    } else {
        // Only the lists a movie-side link table joins to movies; the alias
        // link names a column its table does not have.
        const LinkKindInfo *link = GetLinkKindInfoForList(request.kind);
        // Lists that fail this test answer false before the item is resolved, leaving the request
        // unchanged.
        if (!link || link->owner != ownerMovie || link->kind == linkAlias)
            return false;
        if (!ResolveTitleItem(*this, request.kind, request))
            return false;
        // The link table supplies both the join and the filter column; categories list by title,
        // other lists newest year first.
        sql = quill::StrFormat("SELECT movie.title FROM movie, %s WHERE movie.movieid = %s.movieid AND %s.%s = %ld "
                               "ORDER BY %s",
                               link->table, link->table, link->table, link->linkedColumn, request.id,
                               request.kind == kindCategory ? "movie.title" : "movie.year DESC");
    }
    return AppendTitles(*this, sql, request);
}

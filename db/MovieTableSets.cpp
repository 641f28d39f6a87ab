// Record sets of the movie, its cast and its synopses.
#include "db/TableSets.h"

#include "db/TableSetUtil.h"

using quill::DeleteRow;
using quill::SelectAllWhere;

namespace {
// Strips spaces, newlines, tabs and carriage returns from both ends; an empty text or one made
// only of these gives an empty string.
std::string TrimBlanks(const std::string &text)
{
    const char *blanks = " \n\t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // Example: for "  Alien\n", first is 2 and the last kept index is 6, so substr(2, 5) gives
    // "Alien".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
} // namespace

CMovieTableSet::CMovieTableSet(CDbConnection *db)
    : CDbTableSet(db, "movie",
                  {{"title", dbText},
                   {"year", dbText},
                   {"runtime", dbInteger},
                   {"rating", dbByte},
                   {"movieid", dbLong},
                   {"studioid", dbLong},
                   {"languageid", dbLong},
                   {"countryid", dbLong},
                   {"color", dbBoolean}})
{
}

// -1 for a number, or no year, means "not given", and that column is left untouched. On an edit it
// keeps its stored value; on a new row it keeps what AddNew started it with. color is a short so
// that it can carry -1; any other value is stored as a boolean, nonzero as true.
void CMovieTableSet::SetGivenValues(const std::optional<std::string> &year, short runtime, short rating, long studioId,
                                    long countryId, long languageId, short color)
{
    if (year)
        Set(colYear, *year);
    if (runtime != -1)
        Set(colRuntime, runtime);
    if (rating != -1)
        Set(colRating, rating);
    if (studioId != -1)
        Set(colStudioId, studioId);
    if (countryId != -1)
        Set(colCountryId, countryId);
    if (languageId != -1)
        Set(colLanguageId, languageId);
    if (color != -1)
        Set(colColor, color != 0);
}

// Answers the new row's id from GetLastAddedRowid, or -1 when Update fails. Only the title is
// trimmed; the year is stored as given.
long CMovieTableSet::AddMovie(const std::string &title, const std::optional<std::string> &year, short runtime,
                              short rating, long studioId, long countryId, long languageId, short color)
{
    AddNew();
    Set(colTitle, TrimBlanks(title));
    SetGivenValues(year, runtime, rating, studioId, countryId, languageId, color);
    if (!Update())
        return -1;
    return static_cast<long>(GetLastAddedRowid());
}

bool CMovieTableSet::UpdateMovie(long movieid, const std::optional<std::string> &title,
                                 const std::optional<std::string> &year, short runtime, short rating, long studioId,
                                 long countryId, long languageId, short color)
{
    // Both the lookup and switching the row to editing must succeed before any Set. Unlike
    // AddMovie, the title is stored without trimming.
    if (!Seek("movieid", {movieid}) || !Edit())
        return false;
    if (title)
        Set(colTitle, *title);
    SetGivenValues(year, runtime, rating, studioId, countryId, languageId, color);
    return Update();
}

long CMovieTableSet::FindMovieByTitle(const std::string &title)
{
    // -1 when no row has the title.
    if (!Seek("title", {title}))
        return -1;
    return static_cast<long>(GetLong(colMovieId, -1));
}

std::string CMovieTableSet::GetMovieTitle(long movieid)
{
    // An unknown id and a movie with an empty title both answer an empty string.
    return Seek("movieid", {movieid}) ? GetText(colTitle) : std::string();
}

bool CMovieTableSet::DeleteMovieRow(long movieid) { return Seek("movieid", {movieid}) && Delete(); }

bool CMovieTableSet::ReplaceStudio(long oldId, long newId)
{
    // Every movie row with the old studio gets the new one, one row at a time through SetColumn.
    return ForEachSelected(SelectAllWhere("movie", "studioid", oldId),
                           [&](CDbTableSet &row) { return quill::SetColumn(row, colStudioId, newId); });
}

bool CMovieTableSet::MovieExists(long movieid)
{
    // Runs its own statement instead of Seek, so the set's current row is not moved. True only
    // when the statement prepared and gave at least one row.
    CDbStatementScope stmt(
        GetDatabase()->Cached("SELECT * FROM [movie] WHERE [movie].[movieid] = " + std::to_string(movieid)));
    return stmt && stmt->Step();
}

CMovieActorTableSet::CMovieActorTableSet(CDbConnection *db)
    : CDbTableSet(db, "movieactor",
                  {{"actorid", dbLong}, {"movieid", dbLong}, {"billingOrder", dbByte}, {"role", dbText}})
{
}

// Cast rows are looked up by movie and actor together.
bool CMovieActorTableSet::CastExists(long movieid, long actorid) { return RowExists("movieid", {movieid, actorid}); }

bool CMovieActorTableSet::SetCast(long movieid, long actorid, const std::string &role, unsigned char billingOrder)
{
    // Past this point the pair's row is current, whether it was found or newly started. Role and
    // billing order are then written and stored by Update.
    if (!SeekForUpsert("movieid", {movieid, actorid}))
        return false;
    Set(colRole, role);
    Set(colBillingOrder, billingOrder);
    return Update();
}

bool CMovieActorTableSet::RemoveCast(long movieid, long actorid)
{
    return Seek("movieid", {movieid, actorid}) && Delete();
}

// 255 marks a cast row as unbilled. Together with SetCast and RemoveUnbilledCast this replaces a
// cast: mark every row, call SetCast for each member kept (which writes a real billing order),
// then RemoveUnbilledCast deletes the rows still at 255.
bool CMovieActorTableSet::MarkCastUnbilled(long movieid)
{
    return ForEachSelected(SelectAllWhere("movieactor", "movieid", movieid),
                           [](CDbTableSet &row) { return quill::SetColumn(row, colBillingOrder, 255); });
}

// A row with no billing order at all also counts as unbilled. This is the one method here that
// throws: a failed pass raises CDbException with the connection's error text.
void CMovieActorTableSet::RemoveUnbilledCast(long movieid)
{
    const std::string sql = "SELECT * FROM movieactor WHERE movieid = " + std::to_string(movieid) +
                            " AND ( billingOrder = 255 OR billingOrder IS NULL )";
    if (!ForEachSelected(sql, DeleteRow))
        throw CDbException(GetDatabase()->GetErrorText());
}

bool CMovieActorTableSet::ReplaceActor(long oldActorId, long newActorId)
{
    // Merging an actor into itself changes nothing.
    if (oldActorId == newActorId)
        return true;
    return ForEachSelected(SelectAllWhere("movieactor", "actorid", oldActorId), [&](CDbTableSet &row) {
        // A movie that already casts the new actor loses the old row instead, so the pair is never
        // stored twice. Example: merging 5 into 9 deletes row (12, 5) when movie 12 has both, and
        // turns (13, 5) into (13, 9) when movie 13 has only actor 5.
        if (CastExists(static_cast<long>(row.GetLong(colMovieId)), newActorId))
            return row.Delete();
        return quill::SetColumn(row, colActorId, newActorId);
    });
}

bool CMovieActorTableSet::DeleteActorCast(long actorid)
{
    // Only the cast rows go; the actor's own list entry is left as it is.
    return ForEachSelected(SelectAllWhere("movieactor", "actorid", actorid), DeleteRow);
}

CMovieSynopsisTableSet::CMovieSynopsisTableSet(CDbConnection *db)
    : CDbTableSet(db, "moviesynopsis", {{"movieid", dbLong}, {"personid", dbLong}, {"synopsis", dbMemo}})
{
}

// An empty text deletes an existing synopsis and does nothing when there is none. Any other text
// edits the row for this movie and person, or adds it.
bool CMovieSynopsisTableSet::SetSynopsis(long movieid, const std::string &text, long personid)
{
    if (Seek("movieid", {movieid, personid})) {
        if (text.empty())
            return Delete();
        if (!Edit())
            return false;
        Set(colSynopsis, text);
        return Update();
    }
    if (text.empty())
        return true;
    AddNew();
    Set(colMovieId, movieid);
    Set(colPersonId, personid);
    Set(colSynopsis, text);
    return Update();
}

bool CMovieSynopsisTableSet::GetSynopsis(long movieid, std::string &text, long personid)
{
    // Cleared first, so a false answer always leaves text empty.
    text.clear();
    if (!Seek("movieid", {movieid, personid}))
        return false;
    text = GetText(colSynopsis);
    return true;
}

bool CMovieSynopsisTableSet::DeleteSynopsis(long movieid, long personid)
{
    return Seek("movieid", {movieid, personid}) && Delete();
}

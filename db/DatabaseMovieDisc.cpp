// The movie and disc operations that adding, updating and deleting are made
// of: unique titles, disc texts to ids and codes, cast, audio, cover rows,
// and the deletion of discs and movies.
#include "db/DiscFormats.h"
#include "db/OperationUtil.h"
#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "db/ValueCodes.h"

namespace {

// Builds the movie and disc writes from table-set calls and list lookups. The ByNames and
// FromTexts methods turn names into ids through ListSet(...)->LookupName, whose second argument
// decides whether an unknown name is added. They then call the id-based method inside one
// CDbTransaction, so the lookups and the write are committed together. AddMovie finds a free title
// by numbering duplicates. DeleteDisc and DeleteMovie clear dependent rows together with the main
// row, all in one transaction.
std::string TrimTitle(const std::string &text)
{
    const char *blanks = " \n\t\r";
    const size_t first = text.find_first_not_of(blanks);
    // An all-blank text gives an empty string; otherwise the text is cut from the first to the
    // last non-blank, so "  Heat \n" gives "Heat".
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Disc types and formats are kept in one byte, 255 meaning none.
unsigned char ByteId(long id) { return id >= 0 && id < 255 ? static_cast<unsigned char>(id) : 255; }

// SetMedia, GetMedia and DeleteMedia all pass this one kind, so they address the same media row of
// a disc.
constexpr unsigned char kCoverMedia = 0;

// Edition, disc type and format names unknown to their lists are always added. Disc type and
// format then pass through ByteId, so a failed lookup (-1), or an id of 255 or more, is stored as
// 255.
DiscValues DiscValuesFromTexts(CQuillDatabase &db, const CQuillDatabase::DiscTexts &disc, bool adding)
{
    DiscValues values;
    // Updating never creates a release studio: an unknown one leaves the
    // disc's studio as it is.
    values.releaseStudioId = db.ListSet(kindStudio)->LookupName(disc.releaseStudio, adding);
    values.editionId = db.ListSet(kindEdition)->LookupName(disc.edition, true);
    values.isbn = disc.isbn;
    values.aspectRatio = disc.aspectRatio;
    values.altAspectRatio = disc.altAspectRatio;
    values.anamorphic = disc.anamorphic;
    values.closedCaption = disc.closedCaption;
    values.catalogNumber = disc.catalogNumber;
    values.regionCode = disc.regionCode;
    values.videoFormat = static_cast<short>(quill::VideoFormatFromText(disc.videoFormat));
    values.releaseDate = disc.releaseDate;
    values.msrp = disc.msrp;
    values.thx = disc.thx;
    values.chapterStops = disc.chapterStops;
    values.discCount = disc.discCount;
    values.discType = ByteId(db.ListSet(kindDiscType)->LookupName(disc.discType, true));
    values.format = ByteId(quill::LookupFormat(db, disc.format, true));
    return values;
}

} // namespace

// While FindMovieByTitle finds the candidate, numbered forms are tried. With "Heat" and "Heat (2)"
// taken, n runs 2 then 3 and "Heat (3)" is added. title is overwritten only after the commit
// succeeds; -1 reports any failure.
long CQuillDatabase::AddMovie(std::string &title, const std::optional<std::string> &year, short runtime, short rating,
                              long studioId, long countryId, long languageId, short color)
{
    CDbTransaction transaction(Connection());
    if (!transaction.IsActive())
        return -1;
    // The table keeps titles trimmed, so the free title is looked for in
    // that form.
    CMovieTableSet &movies = MovieSet();
    const std::string base = TrimTitle(title);
    std::string candidate = base;
    for (int n = 2; movies.FindMovieByTitle(candidate) != -1; ++n)
        candidate = TrimTitle(quill::StrFormat("%s (%d)", base.c_str(), n));
    const long movieid = movies.AddMovie(candidate, year, runtime, rating, studioId, countryId, languageId, color);
    if (movieid == -1 || !transaction.Commit())
        return -1;
    title = candidate;
    return movieid;
}

long CQuillDatabase::AddMovieByNames(std::string &title, const std::optional<std::string> &year, short runtime,
                                     short rating, const std::string &studio, const std::string &country,
                                     const std::string &language, short color)
{
    CDbTransaction transaction(Connection());
    if (!transaction.IsActive())
        return -1;
    // LookupName with true adds unknown studio, country and language names, and those list writes
    // share this transaction with the movie insert.
    const long movieid = AddMovie(title, year, runtime, rating, ListSet(kindStudio)->LookupName(studio, true),
                                  ListSet(kindCountry)->LookupName(country, true),
                                  ListSet(kindLanguage)->LookupName(language, true), color);
    return movieid != -1 && transaction.Commit() ? movieid : -1;
}

bool CQuillDatabase::UpdateMovie(long movieid, const std::optional<std::string> &title,
                                 const std::optional<std::string> &year, short runtime, short rating, long studioId,
                                 long countryId, long languageId, short color)
{
    // Unlike the by-names form, this opens no transaction of its own.
    return MovieSet().UpdateMovie(movieid, title, year, runtime, rating, studioId, countryId, languageId, color);
}

bool CQuillDatabase::UpdateMovieByNames(long movieid, const std::optional<std::string> &title,
                                        const std::optional<std::string> &year, short runtime, short rating,
                                        const std::string &studio, const std::string &country,
                                        const std::string &language, short color)
{
    CDbTransaction transaction(Connection());
    return transaction.IsActive() &&
           UpdateMovie(movieid, title, year, runtime, rating, ListSet(kindStudio)->LookupName(studio, true),
                       ListSet(kindCountry)->LookupName(country, true),
                       ListSet(kindLanguage)->LookupName(language, true), color) &&
           transaction.Commit();
}

long CQuillDatabase::AddDiscFromTexts(const DiscTexts &disc)
{
    CDbTransaction transaction(Connection());
    if (!transaction.IsActive())
        return -1;
    const long dvdid = DVDSet().AddDisc(DiscValuesFromTexts(*this, disc, true));
    return dvdid != -1 && transaction.Commit() ? dvdid : -1;
}

bool CQuillDatabase::UpdateDiscFromTexts(long dvdid, const DiscTexts &disc)
{
    CDbTransaction transaction(Connection());
    return transaction.IsActive() && DVDSet().UpdateDisc(dvdid, DiscValuesFromTexts(*this, disc, false)) &&
           transaction.Commit();
}

bool CQuillDatabase::LinkMovieDisc(long movieid, long dvdid) { return DVDMovieSet().AddLink(movieid, dvdid); }

long CQuillDatabase::MovieOfDisc(long dvdid) { return DVDMovieSet().MovieOfDisc(dvdid); }

long CQuillDatabase::CountDiscsOfMovie(long movieid)
{
    // A NULL count gives -1, which callers can tell apart from a movie with no discs (0).
    const CDbValue count =
        quill::QueryOnce(Connection(), quill::StrFormat("SELECT COUNT(*) from dvdmovie WHERE movieid=%ld", movieid));
    return count.IsNull() ? -1 : static_cast<long>(count.AsInt());
}

namespace {
// The first column of every row of a statement about one id.
std::vector<long> IdsOf(CDbConnection &db, const std::string &sql, long id)
{
    std::vector<long> ids;
    CDbStatementScope stmt(db.Cached(sql));
    if (!stmt)
        return ids;
    stmt->BindAll({id});
    while (stmt->Step())
        ids.push_back(static_cast<long>(stmt->GetInt(0)));
    // A failure part-way through the rows discards the ids already read. An empty result can
    // therefore mean either no links or an error.
    if (stmt->Failed())
        ids.clear();
    return ids;
}
} // namespace

std::vector<long> CQuillDatabase::DiscsOfMovie(long movieid)
{
    // Sorted by dvdid, so the lowest disc id comes first; MoviesOfDisc has no ORDER BY.
    return IdsOf(Connection(), "SELECT [dvdid] FROM [dvdmovie] WHERE [movieid] = ? ORDER BY [dvdid]", movieid);
}

std::vector<long> CQuillDatabase::MoviesOfDisc(long dvdid)
{
    return IdsOf(Connection(), "SELECT [movieid] FROM [dvdmovie] WHERE [dvdid] = ?", dvdid);
}

std::optional<std::string> CQuillDatabase::GetDiscBarcode(long dvdid)
{
    const CDbValue upc = QueryValue("SELECT [upc] FROM [dvd] WHERE [dvdid] = ?", {dvdid});
    if (upc.IsNull())
        return std::nullopt;
    return upc.AsText();
}

// An empty msrp writes SQL NULL rather than a number.
bool CQuillDatabase::SetDiscMsrp(long dvdid, std::optional<long long> msrp)
{
    return quill::RunWrite(Connection(), "UPDATE [dvd] SET [msrp] = ? WHERE [dvdid] = ?",
                           {msrp ? CDbValue(*msrp) : CDbValue(), dvdid});
}

bool CQuillDatabase::DeleteDisc(long dvdid)
{
    CDbTransaction transaction(Connection());
    if (!transaction.IsActive())
        return false;
    // Read before any deletion, because the deletions below run whether or not the disc exists,
    // while the return value depends on it.
    const bool discExists = DVDSet().RowExists("dvdid", {dvdid});
    // Some of these set calls report failure by throwing CDbException and others by returning
    // false. Both end the method with false before the commit.
    try {
        AudioSet().DeleteDiscAudio(dvdid);
        if (!LinkSet(linkSubtitle)->RemoveOwnerLinks(dvdid) || !LinkSet(linkFeature)->RemoveOwnerLinks(dvdid))
            return false;
        OwnedSet().DeleteDiscOwned(dvdid);
        if (!OrderedSet().DeleteDiscOrdered(dvdid))
            return false;
        WishListSet().DeleteDiscWishes(dvdid);
    } catch (const CDbException &) {
        return false;
    }
    // The disc's past loans go with it (the one out now went with its owned row).
    if (!quill::RunWrite(Connection(), "DELETE FROM [loanhistory] WHERE [dvdid] = ?", {dvdid}))
        return false;
    CDVDNotesTableSet &notes = NotesSet();
    // Only the current person's notes are removed. A missing person or a missing notes row is not
    // an error.
    if (m_nCurrentPersonId != -1 && notes.RowExists("dvdid", {dvdid, m_nCurrentPersonId}) &&
        !notes.DeleteNotes(dvdid, m_nCurrentPersonId))
        return false;
    if (!DVDMovieSet().RemoveLinkedEverywhere(dvdid) || !DVDFolderSet().DeleteDiscFolders(dvdid))
        return false;
    // Rows left by a disc that is already gone are still cleared (the
    // clean-up relies on that), but the result says the disc was missing.
    if (discExists && !DVDSet().DeleteDiscRow(dvdid))
        return false;
    return transaction.Commit() && discExists;
}

bool CQuillDatabase::DeleteMovie(long movieid)
{
    CDbTransaction transaction(Connection());
    if (!transaction.IsActive())
        return false;
    CMovieTableSet &movies = MovieSet();
    // A missing movie row is skipped, not treated as a failure. Its links and synopsis are still
    // cleared and the call can return true.
    if (movies.RowExists("movieid", {movieid}) && !movies.DeleteMovieRow(movieid))
        return false;
    if (!DVDMovieSet().RemoveOwnerLinks(movieid))
        return false;
    CMovieSynopsisTableSet &synopses = SynopsisSet();
    if (m_nCurrentPersonId != -1 && synopses.RowExists("movieid", {movieid, m_nCurrentPersonId}) &&
        !synopses.DeleteSynopsis(movieid, m_nCurrentPersonId))
        return false;
    return transaction.Commit();
}

bool CQuillDatabase::SetCastByName(long movieid, const std::string &actorName, const std::string &role,
                                   unsigned char billingOrder)
{
    CDbTransaction transaction(Connection());
    if (!transaction.IsActive())
        return false;
    const long actorid = ListSet(kindActor)->LookupName(actorName, true);
    // An unknown actor is added. -1 from the lookup stops the call before SetCast.
    return actorid != -1 && SetCast(movieid, actorid, role, billingOrder) && transaction.Commit();
}

bool CQuillDatabase::SetCast(long movieid, long actorid, const std::string &role, unsigned char billingOrder)
{
    return MovieActorSet().SetCast(movieid, actorid, role, billingOrder);
}

bool CQuillDatabase::MarkCastUnbilled(long movieid)
{
    // Every row or none: a half-marked cast would lose its billed names at
    // the next sweep.
    CDbTransaction transaction(Connection());
    return transaction.IsActive() && MovieActorSet().MarkCastUnbilled(movieid) && transaction.Commit();
}

bool CQuillDatabase::RemoveUnbilledCast(long movieid)
{
    CDbTransaction transaction(Connection());
    if (!transaction.IsActive())
        return false;
    try {
        // This call reports failure only by throwing, so the catch is its one failure path.
        MovieActorSet().RemoveUnbilledCast(movieid);
    } catch (const CDbException &) {
        return false;
    }
    return transaction.Commit();
}

bool CQuillDatabase::AddAudio(long dvdid, long languageid, long encoding)
{
    return AudioSet().AddAudio(dvdid, languageid, encoding);
}

bool CQuillDatabase::AddAudioByNames(long dvdid, const std::string &language, const std::string &encoding)
{
    CDbTransaction transaction(Connection());
    // The language is added when unknown, and AudioEncodingFromText converts the encoding text to
    // its code.
    return transaction.IsActive() &&
           AddAudio(dvdid, ListSet(kindLanguage)->LookupName(language, true), quill::AudioEncodingFromText(encoding)) &&
           transaction.Commit();
}

bool CQuillDatabase::RemoveAudio(long dvdid, long languageid, long encoding)
{
    return AudioSet().RemoveAudio(dvdid, languageid, encoding);
}

bool CQuillDatabase::RemoveAudioByName(long dvdid, const std::string &language, const std::string &encoding)
{
    // Passes false so an unknown language is not created just to be removed; the call returns
    // false instead.
    const long languageid = ListSet(kindLanguage)->LookupName(language, false);
    return languageid != -1 && RemoveAudio(dvdid, languageid, quill::AudioEncodingFromText(encoding));
}

bool CQuillDatabase::SetMedia(long dvdid, const std::string &path)
{
    return MediaSet().SetMedia(dvdid, kCoverMedia, path);
}

bool CQuillDatabase::GetMedia(long dvdid, std::string &path) { return MediaSet().GetMedia(dvdid, kCoverMedia, path); }

bool CQuillDatabase::DeleteMedia(long dvdid) { return MediaSet().DeleteMedia(dvdid, kCoverMedia); }

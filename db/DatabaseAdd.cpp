// Adding or updating a movie and its disc from a movie information record.
//
// The whole write is one transaction. A row that cannot be written undoes
// everything, so a movie never keeps half a cast or half a link set and a
// retry finds nothing of the failed attempt. The one failure that keeps
// something is a disc that cannot be added: the movie then stays with all
// of its own rows, and the result is false. The cover image is copied after
// the commit, since its copy may wait for the user to choose a file.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "db/CoverFiles.h"
#include "db/OperationUtil.h"
#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "db/ValueCodes.h"

using quill::NonEmpty;

namespace quill {

std::string CoverTargetPath(const std::string &directory, long dvdid, const std::string &address)
{
    const std::string path = address.substr(0, address.find_first_of("?#"));
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (!std::all_of(extension.begin(), extension.end(), [](unsigned char c) { return std::isalnum(c) != 0; }))
        extension.clear();
    std::string target = directory;
    if (!target.empty() && target.back() != '/')
        target += '/';
    target += std::to_string(dvdid);
    if (!extension.empty())
        target += "." + extension;
    return target;
}

int CopyCoverFile(const std::string &from, const std::string &to, bool overwrite)
{
    std::error_code error;
    std::filesystem::copy_file(
        from, to, overwrite ? std::filesystem::copy_options::overwrite_existing : std::filesystem::copy_options::none,
        error);
    if (error)
        return error.value() ? error.value() : EIO;
    return 0;
}

} // namespace quill

namespace {

const char kAddErrorCaption[] = "Add Movie Error";
const char kCoverErrorCaption[] = "Error retrieving cover art";
constexpr unsigned kActorLimitOn = 0x100;
// Billing orders are bytes and 255 marks a cast row about to be removed.
constexpr unsigned kLastBillingOrder = 254;

// A row of the record that could not be written: the operation is undone.
struct CWriteFailed {};

void Require(bool ok)
{
    if (!ok)
        throw CWriteFailed();
}

void ShowMovieError(IUserMessages &messages, const std::string &title)
{
    messages.ShowMessage(quill::StrFormat("There was an unexpected error adding the movie \"%s\".", title.c_str()),
                         kAddErrorCaption);
}

// A date the record really carries (a fresh record holds the zero date).
std::optional<COleDateTime> GivenDate(const COleDateTime &date)
{
    if (date.IsValid() && date.GetValue() != 0.0)
        return date;
    return std::nullopt;
}

class CInfoWriter {
public:
    CInfoWriter(CQuillDatabase &db, CMovieFilterInfo &info, const CQuillDatabase::AddFromInfoSettings &settings)
        : m_db(db), m_info(info), m_settings(settings)
    {
    }

    bool Add(long &movieid, long &dvdid, bool quiet);
    bool Update(long movieid, long dvdid);
    // Whether the add has told the user its movie could not be added.
    bool MovieErrorShown() const { return m_bMovieErrorShown; }

private:
    // The id of a name, created when new; -1 for an empty name. A name that
    // cannot be stored fails the operation.
    long Resolve(ListKind kind, const std::string &name)
    {
        const long id = m_db.ListSet(kind)->LookupName(name, true);
        Require(id != -1 || name.empty());
        return id;
    }
    void LinkNames(LinkKind kind, long owner, const CStringList &names, bool replace);
    void WriteCast(long movieid, bool fresh);
    void WriteMoviePart(long movieid, bool fresh);
    void WriteDiscPart(long dvdid, bool fresh);
    void WriteState(long dvdid);
    CQuillDatabase::DiscTexts DiscTextsForAdd() const;
    CQuillDatabase::DiscTexts DiscTextsForUpdate() const;

    CQuillDatabase &m_db;
    CMovieFilterInfo &m_info;
    const CQuillDatabase::AddFromInfoSettings &m_settings;
    bool m_bMovieErrorShown = false;
};

void CInfoWriter::LinkNames(LinkKind kind, long owner, const CStringList &names, bool replace)
{
    if (names.empty())
        return;
    CDbLinkedIdSet *links = m_db.LinkSet(kind);
    if (replace)
        Require(links->RemoveOwnerLinks(owner));
    const ListKind list = GetLinkKindInfo(kind)->list;
    for (const std::string &name : names)
        if (const long id = Resolve(list, name); id != -1)
            Require(links->AddLink(owner, id));
}

void CInfoWriter::WriteCast(long movieid, bool fresh)
{
    if (m_info.m_Actors.empty())
        return;
    CMovieActorTableSet &cast = m_db.MovieActorSet();
    // A new movie has no cast to mark and sweep.
    if (!fresh)
        Require(cast.MarkCastUnbilled(movieid));
    const bool limited = (m_settings.actorLimit & kActorLimitOn) != 0;
    const unsigned limit = m_settings.actorLimit & 0xFF;
    unsigned stored = 0;
    for (size_t i = 0; i < m_info.m_Actors.size(); ++i) {
        const long actorid = Resolve(kindActor, m_info.m_Actors[i]);
        if (actorid == -1)
            continue;
        const std::string role = i < m_info.m_Roles.size() ? m_info.m_Roles[i] : std::string();
        // The names past the last byte order share it rather than getting
        // the removal mark.
        Require(cast.SetCast(movieid, actorid, role, static_cast<unsigned char>(std::min(stored, kLastBillingOrder))));
        ++stored;
        if (limited && stored >= limit)
            break;
    }
    if (!fresh)
        cast.RemoveUnbilledCast(movieid);
}

void CInfoWriter::WriteMoviePart(long movieid, bool fresh)
{
    LinkNames(linkDirector, movieid, m_info.m_Directors, false);
    WriteCast(movieid, fresh);
    LinkNames(linkCategory, movieid, m_info.m_Categories, !fresh);
    LinkNames(linkProducer, movieid, m_info.m_Producers, false);
    LinkNames(linkComposer, movieid, m_info.m_Composers, false);
    LinkNames(linkWriter, movieid, m_info.m_Writers, false);
    LinkNames(linkCinematographer, movieid, m_info.m_Cinematographers, false);
    const long person = m_db.GetCurrentPersonId();
    if (!m_info.m_strSynopsis.empty() && person != -1)
        Require(m_db.SynopsisSet().SetSynopsis(movieid, m_info.m_strSynopsis, person));
}

void CInfoWriter::WriteDiscPart(long dvdid, bool fresh)
{
    if (!m_info.m_AudioFormats.empty()) {
        CDVDAudioTableSet &audio = m_db.AudioSet();
        if (!fresh)
            audio.DeleteDiscAudio(dvdid);
        const size_t tracks = std::min(m_info.m_AudioLanguages.size(), m_info.m_AudioFormats.size());
        for (size_t i = 0; i < tracks; ++i)
            Require(audio.AddAudio(dvdid, Resolve(kindLanguage, m_info.m_AudioLanguages[i]),
                                   quill::AudioEncodingFromFreeText(m_info.m_AudioFormats[i])));
    }
    LinkNames(linkSubtitle, dvdid, m_info.m_Subtitles, !fresh);
    LinkNames(linkFeature, dvdid, m_info.m_Features, !fresh);
    const long person = m_db.GetCurrentPersonId();
    if (!m_info.m_strNotes.empty() && person != -1)
        Require(m_db.NotesSet().SetNotes(dvdid, m_info.m_strNotes, 255, person));
    if (person != -1)
        WriteState(dvdid);
}

void CInfoWriter::WriteState(long dvdid)
{
    if (m_info.m_bOwned) {
        Require(m_db.MarkOwned(dvdid, GivenDate(m_info.m_dtPurchaseDate),
                               Resolve(kindVendor, m_info.m_strPurchasePlace),
                               quill::MoneyToHundredths(m_info.m_fPurchasePrice).value_or(-1), -1, std::nullopt));
    } else if (m_info.m_bOrdered) {
        // No vendor: no order row, the disc is on order id 0.
        Require(m_db.MarkOrdered(dvdid, 255, COleDateTime::GetCurrentTime(), -1, 0, std::nullopt));
    } else if (m_info.m_bWishlist) {
        Require(m_db.MarkWished(dvdid, 255, -1));
    }
}

CQuillDatabase::DiscTexts CInfoWriter::DiscTextsForAdd() const
{
    CQuillDatabase::DiscTexts disc;
    disc.releaseStudio = m_info.m_strDVDStudio;
    disc.edition = m_info.m_strEdition;
    disc.isbn = m_info.m_strISBN;
    disc.aspectRatio = m_info.m_strAspectRatio;
    disc.altAspectRatio = m_info.m_strAltAspectRatio;
    disc.anamorphic = m_info.m_bAnamorphic;
    disc.closedCaption = m_info.m_bClosedCaptioned;
    disc.catalogNumber = m_info.m_strCatalogNumber;
    disc.regionCode = m_info.m_nRegionCode; // 255 is stored as it is
    disc.videoFormat = m_info.m_strVideoFormat;
    disc.releaseDate = GivenDate(m_info.m_dtReleaseDate);
    disc.msrp = quill::MoneyToHundredths(m_info.m_fMSRP).value_or(-1);
    disc.thx = m_info.m_bTHX;
    disc.chapterStops = m_info.m_nChapterStops;
    disc.discCount =
        m_info.m_nDiscCount >= 0 && m_info.m_nDiscCount < 255 ? static_cast<unsigned char>(m_info.m_nDiscCount) : 255;
    // The record's "disc format" is the layout, its "disc type" the medium.
    disc.discType = m_info.m_strDiscFormat;
    disc.format = m_info.m_strDiscType;
    return disc;
}

CQuillDatabase::DiscTexts CInfoWriter::DiscTextsForUpdate() const
{
    CQuillDatabase::DiscTexts disc = DiscTextsForAdd();
    disc.isbn = NonEmpty(m_info.m_strISBN);
    disc.aspectRatio = NonEmpty(m_info.m_strAspectRatio);
    disc.altAspectRatio = NonEmpty(m_info.m_strAltAspectRatio);
    disc.catalogNumber = NonEmpty(m_info.m_strCatalogNumber);
    // Widened with its sign: a region struck out (255) leaves the disc's.
    disc.regionCode = static_cast<signed char>(m_info.m_nRegionCode);
    // A record without a list price (0) keeps the disc's.
    if (m_info.m_fMSRP <= 0)
        disc.msrp = -1;
    return disc;
}

bool CInfoWriter::Add(long &movieid, long &dvdid, bool quiet)
{
    IUserMessages &messages = m_db.Messages();
    const long studio = Resolve(kindStudio, m_info.m_strStudio);
    const long language = Resolve(kindLanguage, m_info.m_strLanguage);
    const long country = Resolve(kindCountry, m_info.m_strCountry);
    int rating = quill::RatingFromText(m_info.m_strRating);
    if (rating == -1)
        rating = 255;
    std::string title = m_info.m_strTitle;
    movieid = m_db.AddMovie(title, NonEmpty(m_info.m_strYear), static_cast<short>(m_info.m_nRuntime),
                            static_cast<short>(rating), studio, country, language, m_info.m_bColor ? 1 : 0);
    if (movieid == -1) {
        if (!quiet)
            ShowMovieError(messages, m_info.m_strTitle);
        m_bMovieErrorShown = true;
        throw CWriteFailed();
    }
    m_info.m_strTitle = title;
    if (m_info.m_strDVDStudio.empty())
        m_info.m_strDVDStudio = m_info.m_strStudio;
    dvdid = m_db.AddDiscFromTexts(DiscTextsForAdd());
    if (dvdid == -1) {
        // The engine may have given up the whole transaction; then there is
        // no movie left to keep.
        Require(!m_db.Connection().TransactionLost());
        if (!quiet)
            messages.ShowMessage("There was an unexpected error adding the DVD", kAddErrorCaption);
    } else {
        Require(m_db.LinkMovieDisc(movieid, dvdid));
    }
    WriteMoviePart(movieid, true);
    if (dvdid != -1)
        WriteDiscPart(dvdid, true);
    return dvdid != -1;
}

bool CInfoWriter::Update(long movieid, long dvdid)
{
    // Ids of rows that are gone are treated as not given: their links would
    // belong to nothing.
    const bool movieValid = movieid != -1 && m_db.MovieSet().RowExists("movieid", {movieid});
    const bool discValid = dvdid != -1 && m_db.DVDSet().RowExists("dvdid", {dvdid});
    if (movieValid) {
        const long country = Resolve(kindCountry, m_info.m_strCountry);
        const long language = Resolve(kindLanguage, m_info.m_strLanguage);
        const long studio = Resolve(kindStudio, m_info.m_strStudio);
        // A title another movie already has is not taken over; the movie
        // keeps its own.
        std::optional<std::string> title = NonEmpty(m_info.m_strTitle);
        if (title) {
            const long holder = m_db.MovieSet().FindMovieByTitle(*title);
            if (holder != -1 && holder != movieid)
                title.reset();
        }
        Require(m_db.UpdateMovie(movieid, title, NonEmpty(m_info.m_strYear), static_cast<short>(m_info.m_nRuntime),
                                 static_cast<short>(quill::RatingFromText(m_info.m_strRating)), studio, country,
                                 language, m_info.m_bColor ? 1 : 0));
    }
    if (discValid)
        Require(m_db.UpdateDiscFromTexts(dvdid, DiscTextsForUpdate()));
    if (movieValid)
        WriteMoviePart(movieid, false);
    if (discValid)
        WriteDiscPart(dvdid, false);
    return movieValid && discValid;
}

void StoreCover(CQuillDatabase &db, long dvdid, const std::string &address,
                const CQuillDatabase::AddFromInfoSettings &settings)
{
    IUserMessages &messages = db.Messages();
    std::string local;
    if (!settings.coverCache || !settings.coverCache->LookupFile(address, local)) {
        messages.ShowMessage("The cover art is no longer in your internet cache.", kCoverErrorCaption);
        return;
    }
    if (settings.coverDirectory.empty()) {
        messages.ShowMessage(std::strerror(ENOENT), kCoverErrorCaption, IUserMessages::iconInformation);
        return;
    }
    std::string target = quill::CoverTargetPath(settings.coverDirectory, dvdid, address);
    bool overwrite = false;
    for (;;) {
        const int error = quill::CopyCoverFile(local, target, overwrite);
        if (error == 0) {
            db.SetMedia(dvdid, target);
            return;
        }
        if (error != EEXIST || overwrite) {
            messages.ShowMessage(std::strerror(error), kCoverErrorCaption, IUserMessages::iconInformation);
            return;
        }
        if (!messages.AskSavePath(target))
            return;
        overwrite = true;
    }
}

} // namespace

bool CQuillDatabase::AddOrUpdateFromInfo(CMovieFilterInfo &info, long &movieid, long &dvdid, bool quiet,
                                         const AddFromInfoSettings &settings)
{
    const bool adding = movieid == -1 && dvdid == -1;
    const std::string title = info.m_strTitle;
    const std::string discStudio = info.m_strDVDStudio;
    bool complete = false;
    bool failed = true;
    bool movieErrorShown = false;
    {
        CDbTransaction transaction(Connection());
        if (transaction.IsActive()) {
            CInfoWriter writer(*this, info, settings);
            try {
                complete = adding ? writer.Add(movieid, dvdid, quiet) : writer.Update(movieid, dvdid);
                failed = !transaction.Commit();
            } catch (const CWriteFailed &) {
            } catch (const CDbException &) {
            }
            movieErrorShown = writer.MovieErrorShown();
        }
    }
    if (failed) {
        // Nothing was written: the record and the ids are as they came.
        info.m_strTitle = title;
        info.m_strDVDStudio = discStudio;
        if (adding) {
            movieid = -1;
            dvdid = -1;
            if (!quiet && !movieErrorShown)
                ShowMovieError(Messages(), title);
        }
        return false;
    }
    if (dvdid != -1 && !info.m_strCoverArtURL.empty())
        StoreCover(*this, dvdid, info.m_strCoverArtURL, settings);
    return complete;
}

// Loading and storing the values of the New Movie Wizard and the disc
// properties sheet. Every store runs inside one transaction of its own and
// calls the collection's operations, which nest inside it; the first step
// that fails throws, and the transaction undoes all steps before it.
#include "db/DiscProperties.h"
#include "db/DiscFormats.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "db/CoverFiles.h"
#include "db/OperationUtil.h"
#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/TextFormat.h"
#include "db/ValueCodes.h"

using quill::NonEmpty;

namespace {

// Captions of the message boxes shown when a new disc, or the edit of one, cannot be stored.
const char kAddErrorCaption[] = "Add Movie Error";
const char kPropertiesErrorCaption[] = "Disc Properties";

// The crew lists of DiscEntry::crew share this index order; loading and storing both pair
// kCrewLinks[list] with entry.crew[list], so reordering this table moves people between roles.
constexpr LinkKind kCrewLinks[kCrewListCount] = {linkDirector, linkProducer, linkComposer, linkWriter,
                                                 linkCinematographer};

// A step of a store that could not be written: the transaction is undone.
struct CStepFailed {
    // Set only by WriteState when MarkOrdered fails, so StoreDiscChanges can show the
    // order-specific message instead of the general one.
    bool order = false; // the step was the order record
};

// A false result becomes CStepFailed. RunAsOneStep catches it and returns false without
// committing, so every earlier step is dropped.
void Require(bool ok)
{
    if (!ok)
        throw CStepFailed();
}

// An empty name means no value (-1) and leaves the list alone. Any other name is found or created;
// a failed create aborts the whole store.
long ResolveName(CQuillDatabase &db, ListKind kind, const std::string &name)
{
    if (name.empty())
        return -1;
    const long id = db.ListSet(kind)->LookupName(name, true);
    Require(id != -1);
    return id;
}

// An amount as whole hundredths, or -1 when MoneyToHundredths yields no value.
long long Hundredths(double amount) { return quill::MoneyToHundredths(amount).value_or(-1); }

// An amount read back as the nearest number of whole hundredths, so that a
// value read and shown again compares equal to what the user typed.
double Amount(double value) { return std::round(value * 100.0) / 100.0; }

// An invalid date becomes nullopt, so the store writes no date at all.
std::optional<COleDateTime> GivenDate(const COleDateTime &date)
{
    if (date.IsValid())
        return date;
    return std::nullopt;
}

// Gives the value as an index only inside [0, count); for example a stored 255 with seven choices
// gives -1.
int IndexOrNone(long long value, size_t count)
{
    return value >= 0 && value < static_cast<long long>(count) ? static_cast<int>(value) : -1;
}

// The row of the statement for the id, or null when there is none.
std::unique_ptr<CDbStatement> RowById(CQuillDatabase &db, const char *sql, long id)
{
    // A failed Prepare and a query with no row both end in nullptr, so callers cannot tell them
    // apart.
    std::unique_ptr<CDbStatement> row = db.Connection().Prepare(sql);
    if (!row)
        return nullptr;
    row->BindInt(1, id);
    return row->Step() ? std::move(row) : nullptr;
}

// A null id column reads as -1, the same "none" value ResolveName produces.
long IdAt(const CDbStatement &row, int col) { return row.IsNull(col) ? -1L : static_cast<long>(row.GetInt(col)); }

std::vector<std::string> ReadLinks(CQuillDatabase &db, LinkKind kind, long owner)
{
    std::vector<std::string> names;
    LinkReader reader(&db, kind, owner);
    std::string name;
    while (reader.NextName(name))
        names.push_back(name);
    return names;
}

bool Contains(const std::vector<std::string> &names, const std::string &name)
{
    // Names compare without regard to case, so editing "drama" to "Drama" neither unlinks nor
    // links anything.
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string &other) { return quill::EqualsNoCase(other, name); });
}

// Unlinks the names no longer chosen and links the new ones.
void ApplyLinkChanges(CQuillDatabase &db, LinkKind kind, long owner, const std::vector<std::string> &before,
                      const std::vector<std::string> &after)
{
    // Removals come before additions; each name is tested against the other list
    // case-insensitively.
    for (const std::string &name : before)
        if (!Contains(after, name))
            Require(db.RemoveLinkByName(kind, owner, name));
    for (const std::string &name : after)
        if (!Contains(before, name))
            Require(db.AddLinkByName(kind, owner, name));
}

void LinkAll(CQuillDatabase &db, LinkKind kind, long owner, const std::vector<std::string> &names)
{
    // With an empty "before", every name is linked and nothing is removed.
    ApplyLinkChanges(db, kind, owner, {}, names);
}

void ReplaceCast(CQuillDatabase &db, long movieid, const std::vector<CastRow> &cast)
{
    // Marks every cast row unbilled and rewrites each listed actor with billing position equal to
    // the list index, capped at 254 (rows 254 to 299 of a 300-row cast all get 254). Rows still
    // unbilled afterwards are the actors no longer listed, and those are removed.
    Require(db.MarkCastUnbilled(movieid));
    for (size_t i = 0; i < cast.size(); ++i)
        Require(db.SetCastByName(movieid, cast[i].actor, cast[i].character,
                                 static_cast<unsigned char>(std::min<size_t>(i, 254))));
    Require(db.RemoveUnbilledCast(movieid));
}

unsigned char NotesRating(int rating) { return quill::StoredPersonalRating(rating); }

// A cover picked from a file is kept as a copy in the cover directory, so
// the disc keeps it when the original is moved or removed.
std::string KeptCover(CQuillDatabase &db, long dvdid, const std::string &picked, const std::string &directory)
{
    // With no cover directory or no picked file, the picked path is stored as it is.
    if (directory.empty() || picked.empty())
        return picked;
    const std::string target = quill::CoverTargetPath(directory, dvdid, picked);
    std::error_code same;
    // When the picked file already is the target, it is kept without copying. If either path does
    // not exist, equivalent reports false through the error code and the copy goes ahead.
    if (std::filesystem::equivalent(picked, target, same))
        return target;
    std::error_code made;
    // A failure to create the directory is not checked here; it shows up as a failed copy below.
    std::filesystem::create_directories(directory, made);
    if (const int error = quill::CopyCoverFile(picked, target, true)) {
        // The error text is set before throwing so the store's failure message can show it.
        db.SetErrorText(quill::StrFormat("The cover %s could not be copied to %s: %s", picked.c_str(), target.c_str(),
                                         std::strerror(error)));
        throw CStepFailed();
    }
    return target;
}

// Only the fields written by UpdateMovie; a movie update is skipped unless one of them changed.
bool MovieFieldsDiffer(const DiscEntry &a, const DiscEntry &b)
{
    return a.title != b.title || a.year != b.year || a.rating != b.rating || a.runtime != b.runtime ||
           a.studio != b.studio || a.country != b.country || a.language != b.language || a.color != b.color;
}

// Only the fields that DiscValuesOf and UpdateDisc write; the barcode, cover and links are
// compared separately.
bool DiscFieldsDiffer(const DiscEntry &a, const DiscEntry &b)
{
    return a.releaseStudio != b.releaseStudio || a.edition != b.edition || a.aspectRatio != b.aspectRatio ||
           a.altAspectRatio != b.altAspectRatio || a.region != b.region || a.videoFormat != b.videoFormat ||
           a.releaseDate != b.releaseDate || a.msrp != b.msrp || a.anamorphic != b.anamorphic ||
           a.closedCaption != b.closedCaption || a.thx != b.thx || a.catalogNumber != b.catalogNumber ||
           a.isbn != b.isbn || a.discType != b.discType || a.format != b.format || a.discCount != b.discCount ||
           a.chapterStops != b.chapterStops;
}

bool StateDiffers(const DiscEntry &a, const DiscEntry &b)
{
    // A change of status always counts. With the same status, only that status's fields are
    // compared, so an edited wish priority on an owned disc is ignored.
    if (a.status != b.status)
        return true;
    switch (b.status) {
    case statusOwned:
        return a.purchaseDate != b.purchaseDate || a.purchaseVendor != b.purchaseVendor ||
               a.purchasePrice != b.purchasePrice;
    // Location, catalog id and loan are not compared here; StoreDiscChanges handles them on their
    // own.
    case statusWished: return a.wishPriority != b.wishPriority;
    case statusOrdered:
        return a.orderVendor != b.orderVendor || a.orderNumber != b.orderNumber || a.orderPrice != b.orderPrice ||
               a.orderDate != b.orderDate || a.orderStatus != b.orderStatus;
    default: return false;
    }
}

// "Not set" (-1) is stored as 255, which IndexOrNone maps back to -1 on load.
short MovieRating(const DiscEntry &entry) { return static_cast<short>(entry.rating < 0 ? 255 : entry.rating); }

// Converts an entry to the disc record. Names are resolved and created if absent, ISBN and catalog
// number are cut by Utf8Prefix to 10, and the disc count is clamped to 1..255 (0 gives 1, 300
// gives 255). Disc type and format ids are narrowed to a byte, with 255 meaning none.
DiscValues DiscValuesOf(CQuillDatabase &db, const DiscEntry &entry)
{
    DiscValues values;
    values.releaseStudioId = ResolveName(db, kindStudio, entry.releaseStudio);
    values.editionId = ResolveName(db, kindEdition, entry.edition);
    values.isbn = quill::Utf8Prefix(entry.isbn, 10);
    values.aspectRatio = entry.aspectRatio;
    values.altAspectRatio = entry.altAspectRatio;
    values.anamorphic = entry.anamorphic;
    values.closedCaption = entry.closedCaption;
    values.catalogNumber = quill::Utf8Prefix(entry.catalogNumber, 10);
    values.regionCode = static_cast<short>(entry.region);
    values.videoFormat = static_cast<short>(entry.videoFormat);
    values.releaseDate = GivenDate(entry.releaseDate);
    values.msrp = Hundredths(entry.msrp);
    values.thx = entry.thx;
    values.chapterStops = entry.chapterStops;
    values.discCount = static_cast<unsigned char>(std::clamp(entry.discCount, 1, 255));
    const long discType = ResolveName(db, kindDiscType, entry.discType);
    // Format goes through LookupFormat so that "Blu Ray" reuses a listed "BD" row instead of
    // adding a new one.
    const long format = entry.format.empty() ? -1 : quill::LookupFormat(db, entry.format, true);
    Require(entry.format.empty() || format != -1);
    values.discType = discType == -1 ? 255 : static_cast<unsigned char>(discType);
    values.format = format == -1 ? 255 : static_cast<unsigned char>(format);
    return values;
}

// The barcode column came with collection version 2, after the disc's
// record set: it is written on its own.
void WriteBarcode(CQuillDatabase &db, long dvdid, const std::string &barcode)
{
    // The column is written by its own UPDATE. An empty barcode is stored as NULL, not as empty
    // text.
    std::unique_ptr<CDbStatement> update = db.Connection().Prepare("UPDATE dvd SET upc = ? WHERE dvdid = ?");
    Require(update != nullptr);
    if (barcode.empty())
        update->BindNull(1);
    else
        update->BindText(1, barcode);
    update->BindInt(2, dvdid);
    // The result of Step is not what decides success; Failed() is checked instead.
    update->Step();
    Require(!update->Failed());
}

void WriteState(CQuillDatabase &db, long dvdid, const DiscEntry &entry)
{
    // Only owned, wished and ordered write anything; any other status writes nothing here.
    switch (entry.status) {
    case statusOwned:
        Require(db.MarkOwned(dvdid, GivenDate(entry.purchaseDate), ResolveName(db, kindVendor, entry.purchaseVendor),
                             Hundredths(entry.purchasePrice), ResolveName(db, kindLocation, entry.location),
                             entry.personalCatalogId));
        break;
    case statusWished: Require(db.MarkWished(dvdid, db.FindPriority(entry.wishPriority))); break;
    case statusOrdered: {
        // An order with no valid date is recorded as ordered today.
        const COleDateTime date = entry.orderDate.IsValid() ? entry.orderDate : COleDateTime::GetToday();
        const bool ok = db.MarkOrdered(
            dvdid, static_cast<unsigned char>(entry.orderStatus < 0 ? 255 : entry.orderStatus), date,
            ResolveName(db, kindVendor, entry.orderVendor), Hundredths(entry.orderPrice), NonEmpty(entry.orderNumber));
        // The order flag makes StoreDiscChanges show the order details with the error.
        if (!ok)
            throw CStepFailed{true};
        break;
    }
    default: break;
    }
}

// The person's folders, depth first.
void CollectFolders(const std::vector<CQuillDatabase::FolderNode> &nodes, std::vector<long> &ids)
{
    // Each parent comes before its children, so the ids list the whole tree in depth-first order.
    for (const CQuillDatabase::FolderNode &node : nodes) {
        ids.push_back(node.id);
        CollectFolders(node.children, ids);
    }
}

// Walks the folders of the current tree, not the two sets, so ids in the sets that are not in the
// tree are ignored. A folder only in "after" gets the disc; a folder only in "before" loses it.
void ApplyFolders(CQuillDatabase &db, long dvdid, const std::set<long> &before, const std::set<long> &after)
{
    std::vector<long> all;
    CollectFolders(db.LoadFolderTree(), all);
    for (const long folder : all) {
        const bool was = before.count(folder) != 0, is = after.count(folder) != 0;
        if (is && !was)
            Require(db.AddDiscToFolder(dvdid, folder));
        else if (was && !is)
            Require(db.RemoveDiscFromFolder(dvdid, folder));
    }
}

// Opens one transaction and runs write. It returns false when the transaction cannot start or when
// write throws CStepFailed or CDbException; in those cases Commit is skipped. Other exceptions
// pass through. Otherwise it returns what Commit returns.
template <class Write>
bool RunAsOneStep(CQuillDatabase &db, Write write, bool &orderFailed)
{
    orderFailed = false;
    CDbTransaction transaction(db.Connection());
    if (!transaction.IsActive())
        return false;
    try {
        write();
    } catch (const CStepFailed &failure) {
        orderFailed = failure.order;
        return false;
    } catch (const CDbException &) {
        return false;
    }
    return transaction.Commit();
}

} // namespace

// The stored movie rating is the index into this list, 0 being "not rated".
const std::vector<std::string> &RatingChoices()
{
    static const std::vector<std::string> choices = {"not rated", "G", "PG", "PG-13", "R", "NC-17", "X"};
    return choices;
}

const std::vector<std::string> &RegionChoices()
{
    // The region index is stored as the region code, so index 0 ("0 (all)") is code 0.
    static const std::vector<std::string> choices = {"0 (all)", "1", "2", "3", "4", "5", "6"};
    return choices;
}

const std::vector<std::string> &VideoFormatChoices()
{
    static const std::vector<std::string> choices = {"NTSC", "PAL"};
    return choices;
}

const std::vector<std::string> &AspectRatioChoices()
{
    // Index 0 is empty, for a disc with no aspect ratio chosen.
    static const std::vector<std::string> choices = {"",       "1.33:1 P&S", "1.33:1 FF", "1.33:1", "1.45:1",
                                                     "1.66:1", "1.85:1",     "1.90:1",    "2.20:1", "2.35:1"};
    return choices;
}

DiscEntry NewDiscEntry()
{
    // A new entry dates a purchase or order today unless the user changes it.
    DiscEntry entry;
    const COleDateTime today = COleDateTime::GetToday();
    entry.purchaseDate = today;
    entry.orderDate = today;
    return entry;
}

// Fills the movie half of an entry. It returns false when the movie row is missing or a link
// reader throws; a missing synopsis does not fail the load.
bool LoadMovieIntoEntry(CQuillDatabase &db, long movieid, DiscEntry &entry)
{
    const std::unique_ptr<CDbStatement> movie = RowById(
        db, "SELECT title, year, runtime, rating, studioid, languageid, countryid, color FROM movie WHERE movieid = ?",
        movieid);
    if (!movie)
        return false;
    entry.title = movie->GetText(0);
    entry.year = movie->GetText(1);
    entry.runtime = static_cast<int>(movie->GetInt(2));
    // A null rating and an out-of-range one (such as the 255 that MovieRating writes for -1) both
    // read as -1.
    entry.rating = movie->IsNull(3) ? -1 : IndexOrNone(movie->GetInt(3), RatingChoices().size());
    entry.studio = db.GetStudioName(IdAt(*movie, 4));
    entry.language = db.GetLanguageName(IdAt(*movie, 5));
    entry.country = db.GetListItemName(kindCountry, IdAt(*movie, 6));
    entry.color = movie->GetInt(7) != 0;
    try {
        entry.categories = ReadLinks(db, linkCategory, movieid);
        for (int list = 0; list < kCrewListCount; ++list)
            entry.crew[list] = ReadLinks(db, kCrewLinks[list], movieid);
        // The cast is cleared before reading, because rows are appended; categories and crew are
        // replaced by assignment.
        entry.cast.clear();
        CastReader cast(&db, movieid);
        CastRow row;
        while (cast.NextName(row.actor, row.character))
            entry.cast.push_back(row);
    } catch (const CDbException &) {
        return false;
    }
    db.GetMovieSynopsis(movieid, entry.synopsis);
    return true;
}

namespace {

bool LoadDiscRow(CQuillDatabase &db, long dvdid, DiscEntry &entry)
{
    // The column order of this SELECT is the index used by every read below.
    const std::unique_ptr<CDbStatement> disc =
        RowById(db,
                "SELECT releasestudioid, editionid, studiodvdid, isbn, aspectratio, aspectratioalt, "
                "anamorphicallyenhanced, closedcaption, regioncode, videoformat, releaseDate, msrp, format, "
                "disctype, count, chapterstops, thx, upc FROM dvd WHERE dvdid = ?",
                dvdid);
    if (!disc)
        return false;
    auto id = [&](int col) { return IdAt(*disc, col); };
    entry.releaseStudio = db.GetStudioName(id(0));
    entry.edition = db.GetEditionName(id(1));
    entry.catalogNumber = disc->GetText(2);
    entry.isbn = disc->GetText(3);
    entry.aspectRatio = disc->IsNull(4) ? std::string() : quill::AspectRatioToDisplay(disc->GetText(4));
    entry.altAspectRatio = disc->IsNull(5) ? std::string() : quill::AspectRatioToDisplay(disc->GetText(5));
    entry.anamorphic = disc->GetInt(6) != 0;
    entry.closedCaption = disc->GetInt(7) != 0;
    // A null region reads as 1; an out-of-range code such as 9 becomes -1 and then 0 through max,
    // that is "0 (all)".
    entry.region = disc->IsNull(8) ? 1 : std::max(0, IndexOrNone(disc->GetInt(8), RegionChoices().size()));
    // A null or out-of-range video format reads as 0, the first choice.
    entry.videoFormat = disc->IsNull(9) ? 0 : std::max(0, IndexOrNone(disc->GetInt(9), VideoFormatChoices().size()));
    if (!disc->IsNull(10))
        entry.releaseDate = disc->GetValue(10).AsDate();
    // MSRP is stored in hundredths: 1999 reads as 19.99.
    entry.msrp = disc->IsNull(11) ? 0 : Amount(disc->GetInt(11) / 100.0);
    entry.format = db.GetListItemName(kindFormat, id(12));
    entry.discType = db.GetListItemName(kindDiscType, id(13));
    // A null count reads as one disc.
    entry.discCount = disc->IsNull(14) ? 1 : static_cast<int>(disc->GetInt(14));
    entry.chapterStops = disc->IsNull(15) ? 0 : static_cast<int>(disc->GetInt(15));
    entry.thx = disc->GetInt(16) != 0;
    entry.barcode = disc->GetText(17);
    return true;
}

void LoadState(CQuillDatabase &db, long dvdid, DiscEntry &entry)
{
    CQuillDatabase::OwnedInfo owned;
    CQuillDatabase::OrderedInfo ordered;
    if (db.GetOwnedInfo(dvdid, owned)) {
        entry.status = statusOwned;
        entry.purchasePrice = Amount(owned.price);
        entry.purchaseVendor = owned.vendorName;
        entry.purchaseDate = owned.purchaseDate;
        entry.location = owned.locationName;
        entry.personalCatalogId = owned.personalCatalogId;
        LoanRecord loan;
        if (db.GetLoan(dvdid, loan)) {
            entry.loanBorrower = loan.borrowerName;
            entry.loanedOn = loan.lentOn;
            entry.loanDue = loan.dueOn;
            entry.loanNote = loan.note;
        }
    } else if (db.IsWished(dvdid)) {
        entry.status = statusWished;
        entry.wishPriority = db.GetWishPriorityName(dvdid);
    } else if (db.GetOrderedInfo(dvdid, ordered)) {
        entry.status = statusOrdered;
        entry.orderPrice = Amount(ordered.price);
        entry.orderVendor = ordered.vendorName;
        entry.orderDate = ordered.orderDate;
        entry.orderNumber = ordered.orderNumber;
        // An order status outside the known range reads as -1.
        entry.orderStatus = IndexOrNone(ordered.status, quill::kOrderStatusCount);
    } else {
        // A disc that is ordered but has no order details is still shown as ordered, with the
        // order fields left as they were.
        entry.status = db.IsOrdered(dvdid) ? statusOrdered : statusNone;
    }
}

} // namespace

bool LoadDiscEntry(CQuillDatabase &db, long &movieid, long dvdid, DiscEntry &entry)
{
    if (dvdid != -1) {
        if (movieid == -1)
            movieid = db.MovieOfDisc(dvdid);
        if (!LoadDiscRow(db, dvdid, entry))
            return false;
    }
    if (movieid != -1 && !LoadMovieIntoEntry(db, movieid, entry))
        return false;
    if (dvdid == -1)
        return true;
    try {
        entry.audio.clear();
        DiscAudioReader audio(&db, dvdid);
        AudioTrack track;
        while (audio.NextName(track.language, track.format))
            entry.audio.push_back(track);
        entry.subtitles = ReadLinks(db, linkSubtitle, dvdid);
        entry.features = ReadLinks(db, linkFeature, dvdid);
    } catch (const CDbException &) {
        return false;
    }
    unsigned char rating = 255;
    // The personal rating changes only when notes exist; a stored value above 100 reads as -1.
    if (db.GetDiscNotes(dvdid, entry.notes, rating))
        entry.personalRating = rating > 100 ? -1 : rating;
    db.GetMedia(dvdid, entry.coverPath);
    LoadState(db, dvdid, entry);
    std::vector<long> folders;
    CollectFolders(db.LoadFolderTree(), folders);
    entry.folders.clear();
    // Membership is tested folder by folder across the whole tree.
    for (const long folder : folders)
        if (db.IsDiscInFolder(dvdid, folder))
            entry.folders.insert(folder);
    return true;
}

bool StoreNewDisc(CQuillDatabase &db, const DiscEntry &entry, long &movieid, long &dvdid,
                  std::vector<std::string> &report, const std::string &coverDirectory)
{
    // Kept because newMovie is assigned inside, and the release-studio rule below depends on
    // whether a movie was given.
    const long givenMovie = movieid;
    long newMovie = movieid, newDisc = -1;
    std::vector<std::string> lines;
    bool orderFailed = false;
    const bool ok = RunAsOneStep(
        db,
        [&] {
            // These names are resolved, and created if absent, before the movie is written; a
            // failed store undoes the new rows too.
            const long studio = ResolveName(db, kindStudio, entry.studio);
            const long country = ResolveName(db, kindCountry, entry.country);
            const long language = ResolveName(db, kindLanguage, entry.language);
            if (newMovie == -1) {
                lines.push_back(quill::StrFormat("Adding movie %s", entry.title.c_str()));
                lines.push_back(quill::StrFormat(
                    "Rated: %s", entry.rating < 0 ? "" : RatingChoices()[static_cast<size_t>(entry.rating)].c_str()));
                std::string title = entry.title;
                newMovie = db.AddMovie(title, NonEmpty(entry.year), static_cast<short>(entry.runtime),
                                       MovieRating(entry), studio, country, language, entry.color ? 1 : 0);
                Require(newMovie != -1);
            } else {
                Require(db.UpdateMovie(newMovie, entry.title, entry.year, static_cast<short>(entry.runtime),
                                       MovieRating(entry), studio, country, language, entry.color ? 1 : 0));
            }
            LinkAll(db, linkCategory, newMovie, entry.categories);
            ReplaceCast(db, newMovie, entry.cast);
            for (int list = 0; list < kCrewListCount; ++list)
                LinkAll(db, kCrewLinks[list], newMovie, entry.crew[list]);
            Require(db.SetMovieSynopsis(newMovie, entry.synopsis));
            // A new disc of a new movie takes the movie's studio when it names none.
            DiscEntry disc = entry;
            if (disc.releaseStudio.empty() && givenMovie == -1)
                disc.releaseStudio = entry.studio;
            newDisc = db.DVDSet().AddDisc(DiscValuesOf(db, disc));
            Require(newDisc != -1);
            // The barcode needs the disc row to exist first, since WriteBarcode updates it by
            // dvdid.
            if (!entry.barcode.empty())
                WriteBarcode(db, newDisc, entry.barcode);
            Require(db.LinkMovieDisc(newMovie, newDisc));
            // Audio tracks and features are added from the last to the first.
            for (auto track = entry.audio.rbegin(); track != entry.audio.rend(); ++track)
                Require(db.AddAudioByNames(newDisc, track->language, track->format));
            LinkAll(db, linkSubtitle, newDisc, entry.subtitles);
            for (auto feature = entry.features.rbegin(); feature != entry.features.rend(); ++feature)
                Require(db.AddLinkByName(linkFeature, newDisc, *feature));
            if (!entry.coverPath.empty())
                Require(db.SetMedia(newDisc, KeptCover(db, newDisc, entry.coverPath, coverDirectory)));
            Require(db.SetDiscNotes(newDisc, entry.notes, NotesRating(entry.personalRating)));
            WriteState(db, newDisc, entry);
            // An empty "before" set makes every chosen folder an addition.
            ApplyFolders(db, newDisc, {}, entry.folders);
        },
        orderFailed);
    if (!ok) {
        // The engine's error text goes into the message; the caller's ids and report stay
        // untouched.
        db.Messages().ShowMessage(quill::StrFormat("There was an unexpected error adding the movie \"%s\".\n%s",
                                                   entry.title.c_str(), db.GetErrorText().c_str()),
                                  kAddErrorCaption);
        return false;
    }
    movieid = newMovie;
    dvdid = newDisc;
    report.insert(report.end(), lines.begin(), lines.end());
    return true;
}

namespace {

bool LoanFieldsDiffer(const DiscEntry &a, const DiscEntry &b)
{
    return a.loanBorrower != b.loanBorrower || a.loanedOn != b.loanedOn || a.loanDue != b.loanDue ||
           a.loanNote != b.loanNote;
}

// The loan section of an owned disc, written as the windows' commands do.
void WriteLoan(CQuillDatabase &db, long dvdid, const DiscEntry &loaded, const DiscEntry &edited)
{
    // An empty borrower returns the disc today only when a loan was loaded; otherwise nothing is
    // written.
    const COleDateTime today = COleDateTime::GetToday();
    if (edited.loanBorrower.empty()) {
        if (!loaded.loanBorrower.empty())
            Require(db.ReturnDisc(dvdid, today));
        return;
    }
    LoanRecord loan;
    // The borrower is a person-list name, created if new.
    loan.borrowerId = ResolveName(db, kindPerson, edited.loanBorrower);
    loan.lentOn = edited.loanedOn;
    loan.dueOn = edited.loanDue;
    loan.note = edited.loanNote;
    LoanRecord current;
    // A new borrower starts a loan (ending one to someone else), today and
    // due after the loan period unless the dates are given; then the loan
    // takes the dates and note as edited. An unknown start of a loan that
    // goes on stays unknown.
    if (!db.GetLoan(dvdid, current) || current.borrowerId != loan.borrowerId) {
        if (!loan.lentOn.IsValid())
            loan.lentOn = today;
        if (!loan.dueOn.IsValid())
            loan.dueOn = quill::DueDateFor(loan.lentOn, db.GetLoanDays());
        // The new loan starts here; EditLoan below then applies the note and the dates as edited.
        Require(db.LoanDisc(dvdid, loan.borrowerId, loan.lentOn, loan.dueOn));
    }
    // An existing loan to the same borrower only gets EditLoan, so an unknown start date stays
    // unknown.
    Require(db.EditLoan(dvdid, loan));
}

} // namespace

bool StoreDiscChanges(CQuillDatabase &db, long movieid, long dvdid, const DiscEntry &loaded, const DiscEntry &edited,
                      bool &changed, const std::string &coverDirectory)
{
    changed = false;
    if (loaded == edited)
        return true;
    bool orderFailed = false;
    const bool ok = RunAsOneStep(
        db,
        [&] {
            if (movieid != -1) {
                if (MovieFieldsDiffer(loaded, edited))
                    Require(db.UpdateMovie(movieid, edited.title, edited.year, static_cast<short>(edited.runtime),
                                           MovieRating(edited), ResolveName(db, kindStudio, edited.studio),
                                           ResolveName(db, kindCountry, edited.country),
                                           ResolveName(db, kindLanguage, edited.language), edited.color ? 1 : 0));
                ApplyLinkChanges(db, linkCategory, movieid, loaded.categories, edited.categories);
                // Any difference, including a change of order, rewrites the whole cast so the
                // billing follows the new list order.
                if (loaded.cast != edited.cast)
                    ReplaceCast(db, movieid, edited.cast);
                for (int list = 0; list < kCrewListCount; ++list)
                    ApplyLinkChanges(db, kCrewLinks[list], movieid, loaded.crew[list], edited.crew[list]);
                if (loaded.synopsis != edited.synopsis)
                    Require(db.SetMovieSynopsis(movieid, edited.synopsis));
            }
            if (DiscFieldsDiffer(loaded, edited))
                Require(db.DVDSet().UpdateDisc(dvdid, DiscValuesOf(db, edited)));
            if (loaded.barcode != edited.barcode)
                WriteBarcode(db, dvdid, edited.barcode);
            if (loaded.coverPath != edited.coverPath)
                Require(edited.coverPath.empty()
                            ? db.DeleteMedia(dvdid)
                            : db.SetMedia(dvdid, KeptCover(db, dvdid, edited.coverPath, coverDirectory)));
            // Tracks match exactly on language and format; dropped tracks are removed before new
            // ones are added.
            for (const AudioTrack &track : loaded.audio)
                if (std::find(edited.audio.begin(), edited.audio.end(), track) == edited.audio.end())
                    Require(db.RemoveAudioByName(dvdid, track.language, track.format));
            for (const AudioTrack &track : edited.audio)
                if (std::find(loaded.audio.begin(), loaded.audio.end(), track) == loaded.audio.end())
                    Require(db.AddAudioByNames(dvdid, track.language, track.format));
            ApplyLinkChanges(db, linkSubtitle, dvdid, loaded.subtitles, edited.subtitles);
            ApplyLinkChanges(db, linkFeature, dvdid, loaded.features, edited.features);
            if (StateDiffers(loaded, edited))
                WriteState(db, dvdid, edited);
            // Location and catalog id are written apart from WriteState, so editing them alone
            // does not rewrite the purchase.
            if (edited.status == statusOwned &&
                (loaded.location != edited.location || loaded.personalCatalogId != edited.personalCatalogId))
                Require(db.OwnedSet().SetOwned(dvdid, std::nullopt, -1, -1,
                                               ResolveName(db, kindLocation, edited.location), edited.personalCatalogId,
                                               db.GetCurrentPersonId()));
            // The loan section is written only for a disc that stays owned.
            if (edited.status == statusOwned && LoanFieldsDiffer(loaded, edited))
                WriteLoan(db, dvdid, loaded, edited);
            if (loaded.notes != edited.notes || loaded.personalRating != edited.personalRating)
                Require(db.SetDiscNotes(dvdid, edited.notes, NotesRating(edited.personalRating)));
            if (loaded.folders != edited.folders)
                ApplyFolders(db, dvdid, loaded.folders, edited.folders);
        },
        orderFailed);
    if (!ok) {
        // A failed order step shows the order details; any other failure shows a general message.
        if (orderFailed)
            db.Messages().ShowMessage(
                quill::StrFormat("An error occurred attempting to set/update order info:\n  Ordered date: %s\n  "
                                 "Ordered from: %s\n  Order price: %0.2f\n  Order number: %s\n%s",
                                 quill::DateToUserText(edited.orderDate, true).c_str(), edited.orderVendor.c_str(),
                                 edited.orderPrice, edited.orderNumber.c_str(), db.GetErrorText().c_str()),
                kPropertiesErrorCaption);
        else
            db.Messages().ShowMessage(
                quill::StrFormat("The changes to \"%s\" could not be stored; the disc is as it was.\n%s",
                                 edited.title.c_str(), db.GetErrorText().c_str()),
                kPropertiesErrorCaption);
        return false;
    }
    changed = true;
    return true;
}

// Writes the barcode without a transaction of its own; a failed step becomes false.
bool SetDiscBarcode(CQuillDatabase &db, long dvdid, const std::string &barcode)
{
    try {
        WriteBarcode(db, dvdid, barcode);
    } catch (const CStepFailed &) {
        return false;
    }
    return true;
}

// The discs that share the vendor and order number. When the lookup fails or finds none, only
// dvdid is returned, or nothing when dvdid is -1.
std::vector<long> DiscsOfSameOrder(CQuillDatabase &db, long dvdid, const std::string &vendor,
                                   const std::string &orderNumber)
{
    std::vector<long> discs;
    if (!db.GetOrderDiscs(vendor, orderNumber, discs) || discs.empty()) {
        discs.clear();
        if (dvdid != -1)
            discs.push_back(dvdid);
    }
    return discs;
}

// One row per id, in the given order. The title is empty for a disc with no movie, and the order
// fields are empty when the disc has no order details.
std::vector<OrderRow> OrderRows(CQuillDatabase &db, const std::vector<long> &dvdids,
                                std::string (*dateText)(const COleDateTime &))
{
    std::vector<OrderRow> rows;
    for (const long dvdid : dvdids) {
        OrderRow row;
        row.dvdid = dvdid;
        const long movie = db.MovieOfDisc(dvdid);
        row.title = movie == -1 ? std::string() : db.MovieSet().GetMovieTitle(movie);
        CQuillDatabase::OrderedInfo info;
        if (db.GetOrderedInfo(dvdid, info)) {
            row.vendor = info.vendorName;
            row.orderNumber = info.orderNumber;
            // The date is formatted by the caller's function, from the date part only.
            row.orderDate = info.orderDate.IsValid() ? dateText(info.orderDate.DateOnly()) : std::string();
            row.price = quill::StrFormat("%0.2f", info.price);
        }
        rows.push_back(row);
    }
    return rows;
}

// Marks every disc owned, with no date, vendor, location or catalog id and a price of 0. One
// failure undoes them all.
bool MarkOrderReceived(CQuillDatabase &db, const std::vector<long> &dvdids)
{
    bool orderFailed = false;
    return RunAsOneStep(
        db,
        [&] {
            for (const long dvdid : dvdids)
                Require(db.MarkOwned(dvdid, std::nullopt, -1, 0, -1, std::nullopt));
        },
        orderFailed);
}

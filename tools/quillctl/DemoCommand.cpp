// demo: makes a demonstration collection that looks lived in. Movies and
// discs come from an invented, seeded catalogue; two people keep the file;
// every disc state is present, with loans, orders, folders, notes, synopses
// and cover pictures in a folder beside the file. Everything goes through the
// collection's own operations, a few thousand discs to a transaction.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "DemoCatalogue.h"
#include "DemoCovers.h"
#include "db/QuillDatabase.h"
#include "db/ValueCodes.h"

namespace fs = std::filesystem;

namespace {

constexpr long kDefaultDiscs = 36;
constexpr long kMostDiscs = 1000000;
// Covers are drawn for the first discs only: a big collection for timing
// needs rows, not hundreds of megabytes of pictures.
constexpr long kMostCovers = 400;
constexpr long kDiscsPerTransaction = 5000;

const char kOwnerName[] = "Alex Morgan";
const char kFriendName[] = "Sam Rivera";
// The day the demonstration's purchases and orders are dated up to.
const COleDateTime kToday(2026, 12, 1);

// The owner's state of disc n: stepping through this pattern by 7 (prime to
// its length) gives every state among any twenty discs in a row.
//   O owned, L owned and lent, R ordered, W wished, U unclassified
const char kStatePattern[] = "OOOOOOOOOOLLRRWWWUUU";
constexpr long kPatternLength = sizeof(kStatePattern) - 1;

const char *const kVendors[] = {"Amazon.com",  "DVD Express",          "Reel.com",
                                "BigStar.com", "Harbour Street Video", "Flea market"};
const char *const kLocations[] = {"Living room shelf", "Bedroom cabinet", "Attic box 2", "Car glovebox"};

struct DemoOptions {
    std::string file;
    long discs = kDefaultDiscs;
    bool replace = false; // an existing file is never overwritten unasked
};

bool ParseDemoOptions(const Args &args, DemoOptions &o)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--discs" && i + 1 < args.size()) {
            if (!std::regex_match(args[i + 1], std::regex("[0-9]{1,7}")))
                return false;
            o.discs = std::stol(args[++i]);
            if (o.discs < 1 || o.discs > kMostDiscs)
                return false;
        } else if (args[i] == "--replace") {
            o.replace = true;
        } else if (!args[i].empty() && args[i][0] != '-' && o.file.empty()) {
            o.file = args[i];
        } else {
            return false;
        }
    }
    return !o.file.empty();
}

// An operation that failed: the transaction is undone and the reason shown.
struct DemoFailed {
    std::string what;
};

void Require(bool ok, CQuillDatabase &db, const char *what)
{
    if (!ok)
        throw DemoFailed{std::string(what) + ": " + db.GetErrorText()};
}

class CDemoWriter {
public:
    CDemoWriter(CQuillDatabase &db, const CDemoCatalogue &catalogue, fs::path coverDir)
        : m_db(db), m_catalogue(catalogue), m_coverDir(std::move(coverDir))
    {
    }

    void AddPeopleAndPlaces();
    // Movie n with its discs, while the collection has fewer than `limit`.
    void AddMovie(long index, long limit);
    void AddBiographies(long count);

    long Discs() const { return m_discs; }
    long Movies() const { return m_movies; }
    long Covers() const { return m_covers; }

private:
    void AddExtraDisc(const DemoDisc &disc, long movieid);
    void ArrangeDisc(long dvdid, const CQuillDatabase::DiscTexts &disc);
    void SetOwnerState(long dvdid, long n, const CQuillDatabase::OwnedInfo &purchase, bool upcoming);
    void SetFriendState(long dvdid, long n, const CQuillDatabase::OwnedInfo &purchase);
    void DrawCover(long dvdid, long n, const std::string &title, const std::string &year);

    CQuillDatabase &m_db;
    const CDemoCatalogue &m_catalogue;
    fs::path m_coverDir;
    long m_owner = -1, m_friend = -1;
    long m_favourites = -1, m_topShelf = -1, m_bottomShelf = -1, m_toWatch = -1, m_friendsPicks = -1;
    long m_discs = 0, m_movies = 0, m_covers = 0, m_orderedDiscs = 0;
    CMovieFilterInfo m_current; // the movie being added, for its discs' details
};

void CDemoWriter::AddPeopleAndPlaces()
{
    m_owner = m_db.AddListItem(kindPerson, kOwnerName);
    m_friend = m_db.AddListItem(kindPerson, kFriendName);
    Require(m_owner != -1 && m_friend != -1, m_db, "people");
    m_db.SetCurrentPersonId(m_owner);
    for (const char *vendor : kVendors)
        Require(m_db.LookupListItem(kindVendor, vendor, true) != -1, m_db, "vendors");
    for (const char *location : kLocations)
        Require(m_db.LookupListItem(kindLocation, location, true) != -1, m_db, "locations");
    m_favourites = m_db.AddFolder("Favourites", -1, m_owner);
    const long livingRoom = m_db.AddFolder("Living Room", -1, m_owner);
    m_topShelf = m_db.AddFolder("Top Shelf", livingRoom, m_owner);
    m_bottomShelf = m_db.AddFolder("Bottom Shelf", livingRoom, m_owner);
    m_toWatch = m_db.AddFolder("To Watch", -1, m_owner);
    m_friendsPicks = m_db.AddFolder("Sam's Picks", -1, m_friend);
    Require(m_favourites != -1 && livingRoom != -1 && m_topShelf != -1 && m_bottomShelf != -1 && m_toWatch != -1 &&
                m_friendsPicks != -1,
            m_db, "folders");
}

void CDemoWriter::AddMovie(long index, long limit)
{
    DemoMovie movie = m_catalogue.Movie(index);
    long movieid = -1, dvdid = -1;
    CQuillDatabase::AddFromInfoSettings settings;
    Require(m_db.AddOrUpdateFromInfo(movie.record, movieid, dvdid, true, settings), m_db, "movie");
    ++m_movies;
    ++m_discs;
    m_current = movie.record;
    ArrangeDisc(dvdid, movie.firstDisc.texts);
    for (const DemoDisc &disc : movie.moreDiscs)
        if (m_discs < limit)
            AddExtraDisc(disc, movieid);
}

void CDemoWriter::AddExtraDisc(const DemoDisc &disc, long movieid)
{
    CQuillDatabase::DiscTexts texts = disc.texts;
    if (texts.releaseStudio.empty())
        texts.releaseStudio = m_current.m_strStudio;
    const long dvdid = m_db.AddDiscFromTexts(texts);
    Require(dvdid != -1 && m_db.LinkMovieDisc(movieid, dvdid), m_db, "disc");
    for (const auto &[language, encoding] : disc.audio)
        Require(m_db.AddAudioByNames(dvdid, language, encoding), m_db, "audio");
    for (const std::string &subtitle : disc.subtitles)
        Require(m_db.AddLinkByName(linkSubtitle, dvdid, subtitle), m_db, "subtitles");
    for (const std::string &feature : disc.features)
        Require(m_db.AddLinkByName(linkFeature, dvdid, feature), m_db, "features");
    ++m_discs;
    ArrangeDisc(dvdid, texts);
}

// States, folders, notes and the cover of disc number m_discs - 1 of the
// movie being added.
void CDemoWriter::ArrangeDisc(long dvdid, const CQuillDatabase::DiscTexts &disc)
{
    const long n = m_discs - 1;
    CDemoRandom rng(0xD15Cull * (static_cast<uint64_t>(n) + 7));
    const COleDateTime released = disc.releaseDate.value_or(kToday - 400);
    const bool upcoming = released > kToday;
    const long long msrp = std::max(disc.msrp, 999LL);
    CQuillDatabase::OwnedInfo purchase;
    purchase.purchaseDate =
        std::min(released + static_cast<double>(rng.Range(0, 500)), kToday - static_cast<double>(rng.Range(1, 60)));
    purchase.vendorName = kVendors[rng.Next() % std::size(kVendors)];
    purchase.price = quill::MoneyFromHundredths(msrp * rng.Range(65, 100) / 100);
    purchase.locationName = kLocations[rng.Next() % std::size(kLocations)];
    SetOwnerState(dvdid, n, purchase, upcoming);
    if (!upcoming)
        SetFriendState(dvdid, n, purchase);
    if (n % 5 == 0)
        Require(m_db.SetDiscNotes(dvdid, CDemoCatalogue::NotesText(static_cast<uint64_t>(n)),
                                  static_cast<unsigned char>(rng.Range(4, 10) * 10), m_owner),
                m_db, "notes");
    if (n < kMostCovers && n % 9 != 8)
        DrawCover(dvdid, n, m_current.m_strTitle, m_current.m_strYear);
}

void CDemoWriter::SetOwnerState(long dvdid, long n, const CQuillDatabase::OwnedInfo &purchase, bool upcoming)
{
    char state = kStatePattern[(n * 7) % kPatternLength];
    if (upcoming && state != 'W')
        state = 'R'; // a disc not out yet can only be pre-ordered or wished for
    switch (state) {
    case 'O':
    case 'L': {
        char catalogId[16];
        std::snprintf(catalogId, sizeof catalogId, "AM-%04ld", n + 1);
        Require(m_db.MarkOwnedByNames(dvdid, purchase.purchaseDate, purchase.vendorName, purchase.price,
                                      purchase.locationName, std::string(catalogId), m_owner),
                m_db, "owned");
        if (state == 'L') {
            // Lent on fixed days before the demo's today, due a month later
            // (every fourth without a due date), so some loans are overdue.
            const COleDateTime lentOn = kToday - static_cast<double>((n * 13) % 75);
            const COleDateTime due = n % 4 == 3 ? COleDateTime::Null() : quill::DueDateFor(lentOn, 30);
            Require(m_db.LoanDisc(dvdid, m_friend, lentOn, due, m_owner), m_db, "loan");
        }
        const long folder = n % 10 == 0 ? m_favourites : n % 3 == 0 ? m_topShelf : n % 3 == 1 ? m_bottomShelf : -1;
        if (folder != -1)
            Require(m_db.AddDiscToFolder(dvdid, folder, m_owner), m_db, "folder");
        break;
    }
    case 'R': {
        // Three discs to an order, so an order lists several discs.
        const long order = m_orderedDiscs++ / 3;
        char number[24];
        std::snprintf(number, sizeof number, "QX-%06ld", 104200 + order * 17);
        Require(m_db.MarkOrderedByNames(dvdid, static_cast<unsigned char>(order % 2),
                                        kToday - static_cast<double>(order % 45), kVendors[order % 4], purchase.price,
                                        std::string(number), m_owner),
                m_db, "ordered");
        break;
    }
    case 'W':
        Require(m_db.MarkWished(dvdid, n % 5 == 4 ? 255 : static_cast<unsigned char>(n % 4), m_owner), m_db, "wish");
        Require(n % 2 != 0 || m_db.AddDiscToFolder(dvdid, m_toWatch, m_owner), m_db, "folder");
        break;
    default: // unclassified: no row at all
        break;
    }
}

// The second person keeps a smaller collection of their own and lends the
// owner a disc now and then.
void CDemoWriter::SetFriendState(long dvdid, long n, const CQuillDatabase::OwnedInfo &purchase)
{
    switch (n % 11) {
    case 1:
    case 4:
    case 9:
        Require(m_db.MarkOwnedByNames(dvdid, purchase.purchaseDate, purchase.vendorName, purchase.price, std::nullopt,
                                      std::nullopt, m_friend),
                m_db, "owned");
        if (n % 11 == 4)
            Require(m_db.LoanDisc(dvdid, m_owner, kToday - static_cast<double>(n % 20), COleDateTime::Null(), m_friend),
                    m_db, "loan");
        if (n % 11 == 9)
            Require(m_db.AddDiscToFolder(dvdid, m_friendsPicks, m_friend), m_db, "folder");
        break;
    case 6: Require(m_db.MarkWished(dvdid, 1, m_friend), m_db, "wish"); break;
    default: break;
    }
}

void CDemoWriter::DrawCover(long dvdid, long n, const std::string &title, const std::string &year)
{
    DemoCoverSpec spec;
    spec.title = title;
    spec.caption = year + "  " + m_current.m_strStudio;
    spec.seed = 0xC0FEull + static_cast<uint64_t>(n) * 2654435761ull;
    const RgbImage image = DrawDemoCover(spec);
    // Named as retrieved covers are: the disc id and the picture's extension.
    const bool bitmap = n % 6 == 5;
    const fs::path path = m_coverDir / (std::to_string(dvdid) + (bitmap ? ".bmp" : ".png"));
    Require(bitmap ? WriteBmp(image, path.string()) : WritePng(image, path.string()), m_db,
            ("cover " + path.string()).c_str());
    Require(m_db.SetMedia(dvdid, path.string()), m_db, "cover row");
    ++m_covers;
}

void CDemoWriter::AddBiographies(long count)
{
    for (long i = 0; i < count; ++i) {
        const long actorid = m_db.LookupListItem(kindActor, m_catalogue.ActorName(i), false);
        if (actorid != -1)
            Require(m_db.SetBiography(actorid, m_catalogue.Biography(i)), m_db, "biography");
    }
}

// The pictures of an earlier demonstration file of the same name go, so the
// folder holds exactly what the new file refers to.
void PrepareCoverDirectory(const fs::path &dir)
{
    fs::create_directories(dir);
    static const std::regex picture("[0-9]+\\.(png|bmp)");
    for (const fs::directory_entry &entry : fs::directory_iterator(dir))
        if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), picture))
            fs::remove(entry.path());
}

// A half-written demonstration is no use to anybody: the file goes.
int FailAndRemove(CQuillDatabase &db, const std::string &file, const std::string &message)
{
    db.CloseCollection();
    std::error_code ignored;
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(file + suffix, ignored);
    return Fail(message);
}

} // namespace

std::filesystem::path CoverDirectoryBeside(const std::string &file)
{
    const fs::path path = fs::absolute(file);
    return path.parent_path() / (path.stem().string() + " Cover Art");
}

const char kDemoUsage[] = "FILE [--discs N] [--replace]";

int CmdDemo(const Args &args)
{
    DemoOptions o;
    if (!ParseDemoOptions(args, o))
        return Usage("demo");
    if (fs::exists(o.file) && !o.replace)
        return Fail(o.file + " exists; --replace overwrites it with the demonstration");
    CConsoleMessages ui;
    if (!CQuillDatabase::CreateCollection(o.file, ui))
        return 1;
    const fs::path coverDir = CoverDirectoryBeside(o.file);
    CQuillDatabase db;
    db.SetMessages(&ui);
    if (!db.OpenCollectionFile(o.file, CDbConnection::openExclusive) || !db.ApplyCollectionSettings())
        return Fail("Could not open file " + o.file + ": " + db.GetErrorText());
    // Every operation inside the big transactions is a savepoint; their
    // undo journals stay in memory instead of a temporary file, and a larger
    // page cache keeps the batch off the disk until its commit.
    db.Connection().Execute("PRAGMA temp_store = MEMORY");
    db.Connection().Execute("PRAGMA cache_size = -65536");
    const CDemoCatalogue catalogue(o.discs);
    CDemoWriter writer(db, catalogue, coverDir);
    try {
        PrepareCoverDirectory(coverDir);
        {
            CDbTransaction transaction(db.Connection());
            Require(transaction.IsActive(), db, "transaction");
            writer.AddPeopleAndPlaces();
            Require(transaction.Commit(), db, "commit");
        }
        for (long movie = 0; writer.Discs() < o.discs;) {
            CDbTransaction transaction(db.Connection());
            Require(transaction.IsActive(), db, "transaction");
            const long end = std::min(o.discs, writer.Discs() + kDiscsPerTransaction);
            while (writer.Discs() < end)
                writer.AddMovie(movie++, end);
            Require(transaction.Commit(), db, "commit");
        }
        CDbTransaction transaction(db.Connection());
        writer.AddBiographies(12);
        Require(transaction.Commit(), db, "commit");
    } catch (const DemoFailed &failure) {
        return FailAndRemove(db, o.file, "the demonstration collection could not be written (" + failure.what + ")");
    } catch (const fs::filesystem_error &failure) {
        return FailAndRemove(db, o.file, failure.what());
    }
    db.CloseCollection();
    std::printf("Created %s: %ld discs of %ld movies, %ld covers in %s\n", o.file.c_str(), writer.Discs(),
                writer.Movies(), writer.Covers(), coverDir.string().c_str());
    return 0;
}

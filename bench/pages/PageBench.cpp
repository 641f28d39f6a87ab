// Pages built from a collection with the Default theme.
//   DiscPage      a disc page with a cast of 20 and every section, against
//                 the same rows read with raw prepared statements plus one
//                 parse and one serialisation of the template; both sides'
//                 answer is the cast names they carry
//   Report/small  the report of every disc of 1,000, against the least work
//   Report/large  that writes the same rows (each disc's rows read with raw
//                 prepared statements, the template parsed once and its
//                 body written once per disc with the disc's values); the
//                 answer is the number of discs written
// How the report's time grows from 1,000 to 4,000 discs is a scaling check,
// printed apart for both sides: about four times is linear.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "RatioReporter.h"
#include "SampleDiscs.h"
#include "TitleOrderSql.h"
#include "db/QuillDatabase.h"
#include "db/SqliteConnection.h"
#include "html/HtmlDocument.h"
#include "pages/PageBuilder.h"
#include "query/DVDMovieQuery.h"

using namespace quill;

namespace {

// The disc page reads from a collection of its own size.
const int kPageCollection = BenchSize(200, 20);
// Large is four times small at either bench size (4,000 over 1,000, or 160 over 40), so a report
// whose time grows about fourfold between them grows linearly.
const int kReportSmall = BenchSize(1000, 40);
const int kReportLarge = BenchSize(4000, 160);
// The full disc's cast size, used both to build the cast and to look for it in the built page.
const int kCast = 20;
const std::string kTheme = QUILL_SOURCE_DIR "/res/Themes/Default";

// One function makes the names for the collection and for the page search, so the two cannot drift
// apart; CastName(3) gives "Cast Member 3".
std::string CastName(int a) { return "Cast Member " + std::to_string(a); }

// A filled collection and the id of its full disc, shared by every benchmark that asks for the
// same disc count.
struct Collection {
    CQuillDatabase db;
    long disc = -1; // the disc of the full page
};

// Builds each size of collection once per process and hands the same one to the quill and baseline
// benchmarks and to every repetition, so setup is never timed and both sides read identical data.
Collection &Open(int discs)
{
    static std::map<int, std::unique_ptr<Collection>> made;
    // operator[] inserts an empty pointer on first use, so a non-null slot means this size was
    // already built.
    auto &slot = made[discs];
    if (slot)
        return *slot;
    slot = std::make_unique<Collection>();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_pages_" + std::to_string(discs) + ".dvd")).string();
    // Drops a file and its write-ahead log and shared-memory companions left by an earlier run, so
    // creation starts from nothing; a missing file is not an error here.
    for (const char *suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
    CSilentMessages silent;
    CQuillDatabase::CreateCollection(path, silent);
    CQuillDatabase &db = slot->db;
    db.OpenCollectionFile(path, CDbConnection::openShared);
    // Only the filling below runs with sync off; none of it is on the clock.
    db.Connection().Execute("PRAGMA synchronous=OFF");
    // The owner becomes the current person, whose id later selects the per-person rows (synopsis,
    // notes, owned, wish list, ordered).
    db.SetCurrentPersonId(db.AddListItem(kindPerson, "Owner"));
    AddSampleDiscs(db, discs, 6);
    SampleDisc full;
    full.title = "Full Page";
    full.year = "1995";
    full.studio = "Warner Bros.";
    full.synopsis = "A long synopsis of the movie with every section filled in.";
    for (int a = 0; a < kCast; ++a)
        full.cast.push_back(CastName(a));
    full.directors = {"Michael Mann"};
    full.writers = {"Michael Mann", "Another Writer"};
    full.categories = {"Crime", "Drama", "Thriller"};
    full.status = SampleDisc::owned;
    full.borrower = "Friend";
    // The full disc is added after the samples, so the collection holds the samples plus this one
    // and the report counts both.
    slot->disc = AddSampleDisc(db, full);
    return *slot;
}

// Shared by the disc page and the report; the report adds its query on top.
PageOptions Options()
{
    PageOptions options;
    options.themeDirectory = kTheme;
    options.noCoverImage = QUILL_SOURCE_DIR "/res/no_cover.gif";
    return options;
}

void DiscPageQuill(benchmark::State &state)
{
    Collection &c = Open(kPageCollection);
    // The address is made once, outside the loop, so only building the page is timed.
    const std::string address = MovieDiscAddress(-1, c.disc);
    const PageOptions options = Options();
    BuiltPage page;
    for (auto _ : state) {
        page = BuildPage(c.db, address, options);
        benchmark::DoNotOptimize(page.html);
    }
    // The cast names the page carries, in their order.
    CBenchDigest cast;
    // Each name is looked for with a following "<", so "Cast Member 1" is not found inside "Cast
    // Member 10"; names are added in index order.
    for (int a = 0; a < kCast; ++a)
        if (page.html.find(CastName(a) + "<") != std::string::npos)
            cast.Add(CastName(a));
    // The baseline digests the names its cast query returns, so the answers agree only when every
    // name is found here and comes back there in the same order.
    ReportAnswer(state, cast.Value());
}

// The rows of the page, each statement prepared once and stepped per run.
class RawRows {
public:
    // Prepares every statement once; the first that fails to prepare throws with SQLite's message.
    explicit RawRows(sqlite3 *db) : m_db(db)
    {
        // Parameters are ?1 for the disc, ?2 for the movie and ?3 for the person; Read binds all
        // three to every statement, and binding an index above a statement's largest fails with
        // SQLITE_RANGE, which Read ignores.
        const char *statements[] = {
            "SELECT * FROM dvd, dvdmovie, movie WHERE dvd.dvdid = ?1 AND dvdmovie.dvdid = dvd.dvdid AND "
            "movie.movieid = dvdmovie.movieid",
            "SELECT studioname FROM studio WHERE studioid = (SELECT studioid FROM movie WHERE movieid = ?2)",
            "SELECT studioname FROM studio WHERE studioid = (SELECT releasestudioid FROM dvd WHERE dvdid = ?1)",
            "SELECT editionname FROM edition WHERE editionid = (SELECT editionid FROM dvd WHERE dvdid = ?1)",
            "SELECT formatname FROM format WHERE formatid = (SELECT format FROM dvd WHERE dvdid = ?1)",
            "SELECT actorname, role FROM movieactor, actor WHERE movieid = ?2 AND actor.actorid = movieactor.actorid "
            "ORDER BY billingOrder",
            "SELECT categoryname FROM moviecategory, category WHERE movieid = ?2 AND "
            "category.categoryid = moviecategory.categoryid",
            "SELECT directorname FROM moviedirector, director WHERE movieid = ?2 AND "
            "director.directorid = moviedirector.directorid",
            "SELECT producername FROM movieproducer, producer WHERE movieid = ?2 AND "
            "producer.producerid = movieproducer.producerid",
            "SELECT writername FROM moviewriter, writer WHERE movieid = ?2 AND writer.writerid = moviewriter.writerid",
            "SELECT composername FROM moviecomposer, composer WHERE movieid = ?2 AND "
            "composer.composerid = moviecomposer.composerid",
            "SELECT cinematographername FROM moviecinematographer, cinematographer WHERE movieid = ?2 AND "
            "cinematographer.cinematographerid = moviecinematographer.cinematographerid",
            "SELECT languagename, encoding FROM dvdaudio, language WHERE dvdid = ?1 AND "
            "language.languageid = dvdaudio.languageid",
            "SELECT languagename FROM dvdsubtitle, language WHERE dvdid = ?1 AND "
            "language.languageid = dvdsubtitle.languageid",
            "SELECT featurename FROM dvdfeature, feature WHERE dvdid = ?1 AND feature.featureid = dvdfeature.featureid",
            "SELECT synopsis FROM moviesynopsis WHERE movieid = ?2 AND personid = ?3",
            "SELECT notes, rating FROM dvdnotes WHERE dvdid = ?1 AND personid = ?3",
            "SELECT owneddvd.*, storename, locationname, personname FROM owneddvd LEFT JOIN store ON "
            "store.storeid = purchasestoreid LEFT JOIN location ON location.locationid = owneddvd.locationid "
            "LEFT JOIN person ON person.personid = loanedtopersonid WHERE owneddvd.personid = ?3 AND dvdid = ?1",
            "SELECT * FROM wishlistdvd WHERE personid = ?3 AND dvdid = ?1",
            "SELECT * FROM ordereddvd WHERE personid = ?3 AND dvdid = ?1",
            "SELECT mediapath FROM dvdmedia WHERE dvdid = ?1 AND mediatype = 0",
        };
        // m_statements keeps this list's order, so kCastStatement (5) indexes the actor query, the
        // sixth entry; reordering the list must move that constant.
        for (const char *sql : statements) {
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db));
            m_statements.push_back(stmt);
        }
    }
    ~RawRows()
    {
        for (sqlite3_stmt *stmt : m_statements)
            sqlite3_finalize(stmt);
    }
    // Every column of every row, as text; the cast's names into `cast`.
    size_t Read(long dvdid, long movieid, long personid, std::vector<std::string> *cast = nullptr)
    {
        // The total text length is returned so callers can hand it to DoNotOptimize and the reads
        // are not dropped.
        size_t bytes = 0;
        for (size_t s = 0; s < m_statements.size(); ++s) {
            sqlite3_stmt *stmt = m_statements[s];
            sqlite3_bind_int64(stmt, 1, dvdid);
            sqlite3_bind_int64(stmt, 2, movieid);
            sqlite3_bind_int64(stmt, 3, personid);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                // sqlite3_column_text turns numbers into text and gives null for NULL, which adds
                // nothing.
                for (int i = 0, n = sqlite3_column_count(stmt); i < n; ++i)
                    if (const unsigned char *text = sqlite3_column_text(stmt, i))
                        bytes += std::string(reinterpret_cast<const char *>(text)).size();
                // Column 0 of the actor query is the actor's name, taken in billing order.
                if (cast && s == kCastStatement)
                    cast->emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            }
            // Rewinds the statement so the next call steps it from the start with its new
            // bindings.
            sqlite3_reset(stmt);
        }
        return bytes;
    }
    static constexpr size_t kCastStatement = 5;

private:
    sqlite3 *m_db;
    std::vector<sqlite3_stmt *> m_statements;
};

// The least work for a disc page: the page's rows read, plus one read, one parse and one
// serialisation of the template, with no values put into it.
void DiscPageBaseline(benchmark::State &state)
{
    Collection &c = Open(kPageCollection);
    // Uses the collection's own SQLite handle, so both sides read the same file and data.
    RawRows rows(c.db.FileConnection()->Handle());
    // The disc's movie is looked up once, outside the loop.
    const long movie = c.db.MovieOfDisc(c.disc);
    const std::string path = kTheme + "/dvd.html";
    std::vector<std::string> cast;
    for (auto _ : state) {
        // Cleared each run, so after the loop it holds only the last run's names.
        cast.clear();
        benchmark::DoNotOptimize(rows.Read(c.disc, movie, c.db.GetCurrentPersonId(), &cast));
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const CHtmlDispatch document = ParseHtmlDocument(text.str(), "file://" + path);
        std::string html = SerializeHtmlDocument(document);
        benchmark::DoNotOptimize(html);
    }
    CBenchDigest names;
    for (const std::string &name : cast)
        names.Add(name);
    ReportAnswer(state, names.Value());
}

// Rows written into the report: one "<BR>" line end after each disc.
std::uint64_t ReportRows(const std::string &html)
{
    // Counts non-overlapping occurrences, stepping 5, the length of the mark: "a<BR>\nb<BR>\n"
    // gives 2.
    std::uint64_t rows = 0;
    for (size_t at = html.find("<BR>\n"); at != std::string::npos; at = html.find("<BR>\n", at + 5))
        ++rows;
    return rows;
}

void ReportQuill(benchmark::State &state, int discs)
{
    Collection &c = Open(discs);
    PageOptions options = Options();
    CDVDMovieQuery query(&c.db);
    // The options keep a pointer to this local query, which lives until the function returns.
    options.reportQuery = &query;
    BuiltPage page;
    for (auto _ : state) {
        page = BuildPage(c.db, ReportAddress(), options);
        benchmark::DoNotOptimize(page.html);
    }
    ReportAnswer(state, ReportRows(page.html));
}

// The report's least work: the discs in title order with their names, then
// each disc's rows read as the disc page's are; the template parsed once and
// its body written once per disc followed by the disc's values.
void ReportBaseline(benchmark::State &state, int discs)
{
    // The least work for the report, answered with the number of discs written.
    Collection &c = Open(discs);
    sqlite3 *db = c.db.FileConnection()->Handle();
    RawRows rows(db);
    sqlite3_stmt *list = nullptr;
    // SQLite keeps the tables of a CROSS JOIN in the written order (movie, dvdmovie, dvd); the
    // list is prepared once and throws if it cannot be.
    if (sqlite3_prepare_v2(db,
                           "SELECT dvd.dvdid, movie.movieid, title, year, rating, runtime, regioncode "
                           "FROM movie CROSS JOIN dvdmovie CROSS JOIN dvd WHERE dvdmovie.movieid = movie.movieid "
                           "AND dvd.dvdid = dvdmovie.dvdid ORDER BY " QUILL_BENCH_TITLE_ORDER("movie.title"),
                           -1, &list, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    const std::string path = kTheme + "/report.html";
    std::uint64_t written = 0;
    // Each run reads and parses the template, takes its body once, then appends that body for
    // every disc.
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const IHTMLDocument2 document(ParseHtmlDocument(text.str(), "file://" + path));
        const std::string body = IHTMLElement(document.GetBody()).GetInnerHTML();
        // The output starts as the whole serialised template, before any disc.
        std::string html = SerializeHtmlDocument(document.GetDispatch());
        written = 0;
        // Columns 0 and 1 are the disc and movie ids; columns 2 to 6 (title, year, rating,
        // runtime, region code) are the values appended, NULLs skipped.
        while (sqlite3_step(list) == SQLITE_ROW) {
            html += body;
            for (int i = 2; i < 7; ++i)
                if (const unsigned char *value = sqlite3_column_text(list, i))
                    html += reinterpret_cast<const char *>(value);
            benchmark::DoNotOptimize(
                rows.Read(sqlite3_column_int64(list, 0), sqlite3_column_int64(list, 1), c.db.GetCurrentPersonId()));
            // The same mark ReportRows counts on the quill side.
            html += "<BR>\n";
            ++written;
        }
        // Rewinds the list so the next run walks every disc again.
        sqlite3_reset(list);
        benchmark::DoNotOptimize(html);
    }
    sqlite3_finalize(list);
    // The last run's count, which is the number of rows the list query returned.
    ReportAnswer(state, written);
}

// BENCHMARK registers functions taking only the state, so each size gets its own wrapper.
void ReportSmallQuill(benchmark::State &state) { ReportQuill(state, kReportSmall); }
void ReportLargeQuill(benchmark::State &state) { ReportQuill(state, kReportLarge); }
void ReportSmallBaseline(benchmark::State &state) { ReportBaseline(state, kReportSmall); }
void ReportLargeBaseline(benchmark::State &state) { ReportBaseline(state, kReportLarge); }

} // namespace

BENCHMARK(DiscPageQuill)->Name("DiscPage/quill")->Unit(benchmark::kMicrosecond)->Repetitions(BenchRepetitions(3));
BENCHMARK(DiscPageBaseline)->Name("DiscPage/baseline")->Unit(benchmark::kMicrosecond)->Repetitions(BenchRepetitions(3));
BENCHMARK(ReportSmallQuill)
    ->Name("Report/quill/small")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(2))
    ->Repetitions(BenchRepetitions(3));
BENCHMARK(ReportSmallBaseline)
    ->Name("Report/baseline/small")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(2))
    ->Repetitions(BenchRepetitions(3));
BENCHMARK(ReportLargeQuill)
    ->Name("Report/quill/large")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(2))
    ->Repetitions(BenchRepetitions(3));
BENCHMARK(ReportLargeBaseline)
    ->Name("Report/baseline/large")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(2))
    ->Repetitions(BenchRepetitions(3));

int main(int argc, char **argv)
{
    // DiscPage names the pair DiscPage/quill and DiscPage/baseline, with 3.0 as its target.
    CRatioReporter reporter;
    reporter.SetTarget("DiscPage", 3.0);
    // At full size this reads "4000 vs 1000 discs".
    const std::string sizes = std::to_string(kReportLarge) + " vs " + std::to_string(kReportSmall) + " discs";
    // Large over small for each side, against a size ratio of four; quill's line passes 4.4, the
    // baseline's 0.
    reporter.AddScaling("Report " + sizes + ", quill", "Report/quill/large", "Report/quill/small", 4.4);
    reporter.AddScaling("Report " + sizes + ", baseline", "Report/baseline/large", "Report/baseline/small", 0);
    return RunRatioBenchmarks(argc, argv, reporter);
}

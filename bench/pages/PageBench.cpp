// Pages built from a collection with the Default theme.
//   DiscPage          a disc page with a cast of 20 and every section, against
//                     the same rows read with raw prepared statements plus one
//                     parse and one serialisation of the template
//   Report4000vs1000  the report of 4,000 discs ("quill") against the report
//                     of 1,000 discs ("baseline"): the ratio shows how the
//                     time grows with the number of discs
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RatioReporter.h"
#include "SampleDiscs.h"
#include "db/QuillDatabase.h"
#include "pages/PageBuilder.h"
#include "query/DVDMovieQuery.h"

using namespace quill;

namespace {

// The disc page reads from a collection of its own size.
constexpr int kPageCollection = 200;
const std::string kTheme = QUILL_SOURCE_DIR "/res/Themes/Default";

struct Collection {
    CQuillDatabase db;
    long disc = -1; // the disc of the full page
};

Collection &Open(int discs)
{
    static std::map<int, std::unique_ptr<Collection>> made;
    auto &slot = made[discs];
    if (slot)
        return *slot;
    slot = std::make_unique<Collection>();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_pages_" + std::to_string(discs) + ".dvd")).string();
    for (const char *suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
    CSilentMessages silent;
    CQuillDatabase::CreateCollection(path, silent);
    CQuillDatabase &db = slot->db;
    db.OpenCollectionFile(path, CDbConnection::openShared);
    db.Execute("PRAGMA synchronous=OFF");
    db.SetCurrentPersonId(db.AddListItem(kindPerson, "Owner"));
    AddSampleDiscs(db, discs, 6);
    SampleDisc full;
    full.title = "Full Page";
    full.year = "1995";
    full.studio = "Warner Bros.";
    full.synopsis = "A long synopsis of the movie with every section filled in.";
    for (int a = 0; a < 20; ++a)
        full.cast.push_back("Cast Member " + std::to_string(a));
    full.directors = {"Michael Mann"};
    full.writers = {"Michael Mann", "Another Writer"};
    full.categories = {"Crime", "Drama", "Thriller"};
    full.status = SampleDisc::owned;
    full.borrower = "Friend";
    slot->disc = AddSampleDisc(db, full);
    return *slot;
}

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
    const std::string address = MovieDiscAddress(-1, c.disc);
    const PageOptions options = Options();
    for (auto _ : state) {
        BuiltPage page = BuildPage(c.db, address, options);
        benchmark::DoNotOptimize(page.html);
    }
}

// The rows of the page, each statement prepared once and stepped per run.
class RawRows {
public:
    explicit RawRows(sqlite3 *db) : m_db(db)
    {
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
    // Every column of every row, as text.
    size_t Read(long dvdid, long movieid, long personid)
    {
        size_t bytes = 0;
        for (sqlite3_stmt *stmt : m_statements) {
            sqlite3_bind_int64(stmt, 1, dvdid);
            sqlite3_bind_int64(stmt, 2, movieid);
            sqlite3_bind_int64(stmt, 3, personid);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int i = 0, n = sqlite3_column_count(stmt); i < n; ++i)
                    if (const unsigned char *text = sqlite3_column_text(stmt, i))
                        bytes += std::string(reinterpret_cast<const char *>(text)).size();
            sqlite3_reset(stmt);
        }
        return bytes;
    }

private:
    sqlite3 *m_db;
    std::vector<sqlite3_stmt *> m_statements;
};

void DiscPageBaseline(benchmark::State &state)
{
    Collection &c = Open(kPageCollection);
    RawRows rows(c.db.Handle());
    const long movie = c.db.MovieOfDisc(c.disc);
    const std::string path = kTheme + "/dvd.html";
    for (auto _ : state) {
        benchmark::DoNotOptimize(rows.Read(c.disc, movie, c.db.GetCurrentPersonId()));
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const CHtmlDispatch document = ParseHtmlDocument(text.str(), "file://" + path);
        std::string html = SerializeHtmlDocument(document);
        benchmark::DoNotOptimize(html);
    }
}

void Report(benchmark::State &state, int discs)
{
    Collection &c = Open(discs);
    PageOptions options = Options();
    CDVDMovieQuery query(&c.db);
    options.reportQuery = &query;
    for (auto _ : state) {
        BuiltPage page = BuildPage(c.db, ReportAddress(), options);
        benchmark::DoNotOptimize(page.html);
    }
}

void Report4000(benchmark::State &state) { Report(state, 4000); }
void Report1000(benchmark::State &state) { Report(state, 1000); }

} // namespace

BENCHMARK(DiscPageQuill)->Name("DiscPage/quill")->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(DiscPageBaseline)->Name("DiscPage/baseline")->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(Report1000)->Name("Report4000vs1000/baseline")->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(Report4000)->Name("Report4000vs1000/quill")->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

int main(int argc, char **argv)
{
    return RunRatioBenchmarks(argc, argv, {{"DiscPage", 3.0}, {"Report4000vs1000", 4.4}});
}

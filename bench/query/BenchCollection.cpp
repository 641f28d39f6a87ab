/*
 * Builds and opens the generated collections the query benchmarks run on. GenerateBenchCollection
 * writes every row through raw SQLite in one transaction, each disc's values taken from a
 * multiplicative hash of its number, so every run yields the same collection. KeptBenchCollection
 * generates into a ".part" file and renames it only when done. The two Open functions keep one
 * connection per path in static maps and never close them. OpenListRows opens the disc list on a
 * plan and puts the row count and leading disc keys into a digest.
 */
#include "BenchCollection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "db/QuillDatabase.h"
#include "query/DiscRowSource.h"

void GenerateBenchCollection(const std::string &p, const BenchCollectionShape &shape)
{
    std::filesystem::remove(p);
    std::filesystem::remove(p + "-wal");
    std::filesystem::remove(p + "-shm");
    CSilentMessages silent;
    CQuillDatabase::CreateCollection(p, silent);
    sqlite3 *db = nullptr;
    sqlite3_open(p.c_str(), &db);
    // The transaction begun here stays open until the COMMIT at the end. The cast, owned and
    // current-person settings all take this owner's key to be 1.
    sqlite3_exec(db, "BEGIN; INSERT INTO person (personname) VALUES ('Owner')", nullptr, nullptr, nullptr);
    auto prepare = [&](const char *sql) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        return s;
    };
    sqlite3_stmt *actor = prepare("INSERT INTO actor (actorname) VALUES (?)");
    for (int a = 0; a < shape.actors; ++a) {
        char name[32];
        // For a = 42 this gives "Actor 00042".
        std::snprintf(name, sizeof name, "Actor %05d", a);
        // SQLITE_TRANSIENT makes SQLite copy the text, since the buffer is reused on the next
        // pass.
        sqlite3_bind_text(actor, 1, name, -1, SQLITE_TRANSIENT);
        sqlite3_step(actor);
        sqlite3_reset(actor);
    }
    sqlite3_stmt *movie = prepare("INSERT INTO movie (movieid, title, year, runtime, rating, studioid, countryid, "
                                  "languageid, color) VALUES (?, ?, ?, 100, ?, ?, 1, 1, 1)");
    sqlite3_stmt *disc = prepare(
        "INSERT INTO dvd (dvdid, releasestudioid, editionid, studiodvdid, isbn, aspectratio, aspectratioalt, "
        "anamorphicallyenhanced, closedcaption, regioncode, videoformat, releaseDate, msrp, format, disctype, "
        "count, chapterstops, thx) VALUES (?, 3, -1, ?, NULL, '1.85', NULL, 1, 0, 1, 0, ?, 1999, 0, 1, 1, 24, 0)");
    sqlite3_stmt *link = prepare("INSERT INTO dvdmovie (dvdid, movieid) VALUES (?, ?)");
    sqlite3_stmt *cast = prepare("INSERT OR IGNORE INTO movieactor (movieid, actorid, billingOrder) VALUES (?, ?, ?)");
    sqlite3_stmt *category = prepare("INSERT OR IGNORE INTO moviecategory (movieid, categoryid) VALUES (?, ?)");
    sqlite3_stmt *owned = prepare("INSERT INTO owneddvd (personid, dvdid) VALUES (1, ?)");
    auto run = [](sqlite3_stmt *s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    };
    for (int i = 1; i <= shape.discs; ++i) {
        // Unsigned multiplication wraps modulo 2^32. For i = 1, h = 2654435761, giving title "Dl
        // Movie Title Number 000001", year 2011, rating 1, studio 2, date "1998-02-06", and the
        // disc is owned.
        const unsigned h = static_cast<unsigned>(i) * 2654435761u;
        char title[48], year[8], catalog[16], date[16];
        std::snprintf(title, sizeof title, "%c%c Movie Title Number %06d", 'A' + h % 26, 'a' + (h >> 8) % 26, i);
        std::snprintf(year, sizeof year, "%d", 1950 + static_cast<int>(h % 70));
        std::snprintf(catalog, sizeof catalog, "CAT%06d", i);
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1997 + static_cast<int>(h % 20),
                      1 + static_cast<int>(h % 12), 1 + static_cast<int>(h % 28));
        sqlite3_bind_int(movie, 1, i);
        sqlite3_bind_text(movie, 2, title, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(movie, 3, year, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(movie, 4, static_cast<int>(h % 6));
        // A hash ending in 0 leaves the movie with no studio, roughly one movie in ten.
        if (shape.someWithoutStudio && h % 10 == 0)
            sqlite3_bind_null(movie, 5);
        else
            sqlite3_bind_int(movie, 5, 1 + static_cast<int>(h % 17));
        run(movie);
        // The disc key equals the movie key, and the link row joins the two one to one.
        sqlite3_bind_int(disc, 1, i);
        sqlite3_bind_text(disc, 2, catalog, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(disc, 3, date, -1, SQLITE_TRANSIENT);
        run(disc);
        sqlite3_bind_int(link, 1, i);
        sqlite3_bind_int(link, 2, i);
        run(link);
        for (int c = 0; c < 4; ++c) {
            sqlite3_bind_int(cast, 1, i);
            // Each cast row takes a successive 4-bit shift of h modulo the actor count. For i = 1
            // with 5000 actors, c = 0 picks actor 762. OR IGNORE skips, rather than fails, a row
            // that breaks a table constraint.
            sqlite3_bind_int(cast, 2, 1 + static_cast<int>((h >> (c * 4)) % shape.actors));
            sqlite3_bind_int(cast, 3, c);
            run(cast);
        }
        // Odd i get two categories, even i get one, with keys in 1 to 14. For i = 1 these are 1
        // and 6.
        for (int c = 0; c < 1 + (i % 2); ++c) {
            sqlite3_bind_int(category, 1, i);
            sqlite3_bind_int(category, 2, 1 + (i / 3 + c * 5) % 14);
            run(category);
        }
        // Hash residues 0, 1 and 2 of five are owned, roughly three discs in five.
        if (h % 5 < 3) {
            sqlite3_bind_int(owned, 1, i);
            run(owned);
        }
    }
    for (sqlite3_stmt *s : {actor, movie, disc, link, cast, category, owned})
        sqlite3_finalize(s);
    if (shape.directorsAndAliases) {
        // With 50,000 discs this gives 2500 directors. max keeps at least one, so the modulo below
        // is never by zero.
        const std::string directors = std::to_string(std::max(1, shape.discs / 20));
        // The recursive CTE counts 1 to the director count. Movie 3 with 2500 directors gets
        // director 1 + 21 % 2500 = 22. Every movie whose key is a multiple of 5 gets an alias.
        const std::string sql =
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + directors +
            ") INSERT INTO director (directorid, directorname) SELECT x, printf('Director %05d', x) FROM n;"
            "INSERT INTO moviedirector (movieid, directorid) SELECT movieid, 1 + movieid * 7 % " +
            directors +
            " FROM movie;"
            "INSERT INTO moviealias (movieid, aliastype, moviealias) SELECT movieid, 1, "
            "printf('Original Title %06d', movieid) FROM movie WHERE movieid % 5 = 0;";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Only the final name is checked, so an existing file is returned as is, whatever shape is passed.
// An interrupted generation leaves only the ".part" file, which the next generation removes first.
std::string KeptBenchCollection(const std::string &name, const BenchCollectionShape &shape, bool analyse)
{
    const std::string p = (std::filesystem::temp_directory_path() / name).string();
    if (!std::filesystem::exists(p)) {
        std::fprintf(stderr, "generating %s ...\n", p.c_str());
        GenerateBenchCollection(p + ".part", shape);
        if (analyse) {
            sqlite3 *db = nullptr;
            sqlite3_open((p + ".part").c_str(), &db);
            sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        std::filesystem::rename(p + ".part", p);
    }
    return p;
}

CQuillDatabase &OpenBenchCollection(const std::string &path)
{
    static std::map<std::string, std::unique_ptr<CQuillDatabase>> open;
    // The first call for a path inserts an empty pointer, which is then filled; later calls reuse
    // the open database.
    std::unique_ptr<CQuillDatabase> &db = open[path];
    if (!db) {
        db = std::make_unique<CQuillDatabase>();
        db->OpenCollectionFile(path, CDbConnection::openShared);
        db->ApplyCollectionSettings();
        db->SetCurrentPersonId(1);
    }
    return *db;
}

sqlite3 *OpenRawBenchCollection(const std::string &path)
{
    static std::map<std::string, sqlite3 *> open;
    sqlite3 *&db = open[path];
    if (!db)
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

// The digest is reset, then gets the count and up to min(rows, count) disc keys. For example, rows
// 60 over 100,000 discs adds 61 values.
long OpenListRows(CQuillDatabase &db, const quill::SortPlan &plan, long rows, CBenchDigest &answer)
{
    quill::CDiscRowSource list(db, {});
    list.Open(plan);
    answer = CBenchDigest();
    const long count = list.GetRowCount();
    answer.Add(static_cast<std::int64_t>(count));
    for (long i = 0; i < rows && i < count; ++i)
        answer.Add(static_cast<std::int64_t>(list.DiscIdAt(i)));
    return count;
}

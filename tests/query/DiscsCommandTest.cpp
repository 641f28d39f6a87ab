// quillctl discs: criteria from the command line, the statement, the rows.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "CollectionFixtures.h"
#include "TempDir.h"
#include "TestServer.h"
#include "db/QuillDatabase.h"
#include "db/TitleOrder.h"
#include "query/DVDMovieSet.h"

namespace {

// Status is quillctl's exit code, or -1 when popen failed or the process did not exit normally;
// out is its standard output.
struct Result {
    int status;
    std::string out;
};

Result Quillctl(const std::vector<std::string> &args)
{
    // Each argument is wrapped in single quotes with any quote written as '\'', so "O'Brien"
    // reaches quillctl as one argument. Standard error is discarded so that only standard output
    // is compared.
    std::string command = QUILLCTL_PATH;
    for (const std::string &a : args) {
        command += " '";
        for (char c : a)
            command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "'";
    }
    command += " 2>/dev/null";
    Result r{-1, {}};
    FILE *p = ::popen(command.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    // Reads until fread returns 0 at the end of the pipe.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        r.out.append(buf, n);
    // pclose gives a wait status, which must be decoded with WIFEXITED/WEXITSTATUS.
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class DiscsCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.File("x.dvd");
        // Local, so it is destroyed when SetUp ends, before any quillctl run opens the file.
        CQuillDatabase db;
        ASSERT_TRUE(CreateAndOpen(db, path));
        ASSERT_TRUE(db.Connection().Execute(
            "INSERT INTO person (personname) VALUES ('Ann');"
            "INSERT INTO movie (movieid, title, year) VALUES (1, 'Alien', '1979'), (2, 'Aliens', '1986'), "
            "(3, 'Brazil', '1985');"
            "INSERT INTO dvd (dvdid) VALUES (10), (20), (30);"
            "INSERT INTO dvdmovie (dvdid, movieid) VALUES (10, 1), (20, 2), (30, 3);"
            "INSERT INTO owneddvd (personid, dvdid) VALUES (1, 20), (1, 30);"));
        path = TestCollectionAddress(path); // what quillctl is given
    }
    CTempDir dir;
    std::string path;
};

TEST_F(DiscsCommand, SqlPrintsTheStatementWithEveryActorAndDoubledQuotes)
{
    // --sql prints the statement instead of running it. Each --actor adds its own IN subquery with
    // numbered aliases (ma0/a0, ma1/a1), joined by "and". The single quote is doubled inside the
    // LIKE pattern, whose wildcard is '*'.
    const Result r = Quillctl({"discs", path, "--sql", "--actor", "O'Brien", "--actor", "Ripley", "--owned"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, CDVDMovieSet::BuildStatement(
                         "owneddvd",
                         "owneddvd.dvdid = dvd.dvdid and owneddvd.personid = 1 and (movie.movieid IN (SELECT "
                         "ma0.movieid FROM movieactor ma0, actor a0 WHERE  a0.actorname   LIKE '*O''Brien*' AND "
                         "a0.actorid = ma0.actorid) and movie.movieid IN (SELECT ma1.movieid FROM movieactor ma1, "
                         "actor a1 WHERE  a1.actorname   LIKE '*Ripley*' AND a1.actorid = ma1.actorid))",
                         {}) +
                         "\n");
    // The statement alone needs no collection file.
    const Result noFile = Quillctl({"discs", dir.File("none.dvd"), "--sql", "--title", "x", "--exact"});
    EXPECT_EQ(noFile.status, 0);
    // --exact makes the title test an equality instead of a LIKE.
    EXPECT_NE(
        noFile.out.find(" AND MOVIE.TITLE = 'x' ORDER BY " + quill::TitleOrderExpression("[movie].[title]") + "\n"),
        std::string::npos);
}

TEST_F(DiscsCommand, ListsTheMatchingRows)
{
    // Each line is disc id, movie id and title separated by tabs, in title order.
    EXPECT_EQ(Quillctl({"discs", path}).out, "10\t1\tAlien\n20\t2\tAliens\n30\t3\tBrazil\n");
    // The title matches anywhere in the text regardless of letter case, so "ALIEN" finds both
    // Alien and Aliens.
    EXPECT_EQ(Quillctl({"discs", path, "--title", "ALIEN"}).out, "10\t1\tAlien\n20\t2\tAliens\n");
    EXPECT_EQ(Quillctl({"discs", path, "--title", "alien", "--exact"}).out, "10\t1\tAlien\n");
    // --owned leaves discs 20 and 30, and --order movie.year with --desc puts 1986 before 1985.
    EXPECT_EQ(Quillctl({"discs", path, "--owned", "--order", "movie.year", "--desc"}).out,
              "20\t2\tAliens\n30\t3\tBrazil\n");
    // --at-most keeps years up to and including 1985.
    EXPECT_EQ(Quillctl({"discs", path, "--year", "1985", "--at-most"}).out, "10\t1\tAlien\n30\t3\tBrazil\n");
    // Person 2 owns nothing, so no lines are printed.
    EXPECT_EQ(Quillctl({"discs", path, "--owned", "--person", "2"}).out, "");
}

TEST_F(DiscsCommand, RejectsWhatItDoesNotKnow)
{
    // Usage errors: unknown option, option without its value, no collection path, a comparison
    // without --year, two comparisons, an impossible date, an order with more than a column, and
    // --desc with nothing to sort. Each exits with 2 and prints nothing.
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"discs", path, "--colour", "red"},
             {"discs", path, "--actor"},
             {"discs"},
             {"discs", path, "--at-least"},
             {"discs", path, "--year", "1985", "--at-least", "--at-most"},
             {"discs", path, "--released-before", "13/40/2000"},
             {"discs", path, "--order", "movie.title; DROP TABLE dvd"},
             {"discs", path, "--desc"},
         }) {
        const Result r = Quillctl(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.out, "") << args.back();
    }
    // A missing collection file exits with 1, unlike a usage error, and unlike --sql, which needs
    // no file.
    EXPECT_EQ(Quillctl({"discs", dir.File("none.dvd")}).status, 1);
    // The rejected --order never ran: all three discs are still there.
    EXPECT_EQ(Quillctl({"discs", path}).out, "10\t1\tAlien\n20\t2\tAliens\n30\t3\tBrazil\n"); // untouched
}

TEST_F(DiscsCommand, ListColumnsSortsNodesAndTheTree)
{
    {
        // The inner block destroys db before quillctl reads the changes.
        CQuillDatabase db;
        ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared));
        // Brazil gets the seeded studio 1 (Buena Vista); Alien and Aliens have none.
        ASSERT_TRUE(
            db.Connection().Execute("UPDATE movie SET studioid = 1, runtime = 142 WHERE movieid = 3;"
                                    "INSERT INTO folder (personid, parentfolder, foldername) VALUES (1, -1, 'Keep')"));
    }
    // --columns picks cell columns, joined by tabs; cells without a value stay empty between the
    // tabs.
    EXPECT_EQ(Quillctl({"discs", path, "--columns", "0,1,3"}).out, "Alien\t\t\nAliens\t\t\nBrazil\tBuena Vista\t142\n");
    EXPECT_EQ(Quillctl({"discs", path, "--sort", "1", "--columns", "0"}).out, "Alien\nAliens\nBrazil\n");
    EXPECT_EQ(Quillctl({"discs", path, "--sort", "1", "--desc", "--columns", "0"}).out, "Brazil\nAliens\nAlien\n");
    EXPECT_EQ(Quillctl({"discs", path, "--sort", "18", "--desc", "--columns", "0"}).out,
              "Alien\nAliens\nBrazil\n"); // Cast cannot sort
    EXPECT_EQ(Quillctl({"discs", path, "--node", "0x2"}).out, "20\t2\tAliens\n30\t3\tBrazil\n");
    EXPECT_EQ(Quillctl({"discs", path, "--node", "0x201", "Buena Vista", "--columns", "0"}).out, "Brazil\n");
    EXPECT_EQ(Quillctl({"discs", path, "--node", "0x20"}).out, "10\t1\tAlien\n");

    // --expand opens a path in the tree; only expanded nodes list their children, as "By Format"
    // shows.
    const Result tree = Quillctl({"tree", path, "--expand", "All/By Format", "--expand", "Loaned/By Borrower"});
    EXPECT_EQ(tree.status, 0);
    EXPECT_EQ(tree.out.substr(0, tree.out.find("My Collection")),
              "All  (3)\n  By Actor\n  By Category\n  By Director\n  By Format\n    4K UHD\n    Blu-ray\n    DVD\n    "
              "Laserdisc\n"
              "    VCD\n    VHS\n    Unknown\n  By Studio\n  By Release Studio\n  By Collection\n");
    EXPECT_NE(tree.out.find("My Collection  (2)\n"), std::string::npos);
    EXPECT_NE(tree.out.find("  By Borrower\nOrdered  (0)\n"), std::string::npos); // Ann lends to nobody else
    // The folder added above comes last in the tree.
    EXPECT_EQ(tree.out.substr(tree.out.size() - 5), "Keep\n");
    // --no-counts drops the "  (n)" after the root nodes.
    EXPECT_EQ(Quillctl({"tree", path, "--no-counts"}).out.substr(0, 4), "All\n");

    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"discs", path, "--columns", "0,48"},
             {"discs", path, "--columns", "0;1"},
             {"discs", path, "--sort", "48"},
             {"discs", path, "--sort", "1", "--order", "movie.year"},
             {"discs", path, "--node", "zz"},
             {"tree"},
             {"tree", path, "--bogus"},
         })
        EXPECT_EQ(Quillctl(args).status, 2) << args.back();
    // A path that names no node exits with 1, not the usage status 2.
    EXPECT_EQ(Quillctl({"tree", path, "--expand", "All/By Vendor"}).status, 1);
}

} // namespace

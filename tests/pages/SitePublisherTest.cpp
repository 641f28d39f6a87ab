// A collection published as a static site with the Default theme: safe pages,
// links that resolve inside the folder, and a second publish that rewrites
// only what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "CollectionFixtures.h"
#include "SampleDiscs.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "html/HtmlDocument.h"
#include "html/HtmlWrappers.h"
#include "pages/PageBuilder.h"
#include "pages/SitePublisher.h"
#include "query/ExplorerNodes.h"

using namespace quill;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path &path)
{
    // Reads the whole file as bytes, so comparisons see exactly what was written.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ino_t Inode(const fs::path &path)
{
    struct stat st {};
    // Returns the inode, or 0 when stat fails. Comparing inodes before and after a publish tells a
    // replaced file from one left in place.
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Each test gets a new database with a current person, one disc whose title, cast, category and
// synopsis contain markup characters, five plain discs and one cover. The publish options point
// into a temporary site folder.
class PublishedSite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        db.SetCurrentPersonId(db.AddListItem(kindPerson, "Ann"));
        SampleDisc tricky;
        tricky.title = "Fish & <Chips> \"Deluxe\"";
        tricky.year = "1998";
        tricky.cast = {"Peter O'Toole", "Zoë <Z>"};
        tricky.categories = {"Drama & Co"};
        tricky.directors = {"Dee Rector"};
        // The synopsis carries a script element and an address in the internal page scheme.
        // Neither may appear as such on any published page.
        tricky.synopsis = "<script>alert(1)</script> http://dvdquill-page/about/";
        tricky.status = SampleDisc::owned;
        trickyDisc = AddSampleDisc(db, tricky);
        ASSERT_GT(trickyDisc, 0);
        // Discs 0–2 get year 2001 and discs 3–4 get 2002. Actors and categories alternate by
        // parity, and every disc shares one actor with the tricky disc. Disc 4 is wished, so the
        // tricky disc plus four of these make the five owned discs.
        for (int i = 0; i < 5; ++i) {
            SampleDisc disc;
            disc.title = "Movie " + std::to_string(i);
            disc.year = i < 3 ? "2001" : "2002";
            disc.cast = {"Actor " + std::to_string(i % 2), "Peter O'Toole"};
            disc.categories = {i % 2 ? "Comedy" : "Drama & Co"};
            disc.status = i == 4 ? SampleDisc::wished : SampleDisc::owned;
            const long id = AddSampleDisc(db, disc);
            ASSERT_GT(id, 0);
            ids.push_back(id);
        }
        // A cover file for one disc.
        WriteFileBytes(dir.File("cover.png"), "\x89PNG not really a picture");
        ASSERT_TRUE(db.SetMedia(ids[0], dir.File("cover.png")));

        options.nodeFlags = nodeMyCollection;
        options.caption = "My Collection";
        options.themeDirectory = std::string(QUILL_SOURCE_DIR) + "/res/Themes/Default";
        options.noCoverImage = std::string(QUILL_SOURCE_DIR) + "/res/no_cover.gif";
        options.targetDirectory = dir.File("site");
        // Two discs a page: five discs need index, index-2 and index-3.
        options.pageSize = 2;
    }

    CTempDir dir;
    CQuillDatabase db;
    PublishOptions options;
    long trickyDisc = -1;
    std::vector<long> ids;
};

TEST_F(PublishedSite, EveryPageIsSafeAndEveryLinkResolvesInsideTheFolder)
{
    // Who borrows from whom is not the world's business: loans stay off the site.
    const long borrower = db.AddListItem(kindPerson, "Secret Borrower");
    // A loan, its return and a second loan on a published disc. The borrower's name and any
    // "Loans" heading must not appear on any page.
    ASSERT_TRUE(db.LoanDisc(ids[1], borrower, COleDateTime(2025, 1, 1), COleDateTime(2025, 2, 1)));
    ASSERT_TRUE(db.ReturnDisc(ids[1], COleDateTime(2025, 1, 20)));
    ASSERT_TRUE(db.LoanDisc(ids[1], borrower, COleDateTime(2025, 3, 1), COleDateTime(2025, 4, 1)));
    const PublishResult result = PublishSite(db, options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.discs, 5); // the owned discs; the wished one is left out
    const fs::path site(options.targetDirectory);
    EXPECT_TRUE(fs::exists(site / "index.html"));
    EXPECT_TRUE(fs::exists(site / "index-3.html")); // five discs, two a page
    EXPECT_FALSE(fs::exists(site / ("disc-" + std::to_string(ids[4]) + ".html")));
    EXPECT_TRUE(fs::exists(site / "quill.css"));
    EXPECT_TRUE(fs::exists(site / ("covers/" + std::to_string(ids[0]) + ".png")));

    // Captures the value of every double-quoted href or src attribute, ignoring case.
    // Single-quoted or unquoted values are not matched.
    const std::regex reference(R"re((?:href|src)="([^"]*)")re", std::regex::icase);
    int pages = 0, links = 0;
    for (const auto &entry : fs::recursive_directory_iterator(site)) {
        if (entry.path().extension() != ".html")
            continue;
        ++pages;
        const std::string html = Slurp(entry.path());
        std::string lower = html;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        EXPECT_EQ(lower.find("<script"), std::string::npos) << entry.path();
        EXPECT_EQ(lower.find("javascript:"), std::string::npos) << entry.path();
        EXPECT_EQ(html.find("dvdquill-page"), std::string::npos) << entry.path();
        EXPECT_EQ(html.find("file:"), std::string::npos) << entry.path();
        EXPECT_EQ(html.find("Secret Borrower"), std::string::npos) << entry.path();
        EXPECT_EQ(html.find("Loans"), std::string::npos) << entry.path();
        // Each page must parse and carry a non-empty title.
        const CHtmlDispatch parsed = ParseHtmlDocument(html, "file://" + entry.path().string());
        EXPECT_FALSE(IHTMLDocument2(parsed).GetTitle().empty()) << entry.path();
        for (std::sregex_iterator it(html.begin(), html.end(), reference), end; it != end; ++it) {
            const std::string to = (*it)[1];
            ++links;
            // Every reference must be relative: no scheme colon, no "..", and the target must
            // exist next to the page that names it.
            EXPECT_EQ(to.find(':'), std::string::npos) << entry.path() << " links " << to;
            EXPECT_EQ(to.find(".."), std::string::npos) << entry.path() << " links " << to;
            EXPECT_TRUE(fs::exists(entry.path().parent_path() / to)) << entry.path() << " links " << to;
        }
    }
    // Lower bounds, so the checks above cannot pass by finding almost no pages or links.
    EXPECT_GT(pages, 10);
    EXPECT_GT(links, 30);

    // The tricky title reads as text on its page and in the index.
    const std::string page = Slurp(site / ("disc-" + std::to_string(trickyDisc) + ".html"));
    const IHTMLDocument2 document(ParseHtmlDocument(page, "file:///x"));
    // Parsed back, the title reads as the raw text with its quotes, '&' and angle brackets, which
    // shows the page escaped them.
    EXPECT_EQ(document.GetTitle(), "Fish & <Chips> \"Deluxe\"");
    EXPECT_NE(page.find("&lt;script&gt;alert(1)"), std::string::npos);
    // Actors link to their published lists; the director has no page and stays text.
    EXPECT_NE(page.find("HREF=\"actor-"), std::string::npos) << page;
    EXPECT_NE(page.find("Dee Rector"), std::string::npos);
    // The director has a name on the page but no anchor ends with it.
    EXPECT_EQ(page.find(">Dee Rector</A>"), std::string::npos);
    EXPECT_NE(Slurp(site / "index.html").find("Fish &amp; &lt;Chips&gt;"), std::string::npos);
}

TEST_F(PublishedSite, ASecondPublishRewritesOnlyWhatAChangedTitleTouches)
{
    ASSERT_TRUE(PublishSite(db, options).ok);
    const fs::path site(options.targetDirectory);
    // Records each file's relative path and inode, so the later publishes can show which files
    // were replaced.
    std::map<std::string, ino_t> before;
    for (const auto &entry : fs::recursive_directory_iterator(site))
        if (entry.is_regular_file())
            before[fs::relative(entry.path(), site).string()] = Inode(entry.path());

    const PublishResult same = PublishSite(db, options);
    ASSERT_TRUE(same.ok) << same.error;
    // With nothing changed in the database, the second publish writes no file.
    EXPECT_TRUE(same.written.empty());

    // Movie 3 (2002, Comedy, Actor 1 and Peter O'Toole) is renamed "Movie 3b".
    ASSERT_TRUE(db.UpdateMovie(db.MovieOfDisc(ids[3]), std::string("Movie 3b"), std::nullopt, -1, -1, -1, -1, -1, -1));
    const PublishResult again = PublishSite(db, options);
    ASSERT_TRUE(again.ok) << again.error;
    const std::set<std::string> written(again.written.begin(), again.written.end());
    // Movie 3 is from 2002, so its disc page and the 2002 year page must be among the rewritten
    // files.
    EXPECT_TRUE(written.count("disc-" + std::to_string(ids[3]) + ".html"));
    EXPECT_TRUE(written.count("year-2002.html"));
    // Every rewritten page must show the new title. A page that does not list the disc should not
    // have been written.
    for (const std::string &name : written) {
        const std::string page = Slurp(site / name);
        EXPECT_NE(page.find("Movie 3b"), std::string::npos) << name << " was rewritten without listing the disc";
    }
    // Everything else is the very same file.
    for (const auto &[name, inode] : before) {
        // The manifest is left out of the inode check. Every other file not in the written list
        // must be the same file as before.
        if (!written.count(name) && name != kPublishManifest) {
            EXPECT_EQ(Inode(site / name), inode) << name;
        }
    }
}

TEST_F(PublishedSite, ACancelOrAForeignFolderLeavesTheFolderAsItWas)
{
    ASSERT_TRUE(PublishSite(db, options).ok);
    const fs::path site(options.targetDirectory);
    const std::string index = Slurp(site / "index.html");
    // The rename gives the next publish something to write, so the cancel below interrupts real
    // work.
    ASSERT_TRUE(db.UpdateMovie(db.MovieOfDisc(ids[0]), std::string("Renamed"), std::nullopt, -1, -1, -1, -1, -1, -1));
    PublishOptions cancelling = options;
    int calls = 0;
    // The callback returns true on the first two calls and false on the third, which cancels the
    // publish partway through.
    cancelling.progress = [&](long, long) { return ++calls < 3; };
    const PublishResult cancelled = PublishSite(db, cancelling);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.cancelled);
    // Despite the rename, index.html is byte-for-byte what the first publish wrote.
    EXPECT_EQ(Slurp(site / "index.html"), index);
    // The site's parent folder may not keep any entry named with ".publish-" after the cancel.
    for (const auto &entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".publish-"), std::string::npos) << entry.path();

    // A folder of other files is never replaced.
    PublishOptions foreign = options;
    foreign.targetDirectory = dir.File("mine");
    fs::create_directories(foreign.targetDirectory);
    WriteFileBytes(dir.File("mine/letter.txt"), "keep me");
    // The target holds a file the publisher did not write. Publishing fails with a "not empty"
    // error and the file keeps its content.
    const PublishResult refused = PublishSite(db, foreign);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("not empty"), std::string::npos) << refused.error;
    EXPECT_EQ(Slurp(dir.File("mine/letter.txt")), "keep me");
}

// Each case gives input markup and the publishable result. Script elements go together with their
// content, event attributes and javascript: addresses are dropped, and comments vanish. Internal
// links are mapped through the callback, or unwrapped to plain text when it returns empty. The
// cover image source is replaced. Attributes come out double-quoted and entities are kept.
TEST(Publishable, ScriptsEventsAndInternalLinksAreTakenOut)
{
    const std::string prefix = kInternalPrefix;
    struct Case {
        std::string html, expected;
    } cases[] = {
        {"<P>a<SCRIPT>x('<b>')</SCRIPT>b</P>", "<P>ab</P>"},
        {"<IMG src=\"a.png\" onerror=\"x()\">", "<IMG src=\"a.png\">"},
        {"<A href=\"javascript:x()\">t</A>", "<A>t</A>"},
        {"<A HREF=\"" + prefix + "actor/name/Ann\">Ann</A>", "<A HREF=\"actor-1.html\">Ann</A>"},
        {"<A HREF=\"" + prefix + "director/name/Bo\">Bo</A> and", "Bo and"},
        {"<IMG id=coverart src=\"file:///home/u/c.jpg\">", "<IMG id=\"coverart\" src=\"covers/1.jpg\">"},
        {"<LINK rel=stylesheet href=quill.css><!-- note -->", "<LINK rel=\"stylesheet\" href=\"quill.css\">"},
        {"<P title=\"a &amp; &quot;b&quot;\">1 &lt; 2</P>", "<P title=\"a &amp; &quot;b&quot;\">1 &lt; 2</P>"},
    };
    auto link = [&](const std::string &address) {
        // Only the first person's actor address maps to a page; any other internal address gets an
        // empty string.
        return address == prefix + "actor/name/Ann" ? std::string("actor-1.html") : std::string();
    };
    // Every image maps to the same cover path.
    auto picture = [](const std::string &) { return std::string("covers/1.jpg"); };
    for (const Case &c : cases)
        EXPECT_EQ(MakePublishable(c.html, link, picture), c.expected) << c.html;
}

} // namespace

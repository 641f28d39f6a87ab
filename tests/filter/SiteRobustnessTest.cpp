// Pages of the right address but the wrong content: each filter ends its
// parse as it always does (its message, or a quiet FALSE) and never hands the
// browser a record it would add without a movie in it.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "SitePageRun.h"

using namespace sitetest;

namespace {
struct Site {
    const char *name;
    std::vector<const char *> addresses; // every page kind the filter reads
    std::vector<const char *> pages;     // its own fixtures, cut short below
    const char *message;                 // what its failures may say
};

const Site kSites[] = {
    {"DVD Empire",
     {"http://www.dvdempire.com/Exec/movie.asp?item_id=4113"},
     {"dvdempire/alien_full.html", "dvdempire/notice.html"},
     "Error [0-9]+ attempting to process document"},
    {"dvdfile.com",
     {"http://www.dvdfile.com/disc/DVD-video/database/action.lasso?-recid=1041",
      "http://10.1.1.1/clients/dvdfile/disc/action.lasso?-recid=1041"},
     {"dvdfile/alien_full.html", "dvdfile/results.html"},
     "Exception [0-9]+ during dvdfile\\.com parse\n"},
    {"The DVD List",
     {"http://www.thedvdlist.com/TitleResults.CFM", "http://www.thedvdlist.com/Detail.CFM?DVD_ID=2040"},
     {"dvdlist/alien_full.html", "dvdlist/results.html"},
     "(no message)"},
    {"Laserviews",
     {"http://www.laserviews.com/street-date-dvd.html", "http://www.laserviews.com/catalog/20455.html"},
     {"laserviews/matrix_full.html", "laserviews/street-date-dvd.html"},
     "(no message)"},
};

class SiteRobustnessTest : public SitePageTest {
protected:
    void SetUp() override
    {
        SitePageTest::SetUp();
        GetSiteSettings().m_strDVDFileServer = "10.1.1.1";
    }

    // One page at one address, checked as the browser would rely on it.
    void Check(const Site &site, const std::string &url, const std::string &html, const std::string &what)
    {
        SCOPED_TRACE(std::string(site.name) + " at " + url + ": " + what);
        m_view.m_messages.clear();
        bool processed = false;
        ASSERT_NO_THROW(processed = Load(url, html));
        ASSERT_NE(m_filter, nullptr);
        if (processed) {
            EXPECT_TRUE(m_info.m_nResult == resultMovieList || m_info.m_nResult == resultComplete) << m_info.m_nResult;
        } else {
            EXPECT_EQ(m_info.m_nResult, resultNone);
            delete m_filter; // as the browser drops it
            m_filter = nullptr;
        }
        ASSERT_LE(m_view.m_messages.size(), 1u);
        if (!m_view.m_messages.empty()) {
            EXPECT_FALSE(processed);
            EXPECT_TRUE(std::regex_match(m_view.m_messages.front(), std::regex(site.message)))
                << m_view.m_messages.front();
        }
    }
};

std::string RandomBytes(unsigned seed, size_t size)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char &c : bytes)
        c = static_cast<char>(generator() & 0xff);
    return bytes;
}
} // namespace

TEST_F(SiteRobustnessTest, WrongContentAtEverySiteAddress)
{
    std::vector<std::pair<std::string, std::string>> pages = {
        {"empty page", ""},
        {"empty body", "<HTML><HEAD><TITLE></TITLE></HEAD><BODY></BODY></HTML>"},
        {"server error",
         "<HTML><HEAD><TITLE>404 Not Found</TITLE></HEAD><BODY><H1>Not Found</H1>"
         "The requested URL was not found on this server.<P><HR><ADDRESS>Apache/1.3.9</ADDRESS></BODY></HTML>"},
        {"tables without rows", "<TABLE></TABLE><TABLE></TABLE><TABLE></TABLE><TABLE></TABLE><TABLE></TABLE>"
                                "<TABLE></TABLE><TABLE><TR></TR></TABLE>"},
        {"blank page of the tests", ReadFixture("blank.html")},
        // Elements that bear a filter's tag names without being those
        // elements: a tag name that runs on in a control character, and
        // the links and tables of an SVG drawing, where the filters look
        // for a result list, a catalogue table and credits.
        {"tag name running on", ReadFixture("dvdfile/tag-name-runs-on.bin")},
        {"drawing in the tables",
         "<TABLE><TR><TD><svg><a href=Detail.CFM>A</a></svg></TD></TR></TABLE><TABLE></TABLE><TABLE></TABLE>"
         "<TABLE><TR bgColor=#9bbf9f><TD>Title</TD></TR><TR><TD>1</TD><TD><svg><a href=Detail.CFM>Alien</a></svg>"
         "</TD><TD><svg><a href=action.lasso?-recid=1>Alien</a></svg></TD></TR></TABLE>"
         "<TABLE><TR><TD>STUDIO</TD></TR><TR><TD><svg><a href=x>Fox</a></svg></TD></TR></TABLE>"},
        {"tables by name only", "<table\x0b><tr><td>x</td></tr></table><table\x0b></table><table\x0b></table>"
                                "<table\x0b><tr bgColor=#9bbf9f><td>Title</td></tr></table>"},
    };
    for (const Site &other : kSites)
        for (const char *fixture : other.pages)
            pages.emplace_back(fixture, ReadFixture(fixture));
    for (unsigned seed = 1; seed <= 20; ++seed)
        pages.emplace_back("random bytes " + std::to_string(seed), RandomBytes(seed, 64 * seed));
    for (unsigned seed = 1; seed <= 10; ++seed) {
        // Random tags and text, more like a page than noise.
        std::mt19937 generator(seed);
        const char *pieces[] = {"<TABLE>",
                                "</TABLE>",
                                "<TR bgColor=#9bbf9f>",
                                "<TD bgcolor=#9BBF9F>",
                                "<TD>",
                                "</TR>",
                                "<A href=Detail.CFM>",
                                "</A>",
                                "<FONT size=2>",
                                "Release 1/2/2000 DVD: X",
                                "Studio",
                                "$",
                                ":",
                                "<BR>",
                                "Disc Features",
                                "Catalog ID:",
                                "<IMG src=/box_art/a.gif>",
                                "("};
        std::string html;
        for (int i = 0; i < 300; ++i)
            html += pieces[generator() % std::size(pieces)];
        pages.emplace_back("random markup " + std::to_string(seed), html);
    }

    for (const Site &site : kSites)
        for (const char *url : site.addresses)
            for (const auto &[what, html] : pages)
                Check(site, url, html, what);
}

TEST_F(SiteRobustnessTest, PagesCutShortAnywhere)
{
    for (const Site &site : kSites) {
        for (const char *fixture : site.pages) {
            const std::string page = ReadFixture(fixture);
            for (const char *url : site.addresses)
                for (size_t cut = 0; cut < page.size(); cut += 41)
                    Check(site, url, page.substr(0, cut), std::string(fixture) + " cut at " + std::to_string(cut));
        }
    }
}

/*
 * Tests the shared filter machinery. FindFilter chooses, keeps, replaces or drops a site filter
 * based on the address and the global site settings. The tests also cover the base class's paired
 * match lists, its title and edition split, FindNthTag over an element collection, and
 * CRecordingView, which serves registered pages and records navigations and messages. SettingsTest
 * saves the global settings and installs defaults before each test, then restores them afterwards,
 * so settings changed in one test never reach another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "filter/DVDEmpireFilter.h"
#include "filter/DVDFileFilter.h"
#include "filter/DVDListFilter.h"
#include "filter/Filter.h"
#include "filter/IMDbFilter.h"
#include "filter/LaserviewsFilter.h"
#include "filter/RecordingView.h"
#include "filter/SiteSettings.h"

namespace {
// Keeps the addresses that contain "keep"; counts its own deletion.
class CKeepingFilter : public CFilter {
public:
    // The filter holds a reference to the caller's counter, so that counter must outlive the
    // filter.
    explicit CKeepingFilter(int &deleted) : m_deleted(deleted) {}
    // Counting destruction lets a test see whether FindFilter deleted the filter it replaced.
    ~CKeepingFilter() override { ++m_deleted; }
    // The filter claims every address containing "keep", so FindFilter should keep it for such
    // addresses.
    bool IsSiteURL(const std::string &url) override { return url.find("keep") != std::string::npos; }
    bool ProcessDocument(CHtmlView *, CMovieFilterInfo &) override { return false; }

private:
    int &m_deleted;
};

// A minimal concrete filter that claims no site, used to reach the base class's default methods.
class CPlainFilter : public CFilter {
public:
    bool IsSiteURL(const std::string &) override { return false; }
    bool ProcessDocument(CHtmlView *, CMovieFilterInfo &) override { return false; }
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current settings are copied out first, then replaced with defaults; TearDown assigns
        // the copy back.
        saved = GetSiteSettings();
        GetSiteSettings() = CSiteSettings();
    }
    void TearDown() override { GetSiteSettings() = saved; }
    CSiteSettings saved;
};

// Starts FindFilter from no filter and returns the chosen filter's type name, or "none". The
// unique_ptr deletes any new filter on return, and the EXPECT checks that FindFilter's answer
// agrees with whether a filter was made.
std::string FilterFor(const std::string &url)
{
    CFilter *filter = nullptr;
    const bool found = FindFilter(filter, url);
    std::unique_ptr<CFilter> owner(filter);
    EXPECT_EQ(found, filter != nullptr) << url;
    return filter ? typeid(*filter).name() : "none";
}
} // namespace

using FindFilterTest = SettingsTest;

TEST_F(FindFilterTest, SitesAreTriedInTheirFixedOrder)
{
    GetSiteSettings().m_strDVDFileServer = "10.0.0.5";
    const std::pair<const char *, const std::type_info *> cases[] = {
        {"http://us.imdb.com/Title?0078748", &typeid(CIMDbFilter)},
        {"http://www.thedvdlist.com/Detail.CFM?ID=1", &typeid(CDVDListFilter)},
        {"http://www.laserviews.com/catalog/1.html", &typeid(CLaserviewsFilter)},
        {"http://www.dvdfile.com/disc/DVD-video/database/action.lasso", &typeid(CDVDFileFilter)},
        {"http://10.0.0.5/disc/DVD-video/database/action.lasso", &typeid(CDVDFileFilter)},
        {"http://10.0.0.5:8080/clients/dvdfile/disc/action.lasso", &typeid(CDVDFileFilter)},
        {"http://www.dvdempire.com/Exec/movie.asp?item_id=1", &typeid(CDVDEmpireFilter)},
        // An address of one site naming another in its query goes to the one first in order.
        {"http://www.dvdempire.com/Exec/movie.asp?from=http://www.imdb.com/", &typeid(CIMDbFilter)},
        {"http://www.laserviews.com/x?ref=www.thedvdlist.com/", &typeid(CDVDListFilter)},
        {"http://www.dvdempire.com/go?www.dvdfile.com/", &typeid(CDVDFileFilter)},
        // Look-alikes and near misses belong to no site.
        {"http://www.example.com/search?q=imdb.com", nullptr},
        {"http://10.0.0.55/disc/", nullptr},
        {"http://110.0.0.5/disc/", nullptr},
        {"http://WWW.IMDB.COM/Title?1", nullptr}, // the search is case-sensitive
        {"", nullptr},
    };
    for (const auto &[url, type] : cases)
        EXPECT_EQ(FilterFor(url), type ? type->name() : "none") << url;
}

TEST_F(FindFilterTest, SettingsMoveTheSites)
{
    CSiteSettings &s = GetSiteSettings();
    // A fragment is what an address must contain to belong to a site. Moving the IMDb fragment to
    // a local host stops the usual host from matching, and a port one higher fails as well.
    s.m_strIMDbFragment = "//127.0.0.1:8081/";
    s.m_strDVDEmpireFragment.clear(); // an empty fragment claims nothing
    EXPECT_EQ(FilterFor("http://127.0.0.1:8081/Details?1"), typeid(CIMDbFilter).name());
    EXPECT_EQ(FilterFor("http://us.imdb.com/Details?1"), "none");
    EXPECT_EQ(FilterFor("http://www.dvdempire.com/Exec/movie.asp"), "none");
    EXPECT_EQ(FilterFor("http://127.0.0.1:8082/Details?1"), "none");
}

TEST_F(FindFilterTest, KeepsReplacesOrDropsTheFilter)
{
    int deleted = 0;
    // The test starts with a filter that claims the "keep" address.
    CFilter *filter = new CKeepingFilter(deleted);
    CFilter *const first = filter;

    // The current filter still claims the address, so FindFilter keeps the same pointer and
    // deletes nothing.
    EXPECT_TRUE(FindFilter(filter, "http://www.dvdempire.com/keep/page2"));
    EXPECT_EQ(filter, first); // still its site: the same object, state kept
    EXPECT_EQ(deleted, 0);

    // The address is no longer the current filter's site, so FindFilter deletes the old filter and
    // installs the one whose site matches.
    EXPECT_TRUE(FindFilter(filter, "http://www.dvdempire.com/Exec/movie.asp"));
    EXPECT_EQ(deleted, 1);
    ASSERT_NE(filter, nullptr);
    EXPECT_NE(dynamic_cast<CDVDEmpireFilter *>(filter), nullptr);

    CFilter *const empire = filter;
    // The new filter claims a further address of its own site, so it is kept as well.
    EXPECT_TRUE(FindFilter(filter, "http://www.dvdempire.com/Exec/movie.asp?item_id=2"));
    EXPECT_EQ(filter, empire);

    // An address of no site drops the filter and leaves null; a second call that starts from null
    // also answers false.
    EXPECT_FALSE(FindFilter(filter, "http://www.example.com/"));
    EXPECT_EQ(filter, nullptr);
    EXPECT_FALSE(FindFilter(filter, "http://www.example.com/"));
    EXPECT_EQ(filter, nullptr);
}

TEST(FilterBase, MatchListsGrowInPairsAndDefaultsAnswerOne)
{
    // Each fuzzy call adds one title and one URL, and each disc call adds one name and one key, so
    // both pairs of lists keep equal lengths.
    CPlainFilter filter;
    CMovieFilterInfo info;
    filter.AddFuzzyMatch(info, "Alien (1979)", "http://a/1");
    filter.AddFuzzyMatch(info, "Aliens (1986)", "http://a/2");
    filter.AddDiscMatch(info, "Alien (Fox: 4107) R1", "0");
    EXPECT_EQ(info.m_FuzzyMatchTitles, (CStringList{"Alien (1979)", "Aliens (1986)"}));
    EXPECT_EQ(info.m_FuzzyMatchURLs, (CStringList{"http://a/1", "http://a/2"}));
    EXPECT_EQ(info.m_DiscMatchNames, CStringList{"Alien (Fox: 4107) R1"});
    EXPECT_EQ(info.m_DiscMatchKeys, CStringList{"0"});

    CRecordingView view;
    const std::string before = info.m_strTitle;
    // The base defaults answer 1 for disc info and for disc selection, and they touch neither the
    // view's navigations nor the title.
    EXPECT_EQ(filter.GetDiscInfo(&view, info, formatDVD), 1);
    EXPECT_EQ(filter.SelectDisc(&view, info, "0"), 1);
    EXPECT_TRUE(view.m_navigations.empty());
    EXPECT_EQ(info.m_strTitle, before);
}

TEST(FilterBase, ProcessTitle)
{
    // Each case gives the input title, the title stored and the edition stored. "unchanged" means
    // the edition set before the call was left alone.
    struct Case {
        const char *title;
        const char *wantTitle;
        const char *wantEdition;
    } const cases[] = {
        {"Star Wars: Special Edition", "Star Wars", "Special Edition"},
        {"Gone with the Wind: Collector's Edition (1939)", "Gone with the Wind", "Collector's Edition"},
        {"Fantasia: 60th Anniversary Collection", "Fantasia", "60th Anniversary Collection"},
        {"Alien: Special Edition.", "Alien", "Special Edition"},      // one character after the word
        {"Babe: Pig: Deluxe Edition", "Babe: Pig", "Deluxe Edition"}, // the last colon counts
        {"  Brazil :  Criterion Collection (1985)", "Brazil", "Criterion Collection"},
        {"Edition: Alien Collection", "Edition", "Alien Collection"},
        {"Special Edition Sampler", "Special Edition Sampler", "unchanged"},
        {"Director's Edition", "Director's Edition", "unchanged"},         // no colon
        {"Alien: Edition X", "Alien: Edition X", "unchanged"},             // second character after is not "("
        {" Criterion Collection ", " Criterion Collection ", "unchanged"}, // stored untrimmed
        {"Edition (Alien: 2)", "", "Edition"},                             // the colon may stand after the word
        {"", "", "unchanged"},
    };
    // ProcessTitle splits at the last colon only when an edition or collection word follows. The
    // cases show that spaces around the parts are trimmed, a trailing "(year)" is dropped, one
    // stray character after the word is tolerated, and titles it does not split are stored
    // untrimmed.
    CPlainFilter filter;
    for (const Case &c : cases) {
        CMovieFilterInfo info;
        info.m_strEdition = "unchanged";
        filter.ProcessTitle(c.title, info);
        EXPECT_EQ(info.m_strTitle, c.wantTitle) << c.title;
        EXPECT_EQ(info.m_strEdition, c.wantEdition) << c.title;
    }
}

TEST(FilterBase, FindNthTagCountsTagsIgnoringCase)
{
    // The nested tables test document order: the outer table comes first, the table inside it
    // second and the later sibling third.
    IHTMLDocument2 doc(
        ParseHtmlDocument("<html><body><table id=a><tr><td><TABLE id=b><tr><td>x</td></tr></TABLE></td></tr></table>"
                          "<p>text</p><table id=c></table></body></html>",
                          "http://example.invalid/"));
    IHTMLElementCollection all(doc.GetAll());
    // FindNthTag counts from 1 in document order and ignores the case of the tag name.
    EXPECT_EQ(IHTMLElement(FindNthTag(all, "table", 1)).GetId(), "a");
    EXPECT_EQ(IHTMLElement(FindNthTag(all, "TABLE", 2)).GetId(), "b");
    EXPECT_EQ(IHTMLElement(FindNthTag(all, "Table", 3)).GetId(), "c");
    EXPECT_TRUE(FindNthTag(all, "table", 4).IsNull());
    // Index 0, an index past the last match, an absent tag and an empty collection all give a null
    // result.
    EXPECT_TRUE(FindNthTag(all, "table", 0).IsNull());
    EXPECT_TRUE(FindNthTag(all, "h3", 1).IsNull());
    EXPECT_EQ(IHTMLElement(FindNthTag(all, "p", 1)).GetInnerText(), "text");
    EXPECT_TRUE(FindNthTag(IHTMLElementCollection(), "table", 1).IsNull());
}

TEST(RecordingView, ServesThePageANavigationAskedFor)
{
    // The view serves a page registered with AddPage when a navigation asks for it, while LoadPage
    // shows a page at once.
    CRecordingView view;
    view.AddPage("http://site.invalid/disc?1", "<html><head><title>Disc one</title></head><body></body></html>");
    view.LoadPage("http://site.invalid/movie", "<html><head><title>Movie</title></head></html>");
    EXPECT_FALSE(view.FollowNavigation()); // nothing asked for yet
    EXPECT_EQ(IHTMLDocument2(view.GetHtmlDocument()).GetTitle(), "Movie");

    // An address with no registered page fails to load, and the location stays on the movie page.
    view.Navigate2("http://site.invalid/unknown");
    EXPECT_FALSE(view.FollowNavigation()); // no page for it: the old one stays
    EXPECT_EQ(view.GetLocationURL(), "http://site.invalid/movie");

    // A form post with a body. It is the second navigation recorded, after the one that failed.
    view.Navigate2("http://site.invalid/disc?1", CHtmlView::kFormHeader, "a=b");
    EXPECT_TRUE(view.FollowNavigation());
    EXPECT_FALSE(view.FollowNavigation()); // each navigation loads once
    EXPECT_EQ(view.GetLocationURL(), "http://site.invalid/disc?1");
    IHTMLDocument2 doc(view.GetHtmlDocument());
    EXPECT_EQ(doc.GetTitle(), "Disc one");
    EXPECT_EQ(doc.GetUrl(), "http://site.invalid/disc?1");
    // Navigations are recorded even when no page answers them, so both appear here.
    ASSERT_EQ(view.m_navigations.size(), 2u);
    EXPECT_EQ(view.m_navigations[1].m_strBody, "a=b");

    // MessageBox records the text so that tests can check which messages a filter raised.
    view.MessageBox("Error 4 attempting to process document");
    EXPECT_EQ(view.m_messages, CStringList{"Error 4 attempting to process document"});
}

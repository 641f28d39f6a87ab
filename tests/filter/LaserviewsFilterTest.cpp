/*
 * Tests for the Laserviews page filter: each test loads a saved page, or an edited copy of one, at
 * a site URL through the SitePageTest fixture. It then inspects the filter the fixture chose
 * (m_filter), the record it filled (m_info) and what it sent to the view (m_view). The street-date
 * page is checked for the list of titles it offers. Catalog pages are checked for the full record
 * and for how feature codes, document titles and labels are read. Pages missing their list, table
 * or labels, or loaded at a URL of the wrong kind, must be refused.
 */
#include <gtest/gtest.h>

#include "SitePageRun.h"
#include "filter/LaserviewsFilter.h"

using namespace sitetest;

namespace {
const char kStreetDates[] = "http://www.laserviews.com/street-date-dvd.html";
// The Matrix catalog page; its URL is also the third link offered by the street-date list.
const char kCatalog[] = "http://www.laserviews.com/catalog/20455.html";

using LaserviewsFilterTest = SitePageTest;
} // namespace

TEST_F(LaserviewsFilterTest, StreetDatesOfferTheLinkedTitles)
{
    ASSERT_TRUE(LoadFixture(kStreetDates, "laserviews/street-date-dvd.html"));
    // Loading at this URL must leave a CLaserviewsFilter as the chosen filter.
    EXPECT_NE(dynamic_cast<CLaserviewsFilter *>(m_filter), nullptr);
    EXPECT_EQ(m_info.m_nResult, resultMovieList);
    // Titles and URLs are parallel lists, so the same index names the same title in both.
    EXPECT_EQ(m_info.m_FuzzyMatchTitles,
              (CStringList{"American Beauty (DVD)", "Fight Club (DVD)", "The Matrix (DVD)"}));
    EXPECT_EQ(m_info.m_FuzzyMatchURLs, (CStringList{"http://www.laserviews.com/catalog/20417.html",
                                                    "http://www.laserviews.com/catalog/20420.html",
                                                    "http://www.laserviews.com/catalog/20455.html"}));
}

TEST_F(LaserviewsFilterTest, StreetDatesWithoutTheListOrWithAnEmptyRowAreRefused)
{
    EXPECT_FALSE(LoadFixture(kStreetDates, "laserviews/street-date-no-list.html"));
    // A refused page leaves every field exactly as the reset record has it.
    EXPECT_EQ(Fields(m_info), Fields(ResetRecord()));

    // The walk stops at the row without cells; what came before it stays.
    EXPECT_FALSE(LoadFixture(kStreetDates, "laserviews/street-date-empty-row.html"));
    // A row without cells gives no result, yet the title collected before that row is kept and no
    // message reaches the view.
    EXPECT_EQ(m_info.m_nResult, resultNone);
    EXPECT_EQ(m_info.m_FuzzyMatchTitles, CStringList{"American Beauty (DVD)"});
    EXPECT_TRUE(m_view.m_messages.empty());
}

TEST_F(LaserviewsFilterTest, FullCatalogPageFillsTheWholeRecord)
{
    ASSERT_TRUE(LoadFixture(kCatalog, "laserviews/matrix_full.html"));

    // Starting from the reset record means any field not set below must keep its reset value.
    CMovieFilterInfo expected = ResetRecord();
    expected.m_nResult = resultComplete;
    expected.m_strTitle = "The Matrix";
    expected.m_strDiscType = "DVD";
    expected.m_strCatalogNumber = "WAR17737";
    expected.m_strStudio = "Warner Home Video";
    expected.m_dtReleaseDate = COleDateTime(1999, 9, 21);
    expected.m_fMSRP = 24.98f;
    expected.m_strYear = "1999";
    expected.m_nRuntime = 136;
    expected.m_strRating = "R";
    expected.m_Categories = {"Action", "Science Fiction"};
    expected.m_Actors = {"Keanu Reeves", "Laurence Fishburne", "Carrie-Anne Moss"};
    expected.m_bAnamorphic = true;
    expected.m_strAspectRatio = "LBX";
    // Languages and formats are paired by index: the English tracks are dts and 2.0.
    expected.m_AudioLanguages = {"English", "English"};
    expected.m_AudioFormats = {"dts", "2.0"};
    expected.m_Subtitles = {"English"};
    expected.m_Features = {"Keep case", "THX"};
    expected.m_nRegionCode = 1;
    EXPECT_EQ(Fields(m_info), Fields(expected));
    // With the record already complete, asking for laserdisc info returns 1 without navigating to
    // another page.
    EXPECT_EQ(m_filter->GetDiscInfo(&m_view, m_info, formatLaserdisc), 1);
    EXPECT_TRUE(m_view.m_navigations.empty());
}

TEST_F(LaserviewsFilterTest, LaserdiscCatalogPage)
{
    ASSERT_TRUE(LoadFixture("http://www.laserviews.com/catalog/1090.html", "laserviews/alien_ld.html"));
    EXPECT_EQ(m_info.m_strTitle, "Alien");
    EXPECT_EQ(m_info.m_strDiscType, "Laserdisc");
    EXPECT_EQ(m_info.m_strCatalogNumber, "1090-85");
    EXPECT_EQ(m_info.m_strStudio, "20th Century Fox");
    EXPECT_EQ(m_info.m_strAspectRatio, "LBX");
    EXPECT_EQ(m_info.m_strAltAspectRatio, "P&S");
    EXPECT_EQ(m_info.m_AudioLanguages, CStringList{"English"});
    EXPECT_EQ(m_info.m_AudioFormats, CStringList{"5.1"});
    EXPECT_TRUE(m_info.m_bClosedCaptioned);
    EXPECT_EQ(m_info.m_Features, CStringList{"Flipper"});
    // The REG0 code gives region 0.
    EXPECT_EQ(m_info.m_nRegionCode, 0);
    EXPECT_EQ(m_info.m_Actors, (CStringList{"Sigourney Weaver", "Tom Skerritt"}));
    // Actors are filled, but no roles are recorded for them.
    EXPECT_TRUE(m_info.m_Roles.empty());
    EXPECT_EQ(m_info.m_nResult, resultComplete);
}

TEST_F(LaserviewsFilterTest, FeatureCodesAndDocumentTitles)
{
    const std::string page = ReadFixture("laserviews/alien_ld.html");
    // Each case replaces the from text with the to text in the Alien page, reloads it, then runs
    // check on the record.
    struct Case {
        const char *from, *to;
        void (*check)(const CMovieFilterInfo &);
    } cases[] = {
        {"LBX/P&amp;S/AC3/CC/FLIP/REG0", "P&amp;S",
         [](const CMovieFilterInfo &i) {
             // A lone P&S code becomes the main aspect ratio and leaves the alternate empty.
             EXPECT_EQ(i.m_strAspectRatio, "P&S");
             EXPECT_EQ(i.m_strAltAspectRatio, "");
         }},
        {"LBX/P&amp;S/AC3/CC/FLIP/REG0", "REG2/JC/MONO/THX/lbx",
         [](const CMovieFilterInfo &i) {
             EXPECT_EQ(i.m_nRegionCode, 2);
             // JC becomes Jewel case, but lowercase lbx stays a plain feature instead of setting
             // the aspect ratio.
             EXPECT_EQ(i.m_Features, (CStringList{"Jewel case", "THX", "lbx"}));
             EXPECT_EQ(i.m_AudioFormats, CStringList{"Mono"});
             EXPECT_EQ(i.m_strAspectRatio, "");
         }},
        {"LBX/P&amp;S/AC3/CC/FLIP/REG0", "REG",
         [](const CMovieFilterInfo &i) {
             // REG with no digit gives region 1 and adds no feature.
             EXPECT_EQ(i.m_nRegionCode, 1);
             EXPECT_TRUE(i.m_Features.empty());
         }},
        {"<title>Alien (LD)</title>", "<title>Alien (DVD) - Laserviews</title>",
         [](const CMovieFilterInfo &i) {
             // The " - Laserviews" suffix and the "(DVD)" type are both removed from the title.
             EXPECT_EQ(i.m_strTitle, "Alien");
             EXPECT_EQ(i.m_strDiscType, "DVD");
         }},
        {"<title>Alien (LD)</title>", "<title>Alien (CD-V)</title>",
         [](const CMovieFilterInfo &i) {
             EXPECT_EQ(i.m_strTitle, "Alien");
             // An unknown type in parentheses is still removed from the title, but no disc type is
             // set.
             EXPECT_EQ(i.m_strDiscType, "");
         }},
        {"<title>Alien (LD)</title>", "<title>Alien</title>",
         [](const CMovieFilterInfo &i) {
             EXPECT_EQ(i.m_strTitle, "Alien");
             EXPECT_EQ(i.m_strDiscType, "");
         }},
        {"FOX: 20th Century Fox", "Fox", [](const CMovieFilterInfo &i) { EXPECT_EQ(i.m_strStudio, "Fox"); }},
        // Labels are compared exactly.
        {"<td>Catalog ID:</td>", "<td>Catalog Id:</td>",
         [](const CMovieFilterInfo &i) { EXPECT_EQ(i.m_strCatalogNumber, ""); }},
    };
    for (const Case &c : cases) {
        // Failures are labelled with the replacement text so the failing case can be found.
        SCOPED_TRACE(c.to);
        // Every case starts again from the unedited page, so the edits never stack.
        ASSERT_TRUE(Load("http://www.laserviews.com/catalog/1090.html", Replace(page, c.from, c.to)));
        c.check(m_info);
    }
}

TEST_F(LaserviewsFilterTest, CatalogPageWithoutItsTableOrLabelsIsRefused)
{
    // The result is preset to complete to show that a refusal sets it back to none.
    m_info.m_nResult = resultComplete;
    EXPECT_FALSE(LoadFixture(kCatalog, "laserviews/catalog_error.html"));
    EXPECT_EQ(m_info.m_nResult, resultNone);
    EXPECT_EQ(m_info.m_strTitle, "Laserviews - Item not found"); // read before the table

    // A page that has a title and a table but no labelled cells is still refused.
    EXPECT_FALSE(
        Load(kCatalog,
             "<html><head><title>Alien (LD)</title></head><body><table><tr><td>x</td></tr></table></body></html>"));
    EXPECT_EQ(m_info.m_nResult, resultNone);

    m_info.m_nResult = resultComplete;
    // The same page that fills a full record at a catalog URL is refused at the index URL.
    EXPECT_FALSE(LoadFixture("http://www.laserviews.com/index.html", "laserviews/matrix_full.html"));
    EXPECT_EQ(m_info.m_nResult, resultNone);
    EXPECT_TRUE(m_view.m_messages.empty());
}

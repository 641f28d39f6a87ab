/*
 * Exercises the DVDFile filter on its two page kinds: a search-result list, which fills
 * fuzzy-match titles and URLs, and a disc page, which fills the full record. Most disc-page cases
 * swap the block between the details markers, or one cell, and check the fields it feeds. Pages
 * missing a row or cell fail with a numbered "Exception" message and keep what was read before.
 * Pages that are neither list nor disc are refused without a message. One test points the database
 * server setting at a numeric address and checks that such URLs are handled too.
 */
#include <gtest/gtest.h>

#include "SitePageRun.h"
#include "filter/DVDFileFilter.h"

using namespace sitetest;

namespace {
const char kDatabase[] = "http://www.dvdfile.com/disc/DVD-video/database/action.lasso";
// A result list is told apart from a disc page by its query. This one carries a search, the disc
// URL below a record id.
const char kResults[] = "http://www.dvdfile.com/disc/DVD-video/database/action.lasso?-Find=Start%20Search&-max=25";
const char kDisc[] = "http://www.dvdfile.com/disc/DVD-video/database/action.lasso?-recid=1041";

class DVDFileFilterTest : public SitePageTest {
protected:
    // The small disc page with its block of detail lines replaced.
    bool LoadDetails(const std::string &lines)
    {
        const std::string page = ReadFixture("dvdfile/small.html");
        const size_t start = page.find("<!-- details -->");
        const size_t end = page.find("<!-- end of details -->");
        return Load(kDisc, page.substr(0, start) + lines + page.substr(end));
    }
};
} // namespace

TEST_F(DVDFileFilterTest, ResultListGivesTheLinkedTitles)
{
    ASSERT_TRUE(LoadFixture(kResults, "dvdfile/results.html"));
    EXPECT_NE(dynamic_cast<CDVDFileFilter *>(m_filter), nullptr);
    EXPECT_EQ(m_info.m_nResult, resultMovieList);
    // Row 3 has no link; the "Next 25" row has no third cell and ends the list.
    EXPECT_EQ(m_info.m_FuzzyMatchTitles, (CStringList{"Alien", "Aliens: Special Edition", "Alien Resurrection"}));
    // Each expected URL is this fixed query plus the record id of its row, so the order of ids
    // follows the order of titles.
    const std::string base =
        std::string(kDatabase) + "?-Search=Start%20Search&-DB=dvddisc.fp3&-Lay=Detail&-format=detail.htm&-recid=";
    EXPECT_EQ(m_info.m_FuzzyMatchURLs, (CStringList{base + "1041", base + "1042", base + "1044"}));
    // A result list asks the view for no further page.
    EXPECT_TRUE(m_view.m_navigations.empty());
}

TEST_F(DVDFileFilterTest, FullDiscPageFillsTheWholeRecord)
{
    ASSERT_TRUE(LoadFixture(kDisc, "dvdfile/alien_full.html"));

    CMovieFilterInfo expected = ResetRecord();
    expected.m_nResult = resultComplete;
    expected.m_strTitle = "Alien";
    expected.m_strEdition = "20th Anniversary Edition";
    expected.m_strStudio = "20th Century Fox";
    expected.m_fMSRP = 34.98f;
    expected.m_dtReleaseDate = COleDateTime(1999, 12, 7);
    // The features list mixes disc type, certification, extras and packaging lines, in page order.
    expected.m_Features = {"DVD-9 (single side, dual layer)",
                           "THX Certified",
                           "Commentary - director Ridley Scott",
                           "Deleted Scenes",
                           "Isolated Score",
                           "Trailers (2) theatrical",
                           "Spanish subtitles on the extras",
                           "Packaging: Keep case"};
    expected.m_nRegionCode = 1;
    expected.m_Subtitles = {"English", "French", "Spanish"};
    expected.m_bClosedCaptioned = true;
    expected.m_strCatalogNumber = "4113108";
    expected.m_strAspectRatio = "2.35:1";
    expected.m_bAnamorphic = true;
    expected.m_AudioLanguages = {"English", "English", "French"};
    // Formats run parallel to languages, one entry per track.
    expected.m_AudioFormats = {"5.1", "2.0 Surround", "2.0 Surround"};
    // The last box image that is not the placeholder.
    expected.m_strCoverArtURL = "http://www.dvdfile.com/disc/DVD-video/database/box_art/fox_4113108.jpg";
    expected.m_strDiscType = "DVD";
    EXPECT_EQ(Fields(m_info), Fields(expected));
    EXPECT_TRUE(m_view.m_messages.empty());
    // A complete disc record needs no further page: the call returns 1 and navigates nowhere.
    EXPECT_EQ(m_filter->GetDiscInfo(&m_view, m_info, formatDVD), 1);
    EXPECT_TRUE(m_view.m_navigations.empty());
}

// Lines are split on <br>. The section headings are Disc, Video and Audio Specifications, then
// Disc Features. Which fields a line feeds depends on which heading came last.
TEST_F(DVDFileFilterTest, DetailLines)
{
    struct Case {
        const char *lines;
        void (*check)(const CMovieFilterInfo &);
    } cases[] = {
        {"Disc Specifications<br>Disc Features<br>Dolby Surround: Yes<br>Access Features: Large print menu<br>"
         "Commentary: No<br>Director: Jane Doe<br>Notes: none<br>Packaging<br>Cast: YES  two actors",
         [](const CMovieFilterInfo &i) {
             // Nothing moves on before its own heading: these lines are still in the disc section.
             EXPECT_TRUE(i.m_Features.empty());
         }},
        {"Disc Specifications<br>Video Specifications<br>Audio Specifications<br>Disc Features<br>"
         "Dolby Surround: Yes<br>Access Features: Large print menu<br>Commentary: No<br>Director: Jane Doe<br>"
         "Notes: none<br>Packaging<br>Cast: YES  two actors",
         [](const CMovieFilterInfo &i) {
             // "Yes" keeps only the label. "No" and "Notes: none" add nothing. "Access Features"
             // keeps only its value, and a leading "YES" is dropped from the rest.
             EXPECT_EQ(i.m_Features,
                       (CStringList{"Dolby Surround", "Large print menu", "Director: Jane Doe", "Cast: two actors"}));
         }},
        {"Disc Specifications<br>Video Specifications<br>Full Frame: 1.33:1<br>Widescreen: No",
         [](const CMovieFilterInfo &i) {
             // A full-frame ratio alone becomes the ratio, and "Widescreen: No" after it leaves it
             // in place.
             EXPECT_EQ(i.m_strAspectRatio, "1.33:1");
             EXPECT_EQ(i.m_strAltAspectRatio, "");
         }},
        {"Disc Specifications<br>Video Specifications<br>Full Frame: 1.33:1<br>Widescreen: 1.85:1",
         [](const CMovieFilterInfo &i) {
             // With both ratios present, widescreen is the ratio and full frame the alternate.
             EXPECT_EQ(i.m_strAspectRatio, "1.85:1");
             EXPECT_EQ(i.m_strAltAspectRatio, "1.33:1");
         }},
        {"Disc Specifications<br>Video Specifications<br>Widescreen: No<br>Full Frame: 1.33:1<br>16x9 Enhanced: no",
         [](const CMovieFilterInfo &i) {
             // Order matters: with "Widescreen: No" first, the full-frame ratio goes to the
             // alternate and the ratio stays empty.
             EXPECT_EQ(i.m_strAspectRatio, "");
             EXPECT_EQ(i.m_strAltAspectRatio, "1.33:1");
             EXPECT_FALSE(i.m_bAnamorphic);
         }},
        {"Disc Specifications<br>Video Specifications<br>Full Frame: 1.33:1<br>Widescreen: --",
         [](const CMovieFilterInfo &i) { EXPECT_EQ(i.m_strAspectRatio, "1.33:1"); }},
        {"Disc Specifications<br>Region Code: A", [](const CMovieFilterInfo &i) { EXPECT_EQ(i.m_nRegionCode, 17); }},
        {"Disc Specifications<br>Region Code: 2 (Europe)",
         [](const CMovieFilterInfo &i) { EXPECT_EQ(i.m_nRegionCode, 2); }},
        {"Disc Specifications<br>Region Code: -", [](const CMovieFilterInfo &i) { EXPECT_EQ(i.m_nRegionCode, 1); }},
        {"Disc Specifications<br>Subtitles: English, French and Spanish<br>Closed Captioning: Spanish<br>"
         "THX Certified: No<br>Catalog Number: ",
         [](const CMovieFilterInfo &i) {
             // The subtitle list splits on commas and "and". A Closed Captioning value other than
             // yes does not set the flag, and an empty catalogue number stays empty.
             EXPECT_EQ(i.m_Subtitles, (CStringList{"English", "French", "Spanish"}));
             EXPECT_FALSE(i.m_bClosedCaptioned);
             EXPECT_TRUE(i.m_Features.empty());
             EXPECT_EQ(i.m_strCatalogNumber, "");
         }},
        // Labels are compared exactly.
        {"Disc Specifications<br>region code: 2<br>Catalog Number : 99",
         [](const CMovieFilterInfo &i) {
             // The region code keeps its unset value of 1, as with "-" above.
             EXPECT_EQ(i.m_nRegionCode, 1);
             EXPECT_EQ(i.m_strCatalogNumber, "");
         }},
        {"Disc Specifications<br>Video Specifications<br>Audio Specifications<br>"
         "Dolby Digital: English 5.1, French Mono, and Spanish 2.0<br>DTS: English 5.1<br>PCM: Japanese",
         [](const CMovieFilterInfo &i) {
             // Only the Dolby Digital line gives tracks. The DTS and PCM lines add none here.
             EXPECT_EQ(i.m_AudioLanguages, (CStringList{"English", "French", "Spanish"}));
             EXPECT_EQ(i.m_AudioFormats, (CStringList{"5.1", "Mono", "2.0"}));
         }},
        // Before the first heading nothing is read.
        {"Region Code: 2<br>Disc Type: DVD-5",
         [](const CMovieFilterInfo &i) {
             EXPECT_EQ(i.m_nRegionCode, 1);
             EXPECT_TRUE(i.m_Features.empty());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        ASSERT_TRUE(LoadDetails(c.lines));
        c.check(m_info);
    }
}

TEST_F(DVDFileFilterTest, StudioPriceAndDateCell)
{
    const std::string page = ReadFixture("dvdfile/small.html");
    struct Case {
        const char *cell;
        const char *studio;
        float price;
        COleDateTime date;
    } cases[] = {
        {"Paramount / $29.99 / Street date 3/21/2000", "Paramount", 29.99f, COleDateTime(2000, 3, 21)},
        {"MGM / $24.98 / 9/28/1999", "MGM", 24.98f, COleDateTime(1999, 9, 28)},
        {"Criterion / $39.95 / \tMarch 21, 2000", "Criterion", 39.95f, COleDateTime(2000, 3, 21)},
        {"Warner", "Warner", 0.0f, COleDateTime::Null()},
        {"Warner / to be announced", "Warner", 0.0f, COleDateTime::Null()},
        {"Warner / $19.98", "Warner", 19.98f, COleDateTime::Null()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        // The studio, price and date share one cell, split on " / ". Each case replaces that cell
        // in small.html.
        ASSERT_TRUE(Load(kDisc, Replace(page, "MGM / $24.98 / 9/28/1999", c.cell)));
        EXPECT_EQ(m_info.m_strStudio, c.studio);
        EXPECT_FLOAT_EQ(m_info.m_fMSRP, c.price);
        // Status and ISO text are compared because a null date has no day to compare.
        EXPECT_EQ(m_info.m_dtReleaseDate.GetStatus(), c.date.GetStatus());
        EXPECT_EQ(m_info.m_dtReleaseDate.ToIsoText(), c.date.ToIsoText());
    }
    // No word of the rest reads as a date: the date is not valid.
    ASSERT_TRUE(Load(kDisc, Replace(page, "MGM / $24.98 / 9/28/1999", "MGM / $24.98 / date to come")));
    // A date part that is present but unreadable gives an invalid date. A missing one leaves the
    // date null, as in the cases above.
    EXPECT_EQ(m_info.m_dtReleaseDate.GetStatus(), COleDateTime::invalid);

    // A long run of words before the date: each attempt reads the whole
    // rest, so trying every word in turn would not finish.
    std::string words;
    // 100,000 repeats of the phrase come before the real date.
    for (int i = 0; i < 100000; ++i)
        words += "to be announced ";
    ASSERT_TRUE(Load(kDisc, Replace(page, "MGM / $24.98 / 9/28/1999", "MGM / $24.98 / " + words + "3/21/2000")));
    EXPECT_EQ(m_info.m_dtReleaseDate.ToIsoText(), "2000-03-21");
}

TEST_F(DVDFileFilterTest, MissingRowOrCellShowsItsNumber)
{
    // Each fixture lacks one row or cell, and the number in its message names which.
    const std::pair<const char *, const char *> cases[] = {
        {"dvdfile/title_row_one_cell.html", "Exception 0 during dvdfile.com parse\n"},
        {"dvdfile/details_table_two_rows.html", "Exception 3 during dvdfile.com parse\n"},
        {"dvdfile/details_row_one_cell.html", "Exception 4 during dvdfile.com parse\n"},
    };
    for (const auto &[fixture, message] : cases) {
        SCOPED_TRACE(fixture);
        m_view.m_messages.clear();
        EXPECT_FALSE(LoadFixture(kDisc, fixture));
        EXPECT_EQ(m_view.m_messages, CStringList{message});
        EXPECT_EQ(m_info.m_nResult, resultNone);
        EXPECT_EQ(m_info.m_strTitle, "Fargo"); // what was read before stays
    }
    // The studio comes from the last case, read before that fixture failed.
    EXPECT_EQ(m_info.m_strStudio, "MGM");
}

TEST_F(DVDFileFilterTest, PagesThatAreNeitherListNorDiscAreRefusedQuietly)
{
    m_info.m_strTitle = "earlier";
    EXPECT_FALSE(LoadFixture(kResults, "dvdfile/error.html"));
    // Unlike a refused DVD Empire page, the error page resets the whole record, including the
    // preset title.
    EXPECT_EQ(Fields(m_info), Fields(ResetRecord()));
    EXPECT_TRUE(m_view.m_messages.empty());

    // A title cell without a title.
    const std::string page = Replace(ReadFixture("dvdfile/small.html"), "Fargo: Special Edition", " ");
    EXPECT_FALSE(Load(kDisc, page));
    EXPECT_EQ(m_info.m_nResult, resultNone);
    EXPECT_TRUE(m_view.m_messages.empty());

    // Another page of the site.
    m_info.m_nResult = resultComplete;
    // Another page of the site still resets the result to resultNone, even though it is refused.
    EXPECT_FALSE(LoadFixture("http://www.dvdfile.com/news/index.html", "dvdfile/alien_full.html"));
    EXPECT_EQ(m_info.m_nResult, resultNone);
}

TEST_F(DVDFileFilterTest, DatabaseServerByNumericAddress)
{
    // With the server setting at a numeric address, a URL with a port and a different path is
    // taken as a disc page. The cover URL keeps that host and port.
    GetSiteSettings().m_strDVDFileServer = "127.0.0.1";
    ASSERT_TRUE(
        LoadFixture("http://127.0.0.1:8080/clients/dvdfile/disc/action.lasso?-recid=907", "dvdfile/small.html"));
    EXPECT_NE(dynamic_cast<CDVDFileFilter *>(m_filter), nullptr);
    EXPECT_EQ(m_info.m_strTitle, "Fargo");
    EXPECT_EQ(m_info.m_strEdition, "Special Edition");
    EXPECT_EQ(m_info.m_strCoverArtURL, "http://127.0.0.1:8080/disc/DVD-video/database/box_art/mgm_907.jpg");
    EXPECT_EQ(m_info.m_strAspectRatio, "1.85:1");
    EXPECT_EQ(m_info.m_AudioLanguages, CStringList{"English"});
    EXPECT_EQ(m_info.m_Features, CStringList{"Commentary"});
}

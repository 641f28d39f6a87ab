/*
 * Runs CDVDListFilter over saved result and detail pages through the SitePageTest fixture and
 * checks what it writes into m_info. Each test loads a page at an address with LoadFixture or Load
 * and asserts that the load succeeded before it compares the record. Replace edits one saved page
 * so that a single title, price or label can vary while the rest of the page stays the same. The
 * record is kept between loads within a test, so a second load shows which fields a new page
 * clears and which it overwrites.
 */
#include <gtest/gtest.h>

#include <climits>

#include "SitePageRun.h"
#include "filter/DVDListFilter.h"

using namespace sitetest;

namespace {
// Both addresses are on the list site. Many tests reuse kDetail with edited page text, and the
// last test shows that the same detail page at another address is refused.
const char kResults[] = "http://www.thedvdlist.com/TitleResults.CFM";
const char kDetail[] = "http://www.thedvdlist.com/Detail.CFM?DVD_ID=2040";

using DVDListFilterTest = SitePageTest;
} // namespace

TEST_F(DVDListFilterTest, ResultListOffersTheDetailLinks)
{
    ASSERT_TRUE(LoadFixture(kResults, "dvdlist/results.html"));
    // The fixture keeps the filter that the address selected, and for this site it must be the DVD
    // list one.
    EXPECT_NE(dynamic_cast<CDVDListFilter *>(m_filter), nullptr);
    EXPECT_EQ(m_info.m_nResult, resultMovieList);
    // Titles and URLs are parallel lists in page order, so index 1 of each describes the same
    // disc.
    EXPECT_EQ(m_info.m_FuzzyMatchTitles, (CStringList{"Alien", "Alien: Special Edition", "Alien Resurrection"}));
    EXPECT_EQ(m_info.m_FuzzyMatchURLs, (CStringList{"http://www.thedvdlist.com/Detail.CFM?DVD_ID=1182",
                                                    "http://www.thedvdlist.com/Detail.CFM?DVD_ID=2040",
                                                    "http://www.thedvdlist.com/Detail.CFM?DVD_ID=1390"}));
}

TEST_F(DVDListFilterTest, FullDetailPageFillsTheWholeRecord)
{
    ASSERT_TRUE(LoadFixture(kDetail, "dvdlist/alien_full.html"));

    // The expected record starts from the reset one, so any field not set below must still hold
    // its reset value after the page is read.
    CMovieFilterInfo expected = ResetRecord();
    expected.m_nResult = resultComplete;
    expected.m_strTitle = "Alien";
    expected.m_strEdition = "Special Edition";
    expected.m_strStudio = "20th Century Fox";
    // The page's date text must parse to this date; a failed parse would leave a different value
    // and fail the comparison.
    expected.m_dtReleaseDate = COleDateTime(1999, 12, 7);
    expected.m_fMSRP = 29.98f;
    expected.m_strRating = "R";
    expected.m_strYear = "1979";
    expected.m_Categories = {"Horror", "Science Fiction"};
    expected.m_nRuntime = 117;
    expected.m_Actors = {"Sigourney Weaver", "Tom Skerritt", "John Hurt", "Ian Holm"};
    expected.m_strAspectRatio = "2.35:1";
    expected.m_bAnamorphic = true;
    expected.m_AudioLanguages = {"English"};
    expected.m_AudioFormats = {"Dolby Digital 5.1"};
    expected.m_Features = {"Commentary by Ridley Scott", "Deleted scenes", "Outtakes & bloopers",
                           "Theatrical trailer",         "Dual layer",     "THX certified"};
    // Fields flattens both records into name and value pairs, so one comparison covers every field
    // and reports which one differs.
    EXPECT_EQ(Fields(m_info), Fields(expected));
    // A detail page is already complete, so asking for disc info or choosing disc "0" answers 1
    // without navigating or raising a message.
    EXPECT_EQ(m_filter->GetDiscInfo(&m_view, m_info, formatDVD), 1);
    EXPECT_EQ(m_filter->SelectDisc(&m_view, m_info, "0"), 1);
    EXPECT_TRUE(m_view.m_navigations.empty());
    EXPECT_TRUE(m_view.m_messages.empty());
}

TEST_F(DVDListFilterTest, EditionIsSplitOffOnlyAfterAColon)
{
    // The saved page's title cell holds "Fargo", and each case swaps that cell's text for its own
    // title.
    const std::string page = ReadFixture("dvdlist/second.html");
    // Each case gives the title put into the page, the title expected and the edition expected. A
    // part after a colon without an edition word, as in the Director's Cut case, stays in the
    // title, and &amp; is decoded to &.
    const struct {
        const char *title, *expectedTitle, *edition;
    } cases[] = {
        {"Alien: Special Edition", "Alien", "Special Edition"},
        {"Special Edition Collection", "Special Edition Collection", ""},
        {"Star Wars: Episode I: Collector's Edition", "Star Wars: Episode I", "Collector's Edition"},
        {"Blade Runner: Director's Cut", "Blade Runner: Director's Cut", ""},
        {"Fargo &amp; Friends", "Fargo & Friends", ""},
    };
    for (const auto &c : cases) {
        // SCOPED_TRACE tags any failure with the title that was being tried.
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(Load(
            kDetail, Replace(page, "<FONT SIZE=2>Fargo</FONT>", std::string("<FONT SIZE=2>") + c.title + "</FONT>")));
        EXPECT_EQ(m_info.m_strTitle, c.expectedTitle);
        EXPECT_EQ(m_info.m_strEdition, c.edition);
    }
}

TEST_F(DVDListFilterTest, SecondDetailPageShowsOnlyItsOwnLists)
{
    ASSERT_TRUE(LoadFixture(kDetail, "dvdlist/alien_full.html"));
    // The first filter is remembered to prove that the second page of the same site reuses the
    // same object.
    CFilter *const first = m_filter;
    ASSERT_TRUE(LoadFixture("http://www.thedvdlist.com/Detail.CFM?DVD_ID=907", "dvdlist/second.html"));
    EXPECT_EQ(m_filter, first); // the same site keeps its filter
    EXPECT_EQ(m_info.m_strTitle, "Fargo");
    EXPECT_EQ(m_info.m_Actors, CStringList{"Frances McDormand"});
    EXPECT_EQ(m_info.m_Categories, CStringList{"Crime"});
    EXPECT_EQ(m_info.m_Features, CStringList{"Trailer"});
    // The second page names no audio language, studio, running time or release date, so nothing
    // from the first page may survive: the lists come back empty, the studio empty, the runtime -1
    // and the date null.
    EXPECT_TRUE(m_info.m_AudioLanguages.empty());
    EXPECT_EQ(m_info.m_strStudio, "");
    EXPECT_EQ(m_info.m_nRuntime, -1);
    EXPECT_TRUE(m_info.m_dtReleaseDate.IsNull());
}

TEST_F(DVDListFilterTest, PriceAfterAnyCurrencySignAndRunningTimeBeyondANumber)
{
    const std::string page = ReadFixture("dvdlist/alien_full.html");
    // The sign may take several bytes of the text ("\xC2\xA3" is a pound sign).
    for (const char *price : {"\xC2\xA3"
                              "12.99",
                              "&pound;12.99",
                              "\xE2\x82\xAC"
                              "12.99",
                              "$12.99"}) {
        // Whatever sign or entity stands before the digits, the price read must be 12.99.
        ASSERT_TRUE(Load(kDetail, Replace(page, "$29.98", price))) << price;
        EXPECT_FLOAT_EQ(m_info.m_fMSRP, 12.99f) << price;
    }
    // An absurd running time stays the largest number, never a negative one.
    ASSERT_TRUE(Load(kDetail, Replace(page, "117 minutes", "3000000000 minutes")));
    // 3000000000 is larger than INT_MAX (2147483647), so the parsed runtime is clamped to INT_MAX
    // rather than wrapping to a negative value.
    EXPECT_EQ(m_info.m_nRuntime, INT_MAX);
}

// A label, or the "2>" behind it, that is missing leaves its field as Reset left it.
TEST_F(DVDListFilterTest, MissingLabelsLeaveTheirFields)
{
    std::string page = ReadFixture("dvdlist/alien_full.html");
    // Renaming the running time and price labels hides them from the filter, while the year label
    // is untouched and is still read.
    page = Replace(page, "<B>Running Time</B>", "<B>Length</B>");
    page = Replace(page, "<B>Price</B>", "<B>Cost</B>");
    ASSERT_TRUE(Load(kDetail, page));
    // These are the reset values: runtime -1 and price 0.
    EXPECT_EQ(m_info.m_nRuntime, -1);
    EXPECT_EQ(m_info.m_fMSRP, 0.0f);
    EXPECT_EQ(m_info.m_strYear, "1979");

    // A label with no value marker after it anywhere.
    ASSERT_TRUE(
        Load(kDetail, "<HTML><BODY><FONT SIZE=2>DVD Title</FONT> <FONT SIZE=2>Fargo</FONT> Rating</BODY></HTML>"));
    // The title comes from the font cell after its label. "Rating" has no value marker after it,
    // so the rating stays empty.
    EXPECT_EQ(m_info.m_strTitle, "Fargo");
    EXPECT_EQ(m_info.m_strRating, "");
}

TEST_F(DVDListFilterTest, PageWithoutTitleOrBodyIsRefused)
{
    // The result is set beforehand so that the test proves a refused page resets it.
    m_info.m_nResult = resultComplete;
    EXPECT_FALSE(LoadFixture(kDetail, "dvdlist/not_found.html"));
    // A refused page leaves the whole record as Reset left it.
    EXPECT_EQ(Fields(m_info), Fields(ResetRecord()));

    m_info.m_nResult = resultComplete;
    m_view.m_strLocation = kDetail;
    // An empty dispatch gives the view no loaded document.
    m_view.m_document = CHtmlDispatch(); // no document at all
    // ProcessDocument is called directly because nothing was loaded; it must fail and set the
    // result back to none.
    EXPECT_FALSE(m_filter->ProcessDocument(&m_view, m_info));
    EXPECT_EQ(m_info.m_nResult, resultNone);

    m_info.m_nResult = resultComplete;
    // A detail page at an address the filter does not read is also refused, and no message box is
    // recorded.
    EXPECT_FALSE(LoadFixture("http://www.thedvdlist.com/NewReleases.CFM", "dvdlist/alien_full.html"));
    EXPECT_EQ(m_info.m_nResult, resultNone);
    EXPECT_TRUE(m_view.m_messages.empty());
}

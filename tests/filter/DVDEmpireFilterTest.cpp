/*
 * Exercises the DVD Empire movie-page filter through the SitePageTest harness. Each test loads a
 * page at a URL, either a stored fixture or one edited with Replace or KeepTables, and then checks
 * the record in m_info and the messages and navigations gathered by m_view. The full-page test
 * compares every field against a record built from ResetRecord, so a field the filter starts or
 * stops filling makes it fail. Smaller cases change one cell and check only the fields that cell
 * feeds. Error cases cut tables from the page and expect a numbered message and resultNone, with
 * fields read earlier kept.
 */
#include <gtest/gtest.h>

#include "SitePageRun.h"
#include "filter/DVDEmpireFilter.h"

using namespace sitetest;

namespace {
// Movie-page URL used for nearly every load. The last test uses a search URL with the same fixture
// to show that the URL alone decides whether the filter acts.
const char kMoviePage[] = "http://www.dvdempire.com/Exec/movie.asp?item_id=4113";

class DVDEmpireFilterTest : public SitePageTest {
protected:
    // Loads raw HTML at the movie URL, for tests that edit a fixture first. Like Load, it returns
    // false when the filter refuses the page.
    bool LoadMovie(const std::string &html) { return Load(kMoviePage, html); }
};
} // namespace

TEST_F(DVDEmpireFilterTest, FullMoviePageFillsTheWholeRecord)
{
    ASSERT_TRUE(LoadFixture(kMoviePage, "dvdempire/alien_full.html"));
    // The cast checks that the harness chose the DVD Empire filter for this URL, not some other
    // site's filter.
    EXPECT_NE(dynamic_cast<CDVDEmpireFilter *>(m_filter), nullptr);

    // The record starts from ResetRecord, so every field not set below must keep its reset value
    // after the parse.
    CMovieFilterInfo expected = ResetRecord();
    expected.m_nResult = resultComplete;
    expected.m_strTitle = "Alien";
    expected.m_strEdition = "20th Anniversary Edition";
    expected.m_dtReleaseDate = COleDateTime(1999, 12, 7);
    expected.m_strSynopsis =
        "In deep space, the crew of the commercial towing vessel Nostromo answers a distress call from a barren "
        "planetoid and brings back an unwelcome guest. Ridley Scott's landmark of science-fiction horror, "
        "remastered from the original negative.";
    expected.m_Features = {"Commentary by director Ridley Scott and cast", "Deleted scenes", "Theatrical trailers",
                           "Isolated music score"};
    expected.m_strAspectRatio = "2.35";
    // Languages and formats are parallel lists: entry n of each describes the same track. That is
    // why "English" appears twice, once for each English track.
    expected.m_AudioLanguages = {"English", "English", "French"};
    expected.m_AudioFormats = {"Dolby Digital 5.1", "Dolby Digital Surround", "Dolby Digital Surround"};
    expected.m_bClosedCaptioned = true;
    expected.m_Subtitles = {"English", "Spanish"};
    expected.m_strStudio = "20th Century Fox";
    expected.m_Actors = {"Sigourney Weaver", "Tom Skerritt", "Veronica Cartwright", "Harry Dean Stanton"};
    // One empty role per actor keeps Roles the same length as Actors.
    expected.m_Roles = {"", "", "", ""};
    expected.m_Directors = {"Ridley Scott"};
    expected.m_Producers = {"Gordon Carroll", "David Giler", "Walter Hill"};
    expected.m_Writers = {"Dan O'Bannon"};
    expected.m_strDiscFormat = "Single Side, Dual Layer";
    expected.m_nChapterStops = 38;
    expected.m_strCatalogNumber = "4113108";
    expected.m_strYear = "1979";
    expected.m_strRating = "R";
    expected.m_nRuntime = 117;
    expected.m_Categories = {"Horror", "Sci-Fi", "Thriller"};
    expected.m_fMSRP = 29.98f;
    expected.m_strCoverArtURL = "http://www.dvdempire.com/Graphics/Movies/4113.jpg";
    expected.m_strDiscType = "DVD";
    // Fields gives the whole record in one comparable form, so a single mismatch shows up against
    // the full expected record.
    EXPECT_EQ(Fields(m_info), Fields(expected));
    EXPECT_TRUE(m_view.m_messages.empty());
    EXPECT_TRUE(m_view.m_navigations.empty());

    // The record is complete: no disc page, no disc list.
    EXPECT_EQ(m_filter->GetDiscInfo(&m_view, m_info, formatDVD), 1);
    EXPECT_EQ(m_filter->SelectDisc(&m_view, m_info, "1"), 1);
    EXPECT_TRUE(m_view.m_navigations.empty());
    // Neither call may change the record.
    EXPECT_EQ(Fields(m_info), Fields(expected));
}

// Uses the smaller layout, without the larger-picture link. Fields still come out, but from a
// different table position.
TEST_F(DVDEmpireFilterTest, PageWithoutLargerPictureReadsFromTheSixthTable)
{
    ASSERT_TRUE(LoadFixture(kMoviePage, "dvdempire/small.html"));
    EXPECT_EQ(m_info.m_strTitle, "Fantasia");
    EXPECT_EQ(m_info.m_strEdition, "60th Anniversary Collection");
    EXPECT_EQ(m_info.m_dtReleaseDate, COleDateTime(2000, 11, 14));
    EXPECT_EQ(m_info.m_strSynopsis, "Music made visible, in eight pieces.");
    // Fields are read from the reduced small.html fixture. The numbers come from that page, not
    // from the Alien page.
    EXPECT_EQ(m_info.m_Features, (CStringList{"Restoration featurette", "Commentary"}));
    // Three ratios: the first is the ratio, the last the alternate.
    EXPECT_EQ(m_info.m_strAspectRatio, "1.33");
    EXPECT_EQ(m_info.m_strAltAspectRatio, "2.35");
    EXPECT_EQ(m_info.m_AudioLanguages, (CStringList{"English", "Spanish"}));
    EXPECT_EQ(m_info.m_AudioFormats, (CStringList{"Dolby Digital 5.1", "Dolby Surround"}));
    EXPECT_FALSE(m_info.m_bClosedCaptioned);
    EXPECT_TRUE(m_info.m_Subtitles.empty()); // "[None]"
    EXPECT_EQ(m_info.m_strStudio, "Walt Disney");
    EXPECT_TRUE(m_info.m_Actors.empty());
    EXPECT_EQ(m_info.m_Directors, (CStringList{"Ben Sharpsteen"}));
    EXPECT_EQ(m_info.m_Producers, (CStringList{"Walt Disney"}));
    EXPECT_EQ(m_info.m_nChapterStops, 27);
    EXPECT_EQ(m_info.m_strCatalogNumber, "17994");
    EXPECT_EQ(m_info.m_nRuntime, 125);
    EXPECT_EQ(m_info.m_strRating, "G");
    // The apostrophe does not keep the genre whole.
    EXPECT_EQ(m_info.m_Categories, (CStringList{"Animation", "Children's", "Family"}));
    // Prices are floats, so this uses the float-tolerant comparison. The tests at the end compare
    // only the exact 0.0f.
    EXPECT_FLOAT_EQ(m_info.m_fMSRP, 29.99f);
    EXPECT_EQ(m_info.m_strCoverArtURL, "http://www.dvdempire.com/Graphics/Movies/5501.jpg");
    EXPECT_EQ(m_info.m_nResult, resultComplete);
}

TEST_F(DVDEmpireFilterTest, ImportantNoteShiftsTheRestOfThePage)
{
    ASSERT_TRUE(LoadFixture(kMoviePage, "dvdempire/notice.html"));
    // "Director's Cut" is not taken as an edition, so the title keeps it.
    EXPECT_EQ(m_info.m_strTitle, "Blade Runner: Director's Cut"); // no edition word: kept whole
    EXPECT_EQ(m_info.m_strEdition, "");
    EXPECT_EQ(m_info.m_Features, (CStringList{"Theatrical trailer"}));
    EXPECT_EQ(m_info.m_strAspectRatio, "2.35");
    EXPECT_EQ(m_info.m_Subtitles, (CStringList{"English", "French"}));
    // The notice adds content before the credits, yet actors, studio and runtime still come from
    // the right cells.
    EXPECT_EQ(m_info.m_Actors, (CStringList{"Harrison Ford", "Rutger Hauer"}));
    EXPECT_EQ(m_info.m_Roles, (CStringList{"", ""}));
    EXPECT_EQ(m_info.m_strStudio, "Warner Brothers");
    EXPECT_EQ(m_info.m_nChapterStops, 32);
    EXPECT_EQ(m_info.m_strCatalogNumber, "12682");
    EXPECT_EQ(m_info.m_strYear, "1982");
    EXPECT_EQ(m_info.m_nRuntime, 117);
    EXPECT_FLOAT_EQ(m_info.m_fMSRP, 24.98f);
}

// The only change to the full page is the link text, swapped and upper-cased. The catalogue number
// and runtime must still read as on the unchanged page.
TEST_F(DVDEmpireFilterTest, SmallerPictureCountsAsLargerIgnoringCase)
{
    const std::string page = ReadFixture("dvdempire/alien_full.html");
    ASSERT_TRUE(LoadMovie(Replace(page, "Click for Larger", "CLICK FOR SMALLER")));
    EXPECT_EQ(m_info.m_strCatalogNumber, "4113108");
    EXPECT_EQ(m_info.m_nRuntime, 117);
}

// Each case replaces one string in small.html and checks only the fields fed by that cell. Every
// load starts from the unedited text, so cases never build on each other.
TEST_F(DVDEmpireFilterTest, CellRules)
{
    const std::string page = ReadFixture("dvdempire/small.html");
    // Each case holds the text to find, its replacement, and a check. For runtime, "2 hrs. 15
    // mins." gives 2*60+15 = 135 and "95 mins." gives 95. "1 hr." gives 0, upper-case units still
    // count, trailing digits are ignored, and a huge hour count must not come out zero or
    // negative.
    struct Case {
        const char *from, *to;
        void (*check)(const CMovieFilterInfo &);
    } cases[] = {
        {"2 hrs. 5 mins.", "2 hrs. 15 mins.", [](const CMovieFilterInfo &i) { EXPECT_EQ(i.m_nRuntime, 135); }},
        {"2 hrs. 5 mins.", "95 mins.", [](const CMovieFilterInfo &i) { EXPECT_EQ(i.m_nRuntime, 95); }},
        {"2 hrs. 5 mins.", "1 hr.", [](const CMovieFilterInfo &i) { EXPECT_EQ(i.m_nRuntime, 0); }},
        {"2 hrs. 5 mins.", "1 HRS. 30 MINS. 7", [](const CMovieFilterInfo &i) { EXPECT_EQ(i.m_nRuntime, 90); }},
        {"2 hrs. 5 mins.", "99999999999999999999 hrs.", [](const CMovieFilterInfo &i) { EXPECT_GT(i.m_nRuntime, 0); }},
        {"ENGLISH: Dolby Digital 5.1<BR>SPANISH: Dolby Surround", "ENGLISH: Dolby Digital 5.1 [CC]<BR>Mono",
         [](const CMovieFilterInfo &i) {
             // The "[CC]" tag sets the closed-caption flag and is dropped from the format. The
             // second line has no colon, so it adds no track.
             EXPECT_EQ(i.m_AudioLanguages, (CStringList{"English"}));
             EXPECT_EQ(i.m_AudioFormats, (CStringList{"Dolby Digital 5.1"}));
             EXPECT_TRUE(i.m_bClosedCaptioned);
         }},
        // An apostrophe before the colon does not hide the track.
        {"ENGLISH: Dolby Digital 5.1<BR>SPANISH: Dolby Surround", "DIRECTOR'S COMMENTARY: Dolby 2.0",
         [](const CMovieFilterInfo &i) {
             // The language comes back with only its first letter in capitals.
             EXPECT_EQ(i.m_AudioLanguages, (CStringList{"Director's commentary"}));
             EXPECT_EQ(i.m_AudioFormats, (CStringList{"Dolby 2.0"}));
         }},
        {"[None]", "English, French",
         [](const CMovieFilterInfo &i) {
             EXPECT_EQ(i.m_Subtitles, (CStringList{"English", "French"}));
         }},
        {"[None]", "[NONE]", [](const CMovieFilterInfo &i) { EXPECT_TRUE(i.m_Subtitles.empty()); }},
        {"Full Frame 1.33:1<BR>Widescreen 1.85:1<BR>Widescreen 2.35:1", "Widescreen<BR>Full Frame",
         [](const CMovieFilterInfo &i) {
             // Ratio lines without a number give neither a ratio nor an alternate.
             EXPECT_EQ(i.m_strAspectRatio, "");
             EXPECT_EQ(i.m_strAltAspectRatio, "");
         }},
        {"<TR><TD>Producers</TD>", "<TR><TD>pRoDuCeRs</TD>",
         [](const CMovieFilterInfo &i) { EXPECT_EQ(i.m_Producers, (CStringList{"Walt Disney"})); }},
        // Labels the filter does not know read nothing.
        {"<TR><TD>Directors</TD>", "<TR><TD>Composers</TD>",
         [](const CMovieFilterInfo &i) {
             // The unknown label drops its own row. The label rows after it are still read.
             EXPECT_TRUE(i.m_Directors.empty());
             EXPECT_EQ(i.m_Producers, (CStringList{"Walt Disney"}));
         }},
        {"<TD>27</TD>", "<TD>Chapters: 27</TD>", [](const CMovieFilterInfo &i) { EXPECT_EQ(i.m_nChapterStops, 0); }},
        {"List Price: $29.99 Our Price: $21.99", "Call for price",
         [](const CMovieFilterInfo &i) { EXPECT_EQ(i.m_fMSRP, 0.0f); }},
        // The first digits after the word are the date, even the title's.
        {"Release 11/14/2000 &nbsp; DVD:", "Release date to be announced &nbsp; DVD:",
         [](const CMovieFilterInfo &i) {
             // Without digits after "Release" the date is invalid. The title before the date stays
             // readable.
             EXPECT_EQ(i.m_dtReleaseDate.GetStatus(), COleDateTime::invalid);
             EXPECT_EQ(i.m_strTitle, "Fantasia");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        // An ASSERT is used because if the filter refuses an edited page, the check that follows
        // would run on a stale record.
        ASSERT_TRUE(LoadMovie(Replace(page, c.from, c.to)));
        c.check(m_info);
    }
}

// A label row missing before row 10 ends the credits; the rows before it count.
TEST_F(DVDEmpireFilterTest, CreditsEndAtTheFirstMissingLabelRow)
{
    // Removes both the Producers label row and the row holding its name.
    const std::string page = Replace(
        ReadFixture("dvdempire/small.html"),
        "<TR><TD>Producers</TD></TR>\n<TR><TD><A href=\"/Exec/star.asp?star_id=8\">Walt Disney</A></TD></TR>\n", "");
    ASSERT_TRUE(LoadMovie(page));
    EXPECT_EQ(m_info.m_Directors, (CStringList{"Ben Sharpsteen"}));
    EXPECT_TRUE(m_info.m_Producers.empty());
}

// A table the layout lacks ends the parse with its number; what was read stays.
TEST_F(DVDEmpireFilterTest, MissingTableShowsItsErrorNumber)
{
    // KeepTables cuts the page down to the given table count. Each count must fail with its own
    // numbered message. The numbers differ from the counts and are compared as given.
    const std::string page = ReadFixture("dvdempire/small.html");
    const struct {
        int tables;
        const char *message;
    } cases[] = {
        {3, "Error 0 attempting to process document"},   {5, "Error 4 attempting to process document"},
        {8, "Error 6 attempting to process document"},   {9, "Error 5 attempting to process document"},
        {13, "Error 10 attempting to process document"}, {15, "Error 13 attempting to process document"},
        {17, "Error 14 attempting to process document"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tables);
        // Messages build up across loads, so they are cleared to let each case see only its own.
        m_view.m_messages.clear();
        EXPECT_FALSE(LoadMovie(KeepTables(page, c.tables)));
        EXPECT_EQ(m_view.m_messages, CStringList{c.message});
        EXPECT_EQ(m_info.m_nResult, resultNone);
        delete m_filter; // the browser drops a filter that refused its page
        // Cleared after the delete so the harness never sees the freed pointer.
        m_filter = nullptr;
    }
    // The last cut left everything but the price: the rest was read.
    EXPECT_EQ(m_info.m_strTitle, "Fantasia");
    EXPECT_EQ(m_info.m_nRuntime, 125);
    EXPECT_EQ(m_info.m_fMSRP, 0.0f);
    EXPECT_TRUE(m_info.m_strDiscType.empty());
}

// A head that gives no title is no movie: the parse ends as for a missing head.
TEST_F(DVDEmpireFilterTest, PageWithoutTitleIsNoMovie)
{
    // The not-found page fails at the first check and leaves the record equal to a reset one.
    EXPECT_FALSE(LoadFixture(kMoviePage, "dvdempire/not_found.html"));
    EXPECT_EQ(m_view.m_messages, CStringList{"Error 0 attempting to process document"});
    EXPECT_EQ(Fields(m_info), Fields(ResetRecord()));

    // Replacing the release line takes away the head's title, and the page is then refused.
    const std::string page =
        Replace(ReadFixture("dvdempire/small.html"), "Release 11/14/2000 &nbsp; DVD:", "Coming soon:");
    EXPECT_FALSE(LoadMovie(page));
    // Messages were not cleared after the first load, so the not-found message and this one make
    // two.
    EXPECT_EQ(m_view.m_messages.size(), 2u);
    EXPECT_EQ(m_info.m_nResult, resultNone);
}

TEST_F(DVDEmpireFilterTest, OtherPagesOfTheSiteAreLeftAlone)
{
    // Preset values show that a refused URL leaves the record untouched and shows no message.
    m_info.m_strTitle = "kept";
    m_info.m_nResult = resultMovieList;
    EXPECT_FALSE(
        LoadFixture("http://www.dvdempire.com/Exec/search_movies.asp?string=alien", "dvdempire/alien_full.html"));
    EXPECT_EQ(m_info.m_strTitle, "kept");
    EXPECT_EQ(m_info.m_nResult, resultMovieList);
    EXPECT_TRUE(m_view.m_messages.empty());
}

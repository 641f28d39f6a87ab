// The IMDb filter over pages of the site as it was: search results, title
// pages, movie pages and the DVD and laserdisc sections, from
// tests/fixtures/filter/imdb.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "SitePageRun.h"
#include "filter/IMDbFilter.h"

using namespace sitetest;

namespace {
// The site root the tests use. Each page kind below is a path on it, and the test of page kinds
// shows the filter telling the kind from that path.
const std::string kSite = "http://us.imdb.com/";
const std::string kSearch = kSite + "M/multi-search";
// Tfuzzy and multi-search give result lists, Title gives a one-movie list, Details gives a movie
// page, and DVD and Laserdisc give the disc sections.
const std::string kFuzzy = kSite + "Tfuzzy?alien";
const std::string kTitle = kSite + "Title?0096928";
const std::string kMovie = kSite + "Details?0078748";
// A movie page whose saved fixture has no disc sections, so reading it completes the record at
// once.
const std::string kPlainMovie = kSite + "Details?0098936";
const std::string kDvd = kSite + "DVD?0078748";
const std::string kLaserdisc = kSite + "Laserdisc?0078748";

// Reads a saved page from the imdb fixture folder.
std::string Page(const std::string &name) { return ReadFixture("imdb/" + name); }

// Walks the chain starting at head.m_pNextDisc, never the head itself, collecting each disc record
// in order. An empty vector means there is no chain.
std::vector<const CMovieFilterInfo *> Chain(const CMovieFilterInfo &head)
{
    std::vector<const CMovieFilterInfo *> chain;
    for (const CMovieFilterInfo *disc = head.m_pNextDisc; disc; disc = disc->m_pNextDisc)
        chain.push_back(disc);
    return chain;
}

// What movie.html says about the movie, on a record reset before it.
CMovieFilterInfo AlienMovie()
{
    // The record starts reset, so fields the movie page does not give keep their reset values.
    CMovieFilterInfo info = ResetRecord();
    info.m_nResult = resultMovieDetails;
    info.m_strTitle = "Alien";
    // The synopsis keeps the spaces around it as the page gives them.
    info.m_strSynopsis = " The crew of a commercial spacecraft encounter a deadly lifeform after investigating a "
                         "mysterious transmission of unknown origin. ";
    info.m_nRuntime = 117;
    info.m_Actors = {"Tom Skerritt", "Sigourney Weaver", "Veronica Cartwright", "Harry Dean Stanton",
                     "John Hurt",    "Bolaji Badejo",    "Helen Horton",        "Eddie Powell"};
    // Roles pair with actors by index. The last actor has no role, so an empty entry keeps the two
    // lists the same length.
    info.m_Roles = {"Dallas", "Ripley", "Lambert", "Brett", "Kane", "Alien", "Mother (voice)", ""};
    info.m_Categories = {"Horror", "Sci-Fi"};
    // The movie page's studio keeps its "[us]" country marker, while disc records carry the name
    // without it.
    info.m_strStudio = "Twentieth Century-Fox Film Corporation [us]";
    info.m_strRating = "R";
    info.m_strYear = "1979";
    // These are the disc section links found on the movie page, and GetDiscInfo later navigates to
    // them.
    info.m_strDVDLink = kDvd;
    info.m_strLaserdiscLink = kLaserdisc;
    info.m_Directors = {"Ridley Scott"};
    info.m_Writers = {"Dan O'Bannon", "Ronald Shusett"};
    info.m_Producers = {"Gordon Carroll", "David Giler", "Walter Hill"};
    info.m_Composers = {"Jerry Goldsmith"};
    info.m_Cinematographers = {"Derek Vanlint"};
    info.m_strLanguage = "English";
    info.m_strCountry = "USA";
    info.m_strCoverArtURL = "http://us.imdb.com/Posters/a/alien-1979.jpg";
    return info;
}

// The disc part of each DVD of dvd.html.
struct DvdDisc {
    // The expected disc part of one DVD. A chapter count of -1 and a price of 0 stand where the
    // page gives none.
    const char *title, *catalogue;
    int runtime;
    const char *released;
    float price;
    const char *aspect;
    bool anamorphic;
    std::uint8_t region;
    const char *video;
    bool captioned;
    const char *format;
    int chapters;
    CStringList languages, encodings, subtitles, features;
};

// Three DVDs in page order; index i corresponds to disc key "i".
const DvdDisc kAlienDvds[] = {
    {"Alien: 20th Anniversary Edition",
     "2000547",
     117,
     "1999-10-05",
     29.98f,
     "2.35",
     true,
     1,
     "NTSC",
     true,
     "DVD-9",
     37,
     {"English", "French"},
     {"Dolby Digital 5.1", "Dolby Surround 2.0"},
     {"English", "Spanish"},
     {"Audio commentary by Ridley Scott and the cast", "Deleted scenes", "Outtakes", "Theatrical trailers"}},
    {"Alien (Region 2)",
     "1101451",
     112,
     "1999-11-01",
     0.0f,
     "2.35",
     true,
     2,
     "PAL",
     false,
     "DVD-9",
     26,
     {"English", "German"},
     {"Dolby Digital 5.1", "Dolby Digital 5.1"},
     {"English", "German", "Dutch"},
     {"Theatrical trailer", "Scene access"}},
    // The last DVD names no price, chapters, subtitles or supplements: none
    // of the DVDs before it may show through.
    {"Alien",
     "0891",
     117,
     "1999-03-23",
     0.0f,
     "1.85",
     false,
     1,
     "NTSC",
     false,
     "DVD-5",
     -1,
     {"English"},
     {"Dolby Surround"},
     {},
     {}},
};

// Overlays one DVD's disc part on a movie record; the fields it does not set keep the movie's
// values.
void AddDvd(CMovieFilterInfo &info, const DvdDisc &disc)
{
    info.m_strDVDStudio = "Twentieth Century Fox Home Entertainment";
    info.m_strCatalogNumber = disc.catalogue;
    info.m_nRuntime = disc.runtime;
    // FromIsoText turns the table's text into the expected release date.
    info.m_dtReleaseDate = COleDateTime::FromIsoText(disc.released);
    info.m_fMSRP = disc.price;
    info.m_strAspectRatio = disc.aspect;
    info.m_bAnamorphic = disc.anamorphic;
    info.m_nRegionCode = disc.region;
    info.m_strVideoFormat = disc.video;
    info.m_bClosedCaptioned = disc.captioned;
    info.m_strDiscFormat = disc.format;
    info.m_nChapterStops = disc.chapters;
    info.m_AudioLanguages = disc.languages;
    info.m_AudioFormats = disc.encodings;
    info.m_Subtitles = disc.subtitles;
    info.m_Features = disc.features;
    // The disc type names the section the record came from.
    info.m_strDiscType = "DVD";
    // The disc page gives the production company without its country.
    info.m_strStudio = "Twentieth Century-Fox Film Corporation";
}

// The disc part of each laserdisc of laserdisc.html.
struct Laserdisc {
    // The expected disc part of one laserdisc. The label goes to m_strDVDStudio and the side count
    // to m_nDiscCount.
    const char *studio, *catalogue;
    int runtime;
    float price;
    bool anamorphic, captioned, thx;
    int sides, chapters;
    const char *format;
    CStringList subtitles, languages, encodings;
    const char *notes;
};

// Laserdiscs in page order; index i corresponds to key "Li".
const Laserdisc kAlienLaserdiscs[] = {
    // stereo.gif is none of the four encodings: no track for it.
    {"Pioneer Special Editions",
     "95",
     117,
     99.95f,
     true,
     true,
     true,
     4,
     36,
     "CLV",
     {"Spanish"},
     {"English", "English"},
     {"Surround", "DD5.1"},
     "Box set with a 40-page booklet. Side 4 holds the supplements."},
    {"Twentieth Century Fox Video",
     "1090",
     117,
     39.98f,
     false,
     false,
     false,
     2,
     28,
     "CAV",
     {},
     {"English"},
     {"Mono"},
     "First release; later pressings are in CX noise reduction."},
    {"Twentieth Century Fox Home Entertainment",
     "0891",
     116,
     0.0f,
     false,
     false,
     true,
     3,
     -1,
     "CAV",
     {"French", "German"},
     {"English", "English"},
     {"DD5.1", "dts"},
     ""},
};

// Works like AddDvd for laserdiscs, but it sets no release date and no video format.
void AddLaserdisc(CMovieFilterInfo &info, const Laserdisc &disc)
{
    info.m_strDVDStudio = disc.studio;
    info.m_strCatalogNumber = disc.catalogue;
    info.m_nRuntime = disc.runtime;
    info.m_fMSRP = disc.price;
    info.m_bAnamorphic = disc.anamorphic;
    info.m_bClosedCaptioned = disc.captioned;
    info.m_bTHX = disc.thx;
    info.m_nDiscCount = disc.sides;
    info.m_nChapterStops = disc.chapters;
    info.m_strDiscFormat = disc.format;
    info.m_Subtitles = disc.subtitles;
    info.m_AudioLanguages = disc.languages;
    info.m_AudioFormats = disc.encodings;
    info.m_strNotes = disc.notes;
    info.m_strDiscType = "Laserdisc";
    // Laserdisc records carry region 0 whatever the movie record held.
    info.m_nRegionCode = 0;
}

// A chained record: the movie carried over, the links not (a copy keeps
// its own), the disc its own.
CMovieFilterInfo ChainedRecord(const CMovieFilterInfo &movie)
{
    CMovieFilterInfo record;
    // Assignment after default construction is used rather than copy construction, and the result
    // is then set to complete because each chained record is a finished disc.
    record = movie;
    record.m_nResult = resultComplete;
    return record;
}

// Adds helpers for the IMDb flow: a typed view of the kept filter, loading the movie page first,
// and following navigations in the browser's order.
class IMDbFilterTest : public SitePageTest {
protected:
    CIMDbFilter &Filter()
    {
        // The kept filter must be the IMDb one. EXPECT records a failure but lets the test go on.
        auto *filter = dynamic_cast<CIMDbFilter *>(m_filter);
        EXPECT_NE(filter, nullptr);
        return *filter;
    }

    // The movie page first, as the browser always comes to a disc section.
    void LoadMovie()
    {
        // Disc sections read the movie record already held, so tests load the movie page first and
        // require the movie-details result.
        ASSERT_TRUE(LoadFixture(kMovie, "imdb/movie.html"));
        ASSERT_EQ(m_info.m_nResult, resultMovieDetails);
    }

    // The browser after a navigation the filter or the user asked for: the
    // page completes and goes to the filter FindFilter keeps.
    bool FollowPage()
    {
        // Returns false when no navigation is pending or no page was registered for it.
        if (!m_view.FollowNavigation())
            return false;
        // FindFilter may keep, replace or drop m_filter for the new address, and it answers false
        // when no filter claims the address.
        if (!FindFilter(m_filter, m_view.GetLocationURL()))
            return false;
        const bool processed = m_filter->ProcessDocument(&m_view, m_info);
        ExpectConsistent(m_info);
        // A refused page drops the filter, so the next page starts from no filter.
        if (!processed) {
            delete m_filter;
            m_filter = nullptr;
        }
        return processed;
    }
};
} // namespace

TEST_F(IMDbFilterTest, PageKindComesFromTheAddress)
{
    // Each case gives the address, the page, whether the filter accepts it, and the result kind
    // expected.
    const struct {
        std::string url;
        const char *page;
        bool handled;
        int result;
    } cases[] = {
        {kFuzzy, "search.html", true, resultMovieList},
        {kSearch, "search.html", true, resultMovieList},
        {kTitle, "title.html", true, resultMovieList},
        {kMovie, "movie.html", true, resultMovieDetails},
        {kPlainMovie, "movie-plain.html", true, resultComplete},
        // The first rule that matches decides.
        {kSite + "Tfuzzy?x&from=Details?1", "search.html", true, resultMovieList},
        {kSite + "Details?0078748&from=DVD?", "movie.html", true, resultMovieDetails},
        // Pages of the site it does not read, and markers in the wrong case.
        {kSite + "Plot?0078748", "movie.html", false, resultNone},
        {kSite + "details?0078748", "movie.html", false, resultNone},
    };
    for (const auto &c : cases) {
        m_info.m_nResult = resultComplete; // left by the page before
        EXPECT_EQ(LoadFixture(c.url, std::string("imdb/") + c.page), c.handled) << c.url;
        EXPECT_EQ(m_info.m_nResult, c.result) << c.url;
    }
}

TEST_F(IMDbFilterTest, SearchResultsListEveryTitleLinkWithItsMoviePage)
{
    // A leftover title and an existing chain must both be cleared by a result list.
    m_info.m_strTitle = "left over";
    // The search page must unlink this chain, which the last check shows by a null link.
    m_info.m_pNextDisc = new CMovieFilterInfo;
    ASSERT_TRUE(LoadFixture(kSearch, "imdb/search.html"));

    CMovieFilterInfo expected = ResetRecord();
    expected.m_nResult = resultMovieList;
    // Quoted, unquoted and absolute addresses alike; names and paging are not titles.
    expected.m_FuzzyMatchTitles = {"Alien (1979)", "Aliens (1986)", "Alien\u00b3 (1992)", "Alien: Resurrection (1997)",
                                   "Alien Nation (1988)"};
    // URLs pair with titles by index. Each one is a Details page on the site root built from the
    // result link.
    expected.m_FuzzyMatchURLs = {kSite + "Details?0078748", kSite + "Details?0090605", kSite + "Details?0103644",
                                 kSite + "Details?0118583", kSite + "Details?Alien+Nation+(1988)"};
    EXPECT_EQ(Fields(m_info), Fields(expected));
    EXPECT_EQ(m_info.m_pNextDisc, nullptr);
}

TEST_F(IMDbFilterTest, MoviePagesAreAddressedOnTheConfiguredHost)
{
    // The configured host replaces the site's own host in every movie URL built from a result page
    // or a title page.
    GetSiteSettings().m_strIMDbHost = "127.0.0.1:8080";
    ASSERT_TRUE(LoadFixture(kFuzzy, "imdb/search.html"));
    ASSERT_EQ(m_info.m_FuzzyMatchURLs.size(), 5u);
    EXPECT_EQ(m_info.m_FuzzyMatchURLs[0], "http://127.0.0.1:8080/Details?0078748");
    ASSERT_TRUE(LoadFixture(kTitle, "imdb/title.html"));
    EXPECT_EQ(m_info.m_FuzzyMatchURLs, CStringList{"http://127.0.0.1:8080/Details?0096928"});
}

TEST_F(IMDbFilterTest, TitlePageIsAListOfItsOwnMoviePage)
{
    ASSERT_TRUE(LoadFixture(kTitle, "imdb/title.html"));
    CMovieFilterInfo expected = ResetRecord();
    expected.m_nResult = resultMovieList;
    // A title page yields one entry: its own title, pointing at the Details page with the same
    // number.
    expected.m_FuzzyMatchTitles = {"Bill & Ted's Excellent Adventure"};
    expected.m_FuzzyMatchURLs = {kSite + "Details?0096928"};
    EXPECT_EQ(Fields(m_info), Fields(expected));
}

TEST_F(IMDbFilterTest, TitleComesFromTheHeadingElseFromTheWindowTitle)
{
    // A heading is used when present, otherwise the window title. A trailing "(year)" is dropped
    // once, so "(1985)" alone leaves an empty title, and +, _ and %27 are decoded.
    const struct {
        const char *page;
        const char *title;
    } cases[] = {
        {"<TITLE>Wrong (1999)</TITLE><BODY><H1><STRONG>Brazil</STRONG> (1985)</H1>", "Brazil"},
        {"<TITLE>Brazil (1985)</TITLE><BODY><H1>Brazil</H1>", "Brazil"},
        {"<TITLE>Brazil (1985)</TITLE><BODY><H1><STRONG></STRONG>(1985)</H1>", "Brazil"},
        {"<TITLE>Brazil</TITLE><BODY>", "Brazil"},
        {"<TITLE>8 1/2 (1963) (1963)</TITLE>", "8 1/2 (1963)"},
        {"<TITLE>(1985)</TITLE>", ""},
        {"<TITLE>Brazil+Director's_Cut%27</TITLE>", "Brazil Director's Cut'"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(Load(kTitle, c.page)) << c.page;
        EXPECT_EQ(m_info.m_FuzzyMatchTitles, CStringList{c.title}) << c.page;
    }
}

TEST_F(IMDbFilterTest, MoviePageFillsTheMoviePartAndFindsTheDiscSections)
{
    // An earlier chain and a cover from elsewhere are set up; the movie page must unlink the chain
    // and replace the cover.
    CMovieFilterInfo &old = *(m_info.m_pNextDisc = new CMovieFilterInfo);
    old.m_strTitle = "an earlier chain";
    m_info.m_strCoverArtURL = "http://elsewhere/cover.jpg";
    LoadMovie();
    EXPECT_EQ(Fields(m_info), Fields(AlienMovie()));
    EXPECT_EQ(m_info.m_pNextDisc, nullptr);
}

TEST_F(IMDbFilterTest, PlainMoviePageWithoutDiscSectionsIsComplete)
{
    // No heading (window title, quotes of a series dropped), a "cast" anchor
    // outside any table, a crew heading with more behind its marker, crew
    // runs ended by another glossary link and by the end of the links, a
    // runtime without digits right after "USA:", an Amazon cover.
    ASSERT_TRUE(LoadFixture(kPlainMovie, "imdb/movie-plain.html"));
    CMovieFilterInfo expected = ResetRecord();
    expected.m_nResult = resultComplete;
    expected.m_strTitle = "Twin Peaks";
    expected.m_strYear = "1990";
    expected.m_Directors = {"David Lynch", "Mark Frost"};
    expected.m_Writers = {"David Lynch", "Mark Frost"};
    expected.m_Categories = {"Drama", "Mystery"};
    // The runtime marker is found but no digits follow "USA:", so the runtime reads 0 rather than
    // the reset -1.
    expected.m_nRuntime = 0;
    expected.m_strCoverArtURL = "http://images.amazon.com/images/P/6305428042.01.TZZZZZZZ.jpg";
    EXPECT_EQ(Fields(m_info), Fields(expected));
}

TEST_F(IMDbFilterTest, CastStepSurvivesAnAutomationError)
{
    // The "cast" anchor's fourth ancestor is a row: asking it for rows is
    // an automation error, which ends the cast and nothing else.
    const std::string page = Replace(Page("movie.html"), "<TR><TD COLSPAN=3><A NAME=\"cast\"></A>",
                                     "<TR><TD COLSPAN=3><DIV><P><A NAME=\"cast\"></A></P></DIV>");
    ASSERT_TRUE(Load(kMovie, page));
    CMovieFilterInfo expected = AlienMovie();
    // Only the cast is lost, and actors and roles are cleared together so that they stay the same
    // length.
    expected.m_Actors.clear();
    expected.m_Roles.clear();
    EXPECT_EQ(Fields(m_info), Fields(expected));
}

TEST_F(IMDbFilterTest, StudioMarkedAmericanReplacesAnEarlierOne)
{
    // The page text that marks the American company; replacing it removes the "[us]" marker.
    const std::string us = "Twentieth+Century-Fox+Film+Corporation+[us]\"";
    const struct {
        std::string page;
        const char *studio;
    } cases[] = {
        {Page("movie.html"), "Twentieth Century-Fox Film Corporation [us]"},
        // Without a company marked "[us]" the first one stays.
        {Replace(Page("movie.html"), us, "Twentieth+Century-Fox+Film+Corporation\""),
         "Brandywine Productions Ltd. [gb]"},
        // "[us]" counts only after the list marker.
        {Replace(Replace(Page("movie.html"), us, "Twentieth+Century-Fox+Film+Corporation\""),
                 "/List?production-companies=Shepperton", "/[us]/List?production-companies=Shepperton"),
         "Brandywine Productions Ltd. [gb]"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(Load(kMovie, c.page));
        EXPECT_EQ(m_info.m_strStudio, c.studio);
    }
}

TEST_F(IMDbFilterTest, ErrorPageAtAMovieAddressIsNoMovie)
{
    // An error page and another site's page at a movie address are both refused, and the record is
    // reset, leftover title included.
    for (const char *page : {"error.html", "other-site.html"}) {
        m_info.m_nResult = resultComplete;
        m_info.m_strTitle = "left over";
        EXPECT_FALSE(LoadFixture(kMovie, std::string("imdb/") + page)) << page;
        EXPECT_EQ(Fields(m_info), Fields(ResetRecord())) << page;
    }
}

TEST_F(IMDbFilterTest, GetDiscInfoNavigatesToTheChosenSection)
{
    LoadMovie();
    // Formats other than DVD and laserdisc, here 2 and -1, navigate nowhere and answer 0.
    const struct {
        int format;
        const char *url; // nullptr: no navigation, result 0
    } cases[] = {{formatDVD, "http://us.imdb.com/DVD?0078748"},
                 {formatLaserdisc, "http://us.imdb.com/Laserdisc?0078748"},
                 {2, nullptr},
                 {-1, nullptr}};
    for (const auto &c : cases) {
        m_view.m_navigations.clear();
        // static_cast lets out-of-range integers reach GetDiscInfo as Format values.
        EXPECT_EQ(Filter().GetDiscInfo(&m_view, m_info, static_cast<Format>(c.format)), c.url ? 1 : 0);
        ASSERT_EQ(m_view.m_navigations.size(), c.url ? 1u : 0u);
        if (c.url) {
            EXPECT_EQ(m_view.m_navigations[0].m_strURL, c.url);
        }
    }
    m_view.m_navigations.clear();
    // With no laserdisc link held there is nowhere to go, and a null view also answers 0 without
    // recording a navigation.
    m_info.m_strLaserdiscLink.clear();
    EXPECT_EQ(Filter().GetDiscInfo(&m_view, m_info, formatLaserdisc), 0);
    EXPECT_EQ(Filter().GetDiscInfo(nullptr, m_info, formatDVD), 0);
    EXPECT_TRUE(m_view.m_navigations.empty());
}

TEST_F(IMDbFilterTest, SectionPagesChainOneRecordPerDisc)
{
    // One case per section kind: the page, the disc type and region written to the head, the list
    // names and keys, and a function that fills the i-th chained record.
    const struct {
        const std::string &url;
        const char *page, *discType;
        std::uint8_t region;
        CStringList names, keys;
        // Captureless lambdas convert to this function pointer.
        void (*addDisc)(CMovieFilterInfo &, size_t);
    } cases[] = {
        {kDvd,
         "dvd.html",
         "DVD",
         1,
         {"Alien: 20th Anniversary Edition (Twentieth Century Fox Home Entertainment: 2000547) R1",
          "Alien (Region 2) (Twentieth Century Fox Home Entertainment: 1101451) R2",
          "Alien (Twentieth Century Fox Home Entertainment: 0891) R1"},
         {"0", "1", "2"},
         [](CMovieFilterInfo &info, size_t i) {
             AddDvd(info, kAlienDvds[i]);
             info.m_strTitle = kAlienDvds[i].title;
         }},
        {kLaserdisc,
         "laserdisc.html",
         "Laserdisc",
         0,
         {"Alien (Widescreen), Pioneer Special Editions PSE95-100, 117 minutes, List Price: US$99.95",
          "Alien (Pan & Scan), Twentieth Century Fox Video 1090-80, 117 minutes, List Price: $39.98",
          "Alien (Signature Collection), Twentieth Century Fox Home Entertainment 0891-85, 116 minutes"},
         {"L0", "L1", "L2"},
         [](CMovieFilterInfo &info, size_t i) { AddLaserdisc(info, kAlienLaserdiscs[i]); }},
    };
    for (const auto &c : cases) {
        LoadMovie();
        ASSERT_TRUE(LoadFixture(c.url, std::string("imdb/") + c.page));
        CMovieFilterInfo head = AlienMovie();
        // The head keeps the movie and the lists, and each disc's own part goes to a chained
        // record.
        head.m_nResult = resultDiscList;
        head.m_strDiscType = c.discType;
        head.m_nRegionCode = c.region;
        head.m_nRuntime = -1; // the running time goes with the disc part
        // Names combine the title, label, catalogue number and region, as in index 1, "Alien
        // (Region 2) (...: 1101451) R2". Keys are the index, with an "L" prefix for laserdiscs.
        head.m_DiscMatchNames = c.names;
        head.m_DiscMatchKeys = c.keys;
        EXPECT_EQ(Fields(m_info), Fields(head)) << c.page;

        const auto chain = Chain(m_info);
        ASSERT_EQ(chain.size(), 3u) << c.page;
        for (size_t i = 0; i < chain.size(); ++i) {
            // Each chained record is the movie with disc i overlaid and its result complete.
            CMovieFilterInfo expected = ChainedRecord(AlienMovie());
            c.addDisc(expected, i);
            EXPECT_EQ(Fields(*chain[i]), Fields(expected)) << c.page << " disc " << i;
        }

        // The page read again (the browser's refresh) starts a new chain.
        ASSERT_TRUE(LoadFixture(c.url, std::string("imdb/") + c.page));
        // Reading the page again replaces the chain rather than appending to it, so there are
        // still three records and three keys.
        EXPECT_EQ(Chain(m_info).size(), 3u);
        EXPECT_EQ(m_info.m_DiscMatchKeys.size(), 3u);
    }
}

TEST_F(IMDbFilterTest, DvdSectionTakesTheLastBoxWhenTheMovieHadNoCover)
{
    LoadMovie();
    // With the cover cleared, the DVD section supplies one from its last box image.
    m_info.m_strCoverArtURL.clear();
    ASSERT_TRUE(LoadFixture(kDvd, "imdb/dvd.html"));
    EXPECT_EQ(m_info.m_strCoverArtURL, "http://images.amazon.com/images/P/6305124417.01.MZZZZZZZ.jpg");
}

TEST_F(IMDbFilterTest, SelectDiscReadsTheChosenDiscIntoTheRecord)
{
    // An empty or non-numeric key selects index 0. An index past the list, one too large to hold,
    // or a laserdisc key on the DVD page answers 0 and leaves the record as it was.
    const struct {
        const std::string &url;
        const char *page, *key;
        int result;
        int dvd, laserdisc; // the disc read in, -1 for none: the record stays as it was
    } cases[] = {
        {kDvd, "dvd.html", "0", 1, 0, -1},
        {kDvd, "dvd.html", "1", 1, 1, -1},
        {kDvd, "dvd.html", "2", 1, 2, -1},
        {kDvd, "dvd.html", "", 1, 0, -1},
        {kDvd, "dvd.html", "x", 1, 0, -1},
        {kDvd, "dvd.html", "3", 0, -1, -1},
        {kDvd, "dvd.html", "99999999999999", 0, -1, -1},
        {kLaserdisc, "laserdisc.html", "L0", 1, -1, 0},
        {kLaserdisc, "laserdisc.html", "L1", 1, -1, 1},
        {kLaserdisc, "laserdisc.html", "L2", 1, -1, 2},
        {kLaserdisc, "laserdisc.html", "L", 1, -1, 0},
        {kLaserdisc, "laserdisc.html", "L3", 0, -1, -1},
        {kDvd, "dvd.html", "L0", 0, -1, -1},
    };
    for (const auto &c : cases) {
        LoadMovie();
        ASSERT_TRUE(LoadFixture(c.url, std::string("imdb/") + c.page));
        CMovieFilterInfo expected;
        // The expected record starts from the state after the section page. The result and both
        // links are copied by hand, since assignment is not relied on to carry them.
        expected = m_info;
        expected.m_nResult = m_info.m_nResult;
        expected.m_strDVDLink = m_info.m_strDVDLink;
        expected.m_strLaserdiscLink = m_info.m_strLaserdiscLink;
        if (c.dvd >= 0)
            AddDvd(expected, kAlienDvds[c.dvd]);
        if (c.laserdisc >= 0)
            AddLaserdisc(expected, kAlienLaserdiscs[c.laserdisc]);
        // A chosen disc makes the record complete, while a failed choice keeps the disc-list
        // result.
        if (c.dvd >= 0 || c.laserdisc >= 0)
            expected.m_nResult = resultComplete;
        EXPECT_EQ(Filter().SelectDisc(&m_view, m_info, c.key), c.result) << c.page << " " << c.key;
        EXPECT_EQ(Fields(m_info), Fields(expected)) << c.page << " " << c.key;
    }
    // The laserdisc operation itself takes the bare number.
    LoadMovie();
    ASSERT_TRUE(LoadFixture(kLaserdisc, "imdb/laserdisc.html"));
    // ProcessLaserdiscPage takes the bare index "2" and reads disc 2 into the record, but it
    // leaves the disc-list result; through SelectDisc the same disc makes the record complete.
    EXPECT_EQ(Filter().ProcessLaserdiscPage(&m_view, m_info, "2"), 1);
    EXPECT_EQ(m_info.m_strCatalogNumber, "0891");
    EXPECT_EQ(m_info.m_nResult, resultDiscList);
}

TEST_F(IMDbFilterTest, SingleDvdCompletesTheRecordAtOnce)
{
    LoadMovie();
    // A DVD section with one disc completes the record at once and still builds a one-entry list
    // and a one-record chain.
    ASSERT_TRUE(LoadFixture(kSite + "DVD?0083658", "imdb/dvd-single.html"));
    CMovieFilterInfo expected = AlienMovie();
    expected.m_nResult = resultComplete;
    expected.m_strDiscType = "DVD";
    // The disc page's company name, without its country, replaces the one from the movie page.
    expected.m_strStudio = "Twentieth Century-Fox Film Corporation";
    expected.m_strDVDStudio = "Warner Home Video";
    expected.m_strCatalogNumber = "12682";
    expected.m_nRuntime = 117;
    expected.m_dtReleaseDate = COleDateTime(1997, 3, 25);
    expected.m_fMSRP = 24.98f;
    expected.m_nRegionCode = 0;
    expected.m_DiscMatchNames = {"Blade Runner: The Director's Cut (Warner Home Video: 12682) R0"};
    expected.m_DiscMatchKeys = {"0"};
    EXPECT_EQ(Fields(m_info), Fields(expected));
    ASSERT_EQ(Chain(m_info).size(), 1u);
    EXPECT_EQ(Chain(m_info)[0]->m_strTitle, "Blade Runner: The Director's Cut");
}

TEST_F(IMDbFilterTest, DvdSectionMarkersReadFromTheirText)
{
    // One H3 section each, the section text as the page writes it.
    const struct {
        // Each case gives the section text, the field name as Fields reports it, and the value
        // expected, written as text.
        const char *section;
        const char *field;
        const char *value;
    } cases[] = {
        // Only a ">" among the five characters before "minutes" gives a number.
        {"<I>95 minutes</I>", "m_nRuntime", "95"},
        {"<I>Runtime 95 minutes</I>", "m_nRuntime", "-1"},
        {"<B>List Price:</B> about <I>$</I>19.9.5", "m_fMSRP", "0.00"},
        {"<B>List Price:</B> $1,234.50", "m_fMSRP", "1.00"},
        {"Closed Captioning: no</TD><TD>CC", "m_bClosedCaptioned", "1"},
        {"Closed Captioning: no", "m_bClosedCaptioned", "0"},
        {"CC Closed Captioning:", "m_bClosedCaptioned", "0"},
        {"<B>Released:</B> sometime", "m_dtReleaseDate", "invalid"},
        {"<B>Released:</B>3/1/2000", "m_dtReleaseDate", "null"},
        {"Chapter stops: <B>none</B> of 12", "m_nChapterStops", "12"},
        {"<A HREF=\"/Sections/DVDs/Labels/[jp]_Pony/\">Pony</A>", "m_strDVDStudio", ""},
        {"<A HREF=\"/Sections/DVDs/Labels/Criterion/\">Criterion</A> none", "m_strCatalogNumber", ""},
        {"<A HREF=\"/Sections/DVDs/Regions/300/\">300</A>", "m_nRegionCode", "1"},
    };
    // The price stops at the first character that is not part of a number, so "$1,234.50" reads
    // 1.00. CC counts only in a later cell, text that is not a date leaves the date invalid, and a
    // date directly behind the label leaves it null.
    for (const auto &c : cases) {
        LoadMovie();
        // A single heading makes a one-disc section, so the record completes at once and its
        // fields can be read directly.
        const std::string page = std::string("<BODY><H3>Disc</H3>") + c.section;
        ASSERT_TRUE(Load(kDvd, page)) << c.section;
        ASSERT_EQ(m_info.m_nResult, resultComplete) << c.section;
        const CFieldList fields = Fields(m_info);
        // Looks the field up by name in the flattened list.
        const auto field =
            std::find_if(fields.begin(), fields.end(), [&](const auto &f) { return f.first == c.field; });
        ASSERT_NE(field, fields.end()) << c.field;
        EXPECT_EQ(field->second, c.value) << c.section;
    }
}

TEST_F(IMDbFilterTest, AudioTracksFollowTheLastLanguageAndSubtitlesTheirLabel)
{
    // Without a "Subtitles:" label the audio stretch runs to the end of the
    // section, and the subtitles stay empty.
    LoadMovie();
    // One audio language link and two format lines follow the chapter stops. The section's rule
    // ends the stretch, so the line under the next heading is not taken.
    ASSERT_TRUE(Load(kDvd,
                     "<BODY><H3>Disc</H3>Chapter stops: 8<BR>Audio: <A HREF=/Sections/DVDs/Subtitles/English/>E</A>"
                     "<BR>Dolby Digital<BR>Mono<HR noShade><H3>Next</H3><BR>not this one"));
    // Two headings make two discs, so the result is a list and disc 0 must be selected before its
    // fields can be seen.
    EXPECT_EQ(m_info.m_nResult, resultDiscList);
    ASSERT_EQ(Filter().SelectDisc(&m_view, m_info, "0"), 1);
    EXPECT_EQ(m_info.m_AudioLanguages, CStringList{"English"});
    EXPECT_EQ(m_info.m_AudioFormats, (CStringList{"Dolby Digital", "Mono"}));
    EXPECT_TRUE(m_info.m_Subtitles.empty());
}

TEST_F(IMDbFilterTest, DvdSectionWithoutItsRuleEndsAtTheNextHeading)
{
    // The first edition's closing rule is missing: it does not take the
    // label, number and price of the edition under the next heading.
    LoadMovie();
    ASSERT_TRUE(Load(kDvd, "<BODY><H3>First</H3>Chapter stops: 8<H3>Second</H3>"
                           "<A HREF=/Sections/DVDs/Labels/Fox/>Fox</A> 4113<B>List Price:</B> $19.98<HR noShade>"));
    const std::vector<const CMovieFilterInfo *> chain = Chain(m_info);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->m_nChapterStops, 8);
    EXPECT_EQ(chain[0]->m_strDVDStudio, "");
    EXPECT_EQ(chain[0]->m_strCatalogNumber, "");
    EXPECT_FLOAT_EQ(chain[0]->m_fMSRP, 0.0f);
    EXPECT_EQ(chain[1]->m_strDVDStudio, "Fox");
    EXPECT_EQ(chain[1]->m_strCatalogNumber, "4113");
    EXPECT_FLOAT_EQ(chain[1]->m_fMSRP, 19.98f);
    // A disc without label or number keeps the separators in its name, giving "First (: ) R1".
    EXPECT_EQ(m_info.m_DiscMatchNames, (CStringList{"First (: ) R1", "Second (Fox: 4113) R1"}));
}

TEST_F(IMDbFilterTest, SingleLaserdiscStopsQuietlyAtATableWithoutItsRows)
{
    // The video table lacks its data row: the reading ends there, the
    // header stays, the sound table after it is not read.
    LoadMovie();
    ASSERT_TRUE(LoadFixture(kSite + "Laserdisc?0083658", "imdb/laserdisc-single.html"));
    CMovieFilterInfo expected = AlienMovie();
    expected.m_nResult = resultComplete;
    expected.m_strDiscType = "Laserdisc";
    expected.m_nRegionCode = 0;
    expected.m_strDVDStudio = "Warner Home Video";
    expected.m_strCatalogNumber = "12682";
    expected.m_nRuntime = 117;
    expected.m_fMSRP = 34.98f;
    expected.m_DiscMatchNames = {
        "Blade Runner: The Director's Cut, Warner Home Video 12682, 117 minutes List Price: $34.98"};
    expected.m_DiscMatchKeys = {"L0"};
    EXPECT_EQ(Fields(m_info), Fields(expected));
    EXPECT_EQ(Chain(m_info).size(), 1u);
}

TEST_F(IMDbFilterTest, LaserdiscHeadersNestedDeepAreReadWithoutRereadingTheirContent)
{
    // Each header table holds the next one in its cell: a header's reading
    // must not take the text of every element below it.
    const int depth = 1000;
    std::string page = "<BODY>";
    for (int i = 0; i < 7; ++i)
        page += "<TABLE><TR><TD>frame</TD></TR></TABLE>";
    for (int i = 0; i < depth; ++i)
        page += "<TABLE><TR><TD><SPAN CLASS=ch>Disc Title:</SPAN> <B>Alien</B><BR><SPAN CLASS=ch>Pioneer</SPAN> "
                "<SPAN CLASS=smalltxt>PILF-" +
                std::to_string(i) + "</SPAN><BR>";
    for (int i = 0; i < depth; ++i)
        page += "</TD></TR></TABLE>";
    LoadMovie();
    ASSERT_TRUE(Load(kLaserdisc, page));
    EXPECT_EQ(m_info.m_nResult, resultDiscList);
    ASSERT_EQ(m_info.m_DiscMatchKeys.size(), static_cast<size_t>(depth));
    const std::vector<const CMovieFilterInfo *> chain = Chain(m_info);
    ASSERT_EQ(chain.size(), static_cast<size_t>(depth));
    // A header's cell holds the headers below it, and the last one read wins.
    for (const CMovieFilterInfo *disc : {chain.front(), chain.back()}) {
        EXPECT_EQ(disc->m_strDVDStudio, "Pioneer");
        EXPECT_EQ(disc->m_strCatalogNumber, std::to_string(depth - 1));
    }
}

TEST_F(IMDbFilterTest, DiscSectionWithoutAMovieIsNotRead)
{
    for (const auto &[url, page] : {std::pair{kDvd, "imdb/dvd.html"}, std::pair{kLaserdisc, "imdb/laserdisc.html"}}) {
        // A reset record with a list result means no movie was read, so the disc sections must be
        // refused and leave no chain.
        m_info.Reset();
        m_info.m_nResult = resultMovieList;
        EXPECT_FALSE(LoadFixture(url, page)) << url;
        EXPECT_EQ(Fields(m_info), Fields(ResetRecord())) << url;
        EXPECT_EQ(m_info.m_pNextDisc, nullptr);
    }
}

TEST_F(IMDbFilterTest, NothingToReadWithoutADocument)
{
    // A fresh filter with no document behind the view: every entry point fails, and
    // ProcessDocument still resets the result.
    CIMDbFilter filter;
    m_info.m_nResult = resultComplete;
    EXPECT_FALSE(filter.ProcessDocument(&m_view, m_info));
    EXPECT_EQ(m_info.m_nResult, resultNone);
    EXPECT_FALSE(filter.ProcessDocument(nullptr, m_info));
    EXPECT_EQ(filter.SelectDisc(&m_view, m_info, "0"), 0);
    EXPECT_EQ(filter.SelectDisc(nullptr, m_info, "L0"), 0);
    EXPECT_EQ(filter.ProcessLaserdiscPage(&m_view, m_info, "0"), 0);
}

TEST(IMDbTextTest, CleanTitle)
{
    // CleanTitle turns + and _ into spaces, decodes &amp; once and cuts at "&&". It reads the two
    // digits after % as a hexadecimal code, so %41 gives A and %27 an apostrophe, and %00 ends the
    // text.
    const std::pair<std::string, std::string> cases[] = {
        {"Crocodile+Dundee_II", "Crocodile Dundee II"},
        {"Bill &amp; Ted", "Bill & Ted"},
        {"Alien&&heading=14;Alien", "Alien"},
        {"Rosemary%27s+Baby", "Rosemary's Baby"},
        {"%41%42C", "ABC"},
        // A "%" without two decimal digits stays and the scan goes on.
        {"100% Arabica", "100% Arabica"},
        {"50%2", "50%2"},
        {"%2C", "%2C"},
        {"%%27", "%'"},
        {"A%00B", "A"},
        {"&amp;amp;", "&amp;"},
        {"", ""},
    };
    // Each case is copied by value because CleanTitle edits its argument in place.
    for (auto [text, clean] : cases) {
        const std::string original = text;
        CIMDbFilter::CleanTitle(text);
        EXPECT_EQ(text, clean) << original;
    }
}

TEST(IMDbTextTest, StripTagsAndSplitLines)
{
    // StripTags removes each tag, one holding an inner <x> pair included, keeps a lone >, and
    // drops an unclosed tag through to the end.
    const std::pair<std::string, std::string> stripped[] = {
        {"<B>Deleted</B> scenes", "Deleted scenes"},
        {"a<A HREF=\"<x>\">b</A>c", "abc"},
        {"3 > 2", "3 > 2"},
        {"open <B", "open "},
    };
    for (auto [text, expected] : stripped) {
        CIMDbFilter::StripTags(text);
        EXPECT_EQ(text, expected);
    }
    // SplitLines appends each non-empty line that ends in a newline, with its leading blanks and
    // \r trimmed. Text after the last newline is dropped, and a trailing space survives, as in
    // "Trailer ".
    const std::pair<std::string, CStringList> split[] = {
        {"\nCommentary\n  \tTrailer \r\nlast", {"Commentary", "Trailer "}},
        {"one\r\n\r\n \t\ntwo\n", {"one", "two"}},
        {"no break", {}},
        {"", {}},
    };
    for (const auto &[text, lines] : split) {
        // The list starts with one entry to prove that SplitLines appends rather than replaces.
        CStringList out = {"kept"};
        CIMDbFilter::SplitLines(text, out);
        CStringList expected = {"kept"};
        expected.insert(expected.end(), lines.begin(), lines.end());
        EXPECT_EQ(out, expected) << text;
    }
}

// The browser's whole way to a DVD: search, a candidate, the movie page,
// its DVD section and the second DVD of three.
TEST_F(IMDbFilterTest, WholeChainToTheSecondOfThreeDvds)
{
    // Pages registered up front are served when the filter or the user navigates to them.
    m_view.AddPage(kMovie, Page("movie.html"));
    m_view.AddPage(kDvd, Page("dvd.html"));
    ASSERT_TRUE(LoadFixture(kSearch, "imdb/search.html"));
    ASSERT_EQ(m_info.m_nResult, resultMovieList);
    CFilter *const filter = m_filter;

    m_view.Navigate2(m_info.m_FuzzyMatchURLs[0]); // the user picks "Alien (1979)"
    ASSERT_TRUE(FollowPage());
    ASSERT_EQ(m_info.m_nResult, resultMovieDetails);
    // Asking for DVD info only queues the navigation, and FollowPage then loads the section.
    ASSERT_EQ(m_filter->GetDiscInfo(&m_view, m_info, formatDVD), 1);
    ASSERT_TRUE(FollowPage());
    ASSERT_EQ(m_info.m_nResult, resultDiscList);
    ASSERT_EQ(m_info.m_DiscMatchKeys, (CStringList{"0", "1", "2"}));
    // Key "1" selects the second DVD, index 1.
    ASSERT_EQ(m_filter->SelectDisc(&m_view, m_info, m_info.m_DiscMatchKeys[1]), 1);
    EXPECT_EQ(m_filter, filter) << "one filter for the whole way";

    CMovieFilterInfo expected = AlienMovie();
    AddDvd(expected, kAlienDvds[1]);
    expected.m_nResult = resultComplete;
    // The lists stay on the record after selection, so the expected record takes them from it.
    expected.m_DiscMatchNames = m_info.m_DiscMatchNames;
    expected.m_DiscMatchKeys = m_info.m_DiscMatchKeys;
    EXPECT_EQ(Fields(m_info), Fields(expected));
    EXPECT_EQ(Chain(m_info).size(), 3u);
}

TEST_F(IMDbFilterTest, WholeChainToTheSecondOfThreeLaserdiscs)
{
    m_view.AddPage(kMovie, Page("movie.html"));
    m_view.AddPage(kLaserdisc, Page("laserdisc.html"));
    ASSERT_TRUE(LoadFixture(kFuzzy, "imdb/search.html"));
    m_view.Navigate2(m_info.m_FuzzyMatchURLs[0]);
    ASSERT_TRUE(FollowPage());
    ASSERT_EQ(m_filter->GetDiscInfo(&m_view, m_info, formatLaserdisc), 1);
    ASSERT_TRUE(FollowPage());
    ASSERT_EQ(m_info.m_DiscMatchKeys, (CStringList{"L0", "L1", "L2"}));
    ASSERT_EQ(m_filter->SelectDisc(&m_view, m_info, m_info.m_DiscMatchKeys[1]), 1);

    CMovieFilterInfo expected = AlienMovie();
    AddLaserdisc(expected, kAlienLaserdiscs[1]);
    expected.m_nResult = resultComplete;
    expected.m_DiscMatchNames = m_info.m_DiscMatchNames;
    expected.m_DiscMatchKeys = m_info.m_DiscMatchKeys;
    EXPECT_EQ(Fields(m_info), Fields(expected));
}

// Pages of the right address with the wrong content.
class IMDbRobustnessTest : public IMDbFilterTest {
protected:
    // Loads `page` at `url` the way the browser would meet it (a disc
    // section after the movie page), then checks what the browser reads.
    void Check(const std::string &url, const std::string &page)
    {
        // Disc sections need a movie read first, so only those addresses load the movie page
        // beforehand.
        const bool discSection = url == kDvd || url == kLaserdisc;
        if (discSection)
            LoadMovie();
        m_view.LoadPage(url, page);
        ASSERT_TRUE(FindFilter(m_filter, url));
        bool processed = false;
        // No page may make the filter throw.
        ASSERT_NO_THROW(processed = m_filter->ProcessDocument(&m_view, m_info)) << url;
        if (!processed) {
            EXPECT_EQ(m_info.m_nResult, resultNone) << url;
            delete m_filter; // as the browser drops it
            m_filter = nullptr;
            return;
        }
        ExpectReadable(m_info, url);
        const auto chain = Chain(m_info);
        // Every chained record must have a key, and every key a chained record.
        EXPECT_EQ(chain.size(), m_info.m_DiscMatchKeys.size()) << url;
        if (m_info.m_nResult == resultDiscList) {
            // A section with one disc completes at once, so any disc list holds at least two
            // discs.
            EXPECT_GE(m_info.m_DiscMatchKeys.size(), 2u) << url;
        }
        for (const CMovieFilterInfo *disc : chain) {
            EXPECT_EQ(disc->m_strDiscType, m_info.m_strDiscType) << url;
            ExpectReadable(*disc, url);
        }
        if (discSection) {
            // The movie read before stays whole.
            EXPECT_EQ(m_info.m_strTitle, "Alien");
            EXPECT_EQ(m_info.m_Actors, AlienMovie().m_Actors);
            // The keys are copied because SelectDisc rewrites the record whose list the loop would
            // otherwise walk.
            for (const std::string &key : CStringList(m_info.m_DiscMatchKeys)) {
                ASSERT_NO_THROW(Filter().SelectDisc(&m_view, m_info, key)) << key;
                ExpectReadable(m_info, url);
            }
        }
    }

    // What the browser and the add operation rely on. Audio lists are
    // walked together up to the shorter one, so their lengths may differ.
    static void ExpectReadable(const CMovieFilterInfo &info, const std::string &url)
    {
        // Paired lists must stay the same length, since they are indexed together.
        EXPECT_EQ(info.m_FuzzyMatchTitles.size(), info.m_FuzzyMatchURLs.size()) << url;
        EXPECT_EQ(info.m_DiscMatchNames.size(), info.m_DiscMatchKeys.size()) << url;
        EXPECT_EQ(info.m_Actors.size(), info.m_Roles.size()) << url;
        EXPECT_GE(info.m_nResult, resultNone) << url;
        EXPECT_LE(info.m_nResult, resultComplete) << url;
        if (info.m_nResult == resultComplete || info.m_nResult == resultMovieDetails) {
            EXPECT_FALSE(info.m_strTitle.empty()) << url;
        }
    }

    // One address of each kind the filter reads.
    const std::string m_urls[5] = {kFuzzy, kTitle, kMovie, kDvd, kLaserdisc};
};

TEST_F(IMDbRobustnessTest, ErrorEmptyAndForeignPages)
{
    // Every error, empty or foreign page is tried at every address, including the laserdisc page
    // at the DVD, search and movie addresses.
    for (const std::string &page :
         {Page("error.html"), std::string(), Page("other-site.html"), Page("laserdisc.html")}) {
        for (const std::string &url : m_urls)
            Check(url, page);
    }
    // What each kind makes of the site's error page.
    ASSERT_TRUE(LoadFixture(kFuzzy, "imdb/error.html"));
    EXPECT_TRUE(m_info.m_FuzzyMatchTitles.empty());
    ASSERT_TRUE(LoadFixture(kTitle, "imdb/error.html"));
    // The title page takes the error page's window title as its single entry.
    EXPECT_EQ(m_info.m_FuzzyMatchTitles, CStringList{"IMDb: Error"});
    EXPECT_FALSE(LoadFixture(kMovie, "imdb/error.html"));
    for (const std::string &url : {kDvd, kLaserdisc}) {
        // No disc on the page: the movie is complete without one.
        LoadMovie();
        ASSERT_TRUE(LoadFixture(url, "imdb/error.html"));
        CMovieFilterInfo expected = AlienMovie();
        expected.m_nResult = resultComplete;
        expected.m_nRuntime = -1;
        expected.m_strDiscType = url == kDvd ? "DVD" : "Laserdisc";
        expected.m_nRegionCode = url == kDvd ? 1 : 0;
        EXPECT_EQ(Fields(m_info), Fields(expected)) << url;
    }
}

TEST_F(IMDbRobustnessTest, TruncatedPages)
{
    const std::pair<std::string, const char *> pages[] = {{kSearch, "search.html"},
                                                          {kTitle, "title.html"},
                                                          {kMovie, "movie.html"},
                                                          {kDvd, "dvd.html"},
                                                          {kLaserdisc, "laserdisc.html"}};
    for (const auto &[url, name] : pages) {
        const std::string page = Page(name);
        // Cuts every 61 bytes starting from empty, so some cuts end inside tags and others inside
        // text.
        for (size_t cut = 0; cut < page.size(); cut += 61)
            Check(url, page.substr(0, cut));
    }
}

TEST_F(IMDbRobustnessTest, RandomBytesAndTagSoup)
{
    // Pieces of the markers the filter reads, so the soup reaches its steps.
    static const char *const kPieces[] = {"<H3>",
                                          "</H3>",
                                          "<HR noShade>",
                                          "<TABLE>",
                                          "</TABLE>",
                                          "<TR>",
                                          "<TD>",
                                          "</TD>",
                                          "<BR>",
                                          "Disc Title:",
                                          "<SPAN CLASS=ch>",
                                          "<SPAN CLASS=smalltxt>",
                                          "</SPAN>",
                                          "List Price:",
                                          "$",
                                          "12.5",
                                          "minutes",
                                          ">",
                                          "<B>Released:</B> ",
                                          "<A HREF=/Sections/DVDs/Labels/",
                                          "<A HREF=/Sections/DVDs/Subtitles/",
                                          "/\">",
                                          "</A>",
                                          "Subtitles:",
                                          "SUPPLEMENTS",
                                          "Chapter stops:",
                                          "<H1><STRONG>",
                                          "Plot Outline",
                                          "Runtime",
                                          "USA:",
                                          "<A NAME=cast>",
                                          "<A HREF=/Glossary/D#director>",
                                          "<A HREF=/Name?x>",
                                          "[",
                                          "%4",
                                          "%27",
                                          "&&",
                                          "<IMG SRC=dd51.gif>",
                                          "<IMG ALT=THX>",
                                          "Video Information",
                                          "Sound Encoding",
                                          "NOTES",
                                          "Closed Captioning",
                                          "Sides",
                                          "(",
                                          ")",
                                          "16:9",
                                          "<A HREF=DVD?1>",
                                          "<A HREF=Laserdisc?1>",
                                          "<A HREF=Title?1>",
                                          "\r\n",
                                          " ",
                                          "7"};
    // A fixed seed gives every run the same soup and bytes, so a failure repeats.
    std::mt19937 random(20000101);
    for (int round = 0; round < 150; ++round) {
        std::string soup, bytes;
        // Each round uses up to 59 pieces and up to 399 random bytes, and both are checked at all
        // five addresses.
        const int length = static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i)
            soup += kPieces[random() % std::size(kPieces)];
        for (int i = static_cast<int>(random() % 400); i > 0; --i)
            bytes += static_cast<char>(random() % 256);
        for (const std::string &url : m_urls) {
            Check(url, soup);
            Check(url, bytes);
        }
    }
}

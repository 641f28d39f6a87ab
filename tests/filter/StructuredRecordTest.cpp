/*
 * Tests how JSON-LD blocks become PageRecords and how the structured filter uses them on a browser
 * page. ReadJsonLd adds each block to one PageRecords, which holds a movie record and a product
 * with a bar code, each behind a flag. IsoDurationMinutes and DecodeEntities are tested on their
 * own with edge cases. StructuredFilterTest runs the site filter first and then
 * TryStructuredRecord, to check when the embedded record takes over a page, merges into the record
 * the browser keeps, or changes nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SitePageRun.h"
#include "filter/Filter.h"
#include "filter/IMDbFilter.h"
#include "filter/RecordingView.h"
#include "filter/StructuredFilter.h"
#include "filter/StructuredRecord.h"

using namespace quill::structured;

namespace {

const std::string kPage = "https://www.example.org/title/tt0000001/";

// All blocks go into one PageRecords, the same way several scripts on one page would.
PageRecords Read(const std::vector<std::string> &blocks)
{
    PageRecords records;
    for (const std::string &block : blocks)
        ReadJsonLd(block, kPage, records);
    return records;
}

// An empty string or list is the expected value for a field the JSON leaves out, and a runtime of
// -1 means no duration was read.
struct MovieCase {
    const char *name;
    std::string json;
    std::string title;
    std::string year;
    int runtime;
    CStringList actors;
    CStringList writers;
    CStringList categories;
    std::string cover;
};

// A movie is found as a single object, inside a top-level array, inside @graph, under a list of
// types with a full type address, as a TVSeries, or nested under "about". In the first case only
// the Person creator becomes a writer, and "PT2H2M" gives 2×60+2 = 122 minutes.
TEST(StructuredRecord, MovieRecordsInEveryWrapping)
{
    const std::vector<MovieCase> cases = {
        {"single object, arrays of persons",
         R"({"@type":"Movie","name":"Alpha","datePublished":"1998-03-27","duration":"PT2H2M",
             "actor":[{"@type":"Person","name":"A One"},{"@type":"Person","name":"A Two"}],
             "creator":[{"@type":"Organization","url":"/company/co1/"},{"@type":"Person","name":"W One"}],
             "genre":["Drama","Crime"],"image":"/images/alpha.jpg"})",
         "Alpha",
         "1998",
         122,
         {"A One", "A Two"},
         {"W One"},
         {"Drama", "Crime"},
         "https://www.example.org/images/alpha.jpg"},
        {"top-level array, single person object, genre as text, minutes only",
         R"([{"@type":"WebSite"},{"@type":"Movie","name":"Beta","actor":{"@type":"Person","name":"B One"},
             "genre":"Comedy","duration":"PT95M","image":{"@type":"ImageObject","url":"http://img.test/b.png"}}])",
         "Beta",
         "",
         95,
         {"B One"},
         {},
         {"Comedy"},
         "http://img.test/b.png"},
        {"@graph with a typed array and a full type address",
         R"({"@context":"https://schema.org","@graph":[{"@type":"Organization","name":"Shop"},
             {"@type":["CreativeWork","http://schema.org/Movie"],"name":"Gamma","datePublished":"2001"}]})",
         "Gamma",
         "2001",
         -1,
         {},
         {},
         {},
         ""},
        {"a series, entities decoded, unknown duration",
         R"({"@type":"TVSeries","name":"Delta &amp; Sons","duration":"about two hours",
             "actor":[{"name":"D&apos;Arcy"}]})",
         "Delta & Sons",
         "",
         -1,
         {"D'Arcy"},
         {},
         {},
         ""},
        {"a video about a movie",
         R"({"@type":"VideoObject","name":"Trailer","about":{"@type":"Movie","name":"Epsilon","duration":"PT1H"}})",
         "Epsilon",
         "",
         60,
         {},
         {},
         {},
         ""},
    };
    for (const MovieCase &c : cases) {
        SCOPED_TRACE(c.name);
        const PageRecords records = Read({c.json});
        // An ASSERT returns from the whole test function, so a case with no movie stops the cases
        // after it.
        ASSERT_TRUE(records.hasMovie);
        EXPECT_EQ(records.movie.m_strTitle, c.title);
        EXPECT_EQ(records.movie.m_strYear, c.year);
        EXPECT_EQ(records.movie.m_nRuntime, c.runtime);
        EXPECT_EQ(records.movie.m_Actors, c.actors);
        EXPECT_EQ(records.movie.m_Writers, c.writers);
        EXPECT_EQ(records.movie.m_Categories, c.categories);
        EXPECT_EQ(records.movie.m_strCoverArtURL, c.cover);
    }
}

// None of these may produce a movie or a product. A movie nested 10,000 arrays deep is passed over
// even when every bracket closes, so the reader stops well before that depth.
TEST(StructuredRecord, WhatIsNoMovieIsPassedOver)
{
    const std::string deep(10000, '[');
    // The name alone is 10×1024×1024 = 10,485,760 characters.
    const std::string huge = R"({"@type":"Movie","name":")" + std::string(10 * 1024 * 1024, 'x') + R"("})";
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"malformed", R"({"@type":"Movie","name":"Cut short)"},
        {"unknown type", R"({"@type":"Recipe","name":"Soup"})"},
        {"no type", R"({"name":"Nameless"})"},
        {"a movie without a name", R"({"@type":"Movie","url":"/title/tt1/","duration":"PT1H"})"},
        {"type of the wrong kind", R"({"@type":{"Movie":1},"name":"Odd"})"},
        {"a depth of 10,000", deep + R"({"@type":"Movie","name":"Deep"})" + std::string(10000, ']')},
        {"unclosed depth", deep},
        {"a record of 10 MB", huge},
        {"not an object", R"("Movie")"},
        {"empty", ""}};
    for (const auto &[name, json] : cases) {
        SCOPED_TRACE(name);
        const PageRecords records = Read({json});
        EXPECT_FALSE(records.hasMovie);
        EXPECT_FALSE(records.hasProduct);
    }
}

// The name is trimmed and alternateName goes into the notes under a prefix. Named, decimal and hex
// entities are decoded in the description. A repeated director is listed once. Studio and country
// come from objects. "P0DT1H30M59S" gives 60+30 = 90 minutes, because the 59 seconds are dropped.
TEST(StructuredRecord, FieldsOfAFullRecord)
{
    const PageRecords records = Read({R"({"@type":"Movie","name":"  Kiss  ","alternateName":"Haven&apos;s Kiss",
        "description":"A 1920&apos;s tale in &quot;Rotterdam&quot; &#8211; &#x263A;","contentRating":"R",
        "director":[{"@type":"Person","name":"D One"},{"@type":"Person","name":"D One"}],
        "productionCompany":{"name":"Harbour Films"},"countryOfOrigin":{"@type":"Country","name":"Netherlands"},
        "duration":"P0DT1H30M59S","genre":[1,"Drama",null]})"});
    ASSERT_TRUE(records.hasMovie);
    const CMovieFilterInfo &m = records.movie;
    EXPECT_EQ(m.m_strTitle, "Kiss");
    EXPECT_EQ(m.m_strNotes, "Original title: Haven's Kiss");
    EXPECT_EQ(m.m_strSynopsis, "A 1920's tale in \"Rotterdam\" \u2013 \u263A");
    EXPECT_EQ(m.m_strRating, "R");
    EXPECT_EQ(m.m_Directors, CStringList{"D One"}); // listed once
    EXPECT_EQ(m.m_strStudio, "Harbour Films");
    EXPECT_EQ(m.m_strCountry, "Netherlands");
    EXPECT_EQ(m.m_nRuntime, 90);
    EXPECT_EQ(m.m_Categories, CStringList{"Drama"}); // a number is no genre
}

// A product counts only with a gtin code, whether gtin12 or gtin13. The price is read from an
// offers array or object, as a number or a string, and a negative price becomes -1.
TEST(StructuredRecord, ProductsWithABarCode)
{
    PageRecords records = Read({R"({"@type":"Product","name":"Disc","gtin12":"012345678905",
        "brand":"Studio Video","offers":[{"@type":"Offer","price":14.5}]})"});
    ASSERT_TRUE(records.hasProduct);
    EXPECT_EQ(records.product.gtin, "012345678905");
    EXPECT_EQ(records.product.brand, "Studio Video");
    EXPECT_DOUBLE_EQ(records.product.price, 14.5);

    records = Read({R"({"@type":"Product","name":"Lamp","brand":"Lights","offers":{"price":"9.99"}})"});
    EXPECT_FALSE(records.hasProduct) << "without a bar code it is not a disc";

    records = Read({R"({"@type":"Product","name":"Disc","gtin13":"1","offers":{"price":"-3"}})"});
    ASSERT_TRUE(records.hasProduct);
    EXPECT_EQ(records.product.price, -1);
}

// Seconds are truncated to whole minutes: "PT45M30S" gives 45, "PT5400S" gives 90, "PT1.5S" gives
// 0, and "P1DT1M" gives 1440+1 = 1441. "PT99999999H" is rejected because 99,999,999×60 =
// 5,999,999,940 does not fit in a 32-bit int.
TEST(StructuredRecord, IsoDurations)
{
    const std::vector<std::pair<const char *, int>> cases = {
        {"PT2H2M", 122}, {"PT122M", 122}, {"PT1H", 60}, {"PT45M30S", 45},   {"PT5400S", 90}, {"P1DT1M", 1441},
        {"PT1.5S", 0},   {"", -1},        {"P", -1},    {"PT", -1},         {"2H", -1},      {"PTH", -1},
        {"PT2X", -1},    {"PT2H2", -1},   {"P1H", -1},  {"PT99999999H", -1}};
    for (const auto &[text, minutes] : cases)
        EXPECT_EQ(IsoDurationMinutes(text), minutes) << text;
}

// An unknown name, a bare ampersand, an empty "&#;" and bad hex digits stay as written. "&#0;"
// becomes U+FFFD, and a semicolon that ends no entity is left as it is.
TEST(StructuredRecord, Entities)
{
    EXPECT_EQ(DecodeEntities("Tom &amp; Jerry; &lt;b&gt; &#39;x&#39; &#xe9;&eacute;"),
              "Tom & Jerry; <b> 'x' \u00e9\u00e9");
    EXPECT_EQ(DecodeEntities("&bogus; & &#; &#xZZ; &#0; &"), "&bogus; & &#; &#xZZ; \uFFFD &");
}

// The page as the browser hands it over: the site filter first, then the
// embedded records.
class StructuredFilterTest : public sitetest::SitePageTest {
protected:
    // Load reports whether a site filter read the page. TryStructuredRecord gets that result
    // together with the view and the record, and the tests show it may leave m_filter as a
    // CStructuredFilter or as null.
    bool Run(const std::string &url, const std::string &html)
    {
        const bool processed = Load(url, html);
        return TryStructuredRecord(m_filter, &m_view, m_info, processed);
    }
};

TEST_F(StructuredFilterTest, TodaysMoviePageCompletesAMovie)
{
    // No site filter reads this modern title page, so the structured filter completes the record
    // from its embedded record.
    ASSERT_TRUE(Run("https://www.imdb.com/title/tt0119448/", sitetest::ReadFixture("structured/imdb_title.html")));
    EXPECT_NE(dynamic_cast<CStructuredFilter *>(m_filter), nullptr);
    const CMovieFilterInfo &m = m_info;
    EXPECT_EQ(m.m_nResult, resultComplete);
    EXPECT_EQ(m.m_strTitle, "Kiss the Harbour");
    EXPECT_EQ(m.m_strYear, "1998");
    EXPECT_EQ(m.m_nRuntime, 122);
    EXPECT_EQ(m.m_strRating, "R");
    EXPECT_EQ(m.m_Actors, (CStringList{"Anna Vos", "Peter de Wit", "Jo Mertens"}));
    EXPECT_EQ(m.m_Directors, CStringList{"Lena Brouwer"});
    EXPECT_EQ(m.m_Writers, (CStringList{"Karel Stam", "Lena Brouwer"}));
    EXPECT_EQ(m.m_strSynopsis, "A 1920's ferry captain in \"Rotterdam\" finds love & trouble.");
    EXPECT_EQ(m.m_strCoverArtURL, "https://www.imdb.com/images/M/kiss_harbour.jpg");
    EXPECT_EQ(m_filter->GetDiscInfo(&m_view, m_info, formatDVD), 0);

    // The next page goes back to the site filters.
    ASSERT_TRUE(FindFilter(m_filter, "http://us.imdb.com/Details?0078748"));
    EXPECT_NE(dynamic_cast<CIMDbFilter *>(m_filter), nullptr);
}

TEST_F(StructuredFilterTest, APageWithoutRecordsChangesNothing)
{
    m_info.m_strTitle = "Kept";
    m_info.m_nResult = resultComplete;
    // A script that is not a JSON-LD record gives no movie. The run returns false, no filter is
    // kept, and the record keeps its title and result.
    EXPECT_FALSE(Run("http://www.example.com/", "<html><body><script>{}</script>No record</body></html>"));
    EXPECT_EQ(m_filter, nullptr);
    EXPECT_EQ(m_info.m_strTitle, "Kept");
    EXPECT_EQ(m_info.m_nResult, resultComplete);
}

TEST_F(StructuredFilterTest, TheSiteFilterKeepsThePagesItReads)
{
    // An old-shaped movie page that also carries a record: the site filter's reading stands.
    const std::string page =
        sitetest::Replace(sitetest::ReadFixture("imdb/movie-plain.html"), "</BODY>",
                          R"(<script type="application/ld+json">{"@type":"Movie","name":"Other"}</script></BODY>)");
    // The site filter read this page, so its title stands and the embedded "Other" record is
    // ignored.
    ASSERT_TRUE(Run("http://us.imdb.com/Details?0098936", page));
    EXPECT_NE(dynamic_cast<CIMDbFilter *>(m_filter), nullptr);
    EXPECT_EQ(m_info.m_strTitle, "Twin Peaks");
}

TEST_F(StructuredFilterTest, AShopProductGivesPriceAndStudio)
{
    const std::string shop = sitetest::ReadFixture("structured/shop_disc.html");
    {
        SCOPED_TRACE("on a movie read before");
        m_info.m_strTitle = "Kiss the Harbour";
        m_info.m_strStudio = "Harbour Films";
        // On an existing movie, the product adds price and brand as the disc studio and marks the
        // record complete, without changing the title or studio already read.
        ASSERT_TRUE(Run("https://shop.example.com/p/1", shop));
        EXPECT_EQ(m_info.m_strTitle, "Kiss the Harbour");
        EXPECT_EQ(m_info.m_strStudio, "Harbour Films");
        EXPECT_FLOAT_EQ(m_info.m_fMSRP, 19.99f);
        EXPECT_EQ(m_info.m_strDVDStudio, "Harbour Home Video");
        EXPECT_EQ(m_info.m_nResult, resultComplete);
    }
    {
        SCOPED_TRACE("on its own");
        // Assigning from a temporary uses move assignment, which takes the whole record, so
        // m_nResult and the links are reset as well, unlike with a copy assignment.
        m_info = CMovieFilterInfo();
        ASSERT_TRUE(Run("https://shop.example.com/p/1", shop));
        EXPECT_EQ(m_info.m_strTitle, "Kiss the Harbour");
        EXPECT_EQ(m_info.m_strEdition, "Special Edition");
    }
}

} // namespace

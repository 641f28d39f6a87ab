#include <gtest/gtest.h>

#include "filter/RecordingView.h"
#include "filter/SiteSettings.h"
#include "filter/Vendor.h"

namespace {
// Headers expected on requests that send a form body; a case with empty headers and body expects a
// plain URL navigation.
constexpr const char *kForm = "Content-type: application/x-www-form-urlencoded\n";

// Every test sees the built-in settings with local hosts and known ids.
class VendorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GetSiteSettings returns shared state, so a copy is taken before any change and restored
        // in TearDown, keeping tests from seeing each other's settings.
        saved = GetSiteSettings();
        CSiteSettings &s = GetSiteSettings();
        // Starting from defaults keeps values from earlier tests or from stored preferences out of
        // the expected URLs.
        s = CSiteSettings();
        std::size_t count = 0;
        const CSiteSettingKey *keys = SiteSettingKeys(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string key = keys[i].m_pszKey;
            if (key.size() > 4 && key.compare(key.size() - 4, 4, "host") == 0)
                s.Set(key, "127.0.0.1:" + key.substr(0, key.size() - 4));
        }
        s.m_strBigStarAffiliate = "BSA";
        s.m_strAmazonAffiliate = "AMZ";
        s.m_strDVDEmpirePartner = "EMP";
        s.m_strMovieCoversPartner = "MCP";
        s.m_strCheckOutAffiliate = "COA";
        s.m_strCheckOutOffer = "COO";
        // Click-through vendors build their search URL from this setting instead of a host,
        // appending their own fields after its query with '&'.
        s.m_strReelClickThrough = "http://127.0.0.1/reel?click=1";
        s.m_strDVDExpressClickThrough = "http://127.0.0.1/express?click=2";
    }
    void TearDown() override { GetSiteSettings() = saved; }

    CSiteSettings saved;
    // Collects the navigations that vendor calls produce; tests clear it between calls.
    CRecordingView view;
};

// One row of expected vendor data, in list order.
struct Expected {
    const char *name;
    int id;
    const char *display;
    CNavigation search; // for the title "Alien 3"
};
} // namespace

TEST_F(VendorTest, ListOrderNamesAndSearchRequests)
{
    // Ids below kFirstRetrievalVendorID belong to shops, those from 10000 up to retrieval sites
    // marked " *"; every title arrives as Alien%203.
    const Expected table[] = {
        {"Reel.com",
         1,
         "Reel.com (1/USA)",
         {"http://127.0.0.1/reel?click=1&pageid=search001&TYPE=TITLE&SUBMIT=Go&STRING=Alien%203", "", ""}},
        {"BigStar.com",
         2,
         "BigStar.com (1/USA)",
         {"http://127.0.0.1:bigstar/exp/qsearch.ffr?aff=BSA&type=title&query=Alien%203", "", ""}},
        {"Amazon.com",
         3,
         "Amazon.com (1/USA)",
         {"http://127.0.0.1:amazon/exec/obidos/external-search?mode=video&Search=Search&tag=AMZ&keyword=Alien%203", "",
          ""}},
        {"IMdb", 10000, "IMdb *", {"http://127.0.0.1:imdb/M/multi-search", kForm, "type=title&title=GO&for=Alien%203"}},
        {"DVD List",
         10001,
         "DVD List (1/USA) *",
         {"http://127.0.0.1:dvdlist/TitleResults.CFM", kForm, "DVD_List__DVD_Title=Alien%203"}},
        {"dvdfile.com",
         10002,
         "dvdfile.com (1/USA) *",
         {"http://127.0.0.1:dvdfile/disc/DVD-video/database/action.lasso", kForm,
          "-Find=Start%20Search&-DB=dvddisc.fp3&-Lay=Quick%20Report&-format=search_results.htm"
          "&-error=search_error.htm&-max=25&-lop=AND&-op=eq&Disc%20Title=Alien%203"}},
        {"Laserview",
         10003,
         "Laserview (1/USA) *",
         {"http://127.0.0.1:laserviews/bin/quickfire.cgi/listing.qft?action=whole&database=titles.qfd&match=Alien%203",
          "", ""}},
        {"DVD Express", 10, "DVD Express (1/USA)", {"http://127.0.0.1/express?click=2&q1=Alien%203", "", ""}},
        {"DVD Empire",
         10004,
         "DVD Empire (1/USA) *",
         {"http://127.0.0.1:dvdempire/Exec/search_movies.asp?partner_id=EMP&string=Alien%203", "", ""}},
        {"DVD Street",
         12,
         "DVD Street (2/UK)",
         {"http://127.0.0.1:dvdstreet/cgi-bin/search?Zone=title&queryText=Alien%203", "", ""}},
        {"DVD Zone 2",
         14,
         "DVD Zone 2 (2/Fra)",
         {"http://127.0.0.1:dvdzone2/cgis/shop/OrderMe.cgi?command=listitems&pos=0&type=search", kForm,
          "search=Alien%203"}},
        {"Cinestore",
         13,
         "Cinestore (2/Fra)",
         {"http://127.0.0.1:cinestore/cinestore/html/rechercher.php3", kForm, "dvd=dvd&la_recherche=Alien%203"}},
        {"MovieCovers",
         15,
         "MovieCovers (2/Fra)",
         {"http://127.0.0.1:moviecovers/multicrit.html?slow=1&listes=1&source=MCP&titre=Alien%203", "", ""}},
        {"CheckOut",
         16,
         "CheckOut (1/USA)",
         {"http://127.0.0.1:checkout/cgi-bin/gx.cgi/AppLogic+Search.NormalSearch?id=COA&offerid=COO&bnid=1"
          "&subid=&select=Movies&searchstr=Alien%203",
          "", ""}},
        {"DVD World",
         17,
         "DVD World (2/UK)",
         {"http://127.0.0.1:dvdworld/dvdworld.cgi", kForm,
          "searchon=title&area=normal&from=1&max=50&searchstring=Alien%203"}},
        {"DVD Matrix",
         18,
         "DVD Matrix (2/South Africa)",
         {"http://127.0.0.1:dvdmatrix/dvd/available.asp", kForm, "Select=3&DEF_Title=Title/5,0,0&Title=Alien%203"}},
        {"PompiDu",
         19,
         "PompiDu (2/Germany)",
         {"http://127.0.0.1:pompidu/frameset.CFM", kForm,
          "CAMEFROM=ldex&ARTGR=1&Submit=Submit&USER_KEYWORD=Alien%203"}},
    };
    const CVendorList &list = GetVendorList();
    // The table must match the list one-to-one in both count and order.
    ASSERT_EQ(list.size(), std::size(table));
    for (size_t i = 0; i < list.size(); ++i) {
        const Expected &e = table[i];
        EXPECT_EQ(list[i]->m_strName, e.name);
        EXPECT_EQ(list[i]->m_nID, e.id);
        EXPECT_EQ(list[i]->m_strDisplayName, e.display);
        // Retrieval sites are marked in their display name and numbered from 10000.
        const bool retrieval = std::string(e.display).ends_with(" *");
        EXPECT_EQ(retrieval, e.id >= kFirstRetrievalVendorID) << e.name;

        // Pass 0 looks up by id, pass 1 by name; both must produce the same single navigation.
        for (int byName = 0; byName < 2; ++byName) {
            view.m_navigations.clear();
            if (byName)
                SearchForMovie(&view, e.name, "Alien 3");
            else
                SearchForMovie(&view, e.id, "Alien 3");
            ASSERT_EQ(view.m_navigations.size(), 1u) << e.name;
            const CNavigation &n = view.m_navigations[0];
            EXPECT_EQ(n.m_strURL, e.search.m_strURL);
            EXPECT_EQ(n.m_strHeaders, e.search.m_strHeaders) << e.name;
            EXPECT_EQ(n.m_strBody, e.search.m_strBody);
        }
    }
}

TEST_F(VendorTest, OrderStatusRequests)
{
    // Only these vendors have an order-status page; every other vendor must produce no navigation
    // at all.
    const std::pair<const char *, CNavigation> withPage[] = {
        {"Reel.com",
         {"https://127.0.0.1:reel/reelcart/Secure/orderStatus.asp", kForm,
          "LoadMode=StatusWithoutLogin&OrderID=123-45"}},
        {"BigStar.com", {"https://127.0.0.1:bigstar/user/receipt/login.fff?aff=BSA", "", ""}},
        {"Amazon.com", {"https://127.0.0.1:amazon/exec/obidos/account-access-login2/", "", ""}},
        {"DVD Express", {"https://127.0.0.1:dvdexpress/consumer/orderstatus/default.asp", "", ""}},
        {"DVD Empire", {"http://127.0.0.1:dvdempire/Exec/Cust_Service/order_history_v3.asp", "", ""}},
    };
    for (const CVendor *vendor : GetVendorList()) {
        view.m_navigations.clear();
        // The name form with extra text and the id form with nullptr must give the same
        // navigation, so the extra argument changes nothing; only one vendor puts the order number
        // into a body.
        GetOrderStatus(&view, vendor->m_strName.c_str(), "123-45", "extra");
        GetOrderStatus(&view, vendor->m_nID, "123-45", nullptr);
        const auto found = std::find_if(std::begin(withPage), std::end(withPage),
                                        [&](const auto &p) { return vendor->m_strName == p.first; });
        if (found == std::end(withPage)) {
            EXPECT_TRUE(view.m_navigations.empty()) << vendor->m_strName;
            continue;
        }
        ASSERT_EQ(view.m_navigations.size(), 2u) << vendor->m_strName;
        for (const CNavigation &n : view.m_navigations) {
            EXPECT_EQ(n.m_strURL, found->second.m_strURL);
            EXPECT_EQ(n.m_strHeaders, found->second.m_strHeaders);
            EXPECT_EQ(n.m_strBody, found->second.m_strBody);
        }
    }
}

TEST_F(VendorTest, LookupTrimsAndIgnoresUnknownVendors)
{
    // The vendor name matches regardless of case, and the title is trimmed of spaces and the tab
    // before encoding; apostrophe and parentheses stay unescaped.
    SearchForMovie(&view, "dvd empire", " it's (1999)\t");
    ASSERT_EQ(view.m_navigations.size(), 1u);
    EXPECT_TRUE(view.m_navigations[0].m_strURL.ends_with("string=it's%20(1999)"));

    view.m_navigations.clear();
    // Id 11 is absent from the list; an unknown name, a vendor without an order page, an unknown
    // id and a null view each add nothing.
    SearchForMovie(&view, 11, "Alien");
    SearchForMovie(&view, "No Such Shop", "Alien");
    GetOrderStatus(&view, "IMdb", "1", "");
    GetOrderStatus(&view, 99, "1", "");
    SearchForMovie(nullptr, 1, "Alien"); // no view: nothing to do
    EXPECT_TRUE(view.m_navigations.empty());

    std::string prompt = "untouched";
    // No vendor asks for extra order data, and a false answer leaves the prompt string unchanged.
    EXPECT_FALSE(NeedDataForOrderStatus("Reel.com", prompt));
    EXPECT_FALSE(NeedDataForOrderStatus(1, prompt));
    EXPECT_FALSE(NeedDataForOrderStatus("nobody", prompt));
    EXPECT_EQ(prompt, "untouched");
}

TEST_F(VendorTest, IdentifiersAndOrderNumbersCannotAddQueryFields)
{
    // Partner ids and order numbers are percent-encoded, so their '&' and '=' cannot start new
    // query or form fields.
    GetSiteSettings().m_strDVDEmpirePartner = "a&b=c";
    SearchForMovie(&view, "DVD Empire", "x");
    GetOrderStatus(&view, "Reel.com", "1&Admin=1", nullptr);
    ASSERT_EQ(view.m_navigations.size(), 2u);
    EXPECT_EQ(view.m_navigations[0].m_strURL,
              "http://127.0.0.1:dvdempire/Exec/search_movies.asp?partner_id=a%26b%3dc&string=x");
    EXPECT_EQ(view.m_navigations[1].m_strBody, "LoadMode=StatusWithoutLogin&OrderID=1%26Admin%3d1");
}

TEST_F(VendorTest, SitesThatStillAnswerAreSearchedOverHttpsUnlessTheHostIsThisMachine)
{
    // With public host names the first four vendors in the loop switch to https, while the list
    // site stays on http.
    GetSiteSettings().m_strIMDbHost = "www.imdb.com";
    GetSiteSettings().m_strAmazonHost = "www.amazon.com";
    GetSiteSettings().m_strDVDEmpireHost = "www.dvdempire.com";
    GetSiteSettings().m_strMovieCoversHost = "www.moviecovers.com";
    GetSiteSettings().m_strDVDListHost = "www.thedvdlist.com";
    for (const char *vendor : {"IMdb", "Amazon.com", "DVD Empire", "MovieCovers", "DVD List"})
        SearchForMovie(&view, vendor, "x");
    // A host naming this machine keeps http even for a vendor that would otherwise use https.
    GetSiteSettings().m_strIMDbHost = "localhost:8080";
    SearchForMovie(&view, "IMdb", "x");
    // One navigation per call, in call order, matching the prefixes below.
    ASSERT_EQ(view.m_navigations.size(), 6u);
    const char *starts[] = {"https://www.imdb.com/",        "https://www.amazon.com/",    "https://www.dvdempire.com/",
                            "https://www.moviecovers.com/", "http://www.thedvdlist.com/", "http://localhost:8080/"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(view.m_navigations[i].m_strURL.rfind(starts[i], 0), 0u) << view.m_navigations[i].m_strURL;
}

TEST(SiteSettings, KeysReadAndWriteTheirMembers)
{
    CSiteSettings s;
    std::size_t count = 0;
    // SiteSettingKeys returns the table and writes its length into count.
    const CSiteSettingKey *keys = SiteSettingKeys(count);
    ASSERT_GT(count, 0u);
    for (std::size_t i = 0; i < count; ++i) {
        // Each value is built from its key, so a member shared by two keys would read back the
        // wrong value.
        const std::string value = std::string("v") + keys[i].m_pszKey;
        EXPECT_TRUE(s.Set(keys[i].m_pszKey, value));
        std::string back;
        EXPECT_TRUE(s.Get(keys[i].m_pszKey, back));
        EXPECT_EQ(back, value);
        // Compares every earlier key's member pointer, so any two keys sharing one member fail.
        for (std::size_t j = 0; j < i; ++j) // no two keys share a member
            EXPECT_NE(keys[i].m_pMember, keys[j].m_pMember) << keys[i].m_pszKey;
    }
    std::string ignored;
    // An unknown key is refused in both directions rather than ignored.
    EXPECT_FALSE(s.Set("nosuchkey", "x"));
    EXPECT_FALSE(s.Get("nosuchkey", ignored));
    // The default fragment is kept when the object is freshly constructed.
    EXPECT_EQ(CSiteSettings().m_strIMDbFragment, ".imdb.com/");
}

/*
 * Builds one fixed table of vendor sites and sends a view to their search or order-status pages.
 * Each CListedVendor keeps a function that turns the site settings plus an encoded title into a
 * GET or a form POST, and may keep a second one for order status. GetVendorList exposes the static
 * table once as a vector of pointers. FindVendor scans that vector by number or by name. The
 * exported free functions look a vendor up, clean their text arguments and forward to the vendor's
 * virtual methods; when no vendor is found they do nothing.
 */
#include "filter/Vendor.h"

#include <iterator>

#include "filter/HtmlView.h"
#include "filter/SiteSettings.h"
#include "filter/TextUtil.h"

namespace {
// A GET leaves headers and body empty; Post fills both, and Send passes all three to Navigate2
// unchanged.
struct Request {
    std::string url;
    std::string headers;
    std::string body;
};

// Identifiers come from the settings: encode them so that none can add
// fields of its own to the query.
std::string Id(const std::string &value)
{
    // `encoded` is EncodeURI's output buffer; whatever EncodeURI returns becomes the returned
    // string.
    std::string encoded;
    return EncodeURI(value.c_str(), encoded);
}

std::string Http(const std::string &host) { return CSiteSettings::BaseAddress(host); }
std::string Https(const std::string &host) { return CSiteSettings::SecureBaseAddress(host); }
// The sites that still answer serve their searches over https; a server of
// this machine (a test's) has no certificate and keeps http.
bool IsLocalHost(const std::string &host)
{
    return host.rfind("127.", 0) == 0 || host.rfind("localhost", 0) == 0 || host.rfind("[::1]", 0) == 0;
}
std::string Web(const std::string &host) { return IsLocalHost(host) ? Http(host) : Https(host); }

Request Get(std::string url) { return {std::move(url), {}, {}}; }
// Only a POST carries the form header, so the site reads the body as form fields.
Request Post(std::string url, std::string body) { return {std::move(url), CHtmlView::kFormHeader, std::move(body)}; }

// Builds the search request from the settings and the encoded title.
using SearchRequest = Request (*)(const CSiteSettings &s, const std::string &title);
// Builds the order-status request from the settings and the order number.
using OrderRequest = Request (*)(const CSiteSettings &s, const std::string &order);

class CListedVendor : public CVendor {
public:
    // Without an order builder (the default), GetOrderStatus falls back to the base class, which
    // does nothing.
    CListedVendor(const char *name, const char *displayName, int id, SearchRequest search, OrderRequest order = nullptr)
        : CVendor(name, displayName, id), m_search(search), m_order(order)
    {
    }

    // The title arrives already trimmed from the free SearchForMovie. It is encoded here once, so
    // each search builder can append `t` to its query or form body as it is.
    void SearchTitle(CHtmlView *view, const std::string &title) override
    {
        if (!view)
            return;
        std::string encoded;
        Send(view, m_search(GetSiteSettings(), EncodeURI(title.c_str(), encoded)));
    }

    void GetOrderStatus(CHtmlView *view, const std::string &orderNumber, const char *extraData) override
    {
        // A missing builder or a null view both end in the base behaviour, which opens nothing.
        if (!m_order || !view) {
            CVendor::GetOrderStatus(view, orderNumber, extraData);
            return;
        }
        // The order number is passed raw; only a builder that puts it in the request encodes it,
        // as Reel.com does through Id.
        Send(view, m_order(GetSiteSettings(), orderNumber));
    }

private:
    // Callers check that the view is non-null first, because Send dereferences it.
    static void Send(CHtmlView *view, const Request &request)
    {
        view->Navigate2(request.url, request.headers, request.body);
    }

    SearchRequest m_search;
    OrderRequest m_order;
};

// Built on first use, so no other static object can see them half made.
CListedVendor *ListedVendors(std::size_t &count)
{
    // The array order is the order GetVendorList reports. Numbers from kFirstRetrievalVendorID
    // (10000) upward mark information sites; the rest are shops. The numbers are not sorted, and a
    // lookup by number returns the first entry that matches.
    static CListedVendor vendors[] = {
        CListedVendor(
            "Reel.com", "Reel.com (1/USA)", 1,
            [](const CSiteSettings &s, const std::string &t) {
                // The click-through setting is used as a whole address that already carries a
                // query, so further fields are joined with '&'.
                return Get(s.m_strReelClickThrough + "&pageid=search001&TYPE=TITLE&SUBMIT=Go&STRING=" + t);
            },
            [](const CSiteSettings &s, const std::string &order) {
                // The number is encoded so that it cannot add form fields of its own.
                return Post(Https(s.m_strReelHost) + "reelcart/Secure/orderStatus.asp",
                            "LoadMode=StatusWithoutLogin&OrderID=" + Id(order));
            }),
        CListedVendor(
            "BigStar.com", "BigStar.com (1/USA)", 2,
            [](const CSiteSettings &s, const std::string &t) {
                return Get(Http(s.m_strBigStarHost) + "exp/qsearch.ffr?aff=" + Id(s.m_strBigStarAffiliate) +
                           "&type=title&query=" + t);
            },
            [](const CSiteSettings &s, const std::string &) {
                // This builder ignores the order number and opens the site's receipt login page
                // instead. DVD Express and DVD Empire likewise open a fixed order page.
                return Get(Https(s.m_strBigStarHost) + "user/receipt/login.fff?aff=" + Id(s.m_strBigStarAffiliate));
            }),
        CListedVendor(
            "Amazon.com", "Amazon.com (1/USA)", 3,
            [](const CSiteSettings &s, const std::string &t) {
                // Web switches to http only for a local host, so a test server on this machine can
                // stand in for the site.
                return Get(Web(s.m_strAmazonHost) + "exec/obidos/external-search?mode=video&Search=Search&tag=" +
                           Id(s.m_strAmazonAffiliate) + "&keyword=" + t);
            },
            [](const CSiteSettings &s, const std::string &) {
                return Get(Https(s.m_strAmazonHost) + "exec/obidos/account-access-login2/");
            }),
        CListedVendor("IMdb", "IMdb *", 10000,
                      [](const CSiteSettings &s, const std::string &t) {
                          // Entries built with only a search function get no order-status page at
                          // all.
                          return Post(Web(s.m_strIMDbHost) + "M/multi-search", "type=title&title=GO&for=" + t);
                      }),
        CListedVendor("DVD List", "DVD List (1/USA) *", 10001,
                      [](const CSiteSettings &s, const std::string &t) {
                          return Post(Http(s.m_strDVDListHost) + "TitleResults.CFM", "DVD_List__DVD_Title=" + t);
                      }),
        CListedVendor("dvdfile.com", "dvdfile.com (1/USA) *", 10002,
                      [](const CSiteSettings &s, const std::string &t) {
                          return Post(Http(s.m_strDVDFileHost) + "disc/DVD-video/database/action.lasso",
                                      "-Find=Start%20Search&-DB=dvddisc.fp3&-Lay=Quick%20Report"
                                      "&-format=search_results.htm&-error=search_error.htm&-max=25"
                                      "&-lop=AND&-op=eq&Disc%20Title=" +
                                          t);
                      }),
        CListedVendor("Laserview", "Laserview (1/USA) *", 10003,
                      [](const CSiteSettings &s, const std::string &t) {
                          return Get(Http(s.m_strLaserviewsHost) +
                                     "bin/quickfire.cgi/listing.qft?action=whole&database=titles.qfd&match=" + t);
                      }),
        CListedVendor(
            "DVD Express", "DVD Express (1/USA)", 10,
            [](const CSiteSettings &s, const std::string &t) {
                // The same click-through form is used as for Reel.com: a full address, with the
                // query appended after '&'.
                return Get(s.m_strDVDExpressClickThrough + "&q1=" + t);
            },
            [](const CSiteSettings &s, const std::string &) {
                return Get(Https(s.m_strDVDExpressHost) + "consumer/orderstatus/default.asp");
            }),
        CListedVendor(
            "DVD Empire", "DVD Empire (1/USA) *", 10004,
            [](const CSiteSettings &s, const std::string &t) {
                return Get(Web(s.m_strDVDEmpireHost) +
                           "Exec/search_movies.asp?partner_id=" + Id(s.m_strDVDEmpirePartner) + "&string=" + t);
            },
            [](const CSiteSettings &s, const std::string &) {
                return Get(Web(s.m_strDVDEmpireHost) + "Exec/Cust_Service/order_history_v3.asp");
            }),
        CListedVendor("DVD Street", "DVD Street (2/UK)", 12,
                      [](const CSiteSettings &s, const std::string &t) {
                          return Get(Http(s.m_strDVDStreetHost) + "cgi-bin/search?Zone=title&queryText=" + t);
                      }),
        CListedVendor("DVD Zone 2", "DVD Zone 2 (2/Fra)", 14,
                      [](const CSiteSettings &s, const std::string &t) {
                          return Post(Http(s.m_strDVDZone2Host) +
                                          "cgis/shop/OrderMe.cgi?command=listitems&pos=0&type=search",
                                      "search=" + t);
                      }),
        CListedVendor("Cinestore", "Cinestore (2/Fra)", 13,
                      [](const CSiteSettings &s, const std::string &t) {
                          return Post(Http(s.m_strCinestoreHost) + "cinestore/html/rechercher.php3",
                                      "dvd=dvd&la_recherche=" + t);
                      }),
        CListedVendor("MovieCovers", "MovieCovers (2/Fra)", 15,
                      [](const CSiteSettings &s, const std::string &t) {
                          return Get(Web(s.m_strMovieCoversHost) + "multicrit.html?slow=1&listes=1&source=" +
                                     Id(s.m_strMovieCoversPartner) + "&titre=" + t);
                      }),
        CListedVendor("CheckOut", "CheckOut (1/USA)", 16,
                      [](const CSiteSettings &s, const std::string &t) {
                          return Get(Http(s.m_strCheckOutHost) + "cgi-bin/gx.cgi/AppLogic+Search.NormalSearch?id=" +
                                     Id(s.m_strCheckOutAffiliate) + "&offerid=" + Id(s.m_strCheckOutOffer) +
                                     "&bnid=1&subid=&select=Movies&searchstr=" + t);
                      }),
        CListedVendor("DVD World", "DVD World (2/UK)", 17,
                      [](const CSiteSettings &s, const std::string &t) {
                          return Post(Http(s.m_strDVDWorldHost) + "dvdworld.cgi",
                                      "searchon=title&area=normal&from=1&max=50&searchstring=" + t);
                      }),
        CListedVendor("DVD Matrix", "DVD Matrix (2/South Africa)", 18,
                      [](const CSiteSettings &s, const std::string &t) {
                          return Post(Http(s.m_strDVDMatrixHost) + "dvd/available.asp",
                                      "Select=3&DEF_Title=Title/5,0,0&Title=" + t);
                      }),
        CListedVendor("PompiDu", "PompiDu (2/Germany)", 19,
                      [](const CSiteSettings &s, const std::string &t) {
                          return Post(Http(s.m_strPompiDuHost) + "frameset.CFM",
                                      "CAMEFROM=ldex&ARTGR=1&Submit=Submit&USER_KEYWORD=" + t);
                      }),
    };
    // The count is the array's own length, so adding an entry above needs no other change here.
    count = std::size(vendors);
    return vendors;
}

// A null title becomes empty before trimming, so SearchTitle always receives a string.
std::string TrimmedTitle(const char *title) { return quilltext::Trim(title ? title : ""); }
} // namespace

CVendor::CVendor(const char *name, const char *displayName, int id)
    : m_strName(name), m_strDisplayName(displayName), m_nID(id)
{
}

// The destructor is defined here, out of line, after the header declared it virtual.
CVendor::~CVendor() = default;

// The default opens nothing; CListedVendor overrides it when it has an order builder.
void CVendor::GetOrderStatus(CHtmlView *, const std::string &, const char *) {}

// The default asks for no extra data. No vendor in this table overrides it, so for every known
// vendor the exported query gives false.
bool CVendor::NeedDataForOrderStatus(std::string &) { return false; }

const CVendorList &GetVendorList()
{
    // The lambda runs once, on first call. The pointers lead into the function-local static array,
    // which no one deletes, so they remain valid for as long as the code is loaded.
    static const CVendorList list = [] {
        std::size_t count = 0;
        CListedVendor *listed = ListedVendors(count);
        CVendorList vendors;
        for (std::size_t i = 0; i < count; ++i)
            vendors.push_back(&listed[i]);
        return vendors;
    }();
    return list;
}

CVendor *FindVendor(int vendorID)
{
    // A linear scan that returns the first vendor whose number matches.
    for (CVendor *vendor : GetVendorList())
        if (vendor->m_nID == vendorID)
            return vendor;
    return nullptr;
}

CVendor *FindVendor(const char *vendorName)
{
    // A null name gives null straight away instead of being compared.
    if (!vendorName)
        return nullptr;
    for (CVendor *vendor : GetVendorList())
        if (quilltext::EqualsNoCase(vendor->m_strName, vendorName))
            return vendor;
    return nullptr;
}

namespace {
// A null vendor (unknown number or name) makes the search a no-op.
void Search(CVendor *vendor, CHtmlView *view, const char *title)
{
    if (vendor)
        vendor->SearchTitle(view, TrimmedTitle(title));
}

void OrderStatus(CVendor *vendor, CHtmlView *view, const char *orderNumber, const char *extraData)
{
    if (vendor)
        vendor->GetOrderStatus(view, orderNumber ? orderNumber : "", extraData);
}

// Short-circuit evaluation gives false for an unknown vendor without calling it, so the prompt
// stays untouched.
bool NeedData(CVendor *vendor, std::string &prompt) { return vendor && vendor->NeedDataForOrderStatus(prompt); }
} // namespace

// Each exported overload resolves the vendor by number or by name, then shares its helper with the
// other overload.
void SearchForMovie(CHtmlView *view, int vendorID, const char *title) { Search(FindVendor(vendorID), view, title); }

void SearchForMovie(CHtmlView *view, const char *vendorName, const char *title)
{
    Search(FindVendor(vendorName), view, title);
}

void GetOrderStatus(CHtmlView *view, int vendorID, const char *orderNumber, const char *extraData)
{
    OrderStatus(FindVendor(vendorID), view, orderNumber, extraData);
}

void GetOrderStatus(CHtmlView *view, const char *vendorName, const char *orderNumber, const char *extraData)
{
    OrderStatus(FindVendor(vendorName), view, orderNumber, extraData);
}

bool NeedDataForOrderStatus(int vendorID, std::string &prompt) { return NeedData(FindVendor(vendorID), prompt); }

bool NeedDataForOrderStatus(const char *vendorName, std::string &prompt)
{
    return NeedData(FindVendor(vendorName), prompt);
}

// Where the sites live: the host fragments by which the filters recognise
// their pages, the hosts the vendor requests go to, and the affiliate,
// partner and offer identifiers and click-through addresses the shops want.
// The program loads and saves every entry of SiteSettingKeys() in its
// settings group "1.0"; tests point the hosts at 127.0.0.1.
#pragma once

#include <cstddef>
#include <string>

#include "filter/QuillFilterApi.h"

struct QUILLFILTER_API CSiteSettings {
    // Host fragments ("." domain "/"): an address belongs to a filter's site
    // when it contains the fragment. An empty fragment matches nothing.
    std::string m_strIMDbFragment = ".imdb.com/";
    std::string m_strDVDListFragment = ".thedvdlist.com/";
    std::string m_strLaserviewsFragment = ".laserviews.com/";
    std::string m_strDVDFileFragment = ".dvdfile.com/";
    // Numeric address of dvdfile.com's disc database server (no scheme, no
    // port); its pages are recognised by it as well. Empty: not used.
    std::string m_strDVDFileServer;
    std::string m_strDVDEmpireFragment = ".dvdempire.com/";

    // Hosts of the requests (host or host:port, no scheme): the program
    // chooses the scheme, the secure one for the order-status pages.
    std::string m_strIMDbHost = "us.imdb.com";
    std::string m_strDVDListHost = "www.thedvdlist.com";
    std::string m_strLaserviewsHost = "www.laserviews.com";
    std::string m_strDVDFileHost = "www.dvdfile.com"; // the disc database server
    std::string m_strDVDEmpireHost = "www.dvdempire.com";
    std::string m_strReelHost = "www.reel.com";
    std::string m_strBigStarHost = "www.bigstar.com";
    std::string m_strAmazonHost = "www.amazon.com";
    std::string m_strAmazonImageHost = "images.amazon.com"; // cover images on IMDb pages
    std::string m_strDVDExpressHost = "www.dvdexpress.com";
    std::string m_strDVDStreetHost = "www.dvdstreet.co.uk";
    std::string m_strDVDZone2Host = "www.dvdzone2.com";
    std::string m_strCinestoreHost = "www.cinestore.com";
    std::string m_strMovieCoversHost = "www.moviecovers.com";
    std::string m_strCheckOutHost = "www.checkout.com";
    std::string m_strDVDWorldHost = "www.dvdworld.co.uk";
    std::string m_strDVDMatrixHost = "www.dvdmatrix.co.za";
    std::string m_strPompiDuHost = "www.pompidu.de";

    // Shop identifiers put into the search queries. Empty until the user
    // has an account with the shop.
    std::string m_strBigStarAffiliate;
    std::string m_strAmazonAffiliate;
    std::string m_strDVDEmpirePartner;
    std::string m_strMovieCoversPartner;
    std::string m_strCheckOutAffiliate;
    std::string m_strCheckOutOffer;

    // Full click-through addresses; the search appends its fixed query tail
    // and the title.
    std::string m_strReelClickThrough = "http://www.reel.com/reel.asp?node=search";
    std::string m_strDVDExpressClickThrough = "http://www.dvdexpress.com/search/results.asp?mode=title";

    // "http://" + host + "/": the base address filters build site addresses on.
    static std::string BaseAddress(const std::string &host) { return "http://" + host + "/"; }
    static std::string SecureBaseAddress(const std::string &host) { return "https://" + host + "/"; }

    // Reads and changes an entry by its settings key; false for an unknown key.
    bool Get(const std::string &key, std::string &value) const;
    bool Set(const std::string &key, const std::string &value);
};

// One entry of the settings store: its key and the member it fills. The
// built-in defaults are those of a default-constructed CSiteSettings.
struct CSiteSettingKey {
    const char *m_pszKey;
    std::string CSiteSettings::*m_pMember;
};

// All entries, in a fixed order, for loading and saving.
QUILLFILTER_API const CSiteSettingKey *SiteSettingKeys(std::size_t &count);

// The settings the filters and vendors use. The program fills it at start-up.
QUILLFILTER_API CSiteSettings &GetSiteSettings();

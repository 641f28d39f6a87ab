// dvdfile.com's DVD database: search results and disc detail pages, served
// by a database server known by host name or by its numeric address.
#pragma once

#include "filter/Filter.h"

class QUILLFILTER_API CDVDFileFilter : public CFilter {
public:
    // Whether the address is of this site, by the settings; FindFilter asks
    // this without making a filter.
    static bool IsSiteAddress(const std::string &url);

    bool IsSiteURL(const std::string &url) override { return IsSiteAddress(url); }
    bool ProcessDocument(CHtmlView *view, CMovieFilterInfo &info) override;
};

// Laserviews: a list of coming releases and one catalogue page per disc.
#pragma once

#include "filter/Filter.h"

class QUILLFILTER_API CLaserviewsFilter : public CFilter {
public:
    // Whether the address is of this site, by the settings; FindFilter asks
    // this without making a filter.
    static bool IsSiteAddress(const std::string &url);

    bool IsSiteURL(const std::string &url) override { return IsSiteAddress(url); }
    bool ProcessDocument(CHtmlView *view, CMovieFilterInfo &info) override;
};

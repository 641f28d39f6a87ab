// The DVD List: a list of titles and one detail page per disc.
#pragma once

#include "filter/Filter.h"

class QUILLFILTER_API CDVDListFilter : public CFilter {
public:
    // Whether the address is of this site, by the settings; FindFilter asks
    // this without making a filter.
    static bool IsSiteAddress(const std::string &url);

    bool IsSiteURL(const std::string &url) override { return IsSiteAddress(url); }
    bool ProcessDocument(CHtmlView *view, CMovieFilterInfo &info) override;
};

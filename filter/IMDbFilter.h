// IMDb, the Internet Movie Database: search results, movie pages and the
// site's DVD and laserdisc sections, several pages per movie.
#pragma once

#include "filter/Filter.h"

class QUILLFILTER_API CIMDbFilter : public CFilter {
public:
    // Whether the address is of this site, by the settings; FindFilter asks
    // this without making a filter.
    static bool IsSiteAddress(const std::string &url);

    bool IsSiteURL(const std::string &url) override { return IsSiteAddress(url); }
    bool ProcessDocument(CHtmlView *view, CMovieFilterInfo &info) override;
    int GetDiscInfo(CHtmlView *view, CMovieFilterInfo &info, Format format) override;
    int SelectDisc(CHtmlView *view, CMovieFilterInfo &info, const std::string &key) override;
};

#include "filter/LaserviewsFilter.h"

#include "filter/SiteSettings.h"

bool CLaserviewsFilter::IsSiteAddress(const std::string &url)
{
    return HasHostFragment(url, GetSiteSettings().m_strLaserviewsFragment);
}

bool CLaserviewsFilter::ProcessDocument(CHtmlView *, CMovieFilterInfo &info)
{
    // not yet read: site pages come with the site filters
    info.m_nResult = resultNone;
    return false;
}

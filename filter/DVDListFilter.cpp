#include "filter/DVDListFilter.h"

#include "filter/SiteSettings.h"

bool CDVDListFilter::IsSiteAddress(const std::string &url)
{
    return HasHostFragment(url, GetSiteSettings().m_strDVDListFragment);
}

bool CDVDListFilter::ProcessDocument(CHtmlView *, CMovieFilterInfo &info)
{
    // not yet read: site pages come with the site filters
    info.m_nResult = resultNone;
    return false;
}

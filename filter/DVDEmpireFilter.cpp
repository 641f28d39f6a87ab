#include "filter/DVDEmpireFilter.h"

#include "filter/SiteSettings.h"

bool CDVDEmpireFilter::IsSiteAddress(const std::string &url)
{
    return HasHostFragment(url, GetSiteSettings().m_strDVDEmpireFragment);
}

bool CDVDEmpireFilter::ProcessDocument(CHtmlView *, CMovieFilterInfo &info)
{
    // not yet read: site pages come with the site filters
    info.m_nResult = resultNone;
    return false;
}

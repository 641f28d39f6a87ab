#include "filter/DVDFileFilter.h"

#include "filter/SiteSettings.h"

bool CDVDFileFilter::IsSiteAddress(const std::string &url)
{
    const CSiteSettings &settings = GetSiteSettings();
    return HasHostFragment(url, settings.m_strDVDFileFragment) || HasServerAddress(url, settings.m_strDVDFileServer);
}

bool CDVDFileFilter::ProcessDocument(CHtmlView *, CMovieFilterInfo &info)
{
    // not yet read: site pages come with the site filters
    info.m_nResult = resultNone;
    return false;
}

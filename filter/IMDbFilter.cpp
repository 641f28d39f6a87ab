#include "filter/IMDbFilter.h"

#include "filter/SiteSettings.h"

bool CIMDbFilter::IsSiteAddress(const std::string &url)
{
    return HasHostFragment(url, GetSiteSettings().m_strIMDbFragment);
}

bool CIMDbFilter::ProcessDocument(CHtmlView *, CMovieFilterInfo &info)
{
    // not yet read: site pages come with the site filters
    info.m_nResult = resultNone;
    return false;
}

int CIMDbFilter::GetDiscInfo(CHtmlView *, CMovieFilterInfo &, Format)
{
    // not yet read: site pages come with the site filters
    return 0;
}

int CIMDbFilter::SelectDisc(CHtmlView *, CMovieFilterInfo &, const std::string &)
{
    // not yet read: site pages come with the site filters
    return 0;
}

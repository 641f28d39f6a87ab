/*
 * Maps each settings key to a pointer to the CSiteSettings member it fills. Get and Set can then
 * read or write any entry by name through one table lookup. The same table lists every entry in a
 * fixed order for loading and saving. GetSiteSettings hands out the single instance the filters
 * share.
 */
#include "filter/SiteSettings.h"

#include <iterator>

namespace {
// Keys are lower case and matched exactly, so "IMDbHost" is an unknown key. The order here is the
// order SiteSettingKeys reports.
const CSiteSettingKey kSiteSettingKeys[] = {
    {"imdbfragment", &CSiteSettings::m_strIMDbFragment},
    {"dvdlistfragment", &CSiteSettings::m_strDVDListFragment},
    {"laserviewsfragment", &CSiteSettings::m_strLaserviewsFragment},
    {"dvdfilefragment", &CSiteSettings::m_strDVDFileFragment},
    {"dvdfileserver", &CSiteSettings::m_strDVDFileServer},
    {"dvdempirefragment", &CSiteSettings::m_strDVDEmpireFragment},
    {"imdbhost", &CSiteSettings::m_strIMDbHost},
    {"dvdlisthost", &CSiteSettings::m_strDVDListHost},
    {"laserviewshost", &CSiteSettings::m_strLaserviewsHost},
    {"dvdfilehost", &CSiteSettings::m_strDVDFileHost},
    {"dvdempirehost", &CSiteSettings::m_strDVDEmpireHost},
    {"reelhost", &CSiteSettings::m_strReelHost},
    {"bigstarhost", &CSiteSettings::m_strBigStarHost},
    {"amazonhost", &CSiteSettings::m_strAmazonHost},
    {"amazonimagehost", &CSiteSettings::m_strAmazonImageHost},
    {"dvdexpresshost", &CSiteSettings::m_strDVDExpressHost},
    {"dvdstreethost", &CSiteSettings::m_strDVDStreetHost},
    {"dvdzone2host", &CSiteSettings::m_strDVDZone2Host},
    {"cinestorehost", &CSiteSettings::m_strCinestoreHost},
    {"moviecovershost", &CSiteSettings::m_strMovieCoversHost},
    {"checkouthost", &CSiteSettings::m_strCheckOutHost},
    {"dvdworldhost", &CSiteSettings::m_strDVDWorldHost},
    {"dvdmatrixhost", &CSiteSettings::m_strDVDMatrixHost},
    {"pompiduhost", &CSiteSettings::m_strPompiDuHost},
    {"bigstaraffiliate", &CSiteSettings::m_strBigStarAffiliate},
    {"amazonaffiliate", &CSiteSettings::m_strAmazonAffiliate},
    {"dvdempirepartner", &CSiteSettings::m_strDVDEmpirePartner},
    {"moviecoverspartner", &CSiteSettings::m_strMovieCoversPartner},
    {"checkoutaffiliate", &CSiteSettings::m_strCheckOutAffiliate},
    {"checkoutoffer", &CSiteSettings::m_strCheckOutOffer},
    {"reelclickthrough", &CSiteSettings::m_strReelClickThrough},
    {"dvdexpressclickthrough", &CSiteSettings::m_strDVDExpressClickThrough},
};

// A linear search over the table. With the keys all distinct, the first match is the only one;
// null for an unknown key.
const CSiteSettingKey *FindKey(const std::string &key)
{
    for (const CSiteSettingKey &entry : kSiteSettingKeys)
        if (key == entry.m_pszKey)
            return &entry;
    return nullptr;
}
} // namespace

bool CSiteSettings::Get(const std::string &key, std::string &value) const
{
    const CSiteSettingKey *entry = FindKey(key);
    if (!entry)
        return false;
    // Reads, through the pointer-to-member, the field of this object that the entry names.
    value = this->*(entry->m_pMember);
    return true;
}

bool CSiteSettings::Set(const std::string &key, const std::string &value)
{
    const CSiteSettingKey *entry = FindKey(key);
    if (!entry)
        return false;
    // Writes only this object's field; the shared settings change only when Set is called on the
    // object GetSiteSettings returns.
    this->*(entry->m_pMember) = value;
    return true;
}

const CSiteSettingKey *SiteSettingKeys(std::size_t &count)
{
    // The count comes from the array itself, so a new table entry needs no other change to be
    // loaded and saved.
    count = std::size(kSiteSettingKeys);
    return kSiteSettingKeys;
}

CSiteSettings &GetSiteSettings()
{
    // A function-local static: built on the first call and then the same object for every caller
    // for the rest of the run.
    static CSiteSettings settings;
    return settings;
}

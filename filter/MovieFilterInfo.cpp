#include "filter/MovieFilterInfo.h"

#include <cstdio>
#include <type_traits>
#include <utility>

namespace {
// Every member except the result, the two detail links and the chain, which
// copy and move treat differently. A const source copies, an rvalue moves.
template <class Target, class Source>
void TransferContent(Target &d, Source &&s)
{
    auto take = [](auto &&member) -> decltype(auto) {
        if constexpr (std::is_rvalue_reference_v<Source &&>)
            return std::move(member);
        else
            return static_cast<const std::remove_reference_t<decltype(member)> &>(member);
    };
    d.m_FuzzyMatchTitles = take(s.m_FuzzyMatchTitles);
    d.m_FuzzyMatchURLs = take(s.m_FuzzyMatchURLs);
    d.m_DiscMatchNames = take(s.m_DiscMatchNames);
    d.m_DiscMatchKeys = take(s.m_DiscMatchKeys);
    d.m_strTitle = take(s.m_strTitle);
    d.m_bAnamorphic = s.m_bAnamorphic;
    d.m_strAspectRatio = take(s.m_strAspectRatio);
    d.m_strAltAspectRatio = take(s.m_strAltAspectRatio);
    d.m_AudioFormats = take(s.m_AudioFormats);
    d.m_AudioLanguages = take(s.m_AudioLanguages);
    d.m_Actors = take(s.m_Actors);
    d.m_Roles = take(s.m_Roles);
    d.m_Categories = take(s.m_Categories);
    d.m_bColor = s.m_bColor;
    d.m_strCountry = take(s.m_strCountry);
    d.m_nChapterStops = s.m_nChapterStops;
    d.m_Cinematographers = take(s.m_Cinematographers);
    d.m_bClosedCaptioned = s.m_bClosedCaptioned;
    d.m_Composers = take(s.m_Composers);
    d.m_strCoverArtURL = take(s.m_strCoverArtURL);
    d.m_Directors = take(s.m_Directors);
    d.m_nDiscCount = s.m_nDiscCount;
    d.m_strDiscFormat = take(s.m_strDiscFormat);
    d.m_strDVDStudio = take(s.m_strDVDStudio);
    d.m_strEdition = take(s.m_strEdition);
    d.m_Features = take(s.m_Features);
    d.m_strDiscType = take(s.m_strDiscType);
    d.m_strISBN = take(s.m_strISBN);
    d.m_strLanguage = take(s.m_strLanguage);
    d.m_strNotes = take(s.m_strNotes);
    d.m_fMSRP = s.m_fMSRP;
    d.m_Producers = take(s.m_Producers);
    d.m_strRating = take(s.m_strRating);
    d.m_nRegionCode = s.m_nRegionCode;
    d.m_dtReleaseDate = s.m_dtReleaseDate;
    d.m_nRuntime = s.m_nRuntime;
    d.m_strStudio = take(s.m_strStudio);
    d.m_strCatalogNumber = take(s.m_strCatalogNumber);
    d.m_Subtitles = take(s.m_Subtitles);
    d.m_strSynopsis = take(s.m_strSynopsis);
    d.m_bTHX = s.m_bTHX;
    d.m_strVideoFormat = take(s.m_strVideoFormat);
    d.m_Writers = take(s.m_Writers);
    d.m_strYear = take(s.m_strYear);
    d.m_fPurchasePrice = s.m_fPurchasePrice;
    d.m_dtPurchaseDate = s.m_dtPurchaseDate;
    d.m_strPurchasePlace = take(s.m_strPurchasePlace);
    d.m_bOrdered = s.m_bOrdered;
    d.m_bWishlist = s.m_bWishlist;
    d.m_bOwned = s.m_bOwned;
}
} // namespace

CMovieFilterInfo::CMovieFilterInfo()
    : m_nResult(resultNone), m_bAnamorphic(false), m_bColor(true), m_nChapterStops(-1),
      m_bClosedCaptioned(false), m_nDiscCount(1), m_fMSRP(0.0f), m_nRegionCode(1),
      m_dtReleaseDate(0.0), m_nRuntime(-1), m_bTHX(false), m_pNextDisc(nullptr),
      m_fPurchasePrice(0.0f), m_dtPurchaseDate(0.0), m_bOrdered(false), m_bWishlist(false),
      m_bOwned(false)
{
}

CMovieFilterInfo::CMovieFilterInfo(const CMovieFilterInfo &src) : CMovieFilterInfo()
{
    TransferContent(*this, src);
}

CMovieFilterInfo::CMovieFilterInfo(CMovieFilterInfo &&src) noexcept : CMovieFilterInfo()
{
    MoveFrom(src);
}

CMovieFilterInfo::~CMovieFilterInfo()
{
    DeleteChain(m_pNextDisc);
}

CMovieFilterInfo &CMovieFilterInfo::operator=(const CMovieFilterInfo &src)
{
    if (this == &src)
        return *this;
    // The source may itself sit in this record's chain: let go of the chain
    // only once the copy is made.
    CMovieFilterInfo *oldChain = m_pNextDisc;
    m_pNextDisc = nullptr;
    TransferContent(*this, src);
    DeleteChain(oldChain);
    return *this;
}

CMovieFilterInfo &CMovieFilterInfo::operator=(CMovieFilterInfo &&src) noexcept
{
    if (this == &src)
        return *this;
    CMovieFilterInfo *oldChain = m_pNextDisc;
    m_pNextDisc = nullptr;
    MoveFrom(src);
    DeleteChain(oldChain);
    return *this;
}

void CMovieFilterInfo::MoveFrom(CMovieFilterInfo &src) noexcept
{
    TransferContent(*this, std::move(src));
    m_nResult = src.m_nResult;
    m_strDVDLink = std::move(src.m_strDVDLink);
    m_strLaserdiscLink = std::move(src.m_strLaserdiscLink);
    m_pNextDisc = src.m_pNextDisc;
    src.m_pNextDisc = nullptr;
}

void CMovieFilterInfo::DeleteChain(CMovieFilterInfo *first) noexcept
{
    // One link at a time, so a long chain does not recurse through destructors.
    while (first) {
        CMovieFilterInfo *next = first->m_pNextDisc;
        first->m_pNextDisc = nullptr;
        delete first;
        first = next;
    }
}

void CMovieFilterInfo::ResetMovieInfo()
{
    m_Actors.clear();
    m_Roles.clear();
    m_Categories.clear();
    m_Cinematographers.clear();
    m_strCountry.clear();
    m_bColor = true;
    m_Directors.clear();
    m_strLanguage.clear();
    m_Producers.clear();
    m_strRating.clear();
    m_strStudio.clear();
    m_strTitle.clear();
    m_FuzzyMatchTitles.clear();
    m_FuzzyMatchURLs.clear();
    m_Writers.clear();
    m_strYear.clear();
    m_strSynopsis.clear();
    m_Composers.clear();
}

void CMovieFilterInfo::ResetDiscInfo()
{
    m_nChapterStops = -1;
    m_nRuntime = -1;
    m_fMSRP = 0.0f;
    m_nRegionCode = 1;
    m_nDiscCount = 1;
    m_bTHX = false;
    m_bClosedCaptioned = false;
    m_bAnamorphic = false;
    m_bOrdered = false;
    m_bWishlist = false;
    m_bOwned = false;
    m_fPurchasePrice = 0.0f;
    m_dtReleaseDate.SetStatus(COleDateTime::null);
    m_dtPurchaseDate.SetStatus(COleDateTime::null);
    m_strAspectRatio.clear();
    m_strAltAspectRatio.clear();
    m_AudioFormats.clear();
    m_AudioLanguages.clear();
    m_strDiscFormat.clear();
    m_DiscMatchNames.clear();
    m_DiscMatchKeys.clear();
    m_strDVDStudio.clear();
    m_strEdition.clear();
    m_Features.clear();
    m_strDiscType.clear();
    m_strNotes.clear();
    m_strISBN.clear();
    m_strCatalogNumber.clear();
    m_Subtitles.clear();
    m_strVideoFormat.clear();
    m_strPurchasePlace.clear();
}

void CMovieFilterInfo::Reset()
{
    m_nResult = resultNone;
    ResetMovieInfo();
    ResetDiscInfo();
    m_strCoverArtURL.clear();
    m_strDVDLink.clear();
    m_strLaserdiscLink.clear();
    m_bOrdered = false;
    m_bWishlist = false;
    m_bOwned = false;
    DeleteChain(m_pNextDisc);
    m_pNextDisc = nullptr;
}

namespace {
class FieldWriter {
public:
    explicit FieldWriter(CFieldList &out) : m_out(out) {}
    void operator()(const char *name, const std::string &text) { m_out.emplace_back(name, text); }
    void operator()(const char *name, const CStringList &list)
    {
        for (size_t i = 0; i < list.size(); ++i)
            m_out.emplace_back(std::string(name) + "[" + std::to_string(i) + "]", list[i]);
    }
    void operator()(const char *name, int value) { m_out.emplace_back(name, std::to_string(value)); }
    void operator()(const char *name, bool value) { m_out.emplace_back(name, value ? "1" : "0"); }
    void operator()(const char *name, float value)
    {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
        m_out.emplace_back(name, buf);
    }
    void operator()(const char *name, const COleDateTime &date)
    {
        switch (date.GetStatus()) {
        case COleDateTime::null: m_out.emplace_back(name, "null"); break;
        case COleDateTime::invalid: m_out.emplace_back(name, "invalid"); break;
        default: m_out.emplace_back(name, date.ToIsoText()); break;
        }
    }

private:
    CFieldList &m_out;
};
} // namespace

CFieldList DescribeFields(const CMovieFilterInfo &info)
{
    CFieldList fields;
    FieldWriter put(fields);
#define QUILL_FIELD(member) put(#member, info.member)
    QUILL_FIELD(m_nResult);
    QUILL_FIELD(m_FuzzyMatchTitles);
    QUILL_FIELD(m_FuzzyMatchURLs);
    QUILL_FIELD(m_DiscMatchNames);
    QUILL_FIELD(m_DiscMatchKeys);
    QUILL_FIELD(m_strTitle);
    QUILL_FIELD(m_bAnamorphic);
    QUILL_FIELD(m_strAspectRatio);
    QUILL_FIELD(m_strAltAspectRatio);
    QUILL_FIELD(m_AudioFormats);
    QUILL_FIELD(m_AudioLanguages);
    QUILL_FIELD(m_Actors);
    QUILL_FIELD(m_Roles);
    QUILL_FIELD(m_Categories);
    QUILL_FIELD(m_bColor);
    QUILL_FIELD(m_strCountry);
    QUILL_FIELD(m_nChapterStops);
    QUILL_FIELD(m_Cinematographers);
    QUILL_FIELD(m_bClosedCaptioned);
    QUILL_FIELD(m_Composers);
    QUILL_FIELD(m_strCoverArtURL);
    QUILL_FIELD(m_Directors);
    QUILL_FIELD(m_nDiscCount);
    QUILL_FIELD(m_strDiscFormat);
    QUILL_FIELD(m_strDVDStudio);
    QUILL_FIELD(m_strEdition);
    QUILL_FIELD(m_Features);
    QUILL_FIELD(m_strDiscType);
    QUILL_FIELD(m_strISBN);
    QUILL_FIELD(m_strLanguage);
    QUILL_FIELD(m_strNotes);
    QUILL_FIELD(m_fMSRP);
    QUILL_FIELD(m_Producers);
    QUILL_FIELD(m_strRating);
    put("m_nRegionCode", static_cast<int>(info.m_nRegionCode));
    QUILL_FIELD(m_dtReleaseDate);
    QUILL_FIELD(m_nRuntime);
    QUILL_FIELD(m_strStudio);
    QUILL_FIELD(m_strCatalogNumber);
    QUILL_FIELD(m_Subtitles);
    QUILL_FIELD(m_strSynopsis);
    QUILL_FIELD(m_bTHX);
    QUILL_FIELD(m_strVideoFormat);
    QUILL_FIELD(m_Writers);
    QUILL_FIELD(m_strYear);
    QUILL_FIELD(m_strDVDLink);
    QUILL_FIELD(m_strLaserdiscLink);
    QUILL_FIELD(m_fPurchasePrice);
    QUILL_FIELD(m_dtPurchaseDate);
    QUILL_FIELD(m_strPurchasePlace);
    QUILL_FIELD(m_bOrdered);
    QUILL_FIELD(m_bWishlist);
    QUILL_FIELD(m_bOwned);
#undef QUILL_FIELD
    return fields;
}

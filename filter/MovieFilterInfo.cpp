/*
 * Implements the copy, move, reset and teardown rules of the movie record, and turns a record into
 * named text fields. One member list drives both the member-wise transfer used by copies and moves
 * and the field listing. A member added to the class must also be added to that list, or copies
 * will drop it and the listing will omit it. A record owns the records chained behind it through
 * m_pNextDisc. Copies never carry that chain, moves hand it over, and the destructor, the
 * assignments and Reset free a dropped chain link by link.
 */
#include "filter/MovieFilterInfo.h"

#include <cstdio>
#include <type_traits>
#include <utility>

namespace {
// Every member but the chain, in declaration order. Copies leave the KEPT
// ones to the target; the description lists both kinds.
#define QUILL_RECORD_MEMBERS(COPIED, KEPT)                                                                             \
    KEPT(m_nResult)                                                                                                    \
    COPIED(m_FuzzyMatchTitles)                                                                                         \
    COPIED(m_FuzzyMatchURLs)                                                                                           \
    COPIED(m_DiscMatchNames)                                                                                           \
    COPIED(m_DiscMatchKeys)                                                                                            \
    COPIED(m_strTitle)                                                                                                 \
    COPIED(m_bAnamorphic)                                                                                              \
    COPIED(m_strAspectRatio)                                                                                           \
    COPIED(m_strAltAspectRatio)                                                                                        \
    COPIED(m_AudioFormats)                                                                                             \
    COPIED(m_AudioLanguages)                                                                                           \
    COPIED(m_Actors)                                                                                                   \
    COPIED(m_Roles)                                                                                                    \
    COPIED(m_Categories)                                                                                               \
    COPIED(m_bColor)                                                                                                   \
    COPIED(m_strCountry)                                                                                               \
    COPIED(m_nChapterStops)                                                                                            \
    COPIED(m_Cinematographers)                                                                                         \
    COPIED(m_bClosedCaptioned)                                                                                         \
    COPIED(m_Composers)                                                                                                \
    COPIED(m_strCoverArtURL)                                                                                           \
    COPIED(m_Directors)                                                                                                \
    COPIED(m_nDiscCount)                                                                                               \
    COPIED(m_strDiscFormat)                                                                                            \
    COPIED(m_strDVDStudio)                                                                                             \
    COPIED(m_strEdition)                                                                                               \
    COPIED(m_Features)                                                                                                 \
    COPIED(m_strDiscType)                                                                                              \
    COPIED(m_strISBN)                                                                                                  \
    COPIED(m_strLanguage)                                                                                              \
    COPIED(m_strNotes)                                                                                                 \
    COPIED(m_fMSRP)                                                                                                    \
    COPIED(m_Producers)                                                                                                \
    COPIED(m_strRating)                                                                                                \
    COPIED(m_nRegionCode)                                                                                              \
    COPIED(m_dtReleaseDate)                                                                                            \
    COPIED(m_nRuntime)                                                                                                 \
    COPIED(m_strStudio)                                                                                                \
    COPIED(m_strCatalogNumber)                                                                                         \
    COPIED(m_Subtitles)                                                                                                \
    COPIED(m_strSynopsis)                                                                                              \
    COPIED(m_bTHX)                                                                                                     \
    COPIED(m_strVideoFormat)                                                                                           \
    COPIED(m_Writers)                                                                                                  \
    COPIED(m_strYear)                                                                                                  \
    KEPT(m_strDVDLink)                                                                                                 \
    KEPT(m_strLaserdiscLink)                                                                                           \
    COPIED(m_fPurchasePrice)                                                                                           \
    COPIED(m_dtPurchaseDate)                                                                                           \
    COPIED(m_strPurchasePlace)                                                                                         \
    COPIED(m_bOrdered)                                                                                                 \
    COPIED(m_bWishlist)                                                                                                \
    COPIED(m_bOwned)

// A const source copies, an rvalue moves.
template <class Target, class Source>
void TransferContent(Target &d, Source &&s)
{
    // For a moved-from source the lambda yields an rvalue reference, so each assignment below
    // moves. Otherwise it yields a const reference, so the copy path never modifies the source.
    auto take = [](auto &&member) -> decltype(auto) {
        // For std::move(src) the Source type is deduced as the plain class, so Source&& is an
        // rvalue reference. For a const lvalue it is deduced as const CMovieFilterInfo&, which
        // collapses to an lvalue reference.
        if constexpr (std::is_rvalue_reference_v<Source &&>)
            return std::move(member);
        else
            return static_cast<const std::remove_reference_t<decltype(member)> &>(member);
    };
#define QUILL_COPY(member) d.member = take(s.member);
// Expands to nothing, so m_nResult and the two detail links keep whatever the target already held.
#define QUILL_KEEP(member)
    QUILL_RECORD_MEMBERS(QUILL_COPY, QUILL_KEEP)
#undef QUILL_COPY
#undef QUILL_KEEP
}
} // namespace

// These defaults mark a field as not given: -1 for chapter stops and runtime, a disc count and
// region of 1, and color on. The two dates start as day 0 with valid status.
CMovieFilterInfo::CMovieFilterInfo()
    : m_nResult(resultNone),
      m_bAnamorphic(false),
      m_bColor(true),
      m_nChapterStops(-1),
      m_bClosedCaptioned(false),
      m_nDiscCount(1),
      m_fMSRP(0.0f),
      m_nRegionCode(1),
      m_dtReleaseDate(0.0),
      m_nRuntime(-1),
      m_bTHX(false),
      m_pNextDisc(nullptr),
      m_fPurchasePrice(0.0f),
      m_dtPurchaseDate(0.0),
      m_bOrdered(false),
      m_bWishlist(false),
      m_bOwned(false)
{
}

// Delegating to the default constructor gives the kept members (result and detail links) their
// defaults and leaves the chain empty before the other members are copied over.
CMovieFilterInfo::CMovieFilterInfo(const CMovieFilterInfo &src) : CMovieFilterInfo() { TransferContent(*this, src); }

// The target starts with a null chain, which MoveFrom relies on, since MoveFrom overwrites
// m_pNextDisc without freeing it.
CMovieFilterInfo::CMovieFilterInfo(CMovieFilterInfo &&src) noexcept : CMovieFilterInfo() { MoveFrom(src); }

// Frees every record chained behind this one.
CMovieFilterInfo::~CMovieFilterInfo() { DeleteChain(m_pNextDisc); }

CMovieFilterInfo &CMovieFilterInfo::operator=(const CMovieFilterInfo &src)
{
    // Self-assignment leaves the record, chain included, untouched; past this point the target
    // always ends with no chain.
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
    // Without this check, the chain would be detached, MoveFrom would find the source's link
    // already null, and the old chain would then be freed.
    if (this == &src)
        return *this;
    CMovieFilterInfo *oldChain = m_pNextDisc;
    m_pNextDisc = nullptr;
    // MoveFrom takes src's chain and nulls src's own link. If src is itself a link of the old
    // chain, DeleteChain below stops at src, and the records behind src stay with this record.
    MoveFrom(src);
    DeleteChain(oldChain);
    return *this;
}

// Moves the listed members first, then the three kept ones, then the chain. The caller must
// already have freed or saved this record's own chain, since m_pNextDisc is overwritten. src ends
// with no chain, so its destructor frees nothing it gave away.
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
        // Cutting the link first keeps the destructor's own DeleteChain from freeing the rest of
        // the chain, which the loop would then free a second time.
        first->m_pNextDisc = nullptr;
        delete first;
        first = next;
    }
}

// Clears what describes the movie itself, including the candidate movie lists. Disc fields,
// result, detail links, cover art and chain are left as they are. m_bColor returns to its
// constructor default of true rather than false.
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

// Puts the disc and purchase fields back to their constructor defaults, and clears the disc
// candidate lists but not the movie ones. The two dates differ from a fresh record: only their
// status changes, and their day values stay as they were.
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
    // After this, DescribeFields lists the date as "null", whereas a freshly constructed record
    // lists it as "1899-12-30".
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

// Returns the record to its empty state: movie and disc parts, result, cover art, detail links,
// and the chain, which is freed here.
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
    // DeleteChain does not clear the pointer it is given, so the null assignment below keeps the
    // destructor from freeing the same records again.
    DeleteChain(m_pNextDisc);
    m_pNextDisc = nullptr;
}

namespace {
// Appends one or more (name, text) pairs per call. The member's type picks the overload, and with
// it the text form.
class FieldWriter {
public:
    explicit FieldWriter(CFieldList &out) : m_out(out) {}
    void operator()(const char *name, const std::string &text) { m_out.emplace_back(name, text); }
    void operator()(const char *name, const CStringList &list)
    {
        // An empty list adds no entry; three actors give "m_Actors[0]" through "m_Actors[2]".
        for (size_t i = 0; i < list.size(); ++i)
            m_out.emplace_back(std::string(name) + "[" + std::to_string(i) + "]", list[i]);
    }
    void operator()(const char *name, int value) { m_out.emplace_back(name, std::to_string(value)); }
    // Routed through the int form, so a struck-out region lists as "255".
    void operator()(const char *name, std::uint8_t value) { (*this)(name, static_cast<int>(value)); }
    void operator()(const char *name, bool value) { m_out.emplace_back(name, value ? "1" : "0"); }
    void operator()(const char *name, float value)
    {
        char buf[64];
        // Rounded to two decimals: 19.999f lists as "20.00", and 0 as "0.00".
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
        m_out.emplace_back(name, buf);
    }
    void operator()(const char *name, const COleDateTime &date)
    {
        // Any status other than null and invalid is valid. ToIsoText then gives the date, or empty
        // text for a value beyond Split's range.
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

// Both macro arguments are the same writer, so kept and copied members alike are listed in
// declaration order. m_pNextDisc is not in the member list, so no chained record is described.
CFieldList DescribeFields(const CMovieFilterInfo &info)
{
    CFieldList fields;
    FieldWriter put(fields);
#define QUILL_FIELD(member) put(#member, info.member);
    QUILL_RECORD_MEMBERS(QUILL_FIELD, QUILL_FIELD)
#undef QUILL_FIELD
    return fields;
}
#undef QUILL_RECORD_MEMBERS

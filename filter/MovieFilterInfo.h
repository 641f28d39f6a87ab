// The record in which everything known about a movie and one disc of it
// travels: filled by the site filters, the wizard and the text import, shown
// by the browser and the consultation queue, and written into the collection.
// The program reads and writes the members directly, so their order and types
// are the one declaration both sides compile.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "filter/OleDateTime.h"
#include "filter/QuillFilterApi.h"

// Outcome of a filter's last parse, kept in m_nResult.
enum FilterResult : int {
    resultNone = 0,         // not a page the filter understands
    resultMovieList = 1,    // candidates in m_FuzzyMatchTitles / m_FuzzyMatchURLs
    resultMovieDetails = 2, // movie page read; fetch the disc page with GetDiscInfo
    resultDiscList = 3,     // candidates in m_DiscMatchNames / m_DiscMatchKeys, one chained record each
    resultComplete = 4      // movie and disc complete
};

// Which disc page GetDiscInfo fetches; callers use 2 for none.
// A fixed underlying type, so that the 2 of "no disc page" is a value it can hold.
enum Format : int { formatDVD = 0, formatLaserdisc = 1 };

class QUILLFILTER_API CMovieFilterInfo {
public:
    CMovieFilterInfo();
    // A copy follows the assignment rules below: it never shares the source's
    // chain and starts with its own (empty) result and detail links.
    CMovieFilterInfo(const CMovieFilterInfo &src);
    // A move hands the whole record over, disc chain, result and links included.
    CMovieFilterInfo(CMovieFilterInfo &&src) noexcept;
    virtual ~CMovieFilterInfo();

    // Copies everything except m_nResult, m_strDVDLink and m_strLaserdiscLink,
    // which keep the target's values; the target ends with no chain.
    CMovieFilterInfo &operator=(const CMovieFilterInfo &src);
    CMovieFilterInfo &operator=(CMovieFilterInfo &&src) noexcept;

    void Reset();
    void ResetMovieInfo();
    void ResetDiscInfo();

    int m_nResult;                  // FilterResult
    CStringList m_FuzzyMatchTitles; // candidate movies: display texts
    CStringList m_FuzzyMatchURLs;   // ... and their page addresses
    CStringList m_DiscMatchNames;   // candidate discs: display texts
    CStringList m_DiscMatchKeys;    // ... and the keys handed back to SelectDisc
    std::string m_strTitle;
    bool m_bAnamorphic;
    std::string m_strAspectRatio;
    std::string m_strAltAspectRatio;
    CStringList m_AudioFormats; // parallel to m_AudioLanguages
    CStringList m_AudioLanguages;
    CStringList m_Actors;
    CStringList m_Roles; // parallel to m_Actors; may be shorter
    CStringList m_Categories;
    bool m_bColor;
    std::string m_strCountry;
    int m_nChapterStops; // -1: not given
    CStringList m_Cinematographers;
    bool m_bClosedCaptioned;
    CStringList m_Composers;
    std::string m_strCoverArtURL;
    CStringList m_Directors;
    int m_nDiscCount;
    std::string m_strDiscFormat;
    std::string m_strDVDStudio;
    std::string m_strEdition;
    CStringList m_Features;
    std::string m_strDiscType; // "DVD" or "Laserdisc"
    std::string m_strISBN;
    std::string m_strLanguage;
    std::string m_strNotes;
    float m_fMSRP;
    CStringList m_Producers;
    std::string m_strRating;
    std::uint8_t m_nRegionCode; // 0 laserdisc, 255 struck out by the user
    COleDateTime m_dtReleaseDate;
    int m_nRuntime; // minutes; -1: not given
    std::string m_strStudio;
    std::string m_strCatalogNumber;
    CStringList m_Subtitles;
    std::string m_strSynopsis;
    bool m_bTHX;
    std::string m_strVideoFormat;
    CStringList m_Writers;
    std::string m_strYear;
    std::string m_strDVDLink;
    std::string m_strLaserdiscLink;
    CMovieFilterInfo *m_pNextDisc; // owned: the rest of the disc chain
    float m_fPurchasePrice;
    COleDateTime m_dtPurchaseDate;
    std::string m_strPurchasePlace;
    bool m_bOrdered;
    bool m_bWishlist;
    bool m_bOwned;

private:
    void CopyFrom(const CMovieFilterInfo &src);
    void MoveFrom(CMovieFilterInfo &src) noexcept;
    static void DeleteChain(CMovieFilterInfo *first) noexcept;
};

// Every member of one record (the chain aside) in declaration order as
// (member name, value text): numbers, flags and dates always, texts even when
// empty, and one entry "name[i]" per list item. Money shows two decimals, a
// date its ISO text or "null"/"invalid".
using CFieldList = std::vector<std::pair<std::string, std::string>>;
QUILLFILTER_API CFieldList DescribeFields(const CMovieFilterInfo &info);

/*
 * Turns a retrieved movie record into the rows of a review tree and applies the user's choices
 * back to it. RecordTreeItems gives one row per RecordField with its caption and its values as
 * text, and no values when the field was not found. StrikeOutUnticked resets unticked fields to
 * the same absent markers that Values reads. ApplyNewDiscStatus and DropUnfetchedCover then settle
 * the new disc's status and cover art.
 */
#include "shell/RetrievalRecord.h"

#include <cstdio>

#include "db/CoverCache.h"

namespace quill {

namespace {

// Indexed by RecordField, so the order must follow the enum's. Sizing the array by
// kRecordFieldCount makes the compiler reject more captions than fields.
const char *const kCaptions[kRecordFieldCount] = {"Title",
                                                  "Cover Art",
                                                  "Director",
                                                  "Studio",
                                                  "Year",
                                                  "Category",
                                                  "Cast",
                                                  "Cinematography",
                                                  "Producers",
                                                  "Writers",
                                                  "Composers",
                                                  "Rating",
                                                  "Runtime",
                                                  "Country",
                                                  "Language",
                                                  "Region Code",
                                                  "Synopsis",
                                                  "DVD Studio",
                                                  "Edition",
                                                  "Video Format",
                                                  "Aspect Ratio",
                                                  "Alternate Aspect Ratio",
                                                  "MSRP",
                                                  "Release Date",
                                                  "Audio",
                                                  "Subtitles",
                                                  "Disc Count",
                                                  "Disc Format",
                                                  "Chapter Stops",
                                                  "Features",
                                                  "Notes",
                                                  "Closed captioned",
                                                  "Anamorphically enhanced",
                                                  "Catalog Number",
                                                  "ISBN"};

// An empty string counts as not found, so the row shows no value rather than an empty one.
std::vector<std::string> Text(const std::string &text)
{
    return text.empty() ? std::vector<std::string>() : std::vector<std::string>{text};
}

// Each numeric field has its own absent marker, so the caller decides given: -1 for runtime, disc
// count and chapter stops, and 255 for the region code.
std::vector<std::string> Number(long value, bool given)
{
    return given ? std::vector<std::string>{std::to_string(value)} : std::vector<std::string>();
}

// Always gives exactly one value, since a yes/no field has no absent state.
std::vector<std::string> YesNo(bool value) { return {value ? "yes" : "no"}; }

std::vector<std::string> Money(float value)
{
    // A negative price is the absent marker StrikeOut writes (-1.0). Otherwise it is printed with
    // two decimals, so 19.9 gives "19.90".
    if (value < 0)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return {text};
}

std::vector<std::string> Date(const COleDateTime &date)
{
    if (!date.IsValid())
        return {};
    char text[32];
    // Month first, with month and day zero-padded to two digits and the year to four. An invalid
    // date shows nothing.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.GetMonth(), date.GetDay(), date.GetYear());
    return {text};
}

std::vector<std::string> Values(const CMovieFilterInfo &info, RecordField field)
{
    // Lists pass through as they are; single texts and numbers become zero or one value, and the
    // two paired fields are joined item by item.
    switch (field) {
    case fieldTitle: return Text(info.m_strTitle);
    case fieldCoverArt: return Text(info.m_strCoverArtURL);
    case fieldDirector: return info.m_Directors;
    case fieldStudio: return Text(info.m_strStudio);
    case fieldYear: return Text(info.m_strYear);
    case fieldCategory: return info.m_Categories;
    case fieldCast: return PairedItems(info.m_Actors, info.m_Roles, " as ");
    case fieldCinematography: return info.m_Cinematographers;
    case fieldProducers: return info.m_Producers;
    case fieldWriters: return info.m_Writers;
    case fieldComposers: return info.m_Composers;
    case fieldRating: return Text(info.m_strRating);
    case fieldRuntime: return Number(info.m_nRuntime, info.m_nRuntime >= 0);
    case fieldCountry: return Text(info.m_strCountry);
    case fieldLanguage: return Text(info.m_strLanguage);
    case fieldRegionCode: return Number(info.m_nRegionCode, info.m_nRegionCode != 255);
    case fieldSynopsis: return Text(info.m_strSynopsis);
    case fieldDVDStudio: return Text(info.m_strDVDStudio);
    case fieldEdition: return Text(info.m_strEdition);
    case fieldVideoFormat: return Text(info.m_strVideoFormat);
    case fieldAspectRatio: return Text(info.m_strAspectRatio);
    case fieldAltAspectRatio: return Text(info.m_strAltAspectRatio);
    case fieldMSRP: return Money(info.m_fMSRP);
    case fieldReleaseDate: return Date(info.m_dtReleaseDate);
    case fieldAudio: return PairedItems(info.m_AudioLanguages, info.m_AudioFormats, " - ");
    case fieldSubtitles: return info.m_Subtitles;
    case fieldDiscCount: return Number(info.m_nDiscCount, info.m_nDiscCount >= 0);
    case fieldDiscFormat: return Text(info.m_strDiscFormat);
    case fieldChapterStops: return Number(info.m_nChapterStops, info.m_nChapterStops >= 0);
    case fieldFeatures: return info.m_Features;
    case fieldNotes: return Text(info.m_strNotes);
    case fieldClosedCaptioned: return YesNo(info.m_bClosedCaptioned);
    case fieldAnamorphic: return YesNo(info.m_bAnamorphic);
    case fieldCatalogNumber: return Text(info.m_strCatalogNumber);
    case fieldISBN: return Text(info.m_strISBN);
    // Not a field; it is listed so the switch covers every enumerator, and it falls through to the
    // empty result.
    case kRecordFieldCount: break;
    }
    return {};
}

void StrikeOut(CMovieFilterInfo &info, RecordField field)
{
    switch (field) {
    case fieldTitle: info.m_strTitle.clear(); break;
    case fieldCoverArt: info.m_strCoverArtURL.clear(); break;
    case fieldDirector: info.m_Directors.clear(); break;
    case fieldStudio: info.m_strStudio.clear(); break;
    case fieldYear: info.m_strYear.clear(); break;
    case fieldCategory: info.m_Categories.clear(); break;
    // Both lists of a pair are cleared together; PairedItems gives nothing when either one is
    // empty anyway.
    case fieldCast:
        info.m_Actors.clear();
        info.m_Roles.clear();
        break;
    case fieldCinematography: info.m_Cinematographers.clear(); break;
    case fieldProducers: info.m_Producers.clear(); break;
    case fieldWriters: info.m_Writers.clear(); break;
    case fieldComposers: info.m_Composers.clear(); break;
    case fieldRating: info.m_strRating.clear(); break;
    case fieldRuntime: info.m_nRuntime = -1; break;
    case fieldCountry: info.m_strCountry.clear(); break;
    case fieldLanguage: info.m_strLanguage.clear(); break;
    case fieldRegionCode: info.m_nRegionCode = 255; break;
    case fieldSynopsis: info.m_strSynopsis.clear(); break;
    case fieldDVDStudio: info.m_strDVDStudio.clear(); break;
    case fieldEdition: info.m_strEdition.clear(); break;
    case fieldVideoFormat: info.m_strVideoFormat.clear(); break;
    case fieldAspectRatio: info.m_strAspectRatio.clear(); break;
    case fieldAltAspectRatio: info.m_strAltAspectRatio.clear(); break;
    case fieldMSRP: info.m_fMSRP = -1.0f; break;
    case fieldReleaseDate: info.m_dtReleaseDate.SetStatus(COleDateTime::null); break;
    case fieldAudio:
        info.m_AudioLanguages.clear();
        info.m_AudioFormats.clear();
        break;
    case fieldSubtitles: info.m_Subtitles.clear(); break;
    case fieldDiscCount: info.m_nDiscCount = -1; break;
    case fieldDiscFormat: info.m_strDiscFormat.clear(); break;
    case fieldChapterStops: info.m_nChapterStops = -1; break;
    case fieldFeatures: info.m_Features.clear(); break;
    case fieldNotes: info.m_strNotes.clear(); break;
    case fieldCatalogNumber: info.m_strCatalogNumber.clear(); break;
    case fieldISBN: info.m_strISBN.clear(); break;
    // Yes/no fields cannot be struck out, because YesNo always shows a value; an unticked box
    // leaves them unchanged.
    case fieldClosedCaptioned:
    case fieldAnamorphic:
    case kRecordFieldCount: break;
    }
}

} // namespace

// Out-of-range fields give an empty caption rather than reading past the table.
const char *RecordFieldCaption(RecordField field) { return field < kRecordFieldCount ? kCaptions[field] : ""; }

bool IsYesNoField(RecordField field) { return field == fieldClosedCaptioned || field == fieldAnamorphic; }

// The first list sets the count. With Actors A, B and Roles X, " as " gives "A as X" and "B as ".
// Extra entries of the second list are dropped, and an empty list on either side gives no items.
std::vector<std::string> PairedItems(const CStringList &first, const CStringList &second, const char *separator)
{
    std::vector<std::string> items;
    if (first.empty() || second.empty())
        return items;
    for (size_t i = 0; i < first.size(); ++i)
        items.push_back(first[i] + separator + (i < second.size() ? second[i] : std::string()));
    return items;
}

std::vector<CRecordFieldItem> RecordTreeItems(const CMovieFilterInfo &info)
{
    std::vector<CRecordFieldItem> items;
    // Every field gets a row, in enum order, even one with no values.
    for (int i = 0; i < kRecordFieldCount; ++i) {
        const auto field = static_cast<RecordField>(i);
        items.push_back({field, kCaptions[i], Values(info, field)});
    }
    return items;
}

void StrikeOutUnticked(CMovieFilterInfo &info, const std::vector<bool> &ticked)
{
    // A tick list shorter than the fields treats the rest as unticked, so an empty list strikes
    // out everything but the yes/no fields.
    for (int i = 0; i < kRecordFieldCount; ++i)
        if (static_cast<size_t>(i) >= ticked.size() || !ticked[i])
            StrikeOut(info, static_cast<RecordField>(i));
}

void ApplyNewDiscStatus(CMovieFilterInfo &info, bool addOwned, bool addOrdered, bool addWishlist,
                        bool markOwnedPreference, bool addMode)
{
    // Only the first true flag applies, in the order owned, ordered, wishlist. The owned
    // preference marks the disc only in add mode and only when no flag was given. No flag is ever
    // cleared here.
    if (addOwned)
        info.m_bOwned = true;
    else if (addOrdered)
        info.m_bOrdered = true;
    else if (addWishlist)
        info.m_bWishlist = true;
    else if (markOwnedPreference && addMode)
        info.m_bOwned = true;
}

bool DropUnfetchedCover(CMovieFilterInfo &info, ICoverCache &cache)
{
    std::string local;
    // Nothing changes when there is no cover address or the cache already holds a file for it. A
    // true result tells the caller the address was dropped.
    if (info.m_strCoverArtURL.empty() || cache.LookupFile(info.m_strCoverArtURL, local))
        return false;
    info.m_strCoverArtURL.clear();
    return true;
}

} // namespace quill

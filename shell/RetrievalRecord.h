// A retrieved movie record as the information pane shows it and as the
// browser hands it to the collection: the fields of the tree in their fixed
// order, the strike-outs of unticked fields in update mode, and the status a
// new disc gets.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>
#include <vector>

#include "filter/MovieFilterInfo.h"

class ICoverCache;

namespace quill {

// The fields of the record tree, in the order they are shown.
enum RecordField {
    fieldTitle,
    fieldCoverArt,
    fieldDirector,
    fieldStudio,
    fieldYear,
    fieldCategory,
    fieldCast,
    fieldCinematography,
    fieldProducers,
    fieldWriters,
    fieldComposers,
    fieldRating,
    fieldRuntime,
    fieldCountry,
    fieldLanguage,
    fieldRegionCode,
    fieldSynopsis,
    fieldDVDStudio,
    fieldEdition,
    fieldVideoFormat,
    fieldAspectRatio,
    fieldAltAspectRatio,
    fieldMSRP,
    fieldReleaseDate,
    fieldAudio,
    fieldSubtitles,
    fieldDiscCount,
    fieldDiscFormat,
    fieldChapterStops,
    fieldFeatures,
    fieldNotes,
    fieldClosedCaptioned,
    fieldAnamorphic,
    fieldCatalogNumber,
    fieldISBN,
    kRecordFieldCount
};

// One top item of the tree: its caption and its child items. No children
// means the field is empty (drawn with the empty-value image).
struct CRecordFieldItem {
    RecordField field;
    std::string caption;
    std::vector<std::string> values;
};

const char *RecordFieldCaption(RecordField field);
// The yes/no fields are written whether ticked or not.
bool IsYesNoField(RecordField field);

// Every field of the record, in tree order. Numbers that mean "not given"
// (runtime and chapter stops -1, region 255, a negative price, a date that
// is not valid) show no value.
std::vector<CRecordFieldItem> RecordTreeItems(const CMovieFilterInfo &info);

// "%s as %s" / "%s - %s" pairs of two parallel lists: none when either list
// is empty, an empty second part where the second list is shorter.
std::vector<std::string> PairedItems(const CStringList &first, const CStringList &second, const char *separator);

// Update mode: every field whose tick is off (missing ticks count as off) is
// removed from the record before it is written, so the stored movie keeps
// its own value there. The yes/no fields are never struck out.
void StrikeOutUnticked(CMovieFilterInfo &info, const std::vector<bool> &ticked);

// The status flags of a new disc: the caller's choice (owned before ordered
// before wishlist), else owned when the preference asks for it and the
// browser adds rather than updates.
void ApplyNewDiscStatus(CMovieFilterInfo &info, bool addOwned, bool addOrdered, bool addWishlist,
                        bool markOwnedPreference, bool addMode);

// A cover the program could not fetch is left out of the record, so that the
// add stores the movie without a cover instead of asking about it. True when
// the record had a cover address that was dropped.
bool DropUnfetchedCover(CMovieFilterInfo &info, ICoverCache &cache);

} // namespace quill

// The disc list printed as titles only (every view mode but details): two
// columns of titles a page, in units of a twentieth of a point (1440 to the
// inch), a footer line half an inch above the bottom.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

namespace quill {

constexpr int kTwipsPerInch = 1440;
constexpr int kTitleRowsBeforeMeasuring = 60;
extern const char kTitleListFooter[];     // "DVD Quill Database"
extern const char kTitleListPageFormat[]; // "page %d"

// Rows a column holds: the page less two lines and an inch of margins, less
// two more lines; at least one.
int TitleRowsPerPage(int pageHeight, int lineHeight);

// The titles a page shows: from list index `first`, the left column takes
// `left` of them and the right column the `right` following ones. A page
// that is not full splits what remains in half, the left column taking the
// odd one.
struct TitlePage {
    int first = 0;
    int left = 0;
    int right = 0;
    bool operator==(const TitlePage &) const = default;
};
TitlePage TitlesOnPage(int page, int rowsPerPage, int titleCount);
// The pages up to the one holding the last title; one for an empty list.
int TitlePageCount(int rowsPerPage, int titleCount);

} // namespace quill

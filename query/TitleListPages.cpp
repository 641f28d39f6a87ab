/*
 * Lays out the printed title list as pages of two columns: rows per column from the page and line
 * heights, then which titles each page holds and how many pages there are.
 */
#include "query/TitleListPages.h"

#include <algorithm>

namespace quill {

const char kTitleListFooter[] = "DVD Quill Database";
const char kTitleListPageFormat[] = "page %d";

int TitleRowsPerPage(int pageHeight, int lineHeight)
{
    if (lineHeight <= 0)
        return kTitleRowsBeforeMeasuring;
    // Example: with a page of 15840 and lines of 240, (15840-480-1440)/240 = 58, and less 2 gives
    // 56 rows.
    return std::max(1, (pageHeight - 2 * lineHeight - kTwipsPerInch) / lineHeight - 2);
}

TitlePage TitlesOnPage(int page, int rowsPerPage, int titleCount)
{
    TitlePage shown;
    rowsPerPage = std::max(1, rowsPerPage);
    shown.first = std::max(0, page - 1) * rowsPerPage * 2;
    const int remaining = std::max(0, titleCount - shown.first);
    // With 150 titles and 56 rows, page 2 starts at 112 and splits the last 38 titles as 19 and
    // 19.
    if (remaining >= 2 * rowsPerPage) {
        shown.left = shown.right = rowsPerPage;
    } else {
        shown.left = (remaining + 1) / 2;
        shown.right = remaining - shown.left;
    }
    return shown;
}

int TitlePageCount(int rowsPerPage, int titleCount)
{
    const int perPage = 2 * std::max(1, rowsPerPage);
    return std::max(1, (titleCount + perPage - 1) / perPage);
}

} // namespace quill

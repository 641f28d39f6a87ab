/*
 * Holds the seven column sets of the disc list and converts them to and from their saved texts. A
 * ColumnSet keeps the visible ids in display order, and its widths in ascending id order (the
 * Subitems order), so a width is found by the id's place among the sorted ids and not by display
 * position. ReadColumnSet starts from DefaultColumnSet and replaces what the saved texts supply;
 * StoreColumnLayout rebuilds a set from a display order and a width per id, going through
 * ReadColumnSet so the same id checks apply.
 */
#include "query/ColumnSets.h"

#include <algorithm>
#include <map>

#include "db/TextFormat.h"
#include "query/DiscColumns.h"

namespace quill {

namespace {

constexpr int kTitle = 0;
constexpr int kDefaultTitleWidth = 200, kDefaultWidth = 75;

// Whole numbers separated by ","; anything else is skipped.
std::vector<long> ParseNumbers(const std::string &text)
{
    std::vector<long> numbers;
    size_t start = 0;
    // Uses <= so that the text after the last comma is read as well, even when it is empty. For
    // example "3,x,,12" gives {3, -1, -1, 12}, "1," gives {1, -1}, and an empty text gives {-1}.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        // At most nine digits, which std::stol reads without leaving the range of int or long.
        // Signs, blanks and longer numbers become -1.
        if (!item.empty() && item.size() < 10 && item.find_first_not_of("0123456789") == std::string::npos)
            numbers.push_back(std::stol(item));
        else
            numbers.push_back(-1); // keeps the positions of the widths
        start = end + 1;
    }
    return numbers;
}

int DefaultWidth(int columnId) { return columnId == kTitle ? kDefaultTitleWidth : kDefaultWidth; }

std::string Join(const std::vector<int> &values)
{
    std::string text;
    for (int v : values)
        text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
}

} // namespace

std::vector<int> ColumnSet::Subitems() const
{
    std::vector<int> ids = order;
    std::sort(ids.begin(), ids.end());
    return ids;
}

int ColumnSet::WidthOf(int columnId) const
{
    // The widths follow the sorted ids. For example order {5, 0, 2} gives subitems {0, 2, 5}; with
    // widths {200, 75, 80}, WidthOf(5) finds place 2 and answers 80.
    const std::vector<int> ids = Subitems();
    const auto it = std::find(ids.begin(), ids.end(), columnId);
    if (it == ids.end())
        return -1;
    const size_t i = static_cast<size_t>(it - ids.begin());
    // A visible column whose place lies past the end of the widths gets its default width instead
    // of -1.
    return i < widths.size() ? widths[i] : DefaultWidth(columnId);
}

const char *ColumnSetName(int set)
{
    static const char *const names[kColumnSetCount] = {"All",      "My Collection", "Ordered",          "Loaned",
                                                       "Wishlist", "Unclassified",  "Upcoming Releases"};
    return set >= 0 && set < kColumnSetCount ? names[set] : "";
}

ColumnSet DefaultColumnSet(int set)
{
    ColumnSet columns;
    // Every set starts with these eight columns and ends with 18. Sets 1 to 4 put their own
    // columns between them, and sets 0, 5 and 6 add nothing.
    columns.order = {0, 2, 1, 3, 4, 5, 6, 7};
    switch (set) {
    case 1: columns.order.insert(columns.order.end(), {10, 11}); break;
    case 2: columns.order.insert(columns.order.end(), {14, 13, 17, 16, 15}); break;
    case 3: columns.order.insert(columns.order.end(), {colLoanedTo, colDue}); break;
    case 4: columns.order.push_back(9); break;
    default: break;
    }
    columns.order.push_back(18);
    // Widths are pushed in subitem order, so they line up with what WidthOf reads.
    for (int id : columns.Subitems())
        columns.widths.push_back(DefaultWidth(id));
    return columns;
}

std::string ColumnOrderKey(int set) { return StrFormat("Column %d", set); }
std::string ColumnSizeKey(int set) { return StrFormat("Column Size %d", set); }

std::string ColumnOrderText(const ColumnSet &columns) { return Join(columns.order); }
std::string ColumnSizeText(const ColumnSet &columns) { return Join(columns.widths); }

ColumnSet ReadColumnSet(int set, const std::string &orderText, const std::string &sizeText)
{
    ColumnSet columns = DefaultColumnSet(set);
    if (!orderText.empty()) {
        std::vector<int> order;
        // ParseNumbers marks a bad item as -1, which fails id >= 0 and is dropped here, the same
        // as out-of-range and repeated ids.
        for (long id : ParseNumbers(orderText))
            if (id >= 0 && id < kColumnCount && std::find(order.begin(), order.end(), id) == order.end())
                order.push_back(static_cast<int>(id));
        // When nothing in the text is usable, the set's default order stays.
        if (!order.empty())
            columns.order = order;
    }
    const std::vector<long> sizes = sizeText.empty() ? std::vector<long>() : ParseNumbers(sizeText);
    columns.widths.clear();
    const std::vector<int> ids = columns.Subitems();
    // Saved widths are matched by place to the sorted ids. For example order "3,0" with sizes
    // "90,x" gives subitems {0, 3} and widths {90, 75}: the -1 from "x" falls back to column 3's
    // default of 75.
    for (size_t i = 0; i < ids.size(); ++i)
        columns.widths.push_back(i < sizes.size() && sizes[i] > 0 ? static_cast<int>(sizes[i]) : DefaultWidth(ids[i]));
    return columns;
}

void StoreColumnLayout(ColumnSet &columns, const std::vector<int> &displayOrder,
                       const std::vector<std::pair<int, int>> &idWidths)
{
    const std::map<int, int> widthOf(idWidths.begin(), idWidths.end());
    // Only the order is wanted from ReadColumnSet, so its filtering of out-of-range and repeated
    // ids applies to displayOrder; its widths are thrown away on the next line.
    columns = ReadColumnSet(0, Join(displayOrder), "");
    columns.widths.clear();
    for (int id : columns.Subitems()) {
        const auto it = widthOf.find(id);
        // Ids given no width, or a width that is not positive (such as -1 from WidthOf), get their
        // column's default width.
        columns.widths.push_back(it != widthOf.end() && it->second > 0 ? it->second : DefaultWidth(id));
    }
}

} // namespace quill

// The seven column sets of the disc list (one per kind of collection): the
// visible column ids in display order and their widths, with the defaults
// and the text form they are saved in ("Column %d", "Column Size %d").
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>
#include <vector>

namespace quill {

constexpr int kColumnSetCount = 7;
constexpr int kColumnCount = 48;

struct ColumnSet {
    std::vector<int> order;  // visible column ids in display order, each once
    std::vector<int> widths; // one per visible column, by subitem (ascending id)

    // The visible ids in ascending order: the control's subitems.
    std::vector<int> Subitems() const;
    // The width of a visible column, or -1.
    int WidthOf(int columnId) const;
    bool operator==(const ColumnSet &o) const { return order == o.order && widths == o.widths; }
};

// "All", "My Collection", ... "Upcoming Releases".
const char *ColumnSetName(int set);
ColumnSet DefaultColumnSet(int set);

// The setting names of a set.
std::string ColumnOrderKey(int set); // "Column %d"
std::string ColumnSizeKey(int set);  // "Column Size %d"

// The saved texts: ids (or widths) joined by "," without blanks.
std::string ColumnOrderText(const ColumnSet &columns);
std::string ColumnSizeText(const ColumnSet &columns);
// A set read from its saved texts over the set's defaults: an empty order
// keeps the default; ids outside 0..47, repeated ids and anything that is
// not a number are dropped. Widths that are missing or not positive numbers
// keep the default width of their column.
ColumnSet ReadColumnSet(int set, const std::string &orderText, const std::string &sizeText);

// The widths of a set after the user reordered or resized the columns:
// takes the display order and a width per id shown.
void StoreColumnLayout(ColumnSet &columns, const std::vector<int> &displayOrder,
                       const std::vector<std::pair<int, int>> &idWidths);

} // namespace quill

/*
 * Edits the shown column lists of the seven column sets. The constructor copies each set's order
 * into m_orders, SelectFolder picks which list Add, Remove, MoveUp and MoveDown change, and Result
 * turns every edited list back into a ColumnSet. Available offers a column only when it is hidden
 * in the current list and its mask shares a bit with the set's folder mask. Widths are not edited
 * here: Result carries over the widths the columns had in the sets given to the constructor.
 */
#include "query/ColumnChooser.h"

#include <algorithm>

#include "query/DiscColumns.h"

namespace quill {

namespace {

bool Contains(const std::vector<int> &ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

} // namespace

// The mask of the Loaned set, 10, holds two bits (8 and 2), so a column passes if it carries
// either of them. A set outside 0..6 gets 0, and no column then passes ColumnAllowedInSet.
unsigned ColumnFolderMask(int set)
{
    // All, My Collection, Ordered, Loaned (loaned and owned columns),
    // Wishlist, Unclassified, Upcoming Releases.
    static const unsigned masks[kColumnSetCount] = {1, 2, 4, 10, 16, 1, 1};
    return set >= 0 && set < kColumnSetCount ? masks[set] : 0;
}

bool ColumnAllowedInSet(int columnId, int set)
{
    // A column id GetDiscColumn answers null for is never allowed.
    const DiscColumn *column = GetDiscColumn(columnId);
    return column && (column->mask & ColumnFolderMask(set)) != 0;
}

CColumnChooser::CColumnChooser(const Sets &sets) : m_sets(sets)
{
    // Only the orders are kept apart for editing; m_sets stays as given, so Result can still look
    // up the widths the columns had before.
    for (int set = 0; set < kColumnSetCount; ++set)
        m_orders[set] = sets[set].order;
}

void CColumnChooser::SelectFolder(int set)
{
    // A set outside 0..6 is ignored, so m_nFolder always indexes m_orders.
    if (set >= 0 && set < kColumnSetCount)
        m_nFolder = set;
}

std::vector<int> CColumnChooser::Available() const
{
    std::vector<int> ids;
    // Walks every id from 0 to 47, so the result comes out in ascending id order, not in the order
    // of any list.
    for (int id = 0; id < kColumnCount; ++id)
        if (!Contains(Shown(), id) && ColumnAllowedInSet(id, m_nFolder))
            ids.push_back(id);
    return ids;
}

void CColumnChooser::Add(const std::vector<int> &columnIds)
{
    // Available is computed once before the loop; the check against `shown` inside it is what
    // keeps an id given twice in `columnIds` from being appended twice.
    const std::vector<int> available = Available();
    std::vector<int> &shown = m_orders[m_nFolder];
    for (int id : columnIds)
        if (Contains(available, id) && !Contains(shown, id))
            shown.push_back(id);
}

void CColumnChooser::Remove(const std::vector<int> &columnIds)
{
    std::vector<int> &shown = m_orders[m_nFolder];
    // Ids in `columnIds` that are not shown are ignored.
    std::erase_if(shown, [&](int id) { return Contains(columnIds, id); });
}

int CColumnChooser::MoveUp(int position)
{
    std::vector<int> &shown = m_orders[m_nFolder];
    // Position 0, a negative position or one past the end leaves the list alone and answers the
    // same position, so a caller can keep its selection as it is.
    if (position <= 0 || position >= static_cast<int>(shown.size()))
        return position;
    std::swap(shown[position - 1], shown[position]);
    return position - 1;
}

int CColumnChooser::MoveDown(int position)
{
    std::vector<int> &shown = m_orders[m_nFolder];
    // The last position cannot move down; for it, as for a negative one, the same position comes
    // back unchanged.
    if (position < 0 || position + 1 >= static_cast<int>(shown.size()))
        return position;
    std::swap(shown[position], shown[position + 1]);
    return position + 1;
}

CColumnChooser::Sets CColumnChooser::Result() const
{
    Sets result = m_sets;
    for (int set = 0; set < kColumnSetCount; ++set) {
        std::vector<std::pair<int, int>> widths;
        for (int id : m_orders[set])
            widths.emplace_back(id, m_sets[set].WidthOf(id));
        StoreColumnLayout(result[set], m_orders[set], widths);
    }
    return result;
}

} // namespace quill

// The column chooser of the preferences: for each of the seven column sets
// the columns shown, in order, and the columns that may be added, which are
// the hidden ones whose mask allows the set's kind of folder (purchase
// columns only for owned discs, order columns only for ordered ones ...).
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <array>
#include <vector>

#include "query/ColumnSets.h"

namespace quill {

// The folder bits a set tests the columns' masks against.
unsigned ColumnFolderMask(int set);
bool ColumnAllowedInSet(int columnId, int set);

class CColumnChooser {
public:
    using Sets = std::array<ColumnSet, kColumnSetCount>;
    explicit CColumnChooser(const Sets &sets);

    int Folder() const { return m_nFolder; }
    // Another folder; the shown list of the one before stays as it was left.
    void SelectFolder(int set);

    const std::vector<int> &Shown() const { return m_orders[m_nFolder]; }
    // Hidden columns allowed in the folder, by id.
    std::vector<int> Available() const;

    // Moves the columns to the end of the shown ones (those not available
    // are left alone), or back out of them.
    void Add(const std::vector<int> &columnIds);
    void Remove(const std::vector<int> &columnIds);
    // Moves the shown column at `position` one place; answers its new place.
    int MoveUp(int position);
    int MoveDown(int position);

    // The seven sets as edited; columns that stay keep their widths, new
    // ones get the default width.
    Sets Result() const;

private:
    Sets m_sets;
    std::array<std::vector<int>, kColumnSetCount> m_orders;
    int m_nFolder = 0;
};

} // namespace quill

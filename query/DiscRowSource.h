// The rows of the disc list by position: the record sets of a sort plan, the
// row count, and the texts of the cells asked for. Nothing is read before it
// is asked for, so a virtual list shows 100,000 discs as fast as 60.
//
// Errors: rows that cannot be read are empty; nothing here throws.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "query/DVDMovieSet.h"
#include "query/DiscColumns.h"
#include "query/SortPlan.h"

namespace quill {

// A row of the list by what it shows, and where it was last seen.
struct DiscRowKey {
    long dvdid = -1;
    long movieid = -1;
    long row = -1;
};

class CDiscRowSource {
public:
    CDiscRowSource(CQuillDatabase &db, CellSettings settings);

    // Opens the record sets of the plan (read-only) and counts their rows.
    // False when the main set could not be opened (the user was told).
    bool Open(const SortPlan &plan);
    void Close();
    long GetRowCount() const { return m_nMainCount + m_nSecondCount; }

    // Positions on a list index (the main set's rows, then the second set's);
    // repeated requests for one row do not move the sets. False when the row
    // cannot be read: its cells are then empty.
    bool GetRowAt(long index);
    // The set positioned by the last successful GetRowAt.
    const CDVDMovieSet &Row() const { return *m_pCurrent; }

    std::string CellText(long index, int columnId);
    long DiscIdAt(long index);
    long MovieIdAt(long index);
    const DiscStatus *StatusAt(long index);
    std::string InfoTipAt(long index, unsigned preferences, const COleDateTime &now);

    // The rows that show the keys' discs now, ascending: each is looked for
    // at its former row first (a refresh seldom moves it), the rest in one
    // pass over the list. Discs no longer listed are left out.
    std::vector<long> FindRows(const std::vector<DiscRowKey> &keys);

    CDiscCellReader &Cells() { return m_cells; }

private:
    CQuillDatabase &m_db;
    CDiscCellReader m_cells;
    std::unique_ptr<CDVDMovieSet> m_pMain, m_pSecond;
    CDVDMovieSet *m_pCurrent = nullptr;
    long m_nMainCount = 0, m_nSecondCount = 0;
    long m_nPositioned = -1;
};

} // namespace quill

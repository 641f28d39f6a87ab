/*
 * Maps list indexes onto one or two read-only record sets opened from a SortPlan: the main set's
 * rows come first, then the second set's. CDiscCellReader reads cell values from whichever set was
 * positioned last. GetRowAt remembers the index it last positioned, so the many cell requests for
 * one row move a set only once, and every accessor goes through it. Open must come before any row
 * access. Close, which Open also calls, drops both sets, the counts, the cached position and the
 * cell reader's state.
 */
#include "query/DiscRowSource.h"

#include <algorithm>

#include "db/QuillDatabase.h"

namespace quill {

CDiscRowSource::CDiscRowSource(CQuillDatabase &db, CellSettings settings) : m_db(db), m_cells(db, std::move(settings))
{
}

void CDiscRowSource::Close()
{
    m_pMain.reset();
    m_pSecond.reset();
    m_pCurrent = nullptr;
    m_nMainCount = m_nSecondCount = 0;
    m_nPositioned = -1;
    m_cells.Reset();
}

bool CDiscRowSource::Open(const SortPlan &plan)
{
    Close();
    m_pMain = std::make_unique<CDVDMovieSet>(&m_db);
    // If the main set fails to open, Open returns false, leaves no sets and keeps both counts at
    // 0.
    if (!m_pMain->Open(plan.main, CDVDMovieSet::dbReadOnly)) {
        m_pMain.reset();
        return false;
    }
    m_nMainCount = m_pMain->GetRecordCount();
    if (plan.second) {
        m_pSecond = std::make_unique<CDVDMovieSet>(&m_db);
        // A second set that fails to open keeps a count of 0 and is dropped below, yet Open still
        // returns true.
        if (m_pSecond->Open(*plan.second, CDVDMovieSet::dbReadOnly))
            m_nSecondCount = m_pSecond->GetRecordCount();
        if (m_nSecondCount == 0)
            m_pSecond.reset(); // a second set without rows is not kept
    }
    return true;
}

bool CDiscRowSource::GetRowAt(long index)
{
    // Repeat requests for the positioned row return without moving the set.
    if (index == m_nPositioned && m_pCurrent)
        return true;
    // The cache is cleared first, so a failed request never leaves an earlier row marked as
    // current.
    m_nPositioned = -1;
    m_pCurrent = nullptr;
    if (index < 0 || index >= GetRowCount())
        return false;
    // Example: with 10 main rows and 5 second rows, index 12 is position 2 of the second set.
    CDVDMovieSet *set = index < m_nMainCount ? m_pMain.get() : m_pSecond.get();
    const long position = index < m_nMainCount ? index : index - m_nMainCount;
    // A deleted record counts as unreadable, so its cells come back empty.
    if (!set || !set->SetAbsolutePosition(position) || set->IsDeleted())
        return false;
    m_pCurrent = set;
    m_nPositioned = index;
    return true;
}

std::string CDiscRowSource::CellText(long index, int columnId)
{
    return GetRowAt(index) ? m_cells.CellText(columnId, *m_pCurrent) : std::string();
}

long CDiscRowSource::DiscIdAt(long index) { return GetRowAt(index) ? m_pCurrent->m_nDVDId : -1; }

std::vector<long> CDiscRowSource::FindRows(const std::vector<DiscRowKey> &keys)
{
    std::vector<long> rows;
    std::vector<DiscRowKey> moved;
    for (const DiscRowKey &key : keys) {
        // Fast path: the key's former row still shows the same disc and movie.
        if (key.row >= 0 && key.row < GetRowCount() && GetRowAt(key.row) && m_pCurrent->m_nDVDId == key.dvdid &&
            m_pCurrent->m_nMovieId == key.movieid)
            rows.push_back(key.row);
        else
            moved.push_back(key);
    }
    // The full pass stops as soon as every moved key is found. It also moves the cached row as it
    // goes.
    for (long row = 0; row < GetRowCount() && !moved.empty(); ++row) {
        if (!GetRowAt(row))
            continue;
        const auto found = std::find_if(moved.begin(), moved.end(), [this](const DiscRowKey &key) {
            return key.dvdid == m_pCurrent->m_nDVDId && key.movieid == m_pCurrent->m_nMovieId;
        });
        if (found != moved.end()) {
            rows.push_back(row);
            // A key is removed once it is matched, so it matches only one row.
            moved.erase(found);
        }
    }
    // Rows from both passes come in mixed order, and duplicate keys can give the same row twice.
    // Sorting and removing duplicates gives each row once, in ascending order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

long CDiscRowSource::MovieIdAt(long index) { return GetRowAt(index) ? m_pCurrent->m_nMovieId : -1; }

const DiscStatus *CDiscRowSource::StatusAt(long index)
{
    return GetRowAt(index) ? &m_cells.Status(*m_pCurrent) : nullptr;
}

std::string CDiscRowSource::InfoTipAt(long index, unsigned preferences, const COleDateTime &now)
{
    return GetRowAt(index) ? m_cells.InfoTip(*m_pCurrent, preferences, now) : std::string();
}

} // namespace quill

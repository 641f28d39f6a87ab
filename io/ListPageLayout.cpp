#include "io/ListPageLayout.h"

#include <algorithm>
#include <numeric>

namespace quill {

CListPageLayout::CListPageLayout(const ListPrintMetrics &metrics)
    : m_columnWidths(metrics.columnWidths),
      m_line(std::max(1, metrics.lineHeight)),
      m_blank(std::max(0, metrics.averageCharWidth))
{
    const int extent =
        ShowsColumns() ? std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), 0) : metrics.labelListWidth;
    // The list with a margin of six blanks spans the page's width; up and
    // down it keeps its size on the screen.
    const int across = std::max(1, extent + 6 * m_blank);
    if (metrics.pageWidth > 0)
        m_hScale = static_cast<double>(metrics.pageWidth) / across;
    if (metrics.printerDpiY > 0 && metrics.screenDpiY > 0)
        m_vScale = static_cast<double>(metrics.printerDpiY) / metrics.screenDpiY;

    m_left = 2 * m_blank;
    m_right = std::max(m_left, static_cast<int>(metrics.pageWidth / m_hScale) - 4 * m_blank);
    m_bottom = static_cast<int>(metrics.pageHeight / m_vScale);
    // Lines counted at their exact printed height: a height rounded down
    // would let the last row of a page run into the footer.
    m_rowsPerPage = std::max(1, static_cast<int>(metrics.pageHeight / (m_vScale * m_line)) - 8);
}

int CListPageLayout::PageCount(int rowsToPrint) const
{
    const int perPage = ItemsPerPage();
    return std::max(1, (std::max(0, rowsToPrint) + perPage - 1) / perPage);
}

std::pair<int, int> CListPageLayout::PageRows(int page, int rowsToPrint) const
{
    const int perPage = ItemsPerPage();
    const int first = std::clamp((page - 1) * perPage, 0, std::max(0, rowsToPrint));
    return {first, std::min(rowsToPrint, first + perPage)};
}

int CListPageLayout::RowTop(int indexOnPage) const { return HeaderRuleY() + (indexOnPage % m_rowsPerPage) * m_line; }

ListSpan CListPageLayout::RowSpan(int indexOnPage) const
{
    if (ShowsColumns())
        return {m_left, m_left + std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), 0)};
    // Labels run down the left half of the page, then down the right half.
    const int half = (m_right - m_left) / 2;
    const int slot = indexOnPage / m_rowsPerPage;
    return {m_left + slot * half, m_left + (slot + 1) * half};
}

std::vector<ListSpan> CListPageLayout::HeaderSpans() const
{
    std::vector<ListSpan> spans;
    int x = m_left;
    for (int width : m_columnWidths) {
        spans.push_back({x, x + width});
        x += width;
    }
    return spans;
}

std::vector<ListSpan> CListPageLayout::CellSpans() const
{
    std::vector<ListSpan> spans = HeaderSpans();
    for (ListSpan &span : spans) {
        const int right = span.right - m_blank;
        span.left += m_blank / 2;
        span.right = std::max(span.left, right);
    }
    return spans;
}

std::string CListPageLayout::PageNumberText(int page) { return std::to_string(page); }

} // namespace quill

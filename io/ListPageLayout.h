// Where a printed list puts things on a page. Positions are in list units
// (the list's own screen pixels); the scale factors map them onto the
// printer. A page holds the heading on its first line, the column headers on
// the fifth with a rule under them, the rows below, and three lines from the
// bottom a rule with the page number under it at the left and the footer
// text at the right.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quill {

struct ListPrintMetrics {
    // The list's columns in display order; empty for a list that shows
    // labels only, which prints two columns of labels a page.
    std::vector<int> columnWidths;
    int lineHeight = 0;       // one list row
    int averageCharWidth = 0; // of the list's font on the screen
    // The printable page, in printer pixels, and both resolutions.
    int pageWidth = 0;
    int pageHeight = 0;
    int printerDpiY = 0;
    int screenDpiY = 0;
    // Width of a label-only list's arrangement (ignored for columns).
    int labelListWidth = 0;
};

// A horizontal stretch in list units.
struct ListSpan {
    int left = 0;
    int right = 0;
    int Width() const { return right - left; }
};

class CListPageLayout {
public:
    explicit CListPageLayout(const ListPrintMetrics &metrics);

    bool ShowsColumns() const { return !m_columnWidths.empty(); }
    double HorizontalScale() const { return m_hScale; }
    double VerticalScale() const { return m_vScale; }
    int LineHeight() const { return m_line; }

    // The page in list units: the list's left margin of two blanks, its right
    // edge, and its height.
    int PageLeft() const { return m_left; }
    int PageRight() const { return m_right; }
    int PageBottom() const { return m_bottom; }

    // Lines of rows a page (the page less eight lines of heading, headers
    // and footer, at least one) and rows side by side (labels print two).
    int RowsPerPage() const { return m_rowsPerPage; }
    int ColumnsPerPage() const { return ShowsColumns() ? 1 : 2; }
    int ItemsPerPage() const { return m_rowsPerPage * ColumnsPerPage(); }
    // At least one page, even for no rows.
    int PageCount(int rowsToPrint) const;
    // Which of the rows to print page `page` (from 1) shows: [first, end).
    std::pair<int, int> PageRows(int page, int rowsToPrint) const;

    int HeadingTop() const { return 0; }
    int HeaderTop() const { return 4 * m_line; }
    int HeaderRuleY() const { return 5 * m_line; }
    // The top and the horizontal place of the n-th row shown on a page.
    int RowTop(int indexOnPage) const;
    ListSpan RowSpan(int indexOnPage) const;
    int FooterRuleY() const { return m_bottom - 3 * m_line; }
    int FooterTextTop() const { return FooterRuleY() + m_line / 2; }

    // Each column's box from the left margin, in display order: the header
    // text fills it; a cell's text starts half a blank in and stops a blank
    // short of its right edge.
    std::vector<ListSpan> HeaderSpans() const;
    std::vector<ListSpan> CellSpans() const;

    static std::string PageNumberText(int page);

private:
    std::vector<int> m_columnWidths;
    int m_line;
    int m_blank;
    double m_hScale = 1;
    double m_vScale = 1;
    int m_left = 0;
    int m_right = 0;
    int m_bottom = 0;
    int m_rowsPerPage = 1;
};

} // namespace quill

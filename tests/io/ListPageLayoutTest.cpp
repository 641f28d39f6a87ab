#include <gtest/gtest.h>

#include "io/ListPageLayout.h"

using quill::CListPageLayout;
using quill::ListPrintMetrics;
using quill::ListSpan;

namespace {

// A list of two 100-unit columns, 20-unit rows and 8-unit blanks on a
// printer of six times the screen's resolution: the list and its margin of
// six blanks (248 units) fill 4960 printer pixels across, and a page of
// 5760 pixels holds 48 lines, 40 of them rows.
ListPrintMetrics TwoColumns()
{
    ListPrintMetrics m;
    m.columnWidths = {100, 100};
    m.lineHeight = 20;
    m.averageCharWidth = 8;
    m.pageWidth = 4960;
    m.pageHeight = 5760;
    m.printerDpiY = 600;
    m.screenDpiY = 100;
    return m;
}

bool SameSpans(const std::vector<ListSpan> &a, const std::vector<ListSpan> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].left != b[i].left || a[i].right != b[i].right)
            return false;
    return true;
}

} // namespace

TEST(ListPageLayout, ScalesTheListOntoThePageBetweenItsMargins)
{
    const CListPageLayout layout(TwoColumns());
    EXPECT_DOUBLE_EQ(layout.HorizontalScale(), 20.0);
    EXPECT_DOUBLE_EQ(layout.VerticalScale(), 6.0);
    EXPECT_EQ(layout.PageLeft(), 16);
    EXPECT_EQ(layout.PageRight(), 216); // the last column ends at the margin
    EXPECT_EQ(layout.PageBottom(), 960);
    EXPECT_TRUE(SameSpans(layout.HeaderSpans(), {{16, 116}, {116, 216}}));
    EXPECT_TRUE(SameSpans(layout.CellSpans(), {{20, 108}, {120, 208}}));
    EXPECT_EQ(layout.HeaderTop(), 80);
    EXPECT_EQ(layout.HeaderRuleY(), 100);
    EXPECT_EQ(layout.RowTop(0), 100);
    EXPECT_EQ(layout.FooterRuleY(), 900);
    EXPECT_EQ(layout.FooterTextTop(), 910);
    EXPECT_EQ(CListPageLayout::PageNumberText(12), "12");
}

TEST(ListPageLayout, RowsFillPagesOfFortyAndTheLastPageTakesTheRest)
{
    const CListPageLayout layout(TwoColumns());
    ASSERT_EQ(layout.RowsPerPage(), 40);
    const struct {
        int rows, pages;
        std::pair<int, int> lastPage;
    } cases[] = {{100, 3, {80, 100}}, {80, 2, {40, 80}}, {41, 2, {40, 41}}, {1, 1, {0, 1}}, {0, 1, {0, 0}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(layout.PageCount(c.rows), c.pages);
        EXPECT_EQ(layout.PageRows(c.pages, c.rows), c.lastPage);
    }
    EXPECT_EQ(layout.PageRows(1, 100), std::make_pair(0, 40));
    EXPECT_EQ(layout.PageRows(4, 100), std::make_pair(100, 100)); // past the end: nothing
}

TEST(ListPageLayout, TheLastRowOfAPageStaysAboveTheFooter)
{
    // Printer resolutions and row heights whose scaled lines are fractions.
    for (int dpi : {300, 600, 720, 1200})
        for (int line = 13; line <= 31; ++line)
            for (int pageHeight : {3300, 6600, 7014, 13200, 14032}) {
                ListPrintMetrics m = TwoColumns();
                m.printerDpiY = dpi;
                m.screenDpiY = 96;
                m.lineHeight = line;
                m.pageHeight = pageHeight * dpi / 1200;
                const CListPageLayout layout(m);
                if (layout.PageBottom() < 9 * line)
                    continue; // no room for a row: one a page all the same (below)
                const int last = layout.RowsPerPage() - 1;
                EXPECT_LE(layout.RowTop(last) + line, layout.FooterRuleY())
                    << "dpi " << dpi << " line " << line << " page " << m.pageHeight;
            }
}

TEST(ListPageLayout, LabelsRunDownTwoHalvesOfThePage)
{
    ListPrintMetrics m = TwoColumns();
    m.columnWidths.clear();
    m.labelListWidth = 200;
    const CListPageLayout layout(m);
    EXPECT_FALSE(layout.ShowsColumns());
    EXPECT_EQ(layout.ItemsPerPage(), 80);
    EXPECT_EQ(layout.PageCount(100), 2);
    EXPECT_EQ(layout.RowTop(40), layout.RowTop(0));
    EXPECT_EQ(layout.RowSpan(0).left, 16);
    EXPECT_EQ(layout.RowSpan(40).left, 116);
    EXPECT_EQ(layout.RowSpan(40).right, 216);
}

TEST(ListPageLayout, APageTooSmallStillPrintsOneRowAPage)
{
    ListPrintMetrics m = TwoColumns();
    m.pageHeight = 100;
    m.printerDpiY = 0; // no resolution known: the screen's size
    const CListPageLayout layout(m);
    EXPECT_DOUBLE_EQ(layout.VerticalScale(), 1.0);
    EXPECT_EQ(layout.RowsPerPage(), 1);
    EXPECT_EQ(layout.PageCount(3), 3);
}

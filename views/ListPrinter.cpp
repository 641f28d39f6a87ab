/*
 * Prints the rows of an item view through QPrinter. Print, PrintPreview and PrintToPdf each check
 * that the list has a row and set up a printer, then pass it to PrintPages. PrintPages measures
 * the view into ListPrintMetrics and lets CListPageLayout place the heading, column headers, rows
 * and footer. CPagePainter then draws them, scaling layout positions from list pixels to printer
 * pixels. Table and tree views print their visible header columns in display order; other views
 * print only column 0 of each row.
 */
#include "views/ListPrinter.h"

#include <QAbstractItemView>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTableView>
#include <QTreeView>
#include <set>

#include "db/UserMessages.h"
#include "gui/FileDialogs.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "views/PdfOutput.h"

const char *const ListPrinter::kNothingToPrint = "There is nothing to print!";

namespace {

// Draws list units onto the printer: positions are scaled across and down,
// while the text keeps the shape of its font at the scaled height (as it
// would be on the screen), so a narrow list is not printed in wide letters.
class CPagePainter {
public:
    CPagePainter(QPainter &painter, const quill::CListPageLayout &layout) : m_painter(painter), m_layout(layout)
    {
        // The pen width is half the vertical scale, but never less than one printer pixel.
        m_painter.setPen(QPen(Qt::black, std::max(1.0, layout.VerticalScale() / 2)));
    }

    void SetFont(QFont font, int listPixels)
    {
        // The font's pixel size is the list size times the vertical scale, rounded to the nearest
        // pixel and at least 1; for example, 12 list pixels at a scale of 4.17 gives 50.04 + 0.5,
        // which becomes 50.
        font.setPixelSize(std::max(1, static_cast<int>(listPixels * m_layout.VerticalScale() + 0.5)));
        m_painter.setFont(font);
    }
    // One line of text in its box, cut short with an ellipsis where it is wider.
    void Text(const quill::ListSpan &span, int top, Qt::Alignment align, const QString &text)
    {
        // The box spans the given layout span across and one line height down, both converted to
        // printer pixels.
        const QRectF box(span.left * m_layout.HorizontalScale(), top * m_layout.VerticalScale(),
                         span.Width() * m_layout.HorizontalScale(), m_layout.LineHeight() * m_layout.VerticalScale());
        const QString shown = m_painter.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(box.width()));
        m_painter.drawText(box, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    }
    // A rule across the page.
    void Rule(int y)
    {
        // A rule runs from the layout's left page edge to its right edge at the scaled height.
        const double dy = y * m_layout.VerticalScale();
        m_painter.drawLine(QPointF(m_layout.PageLeft() * m_layout.HorizontalScale(), dy),
                           QPointF(m_layout.PageRight() * m_layout.HorizontalScale(), dy));
    }

private:
    QPainter &m_painter;
    const quill::CListPageLayout &m_layout;
};

} // namespace

void ListPrinter::SetTexts(const QString &heading, const QString &footer)
{
    m_heading = heading;
    m_footer = footer;
}

int ListPrinter::RowCount() const
{
    // Counts only the rows directly under the view's root index, and gives 0 when there is no view
    // or no model.
    return m_list && m_list->model() ? m_list->model()->rowCount(m_list->rootIndex()) : 0;
}

bool ListPrinter::ReadyToPrint(IUserMessages &messages) const
{
    // An empty or missing list shows "There is nothing to print!" and stops the command.
    if (RowCount() > 0)
        return true;
    messages.ShowMessage(kNothingToPrint);
    return false;
}

bool ListPrinter::Print(QWidget *parent, IUserMessages &messages)
{
    if (!ReadyToPrint(messages))
        return false;
    // With no printer installed, the user names a PDF file instead; the suggested name is the
    // heading, or "list" when there is no heading.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QString file;
        if (!AskPdfPath(messages, m_heading.isEmpty() ? QStringLiteral("list") : m_heading, file))
            return false;
        return PrintToPdf(file, messages);
    }
    QPrinter printer(QPrinter::HighResolution);
    CModalDialog<QPrintDialog> dialog(&printer, parent);
    quill::QuietFileModels(dialog.get()); // its file name completer lists a folder
    const bool hasSelection = m_list->selectionModel() && m_list->selectionModel()->hasSelection();
    // The selected-rows choice is offered only when something is selected.
    dialog->setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The highest page number is counted from all rows, even if only the selection is printed
    // later.
    dialog->setMinMax(1, quill::CListPageLayout(Metrics(printer)).PageCount(RowCount()));
    if (dialog.Exec() != QDialog::Accepted)
        return false;
    // Returns true when at least one page was drawn.
    return PrintPages(printer, printer.printRange() == QPrinter::Selection) > 0;
}

void ListPrinter::PrintPreview(QWidget *parent, IUserMessages &messages)
{
    if (!ReadyToPrint(messages))
        return;
    QPrinter printer(QPrinter::HighResolution);
    CModalDialog<QPrintPreviewDialog> preview(&printer, parent);
    // The preview calls PrintPages each time it repaints, always with every row.
    QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested,
                     [this](QPrinter *target) { PrintPages(*target, false); });
    preview.Exec();
}

bool ListPrinter::PrintToPdf(const QString &path, IUserMessages &messages)
{
    if (!ReadyToPrint(messages))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The PDF's document name is the heading.
    printer.setDocName(m_heading);
    return PrintPages(printer, false) > 0;
}

QHeaderView *ListPrinter::Header() const
{
    // Only table and tree views have a header; other views get null and are printed as labels.
    if (auto *table = qobject_cast<QTableView *>(m_list.data()))
        return table->horizontalHeader();
    if (auto *tree = qobject_cast<QTreeView *>(m_list.data()))
        return tree->header();
    return nullptr;
}

QList<int> ListPrinter::VisibleColumns() const
{
    QList<int> columns;
    if (QHeaderView *header = Header())
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                columns.append(logical);
        }
    return columns;
}

QList<int> ListPrinter::RowsToPrint(bool selectionOnly) const
{
    QList<int> rows;
    // Each selected cell gives one index. The set drops the duplicate rows of multi-column
    // selections and sorts the rest; for example, cells (3,0), (3,1) and (1,0) give rows 1 and 3.
    // Only indexes directly under the root index count.
    if (selectionOnly && m_list->selectionModel()) {
        // The selected rows print one after the other, in list order.
        std::set<int> chosen;
        for (const QModelIndex &index : m_list->selectionModel()->selectedIndexes())
            if (index.parent() == m_list->rootIndex())
                chosen.insert(index.row());
        rows = QList<int>(chosen.begin(), chosen.end());
        return rows;
    }
    for (int row = 0; row < RowCount(); ++row)
        rows.append(row);
    return rows;
}

quill::ListPrintMetrics ListPrinter::Metrics(const QPrinter &printer) const
{
    quill::ListPrintMetrics m;
    QHeaderView *header = Header();
    for (int column : VisibleColumns())
        m.columnWidths.push_back(header->sectionSize(column));
    // Without a header, the layout uses the viewport width for its label columns.
    if (!header)
        m.labelListWidth = m_list->viewport()->width();
    const QModelIndex first = m_list->model()->index(0, 0, m_list->rootIndex());
    // The line height is the first row's height on screen. When the view reports no height for it,
    // the fallback is the larger of the row's size hint and the font height plus 4.
    m.lineHeight = m_list->visualRect(first).height();
    if (m.lineHeight <= 0)
        m.lineHeight = std::max(m_list->sizeHintForRow(0), m_list->fontMetrics().height() + 4);
    m.averageCharWidth = m_list->fontMetrics().averageCharWidth();
    // The printable page area is given in printer pixels at the printer's resolution.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    m.pageWidth = page.width();
    m.pageHeight = page.height();
    // Both resolutions are passed so the layout can relate screen sizes to printer sizes.
    m.printerDpiY = printer.resolution();
    m.screenDpiY = m_list->logicalDpiY();
    return m;
}

QFont ListPrinter::BodyFont() const
{
    // The size comes from the list's font, while the face, weight, italic and underline come from
    // the report font.
    QFont body = m_list->font();
    body.setFamilies(m_reportFont.families());
    body.setWeight(m_reportFont.weight());
    body.setItalic(m_reportFont.italic());
    body.setUnderline(m_reportFont.underline());
    return body;
}

QString ListPrinter::CellText(int row, int column) const
{
    const QAbstractItemModel *model = m_list->model();
    return model->data(model->index(row, column, m_list->rootIndex()), Qt::DisplayRole).toString();
}

int ListPrinter::PrintPages(QPrinter &printer, bool selectionOnly) const
{
    if (!m_list || !m_list->model())
        return 0;
    const quill::CListPageLayout layout(Metrics(printer));
    const QList<int> rows = RowsToPrint(selectionOnly);
    const QList<int> columns = VisibleColumns();
    const int pages = layout.PageCount(rows.size());
    // A fromPage or toPage of 0 means no range was set, so every page prints; otherwise the end of
    // the range is clamped to the page count. For example, with 5 pages and a range of 2 to 9,
    // pages 2 to 5 print.
    const int firstPage = printer.fromPage() > 0 ? std::max(1, printer.fromPage()) : 1;
    const int lastPage = printer.toPage() > 0 ? std::min(pages, printer.toPage()) : pages;

    const QFont body = BodyFont();
    QFont heading = body;
    heading.setBold(true);
    // The list font's pixel size is the base that SetFont scales for both fonts.
    const int fontPixels = QFontInfo(m_list->font()).pixelSize();
    const QAbstractItemModel *model = m_list->model();
    const std::vector<quill::ListSpan> headerSpans = layout.HeaderSpans();
    const std::vector<quill::ListSpan> cellSpans = layout.CellSpans();
    const quill::ListSpan across{layout.PageLeft(), layout.PageRight()};

    QPainter painter;
    // If the printer cannot be started, 0 pages are reported.
    if (!painter.begin(&printer))
        return 0;
    CPagePainter page(painter, layout);
    int printed = 0;
    for (int number = firstPage; number <= lastPage; ++number) {
        // A new page starts before every page except the first one drawn, because the printer
        // already provides the first page.
        if (printed > 0)
            printer.newPage();
        // Each page shows the heading in bold, aligned right, on its first line.
        page.SetFont(heading, fontPixels);
        page.Text(across, layout.HeadingTop(), Qt::AlignRight, m_heading);

        page.SetFont(body, fontPixels);
        page.Rule(layout.FooterRuleY());
        // The footer sits under its rule, with the page number on the left and the footer text on
        // the right.
        page.Text(across, layout.FooterTextTop(), Qt::AlignLeft,
                  ToQString(quill::CListPageLayout::PageNumberText(number)));
        page.Text(across, layout.FooterTextTop(), Qt::AlignRight, m_footer);

        // Header span c is drawn with logical column columns[c]; both follow the order in which
        // Metrics collected the column widths.
        for (int c = 0; c < columns.size(); ++c)
            page.Text(headerSpans[c], layout.HeaderTop(), Qt::AlignLeft,
                      model->headerData(columns[c], Qt::Horizontal).toString());
        if (!columns.isEmpty())
            page.Rule(layout.HeaderRuleY());

        // PageRows gives the half-open range of positions in rows that belong to this page.
        const auto [first, end] = layout.PageRows(number, rows.size());
        for (int i = first; i < end; ++i) {
            const int top = layout.RowTop(i - first);
            // Without header columns, each row's column-0 text goes into the span that RowSpan
            // gives for its place on the page.
            if (columns.isEmpty()) {
                page.Text(layout.RowSpan(i - first), top, Qt::AlignLeft, CellText(rows[i], 0));
            } else {
                for (int c = 0; c < columns.size(); ++c)
                    page.Text(cellSpans[c], top, Qt::AlignLeft, CellText(rows[i], columns[c]));
            }
            // A rule is drawn under each row.
            page.Rule(top + layout.LineHeight());
        }
        ++printed;
    }
    painter.end();
    return printed;
}

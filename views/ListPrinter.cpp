#include "views/ListPrinter.h"

#include <QAbstractItemView>
#include <QDir>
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
#include <QStandardPaths>
#include <QTableView>
#include <QTreeView>
#include <set>

#include "app/QtStrings.h"
#include "db/UserMessages.h"

const char *const ListPrinter::kNothingToPrint = "There is nothing to print!";

namespace {

QRect LineBox(const quill::ListSpan &span, int top, int height) { return QRect(span.left, top, span.Width(), height); }

// One line of text in its box, cut short with an ellipsis where it is wider.
void DrawLine(QPainter &painter, const QRect &box, Qt::Alignment align, const QString &text)
{
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

void DrawRule(QPainter &painter, const quill::CListPageLayout &layout, int y)
{
    painter.drawLine(layout.PageLeft(), y, layout.PageRight(), y);
}

} // namespace

void ListPrinter::SetTexts(const QString &heading, const QString &footer)
{
    m_heading = heading;
    m_footer = footer;
}

int ListPrinter::RowCount() const { return m_list && m_list->model() ? m_list->model()->rowCount(m_list->rootIndex()) : 0; }

bool ListPrinter::ReadyToPrint(IUserMessages &messages) const
{
    if (RowCount() > 0)
        return true;
    messages.ShowMessage(kNothingToPrint);
    return false;
}

bool ListPrinter::Print(QWidget *parent, IUserMessages &messages)
{
    if (!ReadyToPrint(messages))
        return false;
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        std::string path = ToStdString(QDir(folder).filePath(m_heading.isEmpty() ? "list.pdf" : m_heading + ".pdf"));
        if (!messages.AskSavePath(path))
            return false;
        QString file = ToQString(path);
        if (!file.endsWith(".pdf", Qt::CaseInsensitive))
            file += ".pdf";
        return PrintToPdf(file, messages);
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    const bool hasSelection = m_list->selectionModel() && m_list->selectionModel()->hasSelection();
    dialog.setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, quill::CListPageLayout(Metrics(printer)).PageCount(RowCount()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return PrintPages(printer, printer.printRange() == QPrinter::Selection) > 0;
}

void ListPrinter::PrintPreview(QWidget *parent, IUserMessages &messages)
{
    if (!ReadyToPrint(messages))
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [this](QPrinter *target) { PrintPages(*target, false); });
    preview.exec();
}

bool ListPrinter::PrintToPdf(const QString &path, IUserMessages &messages)
{
    if (!ReadyToPrint(messages))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(m_heading);
    return PrintPages(printer, false) > 0;
}

QHeaderView *ListPrinter::Header() const
{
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
    if (selectionOnly && m_list->selectionModel()) {
        // The selected rows print one after the other, in list order.
        std::set<int> chosen;
        for (const QModelIndex &index : m_list->selectionModel()->selectedIndexes())
            if (index.parent() == m_list->rootIndex())
                chosen.insert(index.row());
        rows.assign(chosen.begin(), chosen.end());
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
    if (!header)
        m.labelListWidth = m_list->viewport()->width();
    const QModelIndex first = m_list->model()->index(0, 0, m_list->rootIndex());
    m.lineHeight = m_list->visualRect(first).height();
    if (m.lineHeight <= 0)
        m.lineHeight = std::max(m_list->sizeHintForRow(0), m_list->fontMetrics().height() + 4);
    m.averageCharWidth = m_list->fontMetrics().averageCharWidth();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    m.pageWidth = page.width();
    m.pageHeight = page.height();
    m.printerDpiY = printer.resolution();
    m.screenDpiY = m_list->logicalDpiY();
    return m;
}

QFont ListPrinter::BodyFont() const
{
    QFont body = m_list->font();
    body.setFamilies(m_reportFont.families());
    body.setWeight(m_reportFont.weight());
    body.setItalic(m_reportFont.italic());
    body.setUnderline(m_reportFont.underline());
    // Sized in list units: the painter scales it with everything else.
    body.setPixelSize(QFontInfo(m_list->font()).pixelSize());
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
    const int firstPage = printer.fromPage() > 0 ? std::max(1, printer.fromPage()) : 1;
    const int lastPage = printer.toPage() > 0 ? std::min(pages, printer.toPage()) : pages;

    const QFont body = BodyFont();
    QFont heading = body;
    heading.setBold(true);
    const QAbstractItemModel *model = m_list->model();
    const int line = layout.LineHeight();
    const std::vector<quill::ListSpan> headerSpans = layout.HeaderSpans();
    const std::vector<quill::ListSpan> cellSpans = layout.CellSpans();
    const quill::ListSpan across{layout.PageLeft(), layout.PageRight()};

    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    painter.scale(layout.HorizontalScale(), layout.VerticalScale());
    painter.setPen(QPen(Qt::black, 0.5));
    int printed = 0;
    for (int page = firstPage; page <= lastPage; ++page) {
        if (printed > 0)
            printer.newPage();
        painter.setFont(heading);
        DrawLine(painter, LineBox(across, layout.HeadingTop(), line), Qt::AlignRight, m_heading);

        painter.setFont(body);
        DrawRule(painter, layout, layout.FooterRuleY());
        DrawLine(painter, LineBox(across, layout.FooterTextTop(), line), Qt::AlignLeft,
                 ToQString(quill::CListPageLayout::PageNumberText(page)));
        DrawLine(painter, LineBox(across, layout.FooterTextTop(), line), Qt::AlignRight, m_footer);

        for (int c = 0; c < columns.size(); ++c)
            DrawLine(painter, LineBox(headerSpans[c], layout.HeaderTop(), line), Qt::AlignLeft,
                     model->headerData(columns[c], Qt::Horizontal).toString());
        if (!columns.isEmpty())
            DrawRule(painter, layout, layout.HeaderRuleY());

        const auto [first, end] = layout.PageRows(page, rows.size());
        for (int i = first; i < end; ++i) {
            const int top = layout.RowTop(i - first);
            if (columns.isEmpty()) {
                const quill::ListSpan label = layout.RowSpan(i - first);
                DrawLine(painter, LineBox(label, top, line), Qt::AlignLeft, CellText(rows[i], 0));
            } else {
                for (int c = 0; c < columns.size(); ++c)
                    DrawLine(painter, LineBox(cellSpans[c], top, line), Qt::AlignLeft, CellText(rows[i], columns[c]));
            }
            DrawRule(painter, layout, top + line);
        }
        ++printed;
    }
    painter.end();
    return printed;
}

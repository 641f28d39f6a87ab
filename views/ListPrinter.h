// Prints the rows of a list view page by page: a table or tree view with
// its columns in display order, any other view with its labels two columns a
// page. The heading stands on the first line of every page; the page number
// and the footer text under a rule at the bottom. Where the text goes is
// decided by quill::CListPageLayout; this class draws it.
#pragma once

#include <QAbstractItemView>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>

#include "io/ListPageLayout.h"

class IUserMessages;

class QHeaderView;
class QPrinter;
class QWidget;

class ListPrinter {
public:
    static const char *const kNothingToPrint; // "There is nothing to print!"

    explicit ListPrinter(QAbstractItemView *list = nullptr) : m_list(list) {}
    void SetList(QAbstractItemView *list) { m_list = list; }
    void SetTexts(const QString &heading, const QString &footer);
    // The body text takes the face, weight, italic and underline of the
    // report font at the list's size; the heading is the same in bold.
    void SetReportFont(const QFont &font) { m_reportFont = font; }

    // The print command: the print dialog (with the choice of the selected
    // rows when there are any) or, on a machine without a printer, a PDF
    // file the user names. False when nothing was printed.
    bool Print(QWidget *parent, IUserMessages &messages);
    void PrintPreview(QWidget *parent, IUserMessages &messages);
    // Prints every row into a PDF file without asking.
    bool PrintToPdf(const QString &path, IUserMessages &messages);

    // Draws the pages of the chosen rows (every row, or the selected ones)
    // on a printer that is set up; a page range set on it is kept. Returns
    // the number of pages drawn.
    int PrintPages(QPrinter &printer, bool selectionOnly) const;

private:
    int RowCount() const;
    bool ReadyToPrint(IUserMessages &messages) const;
    QList<int> RowsToPrint(bool selectionOnly) const;
    QHeaderView *Header() const;
    QList<int> VisibleColumns() const; // logical columns in display order
    quill::ListPrintMetrics Metrics(const QPrinter &printer) const;
    QFont BodyFont() const;
    QString CellText(int row, int column) const;

    QPointer<QAbstractItemView> m_list;
    QString m_heading;
    QString m_footer;
    QFont m_reportFont;
};

// The printed catalogue: the "Print Catalog" dialog, and the printing of one
// disc page per disc or of the at-a-glance report in a hidden page view, to
// the default printer without a dialog (a PDF file on a machine without a
// printer), with the "Printing" progress dialog.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

#include "io/ReportQueries.h"

class CDVDMovieQuery;
class CQuillDoc;
struct PageViewSettings;
class IUserMessages;
class QButtonGroup;
class QListWidget;

class CPrintCatalogDialog : public QDialog {
    Q_OBJECT
public:
    CPrintCatalogDialog(CQuillDoc *doc, QWidget *parent = nullptr);

    quill::CatalogKind Kind() const;
    quill::CatalogItems Items() const;
    // The titles chosen, in list order.
    std::vector<std::string> SelectedTitles() const;

    QButtonGroup *KindButtons() const { return m_pKind; }
    QButtonGroup *ItemButtons() const { return m_pItems; }
    QListWidget *Titles() const { return m_pTitles; }

private:
    QButtonGroup *m_pKind;
    QButtonGroup *m_pItems;
    QListWidget *m_pTitles;
};

// Where a catalogue goes and how its pages look.
struct CatalogOutput {
    // Empty: the default printer, or, when there is none, a PDF file the
    // user names.
    QString pdfPath;
    // Null: the program's current page settings (theme, actor limit ...).
    const PageViewSettings *pageSettings = nullptr;
};

// Prints the query's discs as a catalogue of the kind. Returns the number
// of discs printed (0: nothing was printed).
int PrintCatalog(CQuillDoc *doc, quill::CatalogKind kind, const CDVDMovieQuery &query, IUserMessages &messages,
                 QWidget *parent, const CatalogOutput &output = CatalogOutput());

// The command: the dialog, then the printing.
void OnPrintCatalog(CQuillDoc *doc, IUserMessages &messages, QWidget *parent);

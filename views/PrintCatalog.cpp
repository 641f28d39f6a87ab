/*
 * The dialog picks the catalogue kind, which discs, and for "Selected discs only" the titles; its
 * checked button ids are cast straight to the core's kind and item enums. PrintCatalog lists the
 * query's pages, picks a target (the given PDF path, the default printer, or a PDF path asked for
 * when no printer exists), builds the HTML through the core's page builder under a progress
 * dialog, and hands it to PrintHtml. PrintHtml loads the HTML in a hidden web view and waits in a
 * local event loop, first for the load, then for the print or PDF job.
 */
#include "views/PrintCatalog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/UserMessages.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "pages/PageBuilder.h"
#include "query/DVDMovieQuery.h"
#include "views/DVDHtmlView.h"
#include "views/PageSettings.h"
#include "views/PdfOutput.h"
#include "views/WaitCursor.h"

// --- The dialog ------------------------------------------------------------------

CPrintCatalogDialog::CPrintCatalogDialog(CQuillDoc *doc, QWidget *parent)
    : QDialog(parent),
      m_pKind(new QButtonGroup(this)),
      m_pItems(new QButtonGroup(this)),
      m_pTitles(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Print Catalog"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral("Quill supports printing a catalog of your collection.  The catalog that "
                                           "will be generated consists of one movie per page."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);

    auto *kindBox = new QGroupBox(QStringLiteral("Type of catalog"), this);
    auto *kindLayout = new QVBoxLayout(kindBox);
    const char *const kinds[] = {"One title per page", "Multiple titles per page (at a glance)"};
    // Each button's id is its index here, and Kind() casts that id to quill::CatalogKind, so this
    // order must match the enum's values.
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(kinds[i]), kindBox);
        m_pKind->addButton(b, i);
        kindLayout->addWidget(b);
    }
    m_pKind->button(quill::catalogOnePerPage)->setChecked(true);
    layout->addWidget(kindBox);

    auto *itemsBox = new QGroupBox(QStringLiteral("Items to print"), this);
    auto *itemsLayout = new QVBoxLayout(itemsBox);
    const char *const items[] = {"All discs", "My collection only", "My ordered discs only", "My wishlist only",
                                 "Selected discs only"};
    // As for the kinds: ids 0 to 4 in this order are cast to quill::CatalogItems by Items().
    for (int i = 0; i < 5; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(items[i]), itemsBox);
        m_pItems->addButton(b, i);
        itemsLayout->addWidget(b);
    }
    m_pItems->button(quill::catalogOwned)->setChecked(true);
    m_pTitles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // An unreadable list leaves nothing to choose; the other choices work.
    for (const std::string &title : quill::ReadListNames(doc->GetDatabase(), kindMovie))
        m_pTitles->addItem(ToQString(title));
    // The title list is enabled only while "Selected discs only" is checked; the idToggled handler
    // below keeps it in step.
    m_pTitles->setEnabled(false);
    itemsLayout->addWidget(m_pTitles);
    layout->addWidget(itemsBox, 1);
    connect(m_pItems, &QButtonGroup::idToggled, this,
            [this](int, bool) { m_pTitles->setEnabled(m_pItems->checkedId() == quill::catalogSelected); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

quill::CatalogKind CPrintCatalogDialog::Kind() const { return static_cast<quill::CatalogKind>(m_pKind->checkedId()); }
quill::CatalogItems CPrintCatalogDialog::Items() const
{
    return static_cast<quill::CatalogItems>(m_pItems->checkedId());
}

std::vector<std::string> CPrintCatalogDialog::SelectedTitles() const
{
    std::vector<std::string> titles;
    for (int row = 0; row < m_pTitles->count(); ++row)
        if (m_pTitles->item(row)->isSelected())
            titles.push_back(ToStdString(m_pTitles->item(row)->text()));
    return titles;
}

// --- Printing ------------------------------------------------------------------------

namespace {

quill::PageOptions CatalogPageOptions(const PageViewSettings *given)
{
    // A copy is taken, so the caller's settings are only read.
    const PageViewSettings settings = given ? *given : CurrentPageViewSettings();
    quill::PageOptions options;
    options.themeDirectory = ToStdString(settings.themeDirectory);
    options.actorLimit = settings.actorLimit;
    options.noCoverImage = ToStdString(settings.noCoverImage);
    // Without a date formatter in the settings, the system locale's short date is used.
    options.formatDate = settings.formatDate ? settings.formatDate : quill::DateFormatter(FormatShortDate);
    return options;
}

// Loads the document into a page view that is never shown and prints it.
bool PrintHtml(const quill::BuiltPage &page, const QString &pdfPath, const QString &docName)
{
    QWebEngineView view;
    // Scripts are turned off, so the page prints as its HTML and styles alone.
    view.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    view.resize(800, 1000);
    QEventLoop loop;
    bool loaded = false;
    // The same loop serves both waits: it returns once loading ends, and is run again below until
    // the print job reports.
    QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
        loaded = ok;
        loop.quit();
    });
    view.setHtml(ToQString(page.html), QUrl(ToQString(page.baseUrl)));
    loop.exec();
    if (!loaded)
        return false;
    bool printed = false;
    // A PDF path prints to that file; otherwise the system's default printer is used with no print
    // dialog.
    if (!pdfPath.isEmpty()) {
        QObject::connect(view.page(), &QWebEnginePage::pdfPrintingFinished, &loop, [&](const QString &, bool ok) {
            printed = ok;
            loop.quit();
        });
        view.page()->printToPdf(pdfPath);
    } else {
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        printer.setDocName(docName);
        QObject::connect(&view, &QWebEngineView::printFinished, &loop, [&](bool ok) {
            printed = ok;
            loop.quit();
        });
        view.print(&printer);
    }
    loop.exec();
    return printed;
}

} // namespace

int PrintCatalog(CQuillDoc *doc, quill::CatalogKind kind, const CDVDMovieQuery &query, IUserMessages &messages,
                 QWidget *parent, const CatalogOutput &output)
{
    CQuillDatabase &db = doc->GetDatabase();
    std::vector<quill::CatalogPage> rows;
    // A query the core cannot list shows the filter-error message and prints nothing.
    if (!quill::ListCatalogPages(db, query, rows)) {
        messages.ShowMessage(quill::kCatalogFilterError);
        return 0;
    }
    QString target = output.pdfPath;
    bool asked = false;
    // A PDF path is asked for only when the caller gave none and the system reports no printers;
    // `asked` keeps this for the saved-file notice at the end.
    if (target.isEmpty() && QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer: the catalogue becomes a PDF file.
        if (!AskPdfPath(messages, QStringLiteral("Catalog"), target))
            return 0;
        asked = true;
    }

    // The window it belongs to may close while events are let through; the
    // printing ends there, before the collection is read again.
    CModalDialog<QProgressDialog> shown(parent);
    QProgressDialog &progress = *shown;
    progress.setWindowTitle(QString::fromLatin1(quill::kPrintingCaption));
    // No cancel button: the run only stops early when the window goes away.
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(0);
    // For the page-per-disc kind the bar counts rows: with 3 rows it shows 0, 1 and 2 before each
    // page is built.
    progress.setRange(0, static_cast<int>(rows.size()));
    progress.show();
    const quill::PageOptions base = CatalogPageOptions(output.pageSettings);
    quill::BuiltPage printable;
    if (kind == quill::catalogAtAGlance) {
        quill::PageOptions options = base;
        options.reportQuery = &query;
        // The at-a-glance report is one page built by the core; its callback moves the bar, and
        // the total it gives replaces the row count.
        options.progress = [&](long done, long total) {
            if (shown.Gone())
                return;
            progress.setMaximum(static_cast<int>(total));
            progress.setValue(static_cast<int>(done));
        };
        printable = quill::BuildPage(db, quill::ReportAddress(), options);
    } else {
        std::vector<std::string> pages;
        for (size_t i = 0; i < rows.size(); ++i) {
            progress.setLabelText(ToQString(quill::PrintingText(rows[i].title)));
            progress.setValue(static_cast<int>(i));
            // Lets the bar repaint; the parent window may close here, hence the check after.
            QCoreApplication::processEvents();
            if (shown.Gone())
                return 0;
            const quill::BuiltPage page =
                quill::BuildPage(db, quill::MovieDiscAddress(rows[i].movieid, rows[i].dvdid), base);
            // Rows whose page comes out unfilled are left out of the catalogue but still count in
            // the returned number.
            if (page.filled)
                pages.push_back(page.html);
            // Each row's base URL overwrites the one before, so the combined document takes the
            // last row's base.
            printable.baseUrl = page.baseUrl;
        }
        printable.filled = !pages.empty();
        printable.html = quill::CombineCatalogPages(pages);
    }
    // An empty catalogue returns 0; a message is shown only when the builder set an error.
    if (!printable.filled) {
        if (!printable.error.empty())
            messages.ShowMessage(printable.error);
        return 0;
    }
    if (shown.Gone())
        return 0;
    progress.setLabelText(QString::fromLatin1(quill::kPrintingCaption));
    QCoreApplication::processEvents();
    if (shown.Gone())
        return 0;
    {
        // The busy cursor lasts only while the page loads and prints.
        CWaitCursor wait;
        if (!PrintHtml(printable, target, QStringLiteral("Catalog")))
            return 0;
    }
    if (!target.isEmpty()) {
        // The page engine writes its PDF for the owner alone.
        quill::GiveUsualFilePermissions(ToStdString(target));
        // The saved-file notice is shown only when the path came from asking the user, and only
        // while the progress dialog still exists.
        if (asked && !shown.Gone()) {
            progress.hide();
            messages.ShowMessage(quill::CatalogSavedText(ToStdString(QDir::toNativeSeparators(target))), {},
                                 IUserMessages::iconInformation);
        }
    }
    // The count is of the listed rows, not of pages actually printed.
    return static_cast<int>(rows.size());
}

void OnPrintCatalog(CQuillDoc *doc, IUserMessages &messages, QWidget *parent)
{
    CModalDialog<CPrintCatalogDialog> dialog(doc, parent);
    if (dialog.Exec() != QDialog::Accepted)
        return;
    // Items and titles are read while the dialog still exists; the catalogue is then printed in
    // the kind it chose.
    const std::unique_ptr<CDVDMovieQuery> query =
        quill::BuildCatalogQuery(doc->GetDatabase(), dialog->Items(), dialog->SelectedTitles());
    PrintCatalog(doc, dialog->Kind(), *query, messages, parent);
}

/*
 * Prints a web view's page: with no printer installed it asks for a PDF path and prints to that
 * file; otherwise it runs the print dialog and hands a new printer to the view, which deletes it
 * once the print finishes.
 */
#include "online/PagePrinting.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWebEngineView>

#include "gui/FileDialogs.h"
#include "gui/ModalDialog.h"
#include "views/PdfOutput.h"

void PrintWebPage(QWebEngineView *view, const QString &documentName, IUserMessages &messages, QWidget *parent)
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QString file;
        // An empty document name is passed on as "page" for the file's name.
        if (AskPdfPath(messages, documentName.isEmpty() ? QStringLiteral("page") : documentName, file))
            view->printToPdf(file);
        return;
    }
    // The guard turns null if the view is destroyed while the modal dialog runs, so the printer is
    // never handed to a deleted view.
    const QPointer<QWebEngineView> guard(view);
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setDocName(documentName);
    CModalDialog<QPrintDialog> dialog(printer, parent);
    quill::QuietFileModels(dialog.get()); // its file name completer lists a folder
    const int answer = dialog.Exec();
    // The page goes with its window when that closes during the dialog.
    if (answer != QDialog::Accepted || !guard) {
        delete printer;
        return;
    }
    // The printer must outlive the background print, so it is deleted on the view's first
    // printFinished; the view is the connection's context, so the connection goes with the view.
    QObject::connect(
        view, &QWebEngineView::printFinished, view, [printer](bool) { delete printer; }, Qt::SingleShotConnection);
    view->print(printer);
}

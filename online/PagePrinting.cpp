#include "online/PagePrinting.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWebEngineView>

#include "gui/FileDialogs.h"
#include "views/PdfOutput.h"

void PrintWebPage(QWebEngineView *view, const QString &documentName, IUserMessages &messages, QWidget *parent)
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QString file;
        if (AskPdfPath(messages, documentName.isEmpty() ? QStringLiteral("page") : documentName, file))
            view->printToPdf(file);
        return;
    }
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setDocName(documentName);
    QPrintDialog dialog(printer, parent);
    quill::QuietFileModels(&dialog); // its file name completer lists a folder
    if (dialog.exec() != QDialog::Accepted) {
        delete printer;
        return;
    }
    QObject::connect(
        view, &QWebEngineView::printFinished, view, [printer](bool) { delete printer; }, Qt::SingleShotConnection);
    view->print(printer);
}

#include "online/PagePrinting.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWebEngineView>

void PrintWebPage(QWebEngineView *view, const QString &documentName, QWidget *parent)
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString name = documentName.isEmpty() ? QStringLiteral("page") : documentName;
        QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("Print to PDF"),
                                                    QDir::home().filePath(name + QStringLiteral(".pdf")),
                                                    QStringLiteral("PDF files (*.pdf)"));
        if (file.isEmpty())
            return;
        if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            file += QStringLiteral(".pdf");
        view->printToPdf(file);
        return;
    }
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setDocName(documentName);
    QPrintDialog dialog(printer, parent);
    if (dialog.exec() != QDialog::Accepted) {
        delete printer;
        return;
    }
    QObject::connect(
        view, &QWebEngineView::printFinished, view, [printer](bool) { delete printer; }, Qt::SingleShotConnection);
    view->print(printer);
}

/*
 * Proposes a PDF path in the user's Documents folder and lets the user change it.
 */
#include "views/PdfOutput.h"

#include <QDir>
#include <QStandardPaths>

#include "db/UserMessages.h"
#include "gui/QtStrings.h"

namespace {

QString WithPdfSuffix(QString name)
{
    // Case is ignored: "Catalog" becomes "Catalog.pdf", "Catalog.PDF" is kept as it is.
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    return name;
}

} // namespace

bool AskPdfPath(IUserMessages &messages, const QString &fileName, QString &path)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    std::string chosen = ToStdString(QDir(folder).filePath(WithPdfSuffix(fileName)));
    if (!messages.AskSavePath(chosen))
        return false;
    // The suffix is added again after the user edits the name; `path` is left untouched on cancel.
    path = WithPdfSuffix(ToQString(chosen));
    return true;
}

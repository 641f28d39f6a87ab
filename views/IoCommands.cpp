/*
 * Carries out the import, export and report commands on a collection document. Both exports follow
 * the same path. AskExportPath gets a file name from a save dialog, and Export then runs the given
 * writer on the document's database under a wait cursor and shows the writer's error text if it
 * fails. An XML export is opened in a browser window only after it was written. An import runs the
 * import wizard modally.
 */
#include "views/IoCommands.h"

#include <QDir>
#include <QUrl>

#include "db/UserMessages.h"
#include "gui/FileDialogs.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "io/CollectionExport.h"
#include "query/DVDMovieQuery.h"
#include "views/BrowserWindowView.h"
#include "views/ImportWizard.h"
#include "views/PageWindowView.h"
#include "views/WaitCursor.h"

namespace {

// The save dialog of an export: read-only files hidden, overwriting asked.
QString AskExportPath(QWidget *parent, const char *defaultName, const QString &filter, const QString &suffix)
{
    // The dialog starts in the home folder with the default name already filled in.
    CModalDialog<quill::CFileDialog> dialog(parent, QStringLiteral("Save As"),
                                            QDir::home().filePath(QString::fromLatin1(defaultName)), filter,
                                            QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(suffix);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Returns an empty string when the user cancels or picks no file; callers test for that before
    // exporting.
    if (dialog.Exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().first();
}

// The writer returns true on success and, on failure, fills error with the text that is shown to
// the user.
bool Export(CQuillDoc *doc, IUserMessages &messages, const QString &path,
            bool (*write)(CQuillDatabase &, const std::string &, std::string &))
{
    std::string error;
    bool written;
    {
        // The wait cursor's scope closes before any message is shown, so the normal cursor is back
        // when the message appears.
        CWaitCursor wait;
        written = write(doc->GetDatabase(), ToStdString(path), error);
    }
    if (!written)
        messages.ShowMessage(error);
    return written;
}

} // namespace

void OnImportTextFile(CQuillDoc *doc, QWidget *parent)
{
    CModalDialog<CImportWizard> wizard(doc, parent);
    wizard.Exec();
}

void OnExportTextFile(CQuillDoc *doc, IUserMessages &messages, QWidget *parent)
{
    const QString path = AskExportPath(parent, quill::kTextExportDefaultName, QStringLiteral("Text file (*.txt)"),
                                       QStringLiteral("txt"));
    if (!path.isEmpty())
        Export(doc, messages, path, quill::ExportTextFile);
}

void OnExportXml(CQuillDoc *doc, IUserMessages &messages, QWidget *parent)
{
    const QString path =
        AskExportPath(parent, quill::kXmlExportDefaultName, QStringLiteral("XML file (*.xml)"), QStringLiteral("xml"));
    // The browser window opens only when Export reported that the file was written.
    if (!path.isEmpty() && Export(doc, messages, path, quill::ExportXmlFile))
        CBrowserWindowView::OpenAt(doc, QUrl::fromLocalFile(path).toString());
}

void OnDiscAtAGlance(CQuillDoc *doc, quill::AtAGlanceKind kind)
{
    CPageWindowView::OpenReport(doc, quill::BuildAtAGlanceQuery(doc->GetDatabase(), kind));
}

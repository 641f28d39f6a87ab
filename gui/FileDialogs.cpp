/*
 * Builds every file dialog as Qt's own widget dialog that names files only by their names. Each
 * dialog starts in an empty temporary folder and then moves to the requested one. For content use,
 * accept() refuses any file of an open collection. The Ask functions run one CFileDialog in a
 * CModalDialog and return its first selection, or empty on cancel. QuietFileModels gives dialogs
 * and file models Qt builds itself the same icons and read-only option, and
 * InstallFileModelGuard's application-wide filter applies it to each top-level window as it is
 * shown.
 */
#include "gui/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QTemporaryDir>

#include "db/SqliteConnection.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"

namespace quill {

namespace {

// Icons and type names from the file's name alone: nothing is opened.
class CNameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override
    {
        // Only the generic folder or file icon is used, so the file itself is never looked at.
        return QFileIconProvider::icon(info.isDir() ? QAbstractFileIconProvider::Folder
                                                    : QAbstractFileIconProvider::File);
    }
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QStringLiteral("Folder");
        // The type comes from the name through the MIME database. A name with no known type falls
        // back to its suffix: "list.xyz" gives "xyz File", and a name with no suffix gives "File".
        const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(info.fileName());
        if (!types.isEmpty() && !types.first().comment().isEmpty())
            return types.first().comment();
        return info.suffix().isEmpty() ? QStringLiteral("File") : info.suffix() + QStringLiteral(" File");
    }
};

CNameOnlyIconProvider &NameOnlyIcons()
{
    // One provider is shared by every dialog and model, so a pointer comparison tells whether it
    // is already set. Being static, it outlives every dialog that points at it.
    static CNameOnlyIconProvider provider;
    return provider;
}

// A dialog's file list starts reading its first folder while the dialog is
// built, before any option can be set: it starts in a folder that holds
// nothing and moves to the wanted one once quiet.
QString EmptyFolder()
{
    // The folder is made once and removed when the program ends; if it cannot be made, the path is
    // empty.
    static QTemporaryDir folder;
    return folder.isValid() ? folder.path() : QString();
}

class CFileModelGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Only top-level windows are quieted, as they are shown. Returning false lets every event
        // continue to its target unchanged.
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(object);
            if (widget->isWindow())
                QuietFileModels(widget);
        }
        return false;
    }
};

QString AskOne(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
               QFileDialog::AcceptMode mode, FileUse use)
{
    CModalDialog<CFileDialog> dialog(parent, caption, start, filter, mode, use);
    if (dialog.Exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing is selected.
    return dialog->selectedFiles().value(0);
}

} // namespace

CFileDialog::CFileDialog(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                         QFileDialog::AcceptMode mode, FileUse use)
    : QFileDialog(parent, caption, EmptyFolder(), filter), m_use(use)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setIconProvider(&NameOnlyIcons());
    setAcceptMode(mode);
    // An open dialog only chooses: Qt's own deletes a folder with all it
    // holds after one question.
    setOption(QFileDialog::ReadOnly, mode == QFileDialog::AcceptOpen);
    // An empty start means the current folder. A start that is not a folder, such as
    // "/data/list.csv", lists "/data" with "list.csv" selected.
    const QFileInfo where(start.isEmpty() ? QDir::currentPath() : start);
    if (where.isDir()) {
        setDirectory(where.absoluteFilePath());
    } else {
        setDirectory(where.absolutePath());
        selectFile(where.fileName());
    }
    // An empty history keeps earlier folders out of the dialog's back list.
    setHistory({});
}

void CFileDialog::accept()
{
    // Only content use is checked; a collection command may pick any file, including an open
    // collection's own.
    if (m_use == FileUse::content) {
        for (const QString &file : selectedFiles()) {
            if (!MayOpenAsContent(file)) {
                ShowNotice(this, QMessageBox::Warning, windowTitle(),
                           QStringLiteral("%1 is a file of a collection open in DVD Quill; it is read and "
                                          "written only as that collection. Choose another file.")
                               .arg(QDir::toNativeSeparators(file)));
                // Returning without the base accept keeps the dialog open, so the user can choose
                // again.
                return;
            }
        }
    }
    QFileDialog::accept();
}

QString AskOpenFileName(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                        FileUse use)
{
    return AskOne(parent, caption, start, filter, QFileDialog::AcceptOpen, use);
}

QString AskSaveFileName(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                        FileUse use)
{
    return AskOne(parent, caption, start, filter, QFileDialog::AcceptSave, use);
}

QString AskExistingDirectory(QWidget *parent, const QString &caption, const QString &start)
{
    // No use is passed, so the content default applies, but only a folder can be chosen here.
    CModalDialog<CFileDialog> dialog(parent, caption, start, QString(), QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    if (dialog.Exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

void QuietFileModels(QWidget *widget)
{
    // findChildren does not include the widget itself, so a widget that is itself a file dialog is
    // added by hand.
    QList<QFileDialog *> dialogs = widget->findChildren<QFileDialog *>();
    if (auto *dialog = qobject_cast<QFileDialog *>(widget))
        dialogs << dialog;
    for (QFileDialog *dialog : dialogs) {
        if (dialog->iconProvider() != &NameOnlyIcons())
            dialog->setIconProvider(&NameOnlyIcons());
        // Only open dialogs become read-only; save dialogs are left as they are.
        if (dialog->acceptMode() == QFileDialog::AcceptOpen)
            dialog->setOption(QFileDialog::ReadOnly);
    }
    for (QFileSystemModel *model : widget->findChildren<QFileSystemModel *>())
        if (model->iconProvider() != &NameOnlyIcons())
            model->setIconProvider(&NameOnlyIcons());
}

void InstallFileModelGuard()
{
    // The desktop's own dialogs would run in this process and sniff files.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // The guard is parented to the application, so the QPointer turns null once it is deleted;
    // while it lives, further calls install nothing more.
    static QPointer<CFileModelGuard> guard;
    if (!guard) {
        guard = new CFileModelGuard(qApp);
        qApp->installEventFilter(guard);
    }
}

bool MayOpenAsContent(const QString &path)
{
    // An empty path is allowed. Other paths are made absolute before the check, so a relative name
    // for an open collection's file is refused too.
    return path.isEmpty() || !CSqliteConnection::IsDatabaseFileInUse(ToStdString(QFileInfo(path).absoluteFilePath()));
}

} // namespace quill

/*
 * Runs the compact and repair commands: a file dialog asks for an existing collection file, and
 * the chosen path goes to the core's command while a wait cursor is up and the user's messages
 * pass through a waiting wrapper. A cancelled dialog runs no command and returns false.
 */
#include "views/MaintenanceCommands.h"

#include <QFileInfo>

#include "db/Maintenance.h"
#include "gui/FileDialogs.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "views/WaitCursor.h"

QString ChooseDatabaseToMaintain(QWidget *parent, const QString &recentPath)
{
    CModalDialog<quill::CFileDialog> dialog(parent, QObject::tr("Choose database to compact"),
                                            QFileInfo(recentPath).absolutePath(),
                                            QObject::tr("DVD Collection Files (*.dvd);;All Files (*)"),
                                            QFileDialog::AcceptOpen, quill::FileUse::collection);
    // Only a file that already exists can be accepted, so the command never gets a new name.
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!recentPath.isEmpty())
        dialog->selectFile(recentPath);
    // Accepted with no file selected counts as cancelled.
    if (dialog.Exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

namespace {

bool RunOnChosenFile(QWidget *parent, const QString &recentPath, IUserMessages &messages,
                     bool (*command)(const std::string &, IUserMessages &))
{
    const QString path = ChooseDatabaseToMaintain(parent, recentPath);
    if (path.isEmpty())
        return false;
    // Both guards live until the command returns, so the cursor stays busy for the whole run.
    CWaitingMessages waiting(messages);
    CWaitCursor wait;
    return command(ToStdString(path), waiting);
}

} // namespace

bool CompactCollection(QWidget *parent, const QString &recentPath, IUserMessages &messages)
{
    return RunOnChosenFile(parent, recentPath, messages, CompactCollectionFile);
}

bool RepairCollection(QWidget *parent, const QString &recentPath, IUserMessages &messages)
{
    return RunOnChosenFile(parent, recentPath, messages, RepairCollectionFile);
}

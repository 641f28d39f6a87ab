// Every file dialog of the program, and any file list Qt builds inside its own
// dialogs, goes through here. Qt's default icon and type detection opens
// each file shown to sniff its content; opening and closing a collection
// file, its write-ahead log or shared memory drops the engine's locks on it
// (they belong to the process), and another program may then remove the log
// the open collection still writes into. The dialogs here name files by
// their names alone, are never the desktop's own dialogs (which sniff too),
// cannot delete or rename anything when they only open, and refuse to hand
// an open collection's files to code that would read or write them as
// something else.
#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

namespace quill {

// What the chosen file is for. A file of an open collection is refused for
// anything but the collection commands, which open it through the database.
enum class FileUse { content, collection };

// A file dialog made safe before it lists anything: `start` is a folder, or
// a file whose folder is listed with the file selected.
class CFileDialog : public QFileDialog {
    Q_OBJECT
public:
    CFileDialog(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                QFileDialog::AcceptMode mode, FileUse use = FileUse::content);

    void accept() override;

private:
    FileUse m_use;
};

// The chosen file, or empty when cancelled.
QString AskOpenFileName(QWidget *parent, const QString &caption, const QString &start, const QString &filter = {},
                        FileUse use = FileUse::content);
QString AskSaveFileName(QWidget *parent, const QString &caption, const QString &start, const QString &filter = {},
                        FileUse use = FileUse::content);
QString AskExistingDirectory(QWidget *parent, const QString &caption, const QString &start);

// Gives every file list inside `widget` (a print dialog's file name
// completer, a dialog Qt opens by itself) the name-only icons and types; a
// file dialog there that opens files becomes read-only.
void QuietFileModels(QWidget *widget);

// Watches the application's windows as they are shown and quiets their file
// lists, for the dialogs Qt and the web engine build on their own.
void InstallFileModelGuard();

// Whether a file may be read or written as anything but a collection: false
// for the files of a collection open in this program.
bool MayOpenAsContent(const QString &path);

} // namespace quill

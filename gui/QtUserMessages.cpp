/*
 * Answers the user-message interface with modal Qt message boxes parented to m_parent, mapping the
 * button pressed to the interface's answers. A save path is asked for through the program's own
 * save dialog, with the current path as its start.
 */
#include "gui/QtUserMessages.h"

#include <QMessageBox>

#include "gui/FileDialogs.h"
#include "gui/QtStrings.h"

namespace {

// A box without a caption of its own shows the program's name.
QString CaptionOrProgram(const std::string &caption)
{
    // An empty caption gives the program's name.
    return caption.empty() ? QStringLiteral("DVD Quill") : ToQString(caption);
}

QMessageBox::Icon BoxIcon(IUserMessages::Icon icon)
{
    switch (icon) {
    case IUserMessages::iconInformation: return QMessageBox::Information;
    case IUserMessages::iconWarning: return QMessageBox::Warning;
    case IUserMessages::iconError: return QMessageBox::Critical;
    case IUserMessages::iconQuestion: return QMessageBox::Question;
    // iconNone falls out of the switch, as would any value not listed, and gets no icon.
    case IUserMessages::iconNone: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void CQtUserMessages::ShowMessage(const std::string &text, const std::string &caption, Icon icon)
{
    QMessageBox box(BoxIcon(icon), CaptionOrProgram(caption), ToQString(text), QMessageBox::Ok, m_parent);
    box.exec();
}

bool CQtUserMessages::AskYesNo(const std::string &text, bool defaultNo, const std::string &caption)
{
    QMessageBox box(QMessageBox::Question, CaptionOrProgram(caption), ToQString(text),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    // defaultNo chooses which button Enter presses.
    box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

IUserMessages::Answer CQtUserMessages::AskYesNoCancel(const std::string &text, const std::string &caption)
{
    QMessageBox box(QMessageBox::Question, CaptionOrProgram(caption), ToQString(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    // Yes and No map directly; any other result, such as Cancel, counts as cancel.
    switch (box.exec()) {
    case QMessageBox::Yes: return answerYes;
    case QMessageBox::No: return answerNo;
    default: return answerCancel;
    }
}

bool CQtUserMessages::AskOkCancel(const std::string &text, const std::string &caption)
{
    QMessageBox box(QMessageBox::Question, CaptionOrProgram(caption), ToQString(text),
                    QMessageBox::Ok | QMessageBox::Cancel, m_parent);
    // Ok is the default button, so Enter confirms.
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

bool CQtUserMessages::AskSavePath(std::string &path)
{
    // The current path is the starting point: a file path lists its folder with the file selected.
    const QString chosen = quill::AskSaveFileName(m_parent, QString(), ToQString(path));
    // On cancel the path is left unchanged and false is returned.
    if (chosen.isEmpty())
        return false;
    path = ToStdString(chosen);
    return true;
}

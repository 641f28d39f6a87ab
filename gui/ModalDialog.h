// A modal dialog, progress window or menu made on the heap for one run of
// its loop.
//
// The window it belongs to can go while its loop runs (every window closing
// as the session ends, a collection closed from elsewhere) and takes its
// children with it. One made on the stack would then be deleted a second
// time when the caller's scope ends; this one is deleted only if it is still
// there. Exec() answers Rejected when the dialog went, and the caller then
// returns without touching the dialog or its window again (Gone() tells a
// caller that would go on regardless). QMenu::exec() already answers no
// action in that case.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <utility>

template <class Window>
class CModalDialog {
public:
    template <class... Args>
    explicit CModalDialog(Args &&...args) : m_pWindow(new Window(std::forward<Args>(args)...))
    {
    }
    ~CModalDialog() { delete m_pWindow.data(); }
    CModalDialog(const CModalDialog &) = delete;
    CModalDialog &operator=(const CModalDialog &) = delete;

    Window *operator->() const { return m_pWindow.data(); }
    Window &operator*() const { return *m_pWindow; }
    Window *get() const { return m_pWindow.data(); }
    bool Gone() const { return m_pWindow.isNull(); }

    int Exec()
    {
        const int result = m_pWindow->exec();
        return m_pWindow ? result : int(QDialog::Rejected);
    }

private:
    QPointer<Window> m_pWindow;
};

// A message with an OK button, for a window that may close while it is
// shown (QMessageBox's one-line calls make their box on the stack).
inline void ShowNotice(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    CModalDialog<QMessageBox> box(icon, title, text, QMessageBox::Ok, parent);
    box.Exec();
}

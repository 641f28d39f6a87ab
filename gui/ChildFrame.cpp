/*
 * A frame holds one view as its widget, either directly or nested in other widgets; the document
 * is reached through that view. The frame deletes itself on close, after the view has recorded its
 * state.
 */
#include "gui/ChildFrame.h"

#include <QCloseEvent>

#include "gui/QuillView.h"

CChildFrame::CChildFrame(QWidget *parent) : QMdiSubWindow(parent) { setAttribute(Qt::WA_DeleteOnClose); }

CQuillView *CChildFrame::GetActiveView() const
{
    // Checked first because the view is usually the frame's own widget; the child search covers a
    // view wrapped in other widgets, and with no widget at all the answer is null.
    if (auto *view = qobject_cast<CQuillView *>(widget()))
        return view;
    // A frame whose view sits inside other widgets (splitters, bars).
    return widget() ? widget()->findChild<CQuillView *>() : nullptr;
}

CQuillDoc *CChildFrame::GetActiveDocument() const
{
    CQuillView *view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CChildFrame::closeEvent(QCloseEvent *event)
{
    // The state is recorded before the base handler runs, while the view is still there to ask.
    if (CQuillView *view = GetActiveView())
        view->RecordState();
    QMdiSubWindow::closeEvent(event);
}

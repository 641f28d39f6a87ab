// The frames of the collection windows. Every child frame shows one view of
// one document inside the main frame; the commands every collection window
// offers are answered by the application on the frame's document. The
// derived frames are the places where later windows add their own bars.
// Page windows, the catalogue printer and the web browser bring their own
// frame widget with bars and menus (online/MiniBrowserChildFrame.h), which
// sits inside a plain CChildFrame.
#pragma once

#include <QMdiSubWindow>

#include "gui/DocTemplate.h"

class CQuillDoc;
class CQuillView;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget *parent = nullptr);

    CQuillView *GetActiveView() const;
    CQuillDoc *GetActiveDocument() const;
    TemplateKind GetTemplateKind() const { return m_kind; }
    void SetTemplateKind(TemplateKind kind) { m_kind = kind; }

protected:
    // The view records its state before the window goes.
    void closeEvent(QCloseEvent *event) override;

private:
    TemplateKind m_kind = templExplorer;
};

// The explorer window (tree, disc list and preview pane).
class CExplorerFrame : public CChildFrame {
    Q_OBJECT
public:
    using CChildFrame::CChildFrame;
};

// List editors.
class CMiniChildFrame : public CChildFrame {
    Q_OBJECT
public:
    using CChildFrame::CChildFrame;
};

// The spending report.
class CReportChildFrame : public CChildFrame {
    Q_OBJECT
public:
    using CChildFrame::CChildFrame;
};

// The consultation queue.
class CConsultationFrame : public CChildFrame {
    Q_OBJECT
public:
    using CChildFrame::CChildFrame;
};

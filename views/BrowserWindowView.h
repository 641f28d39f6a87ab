// The web browser window as a view of its collection: the browser frame with
// its bars, and the frame commands that open outside pages.
#pragma once

#include "gui/QuillView.h"

class CMiniBrowser;
class CMiniBrowserChildFrame;

class CBrowserWindowView : public CQuillView {
    Q_OBJECT
public:
    CBrowserWindowView(CQuillDoc *doc, QWidget *parent = nullptr);

    CMiniBrowserChildFrame *BrowserFrame() const { return m_pFrame; }
    CMiniBrowser *Browser() const;
    bool CanPrint() const override { return true; }
    void OnFilePrint() override;

    // A new web browser window of the document (null: none could be opened
    // and the command-failure message was shown); OpenAt also loads the
    // address.
    static CBrowserWindowView *Open(CQuillDoc *doc);
    static CBrowserWindowView *OpenAt(CQuillDoc *doc, const QString &address);

private:
    CMiniBrowserChildFrame *m_pFrame;
};

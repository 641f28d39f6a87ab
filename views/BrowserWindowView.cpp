/*
 * Hosts a mini-browser child frame as a collection view, with the product site from the settings
 * as its home page and printing through PrintWebPage. Open asks the main frame for a new web
 * browser window of the document and returns its active view; OpenAt then navigates that view's
 * browser at once.
 */
#include "views/BrowserWindowView.h"

#include "gui/ChildFrame.h"
#include "gui/QuillFrame.h"
#include "gui/QuillSettings.h"
#include "online/MiniBrowser.h"
#include "online/MiniBrowserChildFrame.h"
#include "online/PagePrinting.h"

CBrowserWindowView::CBrowserWindowView(CQuillDoc *doc, QWidget *parent)
    : CQuillView(doc, parent), m_pFrame(new CMiniBrowserChildFrame(this))
{
    m_pFrame->SetHomepage(QuillSettings().GetProductSite());
    FillWith(m_pFrame, true);
}

CMiniBrowser *CBrowserWindowView::Browser() const { return m_pFrame->GetBrowser(); }

void CBrowserWindowView::OnFilePrint() { PrintWebPage(Browser(), windowTitle(), QuillFrame()->Messages(), this); }

CBrowserWindowView *CBrowserWindowView::Open(CQuillDoc *doc)
{
    CChildFrame *frame = QuillFrame()->OpenWindowOfKind(templWebBrowser, doc);
    // qobject_cast gives null when the active view is not a browser window view.
    return frame ? qobject_cast<CBrowserWindowView *>(frame->GetActiveView()) : nullptr;
}

CBrowserWindowView *CBrowserWindowView::OpenAt(CQuillDoc *doc, const QString &address)
{
    CBrowserWindowView *view = Open(doc);
    if (view)
        view->Browser()->NavigateNow(address);
    return view;
}

/*
 * Provides a view that fills its window with a mini-browser child frame whose homepage is the
 * product-site setting. The view prints the current page through the shared page-printing code. It
 * can also be opened for a collection document, optionally navigating to an address at once.
 */
#include "app/BrowserWindowView.h"

#include "app/ChildFrame.h"
#include "app/QuillApp.h"
#include "app/QuillSettings.h"
#include "online/MiniBrowser.h"
#include "online/MiniBrowserChildFrame.h"
#include "online/PagePrinting.h"

CBrowserWindowView::CBrowserWindowView(CQuillDoc *doc, QWidget *parent)
    : CQuillView(doc, parent), m_pFrame(new CMiniBrowserChildFrame(this))
{
    m_pFrame->SetHomepage(QuillSettings().GetProductSite());
    FillWith(m_pFrame, true);
}

CMiniBrowser *CBrowserWindowView::Browser() const
{
    return m_pFrame->GetBrowser();
}

void CBrowserWindowView::OnFilePrint()
{
    PrintWebPage(Browser(), windowTitle(), QuillApp()->Messages(), this);
}

CBrowserWindowView *CBrowserWindowView::Open(CQuillDoc *doc)
{
    CChildFrame *frame = QuillApp()->OpenWindowOfKind(templWebBrowser, doc);
    // Both a refused window and a frame whose active view is not a browser view give null.
    return frame ? qobject_cast<CBrowserWindowView *>(frame->GetActiveView()) : nullptr;
}

CBrowserWindowView *CBrowserWindowView::OpenAt(CQuillDoc *doc, const QString &address)
{
    CBrowserWindowView *view = Open(doc);
    // Navigation happens only when a window came up; a null view is passed back to the caller
    // unchanged.
    if (view)
        view->Browser()->NavigateNow(address);
    return view;
}

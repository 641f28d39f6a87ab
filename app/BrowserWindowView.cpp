#include "app/BrowserWindowView.h"

#include <QVBoxLayout>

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
    // A main window is a top-level window of its own unless told otherwise.
    m_pFrame->setWindowFlags(Qt::Widget);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pFrame);
    setWindowTitle(m_pFrame->windowTitle());
    connect(m_pFrame, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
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
    return frame ? qobject_cast<CBrowserWindowView *>(frame->GetActiveView()) : nullptr;
}

CBrowserWindowView *CBrowserWindowView::OpenAt(CQuillDoc *doc, const QString &address)
{
    CBrowserWindowView *view = Open(doc);
    if (view)
        view->Browser()->NavigateNow(address);
    return view;
}

/*
 * A page window owns a page view and the mini-browser frame around it. The constructor puts the
 * page's menu in the frame's menu bar and wires the page's requests for an outside search and for
 * properties to other windows and dialogs. Updates from other views refresh the page's settings
 * before it redraws, and the static openers create a window through the main frame and then tell
 * its page what to show.
 */
#include "views/PageWindowView.h"

#include <QComboBox>
#include <QMenuBar>

#include "entry/DiscPropertiesCommand.h"
#include "gui/ChildFrame.h"
#include "gui/QuillDoc.h"
#include "gui/QuillFrame.h"
#include "online/MiniBrowserChildFrame.h"
#include "online/PagePrinting.h"
#include "online/SearchBrowser.h"
#include "query/DVDMovieQuery.h"
#include "views/BrowserWindowView.h"
#include "views/DVDHtmlView.h"
#include "views/ItemPropertiesDialog.h"
#include "views/PageSettings.h"

CPageWindowView::CPageWindowView(CQuillDoc *doc, QWidget *parent)
    : CQuillView(doc, parent), m_pPage(new CDVDHtmlView(doc->GetDatabase(), CurrentPageViewSettings()))
{
    m_pFrame = new CMiniBrowserChildFrame(m_pPage, this);
    FillWith(m_pFrame, true);
    m_pPage->GetPageMenu()->setTitle(QStringLiteral("&Page"));
    m_pFrame->menuBar()->addMenu(m_pPage->GetPageMenu());
    // The address bar names the page shown, not the theme folder it was
    // built in. Connected after the frame's own handler, so this comes last.
    connect(m_pPage, &CMiniBrowser::documentComplete, this, [this] {
        // Only internal pages get the requested address; outside pages keep what the frame put in
        // the bar.
        if (m_pPage->IsInternalPage())
            m_pFrame->GetAddressBar()->setEditText(QString::fromStdString(m_pPage->GetLastRequested()));
    });

    connect(m_pPage, &CDVDHtmlView::findAtRequested, this, [this](const QString &vendor, const QString &title) {
        // A null browser window means no search is made.
        if (CBrowserWindowView *browser = CBrowserWindowView::Open(GetDocument()))
            SearchForMovieIn(browser->Browser(), vendor, title);
    });
    connect(m_pPage, &CDVDHtmlView::propertiesRequested, this, &CPageWindowView::OnPropertiesRequested);
}

void CPageWindowView::OnPropertiesRequested(quill::PropertiesTarget kind, long dvdid, long, ListKind listKind,
                                            long itemid)
{
    switch (kind) {
    // The disc wizard is given the disc id alone; the movie id the page sends is used by no case.
    case quill::PropertiesTarget::discWizard: EditDiscProperties(GetDocument(), static_cast<int>(dvdid), this); break;
    case quill::PropertiesTarget::listItem:
        CItemPropertiesDialog::Run(this, GetDocument()->GetDatabase(), listKind, itemid);
        break;
    case quill::PropertiesTarget::none: break;
    }
}

void CPageWindowView::OnUpdate(CQuillView *sender, int hint)
{
    if (sender == this)
        return;
    // The page handles these hints as a data change.
    if (hint == hintFonts || hint == hintNamesChanged)
        hint = hintDataChanged;
    // Settings are read again on every update from another view, so a changed theme or actor limit
    // reaches an open page.
    m_pPage->SetSettings(CurrentPageViewSettings());
    m_pPage->OnUpdate(hint);
}

void CPageWindowView::OnFilePrint() { PrintWebPage(m_pPage, windowTitle(), QuillFrame()->Messages(), this); }

CPageWindowView *CPageWindowView::Open(CQuillDoc *doc)
{
    CChildFrame *frame = QuillFrame()->OpenWindowOfKind(templPage, doc);
    // The cast gives null when the frame's active view is not a page window, and the openers then
    // show nothing.
    return frame ? qobject_cast<CPageWindowView *>(frame->GetActiveView()) : nullptr;
}

CPageWindowView *CPageWindowView::OpenAddress(CQuillDoc *doc, const QString &address)
{
    CPageWindowView *view = Open(doc);
    if (view)
        view->PageView()->ShowAddress(address);
    return view;
}

CPageWindowView *CPageWindowView::OpenDisc(CQuillDoc *doc, long movieid, long dvdid)
{
    CPageWindowView *view = Open(doc);
    if (view)
        view->PageView()->ShowDisc(movieid, dvdid);
    return view;
}

CPageWindowView *CPageWindowView::OpenReport(CQuillDoc *doc, std::unique_ptr<CDVDMovieQuery> query)
{
    CPageWindowView *view = Open(doc);
    if (view)
        view->PageView()->ShowQuery(std::move(query));
    return view;
}

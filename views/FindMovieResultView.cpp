#include "views/FindMovieResultView.h"

#include "gui/ChildFrame.h"
#include "gui/QuillFrame.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "query/DVDMovieQuery.h"
#include "views/DVDListView.h"

CFindMovieResultView::CFindMovieResultView(CQuillDoc *doc, QWidget *parent)
    : CQuillView(doc, parent), m_pList(new CDVDListView(doc, this, this))
{
    FillWith(m_pList);
    m_pList->SetViewMode(static_cast<ViewMode>(ViewModeOf(QuillSettings().GetPreferences())));
    resize(700, 400);
}

CFindMovieResultView *CFindMovieResultView::OpenFindResult(CQuillDoc *doc, const CDVDMovieQuery &query,
                                                           const QString &title)
{
    if (!QuillFrame())
        return nullptr;
    CChildFrame *frame = QuillFrame()->OpenWindowOfKind(templFindResult, doc);
    auto *view = frame ? qobject_cast<CFindMovieResultView *>(frame->GetActiveView()) : nullptr;
    if (view)
        view->ShowQuery(query, title);
    return view;
}

void CFindMovieResultView::ShowQuery(const CDVDMovieQuery &query, const QString &title)
{
    setWindowTitle(title);
    if (parentWidget())
        parentWidget()->setWindowTitle(title);
    m_pList->ShowQuery(query);
}

void CFindMovieResultView::OnUpdate(CQuillView *, int hint)
{
    m_pList->OnUpdate(hint);
}

void CFindMovieResultView::OnFilePrint() { m_pList->Print(); }

void CFindMovieResultView::OnFilePrintPreview() { m_pList->PrintPreview(); }

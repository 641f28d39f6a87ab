/*
 * Shows a query's discs in a disc list, with a "no discs match" label above it that appears while
 * the list is empty. OpenFindResult either brings back the window of the same named search on the
 * same document or opens a new find-result window. ShowQuery then titles the view and its parent
 * and passes the query to the list. Updates and printing go straight to the list.
 */
#include "views/FindMovieResultView.h"

#include "gui/ChildFrame.h"
#include "gui/QuillDoc.h"
#include "gui/QuillFrame.h"
#include "gui/QuillSettings.h"
#include "query/DVDMovieQuery.h"
#include "query/FindQuery.h"
#include "views/DVDListView.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

CFindMovieResultView::CFindMovieResultView(CQuillDoc *doc, QWidget *parent)
    : CQuillView(doc, parent), m_pList(new CDVDListView(doc, this, this)), m_pNothing(new QLabel(this))
{
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pNothing->setText(QString::fromLatin1(quill::kNoDiscsMatch));
    m_pNothing->setObjectName(QStringLiteral("NothingFound"));
    m_pNothing->setContentsMargins(8, 6, 8, 6);
    m_pNothing->hide();
    layout->addWidget(m_pNothing);
    layout->addWidget(m_pList, 1);
    // The label follows the list's count signal: visible at a count of 0, hidden otherwise. It
    // starts hidden until the first count arrives.
    connect(m_pList, &CDVDListView::countChanged, m_pNothing,
            [this](long count) { m_pNothing->setVisible(count == 0); });
    FillWith(content);
    m_pList->SetViewMode(static_cast<ViewMode>(ViewModeOf(QuillSettings().GetPreferences())));
    resize(700, 400);
}

CFindMovieResultView *CFindMovieResultView::OpenFindResult(CQuillDoc *doc, const CDVDMovieQuery &query,
                                                           const QString &title, const QString &search)
{
    IQuillFrame *main = QuillFrame();
    if (!main)
        return nullptr;
    // Only a named search looks for a window to reuse; an empty name always opens a new one.
    if (!search.isEmpty() && main->WindowArea())
        for (QMdiSubWindow *sub : main->WindowArea()->subWindowList()) {
            auto *frame = qobject_cast<CChildFrame *>(sub);
            auto *view = frame ? qobject_cast<CFindMovieResultView *>(frame->GetActiveView()) : nullptr;
            // Reuse needs both the same document and the same search name.
            if (view && view->GetDocument() == doc && view->m_strSearch == search) {
                view->ShowQuery(query, title);
                if (frame->isMinimized())
                    frame->showNormal();
                main->WindowArea()->setActiveSubWindow(frame);
                return view;
            }
        }
    CChildFrame *frame = main->OpenWindowOfKind(templFindResult, doc);
    auto *view = frame ? qobject_cast<CFindMovieResultView *>(frame->GetActiveView()) : nullptr;
    if (view) {
        // The name is stored so that the next run of this search finds this window.
        view->m_strSearch = search;
        view->ShowQuery(query, title);
    }
    return view;
}

void CFindMovieResultView::ShowQuery(const CDVDMovieQuery &query, const QString &title)
{
    setWindowTitle(title);
    if (parentWidget())
        parentWidget()->setWindowTitle(title);
    m_pList->ShowQuery(query);
}

void CFindMovieResultView::OnUpdate(CQuillView *, int hint) { m_pList->OnUpdate(hint); }

void CFindMovieResultView::OnFilePrint() { m_pList->Print(); }

void CFindMovieResultView::OnFilePrintPreview() { m_pList->PrintPreview(); }

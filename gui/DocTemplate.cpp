#include "gui/DocTemplate.h"

#include <algorithm>

#include "gui/ChildFrame.h"
#include "gui/QuillView.h"

CDocTemplate::CDocTemplate(TemplateKind kind, int resourceId, const QString &viewClass, FrameFactory frame,
                           ViewFactory view)
    : m_kind(kind),
      m_nResourceId(resourceId),
      m_strViewClass(viewClass),
      m_makeFrame(std::move(frame)),
      m_makeView(std::move(view))
{
}

CChildFrame *CDocTemplate::CreateNewFrame(CQuillDoc *doc, QMdiArea *area) const
{
    if (!m_makeView)
        return nullptr;
    CChildFrame *frame = m_makeFrame();
    frame->SetTemplateKind(m_kind);
    CQuillView *view = m_makeView(doc, frame);
    frame->setWidget(view);
    area->addSubWindow(frame);
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CChildFrame *frame)
{
    // A new window takes most of the free area, as a fresh document window
    // does; before the main window is on screen the area has no size yet.
    if (QMdiArea *area = frame->mdiArea())
        frame->resize(area->isVisible() ? area->viewport()->size() * 3 / 4 : QSize(760, 480));
    frame->show();
    if (QMdiArea *area = frame->mdiArea()) {
        // The area places a new window beside the last one; keep it inside
        // the visible area so nothing of it starts cut off.
        if (area->isVisible()) {
            const QSize free = area->viewport()->size();
            frame->move(std::max(0, std::min(frame->x(), free.width() - frame->width())),
                        std::max(0, std::min(frame->y(), free.height() - frame->height())));
        }
        area->setActiveSubWindow(frame);
    }
    if (CQuillView *view = frame->GetActiveView())
        view->OnInitialUpdate();
}

#include "gui/QuillDoc.h"

#include "gui/QtStrings.h"
#include "gui/QuillSettings.h"
#include "gui/QuillView.h"

CQuillDoc::CQuillDoc(IUserMessages *messages, QObject *parent)
    : QObject(parent), m_pDatabase(std::make_unique<CQuillDatabase>())
{
    if (!messages) {
        m_pOwnMessages = std::make_unique<CQtUserMessages>();
        messages = m_pOwnMessages.get();
    }
    m_pDatabase->SetMessages(messages);
}

CQuillDoc::~CQuillDoc()
{
    if (m_pDatabase->IsOpen())
        m_pDatabase->CloseCollection();
}

bool CQuillDoc::OnOpenDocument(const QString &path)
{
    if (!OpenAndUpgradeCollection(*m_pDatabase, ToStdString(path)))
        return false;
    m_pDatabase->SetLoanDays(QuillSettings().GetLoanDays());
    m_strPathName = path;
    UpdateAllViews(nullptr, hintCollectionOpened);
    return true;
}

void CQuillDoc::UpdateAllViews(CQuillView *sender, int hint)
{
    // A view may close others while it updates: walk a copy and skip the
    // views that are gone.
    const QList<CQuillView *> views = m_views;
    for (CQuillView *view : views)
        if (view != sender && m_views.contains(view))
            view->OnUpdate(sender, hint);
}

void CQuillDoc::AddView(CQuillView *view)
{
    m_views.append(view);
}

void CQuillDoc::RemoveView(CQuillView *view)
{
    m_views.removeAll(view);
    if (m_views.isEmpty())
        emit lastViewClosed(this);
}

/*
 * Keeps one collection's database and its views in step. The database's change callback feeds
 * NoteChanges, which gathers change kinds and posts one AnnounceChanges for after the current
 * event; AnnounceChanges turns them into a single hint to every view. Opening a file sends
 * hintCollectionOpened, drops the kinds gathered while opening, and watches the database's
 * notification socket so that other programs' commits reach the views the same way.
 */
#include "gui/QuillDoc.h"

#include "db/Changes.h"
#include "gui/QtStrings.h"
#include "gui/QuillSettings.h"
#include "gui/QuillView.h"

#include <QSocketNotifier>
#include <QTimer>

CQuillDoc::CQuillDoc(IUserMessages *messages, QObject *parent)
    : QObject(parent), m_pDatabase(std::make_unique<CQuillDatabase>())
{
    // With no sink given, the document makes and owns its own message boxes, so the database is
    // handed a non-null one.
    if (!messages) {
        m_pOwnMessages = std::make_unique<CQtUserMessages>();
        messages = m_pOwnMessages.get();
    }
    m_pDatabase->SetMessages(messages);
    m_pDatabase->SetChangeCallback(
        [this](const DbChangedTables &tables, bool) { NoteChanges(quill::ChangeKindsOf(tables)); });
}

void CQuillDoc::ListenForOtherPrograms()
{
    // Runs again after each open: the previous notifier is deleted first so that only one watches
    // the socket.
    delete m_pNotifier;
    m_pNotifier = nullptr;
    const int socket = m_pDatabase->NotificationSocket();
    // A negative socket means the database offers none, and nothing is watched.
    if (socket < 0)
        return;
    m_pNotifier = new QSocketNotifier(static_cast<qintptr>(socket), QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, [this] {
        // News is read between operations; an operation in progress leaves
        // it waiting on the socket until it is done.
        if (m_pDatabase->IsOpen() && m_pDatabase->Connection().TransactionDepth() == 0)
            m_pDatabase->PollNotifications();
    });
}

void CQuillDoc::NoteChanges(unsigned kinds)
{
    m_pendingChanges |= kinds;
    // A timer is already posted, so the new kinds simply join that announcement.
    if (m_bAnnounceDue)
        return;
    m_bAnnounceDue = true;
    QTimer::singleShot(0, this, &CQuillDoc::AnnounceChanges);
}

void CQuillDoc::AnnounceChanges()
{
    const unsigned kinds = m_pendingChanges;
    m_pendingChanges = 0;
    m_bAnnounceDue = false;
    if (!kinds || !IsOpen())
        return;
    // Names, folders and persons shape the trees and get hintNamesChanged; any other kind gets
    // only hintDataChanged.
    const unsigned treeKinds = quill::changeNames | quill::changeFolders | quill::changePersons;
    UpdateAllViews(nullptr, (kinds & treeKinds) ? hintNamesChanged : hintDataChanged);
}

CQuillDoc::~CQuillDoc()
{
    // The callback captures this; clearing it before closing keeps the close from calling into a
    // document being destroyed.
    m_pDatabase->SetChangeCallback(nullptr);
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
    m_pendingChanges = 0; // opening told the views everything
    ListenForOtherPrograms();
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

void CQuillDoc::AddView(CQuillView *view) { m_views.append(view); }

void CQuillDoc::RemoveView(CQuillView *view)
{
    m_views.removeAll(view);
    if (m_views.isEmpty())
        emit lastViewClosed(this);
}

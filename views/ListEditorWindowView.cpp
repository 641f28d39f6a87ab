/*
 * A child-frame view that holds one CListTreeView for a chosen list kind. Open makes the frame
 * from the list-editor template, sets the kind on its view and only then runs the frame's initial
 * update. SetListKind builds the tree and connects its callbacks to search results and the main
 * frame's status bar. It also attaches the editor commands as actions that serve both as keys and
 * as the context menu. OnUpdate refreshes the tree after data or font changes made by other views.
 */
#include "views/ListEditorWindowView.h"

#include <QAction>
#include <QStatusBar>
#include <QVBoxLayout>

#include "gui/ChildFrame.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillFrame.h"
#include "query/ListEditor.h"
#include "views/FindResults.h"
#include "views/ListTreeView.h"

CListEditorWindowView::CListEditorWindowView(CQuillDoc *doc, QWidget *parent)
    : CQuillView(doc, parent), m_pLayout(new QVBoxLayout(this))
{
    // Zero margins let the tree fill the whole window.
    m_pLayout->setContentsMargins(0, 0, 0, 0);
}

CChildFrame *CListEditorWindowView::Open(IQuillFrame &app, CQuillDoc *doc, ListKind kind)
{
    // The kind is set before the frame's initial update, so the window
    // lists its names once.
    CChildFrame *frame = app.CreateWindowOfKind(templListEditor, doc);
    if (!frame) {
        // A frame that could not be made gets the standard failure message, and callers receive
        // null.
        app.Messages().ShowMessage(kCommandFailed);
        return nullptr;
    }
    if (auto *view = qobject_cast<CListEditorWindowView *>(frame->GetActiveView()))
        view->SetListKind(kind);
    CDocTemplate::InitialUpdateFrame(frame);
    return frame;
}

void CListEditorWindowView::SetListKind(ListKind kind)
{
    // Deleting the previous tree also deletes the actions parented to it, so each call replaces
    // the list completely; on the first call the pointer is null and nothing is deleted.
    delete m_pTree;
    CQuillDoc *doc = GetDocument();
    m_pTree = new CListTreeView(doc->GetDatabase(), QuillFrame()->Messages(), kind, this);
    m_pLayout->addWidget(m_pTree);
    // Double-clicking a name opens the matching titles in a search results window titled "List
    // Editor".
    m_pTree->onOpenResults = [doc](const CDVDMovieQuery &query) {
        OpenSearchResults(doc, query, QStringLiteral("List Editor"));
    };
    // The main frame is looked up on each call, and the text is dropped when there is none.
    m_pTree->onStatusText = [](const QString &text) {
        if (IQuillFrame *main = QuillFrame())
            main->ShowStatusMessage(text);
    };

    struct Command {
        const char *text;
        QKeySequence key;
        void (CListTreeView::*slot)();
        bool enabled;
    };
    // Delete and Properties are enabled only when the list kind allows them; Insert and Refresh
    // are always enabled.
    const Command commands[] = {
        {"&Insert", QKeySequence(Qt::Key_Insert), &CListTreeView::OnInsert, true},
        {"&Delete", QKeySequence::Delete, &CListTreeView::OnDelete, quill::CanDeleteListName(kind)},
        {"&Properties", QKeySequence(Qt::ALT | Qt::Key_Return), &CListTreeView::OnProperties,
         quill::HasListNameProperties(kind)},
        {"&Refresh", QKeySequence::Refresh, &CListTreeView::OnRefresh, true},
    };
    for (const Command &c : commands) {
        auto *action = new QAction(QString::fromLatin1(c.text), m_pTree);
        action->setShortcut(c.key);
        // WidgetShortcut makes the keys act only while the tree has focus, so Insert and Delete
        // pressed in other windows are not captured.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setEnabled(c.enabled);
        connect(action, &QAction::triggered, m_pTree, c.slot);
        m_pTree->addAction(action);
    }
    // The same actions form the tree's right-click menu.
    m_pTree->setContextMenuPolicy(Qt::ActionsContextMenu);
    setWindowTitle(ToQString(quill::ListEditorTitle(kind)));
    // The surrounding frame takes the view's title, which names the list.
    if (QWidget *frame = parentWidget())
        frame->setWindowTitle(windowTitle());
}

// Updates that this view sent itself are skipped, as the tree already shows its own changes.
void CListEditorWindowView::OnUpdate(CQuillView *sender, int hint)
{
    // Names other windows add, rename or merge show up here too.
    if (m_pTree && sender != this && (IsDataHint(hint) || hint == hintFonts))
        m_pTree->OnRefresh();
}

/*
 * The explorer window: a folder tree on the left that can be hidden, and on the right a splitter
 * with the disc list above a preview pane. Choosing a tree node fills the list through
 * nodeSelected, choosing a single disc in the list shows it in the preview, and each change to the
 * list's count refreshes the tree's counts and the status-bar disc count. The tree counts, the
 * count text with overdue loans and the summary page all wait for FirstPainted, which runs after
 * the tree's first paint or after one second, whichever comes first. The preview widget is only
 * made when its pane is visible; a request made before then is kept as one pending disc id or
 * address, and a later request replaces it. RecordState saves the node, sort, view mode, preview
 * visibility and window state to the settings, and ShowStartNode restores them.
 */
#include "views/ExplorerView.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/ChildFrame.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillFrame.h"
#include "gui/QuillSettings.h"
#include "query/DiscCommands.h"
#include "query/ExplorerNodes.h"
#include "views/DVDHtmlView.h"
#include "views/DVDListView.h"
#include "views/ExplorerFolderView.h"
#include "views/PageSettings.h"

using namespace quill;

namespace {

// The explorer state stores the window's show state as the system's
// show-window numbers.
constexpr int kShowNormal = 1, kShowMinimized = 2, kShowMaximized = 3;

// A pane's caption: a text with the program's icon, and an optional button.
QWidget *MakeCaption(QLabel *&text, QWidget *parent, QToolButton *button = nullptr)
{
    auto *caption = new QWidget(parent);
    caption->setAutoFillBackground(true);
    caption->setBackgroundRole(QPalette::Mid);
    auto *layout = new QHBoxLayout(caption);
    layout->setContentsMargins(4, 1, 2, 1);
    auto *icon = new QLabel(caption);
    icon->setPixmap(QApplication::windowIcon().pixmap(16, 16));
    layout->addWidget(icon);
    // The label is handed back through text, so the caller can set the caption's text now or
    // change it later; the function returns the whole caption strip.
    text = new QLabel(caption);
    layout->addWidget(text, 1);
    if (button)
        layout->addWidget(button);
    return caption;
}

} // namespace

CExplorerView::CExplorerView(CQuillDoc *doc, QWidget *parent)
    : CQuillView(doc, parent),
      m_pTree(new CExplorerFolderView(doc, this)),
      m_pList(new CDVDListView(doc, this, this)),
      m_pPreviewPane(new QWidget(this)),
      m_pColumns(new QSplitter(Qt::Horizontal, this)),
      m_pRows(new QSplitter(Qt::Vertical, this)),
      m_pTreePane(new QWidget(this)),
      m_pListPane(new QWidget(this)),
      m_pShowTree(new QToolButton(this))
{
    setWindowTitle(QString::fromLatin1(kExplorerTitle));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pShowTree->setText(QStringLiteral("\u00bb"));
    m_pShowTree->setToolTip(QStringLiteral("Show the Folder List"));
    m_pShowTree->setAutoRaise(true);
    // The » button is hidden while the tree pane shows; ShowTree swaps the two, and because it is
    // added first it takes the tree's place at the top left.
    m_pShowTree->hide();
    connect(m_pShowTree, &QToolButton::clicked, this, [this] { ShowTree(true); });
    layout->addWidget(m_pShowTree, 0, Qt::AlignTop);
    layout->addWidget(m_pColumns);

    // The tree under "Folder List"; the pin hides it.
    auto *pin = new QToolButton(this);
    pin->setText(QStringLiteral("\u00d7"));
    pin->setToolTip(QStringLiteral("Hide the Folder List"));
    pin->setAutoRaise(true);
    connect(pin, &QToolButton::clicked, this, [this] { ShowTree(false); });
    QLabel *treeCaption = nullptr;
    auto *treeLayout = new QVBoxLayout(m_pTreePane);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);
    treeLayout->addWidget(MakeCaption(treeCaption, m_pTreePane, pin));
    treeCaption->setText(QStringLiteral("Folder List"));
    treeLayout->addWidget(m_pTree);

    auto *listLayout = new QVBoxLayout(m_pListPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(MakeCaption(m_pListCaption, m_pListPane));
    listLayout->addWidget(m_pList);

    m_pRows->addWidget(m_pListPane);
    auto *previewLayout = new QVBoxLayout(m_pPreviewPane);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    m_pRows->addWidget(m_pPreviewPane);
    // Neither the list nor the preview can be dragged down to zero height.
    m_pRows->setChildrenCollapsible(false);
    m_pColumns->addWidget(m_pTreePane);
    m_pColumns->addWidget(m_pRows);
    // Extra width goes to the list and preview column; 175 and 600 are starting widths that the
    // splitter fits to the real width.
    m_pColumns->setStretchFactor(1, 1);
    m_pColumns->setSizes({175, 600});
    m_pRows->setSizes({200, 400});
    // Until a node is chosen the right side shows the preview alone; with
    // the preview hidden by preference it shows the empty list instead, and
    // no page is made at all.
    if (QuillSettings().GetHidePreview()) {
        m_pPreviewPane->hide();
        // Settled means that ShowListRow no longer decides whether the preview row is hidden.
        m_bPreviewSettled = true;
    } else {
        m_pListPane->hide();
    }
    m_pList->SetViewMode(ViewModeOf(QuillSettings().GetPreferences()));
    // The counts and the preview wait for the first paint, or a second for
    // a window that does not paint.
    m_pTree->HoldCounts(true);
    // The filter and the timer both call FirstPainted, and whichever comes second only finds work
    // still due.
    m_pTree->viewport()->installEventFilter(this);
    QTimer::singleShot(1000, this, [this] { FirstPainted(); });

    connect(m_pTree, &CExplorerFolderView::nodeSelected, this, &CExplorerView::OnNodeSelected);
    connect(m_pTree, &CExplorerFolderView::statusMessage, this, &CExplorerView::StatusMessage);
    connect(m_pTree, &CExplorerFolderView::dropped, this, [this] { m_pList->OnRefresh(); });
    connect(m_pList, &CDVDListView::statusMessage, this, &CExplorerView::StatusMessage);
    connect(m_pList, &CDVDListView::countChanged, this, [this] {
        m_pTree->UpdateCounts();
        ShowDiscCount();
    });
    connect(m_pList, &CDVDListView::discSelected, this, [this](long dvdid) {
        if (dvdid != -1)
            PreviewDisc(dvdid);
    });
    resize(900, 600);
}

bool CExplorerView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == m_pTree->viewport()) {
        // The window paints all it shows in one pass; the counts and the
        // preview come after that pass.
        m_pTree->viewport()->removeEventFilter(this);
        // Removing the filter limits this to the first paint; the zero-delay timer lets that paint
        // finish before the counts are read.
        QTimer::singleShot(0, this, [this] { FirstPainted(); });
    }
    return CQuillView::eventFilter(watched, event);
}

void CExplorerView::FirstPainted()
{
    if (!m_bFirstPainted) {
        m_bFirstPainted = true;
        m_pTree->HoldCounts(false);
        if (m_bCountTextDue)
            ShowDiscCount();
    }
    // This runs on both calls, but ShownPreview returns the existing preview once it has been
    // made.
    if (m_bSummaryDue)
        ShownPreview();
}

CDiscPreviewView *CExplorerView::ShownPreview()
{
    // Returns null while the pane is hidden, and callers then keep their request pending.
    if (m_pPreview || m_pPreviewPane->isHidden())
        return m_pPreview;
    m_pPreview = new CDiscPreviewView(GetDocument()->GetDatabase(), CurrentPageViewSettings(), m_pPreviewPane);
    m_pPreviewPane->layout()->addWidget(m_pPreview);
    connect(m_pPreview, &CDiscPreviewView::statusTextChanged, this, &CExplorerView::StatusMessage);
    // The summary page is asked for here when OnUpdate requested it before this preview existed.
    if (m_bSummaryDue)
        m_pPreview->OnUpdate(hintNone);
    // PreviewDisc and PreviewAddress each clear the other, so at most one is pending; both are
    // cleared once used.
    if (m_nPendingDisc != -1)
        m_pPreview->ShowDisc(-1, m_nPendingDisc);
    else if (!m_strPendingAddress.isEmpty())
        m_pPreview->ShowAddress(m_strPendingAddress);
    m_nPendingDisc = -1;
    m_strPendingAddress.clear();
    return m_pPreview;
}

void CExplorerView::PreviewDisc(long dvdid)
{
    if (CDiscPreviewView *preview = ShownPreview()) {
        preview->ShowDisc(-1, dvdid);
        return;
    }
    // For example, with the preview hidden by preference the id waits here until TogglePreview
    // shows the pane.
    m_nPendingDisc = dvdid;
    m_strPendingAddress.clear();
}

void CExplorerView::PreviewAddress(const QString &address)
{
    if (CDiscPreviewView *preview = ShownPreview()) {
        preview->ShowAddress(address);
        return;
    }
    m_strPendingAddress = address;
    m_nPendingDisc = -1;
}

CExplorerView::~CExplorerView() = default;

void CExplorerView::RecordState()
{
    CQuillSettings &settings = QuillSettings();
    // The mode is stored as its command name, looked up by the mode's index.
    settings.SetViewMode(QString::fromLatin1(kViewModeCommands[m_pList->GetViewMode()]));
    // Until a node is chosen the preview row follows no choice of the user,
    // so the setting stays as it was.
    if (m_bListShown)
        settings.SetHidePreview(m_pPreviewPane->isHidden());
    // Maximized is tested before minimized, and normal is written when neither holds.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        settings.SetExplorerState(frame->isMaximized()   ? kShowMaximized
                                  : frame->isMinimized() ? kShowMinimized
                                                         : kShowNormal);
    // The node and the list's order, for the next start.
    if (m_bListShown && m_pTree->currentItem()) {
        settings.SetExplorerNode(CExplorerFolderView::PathOf(m_pTree->currentItem()));
        settings.SetExplorerSort(m_pList->GetSortState().column, m_pList->GetSortState().ascending);
    }
}

void CExplorerView::ShowStartNode()
{
    if (!GetDocument()->IsOpen() || m_bListShown)
        return;
    const CQuillSettings &settings = QuillSettings();
    // ItemAtPath loads groupings along the saved path; when the path no longer exists the "all"
    // root is used.
    QTreeWidgetItem *item = m_pTree->ItemAtPath(settings.GetExplorerNode());
    if (!item)
        item = m_pTree->RootItem(nodeAll);
    if (!item)
        return;
    m_pTree->setCurrentItem(item); // selects it: the list shows its discs
    // Top-level items are always in view, so only deeper items are scrolled to.
    if (item->parent())
        m_pTree->scrollToItem(item);
    // A negative column means no sort was saved, and the list keeps its own order.
    if (settings.GetExplorerSortColumn() >= 0)
        m_pList->SetSort({settings.GetExplorerSortColumn(), settings.GetExplorerSortAscending()});
}

void CExplorerView::OnInitialUpdate()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (frame && ExplorerOpensMaximised(QuillSettings().GetExplorerState()))
        frame->showMaximized();
    // The disc count shows while this window is the active one; another
    // explorer window shows its own.
    if (IQuillFrame *main = QuillFrame(); main && main->WindowArea())
        connect(main->WindowArea(), &QMdiArea::subWindowActivated, this, [this, frame, main](QMdiSubWindow *active) {
            auto *other = qobject_cast<CChildFrame *>(active);
            if (frame && active == frame)
                ShowDiscCount();
            else if (!(other && qobject_cast<CExplorerView *>(other->GetActiveView())))
                main->SetStatusText(QString());
        });
    CQuillView::OnInitialUpdate();
    // The start node is looked up after the base initial update, in the tree as it then stands.
    ShowStartNode();
}

void CExplorerView::ShowDiscCount()
{
    IQuillFrame *main = QuillFrame();
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    CQuillDoc *doc = GetDocument();
    // The status bar is shared by the whole frame, so only the active explorer window writes to
    // it.
    if (!main || !frame || !doc || !main->WindowArea() || main->WindowArea()->activeSubWindow() != frame)
        return;
    if (!m_bListShown) {
        main->SetStatusText(QString());
        return;
    }
    // Before the first paint only the plain count is shown, and the flag makes FirstPainted call
    // this again for the text with overdue loans.
    m_bCountTextDue = !m_bFirstPainted;
    if (m_bCountTextDue) {
        main->SetStatusText(ToQString(DiscCountText(m_pList->Count())));
        return;
    }
    // The overdue loans are read again only when the collection may have changed.
    CQuillDatabase &db = doc->GetDatabase();
    const long count = m_pList->Count();
    const COleDateTime today = COleDateTime::GetToday();
    // The key is the count, a space and today's ISO date, so a change of count or date builds the
    // text again; otherwise the cached text is reused.
    main->SetStatusText(ToQString(m_countText.Get(db, std::to_string(count) + ' ' + today.ToIsoText(),
                                                  [&] { return DiscCountWithOverdueText(db, count, today); })));
}

void CExplorerView::StatusMessage(const QString &text)
{
    if (IQuillFrame *main = QuillFrame())
        main->ShowStatusMessage(text);
}

void CExplorerView::OnUpdate(CQuillView *sender, int hint)
{
    CQuillDoc *doc = GetDocument();
    if (hint == hintCollectionOpened && QuillFrame()) {
        // The login question belongs to this window, and goes with it.
        const QPointer<CExplorerView> self(this);
        QuillFrame()->SettleCurrentPerson(*doc, this);
        if (!self)
            return;
    }
    if (hint == hintNone || hint == hintCollectionOpened) {
        m_pTree->BuildTree();
        if (m_pPreview) {
            m_pPreview->OnUpdate(hint);
        } else if (!m_bSummaryDue) {
            // The summary page comes after the tree and the list are on
            // screen: the web engine starts once the window has painted
            // them, or after a second for a window that does not paint.
            m_bSummaryDue = true;
            if (m_bFirstPainted)
                QTimer::singleShot(0, this, [this] { ShownPreview(); });
        }
    }
    if (hint == hintFonts)
        m_pTree->ApplyFont();
    // A rename must not collapse the tree or lose the current node, so the tree keeps its state
    // rather than being built from scratch.
    if (hint == hintNamesChanged)
        m_pTree->RebuildKeepingState();
    m_pTree->UpdateCounts();
    // The list only follows changes once a node has been chosen.
    if (m_bListShown)
        m_pList->OnUpdate(hint);
    // Changes this window made itself are not passed on to the preview, and only data hints reach
    // it.
    if (IsDataHint(hint) && sender != this && m_pPreview)
        m_pPreview->OnUpdate(hint);
    ShowSelectedDisc();
}

void CExplorerView::ShowSelectedDisc()
{
    const std::vector<long> ids = m_pList->SelectedDiscs();
    // A preview is only shown when exactly one disc is selected.
    if (ids.size() == 1 && m_bListShown)
        PreviewDisc(ids.front());
}

void CExplorerView::OnNodeSelected(uint32_t flags, const QString &value, bool grouping)
{
    // With no value, the caption takes the item's text, which for a root includes its count.
    m_pListCaption->setText(value.isEmpty() ? m_pTree->currentItem()->text(0) : value);
    ShowListRow();
    // A grouping label leaves no chosen node, so the chosen flags and value are cleared.
    m_nChosenFlags = grouping ? 0 : flags;
    m_strChosenValue = grouping ? QString() : value;
    if (grouping) {
        m_pList->ShowDiscSet(kEmptyListFlags, QString(), -1, false);
        return;
    }
    m_pList->ShowDiscSet(flags, value, -1, true);
    const std::string address = NodePreviewAddress(flags, ToStdString(value));
    // An empty address leaves the preview showing what it had.
    if (!address.empty())
        PreviewAddress(ToQString(address));
}

void CExplorerView::ShowListRow()
{
    // Once the list has been shown and is visible, there is nothing to do.
    if (m_bListShown && m_pListPane->isVisible())
        return;
    const bool first = !m_bListShown;
    m_bListShown = true;
    m_pListPane->show();
    if (first) {
        const int total = m_pRows->height();
        // The list gets 300 pixels and the preview gets the rest, with a floor of 100.
        m_pRows->setSizes({300, qMax(100, total - 300)});
        m_pList->SetViewMode(m_pList->GetViewMode());
        // The preview was left showing until this first choice; it is hidden now if the preference
        // asks for that.
        if (!m_bPreviewSettled && QuillSettings().GetHidePreview())
            m_pPreviewPane->hide();
        m_bPreviewSettled = true;
    }
}

void CExplorerView::SetViewMode(ViewMode mode) { m_pList->SetViewMode(mode); }
ViewMode CExplorerView::GetViewMode() const { return m_pList->GetViewMode(); }

void CExplorerView::TogglePreview()
{
    // Showing the pane also makes the preview if it does not exist yet, since it is only made
    // while visible.
    if (m_pPreviewPane->isHidden()) {
        m_pPreviewPane->show();
        ShownPreview();
        return;
    }
    // Before the preview is hidden the list row is shown, so the right side is never left empty.
    ShowListRow();
    m_pListPane->show();
    m_pPreviewPane->hide();
}

bool CExplorerView::IsPreviewShown() const { return !m_pPreviewPane->isHidden(); }
bool CExplorerView::IsListShown() const { return !m_pListPane->isHidden(); }

void CExplorerView::ShowTree(bool show)
{
    m_pTreePane->setVisible(show);
    m_pShowTree->setVisible(!show);
}

bool CExplorerView::IsTreeShown() const { return !m_pTreePane->isHidden(); }

QString CExplorerView::ListCaption() const { return m_pListCaption->text(); }

// Printing prints the list, so it is only offered once a node has been chosen.
bool CExplorerView::CanPrint() const { return m_bListShown; }

void CExplorerView::OnFilePrint() { m_pList->Print(); }

void CExplorerView::OnFilePrintPreview() { m_pList->PrintPreview(); }

#include "views/ExplorerView.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/ChildFrame.h"
#include "views/PageSettings.h"
#include "gui/QtStrings.h"
#include "gui/QuillFrame.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "query/DiscCommands.h"
#include "query/ExplorerNodes.h"
#include "views/DVDHtmlView.h"
#include "views/DVDListView.h"
#include "views/ExplorerFolderView.h"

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
    text = new QLabel(caption);
    layout->addWidget(text, 1);
    if (button)
        layout->addWidget(button);
    return caption;
}

} // namespace

CExplorerView::CExplorerView(CQuillDoc *doc, QWidget *parent)
    : CQuillView(doc, parent), m_pTree(new CExplorerFolderView(doc, this)), m_pList(new CDVDListView(doc, this, this)),
      m_pPreview(new CDiscPreviewView(doc->GetDatabase(), CurrentPageViewSettings(), this)),
      m_pColumns(new QSplitter(Qt::Horizontal, this)), m_pRows(new QSplitter(Qt::Vertical, this)),
      m_pTreePane(new QWidget(this)), m_pListPane(new QWidget(this)), m_pShowTree(new QToolButton(this))
{
    setWindowTitle(QString::fromLatin1(kExplorerTitle));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pShowTree->setText(QStringLiteral("\u00bb"));
    m_pShowTree->setToolTip(QStringLiteral("Show the Folder List"));
    m_pShowTree->setAutoRaise(true);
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
    m_pRows->addWidget(m_pPreview);
    m_pRows->setChildrenCollapsible(false);
    m_pColumns->addWidget(m_pTreePane);
    m_pColumns->addWidget(m_pRows);
    m_pColumns->setStretchFactor(1, 1);
    m_pColumns->setSizes({175, 600});
    m_pRows->setSizes({200, 400});
    // Until a node is chosen the right side shows the preview alone.
    m_pListPane->hide();
    m_pList->SetViewMode(ViewModeOf(QuillSettings().GetPreferences()));

    connect(m_pTree, &CExplorerFolderView::nodeSelected, this, &CExplorerView::OnNodeSelected);
    connect(m_pTree, &CExplorerFolderView::statusMessage, this, &CExplorerView::StatusMessage);
    connect(m_pTree, &CExplorerFolderView::dropped, this, [this] {
        GetDocument()->UpdateAllViews(this, hintDiscsChanged);
        m_pList->OnRefresh();
    });
    connect(m_pList, &CDVDListView::statusMessage, this, &CExplorerView::StatusMessage);
    connect(m_pList, &CDVDListView::countChanged, this, [this] {
        m_pTree->UpdateCounts();
        ShowDiscCount();
    });
    connect(m_pList, &CDVDListView::discSelected, this, [this](long dvdid) {
        if (dvdid != -1)
            m_pPreview->ShowDisc(-1, dvdid);
    });
    connect(m_pPreview, &CDiscPreviewView::statusTextChanged, this, &CExplorerView::StatusMessage);
    connect(m_pPreview, &CDVDHtmlView::collectionChanged, this,
            [this] { GetDocument()->UpdateAllViews(nullptr, hintDataChanged); });
    resize(900, 600);
}

CExplorerView::~CExplorerView() = default;

void CExplorerView::RecordState()
{
    CQuillSettings &settings = QuillSettings();
    settings.SetViewMode(QString::fromLatin1(kViewModeCommands[m_pList->GetViewMode()]));
    // Until the list row shows, the preview is shown whatever the setting.
    if (m_bListShown)
        settings.SetHidePreview(m_pPreview->isHidden());
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        settings.SetExplorerState(frame->isMaximized()   ? kShowMaximized
                                  : frame->isMinimized() ? kShowMinimized
                                                         : kShowNormal);
}

void CExplorerView::OnInitialUpdate()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (frame && QuillSettings().GetExplorerState() == kShowMaximized)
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
}

void CExplorerView::ShowDiscCount()
{
    IQuillFrame *main = QuillFrame();
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    CQuillDoc *doc = GetDocument();
    if (main && frame && doc && main->WindowArea() && main->WindowArea()->activeSubWindow() == frame)
        main->SetStatusText(m_bListShown ? ToQString(DiscCountWithOverdueText(doc->GetDatabase(), m_pList->Count(),
                                                                              COleDateTime::GetToday()))
                                         : QString());
}

void CExplorerView::StatusMessage(const QString &text)
{
    if (IQuillFrame *main = QuillFrame())
        main->ShowStatusMessage(text);
}

void CExplorerView::OnUpdate(CQuillView *sender, int hint)
{
    CQuillDoc *doc = GetDocument();
    if (hint == hintCollectionOpened && QuillFrame())
        QuillFrame()->SettleCurrentPerson(*doc, this);
    if (hint == hintNone || hint == hintCollectionOpened) {
        m_pTree->BuildTree();
        m_pPreview->OnUpdate(hint);
    }
    if (hint == hintFonts)
        m_pTree->ApplyFont();
    m_pTree->UpdateCounts();
    if (m_bListShown)
        m_pList->OnUpdate(hint);
    if (hint == hintDataChanged && sender != this)
        m_pPreview->OnUpdate(hint);
    ShowSelectedDisc();
}

void CExplorerView::ShowSelectedDisc()
{
    const std::vector<long> ids = m_pList->SelectedDiscs();
    if (ids.size() == 1 && m_bListShown)
        m_pPreview->ShowDisc(-1, ids.front());
}

void CExplorerView::OnNodeSelected(uint32_t flags, const QString &value, bool grouping)
{
    m_pListCaption->setText(value.isEmpty() ? m_pTree->currentItem()->text(0) : value);
    ShowListRow();
    m_nChosenFlags = grouping ? 0 : flags;
    m_strChosenValue = grouping ? QString() : value;
    if (grouping) {
        m_pList->ShowDiscSet(kEmptyListFlags, QString(), -1, false);
        return;
    }
    m_pList->ShowDiscSet(flags, value, -1, true);
    const std::string address = NodePreviewAddress(flags, ToStdString(value));
    if (!address.empty())
        m_pPreview->ShowAddress(ToQString(address));
}

void CExplorerView::ShowListRow()
{
    if (m_bListShown && m_pListPane->isVisible())
        return;
    const bool first = !m_bListShown;
    m_bListShown = true;
    m_pListPane->show();
    if (first) {
        const int total = m_pRows->height();
        m_pRows->setSizes({300, qMax(100, total - 300)});
        m_pList->SetViewMode(m_pList->GetViewMode());
        if (QuillSettings().GetHidePreview())
            m_pPreview->hide();
    }
}

void CExplorerView::SetViewMode(ViewMode mode) { m_pList->SetViewMode(mode); }
ViewMode CExplorerView::GetViewMode() const { return m_pList->GetViewMode(); }

void CExplorerView::TogglePreview()
{
    if (m_pPreview->isHidden()) {
        m_pPreview->show();
        return;
    }
    ShowListRow();
    m_pListPane->show();
    m_pPreview->hide();
}

bool CExplorerView::IsPreviewShown() const { return !m_pPreview->isHidden(); }
bool CExplorerView::IsListShown() const { return !m_pListPane->isHidden(); }

void CExplorerView::ShowTree(bool show)
{
    m_pTreePane->setVisible(show);
    m_pShowTree->setVisible(!show);
}

bool CExplorerView::IsTreeShown() const { return !m_pTreePane->isHidden(); }

QString CExplorerView::ListCaption() const { return m_pListCaption->text(); }

bool CExplorerView::CanPrint() const { return m_bListShown; }

void CExplorerView::OnFilePrint() { m_pList->Print(); }

void CExplorerView::OnFilePrintPreview() { m_pList->PrintPreview(); }

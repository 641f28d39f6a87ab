/*
 * Shows a set of discs in either a details table or one of three icon layouts; both views share
 * one model and one selection model. A set comes from a node's flags and value (ShowDiscSet) or
 * from a given query (ShowQuery), and the view keeps that query unfiltered. Reopen is the central
 * step: it copies the query, narrows the copy by the filter text, sorts it into the model and
 * restores the selection by disc. Each command on the selected discs ends in AfterChange, which
 * rebuilds their thumbnails, drops cached cells and reopens. Column layouts live in the program's
 * shared column sets and are written back when the header changes; printing sends the table to
 * ListPrinter, or prints plain title pages in the icon modes.
 */
#include "views/DVDListView.h"

#include <algorithm>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <array>
#include <set>

#include "db/QuillDatabase.h"
#include "entry/DiscPropertiesCommand.h"
#include "filter/Vendor.h"
#include "gui/ChildFrame.h"
#include "gui/FileDialogs.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "gui/QuillView.h"
#include "images/CoverThumbnails.h"
#include "online/Retrieval.h"
#include "online/SearchBrowser.h"
#include "pages/PageCommands.h"
#include "query/DiscCommands.h"
#include "query/DropActions.h"
#include "query/TitleListPages.h"
#include "shell/ConsultationQueue.h"
#include "views/BrowserWindowView.h"
#include "views/DVDHtmlView.h"
#include "views/DiscListModel.h"
#include "views/ListPrinter.h"
#include "views/PageSettings.h"
#include "views/PageWindowView.h"
#include "views/QuickAddDialog.h"
#include "views/WaitCursor.h"

using namespace quill;

namespace {

// No list kind a disc takes.
constexpr ListKind kNoListKind = static_cast<ListKind>(kListKindCount);

// The seven column sets live in the program's settings, which the
// preference sheet changes too and which are written at exit.
std::array<ColumnSet, kColumnSetCount> &ColumnSets() { return QuillSettings().ColumnSets(); }

// One thumbnail cache for the whole program.
CCoverThumbnailCache &ThumbnailCache()
{
    // A function-local static, built on the first call, so the no-cover image path is read once;
    // later changes to that setting do not reach this cache.
    static CCoverThumbnailCache cache(QImage(QuillSettings().GetNoCoverImagePath()));
    return cache;
}

// The thumbnails' budget in megabytes, read from the store each time the
// mode is chosen (absent or not positive: the default).
int ThumbnailCacheMb()
{
    // The store is opened anew on every call, so a changed value applies the next time thumbnail
    // mode is chosen; an absent key or a non-number gives 0 from toInt.
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(CQuillSettings::kOrganisation),
                          QLatin1String(CQuillSettings::kApplication));
    return store
        .value(QStringLiteral("%1/%2").arg(QLatin1String(kSettingsSection), QLatin1String(kKeyThumbnailCacheMb)))
        .toInt();
}

// What the list's two item views share: dragging the selected discs out,
// type-ahead, and list items dropped onto a disc.
template <class Base>
class CDiscItemView : public Base {
public:
    // The base view is parented to the list widget. Drags start from the selection, drops are
    // accepted, and rows are selected whole. In-place editing stays off here; SetCellEditing turns
    // it on for the table only.
    explicit CDiscItemView(CDVDListView *list) : Base(list), m_pList(list)
    {
        this->setDragEnabled(true);
        this->setAcceptDrops(true);
        this->setDropIndicatorShown(false);
        this->setSelectionMode(QAbstractItemView::ExtendedSelection);
        this->setSelectionBehavior(QAbstractItemView::SelectRows);
        this->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    // Keys that arrive within the application's keyboard interval of the previous one extend the
    // typed text. Example: "s" then "t" in quick succession sends "st" with continued true; after
    // a pause, "x" sends just "x" with continued false. Before the first key the timer is invalid,
    // so the first key never continues a search.
    void keyboardSearch(const QString &search) override
    {
        const bool continued = m_typed.isValid() && m_typed.elapsed() < QApplication::keyboardInputInterval();
        m_text = continued ? m_text + search : search;
        m_typed.start();
        m_pList->TypeAhead(m_text, continued);
    }

protected:
    // The disc ids are taken before exec, because exec runs a nested event loop in which other
    // handlers can run. With the default Move action, AfterDrag takes the discs out of the folder
    // being shown.
    void startDrag(Qt::DropActions supported) override
    {
        const std::vector<long> ids = m_pList->SelectedDiscs();
        if (ids.empty())
            return;
        auto *drag = new QDrag(this);
        drag->setMimeData(this->model()->mimeData(this->selectionModel()->selectedRows(this->modelColumnForDrag())));
        const Qt::DropAction done = drag->exec(supported, Qt::MoveAction);
        m_pList->AfterDrag(done, ids);
    }

    // Drag enter and drag move use the same test, so the status text and the proposed action
    // follow the cursor from row to row.
    void dragEnterEvent(QDragEnterEvent *event) override { ListDrag(event); }
    void dragMoveEvent(QDragMoveEvent *event) override { ListDrag(event); }
    // A drop is taken only over a row and only with a list kind the list accepts. Undecodable data
    // does nothing. After the drop, AfterDrag is called with IgnoreAction, so no folder removal
    // happens, but the target disc is refreshed.
    void dropEvent(QDropEvent *event) override
    {
        int row = -1;
        const ListKind kind = DroppedKind(event, row);
        if (kind == kNoListKind || row < 0)
            return;
        std::vector<long> ids;
        const QByteArray block = event->mimeData()->data(QString::fromStdString(ListDragType(kind)));
        if (!DecodeIdBlock(block.toStdString(), ids))
            return;
        CDiscListModel *model = m_pList->Model();
        const bool alt = event->modifiers() & Qt::AltModifier;
        DropListItemsOnMovieDisc(m_pList->Database(), kind, ids, model->MovieIdAt(row), model->DiscIdAt(row), alt);
        event->acceptProposedAction();
        m_pList->AfterDrag(Qt::IgnoreAction, {model->DiscIdAt(row)});
    }

private:
    // Column 0 stands for the whole row in the drag data, so each selected row is encoded once.
    int modelColumnForDrag() const { return 0; }

    // Sets row even when no kind matches; row is -1 outside any row. The first accepted kind in
    // enum order whose format the data carries wins; kNoListKind means none.
    ListKind DroppedKind(QDropEvent *event, int &row) const
    {
        row = this->indexAt(event->position().toPoint()).row();
        for (int kind = 0; kind < kListKindCount; ++kind)
            if (AcceptsListDrop(static_cast<ListKind>(kind)) &&
                event->mimeData()->hasFormat(QString::fromStdString(ListDragType(static_cast<ListKind>(kind)))))
                return static_cast<ListKind>(kind);
        return kNoListKind;
    }
    // Alt proposes Move and anything else proposes Copy; the status text tells the user which one
    // a drop will do.
    void ListDrag(QDropEvent *event)
    {
        int row = -1;
        const ListKind kind = DroppedKind(event, row);
        if (kind == kNoListKind || row < 0) {
            event->ignore();
            return;
        }
        const bool alt = event->modifiers() & Qt::AltModifier;
        emit m_pList->statusMessage(ToQString(ListDropStatusText(kind, alt)));
        event->setDropAction(alt ? Qt::MoveAction : Qt::CopyAction);
        event->accept();
    }

    // Not owned: the list is this view's parent and outlives it.
    CDVDListView *m_pList;
    // Invalid until the first key, which keeps the first key from counting as a continuation.
    QElapsedTimer m_typed;
    QString m_text;
};

// The filter field: Escape clears it (when it holds text; else Escape goes
// on to the window).
class CFilterField : public QLineEdit {
public:
    // The callback runs after Escape has cleared the text.
    CFilterField(QWidget *parent, std::function<void()> cleared) : QLineEdit(parent), m_cleared(std::move(cleared)) {}

protected:
    // Escape with no modifier is consumed only when there is text to clear; on an empty field it
    // goes to QLineEdit and so on up to the window.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !text().isEmpty()) {
            clear();
            m_cleared();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    std::function<void()> m_cleared;
};

} // namespace

CDVDListView::CDVDListView(CQuillDoc *doc, CQuillView *owner, QWidget *parent)
    : QWidget(parent),
      m_pDocument(doc),
      m_pOwner(owner),
      m_pModel(new CDiscListModel(doc->GetDatabase(), this)),
      m_pStack(new QStackedWidget(this)),
      m_pTable(new CDiscItemView<QTableView>(this)),
      m_pIcons(new CDiscItemView<QListView>(this)),
      m_pFilter(new CFilterField(this,
                                 [this] {
                                     // clear() has just emitted textChanged and started the pause
                                     // timer; stopping it prevents a second Reopen 200 ms later.
                                     m_pFilterPause->stop();
                                     Reopen();
                                 })),
      m_pFilterPause(new QTimer(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_pFilter->setObjectName(QStringLiteral("DiscFilter"));
    m_pFilter->setPlaceholderText(QStringLiteral("Filter by title, original title, cast or director"));
    m_pFilter->setClearButtonEnabled(true);
    layout->addWidget(m_pFilter);
    layout->addWidget(m_pStack);
    // The list follows the typing once it pauses, so a long collection is
    // not read again for every key.
    m_pFilterPause->setSingleShot(true);
    // A single-shot timer restarted by every change, so Reopen runs 200 ms after the last key.
    // Typing "matrix" at a steady pace reads the list once, not six times.
    m_pFilterPause->setInterval(200);
    connect(m_pFilter, &QLineEdit::textChanged, m_pFilterPause, qOverload<>(&QTimer::start));
    connect(m_pFilterPause, &QTimer::timeout, this, [this] { Reopen(); });
    // Return applies the filter at once and cancels the pending timer.
    connect(m_pFilter, &QLineEdit::returnPressed, this, [this] {
        m_pFilterPause->stop();
        Reopen();
    });
    // The table is page 0 and the icon view page 1; SetViewMode switches between them by widget,
    // not by index.
    m_pStack->addWidget(m_pTable);
    m_pStack->addWidget(m_pIcons);

    m_pTable->setModel(m_pModel);
    m_pIcons->setModel(m_pModel);
    // Both views share the table's selection model, so the selection survives a change of view
    // mode and SelectedRows reads one source.
    m_pSelection = m_pTable->selectionModel();
    m_pIcons->setSelectionModel(m_pSelection);
    m_pTable->verticalHeader()->hide();
    m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the font height plus 4, but never below 18 px.
    m_pTable->verticalHeader()->setDefaultSectionSize(qMax(18, fontMetrics().height() + 4));
    m_pTable->setShowGrid(false);
    m_pTable->setWordWrap(false);
    m_pTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView *header = m_pTable->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    // The click is turned into the column's id, because sections can be reordered and removed
    // between column sets.
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) { SortBy(m_pModel->ColumnId(section)); });
    // Moves and resizes by the user go back to the active column set; ReadColumnLayoutBack ignores
    // the ones ApplyColumnsToHeader makes itself.
    connect(header, &QHeaderView::sectionMoved, this, [this] { ReadColumnLayoutBack(); });
    connect(header, &QHeaderView::sectionResized, this, [this] { ReadColumnLayoutBack(); });

    m_pIcons->setUniformItemSizes(true);
    m_pIcons->setLayoutMode(QListView::Batched);
    // Items are laid out in batches of 2000, so a large collection does not hold up the event loop
    // during layout.
    m_pIcons->setBatchSize(2000);
    m_pIcons->setMovement(QListView::Static);
    m_pIcons->setResizeMode(QListView::Adjust);
    m_pIcons->setWordWrap(false);
    m_pIcons->setTextElideMode(Qt::ElideRight);

    ConnectView(m_pTable);
    ConnectView(m_pIcons);
    connect(m_pSelection, &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });
    // The rows are read anew once the editor has closed, never while it
    // commits.
    connect(m_pModel, &CDiscListModel::cellStored, this, [this](long dvdid, int columnId) {
        // Queued, so the refresh runs after the model's commit has returned and the editor has
        // closed. cellEdited is emitted after the list has been read again.
        QMetaObject::invokeMethod(
            this,
            [this, dvdid, columnId] {
                AfterChange({dvdid});
                emit cellEdited(dvdid, columnId);
            },
            Qt::QueuedConnection);
    });
    // An empty reason means a refusal with nothing to tell the user. The message is queued so that
    // no message box opens from inside the editor's commit.
    connect(m_pModel, &CDiscListModel::cellRefused, this, [this](const QString &reason) {
        if (reason.isEmpty())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, reason] {
                m_pDocument->GetDatabase().Messages().ShowMessage(ToStdString(reason), {}, IUserMessages::iconWarning);
            },
            Qt::QueuedConnection);
    });

    // The list's keys: Del deletes, Ins adds, F5 re-reads.
    const struct {
        QKeySequence key;
        void (CDVDListView::*command)();
    } keys[] = {{QKeySequence::Delete, &CDVDListView::OnDelete},
                {QKeySequence(Qt::Key_Insert), &CDVDListView::OnInsert},
                {QKeySequence(Qt::Key_F5), &CDVDListView::OnRefresh}};
    // On the list itself, not its filter field, where Del and Ins edit text.
    for (const auto &key : keys) {
        // The shortcuts are bound to the stack with its children, so they fire with focus in the
        // table or icon view but not in the filter field, which is a sibling.
        auto *shortcut = new QShortcut(key.key, m_pStack, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, key.command);
    }

    // Cell settings come first so the first columns format their cells with them; the view then
    // starts on column set 0 in details mode.
    ReadCellSettings();
    ApplyColumnSet(0);
    SetViewMode(viewDetails);
}

CDVDListView::~CDVDListView() = default;

void CDVDListView::ConnectView(QAbstractItemView *view)
{
    // With NoContextMenu, right-click events pass up to the list's contextMenuEvent instead of
    // being handled by the item view.
    view->setContextMenuPolicy(Qt::NoContextMenu); // the list's own handler
    // Only in details mode does a double click on an editable cell open the editor; otherwise the
    // user's setting chooses between browsing and the properties dialog.
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double click on a cell edited in place edits it.
        if (m_viewMode == viewDetails && (m_pModel->flags(index) & Qt::ItemIsEditable))
            return;
        if (QuillSettings().GetDoubleClickBrowser())
            OnBrowse();
        else
            OnEditProperties();
    });
}

// Read at construction and again for the column, font, data and names hints; the explorer actor
// limit is converted through ActorLimitWord before the model gets it.
void CDVDListView::ReadCellSettings()
{
    CellSettings settings;
    settings.formatDate = FormatShortDate;
    settings.editionInTitle = QuillSettings().GetShowEdition();
    settings.SetCastLimitSetting(static_cast<unsigned>(ActorLimitWord(QuillSettings().GetExplorerActorLimit())));
    m_pModel->SetCellSettings(std::move(settings));
}

QAbstractItemView *CDVDListView::CurrentView() const
{
    return m_viewMode == viewDetails ? static_cast<QAbstractItemView *>(m_pTable) : m_pIcons;
}

CQuillDatabase &CDVDListView::Database() const { return m_pDocument->GetDatabase(); }

long CDVDListView::Count() const { return m_pModel->rowCount(); }

// selectedIndexes returns one index per selected cell, so a row selected across five columns
// yields five indexes; the set keeps it once and returns the rows in ascending order.
std::vector<int> CDVDListView::SelectedRows() const
{
    std::set<int> rows;
    for (const QModelIndex &index : m_pSelection->selectedIndexes())
        rows.insert(index.row());
    return {rows.begin(), rows.end()};
}

// Rows with a negative disc id are skipped; the ids follow the row order.
std::vector<long> CDVDListView::SelectedDiscs() const
{
    std::vector<long> ids;
    for (int row : SelectedRows())
        if (const long id = m_pModel->DiscIdAt(row); id >= 0)
            ids.push_back(id);
    return ids;
}

// The row becomes both the whole selection and the current index, and the visible view scrolls to
// it.
void CDVDListView::SelectRow(int row)
{
    const QModelIndex index = m_pModel->index(row, 0);
    m_pSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    CurrentView()->scrollTo(index);
}

void CDVDListView::SelectionChanged()
{
    // While Reopen restores the selection, each intermediate change is silenced; Reopen calls this
    // once when it has finished.
    if (m_bRestoringSelection)
        return;
    const std::vector<long> ids = SelectedDiscs();
    // Zero or several selected discs are reported as -1.
    emit discSelected(ids.size() == 1 ? ids.front() : -1);
}

// --- Filling ---------------------------------------------------------------

void CDVDListView::ShowDiscSet(uint32_t flags, const QString &value, int sortColumn, bool resetColumns)
{
    // Flags and value are kept for AfterDrag, which removes discs from a folder by this value, and
    // for the context menu's kind.
    m_nFlags = flags;
    m_strValue = value;
    m_pSelection->clear(); // another set of discs: nothing of the last stays selected
    ShowWithSortColumn(m_sort, sortColumn);
    // Flags in kEmptyListFlags show no discs at all: the query is dropped and the model is
    // cleared.
    if (flags & kEmptyListFlags) {
        m_pQuery.reset();
        m_pModel->Clear();
        emit countChanged(0);
        return;
    }
    m_pQuery = std::make_unique<CDVDMovieQuery>(&m_pDocument->GetDatabase());
    // Node queries are built against today's date.
    BuildNodeQuery(*m_pQuery, flags, ToStdString(value), COleDateTime::GetToday());
    if (resetColumns)
        ApplyColumnSet(ColumnSetOfFlags(flags));
    // -1 keeps the sort as it is and only reopens.
    SortBy(-1);
}

void CDVDListView::ShowQuery(const CDVDMovieQuery &query)
{
    // Flags of 0 mean this set is not a folder, so moving discs out by drag never removes them
    // from one. The query is copied, so the caller keeps its own.
    m_nFlags = 0;
    m_strValue.clear();
    m_pSelection->clear();
    ShowWithSortColumn(m_sort, -1);
    m_pQuery = std::make_unique<CDVDMovieQuery>(query);
    SortBy(-1);
}

void CDVDListView::SortBy(int columnId)
{
    // A click that ClickSortColumn refuses changes nothing and reopens nothing.
    if (columnId != -1 && !ClickSortColumn(m_sort, columnId))
        return;
    Reopen();
}

void CDVDListView::SetSort(const SortState &sort)
{
    // The state starts from its default, and the stored direction is applied only when the column
    // is accepted; a refused column leaves the default sort. The list is reopened either way.
    m_sort = {};
    if (ClickSortColumn(m_sort, sort.column))
        m_sort.ascending = sort.ascending;
    Reopen();
}

void CDVDListView::Reopen()
{
    // A price typed in place is stored when its editor closes; the list is
    // read again after that, never under the open editor.
    const QList<QWidget *> editors = m_pTable->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Any visible direct child of the viewport is taken as an open editor. m_bReopenDue allows
    // only one queued single-shot connection, so repeated calls while the editor is open still
    // lead to one Reopen after it closes.
    if (std::any_of(editors.begin(), editors.end(), [](QWidget *w) { return w->isVisible(); })) {
        if (!m_bReopenDue) {
            m_bReopenDue = true;
            connect(
                m_pTable->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                [this] {
                    m_bReopenDue = false;
                    Reopen();
                },
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        }
        return;
    }
    // Without a query the list is empty.
    if (!m_pQuery) {
        m_pModel->Clear();
        emit countChanged(0);
        return;
    }
    CWaitCursor wait;
    // The selection outlives the refresh: by disc, wherever its rows went.
    std::vector<DiscRowKey> selected;
    for (int row : SelectedRows())
        selected.push_back({m_pModel->DiscIdAt(row), m_pModel->MovieIdAt(row), row});
    const QModelIndex current = m_pSelection->currentIndex();
    // A dvdid of -1 marks that there was no current index.
    const DiscRowKey currentKey{current.isValid() ? m_pModel->DiscIdAt(current.row()) : -1,
                                current.isValid() ? m_pModel->MovieIdAt(current.row()) : -1,
                                current.isValid() ? current.row() : -1};
    // The filter narrows a copy only; m_pQuery stays whole, so emptying the filter brings the full
    // set back.
    CDVDMovieQuery narrowed;
    narrowed.CopyFrom(*m_pQuery);
    narrowed.NarrowTo(ToStdString(m_pFilter->text()));
    const SortPlan plan = MakeSortPlan(narrowed, m_sort);
    m_pModel->Show(plan);
    // The indicator goes on the column the plan actually sorted by, which can differ from the one
    // requested.
    const int section = m_pModel->SectionOf(plan.shownColumn);
    m_pTable->horizontalHeader()->setSortIndicator(section, plan.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The current index is set with NoUpdate first so it does not change the selection; the rows
    // are then selected in one step. Discs that the filter now hides are not found and drop out of
    // the selection.
    if (!selected.empty()) {
        m_bRestoringSelection = true;
        QItemSelection rows;
        for (long row : m_pModel->Rows().FindRows(selected))
            rows.select(m_pModel->index(int(row), 0), m_pModel->index(int(row), m_pModel->columnCount() - 1));
        const std::vector<long> currentRow =
            currentKey.dvdid == -1 ? std::vector<long>() : m_pModel->Rows().FindRows({currentKey});
        if (!currentRow.empty())
            m_pSelection->setCurrentIndex(m_pModel->index(int(currentRow.front()), 0), QItemSelectionModel::NoUpdate);
        m_pSelection->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_bRestoringSelection = false;
    }
    // Count and selection are reported once, after the model and selection have settled.
    emit countChanged(Count());
    SelectionChanged();
}

// --- Columns ---------------------------------------------------------------

void CDVDListView::ApplyColumnSet(int set)
{
    // An index out of range falls back to set 0; with seven sets, 7 or -1 both give set 0.
    if (set < 0 || set >= kColumnSetCount)
        set = 0;
    m_nColumnSet = set;
    ApplyColumnsToHeader();
}

ColumnSet &CDVDListView::ActiveColumns()
{
    // Fixed columns take precedence over the shared sets, so header changes in such a list go to
    // the fixed set and not to the program's settings.
    return m_fixedColumns ? *m_fixedColumns : ColumnSets()[static_cast<size_t>(m_nColumnSet)];
}

void CDVDListView::SetFixedColumns(ColumnSet columns)
{
    m_fixedColumns = std::move(columns);
    ApplyColumnsToHeader();
}

void CDVDListView::SetCellEditing(DiscCellEditing editing)
{
    m_pModel->SetCellEditing(std::move(editing));
    // Only the table gets edit triggers; the icon view keeps NoEditTriggers.
    m_pTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

// For each position i, the section of the i-th column id is moved to visual i. Example: with order
// [title, year] and year at visual 0, step 0 moves title from 1 to 0. Widths below 20 become 20.
// m_bApplyingColumns silences the header's moved and resized signals, which would otherwise write
// a half-applied layout back.
void CDVDListView::ApplyColumnsToHeader()
{
    const ColumnSet &columns = ActiveColumns();
    m_bApplyingColumns = true;
    m_pModel->SetColumns(columns.Subitems());
    QHeaderView *header = m_pTable->horizontalHeader();
    for (size_t i = 0; i < columns.order.size(); ++i) {
        const int section = m_pModel->SectionOf(columns.order[i]);
        const int visual = header->visualIndex(section);
        if (visual != static_cast<int>(i))
            header->moveSection(visual, static_cast<int>(i));
    }
    for (int section = 0; section < m_pModel->columnCount(); ++section)
        header->resizeSection(section, qMax(20, columns.WidthOf(m_pModel->ColumnId(section))));
    const int title = m_pModel->SectionOf(colTitle);
    // The icon view shows the title column, or column 0 when the set has no title.
    m_pIcons->setModelColumn(title < 0 ? 0 : title);
    m_bApplyingColumns = false;
}

void CDVDListView::ReadColumnLayoutBack()
{
    // Ignored while columns are being applied, and in icon modes, where the hidden table's header
    // must not overwrite the set.
    if (m_bApplyingColumns || m_viewMode != viewDetails)
        return;
    QHeaderView *header = m_pTable->horizontalHeader();
    std::vector<int> order;
    std::vector<std::pair<int, int>> widths;
    // Walks the header in visual order, so the stored order is what the user sees; widths are
    // stored by column id.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        order.push_back(m_pModel->ColumnId(section));
        widths.emplace_back(m_pModel->ColumnId(section), header->sectionSize(section));
    }
    StoreColumnLayout(ActiveColumns(), order, widths);
}

// --- View modes -------------------------------------------------------------

void CDVDListView::SetViewMode(ViewMode mode)
{
    // Details mode uses small icons and shows the table.
    m_viewMode = mode;
    if (mode == viewDetails) {
        m_pModel->SetIconKind(CDiscListModel::iconsSmall, nullptr);
        m_pStack->setCurrentWidget(m_pTable);
        return;
    }
    // The icon modes fill rows across the width and wrap, whatever flow the
    // list modes set before (an explicit flow outlives a change of mode).
    if (mode == viewThumbnails || mode == viewLargeIcons) {
        m_pIcons->setFlow(QListView::LeftToRight);
        m_pIcons->setWrapping(true);
    }
    // The style's layout spacing feeds only the thumbnail grid.
    const QStyle *style = this->style();
    const int gapX = style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const int gapY = style->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    switch (mode) {
    case viewThumbnails: {
        // The shared cache is pointed at this document's path and the current thumbnail size, and
        // its budget is read again each time this mode is chosen.
        CCoverThumbnailCache &cache = ThumbnailCache();
        cache.Use(ToStdString(m_pDocument->GetPathName()), QuillSettings().GetThumbSize());
        cache.SetBudget(ThumbnailBudgetBytes(ThumbnailCacheMb()));
        const QSize tile = cache.TileSize();
        m_pModel->SetIconKind(CDiscListModel::iconsThumbnails, &cache);
        m_pIcons->setViewMode(QListView::IconMode);
        m_pIcons->setIconSize(tile);
        const int text = fontMetrics().height() + 4;
        // Width is the tile plus half the horizontal gap (at least 6), but never less than the
        // tile plus 30; height is the tile plus three quarters of the vertical gap plus one text
        // line. Example: tile 120×160, gaps 6, font 16: width max(123, 150) = 150, height 160 + 4
        // + 20 = 184.
        m_pIcons->setGridSize(QSize(qMax(tile.width() + qMax(gapX, 6) / 2, tile.width() + 30),
                                    tile.height() + qMax(gapY, 6) * 3 / 4 + text));
        break;
    }
    case viewLargeIcons:
        m_pModel->SetIconKind(CDiscListModel::iconsLarge, nullptr);
        m_pIcons->setViewMode(QListView::IconMode);
        m_pIcons->setIconSize(QSize(32, 32));
        // Large icons are 32 px in a cell 110 px wide with room for two text lines.
        m_pIcons->setGridSize(QSize(110, 32 + 2 * fontMetrics().height() + 8));
        break;
    case viewSmallIcons:
        m_pModel->SetIconKind(CDiscListModel::iconsSmall, nullptr);
        m_pIcons->setViewMode(QListView::ListMode);
        // Small icons fill rows left to right and wrap; list mode fills columns top to bottom.
        m_pIcons->setFlow(QListView::LeftToRight);
        m_pIcons->setWrapping(true);
        m_pIcons->setIconSize(QSize(16, 16));
        m_pIcons->setGridSize(QSize(200, qMax(18, fontMetrics().height() + 4)));
        break;
    case viewList:
    default:
        m_pModel->SetIconKind(CDiscListModel::iconsSmall, nullptr);
        m_pIcons->setViewMode(QListView::ListMode);
        m_pIcons->setFlow(QListView::TopToBottom);
        m_pIcons->setWrapping(true);
        m_pIcons->setIconSize(QSize(16, 16));
        m_pIcons->setGridSize(QSize(220, qMax(18, fontMetrics().height() + 4)));
        break;
    }
    // Set again after the mode change so that icon mode, whose default movement is Free, keeps the
    // tiles in place.
    m_pIcons->setUniformItemSizes(true);
    m_pIcons->setMovement(QListView::Static);
    m_pIcons->setLayoutMode(QListView::Batched);
    m_pStack->setCurrentWidget(m_pIcons);
}

void CDVDListView::OnUpdate(int hint)
{
    // Display options only repaint; thumbnail size rebuilds the thumbnail grid only in that mode;
    // columns reapply the header; fonts refresh the look and fall through to re-read the cell
    // settings and reopen; a change of discs only reopens.
    switch (hint) {
    case hintDisplayOptions:
        m_pModel->RefreshLook();
        CurrentView()->viewport()->update();
        break;
    case hintThumbSize:
        if (m_viewMode == viewThumbnails)
            SetViewMode(viewThumbnails);
        CurrentView()->viewport()->update();
        break;
    case hintColumns:
        ReadCellSettings();
        ApplyColumnsToHeader();
        break;
    case hintFonts: m_pModel->RefreshLook(); [[fallthrough]];
    case hintDataChanged:
    case hintNamesChanged:
        ReadCellSettings();
        Reopen();
        break;
    case hintDiscsChanged: Reopen(); break;
    default: break;
    }
}

// --- Type-ahead, dragging ----------------------------------------------------

bool CDVDListView::TypeAhead(const QString &typed, bool continued)
{
    const QModelIndex current = m_pSelection->currentIndex();
    long focused = current.isValid() ? current.row() : -1;
    // Starting one row earlier lets the row found for "st" be tested again, so it stays selected
    // while it still matches "sta".
    if (continued && focused >= 0)
        --focused; // the row found so far may still match the longer text
    const long row = FindTitleFrom(Count(), focused, ToStdString(typed),
                                   [this](long r) { return ToStdString(m_pModel->TitleAt(static_cast<int>(r))); });
    // With no match the selection is left as it is and false is returned.
    if (row < 0)
        return false;
    SelectRow(static_cast<int>(row));
    return true;
}

void CDVDListView::AfterDrag(Qt::DropAction action, const std::vector<long> &dvdids)
{
    CQuillDatabase &db = m_pDocument->GetDatabase();
    // Only a Move out of a folder list removes the discs from that folder, found by name
    // (m_strValue).
    if (action == Qt::MoveAction && (m_nFlags & nodeFolder) && !(m_nFlags & kEmptyListFlags))
        for (long dvdid : dvdids)
            db.RemoveDiscFromFolderByName(dvdid, ToStdString(m_strValue));
    AfterChange(dvdids);
}

// Thumbnails of the changed discs are rebuilt and all cached cells are dropped before the rows are
// read again, so no stale cell survives the refresh.
void CDVDListView::AfterChange(const std::vector<long> &dvdids)
{
    for (long dvdid : dvdids)
        m_pModel->RemakeThumbnail(dvdid);
    m_pModel->Rows().Cells().Forget();
    Reopen();
}

// --- Commands ------------------------------------------------------------------

bool CDVDListView::AnySelectedLoaned() const
{
    CQuillDatabase &db = m_pDocument->GetDatabase();
    for (long dvdid : SelectedDiscs())
        if (db.IsLoaned(dvdid))
            return true;
    return false;
}

void CDVDListView::OnBrowse()
{
    // One page window per disc; the loop stops at the first window that does not open.
    for (long dvdid : SelectedDiscs())
        if (!CPageWindowView::OpenDisc(m_pDocument, -1, dvdid))
            return;
}

void CDVDListView::OnFindAt(const QString &vendorName)
{
    // One browser window per selected row, searching its stored title; the loop stops if a window
    // cannot open.
    for (int row : SelectedRows()) {
        const QString title = m_pModel->StoredTitleAt(row);
        CBrowserWindowView *browser = CBrowserWindowView::Open(m_pDocument);
        if (!browser)
            return;
        SearchForMovieIn(browser->Browser(), vendorName, title);
    }
}

void CDVDListView::OnGetOrderStatus()
{
    CQuillDatabase &db = m_pDocument->GetDatabase();
    for (long dvdid : SelectedDiscs()) {
        // QPointer, because the dialog's event loop can close the browser window; it is checked
        // again before use.
        QPointer<CBrowserWindowView> browser = CBrowserWindowView::Open(m_pDocument);
        if (!browser)
            return;
        CQuillDatabase::OrderedInfo order;
        db.GetOrderedInfo(dvdid, order);
        std::string prompt, extra;
        if (NeedDataForOrderStatus(order.vendorName.c_str(), prompt)) {
            CModalDialog<QInputDialog> dialog(this);
            dialog->setWindowTitle(ToQString(order.vendorName));
            dialog->setLabelText(ToQString(prompt));
            const int answer = dialog.Exec();
            if (dialog.Gone())
                return; // the list went with its window
            // A cancelled prompt still requests the status, with empty extra data.
            if (answer == QDialog::Accepted)
                extra = ToStdString(dialog->textValue());
        }
        if (!browser)
            return;
        GetOrderStatus(browser->Browser(), order.vendorName.c_str(), order.orderNumber.c_str(), extra.c_str());
    }
}

void CDVDListView::OnEditProperties()
{
    const std::vector<long> ids = SelectedDiscs();
    IUserMessages &ui = m_pDocument->GetDatabase().Messages();
    // Properties are edited for exactly one disc; none or several only get a message.
    if (ids.empty()) {
        ui.ShowMessage("Please select a movie to edit!");
        return;
    }
    if (ids.size() > 1) {
        ui.ShowMessage("You can only edit one movie at a time");
        return;
    }
    EditDiscProperties(m_pDocument, static_cast<int>(ids.front()), this);
}

void CDVDListView::OnDelete()
{
    const std::vector<long> ids = SelectedDiscs();
    if (ids.empty())
        return;
    // The list refreshes only when DeleteDiscs reports at least one disc deleted.
    if (DeleteDiscs(m_pDocument->GetDatabase(), m_pDocument->GetDatabase().Messages(), ids) > 0)
        AfterChange(ids);
}

void CDVDListView::OnInsert()
{
    // The dialog tells every view of the disc it added.
    CModalDialog<CQuickAddDialog> dialog(m_pDocument, this);
    dialog.Exec();
}

void CDVDListView::OnLoanTo(long personid)
{
    ChangeSelected([personid](CQuillDatabase &db, const std::vector<long> &ids) {
        return LoanDiscsTo(db, db.Messages(), ids, personid);
    });
}

void CDVDListView::OnLoanToNewPerson()
{
    CModalDialog<QInputDialog> dialog(this);
    dialog->setWindowTitle(QStringLiteral("Loan To New Person"));
    dialog->setLabelText(QStringLiteral("Name:"));
    dialog->setOkButtonText(QStringLiteral("OK"));
    if (dialog.Exec() != QDialog::Accepted)
        return;
    const std::string name = ToStdString(dialog->textValue());
    // The name is captured by reference; ChangeSelected runs the change before returning, while
    // the name still exists.
    ChangeSelected([&name](CQuillDatabase &db, const std::vector<long> &ids) {
        return LoanDiscsToNewPerson(db, db.Messages(), ids, name);
    });
}

// With no selection the change is not called. The list refreshes only when the change reports a
// count above 0.
void CDVDListView::ChangeSelected(const std::function<int(CQuillDatabase &, const std::vector<long> &)> &change)
{
    const std::vector<long> ids = SelectedDiscs();
    if (!ids.empty() && change(m_pDocument->GetDatabase(), ids) > 0)
        AfterChange(ids);
}

void CDVDListView::OnReturned() { ChangeSelected(ReturnDiscs); }

void CDVDListView::OnMarkOrdered()
{
    ChangeSelected([](CQuillDatabase &db, const std::vector<long> &ids) {
        return MarkDiscsOrdered(db, ids, COleDateTime::GetToday());
    });
}

void CDVDListView::OnMarkOwned() { ChangeSelected(MarkDiscsOwned); }

void CDVDListView::OnMarkWished() { ChangeSelected(MarkDiscsWished); }

void CDVDListView::OnUnclassified()
{
    ChangeSelected([](CQuillDatabase &db, const std::vector<long> &ids) {
        // The bool result becomes the number of discs, so a success refreshes the list.
        return MarkDiscsUnclassified(db, db.Messages(), ids) ? static_cast<int>(ids.size()) : 0;
    });
}

// --- Context menu --------------------------------------------------------------

void CDVDListView::contextMenuEvent(QContextMenuEvent *event)
{
    QAbstractItemView *view = CurrentView();
    const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(event->globalPos()));
    // Right-clicking an unselected row makes it the only selection; on a selected row the
    // multi-selection is kept.
    if (index.isValid() && !m_pSelection->isRowSelected(index.row()))
        SelectRow(index.row());
    QMenu *menu = CreateContextMenu(this);
    // The menu deletes itself when it closes; popup does not block.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The menu's kind comes from the list's flags and from the status of each selected row; rows
// without a status are skipped. With nothing selected, only Add, Refresh and the loan's New entry
// stay enabled. Find at lists the vendors minus the ones ignored in settings.
QMenu *CDVDListView::CreateContextMenu(QWidget *parent)
{
    CQuillDatabase &db = m_pDocument->GetDatabase();
    const std::vector<long> ids = SelectedDiscs();
    std::vector<DiscStatus> statuses;
    for (int row : SelectedRows())
        if (const DiscStatus *status = m_pModel->StatusAt(row))
            statuses.push_back(*status);
    const DiscMenu kind = DiscMenuFor(m_nFlags, statuses);
    const bool selected = !ids.empty();

    auto *menu = new QMenu(parent);
    menu->addAction(QStringLiteral("Edit Properties"), this, [this] { OnEditProperties(); })->setEnabled(selected);
    menu->addAction(QStringLiteral("Browse"), this, [this] { OnBrowse(); })->setEnabled(selected);

    QMenu *findAt = menu->addMenu(QStringLiteral("Find at"));
    findAt->setEnabled(selected);
    std::vector<std::string> ignored;
    for (const QString &name : QuillSettings().GetIgnoredVendors())
        ignored.push_back(ToStdString(name));
    for (const CommandEntry &entry : FindAtEntries(GetVendorList(), ignored))
        findAt->addAction(ToQString(entry.name), this, [this, name = ToQString(entry.name)] { OnFindAt(name); });
    // Each selected disc gets its own browser window, in update mode.
    QMenu *updateFrom = menu->addMenu(QStringLiteral("Update from"));
    updateFrom->setEnabled(selected);
    for (const QString &name : RetrievalSites())
        updateFrom->addAction(name, this, [this, name] {
            for (long dvdid : SelectedDiscs())
                for (const CMovieDisc &disc : MoviesForUpdate(m_pDocument->GetDatabase(), dvdid)) {
                    CRetrievalRequest request;
                    request.site = name;
                    request.title = ToQString(SearchTitleOf(disc.title));
                    request.movieid = disc.movieid;
                    request.dvdid = disc.dvdid;
                    request.media = ToQString(disc.media);
                    StartRetrieval(m_pDocument, request, this);
                    // Only the first movie that MoviesForUpdate returns for each disc gets a
                    // retrieval.
                    break;
                }
        });

    if (kind == DiscMenu::owned) {
        QMenu *loanTo = menu->addMenu(QStringLiteral("Loan to"));
        loanTo->setEnabled(selected);
        for (const CommandEntry &entry : LoanToEntries(db))
            loanTo->addAction(ToQString(entry.name), this, [this, id = entry.itemid] { OnLoanTo(id); });
        loanTo->addSeparator();
        loanTo->addAction(QStringLiteral("New..."), this, [this] { OnLoanToNewPerson(); });
        // Returned depends on loans, not on selection: it is enabled only when a selected disc is
        // on loan.
        menu->addAction(QStringLiteral("Returned"), this, [this] { OnReturned(); })->setEnabled(AnySelectedLoaned());
    } else if (kind == DiscMenu::ordered) {
        menu->addAction(QStringLiteral("Cancel order"), this, [this] { OnUnclassified(); })->setEnabled(selected);
        menu->addAction(QStringLiteral("Mark owned"), this, [this] { OnMarkOwned(); })->setEnabled(selected);
    } else {
        menu->addAction(QStringLiteral("Mark ordered"), this, [this] { OnMarkOrdered(); })->setEnabled(selected);
        menu->addAction(QStringLiteral("Mark owned"), this, [this] { OnMarkOwned(); })->setEnabled(selected);
    }
    QMenu *reset = menu->addMenu(QStringLiteral("Reset status to"));
    reset->setEnabled(selected);
    reset->addAction(QStringLiteral("Unclassified"), this, [this] { OnUnclassified(); });
    if (kind == DiscMenu::owned)
        reset->addAction(QStringLiteral("Ordered"), this, [this] { OnMarkOrdered(); });
    if (kind != DiscMenu::wishlist)
        reset->addAction(QStringLiteral("Wishlist"), this, [this] { OnMarkWished(); });
    if (kind == DiscMenu::ordered)
        menu->addAction(QStringLiteral("Get order status..."), this, [this] { OnGetOrderStatus(); })
            ->setEnabled(selected);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Add..."), this, [this] { OnInsert(); });
    menu->addAction(QStringLiteral("Delete"), this, [this] { OnDelete(); })->setEnabled(selected);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Refresh"), this, [this] { OnRefresh(); });
    return menu;
}

// --- Printing ------------------------------------------------------------------

void CDVDListView::SetUpDetailsPrinter(ListPrinter &printer) const
{
    printer.SetTexts(QStringLiteral("DVD Quill"), QString());
    printer.SetReportFont(QuillSettings().GetQFont(fontReport));
}

void CDVDListView::Print()
{
    // Details mode prints the table as shown; the icon modes print a two-column list of titles.
    if (m_viewMode == viewDetails) {
        ListPrinter printer(m_pTable);
        SetUpDetailsPrinter(printer);
        printer.Print(this, m_pDocument->GetDatabase().Messages());
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // With no printer installed, output goes to a PDF whose path the user confirms, starting from
    // "titles.pdf"; cancelling prints nothing.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        std::string path = "titles.pdf";
        if (!m_pDocument->GetDatabase().Messages().AskSavePath(path))
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ToQString(path));
    } else {
        CModalDialog<QPrintDialog> dialog(&printer, this);
        quill::QuietFileModels(dialog.get()); // its file name completer lists a folder
        if (dialog.Exec() != QDialog::Accepted)
            return;
    }
    PrintTitlePages(printer);
}

void CDVDListView::PrintPreview()
{
    if (m_viewMode == viewDetails) {
        ListPrinter printer(m_pTable);
        SetUpDetailsPrinter(printer);
        printer.PrintPreview(this, m_pDocument->GetDatabase().Messages());
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    CModalDialog<QPrintPreviewDialog> preview(&printer, this);
    connect(preview.get(), &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { PrintTitlePages(*target); });
    preview.Exec();
}

// Layout is in twips and px converts it to printer pixels. With 1440 twips per inch at 600 dpi,
// scale is 600/1440 and the half-inch margin of 720 twips becomes 300 px. The left column runs
// from the margin to 144 twips short of the middle, the right from the middle to the right margin;
// title i sits i+1 lines below the top margin. Returns the number of pages, or 0 when painting
// cannot start.
int CDVDListView::PrintTitlePages(QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const double scale = printer.resolution() / double(kTwipsPerInch);
    auto px = [scale](int twips) { return static_cast<int>(twips * scale); };
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const int width = static_cast<int>(area.width() / scale);
    const int height = static_cast<int>(area.height() / scale);
    QFont font = QuillSettings().GetQFont(fontReport);
    painter.setFont(font);
    // Metrics are taken on the printer, so the line height is in printer pixels before it is
    // divided back into twips.
    const QFontMetrics metrics(painter.font(), &printer);
    const int line = static_cast<int>((metrics.height() + metrics.leading()) / scale);
    const int rows = TitleRowsPerPage(height, line);
    const int count = static_cast<int>(Count());
    const int pages = TitlePageCount(rows, count);
    const int margin = kTwipsPerInch / 2;
    const int middle = width / 2;
    for (int page = 1; page <= pages; ++page) {
        // Every page after the first starts with newPage; calling it before page 1 would leave a
        // blank first page.
        if (page > 1)
            printer.newPage();
        const TitlePage shown = TitlesOnPage(page, rows, count);
        auto column = [&](int first, int titles, int left, int right) {
            for (int i = 0; i < titles; ++i) {
                const QString title =
                    metrics.elidedText(m_pModel->TitleAt(first + i), Qt::ElideRight, px(right - left));
                painter.drawText(QRect(px(left), px(margin + line * (i + 1)), px(right - left), px(line)),
                                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
            }
        };
        column(shown.first, shown.left, margin, middle - 144);
        column(shown.first + shown.left, shown.right, middle, width - margin);
        const QRect footer(px(margin), px(height - margin - line), px(width - 2 * margin), px(line));
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kTitleListFooter));
        // The footer's "%d" is replaced with the page number; the footer text sits at the left and
        // the page number at the right of the same rectangle.
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromLatin1(kTitleListPageFormat).replace(QLatin1String("%d"), QString::number(page)));
    }
    painter.end();
    return pages;
}

/*
 * Shows the explorer tree: fixed root queries whose groupings load their values on first
 * expansion, plus the collection's folders, which can be created, renamed, deleted and dragged.
 * Each item keeps its node type, flags, query value and, for folders, database id in item data
 * roles; NodeOf, ValueOf and PathOf read them back. Choosing a node emits nodeSelected. Dragged
 * discs or folders are checked by CanDrop and carried out by DropData. RebuildKeepingState
 * rebuilds the tree and restores the expanded nodes and the current one by path or folder id.
 */
#include "views/ExplorerFolderView.h"

#include <QTreeWidgetItemIterator>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "query/DropActions.h"
#include "views/DiscListModel.h"
#include "views/WaitCursor.h"

using namespace quill;

namespace {

// Roles past Qt::UserRole under which each item stores its node type, its flags, the value its
// query uses and, for folders only, the folder's database id.
enum ItemRole { roleType = Qt::UserRole, roleFlags, roleValue, roleFolderId };

// Grouping labels get an empty value, so PathOf and ItemAtPath fall back to their display text.
QTreeWidgetItem *MakeItem(const QString &label, ExplorerNodeType type, uint32_t flags, const QString &value)
{
    auto *item = new QTreeWidgetItem(QStringList{label});
    item->setData(0, roleType, static_cast<uint>(type));
    item->setData(0, roleFlags, flags);
    item->setData(0, roleValue, value);
    return item;
}

// Copies exactly size bytes, so zero bytes inside the encoded block are kept.
QByteArray ToBytes(const std::string &block) { return QByteArray(block.data(), static_cast<qsizetype>(block.size())); }

// A folder is a query node carrying the nodeFolder flag; a null item is not a folder.
bool IsFolder(const QTreeWidgetItem *item)
{
    return item && CExplorerFolderView::NodeOf(item).type == nodeQuery &&
           (CExplorerFolderView::NodeOf(item).flags & nodeFolder);
}

} // namespace

// Items can be edited by clicking one that is already selected or by the edit key, but only folder
// items are made editable, so only folders can be renamed. Expanding an item loads its grouping
// values on demand.
CExplorerFolderView::CExplorerFolderView(CQuillDoc *doc, QWidget *parent) : QTreeWidget(parent), m_pDocument(doc)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    connect(this, &QTreeWidget::itemExpanded, this, &CExplorerFolderView::Expand);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { OnCurrentChanged(item); });
    connect(this, &QTreeWidget::itemChanged, this, &CExplorerFolderView::OnItemChanged);
    ApplyFont();
}

// A null item yields a default-constructed node; the value is read separately through ValueOf.
ExplorerNode CExplorerFolderView::NodeOf(const QTreeWidgetItem *item)
{
    ExplorerNode node;
    if (!item)
        return node;
    node.type = static_cast<ExplorerNodeType>(item->data(0, roleType).toUInt());
    node.flags = item->data(0, roleFlags).toUInt();
    return node;
}

QString CExplorerFolderView::ValueOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, roleValue).toString() : QString();
}

// Before the settings are loaded, the view keeps the font it inherited.
void CExplorerFolderView::ApplyFont()
{
    if (QuillSettings().IsLoaded())
        setFont(QuillSettings().GetQFont(fontExplorerFolder));
}

// m_bRebuilding keeps OnCurrentChanged from emitting while clear() takes the current item away,
// and blocked signals keep the new items from reaching OnItemChanged. Each grouping label gets a
// placeholder child so it shows an expander; its flags hold the grouping id plus
// kGroupingNotLoaded, which Expand clears when it loads the real values.
void CExplorerFolderView::BuildTree()
{
    m_bRebuilding = true;
    setUpdatesEnabled(false);
    blockSignals(true);
    clear();
    for (const ExplorerRoot &root : ExplorerRoots()) {
        QTreeWidgetItem *rootItem =
            MakeItem(QString::fromLatin1(root.name), nodeQuery, root.flags, QString::fromLatin1(root.name));
        for (GroupingId grouping : root.groupings) {
            QTreeWidgetItem *label = MakeItem(ToQString(GroupingLabel(grouping)), nodeGrouping,
                                              static_cast<uint32_t>(grouping) | kGroupingNotLoaded, QString());
            label->addChild(MakeItem(QString::fromLatin1(kPleaseWait), nodeGrouping, 0, QString()));
            rootItem->addChild(label);
        }
        addTopLevelItem(rootItem);
    }
    blockSignals(false);
    UpdateCounts();
    // Folders come from the database, so they are added only while a collection is open.
    if (m_pDocument->IsOpen())
        AddFolders(invisibleRootItem(), m_pDocument->GetDatabase().LoadFolderTree());
    setUpdatesEnabled(true);
    m_bRebuilding = false;
}

// Non-folders get folder id -1, which makes ItemAtPlace look them up by path.
CExplorerFolderView::NodePlace CExplorerFolderView::PlaceOf(const QTreeWidgetItem *item)
{
    return {PathOf(item), IsFolder(item) ? item->data(0, roleFolderId).toLongLong() : -1};
}

QTreeWidgetItem *CExplorerFolderView::ItemAtPlace(const NodePlace &place)
{
    // A folder is found by its id, so that it is found under a new name.
    if (place.folderId < 0)
        return ItemAtPath(place.path);
    // The whole tree is walked, including folders nested in folders, and the first folder with the
    // recorded id wins.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (IsFolder(*it) && (*it)->data(0, roleFolderId).toLongLong() == place.folderId)
            return *it;
    return nullptr;
}

// Expanded nodes and the current node are recorded as places before BuildTree, because rebuilding
// deletes every item.
void CExplorerFolderView::RebuildKeepingState()
{
    QList<NodePlace> expanded;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->isExpanded())
            expanded.append(PlaceOf(*it));
    const bool hadCurrent = currentItem() != nullptr;
    const NodePlace current = hadCurrent ? PlaceOf(currentItem()) : NodePlace{};
    BuildTree();
    // Set again so that restoring the expansion and the current item does not emit nodeSelected.
    // ItemAtPath expands along the way, which loads any grouping on the path.
    m_bRebuilding = true;
    for (const NodePlace &place : expanded)
        if (QTreeWidgetItem *item = ItemAtPlace(place))
            item->setExpanded(true);
    QTreeWidgetItem *item = hadCurrent ? ItemAtPlace(current) : nullptr;
    // A renamed folder is still found by its id but now has a different path, so it does not count
    // as the same node and falls through to being chosen again below.
    const bool same = item && PathOf(item) == current.path;
    if (same)
        setCurrentItem(item);
    m_bRebuilding = false;
    // With no current item before the rebuild, there is nothing to choose again.
    if (same || !hadCurrent)
        return;
    // The node was renamed (a folder), or is gone (a folder deleted, a name
    // merged): the node, or the nearest one left, is chosen again and its
    // list shown.
    for (QStringList path = current.path; !item && path.size() > 1;) {
        // Walks up one level at a time: for a lost path {root, grouping, value} it tries {root,
        // grouping}, then {root}. It stops at one element, so a missing top-level node falls back
        // to the first top-level item.
        path.removeLast();
        item = ItemAtPath(path);
    }
    if (!item)
        item = topLevelItem(0);
    // m_bRebuilding is false by now, so this change of current item emits nodeSelected and the
    // list follows the chosen node.
    if (item)
        setCurrentItem(item);
}

// A folder's value and text both start as its name; OnItemChanged compares the two to detect a
// rename.
QTreeWidgetItem *CExplorerFolderView::MakeFolderItem(const QString &name, long id)
{
    QTreeWidgetItem *item = MakeItem(name, nodeQuery, kFolderFlags, name);
    item->setData(0, roleFolderId, static_cast<qlonglong>(id));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

// Depth-first, so each folder's subtree is complete before its next sibling is added.
void CExplorerFolderView::AddFolders(QTreeWidgetItem *parent, const std::vector<CQuillDatabase::FolderNode> &folders)
{
    for (const CQuillDatabase::FolderNode &folder : folders) {
        QTreeWidgetItem *item = MakeFolderItem(ToQString(folder.name), folder.id);
        parent->addChild(item);
        AddFolders(item, folder.children);
    }
}

// While counts are held, UpdateCounts only marks them as due; lifting the hold performs the single
// pending update.
void CExplorerFolderView::HoldCounts(bool hold)
{
    m_bCountsHeld = hold;
    if (!hold && m_bCountsDue)
        UpdateCounts();
}

void CExplorerFolderView::UpdateCounts()
{
    // Due is true exactly when this call is skipped because of the hold.
    m_bCountsDue = m_bCountsHeld;
    if (m_bCountsHeld || !m_pDocument->IsOpen())
        return;
    // The counts are read again only when the collection may have changed:
    // one change announced to several views costs one reading.
    CQuillDatabase &db = m_pDocument->GetDatabase();
    const CQuillDatabase::CollectionCounts &counts =
        m_counts.Get(db, COleDateTime::GetToday().ToIsoText(), [&db] { return db.GetCollectionCounts(); });
    const bool showCounts = QuillSettings().GetFolderCounts();
    // Root texts change with signals blocked so they are not taken for renames. The earlier
    // blocked state is restored rather than cleared.
    const bool blocked = blockSignals(true);
    for (const ExplorerRoot &root : ExplorerRoots())
        if (QTreeWidgetItem *item = RootItem(root.flags))
            item->setText(0, ToQString(RootLabel(root, counts, showCounts)));
    blockSignals(blocked);
}

// Roots are recognised by flags equal to the root's flags; top-level folders are skipped, so a
// folder's flags never match a root.
QTreeWidgetItem *CExplorerFolderView::RootItem(uint32_t rootFlags) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        if (!IsFolder(item) && NodeOf(item).flags == rootFlags)
            return item;
    }
    return nullptr;
}

// A null parent yields nullptr; only display texts of direct children are compared.
QTreeWidgetItem *CExplorerFolderView::ChildByText(QTreeWidgetItem *parent, const QString &text)
{
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

// Breadth-first over the folder subtrees only, matching each folder's stored name rather than its
// display text; the shallowest match wins.
QTreeWidgetItem *CExplorerFolderView::FolderItem(const QString &name) const
{
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (IsFolder(topLevelItem(i)))
            pending.append(topLevelItem(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeFirst();
        if (ValueOf(item) == name)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
    return nullptr;
}

// Builds the path from the top down, using each item's value, or its text when the value is empty.
// A grouping value gives {root name, grouping label, value}.
QStringList CExplorerFolderView::PathOf(const QTreeWidgetItem *item)
{
    QStringList path;
    for (; item; item = item->parent())
        path.prepend(ValueOf(item).isEmpty() ? item->text(0) : ValueOf(item));
    return path;
}

// Each level is expanded before it is searched, so grouping values not yet loaded are loaded on
// the way. An empty path returns nullptr.
QTreeWidgetItem *CExplorerFolderView::ItemAtPath(const QStringList &path)
{
    QTreeWidgetItem *parent = invisibleRootItem(), *found = nullptr;
    for (const QString &name : path) {
        Expand(parent);
        found = nullptr;
        for (int i = 0; i < parent->childCount() && !found; ++i) {
            QTreeWidgetItem *child = parent->child(i);
            if ((ValueOf(child).isEmpty() ? child->text(0) : ValueOf(child)) == name)
                found = child;
        }
        if (!found)
            return nullptr;
        parent = found;
    }
    return found;
}

// Only a grouping label that is still unloaded and has a parent is filled. The parent's flags
// scope the values to that root query, and values that depend on dates are computed for today.
void CExplorerFolderView::Expand(QTreeWidgetItem *item)
{
    const ExplorerNode node = NodeOf(item);
    if (node.type != nodeGrouping || !(node.flags & kGroupingNotLoaded) || !item->parent())
        return;
    CWaitCursor wait;
    // Taking away the not-loaded bit leaves the bare grouping id, which is stored back below so a
    // later expansion does not load again.
    const int grouping = static_cast<int>(node.flags & ~kGroupingNotLoaded);
    const GroupingValues values = LoadGroupingValues(m_pDocument->GetDatabase(), NodeOf(item->parent()).flags, grouping,
                                                     COleDateTime::GetToday());
    const bool blocked = blockSignals(true);
    // Deletes the placeholder child added by BuildTree.
    qDeleteAll(item->takeChildren());
    QList<QTreeWidgetItem *> children;
    children.reserve(static_cast<qsizetype>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        const QString text = ToQString(values.texts[i]);
        children.append(MakeItem(text, nodeQuery, values.FlagsAt(i), text));
    }
    item->addChildren(children);
    item->setData(0, roleFlags, static_cast<uint32_t>(grouping));
    blockSignals(blocked);
}

// The last argument tells the receiver that a grouping label, not a value, was chosen.
void CExplorerFolderView::OnCurrentChanged(QTreeWidgetItem *item)
{
    if (m_bRebuilding || !item)
        return;
    const ExplorerNode node = NodeOf(item);
    emit nodeSelected(node.flags, ValueOf(item), node.type == nodeGrouping);
}

// --- Folders -------------------------------------------------------------------

void CExplorerFolderView::OnNewFolder()
{
    // A new folder goes under the current item when that is a folder, and otherwise at the top
    // level with parent id -1. AddNewFolder fills in the name and returns -1 when no folder was
    // made.
    QTreeWidgetItem *parent = IsFolder(currentItem()) ? currentItem() : nullptr;
    const long parentId = parent ? parent->data(0, roleFolderId).toLongLong() : -1;
    std::string name;
    const long id = AddNewFolder(m_pDocument->GetDatabase(), parentId, name);
    if (id == -1)
        return;
    QTreeWidgetItem *item = MakeFolderItem(ToQString(name), id);
    const bool blocked = blockSignals(true);
    (parent ? parent : invisibleRootItem())->addChild(item);
    blockSignals(blocked);
    if (parent)
        parent->setExpanded(true);
    setCurrentItem(item);
    // Starts an in-place edit so the new name can be typed at once; the edit reaches the database
    // through OnItemChanged.
    editItem(item);
}

bool CExplorerFolderView::CanDeleteFolder() const { return IsFolder(currentItem()); }

// Deletion is by stored name after a yes/no question. The item is removed from the tree only when
// the database deleted the folder, and deleting the item also removes its child items.
void CExplorerFolderView::OnDeleteFolder()
{
    QTreeWidgetItem *item = currentItem();
    if (!IsFolder(item))
        return;
    CQuillDatabase &db = m_pDocument->GetDatabase();
    const QString name = ValueOf(item);
    if (!db.Messages().AskYesNo(StrFormat("Really delete the contents of folder '%s'?", ToStdString(name).c_str())))
        return;
    if (!db.DeleteFolderByName(ToStdString(name)))
        return;
    delete item;
    emit dropped();
}

// The edited text is compared with the stored value. An empty name or a rename the database
// refuses puts the old text back; a successful one stores the new value. Signals are blocked so
// these writes do not call this method again.
void CExplorerFolderView::OnItemChanged(QTreeWidgetItem *item)
{
    if (!IsFolder(item))
        return;
    const QString oldName = ValueOf(item);
    const QString newName = item->text(0);
    if (newName == oldName)
        return;
    const bool renamed =
        !newName.isEmpty() && m_pDocument->GetDatabase().RenameFolderByName(ToStdString(oldName), ToStdString(newName));
    const bool blocked = blockSignals(true);
    if (renamed)
        item->setData(0, roleValue, newName);
    else
        item->setText(0, oldName);
    blockSignals(blocked);
    // Emitting again for the current folder lets its list use the new name as its value.
    if (renamed && item == currentItem())
        OnCurrentChanged(item);
}

// --- Drag and drop ------------------------------------------------------------------

void CExplorerFolderView::Status(const QString &text, bool beep)
{
    // The last status text is kept as well as sent, with an optional beep for refusals.
    m_strStatus = text;
    if (beep)
        QApplication::beep();
    emit statusMessage(text);
}

// Status and action are cleared first, so a refusal leaves no text and IgnoreAction. Only query
// nodes take drops: discs take the copy or move effect the node's flags and the Ctrl key give, and
// a folder may be dropped only onto another folder.
bool CExplorerFolderView::CanDrop(QTreeWidgetItem *target, const QMimeData *data, bool ctrl, QString &status,
                                  Qt::DropAction &action) const
{
    status.clear();
    action = Qt::IgnoreAction;
    if (!target || !data)
        return false;
    const ExplorerNode node = NodeOf(target);
    if (node.type != nodeQuery)
        return false;
    if (data->hasFormat(CDiscListModel::MovieMimeType())) {
        const DropEffect effect = DiscDropEffect(node.flags, ctrl);
        if (effect == dropNone)
            return false;
        status = ToQString(DiscDropStatusText(node.flags, effect == dropCopy));
        action = effect == dropCopy ? Qt::CopyAction : Qt::MoveAction;
        return true;
    }
    if (data->hasFormat(CDiscListModel::FolderMimeType()) && IsFolder(target)) {
        status = QString::fromLatin1(kFolderDropHint);
        action = Qt::MoveAction;
        return true;
    }
    return false;
}

// CanDrop runs again to work out the action. Each note from the disc drop is shown with a beep. An
// unconfirmed drop returns false without refreshing counts, and a confirmed one returns true only
// when at least one disc changed.
bool CExplorerFolderView::DropData(QTreeWidgetItem *target, const QMimeData *data, bool ctrl)
{
    QString status;
    Qt::DropAction action = Qt::IgnoreAction;
    if (!CanDrop(target, data, ctrl, status, action))
        return false;
    CQuillDatabase &db = m_pDocument->GetDatabase();
    const ExplorerNode node = NodeOf(target);
    std::vector<long> ids;
    if (data->hasFormat(CDiscListModel::MovieMimeType())) {
        if (!DecodeIdBlock(data->data(CDiscListModel::MovieMimeType()).toStdString(), ids))
            return false;
        const DiscDropOutcome outcome = DropDiscsOnNode(db, db.Messages(), node.flags, ToStdString(ValueOf(target)),
                                                        ids, action == Qt::CopyAction, COleDateTime::GetToday());
        for (const std::string &note : outcome.notes)
            Status(ToQString(note), true);
        if (!outcome.confirmed)
            return false;
        UpdateCounts();
        emit dropped();
        return outcome.changed > 0;
    }
    // A folder drag carries exactly one folder id; any other count refuses the drop.
    if (!DecodeIdBlock(data->data(CDiscListModel::FolderMimeType()).toStdString(), ids) || ids.size() != 1)
        return false;
    std::string refusal;
    if (!DropFolder(db, ids.front(), ToStdString(ValueOf(target)), refusal)) {
        Status(ToQString(refusal), true);
        return false;
    }
    // The dragged folder with its subtree goes under the target.
    QList<QTreeWidgetItem *> pending;
    // The dragged item is searched breadth-first by id over the whole tree and moved under the
    // target without a rebuild. If it is not found, the tree stays as it is but dropped is still
    // emitted.
    for (int i = 0; i < topLevelItemCount(); ++i)
        pending.append(topLevelItem(i));
    QTreeWidgetItem *dragged = nullptr;
    while (!pending.isEmpty() && !dragged) {
        QTreeWidgetItem *item = pending.takeFirst();
        if (IsFolder(item) && item->data(0, roleFolderId).toLongLong() == ids.front())
            dragged = item;
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
    if (dragged) {
        const bool blocked = blockSignals(true);
        (dragged->parent() ? dragged->parent() : invisibleRootItem())->removeChild(dragged);
        target->addChild(dragged);
        target->setExpanded(true);
        blockSignals(blocked);
    }
    emit dropped();
    return true;
}

void CExplorerFolderView::DragOver(QDropEvent *event)
{
    // The target is the item under the cursor. A refused position clears the highlight and ignores
    // the event; an accepted one highlights the target, shows its status and proposes its action.
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    QString status;
    Qt::DropAction action = Qt::IgnoreAction;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (!CanDrop(target, event->mimeData(), ctrl, status, action)) {
        ShowDropTarget(nullptr);
        event->ignore();
        return;
    }
    ShowDropTarget(target);
    Status(status);
    event->setDropAction(action);
    event->accept();
}

void CExplorerFolderView::ShowDropTarget(QTreeWidgetItem *item)
{
    // Repaints only when the target changes, both the old row and the new one. The rectangle is
    // widened by the viewport's width on each side so the whole row, indentation included, is
    // redrawn.
    const QModelIndex index = item ? indexFromItem(item) : QModelIndex();
    if (index == m_dropTarget)
        return;
    const QModelIndex before = m_dropTarget;
    m_dropTarget = index;
    for (const QModelIndex &changed : {before, index})
        if (changed.isValid())
            viewport()->update(visualRect(changed).adjusted(-viewport()->width(), 0, viewport()->width(), 0));
}

QTreeWidgetItem *CExplorerFolderView::DropTargetItem() const
{
    return m_dropTarget.isValid() ? itemFromIndex(m_dropTarget) : nullptr;
}

void CExplorerFolderView::dragLeaveEvent(QDragLeaveEvent *event)
{
    ShowDropTarget(nullptr);
    QTreeWidget::dragLeaveEvent(event);
}

// Only the current drop target is drawn differently; every other row is drawn as usual.
void CExplorerFolderView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index != m_dropTarget) {
        QTreeWidget::drawRow(painter, option, index);
        return;
    }
    // The drop target shows as a selected row.
    QStyleOptionViewItem target(option);
    target.state |= QStyle::State_Selected | QStyle::State_Active;
    QTreeWidget::drawRow(painter, target, index);
}

void CExplorerFolderView::dragEnterEvent(QDragEnterEvent *event)
{
    // Entry is accepted for the two formats only; whether a given item takes the drop is decided
    // as the drag moves.
    const QMimeData *data = event->mimeData();
    if (data->hasFormat(CDiscListModel::MovieMimeType()) || data->hasFormat(CDiscListModel::FolderMimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CExplorerFolderView::dragMoveEvent(QDragMoveEvent *event) { DragOver(event); }

void CExplorerFolderView::dropEvent(QDropEvent *event)
{
    // The highlight is cleared before anything else, whether the drop is taken or not.
    ShowDropTarget(nullptr);
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    QString status;
    Qt::DropAction action = Qt::IgnoreAction;
    if (!CanDrop(target, event->mimeData(), ctrl, status, action)) {
        event->ignore();
        return;
    }
    // The action goes back to the list, which takes a moved disc out of the
    // folder it showed; a refused drop leaves everything as it was.
    event->setDropAction(DropData(target, event->mimeData(), ctrl) ? action : Qt::IgnoreAction);
    event->accept();
}

// Only folders can be dragged from this tree. The data is an id block holding the one folder id,
// and a move is proposed by default.
void CExplorerFolderView::startDrag(Qt::DropActions)
{
    QTreeWidgetItem *item = currentItem();
    if (!IsFolder(item))
        return;
    auto *data = new QMimeData;
    data->setData(CDiscListModel::FolderMimeType(),
                  ToBytes(EncodeIdBlock({static_cast<long>(item->data(0, roleFolderId).toLongLong())})));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
}

void CExplorerFolderView::contextMenuEvent(QContextMenuEvent *event)
{
    // A right-click on an item makes it current first, so Delete acts on that item. Refresh
    // rebuilds from scratch through BuildTree, which drops the expansion state.
    if (QTreeWidgetItem *item = itemAt(viewport()->mapFromGlobal(event->globalPos())))
        setCurrentItem(item);
    CModalDialog<QMenu> menu(this);
    menu->addAction(QStringLiteral("New Folder"), this, &CExplorerFolderView::OnNewFolder);
    menu->addAction(QStringLiteral("Delete"), this, &CExplorerFolderView::OnDeleteFolder)
        ->setEnabled(CanDeleteFolder());
    menu->addSeparator();
    menu->addAction(QStringLiteral("Refresh"), this, &CExplorerFolderView::BuildTree);
    menu->exec(event->globalPos());
}

void CExplorerFolderView::keyPressEvent(QKeyEvent *event)
{
    // Outside an in-place edit the Delete key deletes the current folder; while editing, the key
    // is left to the name editor.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        OnDeleteFolder();
        return;
    }
    // F5 rebuilds the tree, the same as Refresh in the context menu.
    if (event->key() == Qt::Key_F5) {
        BuildTree();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

/*
 * A one-column tree of a list's names under one root item titled after the list. OnRefresh
 * rebuilds the items from ReadListNames. Insert, rename, delete, properties and double-click each
 * call the matching quill list function. Each item keeps the name it stands for in kNameRole, so a
 * refused edit can be undone. Drags carry an encoded block of ids under a MIME type for each list
 * kind. OfferListDrop decides what a drop would do, and DropOnListName carries it out. Signals are
 * blocked while the code changes item text itself, so only the user's edits reach OnItemChanged.
 */
#include "views/ListTreeView.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QMimeData>

#include "db/QuillDatabase.h"
#include "gui/QtStrings.h"
#include "query/DVDMovieQuery.h"
#include "query/ListEditor.h"
#include "views/ItemPropertiesDialog.h"

using namespace quill;

namespace {
// The name an item stood for before its label was edited.
constexpr int kNameRole = Qt::UserRole;
} // namespace

CListTreeView::CListTreeView(CQuillDatabase &db, IUserMessages &ui, ListKind kind, QWidget *parent)
    : QTreeWidget(parent), m_db(db), m_ui(ui), m_kind(kind)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts with the edit key or a click on a selected item, which leaves a double-click
    // free to open search results.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Dragging from the list and dropping onto it are each allowed only for the list kinds that
    // support them.
    setDragEnabled(CanDragListNames(kind));
    setAcceptDrops(IsListDropTarget(kind));
    setDropIndicatorShown(false);
    connect(this, &QTreeWidget::itemChanged, this, &CListTreeView::OnItemChanged);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { OnDoubleClick(item); });
    // The tree is filled as soon as it is built.
    OnRefresh();
}

QString CListTreeView::MimeType(ListKind kind) { return QString::fromStdString(quill::ListDragType(kind)); }

QTreeWidgetItem *CListTreeView::FindName(const QString &name) const
{
    // Searches the root's children by their shown text and returns null when no child matches.
    for (int i = 0; m_pRoot && i < m_pRoot->childCount(); ++i)
        if (m_pRoot->child(i)->text(0) == name)
            return m_pRoot->child(i);
    return nullptr;
}

QStringList CListTreeView::Names() const
{
    QStringList names;
    for (int i = 0; m_pRoot && i < m_pRoot->childCount(); ++i)
        names << m_pRoot->child(i)->text(0);
    return names;
}

QTreeWidgetItem *CListTreeView::AddNameItem(const QString &name)
{
    // Signals are blocked so that adding the item does not reach OnItemChanged as a rename.
    const QSignalBlocker quiet(this);
    auto *item = new QTreeWidgetItem(m_pRoot, {name});
    // Stores the name the item stands for, which is used to restore the text when an edit is
    // refused.
    item->setData(0, kNameRole, name);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    if (CanDragListNames(m_kind))
        flags |= Qt::ItemIsDragEnabled;
    if (IsListDropTarget(m_kind))
        flags |= Qt::ItemIsDropEnabled;
    item->setFlags(flags);
    return item;
}

void CListTreeView::OnRefresh()
{
    // A name being typed is stored first; storing it refreshes the list again.
    if (state() == QAbstractItemView::EditingState)
        return;
    // The current name is remembered so the same name can be selected again after the rebuild; it
    // is empty when the root or nothing is current.
    const QString current =
        currentItem() && currentItem() != m_pRoot ? currentItem()->data(0, kNameRole).toString() : QString();
    const QSignalBlocker quiet(this);
    // clear deletes every item, so the pointer to a just-inserted item must not outlive it.
    m_pInserted = nullptr;
    clear();
    // The root item is rebuilt each time; it can be selected but not edited.
    m_pRoot = new QTreeWidgetItem(this, {ToQString(ListEditorTitle(m_kind))});
    m_pRoot->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    for (const std::string &name : ReadListNames(m_db, m_kind)) {
        QTreeWidgetItem *item = AddNameItem(ToQString(name));
        if (!current.isEmpty() && item->data(0, kNameRole).toString() == current)
            setCurrentItem(item);
    }
    m_pRoot->setExpanded(true);
}

void CListTreeView::OnInsert()
{
    // An empty name means nothing was inserted.
    const std::string name = InsertListName(m_db, m_kind);
    if (name.empty())
        return;
    QTreeWidgetItem *item = AddNameItem(ToQString(name));
    setCurrentItem(item);
    // Remembered so that closeEditor can take the name back if the edit is cancelled.
    m_pInserted = item;
    editItem(item);
}

void CListTreeView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The pointer is taken and cleared before the base call, which may commit the text and run
    // OnItemChanged.
    QTreeWidgetItem *inserted = m_pInserted;
    m_pInserted = nullptr;
    QTreeWidget::closeEditor(editor, hint);
    // Only a cancelled edit, such as one ended with Escape, removes the new name, and only when
    // the list agrees to take it back.
    if (!inserted || hint != QAbstractItemDelegate::RevertModelCache)
        return;
    if (quill::TakeBackInsertedListName(m_db, m_kind, ToStdString(inserted->data(0, kNameRole).toString()))) {
        delete inserted;
    }
}

void CListTreeView::OnItemChanged(QTreeWidgetItem *item, int)
{
    if (!item || item == m_pRoot)
        return;
    if (item == m_pInserted)
        m_pInserted = nullptr; // the name was confirmed
    const QString oldName = item->data(0, kNameRole).toString();
    // Whitespace at the ends is dropped. Text that is unchanged or that the list refuses is reset
    // to the stored name.
    const QString newName = item->text(0).trimmed();
    const QSignalBlocker quiet(this);
    if (newName != oldName && RenameListName(m_db, m_kind, ToStdString(oldName), ToStdString(newName))) {
        item->setText(0, newName);
        item->setData(0, kNameRole, newName);
    } else {
        item->setText(0, oldName); // the list refused the name
    }
}

void CListTreeView::OnDelete()
{
    bool changed = false;
    // Only the items the list reports as deleted are removed from the tree; the rest stay.
    for (QTreeWidgetItem *item : selectedItems()) {
        if (item == m_pRoot)
            continue;
        if (DeleteListName(m_db, m_ui, m_kind, ToStdString(item->text(0))) == ListDeleteResult::deleted) {
            delete item;
            changed = true;
        }
    }
}

void CListTreeView::OnProperties()
{
    QTreeWidgetItem *item = currentItem();
    if (!item || item == m_pRoot || !HasListNameProperties(m_kind))
        return;
    // An id of -1 means the name was not found.
    const long id = ListNameId(m_db, m_kind, ToStdString(item->text(0)));
    if (id == -1 || !CItemPropertiesDialog::Run(this, m_db, m_kind, id))
        return;
    // The name is read again from the database, because the dialog may have changed it.
    const QString name = ToQString(m_db.GetListItemName(m_kind, id));
    const QSignalBlocker quiet(this);
    item->setText(0, name);
    item->setData(0, kNameRole, name);
}

void CListTreeView::OnDoubleClick(QTreeWidgetItem *item)
{
    if (!item || item == m_pRoot || !onOpenResults)
        return;
    // The results are opened only when MatchListName could build a query for the name.
    CDVDMovieQuery query(&m_db);
    if (MatchListName(m_kind, ToStdString(item->text(0)), query))
        onOpenResults(query);
}

QMimeData *CListTreeView::DragData(const QList<QTreeWidgetItem *> &items) const
{
    if (!CanDragListNames(m_kind))
        return nullptr;
    std::vector<std::string> names;
    for (QTreeWidgetItem *item : items)
        if (item != m_pRoot)
            names.push_back(ToStdString(item->text(0)));
    // Names without ids produce no drag data, and startDrag then does nothing.
    const std::vector<long> ids = DragIdsForNames(m_db, m_kind, names);
    if (ids.empty())
        return nullptr;
    auto *data = new QMimeData;
    // The ids are stored under the source kind's MIME type, so a drop can tell which list they
    // came from.
    data->setData(MimeType(m_kind), QByteArray::fromStdString(EncodeIdBlock(ids)));
    return data;
}

void CListTreeView::startDrag(Qt::DropActions)
{
    QMimeData *data = DragData(selectedItems());
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // Copy is offered as the default action, and a move is also allowed.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

bool CListTreeView::SourceKind(const QMimeData *data, ListKind &kind)
{
    // Checks each list kind in order; the first format the data carries decides the source kind.
    for (int k = 0; data && k < kListKindCount; ++k)
        if (data->hasFormat(MimeType(static_cast<ListKind>(k)))) {
            kind = static_cast<ListKind>(k);
            return true;
        }
    return false;
}

void CListTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // Any list payload is accepted on entry so that move events follow; the decision for each item
    // is made in dragMoveEvent.
    ListKind source;
    if (SourceKind(event->mimeData(), source))
        event->accept();
    else
        event->ignore();
}

void CListTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    ListKind source;
    ListDropOffer offer;
    // When there is no item under the cursor, the item is the root, or the data is no list
    // payload, the offer keeps its default value.
    if (target && target != m_pRoot && SourceKind(event->mimeData(), source))
        offer = OfferListDrop(m_kind, source, event->modifiers() & Qt::ControlModifier,
                              event->modifiers() & Qt::AltModifier);
    // The status bar shows the offer's text on every move.
    Status(ToQString(offer.status));
    if (offer.effect == dropNone) {
        event->ignore();
        return;
    }
    event->setDropAction(offer.effect == dropCopy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void CListTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Clears the status text that the moves left behind.
    Status({});
    event->accept();
}

void CListTreeView::dropEvent(QDropEvent *event)
{
    if (DropData(event->mimeData(), itemAt(event->position().toPoint()), event->modifiers()))
        event->acceptProposedAction();
    else
        event->ignore();
}

bool CListTreeView::DropData(const QMimeData *data, QTreeWidgetItem *target, Qt::KeyboardModifiers keys)
{
    Status({});
    ListKind source;
    std::vector<long> ids;
    if (!target || target == m_pRoot || !SourceKind(data, source) ||
        !DecodeIdBlock(data->data(MimeType(source)).toStdString(), ids))
        return false;
    const bool ctrl = keys & Qt::ControlModifier, alt = keys & Qt::AltModifier;
    // The offer is checked again with the keys held at drop time, which can differ from those at
    // the last move.
    if (OfferListDrop(m_kind, source, ctrl, alt).effect == dropNone)
        return false;
    const ListDropOutcome outcome =
        DropOnListName(m_db, m_ui, m_kind, ToStdString(target->text(0)), source, ids, ctrl, alt);
    // The tree is rebuilt when the outcome asks for it; the return value tells dropEvent whether
    // to accept the drop.
    if (outcome.rebuild)
        OnRefresh();
    return outcome.confirmed;
}

// Does nothing when no status callback is set.
void CListTreeView::Status(const QString &text)
{
    if (onStatusText)
        onStatusText(text);
}

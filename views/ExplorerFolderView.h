// The explorer's folder tree: the collection roots with their groupings
// (values loaded when first expanded), the current person's folders, counts
// in the root labels, folder commands, and drops of discs and folders.
#pragma once

#include <QTreeWidget>
#include <cstdint>

#include "db/ContentStamp.h"
#include "query/ExplorerNodes.h"

class CQuillDoc;
class QMimeData;

class CExplorerFolderView : public QTreeWidget {
    Q_OBJECT
public:
    CExplorerFolderView(CQuillDoc *doc, QWidget *parent = nullptr);

    // "Refresh": every item goes and the tree is built again.
    void BuildTree();
    // Builds the tree anew from the collection, keeping the nodes that were
    // open and the current one (or, when it is gone, the nearest left).
    void RebuildKeepingState();
    // The root labels with their counts.
    void UpdateCounts();
    // While held, UpdateCounts only notes that the counts are due; letting
    // go reads them if they are. A window holds them until it has first
    // painted, so the counts of a large collection do not delay its rows.
    void HoldCounts(bool hold);
    // The tree font of the settings.
    void ApplyFont();

    // The item's record and the text it stands for (a root's name without
    // its count, a value, a folder's name).
    static quill::ExplorerNode NodeOf(const QTreeWidgetItem *item);
    static QString ValueOf(const QTreeWidgetItem *item);
    // The top-level item of a root, a child by its text.
    QTreeWidgetItem *RootItem(uint32_t rootFlags) const;
    static QTreeWidgetItem *ChildByText(QTreeWidgetItem *parent, const QString &text);
    QTreeWidgetItem *FolderItem(const QString &name) const;
    // An item's place as names from the top down (a root's name, a
    // grouping's label, a value or folder name), which a rebuilt tree finds
    // again; groupings on the way are loaded. Null when it is gone.
    static QStringList PathOf(const QTreeWidgetItem *item);
    QTreeWidgetItem *ItemAtPath(const QStringList &path);

    // Folder commands.
    void OnNewFolder();
    void OnDeleteFolder();
    bool CanDeleteFolder() const;

    // Whether the data may be dropped on the item, with the status text and
    // the effect. Ctrl makes copies where a node allows them.
    bool CanDrop(QTreeWidgetItem *target, const QMimeData *data, bool ctrl, QString &status,
                 Qt::DropAction &action) const;
    // The drop itself (also what a drop event does). False when refused or
    // when the user said No.
    bool DropData(QTreeWidgetItem *target, const QMimeData *data, bool ctrl);
    const QString &LastStatusText() const { return m_strStatus; }
    // The item a drag would drop on, shown highlighted while the drag is
    // over it (null: none).
    QTreeWidgetItem *DropTargetItem() const;

signals:
    // A node was selected: a grouping label (the list empties) or a node that
    // selects discs.
    void nodeSelected(uint32_t flags, const QString &value, bool grouping);
    // A status bar message (drag texts, refusals).
    void statusMessage(const QString &text);
    // Discs or folders were changed by a drop.
    void dropped();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void startDrag(Qt::DropActions supported) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Where a node stands: its path of texts, and a folder's id, by which a
    // renamed folder is found again.
    struct NodePlace {
        QStringList path;
        qlonglong folderId = -1;
    };
    static NodePlace PlaceOf(const QTreeWidgetItem *item);
    QTreeWidgetItem *ItemAtPlace(const NodePlace &place);
    void Expand(QTreeWidgetItem *item);
    void AddFolders(QTreeWidgetItem *parent, const std::vector<IFolders::FolderNode> &folders);
    QTreeWidgetItem *MakeFolderItem(const QString &name, long id);
    void OnCurrentChanged(QTreeWidgetItem *item);
    void OnItemChanged(QTreeWidgetItem *item);
    void Status(const QString &text, bool beep = false);
    void DragOver(QDropEvent *event);
    void ShowDropTarget(QTreeWidgetItem *item);

    CQuillDoc *m_pDocument;
    bool m_bRebuilding = false;
    bool m_bCountsHeld = false, m_bCountsDue = false;
    quill::CStampedValue<IStatistics::CollectionCounts> m_counts;
    QString m_strStatus;
    QPersistentModelIndex m_dropTarget;
};

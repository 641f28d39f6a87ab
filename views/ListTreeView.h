// A list editor: one root item named after the list ("Actors") with one
// child per name. Names are inserted, renamed by editing their label,
// deleted, edited in their properties sheet, merged by dragging one onto
// another, and take discs and other lists' names dropped on them. What each
// of these does is decided by the core (query/ListEditor.h).
#pragma once

#include <QTreeWidget>
#include <functional>
#include <vector>

#include "db/ListKinds.h"

class CDVDMovieQuery;
class CQuillDatabase;
class IUserMessages;

class CListTreeView : public QTreeWidget {
    Q_OBJECT
public:
    CListTreeView(CQuillDatabase &db, IUserMessages &ui, ListKind kind, QWidget *parent = nullptr);

    ListKind Kind() const { return m_kind; }
    QTreeWidgetItem *Root() const { return m_pRoot; }
    QTreeWidgetItem *FindName(const QString &name) const;
    QStringList Names() const;

    // The drag-and-drop type of a list's ids, as the program registered it.
    static QString MimeType(ListKind kind);
    // The drag data of the names (null when they cannot be dragged).
    QMimeData *DragData(const QList<QTreeWidgetItem *> &items) const;
    // The drop of the data on the item as the pointer would make it: true
    // when the drop was taken.
    bool DropData(const QMimeData *data, QTreeWidgetItem *target, Qt::KeyboardModifiers keys);

    // Where the window hands its results and notices.
    std::function<void(const CDVDMovieQuery &)> onOpenResults;
    std::function<void(const QString &)> onStatusText; // status bar message while dragging

public slots:
    void OnInsert();
    void OnDelete();
    void OnProperties();
    void OnRefresh();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Escape on the name just inserted takes the insertion back.
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QTreeWidgetItem *AddNameItem(const QString &name);
    void OnItemChanged(QTreeWidgetItem *item, int column);
    void OnDoubleClick(QTreeWidgetItem *item);
    // The list whose ids the data carries; false for data of no list.
    static bool SourceKind(const QMimeData *data, ListKind &kind);
    void Status(const QString &text);

    CQuillDatabase &m_db;
    IUserMessages &m_ui;
    ListKind m_kind;
    QTreeWidgetItem *m_pRoot = nullptr;
    QTreeWidgetItem *m_pInserted = nullptr; // inserted, its name not yet confirmed
};

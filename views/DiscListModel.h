// The disc list's rows as a Qt model: it holds only the row count and asks
// the row source for each cell when a view paints it, so a list of 100,000
// discs costs no more to show than one of 60.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <memory>
#include <vector>

#include "query/DiscCellEditing.h"
#include "query/DiscRowSource.h"
#include "query/SortPlan.h"

class CCoverThumbnailCache;
class CQuillDatabase;

// Status pictures of the list: 16 pixels small, 32 large.
QPixmap StatusIconPixmap(quill::StatusIcon icon, int size);

class CDiscListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum IconKind { iconsSmall, iconsLarge, iconsThumbnails };

    CDiscListModel(CQuillDatabase &db, QObject *parent = nullptr);
    ~CDiscListModel() override;

    // Opens the plan's record sets; the rows before are gone. False when the
    // main set could not be opened (the user was told; the list is empty).
    bool Show(const quill::SortPlan &plan);
    void Clear();
    // The visible column ids in ascending order (the model's columns).
    void SetColumns(std::vector<int> subitems);
    const std::vector<int> &Columns() const { return m_columns; }
    int ColumnId(int section) const;
    int SectionOf(int columnId) const;

    void SetCellSettings(quill::CellSettings settings);
    // The pictures of the first column; thumbnails come from the cache.
    void SetIconKind(IconKind kind, CCoverThumbnailCache *cache);
    IconKind GetIconKind() const { return m_iconKind; }
    // Drops the disc's thumbnail so that it is made again (its status changed).
    void RemakeThumbnail(long dvdid);
    // Re-reads the colours and fonts of the settings and forgets the states read.
    void RefreshLook();
    // The cells edited in place (none by default).
    void SetCellEditing(quill::DiscCellEditing editing) { m_editing = std::move(editing); }

    long DiscIdAt(int row);
    long MovieIdAt(int row);
    QString TitleAt(int row);
    // The title as stored, for searches.
    QString StoredTitleAt(int row);
    const quill::DiscStatus *StatusAt(int row);
    quill::CDiscRowSource &Rows() { return m_rows; }
    static QString MovieMimeType();
    static QString FolderMimeType();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An edit of a cell: stored through the editing, or refused.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

signals:
    // An edited cell was stored (the rows read before are stale), or refused
    // with the reason.
    void cellStored(long dvdid, int columnId);
    void cellRefused(const QString &reason);

private:
    QVariant Decoration(int row) const;
    void OnThumbnailReady(long dvdid);
    QVariant Colour(int row, bool background) const;

    CQuillDatabase &m_db;
    // The row source moves its record sets while the views read cells.
    mutable quill::CDiscRowSource m_rows;
    std::vector<int> m_columns;
    quill::DiscCellEditing m_editing;
    IconKind m_iconKind = iconsSmall;
    CCoverThumbnailCache *m_pThumbnails = nullptr;
    // Discs whose tile is being made, with the row that asked.
    mutable QHash<long, int> m_waiting;
    QFont m_titleFont, m_defaultFont;
    QHash<QString, QPair<QColor, QColor>> m_colours; // by status key: fg, bg
    QPixmap m_icons[2][8];
};

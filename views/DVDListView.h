// The disc list: the discs of an explorer node or of a search in one of five
// view modes (details with columns, list, small and large icons, cover
// thumbnails), sorted by a header click, with the per-disc commands of its
// context menus and dragging of the selected discs.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "query/ColumnSets.h"
#include "query/DVDMovieQuery.h"
#include "query/DiscCellEditing.h"
#include "query/ExplorerNodes.h"
#include "query/SortPlan.h"
#include "shell/SettingsText.h"

class CDiscListModel;
class CQuillDatabase;
class CQuillDoc;
class CQuillView;
class ListPrinter;
class QAbstractItemView;
class QItemSelectionModel;
class QLineEdit;
class QListView;
class QMenu;
class QPrinter;
class QStackedWidget;
class QTableView;
class QTimer;

class CDVDListView : public QWidget {
    Q_OBJECT
public:
    // `owner` is the document view the list belongs to: the other views are
    // told of the list's changes with it as sender.
    CDVDListView(CQuillDoc *doc, CQuillView *owner, QWidget *parent = nullptr);
    ~CDVDListView() override;

    // An explorer node's discs (flags kEmptyListFlags: nothing). A sort
    // column of -1 means Title ascending.
    void ShowDiscSet(uint32_t flags, const QString &value, int sortColumn, bool resetColumns);
    // The discs of a query of its own (search results), in column set 0.
    void ShowQuery(const CDVDMovieQuery &query);
    // A header click's column; -1 re-runs the query with the current sort.
    void SortBy(int columnId);
    // Sorts by a kept state (a column that cannot sort gives Title).
    void SetSort(const quill::SortState &sort);
    void ApplyColumnSet(int set);
    int ActiveColumnSet() const { return m_nColumnSet; }
    // Columns of the list's own in place of the seven saved sets (a report's
    // fixed columns): the user may still order and size them, for the
    // window's life.
    void SetFixedColumns(quill::ColumnSet columns);
    // Cells edited in place in the details mode (F2 or a double click on
    // such a cell); a stored edit refreshes the list like any other change
    // and is then announced by cellEdited.
    void SetCellEditing(quill::DiscCellEditing editing);
    const quill::SortState &GetSortState() const { return m_sort; }
    uint32_t NodeFlags() const { return m_nFlags; }

    void SetViewMode(ViewMode mode);
    ViewMode GetViewMode() const { return m_viewMode; }
    // The document's hints (201, 202, 203, 205, 102).
    void OnUpdate(int hint);

    long Count() const;
    std::vector<long> SelectedDiscs() const;
    std::vector<int> SelectedRows() const;
    // Selects one row (and makes it current).
    void SelectRow(int row);
    CDiscListModel *Model() const { return m_pModel; }
    CQuillDatabase &Database() const;
    QAbstractItemView *CurrentView() const;
    QTableView *DetailsView() const { return m_pTable; }
    QListView *IconView() const { return m_pIcons; }
    // The filter field above the list: typing narrows the shown discs to
    // those whose title, original title, cast or director hold every word;
    // Escape clears it. The text stays when another node is shown.
    QLineEdit *FilterField() const { return m_pFilter; }

    // Type-ahead: the typed text so far moves to the next title that starts
    // with it. False when none does.
    bool TypeAhead(const QString &typed, bool continued);
    // The context menu for the selection, built anew each time.
    QMenu *CreateContextMenu(QWidget *parent);

    // Printing: details through the list printer, other modes as two
    // columns of titles.
    void Print();
    // The same pages in a preview window first.
    void PrintPreview();
    // The titles of every row, two columns a page; the pages drawn.
    int PrintTitlePages(QPrinter &printer);

    // Commands (also what the menus call).
    void OnBrowse();
    void OnFindAt(const QString &vendorName);
    void OnRefresh() { SortBy(-1); }
    void OnDelete();
    void OnInsert();
    void OnLoanTo(long personid);
    void OnLoanToNewPerson();
    void OnReturned();
    void OnMarkOrdered();
    void OnMarkOwned();
    void OnMarkWished();
    void OnUnclassified();
    void OnEditProperties();
    // Asks each selected disc's order store for the order's status in a new
    // web browser window.
    void OnGetOrderStatus();
    // Whether a selected disc is loaned ("Returned").
    bool AnySelectedLoaned() const;

    // After a drag of discs out of the list completed.
    void AfterDrag(Qt::DropAction action, const std::vector<long> &dvdids);

signals:
    // The number of rows after each fill.
    void countChanged(long count);
    // Exactly one disc is selected (-1: not exactly one).
    void discSelected(long dvdid);
    // A text for the main window's status bar message.
    void statusMessage(const QString &text);
    // An edited cell was stored and the list shows it.
    void cellEdited(long dvdid, int columnId);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Reopen();
    void ReadColumnLayoutBack();
    void ApplyColumnsToHeader();
    quill::ColumnSet &ActiveColumns();
    void ReadCellSettings();
    void AfterChange(const std::vector<long> &dvdids);
    // Applies a change to the selected discs; one that changed any is
    // followed by AfterChange.
    void ChangeSelected(const std::function<int(CQuillDatabase &, const std::vector<long> &)> &change);
    void SelectionChanged();
    void ConnectView(QAbstractItemView *view);
    void SetUpDetailsPrinter(ListPrinter &printer) const;

    CQuillDoc *m_pDocument;
    CQuillView *m_pOwner;
    CDiscListModel *m_pModel;
    QStackedWidget *m_pStack;
    QTableView *m_pTable;
    QListView *m_pIcons;
    QItemSelectionModel *m_pSelection;
    QLineEdit *m_pFilter;
    QTimer *m_pFilterPause;
    std::unique_ptr<CDVDMovieQuery> m_pQuery;
    uint32_t m_nFlags = quill::kEmptyListFlags;
    QString m_strValue;
    quill::SortState m_sort;
    int m_nColumnSet = 0;
    std::optional<quill::ColumnSet> m_fixedColumns;
    ViewMode m_viewMode = viewDetails;
    bool m_bApplyingColumns = false;
    bool m_bRestoringSelection = false;
    bool m_bReopenDue = false; // asked while a cell was edited in place
};

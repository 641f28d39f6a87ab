// The explorer window's contents: the folder tree on the left under its
// caption, the disc list above the preview pane on the right. The view
// modes and the preview toggle are the window's commands; its state is
// recorded in the settings when it closes.
#pragma once

#include "db/ContentStamp.h"
#include "gui/QuillView.h"
#include "shell/SettingsText.h"

class CDiscPreviewView;
class CDVDListView;
class CExplorerFolderView;
class QLabel;
class QSplitter;
class QToolButton;

class CExplorerView : public CQuillView {
    Q_OBJECT
public:
    CExplorerView(CQuillDoc *doc, QWidget *parent = nullptr);
    ~CExplorerView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CQuillView *sender, int hint) override;
    bool CanPrint() const override;
    void OnFilePrint() override;
    bool CanPrintPreview() const override { return CanPrint(); }
    void OnFilePrintPreview() override;
    void RecordState() override;
    CDVDListView *DiscList() const override { return m_pList; }

    // The five view modes of the list.
    void SetViewMode(ViewMode mode);
    ViewMode GetViewMode() const;
    // "Preview Pane": shows or hides the preview row; hiding it shows the
    // list row.
    void TogglePreview();
    bool IsPreviewShown() const;
    bool IsListShown() const;
    // The caption's pin button hides the tree; this shows it again.
    void ShowTree(bool show);
    bool IsTreeShown() const;

    CExplorerFolderView *Tree() const { return m_pTree; }
    CDVDListView *List() const { return m_pList; }
    // The preview's page view: null until the preview is first shown, so an
    // explorer whose preview stays hidden never starts the web engine.
    CDiscPreviewView *Preview() const { return m_pPreview; }
    // The caption above the list: the selected node's text.
    QString ListCaption() const;
    // The node whose discs the list shows (flags 0 before any is chosen).
    uint32_t ChosenNodeFlags() const { return m_nChosenFlags; }
    const QString &ChosenNodeValue() const { return m_strChosenValue; }

    // The disc count of the main window's status bar.
    void ShowDiscCount();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnNodeSelected(uint32_t flags, const QString &value, bool grouping);
    // The node chosen when the window opens: the one left at the last exit,
    // else "All"; the list shows, in the order it was left in.
    void ShowStartNode();
    void ShowListRow();
    void ShowSelectedDisc();
    void StatusMessage(const QString &text);
    // The page view, made on first need; null while the preview is hidden.
    CDiscPreviewView *ShownPreview();
    // What the preview should show; kept until it is shown when it is hidden.
    void PreviewDisc(long dvdid);
    void PreviewAddress(const QString &address);

    CExplorerFolderView *m_pTree;
    CDVDListView *m_pList;
    CDiscPreviewView *m_pPreview = nullptr;
    QWidget *m_pPreviewPane;
    QSplitter *m_pColumns;
    QSplitter *m_pRows;
    QWidget *m_pTreePane;
    QWidget *m_pListPane;
    QLabel *m_pListCaption;
    QToolButton *m_pShowTree;
    bool m_bListShown = false;
    // The collection was opened: a preview made now starts on the summary.
    bool m_bSummaryDue = false;
    // The window has painted its tree and list once (or given up waiting);
    // until then the counts of the tree and the status bar wait.
    bool m_bFirstPainted = false, m_bCountTextDue = false;
    void FirstPainted();
    quill::CStampedValue<std::string> m_countText; // of the status bar
    // The hidden-preview preference has been applied to this window.
    bool m_bPreviewSettled = false;
    // The last disc or address asked of a preview not made yet.
    long m_nPendingDisc = -1;
    QString m_strPendingAddress;
    uint32_t m_nChosenFlags = 0;
    QString m_strChosenValue;
};

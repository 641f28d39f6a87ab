// The main window: the menu bar, the main, views and search bars, the
// status bar with its text, progress and lock panes, and the MDI area that
// holds the collection windows. Commands are QActions whose enabled state is
// refreshed whenever a menu opens or another window becomes active; the
// clipboard entries follow the focus and the selection as they change.
#pragma once

#include <QAction>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolBar;
class CChildFrame;
class CQuillApp;
class CQuillDoc;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CQuillApp &app, QWidget *parent = nullptr);
    ~CMainFrame() override;

    QMdiArea *MdiArea() const { return m_pMdiArea; }
    CChildFrame *ActiveChildFrame() const;
    CQuillDoc *ActiveDocument() const;

    // The text pane of the status bar.
    void SetStatusText(const QString &text);
    QString StatusText() const;
    // total > 0 shows a progress bar at current of total; otherwise the bar goes.
    void ShowProgress(int current, int total);
    bool IsProgressShown() const;
    // The lock icon of the lock pane, shown while the browser shows a secure page.
    void ShowSecureIcon(bool on);
    bool IsSecureIconShown() const;
    // Refills the search bar's site list (the ignored vendors changed).
    void RefreshSiteList();

    // Every menu entry by its text without "&" (menu path joined with "/"),
    // for tests and for later windows that wire their commands.
    QAction *FindAction(const QString &path) const;
    // The entries that wait for windows not built yet.
    QStringList PendingEntries() const;

    // Re-evaluates which commands are available.
    void UpdateCommands();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Command {
        QPointer<QAction> action;
        std::function<bool()> enabled; // null: always enabled
        QString path;
        bool pending = false;
    };

    void CreateMenus();
    void CreateToolBars();
    void CreateStatusBar();
    void RebuildRecentFiles();

    // An entry with its handler and its condition.
    QAction *AddCommand(QMenu *menu, const QString &text, std::function<void()> handler,
                        std::function<bool()> enabled = {}, const QKeySequence &shortcut = {});
    // An entry of a collection window: available while one is active.
    QAction *AddChildCommand(QMenu *menu, const QString &text, std::function<void(CChildFrame *)> handler,
                             std::function<bool()> enabled = {}, const QKeySequence &shortcut = {});
    // An entry with no command behind it: always disabled.
    QAction *AddNoCommand(QMenu *menu, const QString &text);
    // An entry that opens a window of a kind on the active collection.
    QAction *AddOpenWindow(QMenu *menu, const QString &text, int kind, const QKeySequence &shortcut = {});
    QString MenuPath(QMenu *menu, const QString &text) const;

    // Cut, Copy, Paste and Delete as the focused text field allows them.
    void UpdateEditCommands();
    void OnCompactDatabase();

    CQuillApp &m_app;
    QMdiArea *m_pMdiArea = nullptr;
    QList<Command> m_commands;
    std::array<QPointer<QAction>, 4> m_editActions; // Cut, Copy, Paste, Delete
    QMetaObject::Connection m_editorWatch;          // the focused field's selection
    QMenu *m_pFileMenu = nullptr;
    QAction *m_pRecentSeparator = nullptr;
    QList<QAction *> m_recentActions;
    QToolBar *m_pMainBar = nullptr;
    QToolBar *m_pViewsBar = nullptr;
    QToolBar *m_pSearchBar = nullptr;
    QComboBox *m_pSearchText = nullptr;
    QComboBox *m_pSiteList = nullptr;
    QPushButton *m_pGoButton = nullptr;
    QLabel *m_pLockPane = nullptr;
    QLabel *m_pTextPane = nullptr;
    QAction *m_pPreviewToggle = nullptr;
    QProgressBar *m_pProgress = nullptr;
};

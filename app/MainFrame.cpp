/*
 * Provides the main window: a multiple-document area that holds the collection windows, the menus,
 * three toolbars and a status bar with progress, lock and text panes. Menu entries are registered
 * through AddCommand into m_commands, each with an optional enabled predicate and a
 * slash-separated path with the mnemonics removed. UpdateCommands runs every predicate again when
 * a menu is about to open, when a subwindow is activated, and after any command has run.
 * FindAction looks entries up by path, so the toolbars reuse the menu actions. The Edit clipboard
 * entries act on whichever text field has the focus, and they follow focus, selection and
 * clipboard changes on their own. CreateMenus must run before CreateToolBars.
 */
#include "app/MainFrame.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QWhatsThis>

#include "app/HelpGuide.h"
#include "app/PreferencesSheet.h"
#include "app/QuillApp.h"
#include "db/Engines.h"
#include "entry/DiscPropertiesCommand.h"
#include "filter/SiteSettings.h"
#include "filter/Vendor.h"
#include "gui/ChildFrame.h"
#include "gui/OutsideCommands.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "gui/QuillView.h"
#include "online/MiniBrowser.h"
#include "online/SearchBrowser.h"
#include "shell/ExternalPrograms.h"
#include "shell/UpcomingReleases.h"
#include "views/BrowserWindowView.h"
#include "views/CleanUpDialog.h"
#include "views/DVDListView.h"
#include "views/ExplorerFolderView.h"
#include "views/ExplorerView.h"
#include "views/FindMovieDialog.h"
#include "views/IoCommands.h"
#include "views/ListEditorWindowView.h"
#include "views/MaintenanceCommands.h"
#include "views/PageWindowView.h"
#include "views/PrintCatalog.h"
#include "views/PublishDialog.h"
#include "views/QuickAddDialog.h"

namespace {

// The lists a list editor can show, with their menu entries.
struct ListEntry {
    // Menu label, with '&' marking the mnemonic letter.
    const char *text;
    // The list kind handed to the list editor window.
    ListKind kind;
};
// One Lists menu entry per element, in this order.
const ListEntry kListEntries[] = {
    {"&Movies...", kindMovie},
    {"&Features...", kindFeature},
    {"&Actors...", kindActor},
    {"&Directors...", kindDirector},
    {"&Studios...", kindStudio},
    {"&Categories...", kindCategory},
    {"&Vendors...", kindVendor},
    {"Priori&ties...", kindPriority},
    {"&Languages...", kindLanguage},
    {"&People...", kindPerson},
    {"Storage Locations...", kindLocation},
    {"P&roducers...", kindProducer},
    {"&Writers...", kindWriter},
    {"Composers...", kindComposer},
    {"Cinematographers...", kindCinematographer},
    {"Countries...", kindCountry},
    {"Awards..", kindAward},
    {"Award Categories...", kindAwardCategory},
};

// Menu paths are built from labels with every '&' removed, so "&Open..." becomes "Open...".
QString WithoutMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

// A small padlock for the lock pane.
QPixmap LockIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    // The shackle is the upper half of an ellipse: Qt arc angles are in sixteenths of a degree, so
    // 0 to 180 * 16 draws the top 180 degrees.
    p.drawArc(QRectF(4, 1, 8, 10), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 160, 40));
    // The body is drawn after the shackle and covers its lower ends.
    p.drawRoundedRect(QRectF(2.5, 7, 11, 8), 1.5, 1.5);
    return pixmap;
}

// Room for `blanks` blanks in the widget's font.
int BlankWidth(const QWidget *widget, int blanks)
{
    // The width of `blanks` spaces in the widget's font plus 8 pixels of margin, so pane sizes
    // follow the font.
    return widget->fontMetrics().horizontalAdvance(QString(blanks, QLatin1Char(' '))) + 8;
}

// Edit's clipboard entries, in menu order.
enum class TextEditOp { cut, copy, paste, del };

// The text field the clipboard commands act on: the focused line or text
// editor (an editable combo box's line), else none.
QWidget *FocusedTextEditor()
{
    QWidget *focus = QApplication::focusWidget();
    // An editable combo box holds the focus itself, so its line edit is used instead. A
    // non-editable combo has no line edit, which gives null and then no editor.
    if (auto *combo = qobject_cast<QComboBox *>(focus))
        focus = combo->lineEdit();
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus))
        return focus;
    return nullptr;
}

template <class Editor>
bool CanEditText(const Editor *editor, TextEditOp op)
{
    // This template serves both text editor classes, because they share the cursor, read-only and
    // canPaste members used here.
    const bool selection = editor->textCursor().hasSelection();
    switch (op) {
    case TextEditOp::cut: return selection && !editor->isReadOnly();
    case TextEditOp::copy: return selection;
    case TextEditOp::paste: return !editor->isReadOnly() && editor->canPaste();
    // Delete needs no selection, because without one it removes the character after the cursor.
    case TextEditOp::del: return !editor->isReadOnly();
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

template <class Editor>
void EditText(Editor *editor, TextEditOp op)
{
    switch (op) {
    case TextEditOp::cut: editor->cut(); break;
    case TextEditOp::copy: editor->copy(); break;
    case TextEditOp::paste: editor->paste(); break;
    case TextEditOp::del: {
        QTextCursor cursor = editor->textCursor();
        // deleteChar removes the selection if there is one, else the next character. Setting the
        // cursor back makes the editor's visible cursor follow the edit.
        cursor.deleteChar();
        editor->setTextCursor(cursor);
        break;
    }
    }
}

bool CanTextEdit(const QWidget *editor, TextEditOp op)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(editor)) {
        // In any echo mode other than Normal, cut and copy are refused, so masked text never
        // reaches the clipboard.
        const bool shown = line->echoMode() == QLineEdit::Normal;
        switch (op) {
        case TextEditOp::cut: return shown && line->hasSelectedText() && !line->isReadOnly();
        case TextEditOp::copy: return shown && line->hasSelectedText();
        case TextEditOp::paste:
        // Paste and delete on a line edit need only a writable field; the clipboard's content is
        // not checked here.
        case TextEditOp::del: return !line->isReadOnly();
        }
    }
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(editor))
        return CanEditText(plain, op);
    if (const auto *rich = qobject_cast<const QTextEdit *>(editor))
        return CanEditText(rich, op);
    // A null widget or any other type gives false, so the entries are disabled when no text field
    // has the focus.
    return false;
}

void RunTextEdit(QWidget *editor, TextEditOp op)
{
    // A command whose field went away (or never had the focus) does nothing.
    if (!CanTextEdit(editor, op))
        return;
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        switch (op) {
        case TextEditOp::cut: line->cut(); break;
        case TextEditOp::copy: line->copy(); break;
        case TextEditOp::paste: line->paste(); break;
        // QLineEdit::del removes the selected text, or the character to the right of the cursor.
        case TextEditOp::del: line->del(); break;
        }
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        EditText(plain, op);
    } else if (auto *rich = qobject_cast<QTextEdit *>(editor)) {
        EditText(rich, op);
    }
}

} // namespace

CMainFrame::CMainFrame(CQuillApp &app, QWidget *parent) : QMainWindow(parent), m_app(app)
{
    setWindowTitle(QStringLiteral("DVD Quill"));
    setObjectName(QStringLiteral("MainFrame"));
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    // Most commands depend on the active collection window, so activating another window runs
    // every predicate again.
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateCommands(); });

    // The menus come first because CreateToolBars looks up the menu actions by path.
    CreateMenus();
    CreateToolBars();
    CreateStatusBar();
    resize(1000, 700);
    // Sets the initial enabled state before any menu opens or any window exists.
    UpdateCommands();
}

CMainFrame::~CMainFrame()
{
    // The collection windows close with the area and the focus moves while
    // the children go; nothing is left to update.
    disconnect(m_pMdiArea, nullptr, this, nullptr);
    // Disconnecting the area, the application's focus signal, the clipboard and the current editor
    // watch stops their signals from reaching a frame that is being destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    disconnect(m_editorWatch);
}

// Null when no subwindow is active, or when the active one is not a CChildFrame.
CChildFrame *CMainFrame::ActiveChildFrame() const { return qobject_cast<CChildFrame *>(m_pMdiArea->activeSubWindow()); }

CQuillDoc *CMainFrame::ActiveDocument() const
{
    CChildFrame *frame = ActiveChildFrame();
    return frame ? frame->GetActiveDocument() : nullptr;
}

// Walks up from the menu through its parent menus, putting each title in front, and stops at the
// first parent that is not a menu, such as the menu bar. "&Database" in File's New submenu gives
// "File/New/Database".
QString CMainFrame::MenuPath(QMenu *menu, const QString &text) const
{
    QStringList parts{WithoutMnemonic(text)};
    for (QWidget *w = menu; w; w = w->parentWidget()) {
        auto *m = qobject_cast<QMenu *>(w);
        if (!m)
            break;
        parts.prepend(WithoutMnemonic(m->title()));
    }
    return parts.join(QLatin1Char('/'));
}

QAction *CMainFrame::AddCommand(QMenu *menu, const QString &text, std::function<void()> handler,
                                std::function<bool()> enabled, const QKeySequence &shortcut)
{
    // With no menu, the action is a bare action owned by the frame and reachable only through
    // FindAction.
    QAction *action = menu ? menu->addAction(text) : new QAction(text, this);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // After each run the handler refreshes all commands, because a command can change what the
    // others need.
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] {
        handler();
        UpdateCommands();
    });
    // An empty predicate means "always enabled". A new entry is never pending.
    m_commands.append({action, std::move(enabled), menu ? MenuPath(menu, text) : WithoutMnemonic(text), false});
    return action;
}

QAction *CMainFrame::AddChildCommand(QMenu *menu, const QString &text, std::function<void(CChildFrame *)> handler,
                                     std::function<bool()> enabled, const QKeySequence &shortcut)
{
    // The command is disabled whenever no child frame is active, and the handler is skipped if the
    // frame went away before it ran. The extra predicate is checked only when a frame exists, so
    // it may assume there is an active frame.
    return AddCommand(
        menu, text,
        [this, handler = std::move(handler)] {
            if (CChildFrame *frame = ActiveChildFrame())
                handler(frame);
        },
        [this, enabled = std::move(enabled)] { return ActiveChildFrame() && (!enabled || enabled()); }, shortcut);
}

QAction *CMainFrame::AddNoCommand(QMenu *menu, const QString &text)
{
    QAction *action = menu->addAction(text);
    // The predicate is always false, so the entry stays disabled and has no handler.
    m_commands.append({action, [] { return false; }, MenuPath(menu, text), false});
    return action;
}

QAction *CMainFrame::AddOpenWindow(QMenu *menu, const QString &text, int kind, const QKeySequence &shortcut)
{
    // The int kind is cast to TemplateKind. The command is enabled only while that template has a
    // view.
    const auto templ = static_cast<TemplateKind>(kind);
    QAction *action = AddChildCommand(
        menu, text, [this, templ](CChildFrame *frame) { m_app.OpenWindowOfKind(templ, frame->GetActiveDocument()); },
        [this, templ] { return m_app.Template(templ).HasView(); }, shortcut);
    // Waiting for its view is waiting for a later window.
    m_commands.last().pending = !m_app.Template(templ).HasView();
    return action;
}

void CMainFrame::CreateMenus()
{
    QMenuBar *bar = menuBar();
    // Null unless the active window's active view is an explorer.
    auto activeExplorer = [this]() -> CExplorerView * {
        CChildFrame *frame = ActiveChildFrame();
        return frame ? qobject_cast<CExplorerView *>(frame->GetActiveView()) : nullptr;
    };

    // File
    m_pFileMenu = bar->addMenu(QStringLiteral("&File"));
    QMenu *newMenu = m_pFileMenu->addMenu(QStringLiteral("&New"));
    // The empty predicate {} leaves the command always enabled.
    AddCommand(
        newMenu, QStringLiteral("&Database"), [this] { m_app.OnFileNew(); }, {}, QKeySequence::New);
    // A folder in the active explorer's tree, as its context menu makes one.
    AddCommand(
        newMenu, QStringLiteral("&Folder"),
        [activeExplorer] {
            if (CExplorerView *explorer = activeExplorer())
                explorer->Tree()->OnNewFolder();
        },
        [activeExplorer] { return activeExplorer() != nullptr; });
    AddCommand(
        m_pFileMenu, QStringLiteral("&Open..."), [this] { m_app.OnFileOpen(); }, {}, QKeySequence::Open);
    AddCommand(m_pFileMenu, QStringLiteral("Open Ser&ver Collection..."), [this] { m_app.OnOpenServerCollection(); });
    m_pFileMenu->addSeparator();
    QMenu *importMenu = m_pFileMenu->addMenu(QStringLiteral("&Import"));
    AddNoCommand(importMenu, QStringLiteral("&Quill database..."));
    // onDoc turns a document command into a child-frame handler that does nothing when the frame
    // has no active document.
    const auto onDoc = [this](auto command) {
        return [this, command](CChildFrame *frame) {
            if (CQuillDoc *doc = frame->GetActiveDocument())
                command(doc);
        };
    };
    // Both handlers are built once because the Tools menu reuses them for its own import and
    // export entries.
    const auto importText = onDoc([this](CQuillDoc *doc) { OnImportTextFile(doc, this); });
    const auto exportText = onDoc([this](CQuillDoc *doc) { OnExportTextFile(doc, m_app.Messages(), this); });
    AddChildCommand(importMenu, QStringLiteral("&Text file..."), importText);
    QMenu *exportMenu = m_pFileMenu->addMenu(QStringLiteral("&Export"));
    AddChildCommand(exportMenu, QStringLiteral("&Text file..."), exportText);
    AddChildCommand(exportMenu, QStringLiteral("&XML"),
                    onDoc([this](CQuillDoc *doc) { OnExportXml(doc, m_app.Messages(), this); }));
    AddChildCommand(m_pFileMenu, QStringLiteral("Cop&y Collection To..."),
                    onDoc([this](CQuillDoc *doc) { m_app.OnCopyCollectionTo(doc); }));
    AddChildCommand(m_pFileMenu, QStringLiteral("Pu&blish..."), [this](CChildFrame *frame) {
        // The explorer's chosen list is offered beside the fixed ones.
        PublishNode node;
        // The node starts with zero flags. With no explorer, or a chosen node with zero flags,
        // OnPublish receives null.
        if (auto *explorer = qobject_cast<CExplorerView *>(frame->GetActiveView())) {
            node = {explorer->ChosenNodeFlags(), explorer->ChosenNodeValue(), explorer->ListCaption()};
        }
        if (CQuillDoc *doc = frame->GetActiveDocument())
            OnPublish(doc, m_app.Messages(), this, node.flags ? &node : nullptr);
    });
    m_pFileMenu->addSeparator();
    AddChildCommand(
        m_pFileMenu, QStringLiteral("&Print..."),
        [](CChildFrame *frame) {
            if (CQuillView *view = frame->GetActiveView())
                view->OnFilePrint();
        },
        [this] {
            // AddChildCommand checks for a frame before this runs, so ActiveChildFrame() is not
            // null here.
            CQuillView *view = ActiveChildFrame()->GetActiveView();
            return view && view->CanPrint();
        },
        QKeySequence::Print);
    AddChildCommand(
        m_pFileMenu, QStringLiteral("Print Pre&view..."),
        [](CChildFrame *frame) {
            if (CQuillView *view = frame->GetActiveView())
                view->OnFilePrintPreview();
        },
        [this] {
            CQuillView *view = ActiveChildFrame()->GetActiveView();
            return view && view->CanPrintPreview();
        });
    AddChildCommand(m_pFileMenu, QStringLiteral("Print &Catalog..."),
                    onDoc([this](CQuillDoc *doc) { OnPrintCatalog(doc, m_app.Messages(), this); }));
    AddCommand(m_pFileMenu, QStringLiteral("P&rint Setup..."), [this] { m_app.OnFilePrintSetup(); });
    // New recent-file entries go between this separator and the next one, which keeps them apart
    // from Exit.
    m_pRecentSeparator = m_pFileMenu->addSeparator();
    m_pFileMenu->addSeparator();
    AddCommand(
        m_pFileMenu, QStringLiteral("E&xit"), [this] { close(); }, {}, QKeySequence::Quit);
    // The recent-file entries are rebuilt each time the File menu opens, so they follow changes to
    // the list.
    connect(m_pFileMenu, &QMenu::aboutToShow, this, &CMainFrame::RebuildRecentFiles);

    // Edit: the clipboard commands work on the text field that has the
    // focus when they run (the search text, the expert statement, ...).
    QMenu *editMenu = bar->addMenu(QStringLiteral("&Edit"));
    // The order must match TextEditOp's enumerators, because index i is cast to the operation.
    const std::pair<const char *, QKeySequence::StandardKey> editEntries[] = {{"Cu&t", QKeySequence::Cut},
                                                                              {"&Copy", QKeySequence::Copy},
                                                                              {"&Paste", QKeySequence::Paste},
                                                                              {"&Delete", QKeySequence::Delete}};
    for (int i = 0; i < 4; ++i) {
        const auto op = static_cast<TextEditOp>(i);
        // m_editActions is indexed by the operation's value, and UpdateEditCommands relies on
        // that.
        m_editActions[size_t(i)] = AddCommand(
            editMenu, QString::fromLatin1(editEntries[i].first), [op] { RunTextEdit(FocusedTextEditor(), op); },
            [op] { return CanTextEdit(FocusedTextEditor(), op); }, editEntries[i].second);
    }
    // The focus and the selection change without a menu opening: the
    // entries (and their keys) follow them as they change.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        // Only one editor is watched at a time: the old watch is dropped first, so a field that
        // lost the focus no longer updates the entries.
        disconnect(m_editorWatch);
        if (QWidget *editor = FocusedTextEditor()) {
            if (auto *line = qobject_cast<QLineEdit *>(editor))
                m_editorWatch = connect(line, &QLineEdit::selectionChanged, this, &CMainFrame::UpdateEditCommands);
            else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
                m_editorWatch =
                    connect(plain, &QPlainTextEdit::selectionChanged, this, &CMainFrame::UpdateEditCommands);
            else if (auto *rich = qobject_cast<QTextEdit *>(editor))
                m_editorWatch = connect(rich, &QTextEdit::selectionChanged, this, &CMainFrame::UpdateEditCommands);
        }
        // This runs even when no text field has the focus, which disables all four entries.
        UpdateEditCommands();
    });
    // Paste depends on the clipboard's content, so a clipboard change refreshes the entries.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::UpdateEditCommands);
    editMenu->addSeparator();
    AddChildCommand(
        editMenu, QStringLiteral("Find movie..."),
        [this](CChildFrame *frame) { CFindMovieDialog::OpenSearch(frame->GetActiveDocument(), this); }, {},
        QKeySequence::Find);
    AddChildCommand(editMenu, QStringLiteral("&Filter..."), [this](CChildFrame *frame) {
        CFindMovieDialog::FilterIntoResults(frame->GetActiveDocument(), this);
    });

    // View
    QMenu *viewMenu = bar->addMenu(QStringLiteral("&View"));
    QMenu *toolbarMenu = viewMenu->addMenu(QStringLiteral("&Toolbar"));
    for (const char *name : {"&Main", "&Search", "&Views"}) {
        // The toolbar toggles have empty handlers; CreateToolBars connects their toggled signals
        // to the bars.
        QAction *toggle = AddCommand(toolbarMenu, QString::fromLatin1(name), [] {});
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }
    QAction *statusToggle = AddCommand(viewMenu, QStringLiteral("&Status Bar"), [] {});
    statusToggle->setCheckable(true);
    statusToggle->setChecked(true);
    // Unchecking the entry hides the status bar, and checking it shows the bar again.
    connect(statusToggle, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    viewMenu->addSeparator();
    // The disc list's view modes, a radio group whose check follows the
    // active window's list (an explorer's, a search result's); "Preview
    // Pane" toggles an explorer's preview row.
    auto activeDiscList = [this]() -> CDVDListView * {
        CChildFrame *frame = ActiveChildFrame();
        CQuillView *view = frame ? frame->GetActiveView() : nullptr;
        return view ? view->DiscList() : nullptr;
    };
    // The action group makes the view modes exclusive, like radio buttons.
    auto *viewModes = new QActionGroup(this);
    for (int mode = 0; mode < kViewModeCount; ++mode) {
        QAction *entry = AddCommand(
            viewMenu, QString::fromLatin1(kViewModeCommands[mode]),
            [activeDiscList, mode] {
                if (CDVDListView *list = activeDiscList())
                    list->SetViewMode(static_cast<ViewMode>(mode));
            },
            [activeDiscList, mode, viewModes] {
                // The predicate also moves the check to the active list's current mode, so the
                // menu shows that mode when UpdateCommands runs. With no list, every mode is
                // disabled and the check stays where it was.
                CDVDListView *list = activeDiscList();
                if (list && list->GetViewMode() == mode)
                    viewModes->actions().at(mode)->setChecked(true);
                return list != nullptr;
            });
        entry->setCheckable(true);
        viewModes->addAction(entry);
    }
    QAction *preview = AddCommand(
        viewMenu, QStringLiteral("Preview &Pane"),
        [activeExplorer] {
            if (CExplorerView *explorer = activeExplorer())
                explorer->TogglePreview();
        },
        [this, activeExplorer] {
            CExplorerView *explorer = activeExplorer();
            // In the same way, the check mirrors the active explorer's preview state each time the
            // commands are updated.
            m_pPreviewToggle->setChecked(explorer && explorer->IsPreviewShown());
            return explorer != nullptr;
        });
    preview->setCheckable(true);
    m_pPreviewToggle = preview;
    viewMenu->addSeparator();
    AddCommand(viewMenu, QStringLiteral("&Preferences..."), [this] {
        CPreferencesSheet sheet(QuillSettings(), m_app.Messages(), this);
        // Changes are applied only when the sheet is accepted, and they reach every open document.
        if (sheet.exec() == QDialog::Accepted)
            ApplyPreferenceChanges(sheet.Changes(), m_app.Documents(), this);
    });

    // Tools
    QMenu *toolsMenu = bar->addMenu(QStringLiteral("&Tools"));
    AddChildCommand(toolsMenu, QStringLiteral("&New Movie Wizard..."),
                    [this](CChildFrame *frame) { RunNewMovieWizard(frame->GetActiveDocument(), this); });
    AddChildCommand(toolsMenu, QStringLiteral("&Add new movie..."), [this](CChildFrame *frame) {
        // The dialog tells every view of the disc it added.
        CQuickAddDialog(frame->GetActiveDocument(), this).exec();
    });
    toolsMenu->addSeparator();
    AddOpenWindow(toolsMenu, QStringLiteral("E&xpert SQL"), templExpertSql);
    QMenu *reportsMenu = toolsMenu->addMenu(QStringLiteral("&Reports"));
    AddOpenWindow(reportsMenu, QStringLiteral("&Spending Report..."), templReport);
    QMenu *glanceMenu = reportsMenu->addMenu(QStringLiteral("&Disc At a Glance"));
    const std::pair<const char *, quill::AtAGlanceKind> glances[] = {{"&Owned", quill::glanceOwned},
                                                                     {"O&rdered", quill::glanceOrdered},
                                                                     {"&Wishlist", quill::glanceWishlist},
                                                                     {"&Loaned", quill::glanceLoaned},
                                                                     {"Loa&ns", quill::glanceLoans}};
    for (const auto &[entry, kind] : glances)
        AddChildCommand(glanceMenu, QString::fromLatin1(entry),
                        onDoc([kind = kind](CQuillDoc *doc) { OnDiscAtAGlance(doc, kind); }));
    AddChildCommand(glanceMenu, QStringLiteral("&Filtered..."), onDoc([this](CQuillDoc *doc) {
                        if (std::optional<CDVDMovieQuery> query = CFindMovieDialog::AskFilter(doc, this))
                            CPageWindowView::OpenReport(doc, std::make_unique<CDVDMovieQuery>(*query));
                    }));
    toolsMenu->addSeparator();
    AddChildCommand(toolsMenu, QStringLiteral("I&mport text file..."), importText);
    AddChildCommand(toolsMenu, QStringLiteral("&Export text file..."), exportText);
    toolsMenu->addSeparator();
    AddChildCommand(toolsMenu, QStringLiteral("Clean up &database"), [this](CChildFrame *frame) {
        CQuillDoc *doc = frame->GetActiveDocument();
        if (doc)
            CCleanUpDialog(doc->GetDatabase(), m_app.Messages(), this).exec();
    });
    AddCommand(toolsMenu, QStringLiteral("Compact database..."), [this] { OnCompactDatabase(); });
    // Repair uses the most recent file; value(0) gives an empty string when the list is empty.
    AddCommand(toolsMenu, QStringLiteral("Repair database..."),
               [this] { RepairCollection(this, m_app.RecentFiles().Files().value(0), m_app.Messages()); });
    toolsMenu->addSeparator();
    AddCommand(
        toolsMenu, QStringLiteral("&Internet Options..."),
        [] { StartCommand(QuillSettings().NetworkSettingsCommand()); },
        [] { return CommandFound(QuillSettings().NetworkSettingsCommand()); });
    AddCommand(
        toolsMenu, QStringLiteral("&Check for updated release..."),
        [this] {
            // The program closes right after starting the update command, and only if the user
            // agrees.
            if (!m_app.Messages().AskYesNo(kUpdateQuestion))
                return;
            StartCommand(QuillSettings().UpdateCommand());
            close();
        },
        [] { return CommandFound(QuillSettings().UpdateCommand()); });

    // Lists: a list editor window per list kind.
    QMenu *listsMenu = bar->addMenu(QStringLiteral("&Lists"));
    for (const ListEntry &entry : kListEntries)
        AddChildCommand(
            listsMenu, QString::fromLatin1(entry.text),
            [this, kind = entry.kind](CChildFrame *frame) {
                CListEditorWindowView::Open(m_app, frame->GetActiveDocument(), kind);
            },
            [this] { return m_app.Template(templListEditor).HasView(); });

    // Upcoming releases: pages of two sites in the web browser.
    QMenu *upcomingMenu = bar->addMenu(QStringLiteral("&Upcoming"));
    QMenu *dvdfileMenu = upcomingMenu->addMenu(QStringLiteral("&dvdfile.com"));
    // Converts today's QDate into the std::chrono date that the release-date helpers take.
    auto today = [] {
        const QDate now = QDate::currentDate();
        return std::chrono::year_month_day{std::chrono::year{now.year()}, std::chrono::month{unsigned(now.month())},
                                           std::chrono::day{unsigned(now.day())}};
    };
    // Returns a child-frame handler that opens the given address in a browser window for the
    // frame's document.
    auto browseTo = [this](const std::string &address) {
        return [this, address](CChildFrame *frame) {
            CBrowserWindowView::OpenAt(frame->GetActiveDocument(), ToQString(address));
        };
    };
    auto browserExists = [this] { return m_app.Template(templWebBrowser).HasView(); };
    QAction *thisWeek = AddChildCommand(
        dvdfileMenu, QStringLiteral("&This week"),
        [=](CChildFrame *frame) {
            // The address is computed when the entry is triggered, so the week and the host always
            // follow the current date and settings.
            browseTo(UpcomingReleasesAddress(GetSiteSettings().m_strDVDFileHost, ThisWeeksTuesday(today())))(frame);
        },
        browserExists);
    QAction *nextWeek = AddChildCommand(
        dvdfileMenu, QStringLiteral("&Next week"),
        [=](CChildFrame *frame) {
            browseTo(UpcomingReleasesAddress(GetSiteSettings().m_strDVDFileHost, NextWeeksTuesday(today())))(frame);
        },
        browserExists);
    // While the menu is open its entries name their Tuesdays.
    connect(dvdfileMenu, &QMenu::aboutToShow, this, [thisWeek, nextWeek, today] {
        thisWeek->setText(ToQString(FormatMenuDate(ThisWeeksTuesday(today()))));
        nextWeek->setText(ToQString(FormatMenuDate(NextWeeksTuesday(today()))));
    });
    QMenu *laserviewsMenu = upcomingMenu->addMenu(QStringLiteral("&Laserviews"));
    AddChildCommand(
        laserviewsMenu, QStringLiteral("New announcements"),
        [=](CChildFrame *frame) {
            browseTo(LaserviewsAnnouncementsAddress(GetSiteSettings().m_strLaserviewsHost))(frame);
        },
        browserExists);
    AddChildCommand(
        laserviewsMenu, QStringLiteral("By release date"),
        [=](CChildFrame *frame) {
            browseTo(LaserviewsByReleaseDateAddress(GetSiteSettings().m_strLaserviewsHost))(frame);
        },
        browserExists);

    // Window
    QMenu *windowMenu = bar->addMenu(QStringLiteral("&Window"));
    // Each entry is enabled only while its template has a view; entries created without one are
    // listed as pending.
    AddOpenWindow(windowMenu, QStringLiteral("New &DVD Explorer"), templExplorer);
    AddOpenWindow(windowMenu, QStringLiteral("New &Web Browser"), templWebBrowser);
    AddOpenWindow(windowMenu, QStringLiteral("New &Consultation Wizard"), templConsultation);
    AddOpenWindow(windowMenu, QStringLiteral("New E&xpert SQL"), templExpertSql);
    windowMenu->addSeparator();
    // Cascade and Tile are enabled only while at least one subwindow exists.
    auto anyWindow = [this] { return !m_pMdiArea->subWindowList().isEmpty(); };
    AddCommand(
        windowMenu, QStringLiteral("&Cascade"), [this] { m_pMdiArea->cascadeSubWindows(); }, anyWindow);
    AddCommand(
        windowMenu, QStringLiteral("&Tile"), [this] { m_pMdiArea->tileSubWindows(); }, anyWindow);
    QAction *windowListSeparator = windowMenu->addSeparator();
    // Rebuilds the window list each time the menu opens. Everything after the separator is
    // removed, then a numbered entry is added for each subwindow, with only the active one
    // checked; the second window titled "Report" becomes "&2 Report".
    connect(windowMenu, &QMenu::aboutToShow, this, [this, windowMenu, windowListSeparator] {
        const QList<QAction *> actions = windowMenu->actions();
        for (qsizetype i = actions.indexOf(windowListSeparator) + 1; i < actions.size(); ++i)
            windowMenu->removeAction(actions[i]), actions[i]->deleteLater();
        int n = 0;
        for (QMdiSubWindow *sub : m_pMdiArea->subWindowList()) {
            QAction *a = windowMenu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()));
            a->setCheckable(true);
            a->setChecked(sub == m_pMdiArea->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, sub] { m_pMdiArea->setActiveSubWindow(sub); });
        }
    });

    // Help
    QMenu *helpMenu = bar->addMenu(QStringLiteral("&Help"));
    AddCommand(
        helpMenu, QStringLiteral("&Help Topics"),
        [this] { OpenHelpGuide(QuillSettings().GetProgramDirectory(), ActiveDocument()); },
        [] { return !HelpGuidePath(QuillSettings().GetProgramDirectory()).isEmpty(); }, QKeySequence::HelpContents);
    AddCommand(helpMenu, QStringLiteral("&Tip o' the Day"), [this] { m_app.OnTipOfTheDay(); });
    helpMenu->addSeparator();
    AddChildCommand(
        helpMenu, QStringLiteral("&Support forum..."),
        [](CChildFrame *frame) {
            CBrowserWindowView::OpenAt(frame->GetActiveDocument(),
                                       ToQString(SupportForumAddress(ToStdString(QuillSettings().GetProductSite()))));
        },
        [] { return !SupportForumAddress(ToStdString(QuillSettings().GetProductSite())).empty(); });
    AddNoCommand(helpMenu, QStringLiteral("&Feedback..."));
    AddNoCommand(helpMenu, QStringLiteral("&Web Watcher"));
    AddNoCommand(helpMenu, QStringLiteral("&Login..."));
    helpMenu->addSeparator();
    AddCommand(helpMenu, QStringLiteral("&About DVD Quill..."), [this] { m_app.OnAppAbout(); });

    // Runs last so that every menu and submenu created above, all children of the bar, refreshes
    // all commands before it opens.
    for (QMenu *menu : bar->findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
}

void CMainFrame::CreateToolBars()
{
    QStyle *style = QApplication::style();
    m_pMainBar = addToolBar(QStringLiteral("Main"));
    m_pMainBar->setObjectName(QStringLiteral("MainBar"));
    // reuse puts the menu's own action on the toolbar, so the button and the menu entry share one
    // handler and one enabled state. An icon is set only when the style or theme provides one.
    auto reuse = [this](const QString &path, const QIcon &icon) {
        QAction *action = FindAction(path);
        if (!icon.isNull())
            action->setIcon(icon);
        m_pMainBar->addAction(action);
    };
    reuse(QStringLiteral("File/New/Database"), style->standardIcon(QStyle::SP_FileIcon));
    // The button's tooltip reads "New" instead of the menu text "Database".
    m_pMainBar->actions().last()->setToolTip(QStringLiteral("New"));
    reuse(QStringLiteral("File/Open..."), style->standardIcon(QStyle::SP_DialogOpenButton));
    m_pMainBar->addSeparator();
    reuse(QStringLiteral("Edit/Cut"), QIcon::fromTheme(QStringLiteral("edit-cut")));
    reuse(QStringLiteral("Edit/Copy"), QIcon::fromTheme(QStringLiteral("edit-copy")));
    reuse(QStringLiteral("Edit/Paste"), QIcon::fromTheme(QStringLiteral("edit-paste")));
    m_pMainBar->addSeparator();
    reuse(QStringLiteral("File/Print..."), QIcon::fromTheme(QStringLiteral("document-print")));
    m_pMainBar->addSeparator();
    reuse(QStringLiteral("Tools/Add new movie..."), QIcon::fromTheme(QStringLiteral("list-add")));
    m_pMainBar->addSeparator();
    reuse(QStringLiteral("Help/About DVD Quill..."), style->standardIcon(QStyle::SP_MessageBoxInformation));
    m_pMainBar->addAction(QWhatsThis::createAction(this));

    // The disc list's view modes, answered by the explorer window.
    m_pViewsBar = addToolBar(QStringLiteral("Views"));
    m_pViewsBar->setObjectName(QStringLiteral("ViewsBar"));
    // The view-mode buttons reuse the View menu's grouped actions, so the checked mode shows on
    // the bar as well.
    for (const char *mode : kViewModeCommands)
        m_pViewsBar->addAction(FindAction(QStringLiteral("View/") + WithoutMnemonic(QString::fromLatin1(mode))));

    // The movie search bar, on a row of its own.
    addToolBarBreak();
    m_pSearchBar = addToolBar(QStringLiteral("Search"));
    m_pSearchBar->setObjectName(QStringLiteral("SearchBar"));
    auto *searchLabel = new QLabel(QStringLiteral("Movie &search:"));
    m_pSearchText = new QComboBox;
    m_pSearchText->setEditable(true);
    m_pSearchText->setMinimumWidth(200);
    m_pSearchText->setInsertPolicy(QComboBox::NoInsert);
    // Finding one's own discs is the list's filter field; this bar asks a site.
    m_pSearchText->lineEdit()->setPlaceholderText(QStringLiteral("Search the web for a movie"));
    searchLabel->setBuddy(m_pSearchText);
    auto *atLabel = new QLabel(QStringLiteral("&at"));
    m_pSiteList = new QComboBox;
    m_pSiteList->setMinimumWidth(140);
    atLabel->setBuddy(m_pSiteList);
    m_pGoButton = new QPushButton(QStringLiteral("&Go"));
    for (QWidget *w : std::initializer_list<QWidget *>{searchLabel, m_pSearchText, atLabel, m_pSiteList, m_pGoButton})
        m_pSearchBar->addWidget(w);
    // The search opens its result in the web browser window.
    m_pGoButton->setEnabled(false);
    auto refreshGo = [this] {
        // Go is enabled only with a browser view template, some search text and a chosen site.
        m_pGoButton->setEnabled(m_app.Template(templWebBrowser).HasView() && !m_pSearchText->currentText().isEmpty() &&
                                !m_pSiteList->currentText().isEmpty());
    };
    connect(m_pGoButton, &QPushButton::clicked, this, [this] {
        RunSearchBarGo(
            m_pSearchText, m_pSiteList->currentText(),
            [this]() -> CMiniBrowser * {
                // The browser window is opened only when Go is pressed, for the active document; a
                // null result means none could be opened.
                CBrowserWindowView *view = CBrowserWindowView::Open(ActiveDocument());
                return view ? view->Browser() : nullptr;
            },
            this);
    });
    // Return in the search field acts like Go, and click() does nothing while the button is
    // disabled.
    connect(m_pSearchText->lineEdit(), &QLineEdit::returnPressed, m_pGoButton, &QPushButton::click);
    connect(m_pSearchText, &QComboBox::editTextChanged, this, refreshGo);
    connect(m_pSiteList, &QComboBox::currentTextChanged, this, refreshGo);
    // Only the user's own pick is kept, not the list's refills.
    connect(m_pSiteList, &QComboBox::activated, this,
            [this] { QuillSettings().SetSearchSite(m_pSiteList->currentText()); });
    RefreshSiteList();

    const QString toolbarPaths[] = {QStringLiteral("View/Toolbar/Main"), QStringLiteral("View/Toolbar/Search"),
                                    QStringLiteral("View/Toolbar/Views")};
    QToolBar *bars[] = {m_pMainBar, m_pSearchBar, m_pViewsBar};
    for (int i = 0; i < 3; ++i) {
        QAction *toggle = FindAction(toolbarPaths[i]);
        QToolBar *barWidget = bars[i];
        connect(toggle, &QAction::toggled, barWidget, &QToolBar::setVisible);
        // The toggle follows the bar, so a bar hidden some other way unchecks its entry. While the
        // whole frame is hidden every bar reports invisible, so the toggles are left unchanged
        // then.
        connect(barWidget, &QToolBar::visibilityChanged, toggle, [toggle, barWidget] {
            if (!barWidget->window()->isHidden())
                toggle->setChecked(barWidget->isVisible());
        });
    }
}

void CMainFrame::RefreshSiteList()
{
    const CQuillSettings &settings = QuillSettings();
    // The list is rebuilt from scratch. Vendors are filtered by display name but listed by their
    // name.
    m_pSiteList->clear();
    const QString tmdb = QString::fromLatin1(quill::tmdb::kSiteName);
    if (!settings.IsVendorIgnored(tmdb))
        m_pSiteList->addItem(tmdb);
    for (const CVendor *vendor : GetVendorList())
        if (!settings.IsVendorIgnored(ToQString(vendor->m_strDisplayName)))
            m_pSiteList->addItem(ToQString(vendor->m_strName));
    // The site the user chose last; else TMDb with the user's key, and
    // without one IMDb's pages, the best guess of today's web.
    int preferred = settings.GetSearchSite().isEmpty() ? -1 : m_pSiteList->findText(settings.GetSearchSite());
    if (preferred < 0)
        preferred = settings.GetTmdb().key.empty() ? m_pSiteList->findText(QStringLiteral("IMDb"), Qt::MatchFixedString)
                                                   : m_pSiteList->findText(tmdb);
    if (m_pSiteList->count())
        m_pSiteList->setCurrentIndex(preferred >= 0 ? preferred : 0);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    m_pProgress = new QProgressBar;
    m_pProgress->setTextVisible(false);
    // Pane widths follow the bar's font. If a space is 4 pixels wide, 25 blanks give 4 * 25 + 8 =
    // 108 pixels, and the progress bar is 216 pixels wide.
    m_pProgress->setFixedWidth(BlankWidth(bar, 25) * 2);
    m_pProgress->setMaximumHeight(14);
    m_pProgress->hide();
    m_pLockPane = new QLabel;
    // At least 22 pixels, enough room for the 16-pixel lock icon.
    m_pLockPane->setMinimumWidth(qMax(BlankWidth(bar, 3), 22));
    m_pLockPane->setAlignment(Qt::AlignCenter);
    m_pTextPane = new QLabel;
    m_pTextPane->setMinimumWidth(BlankWidth(bar, 18) * 2);
    bar->addPermanentWidget(m_pProgress);
    bar->addPermanentWidget(m_pLockPane);
    bar->addPermanentWidget(m_pTextPane);
    // The temporary message area is separate from the permanent text pane that SetStatusText
    // fills.
    bar->showMessage(QStringLiteral("Ready"));
}

void CMainFrame::SetStatusText(const QString &text) { m_pTextPane->setText(text); }

QString CMainFrame::StatusText() const { return m_pTextPane->text(); }

void CMainFrame::ShowProgress(int current, int total)
{
    // A total of zero or less hides the bar instead of setting an empty range.
    if (total <= 0) {
        m_pProgress->hide();
        return;
    }
    m_pProgress->setRange(0, total);
    // The current value is clamped into 0..total, so ShowProgress(15, 10) shows a full bar and -3
    // shows an empty one.
    m_pProgress->setValue(qBound(0, current, total));
    m_pProgress->show();
}

// isHidden reflects only this widget's own state, so the answer does not depend on whether the
// frame is shown.
bool CMainFrame::IsProgressShown() const { return !m_pProgress->isHidden(); }

void CMainFrame::ShowSecureIcon(bool on)
{
    if (on)
        m_pLockPane->setPixmap(LockIcon());
    else
        m_pLockPane->clear();
}

// The pane counts as showing the icon exactly while it holds a non-null pixmap.
bool CMainFrame::IsSecureIconShown() const { return !m_pLockPane->pixmap().isNull(); }

void CMainFrame::RebuildRecentFiles()
{
    // The previous entries are removed first. deleteLater is used because this runs while the menu
    // is about to show.
    for (QAction *action : std::as_const(m_recentActions)) {
        m_pFileMenu->removeAction(action);
        action->deleteLater();
    }
    m_recentActions.clear();
    // The new entries go before the action that follows the recent-file separator. If there is
    // none, value() gives null and insertAction appends at the end.
    QAction *before = m_pFileMenu->actions().value(m_pFileMenu->actions().indexOf(m_pRecentSeparator) + 1);
    const QStringList files = m_app.RecentFiles().Files();
    for (int i = 0; i < files.size(); ++i) {
        // Server addresses are shown in full, while file paths show only their file name; the full
        // text goes in the tooltip.
        const QString name = quill::IsServerAddress(ToStdString(files[i])) ? files[i] : QFileInfo(files[i]).fileName();
        auto *action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), m_pFileMenu);
        action->setToolTip(files[i]);
        const QString path = files[i];
        connect(action, &QAction::triggered, this, [this, path] { m_app.OnOpenRecentFile(path); });
        m_pFileMenu->insertAction(before, action);
        m_recentActions.append(action);
    }
}

QAction *CMainFrame::FindAction(const QString &path) const
{
    // Returns the first entry whose path matches, or null if there is none; the toolbars look up
    // paths such as "Edit/Cut".
    for (const Command &c : m_commands)
        if (c.path == path)
            return c.action;
    return nullptr;
}

QStringList CMainFrame::PendingEntries() const
{
    QStringList entries;
    for (const Command &c : m_commands)
        if (c.pending)
            entries.append(c.path);
    // Only entries created by AddOpenWindow while their template had no view appear here.
    return entries;
}

void CMainFrame::UpdateCommands()
{
    // Actions without a predicate stay enabled; the rest take their predicate's current answer.
    for (const Command &c : std::as_const(m_commands))
        if (c.action)
            c.action->setEnabled(!c.enabled || c.enabled());
}

void CMainFrame::UpdateEditCommands()
{
    QWidget *editor = FocusedTextEditor();
    // Index i maps to TextEditOp, matching the entry order in CreateMenus.
    for (size_t i = 0; i < m_editActions.size(); ++i)
        if (m_editActions[i])
            m_editActions[i]->setEnabled(CanTextEdit(editor, static_cast<TextEditOp>(int(i))));
}

void CMainFrame::OnCompactDatabase()
{
    // A collection window answers for itself: compaction needs the file
    // closed, so it only runs with no collection window open.
    if (ActiveChildFrame()) {
        m_app.Messages().ShowMessage("Please close all windows before attempting to compact your database.");
        return;
    }
    // Compacts the most recent file; value(0) gives an empty string when the list is empty.
    CompactCollection(this, m_app.RecentFiles().Files().value(0), m_app.Messages());
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // Each collection window may refuse to close. If any window remains, the close is ignored and
    // the program keeps running.
    m_pMdiArea->closeAllSubWindows();
    if (!m_pMdiArea->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    // ExitInstance runs only after every subwindow has closed.
    m_app.ExitInstance();
    event->accept();
}

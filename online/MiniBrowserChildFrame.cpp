/*
 * Builds the browser window around a CMiniBrowser and wires the view's signals into it: navigating
 * sets the address text, progressChanged and secureChanged drive the status bar's progress bar and
 * padlock, documentComplete rebuilds the address list from the view's visits, and retrievalPane
 * opens, fills or closes a docked information pane. A choice in that pane goes to a running TMDb
 * lookup if one is waiting for it, or else to the view's retrieval: a movie pick loads the chosen
 * address and a disc pick shows its record. The pane's button, or an automatic add once the cover
 * is fetched, runs RunAction, which stores the record in the collection document. m_nRecordSerial
 * is bumped whenever a new pane state, lookup or disc record takes over, so a cover fetch that
 * finishes late for an older record is ignored.
 */
#include "online/MiniBrowserChildFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <QDockWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

#include "entry/DiscPropertiesCommand.h"
#include "gui/FileDialogs.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "gui/QuillView.h"
#include "online/CoverFetcher.h"
#include "online/InfoPane.h"
#include "online/MiniBrowser.h"
#include "online/Retrieval.h"
#include "online/TmdbRetrieval.h"
#include "shell/RetrievalRecord.h"

namespace {

// Told in the pane (and the status bar, which outlives the pane).
constexpr char kCoverNotFetched[] = "The cover art could not be fetched; the movie is stored without it.";

} // namespace

const char CMiniBrowserChildFrame::kWindowTitle[] = "Quill Browser";

// The frame gets a fresh view on the default profile (no parent, null profile), which
// setCentralWidget then reparents to this window.
CMiniBrowserChildFrame::CMiniBrowserChildFrame(QWidget *parent, const QString &favoritesPath)
    : CMiniBrowserChildFrame(new CMiniBrowser, parent, favoritesPath)
{
}

CMiniBrowserChildFrame::CMiniBrowserChildFrame(CMiniBrowser *browser, QWidget *parent, const QString &favoritesPath)
    : QMainWindow(parent), m_pBrowser(browser), m_favorites(favoritesPath)
{
    setWindowTitle(QString::fromLatin1(kWindowTitle));
    // setCentralWidget reparents the view to this window, which is how the frame takes over a view
    // passed in by the caller.
    setCentralWidget(m_pBrowser);

    m_pAddress = new QComboBox;
    m_pAddress->setEditable(true);
    // Typed addresses are never added to the list; OnDocumentComplete rebuilds the list from the
    // view's visits instead.
    m_pAddress->setInsertPolicy(QComboBox::NoInsert);
    m_pAddress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_pAddress->lineEdit(), &QLineEdit::returnPressed, this, &CMiniBrowserChildFrame::OnAddressChosen);
    // activated covers picking an entry from the drop-down list; returnPressed covers typing an
    // address and pressing Return.
    connect(m_pAddress, &QComboBox::activated, this, &CMiniBrowserChildFrame::OnAddressChosen);

    m_pProgress = new QProgressBar;
    m_pProgress->setRange(0, 100);
    m_pProgress->setMaximumWidth(160);
    m_pProgress->hide();
    m_pPadlock = new QLabel;
    m_pPadlock->setPixmap(style()->standardIcon(QStyle::SP_DialogYesButton).pixmap(16, 16));
    m_pPadlock->setToolTip(QStringLiteral("Secure page"));
    m_pPadlock->hide();
    statusBar()->addPermanentWidget(m_pProgress);
    statusBar()->addPermanentWidget(m_pPadlock);

    // Order matters: CreateActions puts m_pAddress (created above) on the toolbar, and
    // RefreshFavoritesMenu needs the m_pFavoritesMenu that CreateMenus makes and the favourites
    // that Load reads.
    CreateActions();
    CreateMenus();
    m_favorites.Load();
    RefreshFavoritesMenu();

    connect(m_pBrowser, &CMiniBrowser::navigating, this, [this](const QString &url) {
        // The address bar shows where the view goes, without listing it yet.
        m_pAddress->setEditText(url);
    });
    connect(m_pBrowser, &CMiniBrowser::progressChanged, this, [this](int percent) {
        // The bar is shown only for 0 to 99; both 100 and -1 (the load ended) hide it, and -1
        // leaves the last value in place.
        m_pProgress->setVisible(percent >= 0 && percent < 100);
        if (percent >= 0)
            m_pProgress->setValue(percent);
    });
    connect(m_pBrowser, &CMiniBrowser::secureChanged, m_pPadlock, &QLabel::setVisible);
    connect(m_pBrowser, &CMiniBrowser::captionChanged, this, [this](const QString &title) {
        // A page with an empty title falls back to the window's fixed title.
        setWindowTitle(title.isEmpty() ? QString::fromLatin1(kWindowTitle) : title);
    });
    connect(m_pBrowser, &CMiniBrowser::documentComplete, this, &CMiniBrowserChildFrame::OnDocumentComplete);
    // Retrieval is switched on for every frame, so each page the view processes goes to the site
    // filters.
    m_pBrowser->EnableRetrieval(true);
    connect(m_pBrowser, &CMiniBrowser::retrievalPane, this, &CMiniBrowserChildFrame::OnRetrievalPane);
    connect(m_pBrowser, &CMiniBrowser::enterByHandRequested, this, [this] { RunNewMovieWizard(GetDocument(), this); });
    connect(m_pBrowser->page(), &QWebEnginePage::linkHovered, statusBar(),
            [this](const QString &link) { statusBar()->showMessage(link); });
}

void CMiniBrowserChildFrame::CreateActions()
{
    QToolBar *bar = addToolBar(QStringLiteral("Browser"));
    bar->setObjectName(QStringLiteral("BrowserBar"));
    // Back, Forward and Stop are the engine's own page actions, so their enabled state follows the
    // page history and load state.
    bar->addAction(m_pBrowser->pageAction(QWebEnginePage::Back));
    bar->addAction(m_pBrowser->pageAction(QWebEnginePage::Forward));
    bar->addAction(m_pBrowser->pageAction(QWebEnginePage::Stop));
    QAction *refresh = bar->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("&Refresh"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    refresh->setObjectName(QStringLiteral("Refresh"));
    // Refresh goes to RefreshPage rather than the engine's Reload, so the page is processed again
    // once it has loaded.
    connect(refresh, &QAction::triggered, m_pBrowser, &CMiniBrowser::RefreshPage);
    bar->addWidget(m_pAddress);
    QAction *go = bar->addAction(QStringLiteral("Go"));
    connect(go, &QAction::triggered, this, &CMiniBrowserChildFrame::OnAddressChosen);
}

void CMiniBrowserChildFrame::CreateMenus()
{
    // Accepts either a member function or a lambda as the slot. The object name drops ampersands
    // and anything after a tab, so "Select A&ll" becomes "Select All".
    auto add = [this](QMenu *menu, const QString &text, const QKeySequence &keys, auto slot) {
        QAction *action = menu->addAction(text);
        action->setShortcut(keys);
        action->setObjectName(QString(text).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    add(file, QStringLiteral("&Open..."), QKeySequence(QStringLiteral("Ctrl+O")), &CMiniBrowserChildFrame::OnOpen);
    add(file, QStringLiteral("&Save HTML..."), QKeySequence(QStringLiteral("Ctrl+S")), &CMiniBrowserChildFrame::OnSave);
    add(file, QStringLiteral("HTML &Source"), QKeySequence(), &CMiniBrowserChildFrame::OnViewSource);
    add(file, QStringLiteral("Page Properties"), QKeySequence(QStringLiteral("Alt+P")),
        &CMiniBrowserChildFrame::OnPageProperties);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit, QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")), [this] { OnCopyCut(true); });
    add(edit, QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")), [this] { OnCopyCut(false); });
    add(edit, QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")), &CMiniBrowserChildFrame::OnPaste);
    add(edit, QStringLiteral("Select A&ll"), QKeySequence(QStringLiteral("Ctrl+A")),
        [this] { m_pBrowser->triggerPageAction(QWebEnginePage::SelectAll); });
    add(edit, QStringLiteral("&Find..."), QKeySequence(QStringLiteral("Ctrl+F")), &CMiniBrowserChildFrame::OnFind);

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    QMenu *sizes = view->addMenu(QStringLiteral("Text size"));
    auto *group = new QActionGroup(this);
    // Listed largest first, in the order they appear in the menu; only the entry equal to the
    // view's current size starts checked.
    const struct {
        const char *text;
        CMiniBrowser::TextSize size;
    } levels[] = {{"Lar&gest", CMiniBrowser::textLargest},
                  {"&Large", CMiniBrowser::textLarge},
                  {"&Medium", CMiniBrowser::textMedium},
                  {"&Smaller", CMiniBrowser::textSmaller},
                  {"Sm&allest", CMiniBrowser::textSmallest}};
    for (const auto &level : levels) {
        QAction *action = sizes->addAction(QString::fromLatin1(level.text));
        action->setCheckable(true);
        action->setChecked(level.size == m_pBrowser->GetTextSize());
        group->addAction(action);
        // The size is copied out so each lambda captures its own value, not a reference to the
        // loop variable.
        const CMiniBrowser::TextSize size = level.size;
        connect(action, &QAction::triggered, this, [this, size] { m_pBrowser->SetTextSize(size); });
    }

    m_pFavoritesMenu = menuBar()->addMenu(QStringLiteral("F&avorites"));

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    m_pHomepage = help->addAction(QStringLiteral("DVD Quill Homepage"));
    // Off until SetHomepage gives a non-empty address.
    m_pHomepage->setEnabled(false);
    connect(m_pHomepage, &QAction::triggered, this, [this] { m_pBrowser->NavigateNow(m_strHomepage); });
}

void CMiniBrowserChildFrame::SetHomepage(const QString &address)
{
    m_strHomepage = address;
    m_pHomepage->setEnabled(!address.isEmpty());
}

void CMiniBrowserChildFrame::RefreshFavoritesMenu()
{
    // The menu is rebuilt from scratch, and the separator is added only when there is at least one
    // favourite to list below it.
    m_pFavoritesMenu->clear();
    m_pFavoritesMenu->addAction(QStringLiteral("&Add to Favorites..."), this,
                                &CMiniBrowserChildFrame::OnAddToFavorites);
    if (!m_favorites.GetFavorites().isEmpty())
        m_pFavoritesMenu->addSeparator();
    for (const CFavorite &favorite : m_favorites.GetFavorites()) {
        // The address is copied into the lambda, so the menu entry does not depend on the
        // favourites list staying unchanged.
        const QString address = favorite.address;
        m_pFavoritesMenu->addAction(favorite.title, this, [this, address] { m_pBrowser->NavigateNow(address); });
    }
}

bool CMiniBrowserChildFrame::AddFavorite(const QString &title, const QString &address)
{
    const bool saved = m_favorites.Add({title, address});
    // The menu is rebuilt even when saving failed, so it always matches whatever m_favorites now
    // holds.
    RefreshFavoritesMenu();
    return saved;
}

void CMiniBrowserChildFrame::OnAddToFavorites()
{
    bool ok = false;
    const QString title = QInputDialog::getText(this, QStringLiteral("Add to Favorites"), QStringLiteral("&Name:"),
                                                QLineEdit::Normal, m_pBrowser->title(), &ok);
    // Cancelling does nothing; an empty name falls back to the page's URL as the title, and the
    // warning appears only when Add reports that the file could not be written.
    if (ok && !AddFavorite(title.isEmpty() ? m_pBrowser->url().toString() : title, m_pBrowser->url().toString()))
        ShowNotice(this, QMessageBox::Warning, QStringLiteral("Add to Favorites"),
                   QStringLiteral("Cannot write %1").arg(m_favorites.GetPath()));
}

void CMiniBrowserChildFrame::OnDocumentComplete(const QString &, bool processed)
{
    // A repeated notification for the page processed last is ignored, so the address list and
    // status bar are not reset again.
    if (!processed)
        return;
    statusBar()->clearMessage();
    const auto &visited = m_pBrowser->GetVisits().GetVisited();
    m_pAddress->clear();
    for (const std::string &address : visited)
        m_pAddress->addItem(ToQString(address));
    // Entry 0 of the rebuilt list is selected, so the address bar shows the first address
    // GetVisited returns.
    m_pAddress->setCurrentIndex(0);
}

void CMiniBrowserChildFrame::OnAddressChosen()
{
    // Surrounding blanks are trimmed, and an empty address is ignored rather than loaded.
    const QString address = m_pAddress->currentText().trimmed();
    if (!address.isEmpty())
        m_pBrowser->NavigateNow(address);
}

bool CMiniBrowserChildFrame::AddressHasFocus() const { return m_pAddress->lineEdit()->hasFocus(); }

void CMiniBrowserChildFrame::OnCopyCut(bool cut)
{
    // The window owns the Cut/Copy/Paste shortcuts, so the focused address bar gets them first and
    // the page only otherwise.
    if (AddressHasFocus()) {
        cut ? m_pAddress->lineEdit()->cut() : m_pAddress->lineEdit()->copy();
        return;
    }
    m_pBrowser->triggerPageAction(cut ? QWebEnginePage::Cut : QWebEnginePage::Copy);
}

void CMiniBrowserChildFrame::OnPaste()
{
    if (AddressHasFocus())
        m_pAddress->lineEdit()->paste();
    else
        m_pBrowser->triggerPageAction(QWebEnginePage::Paste);
}

void CMiniBrowserChildFrame::FindText(const QString &text) { m_pBrowser->findText(text); }

void CMiniBrowserChildFrame::OnFind()
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Fi&nd what:"), QLineEdit::Normal, {}, &ok);
    if (ok && !text.isEmpty())
        FindText(text);
}

void CMiniBrowserChildFrame::OnSave()
{
    const QString path =
        quill::AskSaveFileName(this, QStringLiteral("Save HTML"), QString(), QStringLiteral("Web page (*.html *.htm)"));
    if (!path.isEmpty())
        m_pBrowser->SavePageAs(path);
}

void CMiniBrowserChildFrame::OnOpen()
{
    const QString path = quill::AskOpenFileName(this, QStringLiteral("Open"), QString(),
                                                QStringLiteral("Web page (*.html *.htm);;All files (*)"));
    if (!path.isEmpty())
        m_pBrowser->NavigateNow(QUrl::fromLocalFile(path).toString());
}

void CMiniBrowserChildFrame::OnViewSource()
{
    // The source window is a separate frame on the same parent and favourites file; it deletes
    // itself on close and uses a default view.
    auto *source = new CMiniBrowserChildFrame(parentWidget(), m_favorites.GetPath());
    source->setAttribute(Qt::WA_DeleteOnClose);
    source->GetBrowser()->NavigateNow(QStringLiteral("view-source:") + m_pBrowser->url().toString());
    source->show();
}

void CMiniBrowserChildFrame::OnPageProperties()
{
    ShowNotice(this, QMessageBox::Information, QStringLiteral("Page Properties"),
               QStringLiteral("%1\n\n%2").arg(m_pBrowser->title(), m_pBrowser->url().toString()));
}

// --- Automatic retrieval ----------------------------------------------------

void CMiniBrowserChildFrame::SetDocument(CQuillDoc *doc) { m_pDocument = doc; }

// An explicitly set document takes precedence; because m_pDocument is a QPointer, a deleted
// document reads as null and the lookup falls back to the nearest ancestor CQuillView's document,
// or to null if there is none.
CQuillDoc *CMiniBrowserChildFrame::GetDocument() const
{
    if (m_pDocument)
        return m_pDocument;
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *view = qobject_cast<CQuillView *>(w))
            return view->GetDocument();
    return nullptr;
}

void CMiniBrowserChildFrame::SetUpdateTarget(long movieid, long dvdid)
{
    m_pBrowser->SetUpdateTarget(movieid, dvdid);
    // Update mode also makes later ShowRecord calls show the check boxes for updating.
    m_bUpdateMode = true;
}

// The pane counts as open only once it exists and is not hidden.
bool CMiniBrowserChildFrame::IsInfoPaneOpen() const { return m_pInfoDock && !m_pInfoDock->isHidden(); }

void CMiniBrowserChildFrame::OpenInfoPane()
{
    // The dock and pane are created on first use and afterwards only shown or hidden, so their
    // signals are connected exactly once.
    if (!m_pInfoDock) {
        m_pInfoDock = new QDockWidget(QStringLiteral("Information"), this);
        m_pInfoDock->setObjectName(QStringLiteral("InfoPane"));
        m_pInfoDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
        m_pInfoPane = new CInfoPane(m_pInfoDock);
        m_pInfoDock->setWidget(m_pInfoPane);
        m_pInfoDock->setMinimumWidth(260);
        addDockWidget(Qt::RightDockWidgetArea, m_pInfoDock);
        connect(m_pInfoPane, &CInfoPane::choiceMade, this, &CMiniBrowserChildFrame::OnChoice);
        connect(m_pInfoPane, &CInfoPane::actionRequested, this, &CMiniBrowserChildFrame::RunAction);
    }
    m_pInfoDock->show();
}

void CMiniBrowserChildFrame::CloseInfoPane()
{
    if (m_pInfoDock)
        m_pInfoDock->hide();
}

void CMiniBrowserChildFrame::OnRetrievalPane(const quill::CPaneState &pane)
{
    // Bumped before anything else, even when closing, so a cover fetch still pending for the
    // previous record drops out.
    ++m_nRecordSerial;
    if (pane.content == quill::CPaneState::closed) {
        CloseInfoPane();
        return;
    }
    OpenInfoPane();
    const CMovieFilterInfo &info = m_pBrowser->Retrieval().Info();
    m_pInfoPane->SetStatus(QString::fromLatin1(pane.status.c_str()));
    m_pInfoPane->ShowButton(QString());
    // A movie list shows the fuzzy-matched titles and a disc list shows the disc names; every
    // other content shows the record.
    switch (pane.content) {
    case quill::CPaneState::movieList: m_pInfoPane->ShowChoices(info.m_FuzzyMatchTitles); break;
    case quill::CPaneState::discList: m_pInfoPane->ShowChoices(info.m_DiscMatchNames); break;
    default: m_pInfoPane->ShowRecord(info, m_bUpdateMode); break;
    }
    // Either a button or an automatic post-action starts the cover fetch; with postAction, the add
    // runs by itself once the fetch has ended.
    if (pane.showButton || pane.postAction)
        ShowRecordDone(pane.postAction);
}

void CMiniBrowserChildFrame::ShowRecordDone(bool postAction)
{
    // The cover is fetched now, while the user looks at the record; the add
    // copies the fetched file.
    const QString caption = QString::fromLatin1(m_pBrowser->Retrieval().ActionCaption());
    // An automatic add shows no button, because RunAction is posted instead.
    if (!postAction)
        m_pInfoPane->ShowButton(caption);
    const std::string cover = m_pBrowser->Retrieval().Info().m_strCoverArtURL;
    const int serial = m_nRecordSerial;
    QPointer<CMiniBrowserChildFrame> self(this);
    auto fetched = [self, serial, postAction](bool ok) {
        // Does nothing if the frame is gone or if a newer record has bumped the serial since this
        // fetch started; for example, a fetch started at serial 3 returning at serial 4 is
        // dropped.
        if (!self || serial != self->m_nRecordSerial)
            return;
        // A failed fetch is only reported; the add still proceeds, and RunAction drops the cover
        // that was not fetched.
        if (!ok) {
            self->m_pInfoPane->SetStatus(QString::fromLatin1(kCoverNotFetched));
            self->statusBar()->showMessage(QString::fromLatin1(kCoverNotFetched));
        }
        if (postAction)
            QMetaObject::invokeMethod(self, &CMiniBrowserChildFrame::RunAction, Qt::QueuedConnection);
    };
    // A record with no cover URL counts as fetched at once, so a post-action is still queued.
    if (cover.empty())
        fetched(true);
    else
        CCoverFetcher::Instance().Fetch(ToQString(cover), fetched);
}

void CMiniBrowserChildFrame::ShowStatus(const QString &text)
{
    OpenInfoPane();
    m_pInfoPane->SetStatus(text);
    statusBar()->showMessage(text);
}

void CMiniBrowserChildFrame::StartTmdbLookup(const QString &title)
{
    ++m_nRecordSerial;
    // Deleting the previous lookup also breaks its connections, so its late signals cannot reach
    // this frame.
    delete m_pTmdb;
    m_pTmdb = new CTmdbRetrieval(QuillSettings().GetTmdb(), this);
    OpenInfoPane();
    m_pInfoPane->ShowButton(QString());
    // The button and earlier choices are cleared, so nothing stale can be clicked while the lookup
    // runs.
    m_pInfoPane->ShowChoices({});
    connect(m_pTmdb, &CTmdbRetrieval::progress, this, &CMiniBrowserChildFrame::ShowStatus);
    connect(m_pTmdb, &CTmdbRetrieval::failed, this, &CMiniBrowserChildFrame::ShowStatus);
    connect(m_pTmdb, &CTmdbRetrieval::choices, this, [this](const QStringList &texts) {
        CStringList names;
        for (const QString &text : texts)
            names.push_back(ToStdString(text));
        OpenInfoPane();
        m_pInfoPane->ShowChoices(names);
        m_pInfoPane->SetStatus(QString::fromLatin1(quill::kStatusSelectMovie));
        statusBar()->clearMessage();
    });
    connect(m_pTmdb, &CTmdbRetrieval::finished, this, [this] {
        statusBar()->clearMessage();
        // The lookup's record goes through the view's retrieval and then OnRetrievalPane, exactly
        // as a site page's result would.
        OnRetrievalPane(m_pBrowser->Retrieval().TakeRecord(m_pTmdb->Record(), RetrievalPreferences()));
    });
    m_pTmdb->Start(title);
}

void CMiniBrowserChildFrame::OnChoice(int index)
{
    // A TMDb lookup that is waiting for a choice takes the click before the retrieval's tree modes
    // do.
    if (m_pTmdb && m_pTmdb->IsChoosing()) {
        m_pTmdb->Choose(index);
        return;
    }
    quill::CBrowserRetrieval &retrieval = m_pBrowser->Retrieval();
    if (retrieval.GetTreeMode() == quill::treePickMovie) {
        const std::string address = retrieval.ChooseMovie(static_cast<size_t>(index));
        // An empty address from ChooseMovie means there is nothing to load.
        if (!address.empty())
            m_pBrowser->Navigate2(address);
        return;
    }
    // In any tree mode other than picking a movie or a disc, the click is ignored.
    if (retrieval.GetTreeMode() != quill::treePickDisc)
        return;
    const quill::CPaneState pane = retrieval.ChooseDisc(m_pBrowser, static_cast<size_t>(index));
    // The record is shown once the tree's own selection handling is over.
    QMetaObject::invokeMethod(
        this,
        [this, pane] {
            // Bumped again here, since this disc record replaces whatever the pane held before.
            ++m_nRecordSerial;
            m_pInfoPane->ShowRecord(m_pBrowser->Retrieval().Info(), m_bUpdateMode);
            m_pInfoPane->SetStatus(QString());
            if (pane.showButton)
                ShowRecordDone(false);
        },
        Qt::QueuedConnection);
}

void CMiniBrowserChildFrame::RunAction()
{
    CQuillDoc *doc = GetDocument();
    // Without a document to store into, or a pane to read the ticks from, nothing is added.
    if (!doc || !m_pInfoPane)
        return;
    quill::CBrowserRetrieval &retrieval = m_pBrowser->Retrieval();
    const quill::CRetrievalPreferences prefs = RetrievalPreferences();
    const ICatalogue::AddFromInfoSettings settings = RetrievalAddSettings();
    // A cover that was not fetched is dropped from the record before adding, and the status bar
    // says so.
    if (quill::DropUnfetchedCover(retrieval.Info(), *settings.coverCache))
        statusBar()->showMessage(QString::fromLatin1(kCoverNotFetched));
    // Apply fills in both ids; the disc properties dialog opens only when it set both of them and
    // the preferences ask for it.
    long movieid = -1, dvdid = -1;
    retrieval.Apply(doc->GetDatabase(), settings, m_pInfoPane->Ticks(), prefs, movieid, dvdid);
    CloseInfoPane();
    if (movieid != -1 && dvdid != -1 && prefs.properties)
        EditDiscProperties(doc, static_cast<int>(dvdid), this);
    // With auto-close on, the enclosing MDI sub-window is closed if there is one; otherwise the
    // frame closes itself.
    if (prefs.autoClose) {
        QWidget *window = this;
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<QMdiSubWindow *>(w)) {
                window = w;
                break;
            }
        window->close();
    }
}

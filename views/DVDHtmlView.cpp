/*
 * Shows the program's own pages, built from the collection, in a web engine view that can also
 * browse the web. A navigation to an internal address is cancelled in OnBeforeNavigate, resolved
 * to a PageTarget and built later from the event loop by ShowTarget; the HTML is then shown with
 * setHtml or written to a private temporary file and loaded, with m_bPassThrough letting that one
 * load through. OnLoadFinished keeps each history entry's address, target and title so that Back
 * and Forward restore the page state. The context menu acts on the shown disc and, after a change,
 * rebuilds the page and emits collectionChanged.
 */
#include "views/DVDHtmlView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

#include "db/QuillDatabase.h"
#include "filter/Vendor.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "gui/QuillSettings.h"
#include "gui/QuillView.h"
#include "pages/PageCommands.h"
#include "query/DVDMovieQuery.h"
#include "shell/DesktopLook.h"
#include "views/PageSettings.h"

using namespace quill;

// File name of the written report inside the view's temporary folder.
const char CDVDHtmlView::kReportFileName[] = "report.html";
// Filled with the report file's path, then the error text.
const char CDVDHtmlView::kReportErrorFormat[] = "Error creating report file %s\n\n%s";
// Filled with the percent done; "%%" prints the percent sign.
const char CDVDHtmlView::kReportProgressFormat[] = "Generating report - %d%%";

namespace {

// The host part of kInternalPrefix, to which the guard blocks every request.
QString InternalHost() { return QUrl(QString::fromLatin1(kInternalPrefix)).host(); }

// Page views ask for nothing from the internal host (its addresses are
// answered before navigation) and load nothing from the network into the
// program's own pages; a link to a web page still navigates.
class CPageRequestGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    // Requests to the internal host are always blocked. Otherwise, when the top page comes from a
    // file or data URL, anything it would load through another scheme is blocked except a
    // main-frame navigation: a remote picture in a disc page is not fetched, but a clicked web
    // link still opens.
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.requestUrl().host().compare(InternalHost(), Qt::CaseInsensitive) == 0) {
            info.block(true);
            return;
        }
        const QString first = info.firstPartyUrl().scheme();
        const bool programPage = first == QLatin1String("file") || first == QLatin1String("data");
        const bool remote =
            info.requestUrl().scheme() != QLatin1String("file") && info.requestUrl().scheme() != QLatin1String("data");
        if (programPage && remote && info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            info.block(true);
    }
};

// A page shown from a file keeps finding the theme's pictures and styles.
QString WithBase(QString html, const QString &baseUrl)
{
    // A page that already names its base is left as it is.
    if (html.contains(QLatin1String("<BASE "), Qt::CaseInsensitive))
        return html;
    const QString base = QStringLiteral("<BASE href=\"%1\">").arg(baseUrl.toHtmlEscaped());
    // The BASE tag goes right after the '>' that closes the HEAD tag, or in front of everything
    // when there is none: "<html><head><title>" becomes "<html><head><BASE href=...><title>".
    const qsizetype head = html.indexOf(QLatin1String("<HEAD"), 0, Qt::CaseInsensitive);
    const qsizetype close = head < 0 ? -1 : html.indexOf(QLatin1Char('>'), head);
    return close < 0 ? base + html : html.insert(close + 1, base);
}

} // namespace

CDVDHtmlView::CDVDHtmlView(CQuillDatabase &db, PageViewSettings settings, QWidget *parent)
    : CMiniBrowser(parent), m_db(db), m_settings(std::move(settings))
{
    // The page views share the program's one profile with the browser; what
    // makes them safe is set on each page: no script, no remote content, and
    // no request to the internal host.
    page()->setUrlRequestInterceptor(new CPageRequestGuard(page()));
    QWebEngineSettings *pageSettings = page()->settings();
    pageSettings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    pageSettings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    pageSettings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // The page menu is built once; its submenus and enabled states are refreshed whenever it
    // opens.
    CreateCommands();
}

CDVDHtmlView::~CDVDHtmlView() = default;

void CDVDHtmlView::ShowDisc(long movieid, long dvdid)
{
    m_target.dvdid = dvdid;
    // When only the disc is given, the movie is found from the disc; the address itself is built
    // from the ids as given.
    m_target.movieid = (dvdid != -1 && movieid == -1) ? m_db.MovieOfDisc(dvdid) : movieid;
    ShowAddress(ToQString(MovieDiscAddress(movieid, dvdid)));
}

void CDVDHtmlView::ShowQuery(std::unique_ptr<CDVDMovieQuery> query)
{
    // The view owns the query and MakeOptions hands it to each build, so a data change can rebuild
    // the report from it.
    m_pQuery = std::move(query);
    ShowAddress(ToQString(ReportAddress()));
}

void CDVDHtmlView::ShowAddress(const QString &address) { setUrl(QUrl(address)); }

void CDVDHtmlView::OnUpdate(int hint)
{
    // A data change rebuilds the page last asked for, but only while one of the program's own
    // pages is shown.
    if (hint == hintDataChanged && m_bInternalPage && !m_strLastRequested.empty())
        ShowAddress(ToQString(m_strLastRequested));
}

bool CDVDHtmlView::OnBeforeNavigate(const QUrl &url, QWebEnginePage::NavigationType type)
{
    const std::string address = ToStdString(url.toString(QUrl::FullyEncoded));
    const bool internal = IsInternalAddress(address);
    // A history move while a pass-through load is pending takes the normal path below.
    if (type == QWebEnginePage::NavigationTypeBackForward && !m_bPassThrough) {
        // Back and Forward show a page from the history; which page it was
        // is known once it stands (OnLoadFinished).
        m_bHistoryMove = true;
        ++m_nShowSerial; // a page still being built would come after it
        // An internal address reached through the history is cancelled; any other goes to the
        // browser.
        return internal ? false : CMiniBrowser::OnBeforeNavigate(url, type);
    }
    // Tells OnLoadFinished that the coming load was seen here, so it is not taken for a history
    // move.
    m_bNavigated = true;
    // The flag lets through just the one load that PassThrough or ShowHtml started;
    // m_strLastRequested keeps the internal address that produced it.
    if (m_bPassThrough) {
        m_bPassThrough = false;
        if (!internal)
            return CMiniBrowser::OnBeforeNavigate(url, type);
    } else {
        // Every address asked for directly is recorded, internal or not.
        m_strLastRequested = address;
        if (!internal) {
            m_bInternalPage = false;
            return CMiniBrowser::OnBeforeNavigate(url, type);
        }
    }
    m_bInternalPage = true;
    // Cleared until the queued build sets it, so menu commands in the meantime see an empty
    // target.
    m_target = PageTarget();
    const PageTarget target = ResolvePageRequest(m_db, DecodePageAddress(address), IsPreview());
    // Cancelled here; built and shown from the event loop, outside the
    // engine's navigation call.
    const int serial = ++m_nShowSerial;
    QMetaObject::invokeMethod(
        this,
        [this, target, serial] {
            if (serial == m_nShowSerial)
                ShowTarget(target);
        },
        Qt::QueuedConnection);
    // false cancels the engine's navigation to the internal address itself.
    return false;
}

PageOptions CDVDHtmlView::MakeOptions()
{
    PageOptions options;
    options.themeDirectory = ToStdString(m_settings.themeDirectory);
    options.preview = IsPreview();
    options.actorLimit = m_settings.actorLimit;
    options.noCoverImage = ToStdString(m_settings.noCoverImage);
    // Without a formatter in the settings, dates use the short date format.
    options.formatDate = m_settings.formatDate ? m_settings.formatDate : DateFormatter(FormatShortDate);
    options.reportQuery = m_pQuery.get();
    // Built pages are told whether the view's base colour is dark.
    options.darkPalette = quill::IsDarkColour(CQuillSettings::FromQColor(palette().color(QPalette::Base)));
    // Shows progress as a percent in the title and progress bar: 30 of 120 done gives 25 and
    // "Generating report - 25%"; a total of 0 or less passes -1.
    options.progress = [this](long done, long total) {
        if (total <= 0) {
            OnProgressChange(-1);
            return;
        }
        const int percent = static_cast<int>(done * 100 / total);
        OnTitleChange(QString::asprintf(kReportProgressFormat, percent));
        OnProgressChange(percent);
    };
    return options;
}

void CDVDHtmlView::ShowTarget(const PageTarget &target)
{
    // Kept even when nothing is shown, so the menu commands follow the target asked for.
    m_target = target;
    // An unknown name or a report without a query: the previous page stays.
    if (!target.shown || (target.kind == PageKind::report && !m_pQuery))
        return;
    // The build runs synchronously on this thread; the cursor is restored before any message box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BuiltPage page = BuildPage(m_db, target, MakeOptions());
    QApplication::restoreOverrideCursor();
    // A build that filled nothing and has no error text is dropped without a message.
    if (!page.filled) {
        if (!page.error.empty())
            MessageBox(page.error);
        return;
    }
    // Kept for ShowReport or ShowHtml, which show it from here.
    m_strShownHtml = ToQString(page.html);
    // A report window takes the report file's own title once it has loaded;
    // a disc window keeps the movie's title over its template's.
    m_strPendingTitle.clear();
    if (target.kind == PageKind::report) {
        OnTitleChange(ToQString(page.title));
        ShowReport();
    } else {
        m_strPendingTitle = ToQString(page.title);
        ShowHtml(page);
    }
}

// Both flags are set before the load starts: OnBeforeNavigate then lets this load pass, and
// OnLoadFinished treats it as the page just built.
void CDVDHtmlView::PassThrough(const QUrl &url)
{
    m_bPassThrough = true;
    m_bShowing = true;
    load(url);
}

bool CDVDHtmlView::WritePageFile(const QString &name, const QString &text, QString &path, QString &error)
{
    // The shared temporary directory is anyone's: a fixed name there could
    // be another user's link to one of this user's files, or a file they
    // made to read the page. The folder is made new, for this user alone.
    if (!m_pPageFolder || !m_pPageFolder->isValid())
        m_pPageFolder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("quill-pages-XXXXXX")));
    if (!m_pPageFolder->isValid()) {
        // The path is still set, so the error message names where the file would have gone.
        path = QDir::temp().filePath(name);
        error = m_pPageFolder->errorString();
        return false;
    }
    path = m_pPageFolder->filePath(name);
    QFile file(path);
    // Truncate replaces any earlier page of the same name; the text is written as UTF-8.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        error = file.errorString();
        return false;
    }
    return true;
}

void CDVDHtmlView::ShowReport()
{
    QString error;
    // A report is always shown from report.html in the temporary folder, however small it is.
    if (!WritePageFile(QString::fromLatin1(kReportFileName), m_strShownHtml, m_strReportPath, error)) {
        ShowNotice(
            this, QMessageBox::Warning, window()->windowTitle(),
            QString::asprintf(kReportErrorFormat, m_strReportPath.toUtf8().constData(), error.toUtf8().constData()));
        return;
    }
    PassThrough(QUrl::fromLocalFile(m_strReportPath));
}

void CDVDHtmlView::ShowHtml(const BuiltPage &page)
{
    const QString baseUrl = ToQString(page.baseUrl);
    // Pages below kMaxInlinePage bytes of UTF-8 are handed over directly with the theme's base
    // URL; larger ones go to page.html with a BASE tag added, since relative paths in a loaded
    // file would otherwise resolve against the temporary folder.
    if (m_strShownHtml.toUtf8().size() < kMaxInlinePage) {
        m_bPassThrough = true;
        m_bShowing = true;
        setHtml(m_strShownHtml, QUrl(baseUrl));
        return;
    }
    QString path, error;
    if (!WritePageFile(QStringLiteral("page.html"), WithBase(m_strShownHtml, baseUrl), path, error)) {
        MessageBox(ToStdString(error));
        return;
    }
    PassThrough(QUrl::fromLocalFile(path));
}

void CDVDHtmlView::OnLoadFinished(bool ok)
{
    // Index of the history entry now shown; m_history is keyed by it.
    const int entry = history()->currentItemIndex();
    // A load nobody asked for here is a move in the history too.
    const bool historyMove = m_bHistoryMove || (!m_bNavigated && m_history.count(entry));
    m_bHistoryMove = m_bNavigated = false;
    if (historyMove) {
        // The page state follows the history to the page now shown.
        m_bShowing = false;
        const auto shown = m_history.find(entry);
        if (shown != m_history.end()) {
            m_strLastRequested = shown->second.address;
            m_bInternalPage = shown->second.internal;
            m_target = shown->second.target;
            if (!shown->second.title.isEmpty())
                OnTitleChange(shown->second.title);
        } else {
            // An entry with no record is treated as an outside page at the current URL.
            m_strLastRequested = ToStdString(url().toString(QUrl::FullyEncoded));
            m_bInternalPage = false;
            m_target = PageTarget();
        }
        // Only internal pages announce themselves through pageShown.
        if (m_bInternalPage)
            emit pageShown(ToQString(m_strLastRequested));
    } else {
        // Only loads started by ShowHtml or PassThrough apply the pending title and emit
        // pageShown.
        if (m_bShowing) {
            m_bShowing = false;
            if (!m_strPendingTitle.isEmpty())
                OnTitleChange(m_strPendingTitle);
            emit pageShown(ToQString(m_strLastRequested));
        }
        // A new page drops the entries that were ahead of it.
        m_history.erase(m_history.upper_bound(entry), m_history.end());
        // An internal page is recorded under the address that was asked for, with its target and
        // title, not under the file or data URL the engine loaded.
        m_history[entry] = {m_bInternalPage ? m_strLastRequested : ToStdString(url().toString(QUrl::FullyEncoded)),
                            m_bInternalPage, m_bInternalPage ? m_target : PageTarget(),
                            m_bInternalPage ? m_strPendingTitle : QString()};
    }
    // The base browser sees every finished load after the page state is settled.
    CMiniBrowser::OnLoadFinished(ok);
}

void CDVDHtmlView::CreateCommands()
{
    m_pPageMenu = new QMenu(this);
    // Submenus are filled each time they open, so they follow the current target; their object
    // names let UpdateCommandState find their actions.
    QMenu *findAt = m_pPageMenu->addMenu(QStringLiteral("Find at"));
    findAt->setObjectName(QStringLiteral("FindAt"));
    connect(findAt, &QMenu::aboutToShow, this, [this, findAt] { FillFindAtMenu(findAt); });
    QMenu *loanTo = m_pPageMenu->addMenu(QStringLiteral("Loan to"));
    loanTo->setObjectName(QStringLiteral("LoanTo"));
    connect(loanTo, &QMenu::aboutToShow, this, [this, loanTo] { FillLoanToMenu(loanTo); });
    m_pReturned = m_pPageMenu->addAction(QStringLiteral("Returned"), this, &CDVDHtmlView::MarkReturned);
    m_pOrdered = m_pPageMenu->addAction(QStringLiteral("Ordered"), this, &CDVDHtmlView::MarkOrdered);
    m_pOwned = m_pPageMenu->addAction(QStringLiteral("Owned"), this, &CDVDHtmlView::MarkOwned);
    m_pPageMenu->addSeparator();
    m_pProperties = m_pPageMenu->addAction(QStringLiteral("Properties"), this, [this] {
        emit propertiesRequested(GetPropertiesTarget(m_target), m_target.dvdid, m_target.movieid, m_target.listKind,
                                 m_target.itemid);
    });
    // The enabled states are worked out again each time the menu opens.
    connect(m_pPageMenu, &QMenu::aboutToShow, this, &CDVDHtmlView::UpdateCommandState);
    UpdateCommandState();
}

void CDVDHtmlView::UpdateCommandState()
{
    const PageCommandState state = GetPageCommandState(m_db, m_target);
    for (QAction *action : m_pPageMenu->actions()) {
        if (action->menu() && action->menu()->objectName() == QLatin1String("FindAt"))
            action->setEnabled(state.findAt);
        else if (action->menu() && action->menu()->objectName() == QLatin1String("LoanTo"))
            action->setEnabled(state.loanTo);
    }
    m_pReturned->setEnabled(state.returned);
    m_pOrdered->setEnabled(state.ordered);
    m_pOwned->setEnabled(state.owned);
    m_pProperties->setEnabled(state.properties);
}

void CDVDHtmlView::FillFindAtMenu(QMenu *menu)
{
    menu->clear();
    const QString title = ToQString(ShownMovieTitle(m_db, m_target));
    // The movie title is taken when the submenu opens and travels with each request.
    for (const CommandEntry &entry : FindAtEntries(GetVendorList(), m_settings.ignoredVendors)) {
        const QString vendor = ToQString(entry.name);
        QAction *action = menu->addAction(ToQString(entry.label), this,
                                          [this, vendor, title] { emit findAtRequested(vendor, title); });
        action->setData(entry.id);
    }
}

void CDVDHtmlView::FillLoanToMenu(QMenu *menu)
{
    menu->clear();
    for (const CommandEntry &entry : LoanToEntries(m_db)) {
        // Each entry carries the person id the loan goes to.
        const long person = entry.itemid;
        QAction *action = menu->addAction(ToQString(entry.label), this, [this, person] { LoanTo(person); });
        action->setData(entry.id);
    }
}

void CDVDHtmlView::AfterChange(bool changed)
{
    // Nothing happened: the page is not rebuilt and no change is announced.
    if (!changed)
        return;
    OnUpdate(102);
    emit collectionChanged();
}

void CDVDHtmlView::LoanTo(long personid)
{
    const LoanResult result = LoanShownDisc(m_db, m_target, personid);
    // Only a disc that is not owned brings a warning; other results that did not lend it pass
    // without a message.
    if (result == LoanResult::notOwned)
        ShowNotice(this, QMessageBox::Warning, QString::fromLatin1(kLoanErrorTitle),
                   QString::fromLatin1(kLoanErrorText));
    AfterChange(result == LoanResult::loaned);
}

void CDVDHtmlView::MarkReturned() { AfterChange(ReturnShownDisc(m_db, m_target)); }

// The order is stamped with the current time.
void CDVDHtmlView::MarkOrdered() { AfterChange(MarkShownDiscOrdered(m_db, m_target, COleDateTime::GetCurrentTime())); }

void CDVDHtmlView::MarkOwned() { AfterChange(MarkShownDiscOwned(m_db, m_target)); }

void CDVDHtmlView::contextMenuEvent(QContextMenuEvent *event)
{
    // Outside pages get the browser's own menu; the program's pages get the disc menu.
    if (!m_bInternalPage) {
        CMiniBrowser::contextMenuEvent(event);
        return;
    }
    m_pPageMenu->popup(event->globalPos());
}

CDiscPreviewView::CDiscPreviewView(CQuillDatabase &db, PageViewSettings settings, QWidget *parent)
    : CDVDHtmlView(db, std::move(settings), parent)
{
    // Hovered links are passed on as status text.
    connect(page(), &QWebEnginePage::linkHovered, this, &CDiscPreviewView::statusTextChanged);
}

void CDiscPreviewView::OnUpdate(int hint)
{
    // The first update shows the about page instead of rebuilding anything.
    if (m_bFirstUpdate) {
        m_bFirstUpdate = false;
        ShowAddress(ToQString(AboutAddress()));
        return;
    }
    CDVDHtmlView::OnUpdate(hint);
}

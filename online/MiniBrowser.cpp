#include "online/MiniBrowser.h"

#include <QMessageBox>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "online/Retrieval.h"
#include "shell/UnreachablePage.h"

namespace {

// The zoom of each text size, smallest first.
constexpr double kTextZoom[] = {0.7, 0.85, 1.0, 1.2, 1.45};

// "Name: value" lines, each ended by a line feed (or a CR LF).
void AddHeaderLines(QWebEngineHttpRequest &request, const std::string &headers)
{
    const QStringList lines = ToQString(headers).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString line : lines) {
        line = line.trimmed();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        request.setHeader(line.left(colon).trimmed().toLatin1(), line.mid(colon + 1).trimmed().toUtf8());
    }
}

} // namespace

CBrowserPage::CBrowserPage(QWebEngineProfile *profile, CMiniBrowser *view)
    : QWebEnginePage(profile, view), m_pView(view)
{
}

bool CBrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;
    return m_pView->OnBeforeNavigate(url, type);
}

CMiniBrowser::CMiniBrowser(QWidget *parent, QWebEngineProfile *profile) : QWebEngineView(parent)
{
    setPage(new CBrowserPage(profile ? profile : QWebEngineProfile::defaultProfile(), this));
    connect(this, &QWebEngineView::loadProgress, this, [this](int percent) { OnProgressChange(percent); });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        OnProgressChange(-1);
        OnLoadFinished(ok);
    });
    connect(this, &QWebEngineView::titleChanged, this, [this](const QString &title) { OnTitleChange(title); });
    // A site that cannot be reached gets the program's own page, which
    // says what failed and offers the wizard, not the engine's.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || info.isErrorPage())
            return;
        const std::string address = ToStdString(info.url().toString());
        if (!quill::ShowsUnreachablePage(info.errorCode(), address))
            return;
        m_bUnreachable = true;
        const QString html = ToQString(quill::UnreachablePageHtml(address, ToStdString(info.errorString())));
        QMetaObject::invokeMethod(
            this, [this, html] { setHtml(html); }, Qt::QueuedConnection);
    });
}

CMiniBrowser::~CMiniBrowser()
{
    m_pAlive.reset();
    // The pages go while this view is whole, the shown one first: the
    // engine reaches for a page's view while the page goes, and as children
    // of this widget they would go after its view part is torn down.
    if (QWebEnginePage *shown = page(); shown && shown->parent() == this)
        delete shown;
    qDeleteAll(findChildren<QWebEnginePage *>(Qt::FindDirectChildrenOnly));
}

void CMiniBrowser::Navigate2(const std::string &url, const std::string &headers, const std::string &body)
{
    QWebEngineHttpRequest request(QUrl(ToQString(url)));
    if (!body.empty()) {
        request.setMethod(QWebEngineHttpRequest::Post);
        request.setPostData(QByteArray(body.data(), static_cast<qsizetype>(body.size())));
    }
    AddHeaderLines(request, headers);
    QMetaObject::invokeMethod(
        this,
        [this, request] {
            m_visits.BeforeNavigate(ToStdString(request.url().toString()));
            load(request);
        },
        Qt::QueuedConnection);
}

std::string CMiniBrowser::GetLocationURL() { return ToStdString(url().toString()); }

CHtmlDispatch CMiniBrowser::GetHtmlDocument() { return m_document; }

void CMiniBrowser::MessageBox(const std::string &text)
{
    ShowNotice(this, QMessageBox::Information, window()->windowTitle(), ToQString(text));
}

void CMiniBrowser::NavigateNow(const QString &address) { setUrl(QUrl::fromUserInput(address)); }

void CMiniBrowser::RefreshPage()
{
    m_visits.Refresh();
    reload();
}

void CMiniBrowser::SetTextSize(TextSize size)
{
    m_textSize = size;
    setZoomFactor(kTextZoom[size]);
}

void CMiniBrowser::SavePageAs(const QString &path)
{
    page()->save(path, QWebEngineDownloadRequest::SingleHtmlSaveFormat);
}

bool CMiniBrowser::OnBeforeNavigate(const QUrl &url, QWebEnginePage::NavigationType)
{
    if (quill::IsEnterByHandAddress(ToStdString(url.toString()))) {
        emit enterByHandRequested();
        return false;
    }
    // The program's own page for a failed load keeps the failed address in the bar.
    if (url.scheme() == QLatin1String("data"))
        return true;
    m_bUnreachable = false;
    m_visits.BeforeNavigate(ToStdString(url.toString()));
    emit navigating(url.toString());
    return true;
}

void CMiniBrowser::OnDocumentComplete(const std::string &url)
{
    if (!m_bRetrieval)
        return;
    emit retrievalPane(m_retrieval.OnDocumentComplete(this, url, RetrievalPreferences()));
}

void CMiniBrowser::OnTitleChange(const QString &title) { emit captionChanged(title); }

void CMiniBrowser::OnProgressChange(int percent) { emit progressChanged(percent); }

void CMiniBrowser::OnLoadFinished(bool ok)
{
    if (m_bUnreachable) {
        // The failed load, then the page shown for it.
        if (ok) {
            m_bUnreachable = false;
            emit secureChanged(false);
            emit captionChanged(QStringLiteral("Site not reached"));
        }
        return;
    }
    ParseShownPage();
}

void CMiniBrowser::ParseShownPage()
{
    // toHtml answers later; a newer load makes an older answer stale.
    const int serial = ++m_nLoadSerial;
    const QUrl shown = url();
    CMiniBrowser *self = this;
    std::weak_ptr<bool> alive = m_pAlive;
    page()->toHtml([self, alive, serial, shown](const QString &html) {
        if (alive.expired() || serial != self->m_nLoadSerial)
            return;
        const std::string address = ToStdString(shown.toString());
        self->m_document = ParseHtmlDocument(ToStdString(html), address);
        self->m_strLastHtml = html;
        const bool processed = self->m_visits.DocumentComplete(address);
        emit self->secureChanged(quill::IsSecureAddress(address));
        if (processed)
            self->OnDocumentComplete(address);
        emit self->documentComplete(shown.toString(), processed);
    });
}

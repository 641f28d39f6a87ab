#include "online/ConsultationHtmlView.h"

CConsultationHtmlView::CConsultationHtmlView(QWidget *parent) : CMiniBrowser(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        Abandon(); // the page never came
        emit pageFailed();
    });
    connect(this, &QWebEngineView::loadStarted, this, [this] { ++m_nInFlight; });
    // The page starts its engine with an empty document, so that the first
    // job's request is not cut short while the engine comes up.
    setHtml(QString());
    connect(this, &CMiniBrowser::documentComplete, this, [this](const QString &url, bool) {
        if (m_nInFlight == 0 && m_timeout.isActive()) {
            m_timeout.stop();
            emit pageFinished(url);
        }
    });
}

void CConsultationHtmlView::Abandon()
{
    m_timeout.stop();
    m_nInFlight = 0;
    QWebEnginePage *old = page();
    setPage(new CBrowserPage(old->profile(), this));
    old->deleteLater();
}

void CConsultationHtmlView::Navigate2(const std::string &url, const std::string &headers, const std::string &body)
{
    m_timeout.start(m_nTimeoutSeconds * 1000);
    CMiniBrowser::Navigate2(url, headers, body);
}

void CConsultationHtmlView::OnLoadFinished(bool ok)
{
    if (m_nInFlight > 0)
        --m_nInFlight;
    if (!m_timeout.isActive())
        return; // a page stopped after its timeout
    if (!ok) {
        m_timeout.stop();
        emit pageFailed();
        return;
    }
    CMiniBrowser::OnLoadFinished(ok);
}

void CConsultationHtmlView::OnProgressChange(int percent)
{
    CMiniBrowser::OnProgressChange(percent);
    if (percent >= 0)
        emit pageProgress(percent);
}

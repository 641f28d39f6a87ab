// The consultation queue's browser slot: a browser view without a window of
// its own that tells the queue when a page is really finished (nothing
// loading, no navigation in flight) and when a page takes too long.
#pragma once

#include <QTimer>

#include "online/MiniBrowser.h"

class CConsultationHtmlView : public CMiniBrowser {
    Q_OBJECT
public:
    explicit CConsultationHtmlView(QWidget *parent = nullptr);

    // Every navigation restarts the clock of the page-load timeout.
    void Navigate2(const std::string &url, const std::string &headers = std::string(),
                   const std::string &body = std::string()) override;
    void SetTimeoutSeconds(int seconds) { m_nTimeoutSeconds = seconds; }
    int NavigationsInFlight() const { return m_nInFlight; }
    // Gives up the page under way: a fresh page takes its place, so that
    // nothing the old one still reports is taken for the next job's page.
    void Abandon();

signals:
    // A page finished and nothing else is on its way.
    void pageFinished(const QString &url);
    // The page could not be loaded (a network error page) or did not come
    // within the timeout.
    void pageFailed();
    // Download progress of the page loading, 0 to 100.
    void pageProgress(int percent);

protected:
    void OnLoadFinished(bool ok) override;
    void OnProgressChange(int percent) override;

private:
    QTimer m_timeout;
    int m_nTimeoutSeconds = 60;
    int m_nInFlight = 0;
};

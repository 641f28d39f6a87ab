// TMDb over the program's network access. The transport does one request or
// one wait at a time and hands back the answer as the core's lookup reads
// it; the browser's retrieval runs a lookup over it, and so do the
// consultation queue's TMDb jobs. The key never leaves the request addresses.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "filter/Tmdb.h"

class QNetworkAccessManager;
class QNetworkReply;

class CTmdbTransport : public QObject {
    Q_OBJECT
public:
    // A request without an answer for this long fails as timed out.
    static constexpr int kTimeoutMs = 30000;

    explicit CTmdbTransport(QObject *parent = nullptr);
    ~CTmdbTransport() override;

    // Ends in answered.
    void Fetch(const std::string &url);
    // Ends in waited.
    void Wait(int seconds);
    // Drops the request or the wait under way: nothing is signalled for it.
    void Stop();
    bool IsBusy() const { return m_pReply != nullptr || m_wait.isActive(); }

signals:
    void answered(const quill::tmdb::Answer &answer);
    void waited();

private:
    void OnReply(QNetworkReply *reply);

    QNetworkAccessManager *m_pNetwork;
    QNetworkReply *m_pReply = nullptr;
    QTimer m_wait;
};

// A lookup for the browser's window: runs the core's lookup over a
// transport and tells the window what came of it.
class CTmdbRetrieval : public QObject {
    Q_OBJECT
public:
    explicit CTmdbRetrieval(const quill::tmdb::Settings &settings, QObject *parent = nullptr);

    // Searches the title; ends in choices, finished or failed.
    void Start(const QString &title, const QString &year = QString());
    // The pick among the choices offered last.
    void Choose(int index);
    bool IsChoosing() const { return m_bChoosing; }
    bool IsBusy() const { return m_pTransport->IsBusy(); }
    // The whole record once finished was signalled.
    const CMovieFilterInfo &Record() const { return m_lookup.Record(); }

signals:
    // Several movies match: their texts in the service's order.
    void choices(const QStringList &texts);
    // The record arrived whole.
    void finished();
    // The lookup ended without a record; the message names the cause.
    void failed(const QString &message);
    // What the lookup does now, for a status line.
    void progress(const QString &text);

private:
    void Follow(quill::tmdb::CLookup::Step step);

    quill::tmdb::CLookup m_lookup;
    CTmdbTransport *m_pTransport;
    bool m_bChoosing = false;
};

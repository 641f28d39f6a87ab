// A TMDb lookup over the program's network access: runs the core's lookup
// one request at a time, waits when the service asks to, and tells the
// window what came of it. The key never leaves the request addresses.
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

#include "filter/Tmdb.h"

class QNetworkAccessManager;
class QNetworkReply;

class CTmdbRetrieval : public QObject {
    Q_OBJECT
public:
    // A request without an answer for this long fails as timed out.
    static constexpr int kTimeoutMs = 30000;

    explicit CTmdbRetrieval(const quill::tmdb::Settings &settings, QObject *parent = nullptr);
    ~CTmdbRetrieval() override;

    // Searches the title; ends in choices, finished or failed.
    void Start(const QString &title, const QString &year = QString());
    // The pick among the choices offered last.
    void Choose(int index);
    bool IsChoosing() const { return m_bChoosing; }
    bool IsBusy() const { return m_pReply != nullptr || m_bWaiting; }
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
    void Fetch(const std::string &url);
    void OnReply(QNetworkReply *reply);

    quill::tmdb::CLookup m_lookup;
    QNetworkAccessManager *m_pNetwork;
    QNetworkReply *m_pReply = nullptr;
    bool m_bChoosing = false;
    bool m_bWaiting = false;
    // Bumped by every new lookup, so a wait of an older one does not retry.
    int m_nSerial = 0;
};

// The program's cache of cover pictures: the browser fetches a record's
// cover address as soon as the record is complete, keeps the picture as a
// plain file under the program's cache directory, and the collection's add
// operation copies that file (it asks through ICoverCache).
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

#include "db/CoverCache.h"

class QNetworkAccessManager;
class QNetworkReply;

class CCoverFetcher : public QObject, public ICoverCache {
    Q_OBJECT
public:
    // An empty directory means the user's cache directory.
    explicit CCoverFetcher(const QString &directory = QString(), QObject *parent = nullptr);
    ~CCoverFetcher() override;

    // The program's one cover cache.
    static CCoverFetcher &Instance();

    // Fetches the picture unless it is cached already; `done` hears whether
    // it is there (at once when cached). A failed fetch leaves nothing.
    void Fetch(const QString &address, std::function<void(bool ok)> done = {});
    // The local file of an address; waits for a fetch still under way.
    bool LookupFile(const std::string &address, std::string &localPath) override;

    QString FileFor(const QString &address) const;
    // Seconds a fetch may take; an answer later counts as a failure.
    void SetTimeout(int seconds) { m_nTimeoutSeconds = seconds; }

signals:
    void fetched(const QString &address, bool ok);

private:
    void Finished(QNetworkReply *reply, const QString &address);

    QString m_strDirectory;
    QNetworkAccessManager *m_pNetwork;
    QHash<QString, QList<std::function<void(bool)>>> m_pending;
    int m_nTimeoutSeconds = 60;
};

/*
 * Keeps cover pictures as plain files named after a SHA-1 digest of their address. Fetch returns
 * at once for a cached file. Otherwise it queues the callback under the address, so concurrent
 * requests share one download. Finished writes the data atomically, calls every waiting callback,
 * then emits fetched. LookupFile, the ICoverCache side, waits in a local event loop until a
 * pending fetch for that address reports or the timeout passes, then checks for the file.
 */
#include "online/CoverFetcher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "gui/QtStrings.h"

CCoverFetcher::CCoverFetcher(const QString &directory, QObject *parent)
    : QObject(parent),
      m_strDirectory(directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) : directory),
      m_pNetwork(new QNetworkAccessManager(this))
{
    auto *disk = new QNetworkDiskCache(this);
    // Qt's network cache lives in its own subdirectory, apart from the picture files under
    // "covers".
    disk->setCacheDirectory(m_strDirectory + QStringLiteral("/network"));
    m_pNetwork->setCache(disk);
    QDir().mkpath(m_strDirectory + QStringLiteral("/covers"));
}

CCoverFetcher::~CCoverFetcher() = default;

CCoverFetcher &CCoverFetcher::Instance()
{
    // Created on first use and never deleted, so it lives until the program ends.
    static CCoverFetcher *instance = new CCoverFetcher;
    return *instance;
}

QString CCoverFetcher::FileFor(const QString &address) const
{
    // The name is a digest of the address, so no address can pick the path;
    // the extension (letters and digits only) keeps the picture's type.
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex());
    QString extension = QFileInfo(QUrl(address).path()).suffix();
    for (const QChar c : extension)
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            extension.clear();
    return m_strDirectory + QStringLiteral("/covers/") + hash +
           (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
}

void CCoverFetcher::Fetch(const QString &address, std::function<void(bool)> done)
{
    if (QFileInfo::exists(FileFor(address))) {
        if (done)
            done(true);
        return;
    }
    // A second request for the same address only adds its callback to the running download. Empty
    // callbacks are stored too and skipped in Finished.
    const bool started = m_pending.contains(address);
    m_pending[address].append(std::move(done));
    if (started)
        return;
    const QUrl url(address);
    // An invalid address or a scheme other than http or https fails at once. It goes through
    // Finished so the queued callbacks still hear of it and the pending entry is removed.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        Finished(nullptr, address);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(m_nTimeoutSeconds * 1000);
    // PreferCache lets an answer held in the network disk cache be used without a new request.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply *reply = m_pNetwork->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] { Finished(reply, address); });
}

void CCoverFetcher::Finished(QNetworkReply *reply, const QString &address)
{
    bool ok = false;
    if (reply) {
        // deleteLater, because this runs inside the reply's own finished signal.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray data = reply->readAll();
        // A reply counts only without a network error, with a 2xx status or none recorded (0), and
        // with a non-empty body.
        if (reply->error() == QNetworkReply::NoError && (status == 0 || status / 100 == 2) && !data.isEmpty()) {
            // QSaveFile writes to a temporary file and replaces the target only on commit, so a
            // failed write leaves no picture file.
            QSaveFile file(FileFor(address));
            ok = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
        }
    }
    // The entry is taken out before the callbacks run, so a callback that calls Fetch again starts
    // a new download.
    const auto waiting = m_pending.take(address);
    for (const auto &done : waiting)
        if (done)
            done(ok);
    emit fetched(address, ok);
}

bool CCoverFetcher::LookupFile(const std::string &address, std::string &localPath)
{
    const QString wanted = ToQString(address);
    // Only an address still downloading is waited for. User input is held back during the wait
    // while network events go on; with the default 60 seconds the wait ends after 60000 ms at
    // most.
    if (m_pending.contains(wanted)) {
        QEventLoop loop;
        connect(this, &CCoverFetcher::fetched, &loop, [&loop, wanted](const QString &done) {
            if (done == wanted)
                loop.quit();
        });
        QTimer::singleShot(m_nTimeoutSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QString file = FileFor(wanted);
    if (!QFileInfo::exists(file))
        return false;
    localPath = ToStdString(file);
    return true;
}

#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

QString RuntimeDirectory()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

// The name as a file name: the separators of a path cannot be in it.
QString FileNameOf(QString name)
{
    return name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

// One request per connection: "open <path>\n", "activate\n" or "documents\n".
constexpr const char *kOpen = "open ";
constexpr const char *kActivate = "activate";
constexpr const char *kDocuments = "documents";

} // namespace

CSingleInstance::CSingleInstance(const QString &name, QObject *parent)
    : QObject(parent), m_socketPath(SocketPathFor(name))
{
    m_pLock = std::make_unique<QLockFile>(RuntimeDirectory() + QLatin1Char('/') + FileNameOf(name) + QStringLiteral(".lock"));
}

CSingleInstance::~CSingleInstance()
{
    if (m_pServer)
        m_pServer->close();
    // The lock file goes with the QLockFile.
}

QString CSingleInstance::SocketPathFor(const QString &name)
{
    return RuntimeDirectory() + QLatin1Char('/') + FileNameOf(name) + QStringLiteral(".socket");
}

bool CSingleInstance::Acquire()
{
    // A lock left by a program that died is stale and taken over.
    if (!m_pLock->tryLock(0))
        return false;
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_socketPath); // left by a program that died
    if (!m_pServer->listen(m_socketPath))
        qWarning("Cannot listen on %s: %s", qPrintable(m_socketPath), qPrintable(m_pServer->errorString()));
    connect(m_pServer, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    return true;
}

bool CSingleInstance::SendToFirst(const QString &path, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray request =
        path.isEmpty() ? QByteArray(kActivate) + '\n' : QByteArray(kOpen) + path.toUtf8() + '\n';
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The first answers once it has done what was asked.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return true;
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket *socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine().trimmed();
            QByteArray reply;
            if (line == kDocuments) {
                reply = (m_lister ? m_lister() : QStringList()).join(QLatin1Char('\n')).toUtf8() + "\n.";
            } else if (line.startsWith(kOpen)) {
                reply = m_handler ? m_handler(QString::fromUtf8(line.mid(int(strlen(kOpen))))) : QByteArray("ok");
            } else if (line == kActivate) {
                reply = m_handler ? m_handler(QString()) : QByteArray("ok");
            } else {
                reply = "unknown";
            }
            socket->write(reply + '\n');
            socket->flush();
        });
    }
}

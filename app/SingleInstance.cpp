#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock and the socket tell which file the program opens and decide
// which process runs: they live only in a folder no other user can reach.
QString RuntimeDirectory()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString dir = QString::fromLocal8Bit(runtime);
        return CSingleInstance::CheckPrivateFolder(dir).isEmpty() ? dir : QString();
    }
    return CSingleInstance::MakePrivateFolder(QDir::tempPath() +
                                              QStringLiteral("/quill-%1").arg(static_cast<qulonglong>(::getuid())));
}

// The name as a file name: the separators of a path cannot be in it.
QString FileNameOf(QString name) { return name.replace(QLatin1Char('/'), QLatin1Char('_')); }

// One request per connection: "open <path>\n", "activate\n" or "documents\n".
constexpr const char *kOpen = "open ";
constexpr const char *kActivate = "activate";
constexpr const char *kDocuments = "documents";

} // namespace

QString CSingleInstance::CheckPrivateFolder(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a link").arg(path);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (info.st_uid != ::getuid())
        return QStringLiteral("%1 belongs to another user").arg(path);
    if (info.st_mode & (S_IRWXG | S_IRWXO))
        return QStringLiteral("%1 is open to other users").arg(path);
    return {};
}

QString CSingleInstance::MakePrivateFolder(const QString &path, QString *why)
{
    // mkdir fails on anything already there, a link included; what was
    // there must then pass the same checks as a folder made here.
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        if (why)
            *why = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    const QString problem = CheckPrivateFolder(path);
    if (why)
        *why = problem;
    return problem.isEmpty() ? path : QString();
}

CSingleInstance::CSingleInstance(const QString &name, QObject *parent)
    : QObject(parent), m_socketPath(SocketPathFor(name))
{
    if (!m_socketPath.isEmpty())
        m_pLock = std::make_unique<QLockFile>(RuntimeDirectory() + QLatin1Char('/') + FileNameOf(name) +
                                              QStringLiteral(".lock"));
}

CSingleInstance::~CSingleInstance()
{
    if (m_pServer)
        m_pServer->close();
    // The lock file goes with the QLockFile.
}

QString CSingleInstance::SocketPathFor(const QString &name)
{
    const QString dir = RuntimeDirectory();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + FileNameOf(name) + QStringLiteral(".socket");
}

bool CSingleInstance::Acquire()
{
    if (!m_pLock) {
        // No private folder: this process runs alone, and says why.
        QString why;
        if (const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"); !runtime.isEmpty())
            why = CheckPrivateFolder(QString::fromLocal8Bit(runtime));
        else
            MakePrivateFolder(QDir::tempPath() + QStringLiteral("/quill-%1").arg(static_cast<qulonglong>(::getuid())),
                              &why);
        qWarning("DVD Quill: no private runtime folder (%s); this program runs without knowing of others.",
                 qPrintable(why));
        return true;
    }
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
    if (m_socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray request = path.isEmpty() ? QByteArray(kActivate) + '\n' : QByteArray(kOpen) + path.toUtf8() + '\n';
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
        // The handler may show a message box whose event loop sees the other
        // side give up: the socket then stays until the answer was written.
        auto answering = std::make_shared<bool>(false);
        connect(socket, &QLocalSocket::disconnected, socket, [socket, answering] {
            if (!*answering)
                socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, answering] {
            if (*answering || !socket->canReadLine())
                return;
            *answering = true;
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
            *answering = false;
            if (socket->state() != QLocalSocket::ConnectedState) {
                socket->deleteLater();
                return;
            }
            socket->write(reply + '\n');
            socket->flush();
        });
    }
}

// One running program per user: the first start holds a lock file in the
// runtime directory and listens on a local socket beside it; a later start
// finds the lock taken and hands its request to the first over the socket.
// Both live in a folder only this user can reach (the runtime directory, else
// a private folder made for it); without one the program runs alone.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` is the instance name; the lock and the socket are named after it.
    explicit CSingleInstance(const QString &name, QObject *parent = nullptr);
    ~CSingleInstance() override;

    // True when this process is the first: it then holds the lock and
    // listens for later starts.
    bool Acquire();

    // From a later start: asks the first to open `path` (empty: only to come
    // forward) and waits until it answered. False when no first instance
    // answered in time.
    bool SendToFirst(const QString &path, int timeoutMs = 10000);

    // The first instance's answer to a request: the path to open (empty:
    // come forward). Returns the reply sent back.
    using Handler = std::function<QByteArray(const QString &path)>;
    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    // Answers a request for the open documents ("documents" over the
    // socket), used to check a running program from outside.
    using Lister = std::function<QStringList()>;
    void SetLister(Lister lister) { m_lister = std::move(lister); }

    QString SocketPath() const { return m_socketPath; }

    // The socket path of the instance name in this user's runtime directory
    // (empty: there is no private one).
    static QString SocketPathFor(const QString &name);

    // Why `path` is no private folder of this user (a link, not a folder,
    // another owner, open to group or others); empty when it is one.
    static QString CheckPrivateFolder(const QString &path);
    // Makes `path` with mode 0700 unless it exists, then checks it; the path
    // when it is a private folder of this user, else empty (and `why`).
    static QString MakePrivateFolder(const QString &path, QString *why = nullptr);

private:
    void OnNewConnection();

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_pLock;
    QLocalServer *m_pServer = nullptr;
    Handler m_handler;
    Lister m_lister;
};

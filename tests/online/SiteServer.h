// A web site on 127.0.0.1 for the browser and the queue: answers each
// request from a route function (path with query, and the POST body), one
// exchange per connection. An empty answer is a 404; a route may also
// leave a request unanswered, as a site that never answers does.
#pragma once

#include <QFile>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

#include "LocalOnly.h"

struct CSiteAnswer {
    QByteArray body;
    QByteArray type = "text/html";
    bool hang = false;       // never answer
    QByteArray status = {};  // empty: 200, or 404 for an empty body
    QByteArray headers = {}; // more header lines, each ending in "\r\n"
};

class CSiteServer : public QTcpServer {
public:
    using Route = std::function<CSiteAnswer(const QByteArray &method, const QString &target, const QByteArray &body)>;

    explicit CSiteServer(Route route) : m_route(std::move(route))
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                Serve(socket);
        });
    }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }
    QString Address() const { return QStringLiteral("http://") + Host() + QLatin1Char('/'); }
    // A saved site page of the fixtures (QUILL_FIXTURES), its addresses of
    // the real hosts turned into this site's.
    QByteArray Page(const QString &fixture) const
    {
        QFile file(QStringLiteral(QUILL_FIXTURES "/") + fixture);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing fixture %s", qPrintable(fixture));
        const QByteArray local = Address().chopped(1).toLatin1();
        return file.readAll().replace("http://images.amazon.com", local).replace("http://us.imdb.com", local);
    }

    QStringList requests; // "METHOD target", in order

private:
    void Serve(QTcpSocket *socket)
    {
        auto *buffer = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            const QByteArray lower = head.toLower();
            const qsizetype lengthAt = lower.indexOf("content-length:");
            const int length = lengthAt < 0 ? 0 : lower.mid(lengthAt + 15).split('\r').first().trimmed().toInt();
            if (buffer->size() < end + 4 + length)
                return;
            const QList<QByteArray> line = head.split('\r').first().split(' ');
            const QByteArray method = line.value(0);
            const QString target = QString::fromLatin1(line.value(1));
            const QByteArray body = buffer->mid(end + 4, length);
            buffer->clear();
            requests.append(QString::fromLatin1(method) + QLatin1Char(' ') + target);
            const CSiteAnswer answer = m_route(method, target, body);
            if (answer.hang)
                return;
            const QByteArray status = !answer.status.isEmpty()
                                          ? answer.status
                                          : QByteArray(answer.body.isEmpty() ? "404 Not Found" : "200 OK");
            socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + answer.type + "\r\n" + answer.headers +
                          "Connection: close\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                          "\r\n\r\n" + answer.body);
            socket->disconnectFromHost();
        });
    }

    Route m_route;
};

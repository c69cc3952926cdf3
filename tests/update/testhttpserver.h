#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A tiny HTTP/1.1 server on 127.0.0.1 for the update tests. Each path answers as routed;
// unknown paths get 404. It records the head of every request it receives.
class TestHttpServer
{
public:
    enum class Body {
        Whole,     // the whole body, then the connection closes
        NoLength,  // the whole body without Content-Length; the close ends it
        Stall,     // the first piece, then nothing (the connection stays open)
        Truncated, // announces more than it sends, then closes
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        Body mode = Body::Whole;
        QByteArray extraHeaders; // "Name: value\r\n" lines
    };

    TestHttpServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] { accept(); });
    }

    QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    }
    void route(const QByteArray &path, const Reply &reply) { routes[path] = reply; }

    QList<QByteArray> requests; // request line and headers of each request

private:
    void accept()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                pending[socket] += socket->readAll();
                const qsizetype end = pending[socket].indexOf("\r\n\r\n");
                if (end >= 0)
                    answer(socket, pending.take(socket).left(end));
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void answer(QTcpSocket *socket, const QByteArray &head)
    {
        requests.append(head);
        const QByteArray path = head.split(' ').value(1);
        const Reply reply = routes.value(path, Reply{404, "not found", Body::Whole, {}});
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + " Answer\r\n"
                            + reply.extraHeaders + "Connection: close\r\n";
        const qsizetype announced
            = reply.mode == Body::Truncated ? reply.body.size() * 2 : reply.body.size();
        if (reply.mode != Body::NoLength)
            answer += "Content-Length: " + QByteArray::number(announced) + "\r\n";
        answer += "\r\n";
        const qsizetype sent = reply.mode == Body::Stall ? 1024 : reply.body.size();
        socket->write(answer + reply.body.left(sent));
        socket->flush();
        // Closing a moment later lets the client read the answer before it sees the close;
        // a close that overtakes the data makes Qt send the request again.
        if (reply.mode != Body::Stall)
            QTimer::singleShot(50, socket, [socket] { socket->disconnectFromHost(); });
    }

    QTcpServer server;
    QMap<QByteArray, Reply> routes;
    QMap<QTcpSocket *, QByteArray> pending;
};

#include "shell/singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int ReplyWait = 5000;      // milliseconds either side waits for the other
constexpr qint64 MaxRequest = 16384; // bytes of a request: a path and its terminating zero
const QByteArray Acknowledged = QByteArrayLiteral("ok\n");

// The folder is private to the user, but a peer is still asked who it is: nobody else may
// make this program open files.
bool runsAsThisUser(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == ::getuid();
}
} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName()
{
    // Empty when the system has no runtime folder that belongs to this user alone.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QString() : QDir(runtime).filePath(QStringLiteral("ombrel-windows"));
}

bool SingleInstance::handOverOrListen(const QString &file)
{
    const QString name = serverName();
    if (name.isEmpty())
        return false; // a socket in a shared folder could be answered by anyone: run alone
    // Two copies started together must not both find nobody and both listen.
    QLockFile lock(name + QStringLiteral(".lock"));
    lock.tryLock(ReplyWait);
    switch (handOver(file)) {
    case HandOver::Taken:
        return true;
    case HandOver::Unanswered:
        return false; // a copy that is stuck keeps its socket; this one runs beside it
    case HandOver::NobodyListening:
        listen();
        return false;
    }
    return false;
}

SingleInstance::HandOver SingleInstance::handOver(const QString &file)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(ReplyWait))
        return HandOver::NobodyListening;
    // A path may hold any character but a zero byte, which ends the request.
    const QString path = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
    socket.write(path.toUtf8() + '\0');
    if (!socket.waitForBytesWritten(ReplyWait))
        return HandOver::Unanswered;
    QByteArray reply;
    while (reply.size() < Acknowledged.size() && socket.waitForReadyRead(ReplyWait))
        reply += socket.readAll();
    return reply.startsWith(Acknowledged) ? HandOver::Taken : HandOver::Unanswered;
}

bool SingleInstance::listen()
{
    const QString name = serverName();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        // Nobody answered on it: the socket of a copy that ended without removing it.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name)) {
            delete m_server;
            m_server = nullptr;
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!runsAsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // A copy that says nothing is not waited for.
        QTimer::singleShot(ReplyWait, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket *socket)
{
    const QByteArray pending = socket->peek(MaxRequest);
    const qsizetype end = pending.indexOf('\0');
    if (end < 0) {
        if (pending.size() >= MaxRequest)
            socket->abort();
        return;
    }
    socket->read(end + 1);
    socket->write(Acknowledged);
    socket->flush();
    socket->disconnectFromServer();
    emit requested(QString::fromUtf8(pending.left(end)));
}

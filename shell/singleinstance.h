#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running copy of the windows per user. The first copy listens on a local socket in the
// user's own runtime folder; a later copy hands its file (or an empty request: just show the
// program) to it and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Hands the absolute path of file (empty: none) to the running copy and returns true once
    // it has taken it. Otherwise false: this copy runs and listens itself, unless a copy that
    // did not answer (stuck) holds the socket.
    bool handOverOrListen(const QString &file);

    // The socket's full path: in the per-user runtime folder, which only the user can enter.
    static QString serverName();

signals:
    // Another copy was started with this file (empty: without one).
    void requested(const QString &file);

private:
    enum class HandOver { Taken, Unanswered, NobodyListening };
    HandOver handOver(const QString &file);
    bool listen();
    void accept();
    void read(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
};

// Update downloads of a 300 MB body from a server on 127.0.0.1: the time and the peak memory
// of the program while the body streams into the download folder. See bench/README.md.

#include "update/internet.h"
#include "update/updatefile.h"
#include "update/updatetransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {
// 300 MiB, 314,572,800 bytes; the report rounds this to 300 MB when working out MB/s.
constexpr qint64 BodySize = qint64(300) * 1024 * 1024;
// The body is written in pieces of this size, and the server reads the file in them too.
constexpr qint64 Chunk = 1024 * 1024;

// Peak resident size of this process only (kilobytes, turned into MB). It never falls, so each
// reading covers everything run before it.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The server side, in a process of its own so that its buffers do not count: every request
// gets the file, streamed as the connection takes it.
int serve(const QString &path)
{
    QTcpServer server;
    // Port 0 takes any free port; it is printed and flushed so the parent's readLine receives it.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    std::printf("%d\n", server.serverPort());
    std::fflush(stdout);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, path] {
        QTcpSocket *socket = server.nextPendingConnection();
        // Parented to the socket, so the file goes when the socket is deleted.
        auto *file = new QFile(path, socket);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, file] {
            // Waits for the blank line that ends a request's headers; an open file means the
            // response has begun, so later requests on the connection are ignored.
            if (!socket->readAll().contains("\r\n\r\n") || file->isOpen())
                return;
            file->open(QIODevice::ReadOnly);
            // Only the headers go out here; writing them raises bytesWritten, which then sends the
            // body piece by piece.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(file->size())
                          + "\r\nConnection: close\r\n\r\n");
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, file] {
            // Refills only when no more than Chunk bytes are still queued, so the server holds at
            // most about two chunks of the body at a time.
            if (!file->isOpen() || socket->bytesToWrite() > Chunk)
                return;
            if (file->atEnd())
                socket->disconnectFromHost();
            else
                socket->write(file->read(Chunk));
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    });
    // Serves until the parent kills the process.
    return QCoreApplication::exec();
}

struct Run {
    bool ok = false;
    qint64 ms = 0;
    qint64 saved = 0;
    QString message;
};

// Runs the transfer to its end in the program's own event loop.
Run fetch(UpdateDownload what, const UpdateEntries &entries, const QString &folder)
{
    UpdateTransfer transfer(what, entries, UpdateServer::Maker, folder);
    // Quits the loop that exec below runs, so fetch returns once the transfer finishes.
    QObject::connect(&transfer, &Job::finished, &transfer, [] { QCoreApplication::quit(); });
    QElapsedTimer timer;
    timer.start();
    transfer.start();
    QCoreApplication::exec();
    const Outcome &outcome = transfer.outcome();
    Run run{outcome.ok(), timer.elapsed(), 0, {}};
    // The saved file's name depends on which download was asked for.
    const QString name
        = what == UpdateDownload::Notification ? NotificationFile : entries.program.fileName;
    // A file that was never written gives a size of 0.
    run.saved = QFileInfo(QDir(folder).filePath(name)).size();
    if (!outcome.messages().isEmpty())
        run.message = outcome.messages().last().text;
    return run;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The same program is also the server: main starts itself with --serve and the body's path.
    if (argc == 3 && QByteArray(argv[1]) == "--serve")
        return serve(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir work;
    const QString body = QDir(work.path()).filePath(QStringLiteral("body"));
    {
        QFile file(body);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        // A repeating byte pattern, byte i being i × 131 mod 256 (byte 2 is 262 & 255 = 6),
        // written 300 times.
        QByteArray piece(Chunk, '\0');
        for (qint64 i = 0; i < Chunk; ++i)
            piece[i] = char((i * 131) & 0xFF);
        for (qint64 written = 0; written < BodySize; written += Chunk)
            file.write(piece);
    }
    QProcess server;
    server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), body});
    // Waits up to ten seconds for the line with the port.
    if (!server.waitForReadyRead(10000))
        return 1;
    const QByteArray port = server.readLine().trimmed();
    qputenv(UpdateServerVariable, "http://127.0.0.1:" + port);

    const double before = peakMegabytes();
    UpdateEntries entries;
    entries.program.path = QStringLiteral("/software/ombrel/setup.bin");
    entries.program.fileName = QStringLiteral("setup.bin");
    QDir(work.path()).mkdir(QStringLiteral("downloads"));
    const QString downloads = QDir(work.path()).filePath(QStringLiteral("downloads"));

    // The installer comes first; peakMegabytes after the notification therefore covers both
    // transfers.
    const Run installer = fetch(UpdateDownload::Installer, entries, downloads);
    const double afterInstaller = peakMegabytes();
    const Run notification = fetch(UpdateDownload::Notification, entries, downloads);
    const double afterNotification = peakMegabytes();

    std::printf("peak before the transfers: %.1f MB\n", before);
    std::printf("300 MB installer: %s, %lld bytes saved, %lld ms (%.0f MB/s), peak %.1f MB\n",
                installer.ok ? "saved" : "failed", qint64(installer.saved), qint64(installer.ms),
                installer.ms > 0 ? 300.0 * 1000 / installer.ms : 0.0, afterInstaller);
    std::printf("300 MB notification: %s in %lld ms (\"%s\"), peak %.1f MB\n",
                notification.ok ? "saved" : "refused", qint64(notification.ms),
                qPrintable(notification.message), afterNotification);
    server.kill();
    server.waitForFinished();
    // Success needs the installer saved, the notification refused and the peak under 100 MB.
    return installer.ok && !notification.ok && afterNotification < 100 ? 0 : 1;
}

#include "update/internet.h"

#include "platform/appinfo.h"
#include "platform/progress.h"
#include "platform/support.h"
#include "update/httpget.h"
#include "update/updatefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QSaveFile>
#include <QTimer>

namespace {
const QString MakerHost = QStringLiteral("ombrel.example.org");
const QString TestHost = QStringLiteral("test.ombrel.example.org");
const QString CRLF = QStringLiteral("\r\n");
constexpr qint64 PieceSize = 1024;
// The longest notification file and installer accepted; a longer body is a failed transfer.
constexpr qint64 NotificationLimit = 64 * 1024;
constexpr qint64 InstallerLimit = qint64(512) * 1024 * 1024;
// The code a certificate (TLS) failure is counted under.
constexpr int CertificateFailure = 12055;
// A server that sends nothing for this long has timed out (milliseconds).
constexpr int TransferTimeout = 30000;
// How often a wait for the server looks whether the transfer was cancelled (milliseconds).
constexpr int CancelPoll = 50;

// The Windows Internet library's code for a failure, so that each common one keeps its text.
int connectionErrorCode(HttpGet::Failure failure)
{
    switch (failure) {
    case HttpGet::Failure::Timeout:
        return 12002;
    case HttpGet::Failure::HostNotFound:
        return 12007;
    case HttpGet::Failure::Refused:
        return 12029;
    case HttpGet::Failure::Closed:
        return 12030;
    case HttpGet::Failure::InvalidResponse:
        return 12152;
    case HttpGet::Failure::Certificate:
        return CertificateFailure;
    case HttpGet::Failure::None:
    case HttpGet::Failure::Other:
        break;
    }
    return 12164;
}

// Runs pending events until the transfer has news or may have been cancelled.
void waitForNews(HttpGet &get)
{
    QEventLoop loop;
    QObject::connect(&get, &HttpGet::news, &loop, &QEventLoop::quit);
    QTimer::singleShot(CancelPoll, &loop, &QEventLoop::quit);
    loop.exec();
}

Outcome &connectionFailed(int code, Progress &status, Outcome &outcome)
{
    status.setOneOff(QStringLiteral("Unable to contact server (code %1)").arg(code));
    if (code == CertificateFailure)
        return outcome.fail(QStringLiteral("The update server's certificate could not be "
                                           "verified."));
    return outcome.fail(QStringLiteral("Unable to communicate with server - ")
                        + connectionErrorReason(code));
}

Outcome &aborted(HttpGet &get, Outcome &outcome)
{
    get.abort();
    return outcome.fail(QStringLiteral("Internet transfer aborted upon your request..."));
}

Outcome &tooLarge(HttpGet &get, Outcome &outcome)
{
    get.abort();
    return outcome.fail(QStringLiteral("Unable to communicate with server - the file is larger "
                                       "than expected."));
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}
} // namespace

UpdateServer updateServerFor(int button, int shift)
{
    return button == 2 && shift == 4 ? UpdateServer::Test : UpdateServer::Maker;
}

QUrl updateUrl(const QString &path, UpdateServer server)
{
    QUrl url;
    const QString base = qEnvironmentVariable(UpdateServerVariable);
    if (!base.isEmpty()) {
        url = QUrl(base);
    } else {
        url.setScheme(QStringLiteral("https"));
        url.setHost(server == UpdateServer::Test ? TestHost : MakerHost);
    }
    // Set as a path, so that nothing in it can name another host or a query.
    url.setPath(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
    return url;
}

QString userAgent()
{
    return QStringLiteral("%1/%2.%3")
        .arg(AppInfo::Title)
        .arg(AppInfo::VersionMajor)
        .arg(AppInfo::VersionMinor, 2, 10, QLatin1Char('0'));
}

QString connectionErrorReason(int code)
{
    switch (code) {
    case 12002:
        return QStringLiteral("the request has timed out, it took too long.");
    case 12003:
        return QStringLiteral("extended error excuse (which is not currently supported, sorry!)");
    case 12007:
        return QStringLiteral("unable to resolve hostname, you are currently on-line aren't you?");
    case 12022:
        return QStringLiteral("error reading from registry.");
    case 12029:
        return QStringLiteral("unable to connect to the server.");
    case 12030:
        return QStringLiteral("connection was terminated.");
    case 12031:
        return QStringLiteral("connection was reset.");
    case 12044:
        return QStringLiteral("authentication is required.");
    case 12152:
        return QStringLiteral("invalid response from server.");
    case 12156:
        return QStringLiteral("redirection failed.");
    case 12163:
        return QStringLiteral("Internet was disconnected.");
    case 12164:
        return QStringLiteral("the server is unreachable.");
    default:
        return QStringLiteral("Wininet error code %1").arg(code);
    }
}

QString httpStatusMessage(int status)
{
    QString text;
    switch (status) {
    case 301:
    case 302:
        text = QStringLiteral("Attempted redirection, this is not something that is supported "
                              "by the upgrader.");
        break;
    case 305:
        text = QStringLiteral("Server has requested that we use a proxy, this is not something "
                              "that is supported by the upgrader.");
        break;
    case 400:
        text = QStringLiteral("Server did not understand our request - this should not happen, "
                              "please report this as a potential fault.");
        break;
    case 401:
        text = QStringLiteral("Server has denied access to the requested file. Try downloading "
                              "the update using your web browser. If you receive the same "
                              "message - it is possible that my site update did not occur "
                              "correctly. Please report this to me as a potential fault.");
        break;
    case 403:
        text = QStringLiteral("Server is saying request is forbidden - this should not happen, "
                              "please report it to me as a potential fault.");
        break;
    case 404:
        text = QStringLiteral("The requested file was not found. Either the site update did not "
                              "go as planned (i.e. messed up permissions) or the control file is "
                              "referring to a file that does not exist. Please report this to me "
                              "as a potential fault; and you may be able to update by going to "
                              "my website and downloading the file manually.");
        break;
    case 500:
    case 503:
        text = QStringLiteral("Server is acting up or is overloaded. You should try again later "
                              "(perhaps tomorrow?).");
        break;
    default:
        text = QStringLiteral("Error code %1 was returned for the update request. This generally "
                              "means something went wrong and the update cannot happen right "
                              "now.")
                   .arg(status)
               + CRLF
               + QStringLiteral("To find out what this less common error code means, you should "
                                "Google for 'HTTP error %1' and read what causes this problem.")
                     .arg(status);
    }
    return QStringLiteral("An error occurred while requesting the update:") + CRLF + CRLF + text
           + CRLF + CRLF
           + QStringLiteral("As a consequence of this, the update must be aborted. You should "
                            "take steps to resolve this problem (if possible), and try again.");
}

Outcome fetchUpdateFile(UpdateDownload what, const UpdateEntries &entries, UpdateServer server,
                        const QString &folder, Progress &status)
{
    Outcome outcome;
    const bool notification = what == UpdateDownload::Notification;
    const QString path = notification ? NotificationPath : entries.program.path;
    const QString fileName = notification ? NotificationFile : entries.program.fileName;
    if (path.isEmpty() || fileName.isEmpty())
        return outcome.fail(QStringLiteral("Attempt to retrieve 'nothing' (notification file is "
                                           "broken or was not downloaded correctly)."));
    if (path.contains(QLatin1Char(':')))
        outcome.warn(QStringLiteral("The notification file may be broken, or was not downloaded "
                                    "correctly."));
    if (folder.isEmpty())
        return outcome.fail(QStringLiteral("Cannot save - cannot determine TEMP directory."));
    // Written beside its final name and put in place only when complete: a failed transfer
    // leaves nothing that could be taken for the download.
    QSaveFile file(QDir(folder).filePath(fileName));
    if (!isPlainFileName(fileName) || !file.open(QIODevice::WriteOnly))
        return outcome.fail(QStringLiteral("Cannot save - unable to create file."));

    status.setOneOff(QStringLiteral("Checking Internet connection"));
    status.setOneOff(QStringLiteral("Creating new session"));
    status.setOneOff(QStringLiteral("Requesting data ") + quoted(fileName));
    HttpGet get(updateUrl(path, server), userAgent().toLatin1(), TransferTimeout);
    while (get.status() == 0 && !get.isFinished()) {
        if (status.cancelled())
            return aborted(get, outcome);
        waitForNews(get);
    }
    if (get.status() == 0)
        return connectionFailed(connectionErrorCode(get.failure()), status, outcome);
    if (get.status() != 200)
        return outcome.fail(httpStatusMessage(get.status()));

    const qint64 length = qMax<qint64>(get.contentLength(), 0);
    const qint64 limit = notification ? NotificationLimit : InstallerLimit;
    if (length > limit)
        return tooLarge(get, outcome);
    qint64 received = 0;
    QString shown;
    for (;;) {
        if (status.cancelled())
            return aborted(get, outcome);
        const QByteArray piece = get.read(PieceSize);
        if (piece.isEmpty()) {
            if (get.isFinished())
                break;
            waitForNews(get);
            continue;
        }
        received += piece.size();
        if (received > limit)
            return tooLarge(get, outcome);
        if (file.write(piece) != piece.size())
            return outcome.fail(QStringLiteral("Error while saving file - may be incomplete."));
        const QString text = length > 0 ? QStringLiteral("Receiving %1 - %2% done")
                                              .arg(quoted(fileName))
                                              .arg(received * 100 / length)
                                        : QStringLiteral("Receiving %1.").arg(quoted(fileName));
        if (text != shown)
            status.setOneOff(text);
        shown = text;
        QCoreApplication::processEvents();
    }
    // A body cut short is a failed transfer, not a complete file.
    if (get.failure() != HttpGet::Failure::None)
        return connectionFailed(connectionErrorCode(get.failure()), status, outcome);
    status.setOneOff(QStringLiteral("Data received, saving it now"));
    if (!file.commit())
        return outcome.fail(QStringLiteral("Error while saving file - may be incomplete."));
    return outcome;
}

#include "update/updatetransfer.h"

#include "update/httpget.h"
#include "update/updatefile.h"

#include <QDir>
#include <QSaveFile>

namespace {
constexpr qint64 PieceSize = 1024;
// The longest notification file and installer accepted; a longer body is a failed transfer.
constexpr qint64 NotificationLimit = 64 * 1024;
constexpr qint64 InstallerLimit = qint64(512) * 1024 * 1024;
// The code a certificate (TLS) failure is counted under.
constexpr int CertificateFailure = 12055;
// A server that sends nothing for this long has timed out (milliseconds).
constexpr int TransferTimeout = 30000;
const QString Aborted = QStringLiteral("Internet transfer aborted upon your request...");
const QString TooLarge = QStringLiteral("Unable to communicate with server - the file is larger "
                                        "than expected.");
const QString NotSaved = QStringLiteral("Error while saving file - may be incomplete.");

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

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}
} // namespace

UpdateTransfer::UpdateTransfer(UpdateDownload what, const UpdateEntries &entries,
                               UpdateServer server, const QString &folder, QObject *parent)
    : Job(parent)
    , m_notification(what == UpdateDownload::Notification)
    , m_path(m_notification ? NotificationPath : entries.program.path)
    , m_fileName(m_notification ? NotificationFile : entries.program.fileName)
    , m_server(server)
    , m_folder(folder)
{}

UpdateTransfer::~UpdateTransfer() = default;

void UpdateTransfer::cancel()
{
    Job::cancel();
    // A transfer waiting for the server stops at once, not at the server's next news.
    QMetaObject::invokeMethod(this, &UpdateTransfer::proceed, Qt::QueuedConnection);
}

void UpdateTransfer::begin()
{
    if (m_path.isEmpty() || m_fileName.isEmpty())
        return fail(QStringLiteral("Attempt to retrieve 'nothing' (notification file is broken "
                                   "or was not downloaded correctly)."));
    if (m_path.contains(QLatin1Char(':')))
        m_outcome.warn(QStringLiteral("The notification file may be broken, or was not "
                                      "downloaded correctly."));
    if (m_folder.isEmpty())
        return fail(QStringLiteral("Cannot save - cannot determine TEMP directory."));
    // Written beside its final name and put in place only when complete: a failed transfer
    // leaves nothing that could be taken for the download.
    m_file = std::make_unique<QSaveFile>(QDir(m_folder).filePath(m_fileName));
    if (!isPlainFileName(m_fileName) || !m_file->open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Cannot save - unable to create file."));

    emit oneOff(QStringLiteral("Checking Internet connection"));
    emit oneOff(QStringLiteral("Creating new session"));
    emit oneOff(QStringLiteral("Requesting data ") + quoted(m_fileName));
    m_get = std::make_unique<HttpGet>(updateUrl(m_path, m_server), userAgent().toLatin1(),
                                      TransferTimeout);
    // Queued, so that the transfer is never ended from inside the connection's own signal;
    // the first look also catches a failure the connection met as it was made.
    connect(m_get.get(), &HttpGet::news, this, &UpdateTransfer::proceed, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &UpdateTransfer::proceed, Qt::QueuedConnection);
}

void UpdateTransfer::proceed()
{
    if (!m_get)
        return;
    const qint64 limit = m_notification ? NotificationLimit : InstallerLimit;
    if (!headRead(limit))
        return;
    for (;;) {
        if (isCancelled())
            return fail(Aborted);
        const QByteArray piece = m_get->read(PieceSize);
        if (piece.isEmpty()) {
            if (m_get->isFinished())
                break;
            return; // the rest is still to come
        }
        if (!store(piece, limit))
            return;
    }
    // A body cut short is a failed transfer, not a complete file.
    if (m_get->failure() != HttpGet::Failure::None)
        return connectionFailed(connectionErrorCode(m_get->failure()));
    emit oneOff(QStringLiteral("Data received, saving it now"));
    if (!m_file->commit())
        return fail(NotSaved);
    end();
}

bool UpdateTransfer::headRead(qint64 limit)
{
    if (m_bodyStarted)
        return true;
    if (m_get->status() == 0) {
        if (m_get->isFinished())
            connectionFailed(connectionErrorCode(m_get->failure()));
        else if (isCancelled())
            fail(Aborted);
        return false; // else the answer's head is still to come
    }
    if (m_get->status() != 200) {
        fail(httpStatusMessage(m_get->status()));
        return false;
    }
    m_length = qMax<qint64>(m_get->contentLength(), 0);
    if (m_length > limit) {
        fail(TooLarge);
        return false;
    }
    m_bodyStarted = true;
    return true;
}

bool UpdateTransfer::store(const QByteArray &piece, qint64 limit)
{
    m_received += piece.size();
    if (m_received > limit) {
        fail(TooLarge);
        return false;
    }
    if (m_file->write(piece) != piece.size()) {
        fail(NotSaved);
        return false;
    }
    const QString text = m_length > 0 ? QStringLiteral("Receiving %1 - %2% done")
                                            .arg(quoted(m_fileName))
                                            .arg(m_received * 100 / m_length)
                                      : QStringLiteral("Receiving %1.").arg(quoted(m_fileName));
    if (text != m_shown)
        emit oneOff(text);
    m_shown = text;
    return true;
}

void UpdateTransfer::connectionFailed(int code)
{
    emit oneOff(QStringLiteral("Unable to contact server (code %1)").arg(code));
    if (code == CertificateFailure)
        return fail(QStringLiteral("The update server's certificate could not be verified."));
    fail(QStringLiteral("Unable to communicate with server - ") + connectionErrorReason(code));
}

void UpdateTransfer::fail(const QString &text)
{
    m_outcome.fail(text);
    end();
}

void UpdateTransfer::end()
{
    // The connection goes, and a file not committed takes its temporary file with it.
    m_get.reset();
    m_file.reset();
    finish(m_outcome);
}

#pragma once

#include "platform/job.h"
#include "update/internet.h"

#include <QString>

#include <memory>

class HttpGet;
class QSaveFile;
struct UpdateEntries;

// What a transfer fetches: the notification file, or the installer its program object names.
enum class UpdateDownload { Notification, Installer };

// Fetches one file of the update check into folder (the check's own download folder) as a job
// driven by the network's events: its steps come as oneOff texts, and cancel stops it between
// pieces or while it waits for the server. The body goes to the file as it arrives; a
// notification file over 64 KB, or an installer over 512 MB or over its announced length, is a
// failed transfer. Succeeds when the whole file has been saved; every failure is explained in
// a warning, and a path that looks wrong is warned about first.
class UpdateTransfer final : public Job
{
    Q_OBJECT

public:
    UpdateTransfer(UpdateDownload what, const UpdateEntries &entries, UpdateServer server,
                   const QString &folder, QObject *parent = nullptr);
    ~UpdateTransfer() override;

    void cancel() override;

private:
    void begin() override;
    // Takes what the server has sent so far: the answer's head, then the body piece by piece.
    void proceed();
    // Reads the answer's head once it has come; false while it has not, or once the transfer
    // has ended on it.
    bool headRead(qint64 limit);
    // Writes a piece of the body and shows how far it got; false once the transfer has ended.
    bool store(const QByteArray &piece, qint64 limit);
    void connectionFailed(int code);
    // Ends the transfer failed, with text as its last warning.
    void fail(const QString &text);
    void end();

    const bool m_notification;
    const QString m_path;     // on the server
    const QString m_fileName; // in folder
    const UpdateServer m_server;
    const QString m_folder;
    Outcome m_outcome; // the warnings so far, then how it ended
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<HttpGet> m_get;
    bool m_bodyStarted = false;
    qint64 m_length = 0; // announced; 0 when unknown
    qint64 m_received = 0;
    QString m_shown; // the last "Receiving" text
};

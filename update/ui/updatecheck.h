#pragma once

#include "update/internet.h"
#include "update/updatefile.h"

#include <QObject>

#include <memory>

class KeepRunning;
class QTemporaryDir;
class UpdateTransfer;
class UpdateWindow;
enum class UpdateDownload;

// The update check started from the home window: fetches the notification file, offers a newer
// version, downloads and verifies its installer and, if the user agrees, starts it and ends the
// program. The transfers run while the events do; the check's boxes and the offer are shown as
// each transfer ends. What the notification files said is kept from one run to the next: a
// later file without a notice keeps the notice of an earlier one.
class UpdateCheck : public QObject
{
    Q_OBJECT

public:
    explicit UpdateCheck(QObject *parent = nullptr);
    ~UpdateCheck() override;

    // Starts a check; finished follows when it is over. Nothing while one is under way.
    void run(UpdateServer server);
    bool isRunning() const { return m_status != nullptr; }
    const UpdateEntries &entries() const { return m_entries; }

signals:
    void finished();

private:
    // Fetches the file into the check's download folder; then follows with the outcome.
    void fetch(UpdateDownload what, void (UpdateCheck::*then)(const Outcome &outcome));
    void notificationFetched(const Outcome &outcome);
    // Downloads the installer, checks its digest and runs it or says where it is.
    void upgrade();
    void installerFetched(const Outcome &outcome);
    void end();
    QString downloadFolder() const;

    UpdateEntries m_entries;
    UpdateServer m_server = UpdateServer::Maker;
    // The parts of a check under way.
    std::unique_ptr<KeepRunning> m_keepRunning;
    std::unique_ptr<UpdateWindow> m_status;
    std::unique_ptr<QTemporaryDir> m_downloads;
    UpdateTransfer *m_transfer = nullptr; // a child of the check, deleted once it has ended
};

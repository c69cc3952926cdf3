#include "update/ui/updatecheck.h"

#include "platform/appinfo.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "update/installer.h"
#include "update/internet.h"
#include "update/ui/updateofferwindow.h"
#include "update/ui/updatewindow.h"
#include "update/updatefile.h"
#include "update/version.h"
#include "widgets/programexit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {
const QString CRLF = QStringLiteral("\r\n");

// While the home window is hidden, closing one of the update windows must not end the program.
class KeepRunning
{
public:
    KeepRunning()
        : saved(QApplication::quitOnLastWindowClosed())
    {
        QApplication::setQuitOnLastWindowClosed(false);
    }
    ~KeepRunning() { QApplication::setQuitOnLastWindowClosed(saved); }
    KeepRunning(const KeepRunning &) = delete;
    KeepRunning &operator=(const KeepRunning &) = delete;

private:
    bool saved;
};

bool offerUpgrade(const UpdateEntries &entries)
{
    UpdateOfferWindow offer;
    offer.prepareForm(entries.program, entries.notice.text);
    offer.exec();
    return offer.userReply();
}
} // namespace

// Downloads the installer, checks its digest and runs it or says where it is. The download
// folder stays when the installer is run or kept for later.
void UpdateCheck::upgrade(UpdateWindow &status, UpdateServer server, QTemporaryDir &downloads)
{
    const UpdateObject &program = m_entries.program;
    // Nothing could vouch for the file: it is not even fetched.
    if (program.sha256.isEmpty()) {
        showWarning(QStringLiteral("This update has no published checksum, so it cannot be "
                                   "installed safely."));
        return;
    }
    status.showWithoutFocus();
    status.setOneOff(QStringLiteral("Downloading new version of ") + AppInfo::Title);
    if (!showOutcome(fetchUpdateFile(UpdateDownload::Installer, m_entries, server, downloads.path(),
                                     status))) {
        showInformation(QStringLiteral("Sorry, you cannot upgrade at this time because it was "
                                       "not possible to connect to my website to download the "
                                       "latest version of ")
                        + AppInfo::Title + QStringLiteral("."));
        return;
    }
    status.hide();
    const QString installer = QDir(downloads.path()).filePath(program.fileName);
    // Only the very file the notification vouches for is ever run.
    if (!installerDigestMatches(installer, program.sha256)) {
        QFile::remove(installer);
        showWarning(QStringLiteral("The downloaded update does not match its published "
                                   "checksum, so it has been deleted and will not be run.")
                    + CRLF + CRLF + QStringLiteral("Please try again later."));
        return;
    }
    if (askYesNo(QStringLiteral("In order to finish the installation, you now need to run the "
                                "update/installation program on your computer.")
                     + CRLF + CRLF + QStringLiteral("Would you like to do this now?"),
                 MessageReply::Yes)) {
        if (startInstaller(installer)) {
            downloads.setAutoRemove(false);
            exitProgram();
            return;
        }
        showWarning(QStringLiteral("The update/installation program could not be started:") + CRLF
                    + QLatin1Char('\t') + installer);
        return;
    }
    downloads.setAutoRemove(false);
    const QString declined = QStringLiteral("You have chosen not to perform the update at this "
                                            "time.");
    showInformation(declined + CRLF + CRLF
                    + QStringLiteral("The update file has been downloaded and placed in your "
                                     "temporary directory.")
                    + CRLF
                    + QStringLiteral("When you are ready to update, simply run the executable "
                                     "file:")
                    + CRLF + QLatin1Char('\t') + installer);
}

void UpdateCheck::run(UpdateServer server)
{
    KeepRunning keepRunning;
    UpdateWindow status;
    status.showWithoutFocus();
    // The check's files go into a folder made new for it (mode 0700): a name that another user
    // put in the shared temporary folder beforehand is never written through.
    std::optional<QTemporaryDir> downloads;
    if (const QString temp = tempFolder(); !temp.isEmpty())
        downloads.emplace(QDir(temp).filePath(QStringLiteral("ombrel-update-XXXXXX")));
    const QString folder = downloads && downloads->isValid() ? downloads->path() : QString();

    if (!showOutcome(
            fetchUpdateFile(UpdateDownload::Notification, m_entries, server, folder, status))) {
        showInformation(QStringLiteral("Sorry, you cannot update at this time because it was not "
                                       "possible to connect to my website to look for an "
                                       "update."));
        return;
    }
    status.setOneOff(QStringLiteral("Download complete, now parsing data"));
    const ReadNotification read = readNotificationFile(folder, m_entries);
    // What was read up to a wrong line is kept for the next check as well.
    m_entries = read.entries;
    if (!showOutcome(read.outcome)) {
        showInformation(QStringLiteral("Sorry, you cannot update at this time because the "
                                       "notification file could not be correctly parsed, it may "
                                       "be broken."));
        return;
    }
    status.hide();

    const Version available = m_entries.program.version;
    if (upgradeOffered(ownVersion(), available)) {
        if (offerUpgrade(m_entries))
            upgrade(status, server, *downloads);
        return;
    }
    showInformation(QStringLiteral("Sorry, the latest version available is ")
                    + versionText(available)
                    + QStringLiteral(", and you are already using that..."));
}

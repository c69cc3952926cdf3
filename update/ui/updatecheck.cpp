/*
 * Drives one update check from start to end: a status window and a guard that keeps the program
 * alive, the notification file's fetch and parsing, the upgrade offer, the installer's fetch, its
 * digest check and its start. Each fetch is an UpdateTransfer whose finished signal calls the next
 * step's member function, so m_entries, m_status, m_downloads and m_transfer carry the state from
 * one step to the next. Each path closes with end, which releases the transfer, the download
 * folder, the window and the guard and emits finished; run does nothing while a check is under
 * way.
 */
#include "update/ui/updatecheck.h"

#include "platform/appinfo.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "update/installer.h"
#include "update/internet.h"
#include "update/ui/updateofferwindow.h"
#include "update/ui/updatewindow.h"
#include "update/updatefile.h"
#include "update/updatetransfer.h"
#include "update/version.h"
#include "widgets/programexit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// While the home window is hidden, closing one of the update windows must not end the program.
class KeepRunning
{
public:
    // Remembers the application's setting and turns quitting off; the destructor puts the
    // remembered value back.
    KeepRunning()
        : m_savedQuitOnLastWindowClosed(QApplication::quitOnLastWindowClosed())
    {
        QApplication::setQuitOnLastWindowClosed(false);
    }
    ~KeepRunning() { QApplication::setQuitOnLastWindowClosed(m_savedQuitOnLastWindowClosed); }
    // Not copyable, so the saved value is restored exactly once.
    KeepRunning(const KeepRunning &) = delete;
    KeepRunning &operator=(const KeepRunning &) = delete;

private:
    bool m_savedQuitOnLastWindowClosed;
};

namespace {
const QString CRLF = QStringLiteral("\r\n");

// Fills the offer window with the program entry and the notice text, and returns the user's reply
// once exec returns.
bool offerUpgrade(const UpdateEntries &entries)
{
    UpdateOfferWindow offer;
    offer.prepareForm(entries.program, entries.notice.text);
    offer.exec();
    return offer.userReply();
}
} // namespace

UpdateCheck::UpdateCheck(QObject *parent)
    : QObject(parent)
{}

UpdateCheck::~UpdateCheck() = default;

void UpdateCheck::run(UpdateServer server)
{
    // A second start while a check runs is ignored, so the windows and transfer are never doubled.
    if (isRunning())
        return;
    m_server = server;
    // Made before any window is shown, so closing the status window cannot end the program.
    m_keepRunning = std::make_unique<KeepRunning>();
    m_status = std::make_unique<UpdateWindow>();
    connect(m_status.get(), &UpdateWindow::cancelRequested, this, [this] {
        if (m_transfer)
            m_transfer->cancel();
    });
    m_status->showWithoutFocus();
    // The check's files go into a folder made new for it (mode 0700): a name that another user
    // put in the shared temporary folder beforehand is never written through.
    if (const QString temp = tempFolder(); !temp.isEmpty())
        m_downloads = std::make_unique<QTemporaryDir>(
            QDir(temp).filePath(QStringLiteral("ombrel-update-XXXXXX")));
    fetch(UpdateDownload::Notification, &UpdateCheck::notificationFetched);
}

QString UpdateCheck::downloadFolder() const
{
    // Empty when no folder was made or making it failed.
    return m_downloads && m_downloads->isValid() ? m_downloads->path() : QString();
}

void UpdateCheck::fetch(UpdateDownload what, void (UpdateCheck::*then)(const Outcome &outcome))
{
    // The transfer before may be the one whose end led here.
    if (m_transfer)
        m_transfer->deleteLater();
    m_transfer = new UpdateTransfer(what, m_entries, m_server, downloadFolder(), this);
    connect(m_transfer, &Job::oneOff, m_status.get(), &UpdateWindow::setOneOff);
    // then is the member that handles the outcome, such as notificationFetched for the
    // notification file.
    connect(m_transfer, &Job::finished, this, then);
    m_transfer->start();
    // Cancel stays pressed: a transfer after it stops as well.
    if (m_status->cancelled())
        m_transfer->cancel();
}

void UpdateCheck::notificationFetched(const Outcome &outcome)
{
    // A failed fetch ends the check after telling the user.
    if (!showOutcome(outcome)) {
        showInformation(QStringLiteral("Sorry, you cannot update at this time because it was not "
                                       "possible to connect to my website to look for an "
                                       "update."));
        return end();
    }
    m_status->setOneOff(QStringLiteral("Download complete, now parsing data"));
    const ReadNotification read = readNotificationFile(downloadFolder(), m_entries);
    // What was read up to a wrong line is kept for the next check as well.
    m_entries = read.entries;
    if (!showOutcome(read.outcome)) {
        showInformation(QStringLiteral("Sorry, you cannot update at this time because the "
                                       "notification file could not be correctly parsed, it may "
                                       "be broken."));
        return end();
    }
    m_status->hide();

    const Version available = m_entries.program.version;
    // The offer is made only when upgradeOffered judges the available version worth it against the
    // running one.
    if (upgradeOffered(ownVersion(), available)) {
        if (offerUpgrade(m_entries))
            return upgrade();
        return end();
    }
    // Otherwise the user is told which version is available and that nothing newer is offered.
    showInformation(QStringLiteral("Sorry, the latest version available is ")
                    + versionText(available)
                    + QStringLiteral(", and you are already using that..."));
    end();
}

void UpdateCheck::upgrade()
{
    // Nothing could vouch for the file: it is not even fetched.
    if (m_entries.program.sha256.isEmpty()) {
        showWarning(QStringLiteral("This update has no published checksum, so it cannot be "
                                   "installed safely."));
        return end();
    }
    // Shown again, since it was hidden once the notification was parsed.
    m_status->showWithoutFocus();
    m_status->setOneOff(QStringLiteral("Downloading new version of ") + AppInfo::Title);
    fetch(UpdateDownload::Installer, &UpdateCheck::installerFetched);
}

// The download folder stays when the installer is run or kept for later.
void UpdateCheck::installerFetched(const Outcome &outcome)
{
    if (!showOutcome(outcome)) {
        showInformation(QStringLiteral("Sorry, you cannot upgrade at this time because it was "
                                       "not possible to connect to my website to download the "
                                       "latest version of ")
                        + AppInfo::Title + QStringLiteral("."));
        return end();
    }
    m_status->hide();
    // The file name comes from the notification entry and is joined to the check's own download
    // folder.
    const QString installer = QDir(downloadFolder()).filePath(m_entries.program.fileName);
    // Only the very file the notification vouches for is ever run.
    if (!installerDigestMatches(installer, m_entries.program.sha256)) {
        // A mismatching file is deleted at once; end then removes the folder as well.
        QFile::remove(installer);
        showWarning(QStringLiteral("The downloaded update does not match its published "
                                   "checksum, so it has been deleted and will not be run.")
                    + CRLF + CRLF + QStringLiteral("Please try again later."));
        return end();
    }
    if (askYesNo(QStringLiteral("In order to finish the installation, you now need to run the "
                                "update/installation program on your computer.")
                     + CRLF + CRLF + QStringLiteral("Would you like to do this now?"),
                 MessageReply::Yes)) {
        if (startInstaller(installer)) {
            // Kept, because the started installer still needs its file after end resets the
            // folder.
            m_downloads->setAutoRemove(false);
            // The program exits for the installer; end still releases the check's state.
            exitProgram();
            return end();
        }
        showWarning(QStringLiteral("The update/installation program could not be started:") + CRLF
                    + QLatin1Char('\t') + installer);
        return end();
    }
    // Kept also when declined, so the user can run the installer later from the path shown.
    m_downloads->setAutoRemove(false);
    const QString declined = QStringLiteral("You have chosen not to perform the update at this "
                                            "time.");
    showInformation(declined + CRLF + CRLF
                    + QStringLiteral("The update file has been downloaded and placed in your "
                                     "temporary directory.")
                    + CRLF
                    + QStringLiteral("When you are ready to update, simply run the executable "
                                     "file:")
                    + CRLF + QLatin1Char('\t') + installer);
    end();
}

void UpdateCheck::end()
{
    // Deleted later, since end may run inside that transfer's finished signal.
    if (m_transfer)
        m_transfer->deleteLater();
    m_transfer = nullptr;
    m_downloads.reset(); // removed with its files, unless the installer stays in it
    // The window goes before the guard, so its closing happens while quitting is still off.
    m_status.reset();
    m_keepRunning.reset();
    emit finished();
}

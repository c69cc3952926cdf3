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
    offer.prepareForm(entries.program.versionMajor, entries.program.versionMinor,
                      entries.program.lastModified, entries.notice.actionText);
    offer.exec();
    return offer.userReply();
}

// Downloads the installer, checks its digest and runs it or says where it is.
void upgrade(UpdateWindow &status, int button, int shift)
{
    status.showWithoutFocus();
    status.setOneOff(QStringLiteral("Downloading new version of ") + AppInfo::Title);
    if (!fetchUpdateFile(1, button, shift, status)) {
        showInformation(QStringLiteral("Sorry, you cannot upgrade at this time because it was "
                                       "not possible to connect to my website to download the "
                                       "latest version of ")
                        + AppInfo::Title + QStringLiteral("."));
        return;
    }
    status.hide();
    const UpdateObject &program = currentUpdateEntries().program;
    const QString installer = QDir(tempFolder()).filePath(program.updateFile);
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
            exitProgram();
            return;
        }
        showWarning(QStringLiteral("The update/installation program could not be started:") + CRLF
                    + QLatin1Char('\t') + installer);
        return;
    }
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
} // namespace

void checkForUpdate(int button, int shift)
{
    KeepRunning keepRunning;
    updateCancelled = false;
    UpdateWindow status;
    status.showWithoutFocus();

    if (!fetchUpdateFile(0, button, shift, status)) {
        showInformation(QStringLiteral("Sorry, you cannot update at this time because it was not "
                                       "possible to connect to my website to look for an "
                                       "update."));
        return;
    }
    status.setOneOff(QStringLiteral("Download complete, now parsing data"));
    if (!parseNotificationFile()) {
        showInformation(QStringLiteral("Sorry, you cannot update at this time because the "
                                       "notification file could not be correctly parsed, it may "
                                       "be broken."));
        return;
    }
    status.hide();

    const UpdateObject &program = currentUpdateEntries().program;
    const Version available{program.versionMajor, program.versionMinor};
    if (upgradeOffered(ownVersion(), available)) {
        if (offerUpgrade(currentUpdateEntries()))
            upgrade(status, button, shift);
        return;
    }
    showInformation(QStringLiteral("Sorry, the latest version available is ")
                    + versionText(available)
                    + QStringLiteral(", and you are already using that..."));
}

#include "update/ui/updatecheck.h"

#include "platform/appinfo.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "shell/startup.h"
#include "update/installer.h"
#include "update/internet.h"
#include "update/ui/updatewindow.h"
#include "update/ui/updateofferwindow.h"
#include "update/updatefile.h"
#include "update/version.h"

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

bool OfferUpgrade(const UpdateEntries &entries)
{
    UpdateOfferWindow offer;
    offer.Form_Prepare(entries.Program.VersionMajor, entries.Program.VersionMinor,
                       entries.Program.LastModified, entries.Notice.ActionText);
    offer.exec();
    return offer.UserReply();
}

// Downloads the installer, checks its digest and runs it or says where it is.
void Upgrade(UpdateWindow &status, int button, int shift)
{
    status.ShowWithoutFocus();
    status.SetOneOff(QStringLiteral("Downloading new version of ") + AppInfo::Title);
    if (!FetchUpdateFile(1, button, shift, status)) {
        ShowInformation(QStringLiteral("Sorry, you cannot upgrade at this time because it was "
                                       "not possible to connect to my website to download the "
                                       "latest version of ")
                        + AppInfo::Title + QStringLiteral("."));
        return;
    }
    status.hide();
    const UpdateObject &program = CurrentUpdateEntries().Program;
    const QString installer = QDir(TempFolder()).filePath(program.UpdateFile);
    // Only the very file the notification vouches for is ever run.
    if (!InstallerDigestMatches(installer, program.Sha256)) {
        QFile::remove(installer);
        ShowWarning(QStringLiteral("The downloaded update does not match its published "
                                   "checksum, so it has been deleted and will not be run.")
                    + CRLF + CRLF + QStringLiteral("Please try again later."));
        return;
    }
    if (AskYesNo(QStringLiteral("In order to finish the installation, you now need to run the "
                                "update/installation program on your computer.")
                     + CRLF + CRLF + QStringLiteral("Would you like to do this now?"),
                 MessageReply::Yes)) {
        if (StartInstaller(installer)) {
            ExitProgram();
            return;
        }
        ShowWarning(QStringLiteral("The update/installation program could not be started:") + CRLF
                    + QLatin1Char('\t') + installer);
        return;
    }
    const QString declined = QStringLiteral("You have chosen not to perform the update at this "
                                            "time.");
    ShowInformation(declined + CRLF + CRLF
                    + QStringLiteral("The update file has been downloaded and placed in your "
                                     "temporary directory.")
                    + CRLF
                    + QStringLiteral("When you are ready to update, simply run the executable "
                                     "file:")
                    + CRLF + QLatin1Char('\t') + installer);
}
} // namespace

void CheckForUpdate(int button, int shift)
{
    KeepRunning keepRunning;
    UpdateCancelled = false;
    UpdateWindow status;
    status.ShowWithoutFocus();

    if (!FetchUpdateFile(0, button, shift, status)) {
        ShowInformation(QStringLiteral("Sorry, you cannot update at this time because it was not "
                                       "possible to connect to my website to look for an "
                                       "update."));
        return;
    }
    status.SetOneOff(QStringLiteral("Download complete, now parsing data"));
    if (!ParseNotificationFile()) {
        ShowInformation(QStringLiteral("Sorry, you cannot update at this time because the "
                                       "notification file could not be correctly parsed, it may "
                                       "be broken."));
        return;
    }
    status.hide();

    const UpdateObject &program = CurrentUpdateEntries().Program;
    const Version available{program.VersionMajor, program.VersionMinor};
    if (UpgradeOffered(OwnVersion(), available)) {
        if (OfferUpgrade(CurrentUpdateEntries()))
            Upgrade(status, button, shift);
        return;
    }
    ShowInformation(QStringLiteral("Sorry, the latest version available is ")
                    + VersionText(available)
                    + QStringLiteral(", and you are already using that..."));
}

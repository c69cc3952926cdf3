#include "shell/startup.h"

#include "platform/helptopics.h"
#include "platform/messages.h"
#include "shell/navigation.h"
#include "platform/support.h"
#include "widgets/helpwindow.h"
#include "widgets/messageboxes.h"
#include "widgets/systemdialogs.h"

#include <QApplication>
#include <QWidget>

#include <cerrno>
#include <exception>

namespace Initialise {

QString StartupErrorText(const QString &description, int code, int systemError,
                         const QString &source)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("An uncaught error occurred within Ombrel (this means the problem was "
                          "not picked up on earlier, perhaps when it should have been).")
           + crlf + crlf + QStringLiteral("\tError:\t") + description + crlf
           + QStringLiteral("\tCode:\t") + QString::number(code) + crlf
           + QStringLiteral("\tP-DLL:\t") + QString::number(systemError) + crlf
           + QStringLiteral("\tSource:\t") + source + crlf + crlf
           + QStringLiteral("Sorry, Ombrel must now quit.");
}

void ReportStartupError(const QString &description, int code, const QString &source)
{
    ShowMessage({QStringLiteral("Ombrel - Decentralised Error Catch"),
                 StartupErrorText(description, code, errno, source), MessageIcon::Critical});
    ExitProgram();
}

void InstallWindowLayer()
{
    static QtMessages messages;
    static QtDialogs dialogs;
    InstallMessages(&messages);
    InstallDialogs(&dialogs);
    InstallHelpViewer(ShowHelpWindow);
}

bool Main(const std::function<void()> &loadLanguages)
{
    InitialiseResourceFolder();

    try {
        loadLanguages();
        if (!OpenWindow(WindowRole::Activity)) {
            ReportStartupError(QStringLiteral("The activity window could not be loaded."), 1,
                               AppInfo::Title);
            return false;
        }
    } catch (const std::exception &error) {
        ReportStartupError(QString::fromLocal8Bit(error.what()), 1, AppInfo::Title);
        return false;
    }
    return true;
}
} // namespace Initialise

void ExitProgram()
{
    if (Initialise::Exiting == -1)
        return;
    Initialise::Exiting = -1;
    // Most recently opened first: top-level widgets are listed in creation order.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if ((*it)->isVisible())
            (*it)->close();
    }
    QCoreApplication::exit(0);
}

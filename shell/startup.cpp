/*
 * Runs the program's start-up: puts message boxes, dialogs and help on screen, clears leftovers of
 * earlier runs, loads the languages and opens the home window. A failing step shows a critical
 * report and ends the program. runWindows builds the document and window flow, routes files handed
 * over by another copy to the flow, and then runs the event loop.
 */
#include "shell/startup.h"

#include "engine/languages.h"
#include "platform/helptopics.h"
#include "platform/leftovers.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "shell/singleinstance.h"
#include "shell/windowflow.h"
#include "store/calendardocument.h"
#include "store/stagingfolder.h"
#include "widgets/helpwindow.h"
#include "widgets/messageboxes.h"
#include "widgets/programexit.h"
#include "widgets/systemdialogs.h"

#include <QApplication>
#include <QWidget>

#include <cerrno>
#include <exception>

namespace Initialise {

QString startupErrorText(const QString &description, int code, int systemError,
                         const QString &source)
{
    const QString crlf = QStringLiteral("\r\n");
    // The report is one text with CRLF line breaks and tab-separated labels and values, shown in a
    // single message box.
    return QStringLiteral("An uncaught error occurred within Ombrel (this means the problem was "
                          "not picked up on earlier, perhaps when it should have been).")
           + crlf + crlf + QStringLiteral("\tError:\t") + description + crlf
           + QStringLiteral("\tCode:\t") + QString::number(code) + crlf
           + QStringLiteral("\tP-DLL:\t") + QString::number(systemError) + crlf
           + QStringLiteral("\tSource:\t") + source + crlf + crlf
           + QStringLiteral("Sorry, Ombrel must now quit.");
}

void reportStartupError(const QString &description, int code, const QString &source)
{
    // systemError is whatever errno holds at the moment of the report.
    showMessage({QStringLiteral("Ombrel - Decentralised Error Catch"),
                 startupErrorText(description, code, errno, source), MessageIcon::Critical});
    exitProgram();
}

void installWindowLayer()
{
    // Static so they outlive this function: only their addresses are installed, and those must
    // stay valid for the whole run.
    static QtMessages messages;
    static QtDialogs dialogs;
    installMessages(&messages);
    installDialogs(&dialogs);
    installHelpViewer(showHelpWindow);
    installHelpKey();
}

bool main(const std::function<void()> &loadLanguages, const std::function<bool()> &openHome)
{
    // The resource folder must exist before the staging folders left inside it can be removed.
    initialiseResourceFolder();
    // Unpacks that a killed or crashed run left half-way.
    removeAbandonedStagingFolders(resourceFolder());
    removeAbandonedTemporaryFiles();

    // Only the language load and the home window are guarded; an exception from the clean-up above
    // is not caught here.
    try {
        loadLanguages();
        if (!openHome()) {
            reportStartupError(QStringLiteral("The activity window could not be loaded."), 1,
                               AppInfo::Title);
            return false;
        }
    } catch (const std::exception &error) {
        // what() gives bytes in the local 8-bit encoding, converted here for the message box.
        reportStartupError(QString::fromLocal8Bit(error.what()), 1, AppInfo::Title);
        return false;
    }
    return true;
}
int runWindows(const std::function<void()> &afterStart, const QString &file,
               SingleInstance *instance)
{
    installWindowLayer();
    CalendarDocument document;
    WindowFlow flow(document);
    // Without an instance, files sent by other copies are never opened; the connection is made
    // before the event loop starts, so no request is lost.
    if (instance)
        QObject::connect(instance, &SingleInstance::requested, &flow, &WindowFlow::openFile);
    // Captures flow and file by reference; main calls it before runWindows returns, while both
    // still exist.
    const auto openHome = [&flow, &file] {
        flow.open(WindowRole::Activity);
        if (!file.isEmpty())
            flow.openFile(file);
        // Failures here show up as exceptions, which main catches and reports.
        return true;
    };
    // 1 becomes the process exit code.
    if (!main(initLanguages, openHome))
        return 1;
    // Runs before exec, so the event loop has not yet started when afterStart is called.
    if (afterStart)
        afterStart();
    return QApplication::exec();
}
} // namespace Initialise

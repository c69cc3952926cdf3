#include "engine/languages.h"
#include "platform/navigation.h"
#include "print/ui/paperstep.h"
#include "print/ui/printstep.h"
#include "shell/commandline.h"
#include "shell/homewindow.h"
#include "shell/startup.h"
#include "store/ui/managewindow.h"
#include "update/ui/updatecheck.h"
#include "wizard/designerwindow.h"
#include "wizard/namestep.h"
#include "wizard/picturestep.h"

#include <QApplication>

namespace {
// A new window of its kind for the role, deleted when it closes, started by its own opener.
template<typename Window> void wire(WindowRole role, void (Window::*open)())
{
    installWindowOpener(role, [open] {
        auto *window = new Window;
        window->setAttribute(Qt::WA_DeleteOnClose);
        (window->*open)();
    });
}

// Which window serves each role of the program's flow.
void wireWindows()
{
    wire(WindowRole::Activity, &HomeWindow::prepareAndShow);
    wire(WindowRole::Naming, &NameStep::load);
    wire(WindowRole::PaperSize, &PaperStep::load);
    wire(WindowRole::Designer, &DesignerWindow::prepare);
    wire(WindowRole::Association, &PictureStep::openStep);
    wire(WindowRole::PrintStep, &PrintStep::openStep);
    wire(WindowRole::Management, &ManageWindow::openChosenCalendar);
    installUpdateCheck(checkForUpdate);
}

void loadLanguages()
{
    initLanguages();
}
} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (isCommandLine(arguments)) {
        // The command line needs no display; fonts and images still come from Qt Gui.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        loadLanguages();
        return runCommandLine(arguments);
    }
    QApplication application(argc, argv);
    Initialise::installWindowLayer();
    wireWindows();
    if (!Initialise::main(loadLanguages))
        return 1;
    return application.exec();
}

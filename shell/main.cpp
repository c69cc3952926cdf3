#include "shell/commandline.h"
#include "shell/navigation.h"
#include "shell/homewindow.h"
#include "shell/startup.h"
#include "engine/languages.h"
#include "print/ui/paperstep.h"
#include "print/ui/printstep.h"
#include "store/ui/managewindow.h"
#include "update/ui/updatecheck.h"
#include "wizard/picturestep.h"
#include "wizard/namestep.h"
#include "wizard/designerwindow.h"

#include <QApplication>

namespace {
// A new window of its kind for the role, deleted when it closes, started by its own opener.
template<typename Window> void Wire(WindowRole role, void (Window::*open)())
{
    InstallWindowOpener(role, [open] {
        auto *window = new Window;
        window->setAttribute(Qt::WA_DeleteOnClose);
        (window->*open)();
    });
}

// Which window serves each role of the program's flow.
void WireWindows()
{
    Wire(WindowRole::Activity, &HomeWindow::PrepareAndShow);
    Wire(WindowRole::Naming, &NameStep::Load);
    Wire(WindowRole::PaperSize, &PaperStep::Load);
    Wire(WindowRole::Designer, &DesignerWindow::Prepare);
    Wire(WindowRole::Association, &PictureStep::Open);
    Wire(WindowRole::PrintStep, &PrintStep::Open);
    Wire(WindowRole::Management, &ManageWindow::OpenChosenCalendar);
    InstallUpdateCheck(CheckForUpdate);
}

void LoadLanguages()
{
    InitLanguages();
}
} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (IsCommandLine(arguments)) {
        // The command line needs no display; fonts and images still come from Qt Gui.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        LoadLanguages();
        return RunCommandLine(arguments);
    }
    QApplication application(argc, argv);
    Initialise::InstallWindowLayer();
    WireWindows();
    if (!Initialise::Main(LoadLanguages))
        return 1;
    return application.exec();
}

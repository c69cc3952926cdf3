#include "app/cli/commandline.h"
#include "app/navigation.h"
#include "app/ui/frmActivity.h"
#include "app/ui/initialise.h"
#include "engine/languages.h"
#include "print/ui/frmPaperSize.h"
#include "print/ui/frmPrint.h"
#include "store/ui/frmManage.h"
#include "update/ui/updatecheck.h"
#include "wizard/frmAssoc.h"
#include "wizard/frmNameCal.h"
#include "wizard/frmSetup.h"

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
    Wire(WindowRole::Activity, &frmActivity::PrepareAndShow);
    Wire(WindowRole::Naming, &frmNameCal::Load);
    Wire(WindowRole::PaperSize, &frmPaperSize::Load);
    Wire(WindowRole::Designer, &frmSetup::Prepare);
    Wire(WindowRole::Association, &frmAssoc::Open);
    Wire(WindowRole::PrintStep, &frmPrint::Open);
    Wire(WindowRole::Management, &frmManage::OpenChosenCalendar);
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

#include "app/cli/commandline.h"
#include "app/navigation.h"
#include "app/ui/frmActivity.h"
#include "app/ui/initialise.h"
#include "engine/languages.h"
#include "print/ui/frmPaperSize.h"
#include "store/catalogue.h"
#include "store/ui/frmManage.h"

#include <QApplication>

namespace {
// Which window serves each role of the program's flow.
void WireWindows()
{
    InstallWindowOpener(WindowRole::Activity, [] {
        auto *home = new frmActivity;
        home->setAttribute(Qt::WA_DeleteOnClose);
        home->Prepare();
        home->show();
    });
    InstallWindowOpener(WindowRole::PaperSize, [] {
        auto *window = new frmPaperSize;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->Load();
    });
    InstallWindowOpener(WindowRole::Management, [] {
        auto *window = new frmManage;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->Open(ChosenCalendarName);
    });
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

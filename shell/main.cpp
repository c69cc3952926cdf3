#include "engine/languages.h"
#include "platform/allocator.h"
#include "shell/commandline.h"
#include "shell/singleinstance.h"
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    keepFreedMemoryForReuse();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (isCommandLine(arguments)) {
        // The command line needs no display; fonts and images still come from Qt Gui.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        initLanguages();
        return runCommandLine(arguments);
    }
    QApplication application(argc, argv);
    const QString file = fileToOpen(arguments);
    // One copy of the windows per user: a later start hands its file to the running one.
    SingleInstance instance;
    if (instance.handOverOrListen(file))
        return 0;
    return Initialise::runWindows({}, file, &instance);
}

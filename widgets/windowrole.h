#pragma once

#include <QMetaType>

// The windows of the program's flow. A window that is done asks for the next one by its role
// (its handOver signal); the shell's WindowFlow opens the window that serves the role.
enum class WindowRole {
    Activity,    // home
    Naming,      // step one
    PaperSize,   // step two
    Designer,    // step three
    Association, // step four
    PrintStep,   // step five
};
Q_DECLARE_METATYPE(WindowRole)

#pragma once

#include "wizard/sharedwindows.h"

#include <QCoreApplication>

// The preview and picture chooser the windows under test share: one for the whole test program,
// as the program has one for its whole run. Deleted as the application object goes, while
// windows can still be deleted.
inline SharedWindows &testWindows()
{
    static SharedWindows *windows = nullptr;
    if (!windows) {
        windows = new SharedWindows;
        qAddPostRoutine([] { delete std::exchange(windows, nullptr); });
    }
    return *windows;
}

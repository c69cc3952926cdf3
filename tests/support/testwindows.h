#pragma once

#include "wizard/previewwindow.h"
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

// The loaded preview (made for an A4 portrait page when none is).
inline PreviewWindow &loadedPreview()
{
    return testWindows().preview(QSizeF(210, 297));
}

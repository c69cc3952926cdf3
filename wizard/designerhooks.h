#pragma once

#include <functional>

class frmSetup;

// The designer's two modeless style dialogs live in their own files and install these at
// start-up, so the designer builds and runs without them. An empty slot means the dialog is
// not available: its button then does nothing.
struct DesignerDialogs {
    // Loads the text style dialog, sets it up for text 1 to 5 (year title, day names, day
    // numbers, holidays, moon phases) and shows it without waiting.
    std::function<void(frmSetup &designer, int text)> OpenTextStyle;
    // Loads the grid style and language dialog, prepares it and shows it without waiting.
    std::function<void(frmSetup &designer)> OpenGridStyle;
    // Closes both dialogs where they are open.
    std::function<void()> CloseStyleDialogs;
};

// The slots of the run.
DesignerDialogs &DesignerHooks();

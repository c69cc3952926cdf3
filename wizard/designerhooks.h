#pragma once

#include <functional>

class DesignerWindow;

// The designer's two modeless style dialogs, reached through these slots (the real dialogs by
// default; tests may put others in). An empty slot means the dialog is
// not available: its button then does nothing.
struct DesignerDialogs {
    // Loads the text style dialog, sets it up for text 1 to 5 (year title, day names, day
    // numbers, holidays, moon phases) and shows it without waiting.
    std::function<void(DesignerWindow &designer, int text)> openTextStyle;
    // Loads the grid style and language dialog, prepares it and shows it without waiting.
    std::function<void(DesignerWindow &designer)> openGridStyle;
    // Closes both dialogs where they are open.
    std::function<void()> closeStyleDialogs;
};

// The real text style and grid style dialogs, owned by the designer that opens them.
DesignerDialogs styleDialogs();

// The slots of the run.
DesignerDialogs &designerHooks();

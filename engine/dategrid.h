#pragma once

#include "engine/monthlayout.h"
#include "platform/outcome.h"
#include "store/calendar.h"

class DrawingTarget;

// A calendar's date grid (its DateGridObject): a laid-out month drawn in millimetres inside the
// grid's rectangle on any drawing target.

// The resolution the grid's pen widths are given in: the screen's.
constexpr double ScreenDpi = 96;

struct GridOptions {
    bool selectionMark = false; // the designer's mark of the selected grid
    bool deviceText = false;    // texts at device level (printing "using GDI", gdiMode 1)
};

// What a drawing of the grid tells its caller.
struct GridDrawing {
    // The smallest size (mm) the designer lets the grid be resized to.
    float minWidth = 0;
    float minHeight = 0;
    // Printer dots per inch over the screen's; 1 on the screen.
    double resolutionFactor = 1;
    // A warning for a printer that reports no resolution (300 dpi is then assumed).
    Outcome outcome;
};

GridDrawing drawGrid(const Calendar &calendar, const MonthLayout &layout, DrawingTarget &target,
                     GridOptions options = {});

#pragma once

#include "store/calendar.h"

// The paper step's working values, travelling beside the calendar records.
// Loading a definition copies the header's page members into them.
struct PageSetup {
    float pageWidth = 210;  // millimetres
    float pageHeight = 297; // millimetres
    PaperSize paperSize = PaperSize::A4;
    Orientation pageOrientation = Orientation::Portrait;
    bool printRotated = false; // the printer is switched to landscape
    bool operator==(const PageSetup &) const = default;
};

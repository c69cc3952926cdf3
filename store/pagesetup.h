#pragma once

#include <QtGlobal>

// The paper step's working values, travelling beside the calendar records.
// Loading a definition copies the header's page members into them.
struct PageSetup {
    float pageWidth = 210;  // millimetres
    float pageHeight = 297; // millimetres
    qint16 paperSizeCode = 9;
    qint16 pageOrientation = 1; // 1 portrait, 2 landscape
    qint16 printRotated = 0;    // -1: the printer is switched to landscape
    bool operator==(const PageSetup &) const = default;
};

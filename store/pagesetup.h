#pragma once

#include <QtGlobal>

// The paper step's working values, travelling beside the calendar records.
// Loading a definition copies the header's page members into them.
struct PageSetup {
    float PageWidth = 210;  // millimetres
    float PageHeight = 297; // millimetres
    qint16 PaperSizeCode = 9;
    qint16 PageOrientation = 1; // 1 portrait, 2 landscape
    qint16 PrintRotated = 0;    // -1: the printer is switched to landscape
    bool operator==(const PageSetup &) const = default;
};

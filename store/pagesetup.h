#pragma once

#include "store/calendar.h"

#include <QSizeF>

// A calendar's page as the paper step and the printer work with it. The header stores it (in
// whole millimetres); the page values of a calendar are always derived from there (pageOf).
struct PageSetup {
    float pageWidth = 210;  // millimetres
    float pageHeight = 297; // millimetres
    PaperSize paperSize = PaperSize::A4;
    Orientation pageOrientation = Orientation::Portrait;
    bool printRotated = false; // the printer is switched to landscape
    bool operator==(const PageSetup &) const = default;
};

// The calendar page in millimetres for a paper and orientation: any paper but A4 is A5, any
// orientation but portrait landscape.
QSizeF pageSizeFor(PaperSize paper, Orientation orientation);
// That page, not turned for any printer.
PageSetup pageSetupFor(PaperSize paper, Orientation orientation);

// The page values a header stores.
PageSetup pageOf(const CalendarHeader &header);
// Writes the page into the header, its sizes in whole millimetres.
void storePage(CalendarHeader &header, const PageSetup &page);

// Whole millimetres as stored in the calendar: nearest, halves to the even neighbour
// (148.5 -> 148).
qint16 wholeMillimetres(float millimetres);

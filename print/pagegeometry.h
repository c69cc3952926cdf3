#pragma once

#include "store/calendar.h"
#include "store/pagesetup.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSizeF>

class Printer;

// A calendar's page against a printer's paper (the PageSetup: page size in millimetres, paper,
// orientation, and whether printing turns the printer to landscape).

constexpr QColor ExampleFits = QColorConstants::Blue;
constexpr QColor ExampleTooBig = QColorConstants::Red;

// Sets PrintRotated from the printer's paper and the page: an A4 landscape page, and an A5
// portrait page on A4 paper (it takes the left half of the turned sheet), are printed with the
// printer turned to landscape; nothing is turned on papers other than A4 and A5.
void updatePrintRotation(PageSetup &page, const Printer &printer);

// The example of step two and the print step, in screen pixels (96 dpi) inside a picture of
// the given inner size: where the paper and the page box lie and whether the page fits.
struct PaperExample {
    QRect paper;
    QRect pageBox;
    bool fits = true;
    bool operator==(const PaperExample &) const = default;
};
// printerPaperMm: the printer's paper as it reports it (portrait); rotated exchanges its sides.
PaperExample layOutPaperExample(QSize inner, QSizeF printerPaperMm, bool rotated, QSizeF pageMm);

// Sets PageWidth and PageHeight from the paper code and orientation, draws the example of the
// page on the printer's paper into picture (cleared first) and returns the outline colour:
// ExampleFits or ExampleTooBig.
QColor drawPaperExample(QImage &picture, PageSetup &page, const Printer &printer);

// The printer's printable area on the calendar's page, in mm from the page's top-left corner:
// the driver's offset and extent, turned with the page when it prints rotated. The designer
// outlines it.
QRectF printableAreaOnPage(const Printer &printer, const PageSetup &page);

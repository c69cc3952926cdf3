#pragma once

#include "store/pagesetup.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class Printer;
struct Calendar;

// How a calendar's page lies on the printer's sheet: from the sheet's corner, one to one, as
// the designer, the PDF files and the page images put it; or, when the user asks for it on a
// page larger than the paper, shrunk to the paper and centred on it.
struct PagePlacement {
    double scale = 1; // 1: one to one
    QPointF offsetMm; // the page's top-left corner on the sheet
    bool operator==(const PagePlacement &) const = default;
};

// A page of that size (mm) lies on that sheet (mm) without being cut; half a millimetre is
// allowed for pages stored in whole millimetres.
bool pageFitsSheet(QSizeF pageMm, QSizeF sheetMm);
// The uniform scale that brings the page onto the sheet; 1 when it fits.
double scaleToFit(QSizeF pageMm, QSizeF sheetMm);
// The printer's paper as the page is printed on it (mm): turned when the page prints rotated.
QSizeF sheetSizeFor(const Printer &printer, const PageSetup &page);
PagePlacement placePage(QSizeF pageMm, QSizeF sheetMm, bool shrinkToFit);

// Empty when the page fits the printer's paper; else what would be cut off, for the print
// step and the command line: "The page (297 × 210 mm) is larger than the Letter (8½ × 11 inch)
// paper in the printer: about 81 mm at its right edge would be cut off."
QString pageCutText(const PageSetup &page, const Printer &printer);

// One sentence for each edge of the page where the picture or the date grid reach beyond the
// area the printer can print: "About 6 mm at the right edge lies outside the area this printer
// can print." Edges are the page's own, as it is designed.
QStringList unprintableEdgeWarnings(const Calendar &calendar, const PageSetup &page,
                                    const Printer &printer, bool shrinkToFit);

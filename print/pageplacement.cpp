/*
 * Works out how a calendar's page lies on the printer's sheet and puts whatever does not fit into
 * words. pageFitsSheet decides fit with half a millimetre of slack; scaleToFit and placePage
 * shrink and centre the page only when asked; sheetSizeFor turns the paper when the page prints
 * rotated. pageCutText reports how far the page overruns the sheet. unprintableEdgeWarnings maps
 * the picture and grid through the same placement onto the sheet and compares them with the
 * printable area, edge by edge.
 */
#include "print/pageplacement.h"

#include "print/pagegeometry.h"
#include "print/printer.h"
#include "store/calendar.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {
// Example: a 210.4 mm page fits a 210 mm sheet; a 210.6 mm page does not.
constexpr double FitToleranceMm = 0.5;
// Less than this beyond an edge is drawing noise, not a part of the design that is lost.
constexpr double LostToleranceMm = 0.05;

QString wholeMm(double millimetres)
{
    // Never below 1, so an overrun just past the tolerance is still reported as about 1 mm, not 0.
    return QString::number(std::max(1.0, std::round(millimetres)));
}

QString sizeText(QSizeF mm)
{
    // QString::number keeps up to six significant digits, so whole-millimetre sizes print without
    // decimals.
    return QString::number(mm.width()) + QStringLiteral(" × ") + QString::number(mm.height())
           + QStringLiteral(" mm");
}

// The part of the page the design covers: the picture's and the grid's areas, where placed.
QRectF designArea(const Calendar &calendar)
{
    QRectF area;
    const PictureObject &picture = calendar.picture;
    // A negative left marks an object that is not placed; such objects, and empty ones, add
    // nothing, and with neither one the area stays empty.
    if (picture.left >= 0 && picture.width > 0 && picture.height > 0)
        area = QRectF(picture.left, picture.top, picture.width, picture.height);
    const DateGridObject &grid = calendar.grid;
    if (grid.left >= 0 && grid.width > 0 && grid.height > 0)
        area = area.united(QRectF(grid.left, grid.top, grid.width, grid.height));
    return area;
}
} // namespace

bool pageFitsSheet(QSizeF pageMm, QSizeF sheetMm)
{
    return pageMm.width() <= sheetMm.width() + FitToleranceMm
           && pageMm.height() <= sheetMm.height() + FitToleranceMm;
}

double scaleToFit(QSizeF pageMm, QSizeF sheetMm)
{
    // The empty-page guard keeps the division below from dividing by zero.
    if (pageFitsSheet(pageMm, sheetMm) || pageMm.isEmpty())
        return 1;
    // The smaller ratio makes both sides fit. Example: a 297 × 420 page on a 210 × 297 sheet gives
    // min(0.707, 0.707), about 0.707.
    return std::min(sheetMm.width() / pageMm.width(), sheetMm.height() / pageMm.height());
}

QSizeF sheetSizeFor(const Printer &printer, const PageSetup &page)
{
    const QSizeF paper = printer.paperSizeMm();
    return page.printRotated ? paper.transposed() : paper;
}

PagePlacement placePage(QSizeF pageMm, QSizeF sheetMm, bool shrinkToFit)
{
    // The default is scale 1 at the sheet's corner; the page moves only when shrinking is asked
    // for and the page is too big.
    if (!shrinkToFit || pageFitsSheet(pageMm, sheetMm))
        return {};
    const double scale = scaleToFit(pageMm, sheetMm);
    // The leftover width and height are split evenly. Example: a 300 × 300 page on a 210 × 297
    // sheet gives scale 0.7, a 210 × 210 page and an offset of (0, 43.5).
    return {scale, QPointF((sheetMm.width() - pageMm.width() * scale) / 2,
                           (sheetMm.height() - pageMm.height() * scale) / 2)};
}

QString pageCutText(const PageSetup &page, const Printer &printer)
{
    // Uses the stored page size, not one worked out again from the paper code.
    const QSizeF pageMm(page.pageWidth, page.pageHeight);
    const QSizeF sheet = sheetSizeFor(printer, page);
    if (pageFitsSheet(pageMm, sheet))
        return {};
    QStringList edges;
    // Each edge is tested with the same tolerance as pageFitsSheet, so a page that fails that test
    // names at least one edge. Example: 297 mm on Letter's 215.9 mm gives 81.1, shown as 81.
    if (pageMm.width() > sheet.width() + FitToleranceMm)
        edges.append(wholeMm(pageMm.width() - sheet.width())
                     + QStringLiteral(" mm at its right edge"));
    if (pageMm.height() > sheet.height() + FitToleranceMm)
        edges.append(wholeMm(pageMm.height() - sheet.height())
                     + QStringLiteral(" mm at its bottom edge"));
    return QStringLiteral("The page (") + sizeText(pageMm) + QStringLiteral(") is larger than the ")
           + paperDescription(printer) + QStringLiteral(" paper in the printer: about ")
           + edges.join(QStringLiteral(" and ")) + QStringLiteral(" would be cut off.");
}

QStringList unprintableEdgeWarnings(const Calendar &calendar, const PageSetup &page,
                                    const Printer &printer, bool shrinkToFit)
{
    // A design with nothing placed has no edge to report.
    const QRectF design = designArea(calendar);
    if (design.isEmpty())
        return {};
    const QSizeF pageMm(page.pageWidth, page.pageHeight);
    const PagePlacement placement = placePage(pageMm, sheetSizeFor(printer, page), shrinkToFit);
    // The printable area on the sheet, turned as the page is.
    const QRectF reach = printableAreaOnPage(printer, page);
    // The design is mapped the same way placePage puts the page: scaled from the page's corner,
    // then shifted by the offset.
    const QRectF onSheet(placement.offsetMm + design.topLeft() * placement.scale,
                         design.size() * placement.scale);
    // For right and bottom the subtraction is reversed, so for all four edges a positive value
    // means the design passes beyond the printable area.
    const struct {
        double lost;
        const char *edge;
    } edges[] = {
        {reach.left() - onSheet.left(), "left"},
        {onSheet.right() - reach.right(), "right"},
        {reach.top() - onSheet.top(), "top"},
        {onSheet.bottom() - reach.bottom(), "bottom"},
    };
    QStringList warnings;
    for (const auto &[lost, edge] : edges) {
        // Up to 0.05 mm is ignored; a larger overrun is reported rounded by wholeMm, so as at
        // least 1 mm.
        if (lost > LostToleranceMm)
            warnings.append(
                QStringLiteral("About ") + wholeMm(lost) + QStringLiteral(" mm at the ")
                + QLatin1String(edge)
                + QStringLiteral(" edge lies outside the area this printer can print."));
    }
    return warnings;
}

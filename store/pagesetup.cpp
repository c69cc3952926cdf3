/*
 * Converts between a paper choice, the millimetre page values the printing side uses, and the
 * header fields that hold them. pageSetupFor builds page values from paper and orientation through
 * pageSizeFor. pageOf and storePage copy those values out of and into a header, and storePage
 * rounds the sizes to whole millimetres with wholeMillimetres.
 */
#include "store/pagesetup.h"

#include <cmath>

QSizeF pageSizeFor(PaperSize paper, Orientation orientation)
{
    // A5 is 148.5 mm wide here, but storePage stores it as 148, so pageOf after storePage gives
    // 148, not 148.5.
    const QSizeF portrait = paper == PaperSize::A4 ? QSizeF(210, 297) : QSizeF(148.5, 210);
    return orientation == Orientation::Portrait ? portrait : portrait.transposed();
}

PageSetup pageSetupFor(PaperSize paper, Orientation orientation)
{
    const QSizeF size = pageSizeFor(paper, orientation);
    PageSetup page;
    page.pageWidth = float(size.width());
    page.pageHeight = float(size.height());
    page.paperSize = paper;
    page.pageOrientation = orientation;
    return page;
}

PageSetup pageOf(const CalendarHeader &header)
{
    PageSetup page;
    page.pageWidth = header.pageWidthMm;
    page.pageHeight = header.pageHeightMm;
    page.printRotated = bool(header.printLandscape);
    page.paperSize = header.paperSize;
    page.pageOrientation = header.orientation;
    return page;
}

void storePage(CalendarHeader &header, const PageSetup &page)
{
    header.pageWidthMm = wholeMillimetres(page.pageWidth);
    header.pageHeightMm = wholeMillimetres(page.pageHeight);
    header.paperSize = page.paperSize;
    header.orientation = page.pageOrientation;
    header.printLandscape = page.printRotated;
}

qint16 wholeMillimetres(float millimetres)
{
    const double below = std::floor(millimetres);
    const double fraction = millimetres - below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2) != 0))
        return qint16(below + 1);
    return qint16(below);
}

#include "print/pagegeometry.h"

#include "engine/dategrid.h"
#include "print/printer.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

double mmToScreenPixels(double millimetres)
{
    return millimetres * ScreenDpi / 25.4;
}

// The grid and the picture object both keep their area as Left, Top, Width, Height (mm).
template<typename PageObject>
void placeArea(PageObject &object, float left, float top, float width, float height)
{
    object.left = left;
    object.top = top;
    object.width = width;
    object.height = height;
}

} // namespace

QSizeF pageSizeFor(PaperSize paper, Orientation orientation)
{
    const QSizeF portrait = paper == PaperSize::A4 ? QSizeF(210, 297) : QSizeF(148.5, 210);
    return orientation == Orientation::Portrait ? portrait : portrait.transposed();
}

void updatePrintRotation(PageSetup &page, const Printer &printer)
{
    page.printRotated = false;
    const PaperSize paper = printer.paperSize();
    if (paper != PaperSize::A4 && paper != PaperSize::A5)
        return;
    if (page.paperSize == PaperSize::A4 && page.pageOrientation == Orientation::Landscape)
        page.printRotated = true;
    // An A5 portrait page takes the left half of a turned A4 sheet. On A5 paper it is left
    // upright: it fits that paper as it stands, where turning the sheet would refuse it.
    if (page.paperSize == PaperSize::A5 && page.pageOrientation == Orientation::Portrait
        && paper == PaperSize::A4)
        page.printRotated = true;
}

PaperExample layOutPaperExample(QSize inner, QSizeF printerPaperMm, bool rotated, QSizeF pageMm)
{
    QSizeF paper(std::round(mmToScreenPixels(printerPaperMm.width())),
                 std::round(mmToScreenPixels(printerPaperMm.height())));
    if (rotated)
        paper.transpose();
    const QSizeF page(mmToScreenPixels(pageMm.width()), mmToScreenPixels(pageMm.height()));
    const double f = std::max({paper.width() / inner.width(), paper.height() / inner.height(),
                               page.width() / inner.width(), page.height() / inner.height()});
    const QSize paperReduced(qRound(paper.width() / f), qRound(paper.height() / f));
    const QSizeF pageReduced = page / f;

    const bool overhangs = int(pageReduced.width()) > paperReduced.width()
                           || int(pageReduced.height()) > paperReduced.height();
    const QSizeF centred = overhangs ? pageReduced : QSizeF(paperReduced);
    const QPoint origin(int((inner.width() - centred.width()) / 2),
                        int((inner.height() - centred.height()) / 2));

    PaperExample example;
    example.paper = QRect(origin, paperReduced);
    // Reduced in one step from pixels: rounding the reduced page to whole millimetres first
    // can overshoot by almost two pixels and refuse an A4 page on A4 paper.
    example.pageBox = QRect(origin, QSize(qRound(page.width() / f), qRound(page.height() / f)));
    // One pixel of overhang is tolerated.
    example.fits = example.pageBox.width() - 1 <= paperReduced.width()
                   && example.pageBox.height() - 1 <= paperReduced.height();
    return example;
}

QColor drawPaperExample(QImage &picture, PageSetup &page, const Printer &printer)
{
    const QSizeF pageMm = pageSizeFor(page.paperSize, page.pageOrientation);
    page.pageWidth = float(pageMm.width());
    page.pageHeight = float(pageMm.height());
    const PaperExample example
        = layOutPaperExample(picture.size(), printer.paperSizeMm(), page.printRotated, pageMm);
    const QColor outline = example.fits ? ExampleFits : ExampleTooBig;

    // Fonts are sized for a 96 dpi screen.
    picture.setDotsPerMeterX(qRound(ScreenDpi / 0.0254));
    picture.setDotsPerMeterY(qRound(ScreenDpi / 0.0254));
    picture.fill(QGuiApplication::palette().color(QPalette::Button));
    QPainter painter(&picture);
    painter.fillRect(example.paper, Qt::white);
    // The white cross-hatch shows only where the page box overhangs the white paper.
    painter.setBrush(QBrush(Qt::white, Qt::DiagCrossPattern));
    QPen pen(outline, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(example.pageBox).adjusted(1, 1, -1, -1));
    if (!example.fits) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(12);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(ExampleTooBig);
        const int lineHeight = painter.fontMetrics().height();
        painter.drawText(QRect(0, 55, picture.width(), lineHeight), Qt::AlignHCenter,
                         QStringLiteral("Too big for"));
        painter.drawText(QRect(0, 75, picture.width(), lineHeight), Qt::AlignHCenter,
                         QStringLiteral("paper size"));
    }
    return outline;
}

void setDefaultGridArea(Calendar &calendar, const PageSetup &page)
{
    const float w = page.pageWidth;
    const float h = page.pageHeight;
    if (page.pageOrientation == Orientation::Portrait)
        placeArea(calendar.grid, 16, h / 2, w - 32, h / 2 - 16);
    else
        placeArea(calendar.grid, w / 2, 16, w / 2 - 16, h - 32);
}

void setDefaultPictureArea(Calendar &calendar, const PageSetup &page)
{
    const float w = page.pageWidth;
    const float h = page.pageHeight;
    if (page.pageOrientation == Orientation::Portrait)
        placeArea(calendar.picture, 16, 16, w - 32, h / 2 - 21);
    else
        placeArea(calendar.picture, 16, 16, w / 2 - 21, h - 32);
}

qint16 wholeMillimetres(float millimetres)
{
    const double below = std::floor(millimetres);
    const double fraction = millimetres - below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2) != 0))
        return qint16(below + 1);
    return qint16(below);
}

void storePageSetup(CalendarHeader &header, const PageSetup &page)
{
    header.pageWidthMm = wholeMillimetres(page.pageWidth);
    header.pageHeightMm = wholeMillimetres(page.pageHeight);
    header.paperSize = page.paperSize;
    header.orientation = page.pageOrientation;
    header.printLandscape = page.printRotated;
    header.stageReached = Stage::PaperChosen;
}

QRectF printableAreaOnPage(const Printer &printer, const PageSetup &page)
{
    const QRectF area = printer.printableAreaMm();
    // The outline spans the printable area itself: its far corner is offset + extent.
    if (page.printRotated)
        return {area.top(), area.left(), area.height(), area.width()};
    return area;
}

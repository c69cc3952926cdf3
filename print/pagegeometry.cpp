#include "print/pagegeometry.h"

#include "engine/dategrid.h"
#include "print/pageplacement.h"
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

} // namespace

void updatePrintRotation(PageSetup &page, const Printer &printer)
{
    page.printRotated = false;
    const PaperSize paper = printer.paperSize();
    if (paper == PaperSize::A4 || paper == PaperSize::A5) {
        if (page.paperSize == PaperSize::A4 && page.pageOrientation == Orientation::Landscape)
            page.printRotated = true;
        // An A5 portrait page takes the left half of a turned A4 sheet. On A5 paper it is
        // left upright: it fits that paper as it stands, where turning the sheet would refuse
        // it.
        if (page.paperSize == PaperSize::A5 && page.pageOrientation == Orientation::Portrait
            && paper == PaperSize::A4)
            page.printRotated = true;
    }
    // On any paper the sheet is turned when that makes the page fit, or, when it fits
    // neither way, shrinks it less. The page's size follows from its paper and orientation
    // (step two asks before it sets the size).
    const QSizeF pageMm = pageSizeFor(page.paperSize, page.pageOrientation);
    const QSizeF sheet = sheetSizeFor(printer, page);
    if (pageFitsSheet(pageMm, sheet))
        return;
    if (pageFitsSheet(pageMm, sheet.transposed())
        || scaleToFit(pageMm, sheet.transposed()) > scaleToFit(pageMm, sheet))
        page.printRotated = !page.printRotated;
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

QRectF printableAreaOnPage(const Printer &printer, const PageSetup &page)
{
    const QRectF area = printer.printableAreaMm();
    if (!page.printRotated)
        return area;
    // The page lies on the sheet a quarter turn anticlockwise (as CUPS turns a landscape
    // page): the page's left edge is the sheet's bottom edge, its top edge the sheet's left.
    const double bottomMargin = printer.paperSizeMm().height() - area.bottom();
    return {bottomMargin, area.left(), area.height(), area.width()};
}

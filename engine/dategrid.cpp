#include "engine/dategrid.h"

#include "engine/drawingtarget.h"
#include "engine/gridtext.h"

namespace {
bool Shown(const TextStyle &style)
{
    return bool(style.shown);
}

// Printer dots per inch over the screen's; warns about a printer that reports none.
double factorFor(const DrawingTarget &target, Outcome &outcome)
{
    if (!target.isPrinter())
        return 1;
    double dpi = target.dpiX();
    if (dpi <= 0) {
        outcome.warn(
            QStringLiteral("Unable to determine printer resolution, will assume 300dpi..."));
        dpi = 300;
    }
    return dpi / ScreenDpi;
}

// Patterned lines stay one device pixel wide on the printer; solid ones keep their
// on-screen width.
void setPen(DrawingTarget &target, const LineStyle &line, double factor)
{
    target.setDrawWidth(factor != 1 && line.pattern != LinePattern::Solid ? 1
                                                                          : line.width * factor);
    target.setDrawStyle(line.pattern);
}

double rowWidth(const DrawingTarget &target, const MonthLayout &layout, int row)
{
    double width = 0;
    for (int column = 1; column <= 7; ++column)
        width += target.textWidth(layout.cell(row, column).cellText);
    return width;
}
} // namespace

GridDrawing drawGrid(const Calendar &calendar, const MonthLayout &layout, DrawingTarget &target,
                     GridOptions options)
{
    GridDrawing drawing;
    const DateGridObject &grid = calendar.grid;
    const double factor = factorFor(target, drawing.outcome);
    drawing.resolutionFactor = factor;
    if (target.isPrinter()) {
        target.drawText(QString()); // begins the page
        target.currentX = 0;
        target.currentY = 0;
    }
    target.setFontTransparent(true);

    const bool titleShown = Shown(grid.yearTitle);
    const bool dayNamesShown = Shown(grid.dayNames);
    const double colW = grid.width / 7.0;
    // Compact rows: only the weeks the month needs, when it has been laid out.
    const int weeks = grid.choices.compactRows && layout.weekCount > 0 ? layout.weekCount : 6;
    const int n = weeks + (titleShown ? 1 : 0) + (dayNamesShown ? 1 : 0);
    const double rowH = grid.height / double(n);
    const double left = grid.left;
    const double top = grid.top;
    const double right = left + 7 * colW;

    // Bands: title, day names, then the weeks (filled even when their numbers are hidden).
    if (titleShown && !grid.yearTitle.backColour.isNone())
        target.filledBox(left, top, right, top + rowH, grid.yearTitle.backColour.toQColor());
    const double namesTop = top + (titleShown ? rowH : 0);
    if (dayNamesShown && !grid.dayNames.backColour.isNone())
        target.filledBox(left, namesTop, right, namesTop + rowH,
                         grid.dayNames.backColour.toQColor());
    const double weeksTop = namesTop + (dayNamesShown ? rowH : 0);
    if (!grid.dayNumbers.backColour.isNone())
        target.filledBox(left, weeksTop, right, weeksTop + weeks * rowH,
                         grid.dayNumbers.backColour.toQColor());

    const double gridRight = left + grid.width;
    const double gridBottom = top + grid.height;
    if (!grid.borderLine.colour.isNone()) {
        setPen(target, grid.borderLine, factor);
        if (!grid.fillColour.isNone()) {
            target.setFillStyle(DrawingTarget::FillSolid);
            target.setFillColor(grid.fillColour.toQColor());
            target.box(left, top, gridRight, gridBottom, grid.borderLine.colour.toQColor());
            target.setFillColor(Qt::white);
        } else {
            target.setFillStyle(DrawingTarget::FillNone);
            target.box(left, top, gridRight, gridBottom, grid.borderLine.colour.toQColor());
        }
        target.setFillStyle(DrawingTarget::FillNone);
        target.setDrawStyle(LinePattern::Solid);
    }
    if (options.selectionMark) {
        target.setFillStyle(DrawingTarget::FillNone);
        target.setDrawWidth(grid.borderLine.width + 6);
        target.box(left, top, gridRight, gridBottom, Qt::magenta);
    }
    if (!grid.horizontalLines.colour.isNone()) {
        setPen(target, grid.horizontalLines, factor);
        for (int j = 1; j < n; ++j)
            target.line(left, top + j * rowH, gridRight, top + j * rowH,
                        grid.horizontalLines.colour.toQColor());
        target.setDrawStyle(LinePattern::Solid);
    }
    if (!grid.verticalLines.colour.isNone()) {
        // Vertical lines cross the day names but never the title.
        const double y1 = titleShown ? top + rowH : top;
        setPen(target, grid.verticalLines, factor);
        for (int j = 1; j <= 6; ++j)
            target.line(left + j * colW, y1, left + j * colW, gridBottom,
                        grid.verticalLines.colour.toQColor());
        target.setDrawStyle(LinePattern::Solid);
    }
    target.setDrawWidth(factor);

    DrawnGrid drawn{grid, layout, colW, rowH, options.deviceText, factor};
    if (grid.choices.fitTexts) {
        drawn.shrinkTitle = true;
        // Day names all short or all whole, never mixed in one row.
        drawn.shortDayNames = dayNamesShown && !dayNamesFit(drawn, target, grid.dayNames);
    }
    // The smallest size: measured in the font the last text left on the target.
    if (titleShown) {
        drawGridText(drawn, 0, 0, target, grid.yearTitle);
        drawing.minWidth = float(target.textWidth(layout.title));
        drawing.minHeight = float(target.textHeight(layout.title));
    }
    if (dayNamesShown) {
        for (int column = 1; column <= 7; ++column)
            drawGridText(drawn, column, 1, target, grid.dayNames);
        drawing.minHeight += float(target.textWidth(layout.cell(1, 1).cellText));
    }
    if (Shown(grid.dayNumbers)) {
        const bool holidaysShown = Shown(grid.holidays);
        for (int row = 2; row <= weeks + 1; ++row) {
            for (int column = 1; column <= 7; ++column) {
                const bool holiday = holidaysShown && layout.cell(row, column).isHoliday;
                drawGridText(drawn, column, row, target, holiday ? grid.holidays : grid.dayNumbers);
            }
            const GridCell &measured = holidaysShown ? layout.cell(4, 4) : layout.cell(1, 1);
            drawing.minHeight += float(target.textWidth(measured.cellText));
            drawing.minWidth = qMax(drawing.minWidth, float(rowWidth(target, layout, row)));
        }
        // After the numbers, so that the smallest size is measured as before.
        if (holidaysShown && grid.choices.holidayNames) {
            for (int row = 2; row <= weeks + 1; ++row) {
                for (int column = 1; column <= 7; ++column) {
                    const GridCell &cell = layout.cell(row, column);
                    if (cell.isHoliday && !cell.holidayName.isEmpty())
                        drawHolidayName(drawn, column, row, target);
                }
            }
        }
    }
    drawing.minWidth += 5;
    drawing.minHeight -= 15;
    return drawing;
}

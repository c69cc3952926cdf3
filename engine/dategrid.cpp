/*
 * Draws a calendar's date grid onto a drawing target in millimetres and returns the smallest size
 * the grid can take plus any warning about printer resolution. drawGrid first gets the printer
 * scaling factor, then uses gridRows to work out where each band lies and the height of every row.
 * Coloured bands go down first, then the border and the ruled lines, then the texts, so lines and
 * texts are painted over the fills. Every step changes the target's pen, fill and font state. Each
 * line-drawing step therefore sets the pattern back to solid, and each text is measured in
 * whatever font the previous text left set.
 */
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
    // A screen target always gets factor 1, so pen widths stay in screen pixels.
    if (!target.isPrinter())
        return 1;
    double dpi = target.dpiX();
    if (dpi <= 0) {
        outcome.warn(
            QStringLiteral("Unable to determine printer resolution, will assume 300dpi..."));
        // A printer that reports 0 or less dpi is treated as 300 dpi, giving a factor of 300 / 96
        // = 3.125. A printer reporting 600 dpi gives 6.25.
        dpi = 300;
    }
    return dpi / ScreenDpi;
}

// Patterned lines stay one device pixel wide on the printer; solid ones keep their
// on-screen width.
void setPen(DrawingTarget &target, const LineStyle &line, double factor)
{
    // With factor 6.25, a dashed line of width 2 is drawn 1 pixel wide, while a solid line of
    // width 2 becomes 12.5 pixels. On the screen (factor 1) every line keeps its own width.
    target.setDrawWidth(factor != 1 && line.pattern != LinePattern::Solid ? 1
                                                                          : line.width * factor);
    target.setDrawStyle(line.pattern);
}

// Adds up, in mm, the widths of the seven cell texts in the row, each measured in the target's
// current font.
double rowWidth(const DrawingTarget &target, const MonthLayout &layout, int row)
{
    double width = 0;
    for (int column = 1; column <= 7; ++column)
        width += target.textWidth(layout.cell(row, column).cellText);
    return width;
}
} // namespace

namespace {
// Where the grid's rows and columns lie, in the target's units.
struct GridRows {
    bool titleShown = false;
    bool dayNamesShown = false;
    int weeks = 6;
    // Sets the row height and how many horizontal lines are drawn.
    int count = 0; // title, day names and weeks
    double colW = 0;
    double rowH = 0;
    double left = 0;
    double top = 0;
    double right = 0; // of the seven columns
    double gridRight = 0;
    double gridBottom = 0;
};

// For example, a grid 120 mm high with the title and day names shown and a compact five-week month
// gives count 7 and rowH of about 17.14 mm. Without compact rows, count is 8 and rowH is 15 mm.
GridRows gridRows(const DateGridObject &grid, const MonthLayout &layout)
{
    GridRows rows;
    rows.titleShown = Shown(grid.yearTitle);
    rows.dayNamesShown = Shown(grid.dayNames);
    rows.colW = grid.width / 7.0;
    // Compact rows: only the weeks the month needs, when it has been laid out.
    rows.weeks = grid.choices.compactRows && layout.weekCount > 0 ? layout.weekCount : 6;
    rows.count = rows.weeks + (rows.titleShown ? 1 : 0) + (rows.dayNamesShown ? 1 : 0);
    rows.rowH = grid.height / double(rows.count);
    rows.left = grid.left;
    rows.top = grid.top;
    rows.right = rows.left + 7 * rows.colW;
    rows.gridRight = rows.left + grid.width;
    rows.gridBottom = rows.top + grid.height;
    return rows;
}

// Bands: title, day names, then the weeks (filled even when their numbers are hidden).
void drawBands(const DateGridObject &grid, const GridRows &rows, DrawingTarget &target)
{
    const double left = rows.left;
    const double top = rows.top;
    if (rows.titleShown && !grid.yearTitle.backColour.isNone())
        target.filledBox(left, top, rows.right, top + rows.rowH,
                         grid.yearTitle.backColour.toQColor());
    // Each band starts below the bands that are shown above it, so a hidden title moves the day
    // names up to the top edge.
    const double namesTop = top + (rows.titleShown ? rows.rowH : 0);
    if (rows.dayNamesShown && !grid.dayNames.backColour.isNone())
        target.filledBox(left, namesTop, rows.right, namesTop + rows.rowH,
                         grid.dayNames.backColour.toQColor());
    const double weeksTop = namesTop + (rows.dayNamesShown ? rows.rowH : 0);
    // The week band spans weeks × rowH, so with compact rows it stops after the last week the
    // month uses.
    if (!grid.dayNumbers.backColour.isNone())
        target.filledBox(left, weeksTop, rows.right, weeksTop + rows.weeks * rows.rowH,
                         grid.dayNumbers.backColour.toQColor());
}

void drawBorder(const DateGridObject &grid, const GridRows &rows, DrawingTarget &target,
                double factor, bool selectionMark)
{
    if (!grid.borderLine.colour.isNone()) {
        setPen(target, grid.borderLine, factor);
        // The border box is filled with the grid's fill colour. The fill colour is then set back
        // to white so later solid fills do not reuse it.
        if (!grid.fillColour.isNone()) {
            target.setFillStyle(DrawingTarget::FillSolid);
            target.setFillColor(grid.fillColour.toQColor());
            target.box(rows.left, rows.top, rows.gridRight, rows.gridBottom,
                       grid.borderLine.colour.toQColor());
            target.setFillColor(Qt::white);
        } else {
            target.setFillStyle(DrawingTarget::FillNone);
            target.box(rows.left, rows.top, rows.gridRight, rows.gridBottom,
                       grid.borderLine.colour.toQColor());
        }
        // Resets the fill style and the line pattern so that later boxes, lines and moon circles
        // do not inherit the border's settings.
        target.setFillStyle(DrawingTarget::FillNone);
        target.setDrawStyle(LinePattern::Solid);
    }
    if (selectionMark) {
        target.setFillStyle(DrawingTarget::FillNone);
        // The selection mark is 6 pixels wider than the border and is not scaled by the printer
        // factor.
        target.setDrawWidth(grid.borderLine.width + 6);
        target.box(rows.left, rows.top, rows.gridRight, rows.gridBottom, Qt::magenta);
    }
}

void drawLines(const DateGridObject &grid, const GridRows &rows, DrawingTarget &target,
               double factor)
{
    if (!grid.horizontalLines.colour.isNone()) {
        setPen(target, grid.horizontalLines, factor);
        // Draws only the lines between rows: with count 8 that is 7 lines, and the outer edges are
        // left to the border.
        for (int j = 1; j < rows.count; ++j) {
            const double y = rows.top + j * rows.rowH;
            target.line(rows.left, y, rows.gridRight, y, grid.horizontalLines.colour.toQColor());
        }
        target.setDrawStyle(LinePattern::Solid);
    }
    if (!grid.verticalLines.colour.isNone()) {
        // Vertical lines cross the day names but never the title.
        const double y1 = rows.titleShown ? rows.top + rows.rowH : rows.top;
        setPen(target, grid.verticalLines, factor);
        // Draws the six lines between the seven columns.
        for (int j = 1; j <= 6; ++j) {
            const double x = rows.left + j * rows.colW;
            target.line(x, y1, x, rows.gridBottom, grid.verticalLines.colour.toQColor());
        }
        target.setDrawStyle(LinePattern::Solid);
    }
}

// The day numbers (a holiday in the Holidays style), then the holidays' names; adds each row's
// measure to the smallest size.
void drawWeeks(const DrawnGrid &drawn, int weeks, DrawingTarget &target, GridDrawing &drawing)
{
    const DateGridObject &grid = drawn.grid;
    const MonthLayout &layout = drawn.layout;
    const bool holidaysShown = Shown(grid.holidays);
    // Layout rows 2 to weeks + 1 hold the weeks, because row 1 holds the day names.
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
    if (!holidaysShown || !grid.choices.holidayNames)
        return;
    // One size is worked out for all the holiday names before any of them is drawn, so every name
    // in the grid shares that size.
    const float nameSize = holidayNameSize(drawn, target);
    for (int row = 2; row <= weeks + 1; ++row) {
        for (int column = 1; column <= 7; ++column) {
            const GridCell &cell = layout.cell(row, column);
            if (cell.isHoliday && !cell.holidayName.isEmpty())
                drawHolidayName(drawn, column, row, target, nameSize);
        }
    }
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
        // Because drawText advances currentY even for an empty text, the position is reset
        // straight afterwards.
        target.drawText(QString()); // begins the page
        target.currentX = 0;
        target.currentY = 0;
    }
    target.setFontTransparent(true);

    const GridRows rows = gridRows(grid, layout);
    drawBands(grid, rows, target);
    drawBorder(grid, rows, target, factor, options.selectionMark);
    drawLines(grid, rows, target, factor);
    // Later circles, such as the moon marks drawn with the texts, use a pen one screen pixel wide
    // scaled by the factor.
    target.setDrawWidth(factor);

    // Carries the row and column sizes and the text mode into every text routine, so all of them
    // place cells on the same grid.
    DrawnGrid drawn{grid, layout, rows.colW, rows.rowH, options.deviceText, factor};
    if (grid.choices.fitTexts) {
        drawn.shrinkTitle = true;
        // Day names all short or all whole, never mixed in one row.
        drawn.shortDayNames = rows.dayNamesShown && !dayNamesFit(drawn, target, grid.dayNames);
    }
    // The smallest size: measured in the font the last text left on the target.
    if (rows.titleShown) {
        // Column 0 with row 0 makes drawGridText draw the title across all seven columns instead
        // of a cell.
        drawGridText(drawn, 0, 0, target, grid.yearTitle);
        drawing.minWidth = float(target.textWidth(layout.title));
        drawing.minHeight = float(target.textHeight(layout.title));
    }
    if (rows.dayNamesShown) {
        for (int column = 1; column <= 7; ++column)
            drawGridText(drawn, column, 1, target, grid.dayNames);
        drawing.minHeight += float(target.textWidth(layout.cell(1, 1).cellText));
    }
    if (Shown(grid.dayNumbers))
        drawWeeks(drawn, rows.weeks, target, drawing);
    drawing.minWidth += 5;
    drawing.minHeight -= 15;
    return drawing;
}

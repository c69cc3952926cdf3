#include "engine/dategrid.h"

#include "engine/drawingtarget.h"
#include "engine/gridtext.h"
#include "engine/languages.h"
#include "engine/moon.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "store/caldef.h"

#include <array>

namespace {
constexpr qint32 None = -1;
constexpr qint32 Black = 0;
constexpr qint32 White = 0xFFFFFF;
constexpr qint32 Magenta = 0xFF00FF;

struct GridState {
    std::array<std::array<GridCell, 8>, 8> cells; // [row][column], 1-based
    QString title;
    float minWidth = 0;
    float minHeight = 0;
    double resolutionFactor = 1;
    bool styleDialogShowing = false;
};

GridState &gridState()
{
    static GridState state;
    return state;
}

bool Shown(const TextStyle &style)
{
    return style.shown != False;
}

TextStyle newTextStyle(float size)
{
    TextStyle style;
    style.shown = True;
    style.font = FontSpec{QStringLiteral("Arial"), size, True, False, False, False};
    style.foreColour = Black;
    style.backColour = None;
    style.position = 5;
    return style;
}

// Printer dots per inch over the screen's; asks about a printer that reports none.
double factorFor(const DrawingTarget &target)
{
    if (!target.isPrinter())
        return 1;
    double dpi = target.dpiX();
    if (dpi <= 0) {
        showWarning(
            QStringLiteral("Unable to determine printer resolution, will assume 300dpi..."));
        dpi = 300;
    }
    return dpi / ScreenDpi;
}

// Patterned lines stay one device pixel wide on the printer; solid ones keep their
// on-screen width.
void setPen(DrawingTarget &target, const LineStyle &line, double factor)
{
    target.setDrawWidth(factor != 1 && line.pattern != 0 ? 1 : line.width * factor);
    target.setDrawStyle(line.pattern);
}

double rowWidth(const DrawingTarget &target, int row)
{
    double width = 0;
    for (int column = 1; column <= 7; ++column)
        width += target.textWidth(gridCells(row, column).cellText);
    return width;
}
} // namespace

void setGridDefaults()
{
    DateGridObject &grid = currentCalendar().grid;
    grid.language = 1;
    grid.year = qint16(now().date().year());
    grid.fillColour = None;
    grid.reserved5 = None;
    grid.reserved6 = 0;
    grid.borderLine = LineStyle{2, 0, Black};
    grid.horizontalLines = LineStyle{1, 0, Black};
    grid.verticalLines = LineStyle{1, 0, Black};
    grid.yearTitle = newTextStyle(32);
    grid.dayNames = newTextStyle(12);
    grid.dayNumbers = newTextStyle(28);
    grid.holidays = newTextStyle(28);
    grid.holidays.font.italic = True;
    grid.holidays.foreColour = 0xFF0000;
    grid.moonPhases.shown = True;
    grid.moonPhases.position = 1;
}

void layOutMonth(const QDate &firstDay)
{
    GridState &state = gridState();
    for (auto &row : state.cells)
        row.fill(GridCell{});
    const int month = firstDay.month();
    const int year = firstDay.year();
    const int first = firstDay.dayOfWeek(); // Monday 1 .. Sunday 7
    Moon::computeMoonPhases(qint16(year));
    for (int i = 0; i < firstDay.daysInMonth(); ++i) {
        const int a = i + first - 1;
        GridCell &cell = state.cells[a / 7 + 2][a % 7 + 1];
        cell.cellText = QString::number(i + 1);
        cell.moonPhase = Moon::moonPhaseOn(qint16(month), qint16(i + 1));
    }
    const qint16 language = currentCalendar().grid.language;
    state.title = monthName(language, qint16(month)) + QLatin1Char(' ') + QString::number(year);
    for (int column = 1; column <= 7; ++column)
        state.cells[1][column].cellText = dayName(language, qint16(column));
}

void drawGrid(DrawingTarget &target, Flag selected, qint16 gdiMode)
{
    GridState &state = gridState();
    const DateGridObject &grid = currentCalendar().grid;
    const double factor = factorFor(target);
    state.resolutionFactor = factor;
    if (target.isPrinter()) {
        target.drawText(QString()); // begins the page
        target.currentX = 0;
        target.currentY = 0;
    }
    target.setFontTransparent(true);

    const bool titleShown = Shown(grid.yearTitle);
    const bool dayNamesShown = Shown(grid.dayNames);
    const double colW = grid.width / 7.0;
    const int n = 6 + (titleShown ? 1 : 0) + (dayNamesShown ? 1 : 0);
    const double rowH = grid.height / double(n);
    const double left = grid.left;
    const double top = grid.top;
    const double right = left + 7 * colW;

    // Bands: title, day names, then the six weeks (filled even when their numbers are hidden).
    if (titleShown && grid.yearTitle.backColour != None)
        target.filledBox(left, top, right, top + rowH, grid.yearTitle.backColour);
    const double namesTop = top + (titleShown ? rowH : 0);
    if (dayNamesShown && grid.dayNames.backColour != None)
        target.filledBox(left, namesTop, right, namesTop + rowH, grid.dayNames.backColour);
    const double weeksTop = namesTop + (dayNamesShown ? rowH : 0);
    if (grid.dayNumbers.backColour != None)
        target.filledBox(left, weeksTop, right, weeksTop + 6 * rowH, grid.dayNumbers.backColour);

    const double gridRight = left + grid.width;
    const double gridBottom = top + grid.height;
    if (grid.borderLine.colour != None) {
        setPen(target, grid.borderLine, factor);
        if (grid.fillColour != None) {
            target.setFillStyle(DrawingTarget::FillSolid);
            target.setFillColor(grid.fillColour);
            target.box(left, top, gridRight, gridBottom, grid.borderLine.colour);
            target.setFillColor(White);
        } else {
            target.setFillStyle(DrawingTarget::FillNone);
            target.box(left, top, gridRight, gridBottom, grid.borderLine.colour);
        }
        target.setFillStyle(DrawingTarget::FillNone);
        target.setDrawStyle(0);
    }
    if (selected == True && !state.styleDialogShowing) {
        target.setFillStyle(DrawingTarget::FillNone);
        target.setDrawWidth(grid.borderLine.width + 6);
        target.box(left, top, gridRight, gridBottom, Magenta);
    }
    if (grid.horizontalLines.colour != None) {
        setPen(target, grid.horizontalLines, factor);
        for (int j = 1; j < n; ++j)
            target.line(left, top + j * rowH, gridRight, top + j * rowH,
                        grid.horizontalLines.colour);
        target.setDrawStyle(0);
    }
    if (grid.verticalLines.colour != None) {
        // Vertical lines cross the day names but never the title.
        const double y1 = titleShown ? top + rowH : top;
        setPen(target, grid.verticalLines, factor);
        for (int j = 1; j <= 6; ++j)
            target.line(left + j * colW, y1, left + j * colW, gridBottom,
                        grid.verticalLines.colour);
        target.setDrawStyle(0);
    }
    target.setDrawWidth(factor);

    // The smallest size: measured in the font the last text left on the target.
    state.minWidth = 0;
    state.minHeight = 0;
    if (titleShown) {
        drawGridText(0, 0, colW, rowH, gdiMode, target, factor, grid.yearTitle);
        state.minWidth = float(target.textWidth(state.title));
        state.minHeight = float(target.textHeight(state.title));
    }
    if (dayNamesShown) {
        for (int column = 1; column <= 7; ++column)
            drawGridText(column, 1, colW, rowH, gdiMode, target, factor, grid.dayNames);
        state.minHeight += float(target.textWidth(gridCells(1, 1).cellText));
    }
    if (Shown(grid.dayNumbers)) {
        const bool holidaysShown = Shown(grid.holidays);
        for (int row = 2; row <= 7; ++row) {
            for (int column = 1; column <= 7; ++column) {
                const bool holiday = holidaysShown && gridCells(row, column).isHoliday;
                drawGridText(column, row, colW, rowH, gdiMode, target, factor,
                             holiday ? grid.holidays : grid.dayNumbers);
            }
            const GridCell &measured = holidaysShown ? gridCells(4, 4) : gridCells(1, 1);
            state.minHeight += float(target.textWidth(measured.cellText));
            state.minWidth = qMax(state.minWidth, float(rowWidth(target, row)));
        }
    }
    state.minWidth += 5;
    state.minHeight -= 15;
}

void setGridStyleDialogShowing(bool showing)
{
    gridState().styleDialogShowing = showing;
}

GridCell &gridCells(int row, int column)
{
    return gridState().cells[qBound(0, row, 7)][qBound(0, column, 7)];
}

const QString &gridTitle()
{
    return gridState().title;
}
float gridMinWidth()
{
    return gridState().minWidth;
}
float gridMinHeight()
{
    return gridState().minHeight;
}
double resolutionFactor()
{
    return gridState().resolutionFactor;
}

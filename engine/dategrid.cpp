#include "engine/dategrid.h"

#include "platform/clock.h"
#include "platform/messages.h"
#include "engine/drawingtarget.h"
#include "engine/gridtext.h"
#include "engine/languages.h"
#include "engine/moon.h"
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

GridState &State()
{
    static GridState state;
    return state;
}

bool Shown(const TextStyle &style)
{
    return style.Shown != False;
}

TextStyle NewTextStyle(float size)
{
    TextStyle style;
    style.Shown = True;
    style.Font = FontSpec{QStringLiteral("Arial"), size, True, False, False, False};
    style.ForeColour = Black;
    style.BackColour = None;
    style.Position = 5;
    return style;
}

// Printer dots per inch over the screen's; asks about a printer that reports none.
double FactorFor(const DrawingTarget &target)
{
    if (!target.IsPrinter())
        return 1;
    double dpi = target.DpiX();
    if (dpi <= 0) {
        ShowWarning(
            QStringLiteral("Unable to determine printer resolution, will assume 300dpi..."));
        dpi = 300;
    }
    return dpi / ScreenDpi;
}

// Patterned lines stay one device pixel wide on the printer; solid ones keep their
// on-screen width.
void SetPen(DrawingTarget &target, const LineStyle &line, double factor)
{
    target.SetDrawWidth(factor != 1 && line.Pattern != 0 ? 1 : line.Width * factor);
    target.SetDrawStyle(line.Pattern);
}

double RowWidth(const DrawingTarget &target, int row)
{
    double width = 0;
    for (int column = 1; column <= 7; ++column)
        width += target.TextWidth(GridCells(row, column).CellText);
    return width;
}
} // namespace

void SetGridDefaults()
{
    DateGridObject &grid = CurrentCalendar().Grid;
    grid.Language = 1;
    grid.Year = qint16(Now().date().year());
    grid.FillColour = None;
    grid.Reserved5 = None;
    grid.Reserved6 = 0;
    grid.BorderLine = LineStyle{2, 0, Black};
    grid.HorizontalLines = LineStyle{1, 0, Black};
    grid.VerticalLines = LineStyle{1, 0, Black};
    grid.YearTitle = NewTextStyle(32);
    grid.DayNames = NewTextStyle(12);
    grid.DayNumbers = NewTextStyle(28);
    grid.Holidays = NewTextStyle(28);
    grid.Holidays.Font.Italic = True;
    grid.Holidays.ForeColour = 0xFF0000;
    grid.MoonPhases.Shown = True;
    grid.MoonPhases.Position = 1;
}

void LayOutMonth(const QDate &firstDay)
{
    GridState &state = State();
    for (auto &row : state.cells)
        row.fill(GridCell{});
    const int month = firstDay.month();
    const int year = firstDay.year();
    const int first = firstDay.dayOfWeek(); // Monday 1 .. Sunday 7
    Moon::ComputeMoonPhases(qint16(year));
    for (int i = 0; i < firstDay.daysInMonth(); ++i) {
        const int a = i + first - 1;
        GridCell &cell = state.cells[a / 7 + 2][a % 7 + 1];
        cell.CellText = QString::number(i + 1);
        cell.MoonPhase = Moon::MoonPhaseOn(qint16(month), qint16(i + 1));
    }
    const qint16 language = CurrentCalendar().Grid.Language;
    state.title = MonthName(language, qint16(month)) + QLatin1Char(' ') + QString::number(year);
    for (int column = 1; column <= 7; ++column)
        state.cells[1][column].CellText = DayName(language, qint16(column));
}

void DrawGrid(DrawingTarget &target, Flag selected, qint16 gdiMode)
{
    GridState &state = State();
    const DateGridObject &grid = CurrentCalendar().Grid;
    const double factor = FactorFor(target);
    state.resolutionFactor = factor;
    if (target.IsPrinter()) {
        target.Print(QString()); // begins the page
        target.CurrentX = 0;
        target.CurrentY = 0;
    }
    target.SetFontTransparent(true);

    const bool titleShown = Shown(grid.YearTitle);
    const bool dayNamesShown = Shown(grid.DayNames);
    const double colW = grid.Width / 7.0;
    const int n = 6 + (titleShown ? 1 : 0) + (dayNamesShown ? 1 : 0);
    const double rowH = grid.Height / double(n);
    const double left = grid.Left;
    const double top = grid.Top;
    const double right = left + 7 * colW;

    // Bands: title, day names, then the six weeks (filled even when their numbers are hidden).
    if (titleShown && grid.YearTitle.BackColour != None)
        target.FilledBox(left, top, right, top + rowH, grid.YearTitle.BackColour);
    const double namesTop = top + (titleShown ? rowH : 0);
    if (dayNamesShown && grid.DayNames.BackColour != None)
        target.FilledBox(left, namesTop, right, namesTop + rowH, grid.DayNames.BackColour);
    const double weeksTop = namesTop + (dayNamesShown ? rowH : 0);
    if (grid.DayNumbers.BackColour != None)
        target.FilledBox(left, weeksTop, right, weeksTop + 6 * rowH, grid.DayNumbers.BackColour);

    const double gridRight = left + grid.Width;
    const double gridBottom = top + grid.Height;
    if (grid.BorderLine.Colour != None) {
        SetPen(target, grid.BorderLine, factor);
        if (grid.FillColour != None) {
            target.SetFillStyle(DrawingTarget::FillSolid);
            target.SetFillColor(grid.FillColour);
            target.Box(left, top, gridRight, gridBottom, grid.BorderLine.Colour);
            target.SetFillColor(White);
        } else {
            target.SetFillStyle(DrawingTarget::FillNone);
            target.Box(left, top, gridRight, gridBottom, grid.BorderLine.Colour);
        }
        target.SetFillStyle(DrawingTarget::FillNone);
        target.SetDrawStyle(0);
    }
    if (selected == True && !state.styleDialogShowing) {
        target.SetFillStyle(DrawingTarget::FillNone);
        target.SetDrawWidth(grid.BorderLine.Width + 6);
        target.Box(left, top, gridRight, gridBottom, Magenta);
    }
    if (grid.HorizontalLines.Colour != None) {
        SetPen(target, grid.HorizontalLines, factor);
        for (int j = 1; j < n; ++j)
            target.Line(left, top + j * rowH, gridRight, top + j * rowH,
                        grid.HorizontalLines.Colour);
        target.SetDrawStyle(0);
    }
    if (grid.VerticalLines.Colour != None) {
        // Vertical lines cross the day names but never the title.
        const double y1 = titleShown ? top + rowH : top;
        SetPen(target, grid.VerticalLines, factor);
        for (int j = 1; j <= 6; ++j)
            target.Line(left + j * colW, y1, left + j * colW, gridBottom,
                        grid.VerticalLines.Colour);
        target.SetDrawStyle(0);
    }
    target.SetDrawWidth(factor);

    // The smallest size: measured in the font the last text left on the target.
    state.minWidth = 0;
    state.minHeight = 0;
    if (titleShown) {
        DrawGridText(0, 0, colW, rowH, gdiMode, target, factor, grid.YearTitle);
        state.minWidth = float(target.TextWidth(state.title));
        state.minHeight = float(target.TextHeight(state.title));
    }
    if (dayNamesShown) {
        for (int column = 1; column <= 7; ++column)
            DrawGridText(column, 1, colW, rowH, gdiMode, target, factor, grid.DayNames);
        state.minHeight += float(target.TextWidth(GridCells(1, 1).CellText));
    }
    if (Shown(grid.DayNumbers)) {
        const bool holidaysShown = Shown(grid.Holidays);
        for (int row = 2; row <= 7; ++row) {
            for (int column = 1; column <= 7; ++column) {
                const bool holiday = holidaysShown && GridCells(row, column).IsHoliday;
                DrawGridText(column, row, colW, rowH, gdiMode, target, factor,
                             holiday ? grid.Holidays : grid.DayNumbers);
            }
            const GridCell &measured = holidaysShown ? GridCells(4, 4) : GridCells(1, 1);
            state.minHeight += float(target.TextWidth(measured.CellText));
            state.minWidth = qMax(state.minWidth, float(RowWidth(target, row)));
        }
    }
    state.minWidth += 5;
    state.minHeight -= 15;
}

void SetGridStyleDialogShowing(bool showing)
{
    State().styleDialogShowing = showing;
}

GridCell &GridCells(int row, int column)
{
    return State().cells[qBound(0, row, 7)][qBound(0, column, 7)];
}

const QString &GridTitle()
{
    return State().title;
}
float GridMinWidth()
{
    return State().minWidth;
}
float GridMinHeight()
{
    return State().minHeight;
}
double ResolutionFactor()
{
    return State().resolutionFactor;
}

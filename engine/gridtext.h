#pragma once

#include "engine/monthlayout.h"
#include "store/calendar.h"

class DrawingTarget;

// The date grid being drawn, as its texts need it: colW and rowH are its column width and row
// height in millimetres; deviceLevel draws the texts with the target's painter (gdiMode 1),
// otherwise with the target's own text.
struct DrawnGrid {
    const DateGridObject &grid;
    const MonthLayout &layout;
    double colW = 0;
    double rowH = 0;
    bool deviceLevel = false;
    double resolutionFactor = 1;
    bool shortDayNames = false; // every day name cut to its first three letters
    bool shrinkTitle = false;   // a title too wide is drawn smaller before it is cut
};

// True when every day name of the laid-out month fits its column in the style's font.
bool dayNamesFit(const DrawnGrid &drawn, DrawingTarget &target, const TextStyle &style);

// The one size (points) all holiday names of the month are drawn at, so that they match: the
// largest, from a third of the Holidays style's size down, at which every name fits its cell in
// one line or two without touching the day number.
float holidayNameSize(const DrawnGrid &drawn, DrawingTarget &target);

// Draws the holiday's name of cell (row, column) at the size in its cell, in the Holidays style's
// font and colour, in one line or two: at the cell's foot, or at its head when the day number
// stands at the foot; never over the number.
void drawHolidayName(const DrawnGrid &drawn, int column, int row, DrawingTarget &target,
                     float size);

// Draws one text of the date grid in its box at the style's anchor position: the title
// (column 0, row 0) or the text of cell (row, column), and after a day number its moon mark.
void drawGridText(const DrawnGrid &drawn, int column, int row, DrawingTarget &target,
                  const TextStyle &style);

#pragma once

#include "store/calendar.h"

#include <QDate>
#include <QString>

class DrawingTarget;

// The date grid of the current calendar (its DateGridObject): one month laid out as a table
// of cells, drawn in millimetres inside the grid's rectangle on any drawing target.

struct GridCell {
    QString cellText; // empty outside the month
    bool isHoliday = false;
    qint16 moonPhase = 0; // 0 none, 1 new moon, 3 full moon
};

// The resolution the grid's pen widths are given in: the screen's.
constexpr double ScreenDpi = 96;

// Gives the current calendar's grid the values of a new calendar (its area is left alone).
void setGridDefaults();

// Lays out the month of firstDay (the first day of a month) in the grid's language, with the
// year's moon phases.
void layOutMonth(const QDate &firstDay);

// Draws the grid of the month laid out last. selected: -1 draws the designer's selection mark;
// gdiMode 1 draws the texts at device level (printing "using GDI").
void drawGrid(DrawingTarget &target, Flag selected, qint16 gdiMode);

// The grid style dialog tells the grid while it shows: the selection mark is then left off.
void setGridStyleDialogShowing(bool showing);

// State of the month laid out last. Rows 1 to 7 (1: day names, 2 to 7: weeks) and columns
// 1 to 7 (Monday to Sunday).
GridCell &gridCells(int row, int column);
const QString &gridTitle();
// The smallest size (mm) the designer lets the grid be resized to, from the last DrawGrid.
float gridMinWidth();
float gridMinHeight();
// Printer dots per inch over the screen's for the last DrawGrid; 1 on the screen.
double resolutionFactor();

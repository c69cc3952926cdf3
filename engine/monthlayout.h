#pragma once

#include "store/calendar.h"

#include <QDate>
#include <QString>

#include <array>

// One month of a calendar's date grid laid out as a table of cells: what the grid draws.

struct GridCell {
    QString cellText; // empty outside the month
    bool isHoliday = false;
    QString holidayName;  // the public holiday of the grid's region on this day, if any
    qint16 moonPhase = 0; // 0 none, 1 new moon, 3 full moon
};

struct MonthLayout {
    QDate firstDay;      // the first day of the month
    qint16 language = 0; // of the grid the month was laid out for
    QString title;       // month name and year
    // [row][column], both 1-based: row 1 the day names, rows 2 to 7 the weeks; columns 1 to 7
    // from the grid's first day of the week. Row and column 0 stay empty.
    std::array<std::array<GridCell, 8>, 8> cells;
    // The day of the week of each column, Monday 1 to Sunday 7 as QDate counts; [0] unused.
    std::array<int, 8> weekdays{};
    int weekCount = 0; // week rows holding a day of the month: 4 to 6

    // A row or column out of range gives the nearest cell.
    const GridCell &cell(int row, int column) const
    {
        return cells[qBound(0, row, 7)][qBound(0, column, 7)];
    }
};

// Lays out the month of firstDay (the first day of a month) in the language of the calendar's
// grid, its weeks from the grid's first day of the week, with that year's moon phases; Saturdays
// and Sundays are holidays when the grid marks weekends, and so are the public holidays of the
// grid's holiday region.
MonthLayout layOutMonth(const Calendar &calendar, const QDate &firstDay);

#pragma once

#include <QList>
#include <QString>

#include <compare>

struct Calendar;

// A sheet of a calendar: one printed page and what it shows. Every sheet today is a month of
// the calendar's year; a cover before the first month and a back page after the last are the
// kinds to come.
struct Sheet {
    enum class Kind { Month };

    Kind kind = Kind::Month;
    int year = 0;  // of the month shown
    int month = 1; // the month shown, 1 to 12

    // Sheets compare in print order: by kind in the order the kinds are listed (a cover goes
    // before Month, a back page after it), then by year and month.
    auto operator<=>(const Sheet &) const = default;
    bool operator==(const Sheet &) const = default;
};

constexpr int MonthsInYear = 12;

// The sheets of the calendar in print order: the months of its year (the grid's), January
// first.
QList<Sheet> calendarSheets(const Calendar &calendar);

// The calendar's sheet of that month (1 to 12) of its year.
Sheet monthSheet(const Calendar &calendar, int month);

// The sheet's entry in the calendar's stored pictures (PictureObject::months, the composite
// file's picture table): a month's sheet has its month's, 0 for January. -1 for a sheet that
// has no picture of its own.
int pictureSlot(const Sheet &sheet);

// The sheet as the print list and the notes about its picture name it: its month's name in the
// language of the calendar's grid.
QString sheetName(const Calendar &calendar, const Sheet &sheet);

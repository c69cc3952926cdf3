/*
 * Fills a MonthLayout in three passes: day numbers and moon phases into the week rows, then the
 * region's public holidays over them, then the title and the day-name row. Every day is placed by
 * its offset a from the grid's first column, at row a / 7 + 2 and column a % 7 + 1.
 */
#include "engine/monthlayout.h"

#include "engine/holidays.h"
#include "engine/languages.h"
#include "engine/moon.h"

MonthLayout layOutMonth(const Calendar &calendar, const QDate &firstDay)
{
    MonthLayout layout;
    layout.firstDay = firstDay;
    const int month = firstDay.month();
    const int year = firstDay.year();
    const int weekStart = calendar.grid.choices.firstDayOfWeek();
    // Column 1 is weekStart and the rest follow round the week: with weekStart 7 (Sunday), column
    // 1 gives 7 and column 2 gives (7 + 2 - 2) % 7 + 1 = 1.
    for (int column = 1; column <= 7; ++column)
        layout.weekdays[column] = (weekStart + column - 2) % 7 + 1;
    // Columns before the 1st in its week.
    const int lead = (firstDay.dayOfWeek() - weekStart + 7) % 7;
    // Rounds up to whole weeks: a 31-day month whose 1st falls in the last column (lead 6) needs
    // (6 + 31 + 6) / 7 = 6 rows.
    layout.weekCount = (lead + firstDay.daysInMonth() + 6) / 7;
    const bool markWeekends = calendar.grid.choices.markWeekends;
    const Moon::YearPhases phases = Moon::computeMoonPhases(qint16(year));
    for (int i = 0; i < firstDay.daysInMonth(); ++i) {
        const int a = i + lead;
        GridCell &cell = layout.cells[a / 7 + 2][a % 7 + 1];
        cell.cellText = QString::number(i + 1);
        cell.moonPhase = Moon::moonPhaseOn(phases, qint16(month), qint16(i + 1));
        // Qt::Saturday is 6 and Qt::Sunday 7, so the comparison marks both.
        cell.isHoliday = markWeekends && layout.weekdays[a % 7 + 1] >= Qt::Saturday;
    }
    const QList<Holiday> holidays
        = HolidayRules::builtIn().holidaysOf(calendar.grid.choices.holidayRegion, year);
    for (const Holiday &holiday : holidays) {
        if (holiday.date.month() != month)
            continue;
        // The same offset as the first pass, so a holiday lands in the cell already holding its
        // day number.
        const int a = holiday.date.day() - 1 + lead;
        GridCell &cell = layout.cells[a / 7 + 2][a % 7 + 1];
        cell.isHoliday = true;
        // Two holidays on one day: the first named keeps the cell.
        if (cell.holidayName.isEmpty())
            cell.holidayName = holiday.name;
    }
    const qint16 language = calendar.grid.language;
    layout.language = language;
    layout.title = monthName(language, qint16(month)) + QLatin1Char(' ') + QString::number(year);
    for (int column = 1; column <= 7; ++column)
        layout.cells[1][column].cellText = dayName(language, qint16(layout.weekdays[column]));
    return layout;
}

/*
 * Builds the calendar's month sheets and maps a sheet to its picture slot and its name.
 */
#include "engine/sheet.h"

#include "engine/languages.h"
#include "store/calendar.h"

QList<Sheet> calendarSheets(const Calendar &calendar)
{
    QList<Sheet> sheets;
    for (int month = 1; month <= MonthsInYear; ++month)
        sheets.append(monthSheet(calendar, month));
    return sheets;
}

Sheet monthSheet(const Calendar &calendar, int month)
{
    return {Sheet::Kind::Month, calendar.grid.year, month};
}

int pictureSlot(const Sheet &sheet)
{
    switch (sheet.kind) {
    case Sheet::Kind::Month:
        // March gives slot 2; a month outside 1 to 12 gives -1.
        return sheet.month >= 1 && sheet.month <= MonthsInYear ? sheet.month - 1 : -1;
    }
    // Reached only for a kind value the switch does not list.
    return -1;
}

QString sheetName(const Calendar &calendar, const Sheet &sheet)
{
    switch (sheet.kind) {
    case Sheet::Kind::Month:
        return monthName(calendar.grid.language, qint16(sheet.month));
    }
    return {};
}

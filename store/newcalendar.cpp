/*
 * Builds the default records of a calendar being made, one step at a time. newCalendar replays the
 * steps up to choices.stage. It sets the maker for a New calendar, copies the names and creation
 * time and calls nameNewCalendar for Named, then calls designNewCalendar for PaperChosen.
 * designNewCalendar stores the page, makes a fresh grid and a fresh picture object, and places
 * both with the default-area functions, which split the page between them.
 */
#include "store/newcalendar.h"

#include "platform/clock.h"
#include "platform/useridentity.h"

#include <QLocale>

namespace {

// The grid and the picture object both keep their area as Left, Top, Width, Height (mm).
template<typename PageObject>
void placeArea(PageObject &object, float left, float top, float width, float height)
{
    object.left = left;
    object.top = top;
    object.width = width;
    object.height = height;
}

TextStyle newTextStyle(float size)
{
    // Each grid text style starts from this one, shown on no background, and newDateGrid then
    // adjusts some of them (holidays).
    TextStyle style;
    style.shown = true;
    style.font = FontSpec{QStringLiteral("Arial"), size, true, false, false, false};
    style.foreColour = QColor(Qt::black);
    style.backColour = Colour::none();
    style.position = 5;
    return style;
}

WeekStart weekStartFor(Qt::DayOfWeek firstDay)
{
    // Any first day other than Sunday or Saturday, Friday for example, gives a Monday start.
    switch (firstDay) {
    case Qt::Sunday:
        return WeekStart::Sunday;
    case Qt::Saturday:
        return WeekStart::Saturday;
    default:
        return WeekStart::Monday;
    }
}

// This year's grid in the user's week, every text shown in black Arial.
DateGridObject newDateGrid()
{
    DateGridObject grid;
    grid.language = 1;
    // The year comes from calendarYear() and is narrowed to qint16.
    grid.year = qint16(calendarYear());
    grid.fillColour = Colour::none();
    grid.reserved5 = -1;
    grid.choices = GridChoices{};
    grid.choices.weekStart = weekStartFor(QLocale().firstDayOfWeek());
    grid.borderLine = LineStyle{2, LinePattern::Solid, QColor(Qt::black)};
    grid.horizontalLines = LineStyle{1, LinePattern::Solid, QColor(Qt::black)};
    grid.verticalLines = LineStyle{1, LinePattern::Solid, QColor(Qt::black)};
    grid.yearTitle = newTextStyle(32);
    grid.dayNames = newTextStyle(12);
    grid.dayNumbers = newTextStyle(28);
    grid.holidays = newTextStyle(28);
    // Holidays are sized like the day numbers but are italic and blue.
    grid.holidays.font.italic = true;
    grid.holidays.foreColour = QColor(Qt::blue);
    grid.moonPhases.shown = true;
    grid.moonPhases.position = 1;
    return grid;
}

// The maker a calendar made by this user names.
QString makerId()
{
    // The first four characters of the identity: "abcdefg" gives "abcd", "ab" stays "ab", and an
    // empty identity gives "0000".
    const QString identity = userIdentity().left(4);
    return identity.isEmpty() ? QStringLiteral("0000") : identity;
}

} // namespace

Calendar newCalendar(const NewCalendar &choices)
{
    Calendar calendar;
    CalendarHeader &header = calendar.header;
    // Set even at stage New, so a blank calendar already names its maker.
    header.creatorId = makerId();
    if (choices.stage == Stage::New)
        return calendar;
    header.displayName = choices.displayName;
    header.folderName = choices.folderName;
    header.created = choices.created;
    // Writes the maker again, grants every permission, stores the default page and sets the stage
    // to Named.
    nameNewCalendar(header);
    if (choices.stage == Stage::Named)
        return calendar;
    // The chosen page replaces the default page stored by the naming step.
    designNewCalendar(calendar, choices.page);
    return calendar;
}

void nameNewCalendar(CalendarHeader &header)
{
    header.creatorId = makerId();
    header.mayPrint = true;
    header.mayExport = true;
    header.mayModify = true;
    header.keepParts = true;
    storePage(header, PageSetup{});
    header.stageReached = Stage::Named;
}

void designNewCalendar(Calendar &calendar, const PageSetup &page)
{
    storePage(calendar.header, page);
    calendar.header.stageReached = Stage::PaperChosen;
    calendar.grid = newDateGrid();
    setDefaultGridArea(calendar, page);
    calendar.picture = PictureObject{};
    setDefaultPictureArea(calendar, page);
}

void setDefaultGridArea(Calendar &calendar, const PageSetup &page)
{
    // On A4 portrait (210 × 297 mm) the grid is at 16, 148.5, size 178 × 132.5, ending 16 mm above
    // the bottom edge. On landscape (297 × 210 mm) the grid starts at half the width: 148.5, 16,
    // size 132.5 × 178.
    const float w = page.pageWidth;
    const float h = page.pageHeight;
    if (page.pageOrientation == Orientation::Portrait)
        placeArea(calendar.grid, 16, h / 2, w - 32, h / 2 - 16);
    else
        placeArea(calendar.grid, w / 2, 16, w / 2 - 16, h - 32);
}

void setDefaultPictureArea(Calendar &calendar, const PageSetup &page)
{
    // On A4 portrait the picture is 178 × 127.5 mm, ending at 143.5, which is 5 mm above the grid
    // at 148.5. On landscape it is 127.5 wide and ends 5 mm left of the grid.
    const float w = page.pageWidth;
    const float h = page.pageHeight;
    if (page.pageOrientation == Orientation::Portrait)
        placeArea(calendar.picture, 16, 16, w - 32, h / 2 - 21);
    else
        placeArea(calendar.picture, 16, 16, w / 2 - 21, h - 32);
}

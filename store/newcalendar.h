#pragma once

#include "store/calendar.h"
#include "store/pagesetup.h"

// Every default of a calendar being made is written here and nowhere else. A calendar is made
// in steps: home starts a blank one, step one names it, step two chooses its page, which gives
// it a fresh design; each step writes its part with the function named for it below.

// What the person making a calendar has chosen, up to the step named by stage.
struct NewCalendar {
    QString displayName{};
    QString folderName{};
    double created = 0;       // when it was named: days since 1899-12-30
    PageSetup page{};         // step two's choice: A4 portrait before it
    Stage stage = Stage::New; // the last step taken: New, Named or PaperChosen
};

// The records the steps up to choices.stage make of these choices.
Calendar newCalendar(const NewCalendar &choices = {});

// Step one, each time it continues: what a calendar named by this user starts with (its
// maker, allowed everything, an A4 portrait page), at stage Named.
void nameNewCalendar(CalendarHeader &header);

// Step two: the page chosen and the default design for it, replacing any earlier design (the
// date grid's styles and area, the picture area, no pictures), at stage PaperChosen.
void designNewCalendar(Calendar &calendar, const PageSetup &page);

// The default areas on a page: 16 mm margins and a 5 mm gap, the picture above (portrait) or
// left of (landscape) the grid.
void setDefaultGridArea(Calendar &calendar, const PageSetup &page);
void setDefaultPictureArea(Calendar &calendar, const PageSetup &page);

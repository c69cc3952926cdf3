#pragma once

// A date grid and a picture as the tests place them: a new calendar's grid styles (this year,
// the user's week start) in an area of the page (millimetres from its top-left corner).
// Header-only.

#include "store/calendar.h"
#include "store/newcalendar.h"

#include <QRectF>

namespace Fixture {

inline DateGridObject placedGrid(const QRectF &area)
{
    DateGridObject grid = newCalendar({.stage = Stage::PaperChosen}).grid;
    grid.left = float(area.left());
    grid.top = float(area.top());
    grid.width = float(area.width());
    grid.height = float(area.height());
    return grid;
}

inline void placePicture(PictureObject &picture, const QRectF &area)
{
    picture.left = float(area.left());
    picture.top = float(area.top());
    picture.width = float(area.width());
    picture.height = float(area.height());
}

} // namespace Fixture

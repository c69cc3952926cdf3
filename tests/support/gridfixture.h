#pragma once

// A date grid as the tests place it: a new calendar's grid styles, for a year, in an area of the
// page (millimetres). Header-only: for tests that link ombrel_engine.

#include "engine/dategrid.h"
#include "store/calendar.h"

namespace Fixture {

inline void placeGrid(DateGridObject &grid, qint16 year, float left, float top, float width,
                      float height)
{
    setGridDefaults(grid);
    grid.year = year;
    grid.left = left;
    grid.top = top;
    grid.width = width;
    grid.height = height;
}

} // namespace Fixture

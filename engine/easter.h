#pragma once

#include <QDate>

// Easter Sunday of a Gregorian year from 1583 to 4099 (the Astronomical Society of South
// Australia's method); an invalid date for any other year.
QDate easterSunday(int year);

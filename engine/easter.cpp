/*
 * Works out the date of Easter Sunday by integer arithmetic: first the full moon counted from 21
 * March, then the shift to the Sunday that follows it. A result past 31 is moved into April.
 */
#include "engine/easter.h"

#include <algorithm>

QDate easterSunday(int year)
{
    // Years outside 1583 to 4099 return a null QDate.
    if (year < 1583 || year > 4099)
        return {};
    const int century = year / 100;
    const int golden = year % 19;
    // The Paschal full moon as days after 21 March, with the century's corrections.
    int moon = (century - 15) / 2 + 202 - 11 * golden;
    static constexpr int OneDayEarlier[] = {21, 24, 25, 27, 28, 29, 30, 31, 32, 34, 35, 38};
    static constexpr int TwoDaysEarlier[] = {33, 36, 37, 39, 40};
    if (std::ranges::find(OneDayEarlier, century) != std::end(OneDayEarlier))
        moon -= 1;
    else if (std::ranges::find(TwoDaysEarlier, century) != std::end(TwoDaysEarlier))
        moon -= 2;
    // Keeps moon in the range 0 to 29.
    moon %= 30;
    int fullMoon = moon + 21;
    if (moon == 29 || (moon == 28 && golden > 10))
        fullMoon -= 1;
    // The Sunday after it.
    const int fromFullMoon = (fullMoon - 19) % 7;
    int centuryShift = (40 - century) % 4;
    if (centuryShift == 3)
        centuryShift += 1;
    if (centuryShift > 1)
        centuryShift += 1;
    const int inCentury = year % 100;
    const int yearShift = (inCentury + inCentury / 4) % 7;
    const int day = fullMoon + (20 - fromFullMoon - centuryShift - yearShift) % 7 + 1;
    // Day 35 gives 4 April, and day 31 stays 31 March.
    return day > 31 ? QDate(year, 4, day - 31) : QDate(year, 3, day);
}

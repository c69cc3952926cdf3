/*
 * Finds the new and full moons of a year by stepping lunations through the mean-phase series and
 * marking the Universal Time day of each in a month-by-day table. Instants are turned into whole
 * day numbers so they can be compared with the year's first and last day as integers, and
 * dayNumberToDate turns a day number back into a date for the table. computeMoonPhases fills the
 * table once per year; moonPhaseOn reads it.
 */
#include "engine/moon.h"

#include <cmath>

namespace Moon {
namespace {
constexpr double Radians = 3.14159265358979 / 180;
constexpr int JulianOffset = 1721057; // Julian Day Number of day number 0, at noon
constexpr double JulianAtMidnight = 1721056.5;
constexpr double Epoch = 2415020;   // 1899 December 31, 12 h UT
constexpr qint32 EpochDay = 693963; // day number of the epoch's date

// DayNumber counts a leap day in every fourth year, so in 2100 or 2700 the year's last day
// number is 1 January of the next year: its phase must not land on this year's 1 January.
void mark(YearPhases &table, qint32 dayNumber, int year, quint8 code)
{
    const Date date = dayNumberToDate(dayNumber);
    if (date.year == year)
        table[date.month - 1][date.day - 1] = code;
}
} // namespace

double floorOf(double x)
{
    // Truncation rounds toward zero, so negatives step down one: floorOf(-2.5) is -3, floorOf(2.5)
    // is 2.
    const double whole = std::trunc(x);
    return x < 0 ? whole - 1 : whole;
}

double fracOf(double x)
{
    return x - floorOf(x);
}

double reduce360(double x)
{
    // Brings an angle into the range 0 to 360: reduce360(-30) = -30 - 360 * -1 = 330.
    return x - 360 * floorOf(x / 360);
}

qint32 dayOfYear(int day, int month, int year)
{
    static const int start[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // Adds the leap day from March on in every year divisible by 4: dayOfYear(1, 3, 2024) = 59 + 1
    // + 1 = 61.
    return start[month - 1] + day + (month >= 3 && year % 4 == 0 ? 1 : 0);
}

qint32 dayNumber(int day, int month, int year)
{
    // For 1 January 2000: 730000 + 500 + 1 + 5 - 20 + 2 = 730488, the value the header gives.
    return 365 * year + (year + 3) / 4 + dayOfYear(day, month, year) + (year + 399) / 400
           - (year + 99) / 100 + 2;
}

Date dayNumberToDate(qint32 dayNumber)
{
    // Adds the offset to reach a Julian Day Number, then reverses the calendar: alpha corrects for
    // the Gregorian century rules, and e runs 4 to 15 with January and February last, hence the
    // two branches for month and year.
    const double z = double(dayNumber) + JulianOffset;
    const double alpha = std::floor((z - 1867216.25) / 36524.25);
    const double a = z + 1 + alpha - std::floor(alpha / 4);
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    Date date;
    date.day = int(std::floor(b - d - std::floor(30.6001 * e)));
    date.month = int(e <= 13 ? e - 1 : e - 13);
    date.year = int(date.month < 3 ? c - 4715 : c - 4716);
    return date;
}

PhaseInstant truePhase(double k, double T)
{
    const double T2 = T * T;
    // The mean lunation of 29.53058868 days is split between 29.53 * k here and 0.00058868 * k in
    // Q, so the large whole-day part stays apart from the small terms.
    const double P = 29.53 * k;
    const double a = (166.56 + (132.87 - 0.009173 * T) * T) * Radians;
    const double Q
        = 0.00058868 * k + (0.0001178 - 0.000000155 * T) * T2 + 0.00033 * std::sin(a) + 0.75933;
    double M = 359.2242 + 360 * fracOf(k / 12.36886) - (0.0000333 + 0.00000347 * T) * T2;
    double Mp = 306.0253 + 360 * fracOf(k / 0.9330851) + (0.0107306 + 0.00001236 * T) * T2;
    double F = 21.2964 + 360 * fracOf(k / 0.9214926) - (0.0016528 + 0.00000239 * T) * T2;
    M = reduce360(M) * Radians;
    Mp = reduce360(Mp) * Radians;
    F = reduce360(F) * Radians;
    const double c = (0.1734 - 0.000393 * T) * std::sin(M) + 0.0021 * std::sin(2 * M)
                     - 0.4068 * std::sin(Mp) + 0.0161 * std::sin(2 * Mp) - 0.0004 * std::sin(3 * Mp)
                     + 0.0104 * std::sin(2 * F) - 0.0051 * std::sin(M + Mp)
                     - 0.0074 * std::sin(M - Mp) + 0.0004 * std::sin(2 * F + M)
                     - 0.0004 * std::sin(2 * F - M) - 0.0006 * std::sin(2 * F + Mp)
                     + 0.0010 * std::sin(2 * F - Mp) + 0.0005 * std::sin(M + 2 * Mp);
    // Only the fraction of P joins Q and the correction c; the floor of that sum carries into the
    // day count, leaving a fraction from 0 up to 1.
    const double whole = std::floor(P);
    const double q = Q + c + (P - whole);
    const double s = std::floor(q);
    return {qint32(whole + s), q - s};
}

Phases phasesOf(double lunation)
{
    return {lunation, truePhase(lunation, lunation / 1236.85),
            truePhase(lunation + 0.5, (lunation + 0.5) / 1236.85)};
}

Phases phasesNear(int day, int month, int year)
{
    const double base = dayNumber(31, 12, year - 1) + JulianAtMidnight - Epoch;
    const double t = dayNumber(day, month, year) + JulianAtMidnight - Epoch;
    // Elapsed years times 12.3685 lunations a year, made whole by adding 0.5 and flooring.
    return phasesOf(floorOf((year - 1900 + (t - base) / 365) * 12.3685 + 0.5));
}

qint32 dayOfInstant(const PhaseInstant &instant)
{
    // The epoch is at noon, so a fraction above 0.5 lies past midnight and falls on the next day.
    return instant.days + EpochDay + (instant.fraction > 0.5 ? 1 : 0);
}

YearPhases computeMoonPhases(qint16 year)
{
    YearPhases table{};
    const qint32 first = dayNumber(1, 1, year);
    const qint32 last = dayNumber(31, 12, year);
    // Starting 29 days before 1 January reaches the lunation whose phases may land early in
    // January.
    const Date start = dayNumberToDate(first - 29);
    // The year's lunations are stepped one by one from the one found before the year: the
    // lunation estimate drifts by whole lunations far from 1900, stepping does not.
    double lunation = phasesNear(start.day, start.month, start.year).lunation;
    // Sixteen lunations cover the roughly 12.37 of a year plus the lead-in; the loop stops at the
    // first new moon past the year's end.
    for (int i = 0; i < 16; ++i, ++lunation) {
        const Phases phases = phasesOf(lunation);
        const qint32 newDay = dayOfInstant(phases.newMoon);
        if (newDay > last)
            break;
        if (newDay >= first)
            mark(table, newDay, year, NewMoon);
        const qint32 fullDay = dayOfInstant(phases.full);
        // A full moon is checked on its own, as it can fall inside the year when its new moon did
        // not.
        if (fullDay >= first && fullDay <= last)
            mark(table, fullDay, year, FullMoon);
    }
    return table;
}

quint8 moonPhaseOn(const YearPhases &phases, qint16 month, qint16 day)
{
    // Any month or day outside the table reads as no phase instead of indexing past it.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return NoPhase;
    return phases[month - 1][day - 1];
}

} // namespace Moon

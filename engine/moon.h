#pragma once

#include <QtGlobal>

#include <array>

// New and full moons of a calendar year (Meeus, Astronomical Formulae for Calculators), as
// phase codes by month and day. Phases fall on their date in Universal Time.
namespace Moon {

constexpr quint8 NoPhase = 0;
constexpr quint8 NewMoon = 1;
constexpr quint8 FullMoon = 3;

// A phase instant: Julian Date = 2415020 + Days + Fraction, 0 <= Fraction < 1.
struct PhaseInstant {
    qint32 days = 0;
    double fraction = 0;
};

struct Date {
    int day = 0;
    int month = 0;
    int year = 0;
};

// The phase codes of one year, [month - 1][day - 1].
using YearPhases = std::array<std::array<quint8, 31>, 12>;

YearPhases computeMoonPhases(qint16 year);
// The code for a day of the year (month 1-12, day 1-31); 0 outside that range.
quint8 moonPhaseOn(const YearPhases &phases, qint16 month, qint16 day);

// Days counted so that 1 January 2000 is 730488; the Julian Date at 0 h UT is this + 1721056.5.
qint32 dayNumber(int day, int month, int year);
qint32 dayOfYear(int day, int month, int year);
Date dayNumberToDate(qint32 dayNumber);
// The new moon of a lunation (0 = the new moon of 1 January 1900) and the full moon after it.
struct Phases {
    double lunation = 0;
    PhaseInstant newMoon;
    PhaseInstant full;
};
// The phases of the lunation nearest the date.
Phases phasesNear(int day, int month, int year);
Phases phasesOf(double lunation);
// The new moon of lunation k, or with k + 0.5 the full moon after it; T in Julian centuries.
PhaseInstant truePhase(double k, double T);
// The Universal Time day number on which an instant falls.
qint32 dayOfInstant(const PhaseInstant &instant);
double floorOf(double x);
double fracOf(double x);
double reduce360(double x);

} // namespace Moon

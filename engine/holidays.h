#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <climits>

// Public holidays by region, from rules kept as data (engine/holidays.json, laid out in
// docs/holidays.md), so that a region or a day is added without touching code.

struct Holiday {
    QDate date;
    QString name; // in the region's language
    bool operator==(const Holiday &) const = default;
};

struct HolidayRegion {
    qint16 code = 0; // as a calendar stores it; never 0
    QString name;    // as the grid style dialog lists it
    // The years its days are known right for; outside them it marks none.
    int firstYear = INT_MIN;
    int lastYear = INT_MAX;

    bool covers(int year) const { return year >= firstYear && year <= lastYear; }
};

class HolidayRules
{
public:
    // The rules the program ships with.
    static const HolidayRules &builtIn();
    // Rules read from a holidays file. A region or day that cannot be read is left out and
    // described in *error (one line each); error is left empty when everything was read.
    static HolidayRules fromJson(const QByteArray &json, QString *error = nullptr);

    QList<HolidayRegion> regions() const;
    // The region's holidays of the year in date order: each rule's day, a day between two
    // holidays where the region makes it one, and the day a holiday falling on the region's
    // weekend moves to, with the year's exceptions. None for region 0, a code no region has or
    // a year outside the region's years.
    QList<Holiday> holidaysOf(int region, int year) const;

    // One day of a region, as the file gives it.
    struct Rule {
        enum Kind { Fixed, Easter, NthWeekday, WeekdayOnOrBefore, Equinox };
        QString name;
        Kind kind = Fixed;
        int month = 0;
        int day = 0; // for Easter: days after Easter Sunday; for a weekday: on or before
        int weekday = 0;
        int nth = 0; // -1: the last
        int fromYear = INT_MIN;
        int untilYear = INT_MAX;
        bool moved = true;
        int ifSunday = 0; // days it moves by when it falls on a Sunday

        QDate dateIn(int year) const;
    };

    // A dated exception: a day added, or a named day moved or dropped in one year.
    struct Exception {
        enum Kind { Added, Moved, Dropped };
        Kind kind = Added;
        QString name;
        QDate date; // the day added, or the day moved to
        int year = 0;
        bool moved = true; // an added day moves off the weekend as the region's days do
    };

    struct Region {
        enum MoveTo { Stay, Next, Nearest };
        HolidayRegion region;
        QList<int> weekend; // days of the week (1 Monday to 7 Sunday) a holiday moves off
        MoveTo moveTo = Stay;
        QString substituteName; // %1: the moved holiday's name
        QString bridgeName;     // a day between two holidays; empty: no such day
        int bridgeFrom = INT_MIN;
        QDate substituteFrom;       // holidays before it stay on the weekend
        int nextDayUntil = INT_MIN; // until then a holiday moves only to the next day, if free
        QList<Rule> rules;
        QList<Exception> exceptions;
    };

private:
    QList<Region> m_regions;
};

// The day of the March (month 3) or September (9) equinox as Japan's calendar gives it, for the
// years 1900 to 2150; an invalid date otherwise.
QDate equinoxDay(int year, int month);

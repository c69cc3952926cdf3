/*
 * Checks the moon-phase engine: conversion between dates and day numbers, the floor, fraction and
 * angle helpers, the Julian dates of one lunation, and the per-year phase tables that
 * computeMoonPhases builds and moonPhaseOn reads. datesWith turns a year's table into dates for
 * one phase code by probing every month and day. searchedTable rebuilds a year's table separately
 * from repeated phasesNear calls, so the computed tables can be compared with it day by day. Each
 * test builds what it needs from year numbers alone and shares no state with the others.
 */
#include "engine/moon.h"

#include <QtTest>

#include <array>

namespace {
// Every day of the year's phases that carries the code.
QList<QDate> datesWith(const Moon::YearPhases &phases, int year, quint8 code)
{
    // Months and days are walked in order, so the list comes out in date order; nonexistent days
    // such as 30 February are probed too and would append an invalid QDate if they matched.
    QList<QDate> dates;
    for (qint16 month = 1; month <= 12; ++month)
        for (qint16 day = 1; day <= 31; ++day)
            if (Moon::moonPhaseOn(phases, month, day) == code)
                dates.append(QDate(year, month, day));
    return dates;
}

double julianDate(const Moon::PhaseInstant &instant)
{
    // Adds the instant's whole days and its fraction of a day to a fixed offset; the tests compare
    // the result with Julian dates to a thousandth of a day, about 86 seconds.
    return 2415020.0 + instant.days + instant.fraction;
}

// The year's table as the phase search was first written: each new moon is looked up afresh
// from a date 26 days after the full moon before it, at most 14 times.
using PhaseTable = std::array<std::array<quint8, 31>, 12>;
PhaseTable searchedTable(int year)
{
    // Zero-initialised, so nonexistent days and days without a phase keep 0, and the day-by-day
    // comparison expects moonPhaseOn to give 0 for them too.
    PhaseTable table{};
    // The day number is turned back into a date whose month and day index the table, so 1 January
    // is row 0, column 0.
    const auto set = [&table](qint32 dayNumber, quint8 code) {
        const Moon::Date date = Moon::dayNumberToDate(dayNumber);
        table[date.month - 1][date.day - 1] = code;
    };
    // phasesNear takes day, month and year in the same order as dayNumber.
    const auto near = [](qint32 dayNumber) {
        const Moon::Date date = Moon::dayNumberToDate(dayNumber);
        return Moon::phasesNear(date.day, date.month, date.year);
    };
    const qint32 first = Moon::dayNumber(1, 1, year);
    const qint32 last = Moon::dayNumber(31, 12, year);
    // Starting 29 days before 1 January finds the lunation that began in December of the year
    // before, whose full moon may fall in January.
    Moon::Phases phases = near(first - 29);
    qint32 j = Moon::dayOfInstant(phases.newMoon);
    // Each pass handles one lunation: its new moon if inside the year, then its full moon, then
    // the next new moon searched from 26 days after that full moon. The loop stops once a new moon
    // passes 31 December or after 14 passes.
    for (int times = 0; j <= last && times < 14; ++times) {
        if (j >= first)
            set(j, Moon::NewMoon);
        j = Moon::dayOfInstant(phases.full);
        // The full moon needs both bounds, since the first lunation's full moon may fall before 1
        // January and the last one's after 31 December.
        if (j >= first && j <= last)
            set(j, Moon::FullMoon);
        phases = near(j + 26);
        j = Moon::dayOfInstant(phases.newMoon);
    }
    return table;
}
} // namespace

class tst_Moon : public QObject
{
    Q_OBJECT

private slots:
    void dayNumbers()
    {
        // Pins the anchor that the loop below counts from.
        QCOMPARE(Moon::dayNumber(1, 1, 2000), 730488);
        const Moon::Date date = Moon::dayNumberToDate(730488);
        QCOMPARE(date.day, 1);
        QCOMPARE(date.month, 1);
        QCOMPARE(date.year, 2000);
        // Round trip across leap days, against Qt's own calendar. (Day numbers count 1900 and
        // 2100 as leap years, so the range stays between them.)
        for (QDate day(1901, 1, 1); day <= QDate(2099, 12, 31); day = day.addDays(1)) {
            const qint32 number = Moon::dayNumber(day.day(), day.month(), day.year());
            // Each day's number must equal the anchor plus Qt's count of days since 1 January
            // 2000, so one skipped or doubled day anywhere in the range fails here.
            QCOMPARE(number, qint32(730488 + QDate(2000, 1, 1).daysTo(day)));
            const Moon::Date back = Moon::dayNumberToDate(number);
            QCOMPARE(QDate(back.year, back.month, back.day), day);
        }
    }

    void floorOfTreatsWholeNegativesAsWritten()
    {
        QCOMPARE(Moon::floorOf(2.7), 2.0);
        // Ordinary negatives round toward minus infinity: -2.5 gives -3.0.
        QCOMPARE(Moon::floorOf(-2.5), -3.0);
        // A whole negative number also drops by one: -2.0 gives -3.0, not -2.0.
        QCOMPARE(Moon::floorOf(-2.0), -3.0);
        // fracOf is the part above floorOf, so -0.25 gives 0.75 rather than -0.25.
        QCOMPARE(Moon::fracOf(-0.25), 0.75);
        // 725 loses two full turns to give 5, and -30 gains one to give 330.
        QCOMPARE(Moon::reduce360(725.0), 5.0);
        QCOMPARE(Moon::reduce360(-30.0), 330.0);
    }

    void julianDatesOfJanuary2008()
    {
        // The search starts from 8 January 2008; both the new moon and the full moon it returns
        // must match the given Julian dates within a thousandth of a day.
        const Moon::Phases newMoon = Moon::phasesNear(8, 1, 2008);
        QVERIFY2(qAbs(julianDate(newMoon.newMoon) - 2454473.984) < 0.001,
                 qPrintable(QString::number(julianDate(newMoon.newMoon), 'f', 4)));
        QVERIFY2(qAbs(julianDate(newMoon.full) - 2454488.066) < 0.001,
                 qPrintable(QString::number(julianDate(newMoon.full), 'f', 4)));
        // The whole days carry the rest, so the fraction stays in [0, 1).
        QVERIFY(newMoon.newMoon.fraction >= 0 && newMoon.newMoon.fraction < 1);
    }

    void table2008()
    {
        const Moon::YearPhases phases = Moon::computeMoonPhases(2008);
        const QList<QDate> newMoons{{2008, 1, 8},  {2008, 2, 7},  {2008, 3, 7},   {2008, 4, 6},
                                    {2008, 5, 5},  {2008, 6, 3},  {2008, 7, 3},   {2008, 8, 1},
                                    {2008, 8, 30}, {2008, 9, 29}, {2008, 10, 28}, {2008, 11, 27},
                                    {2008, 12, 27}};
        const QList<QDate> fullMoons{{2008, 1, 22}, {2008, 2, 21},  {2008, 3, 21},  {2008, 4, 20},
                                     {2008, 5, 20}, {2008, 6, 18},  {2008, 7, 18},  {2008, 8, 16},
                                     {2008, 9, 15}, {2008, 10, 14}, {2008, 11, 13}, {2008, 12, 12}};
        QCOMPARE(datesWith(phases, 2008, Moon::NewMoon), newMoons);
        QCOMPARE(datesWith(phases, 2008, Moon::FullMoon), fullMoons);
        // August 2008 holds two new moons, on the 1st and the 30th, so one month can carry two
        // phases of a kind.
        QCOMPARE(Moon::moonPhaseOn(phases, 8, 1), Moon::NewMoon);
        QCOMPARE(Moon::moonPhaseOn(phases, 8, 30), Moon::NewMoon);
        QCOMPARE(Moon::moonPhaseOn(phases, 8, 2), Moon::NoPhase);
        // Month 0 and day 32 lie outside the table and must read as NoPhase.
        QCOMPARE(Moon::moonPhaseOn(phases, 0, 1), Moon::NoPhase);
        QCOMPARE(Moon::moonPhaseOn(phases, 12, 32), Moon::NoPhase);
    }

    // Far from 1900 the lunation estimate drifts; the year must still have all its moons.
    void everyYearHasItsLunations_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addRow("2000-2050") << 2000 << 2050;
        QTest::addRow("beyond 2163") << 2160 << 2230;
        QTest::addRow("century years") << 2695 << 2705;
        QTest::addRow("far future") << 2990 << 3000;
    }
    void everyYearHasItsLunations()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        // The last phase of the year before, so that none is lost at the turn of a year.
        QDate lastOf[4];
        // Years run in order so that lastOf carries each year's final phase into the next.
        for (int year = from; year <= to; ++year) {
            const Moon::YearPhases phases = Moon::computeMoonPhases(qint16(year));
            for (quint8 code : {Moon::NewMoon, Moon::FullMoon}) {
                QList<QDate> days = datesWith(phases, year, code);
                // A year holds 12 or 13 of each phase; any other count means a lunation lost or
                // doubled.
                QVERIFY2(
                    days.size() == 12 || days.size() == 13,
                    qPrintable(
                        QStringLiteral("%1: %2 of code %3").arg(year).arg(days.size()).arg(code)));
                // lastOf is indexed by the phase code, so NewMoon and FullMoon must both be below
                // 4; in the first year of a row it is still invalid and nothing is prepended.
                if (lastOf[code].isValid())
                    days.prepend(lastOf[code]);
                lastOf[code] = days.last();
                for (int i = 1; i < days.size(); ++i) {
                    // Consecutive phases of one kind must be 29 or 30 days apart, including the
                    // step from last year's final one to this year's first.
                    const qint64 gap = days[i - 1].daysTo(days[i]);
                    QVERIFY2(gap == 29 || gap == 30,
                             qPrintable(QStringLiteral("%1: gap %2").arg(year).arg(gap)));
                }
            }
        }
    }

    // Stepping the lunation number keeps the tables of 1900 to 2100 as the search gives them.
    void tablesOf1900To2100AsSearched()
    {
        for (int year = 1900; year <= 2100; ++year) {
            // The reference table, compared with the computed one for every month and day of each
            // year from 1900 to 2100.
            const PhaseTable expected = searchedTable(year);
            const Moon::YearPhases phases = Moon::computeMoonPhases(qint16(year));
            for (qint16 month = 1; month <= 12; ++month)
                for (qint16 day = 1; day <= 31; ++day)
                    QVERIFY2(Moon::moonPhaseOn(phases, month, day) == expected[month - 1][day - 1],
                             qPrintable(QStringLiteral("%1-%2-%3").arg(year).arg(month).arg(day)));
        }
    }

    void newAndFullMoonsAlternate()
    {
        const Moon::YearPhases phases = Moon::computeMoonPhases(1999);
        const QList<QDate> newMoons = datesWith(phases, 1999, Moon::NewMoon);
        const QList<QDate> fullMoons = datesWith(phases, 1999, Moon::FullMoon);
        // January 1999 had its full moons on the 2nd and the 31st.
        QCOMPARE(fullMoons.first(), QDate(1999, 1, 2));
        // Both January full moons must be kept, not just one of them.
        QCOMPARE(fullMoons.at(1), QDate(1999, 1, 31));
        for (const QDate &full : fullMoons) {
            // newMoons is in date order, so lower_bound finds the first new moon on or after this
            // full moon.
            const auto next = std::lower_bound(newMoons.begin(), newMoons.end(), full);
            // The year's last full moon may have no later new moon inside the year and is then
            // skipped.
            if (next != newMoons.end())
                QVERIFY(full.daysTo(*next) >= 13 && full.daysTo(*next) <= 17);
        }
    }
};

QTEST_MAIN(tst_Moon)
#include "tst_Moon.moc"

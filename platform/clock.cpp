/*
 * Supplies the current time through a replaceable source and converts times to and from the day
 * counts used in calendar files.
 */
#include "platform/clock.h"

#include <cmath>

namespace {
std::function<QDateTime()> &clockSource()
{
    static std::function<QDateTime()> source;
    return source;
}

const QDate OleEpoch(1899, 12, 30);
} // namespace

QDateTime now()
{
    return clockSource() ? clockSource()() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock)
{
    clockSource() = std::move(clock);
}

int calendarYear()
{
    const QDate today = now().date();
    // A date from October to December gives the following year; a September date still gives the
    // current year.
    return today.year() + (today.month() >= 10 ? 1 : 0);
}

double toOleDate(const QDateTime &dateTime)
{
    const double days = double(OleEpoch.daysTo(dateTime.date()));
    return days + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromOleDate(double oleDate)
{
    // floor keeps the time of day non-negative: -0.25 becomes day -1 plus 0.75 of a day, which is
    // 18:00.
    const double days = std::floor(oleDate);
    const qint64 msecs = qint64(std::llround((oleDate - days) * 86400000.0));
    return QDateTime(OleEpoch.addDays(qint64(days)), QTime(0, 0)).addMSecs(msecs);
}

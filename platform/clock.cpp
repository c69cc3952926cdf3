#include "platform/clock.h"

#include <cmath>

namespace {
std::function<QDateTime()> &ClockSource()
{
    static std::function<QDateTime()> source;
    return source;
}

const QDate OleEpoch(1899, 12, 30);
} // namespace

QDateTime Now()
{
    return ClockSource() ? ClockSource()() : QDateTime::currentDateTime();
}

void SetClock(std::function<QDateTime()> clock)
{
    ClockSource() = std::move(clock);
}

double ToOleDate(const QDateTime &dateTime)
{
    const double days = double(OleEpoch.daysTo(dateTime.date()));
    return days + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime FromOleDate(double oleDate)
{
    const double days = std::floor(oleDate);
    const qint64 msecs = qint64(std::llround((oleDate - days) * 86400000.0));
    return QDateTime(OleEpoch.addDays(qint64(days)), QTime(0, 0)).addMSecs(msecs);
}

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// One of the user's own dates: a birthday, an anniversary, an event or a holiday period.
struct DateEntry {
    enum class Kind { Birthday, Anniversary, Event, HolidayPeriod };

    QString uid; // unique in the dates book; an imported entry keeps its file's
    QString title;
    Kind kind = Kind::Event;
    QDate first; // the first day; of a yearly date, the first year's
    QDate last;  // the last day, included: first for a single day
    bool yearly = false;
    int originYear = 0; // the birth or wedding year, 0 when not known
    QStringList groups; // free words such as "family" or "school", without commas

    bool operator==(const DateEntry &) const = default;
};

// The years a date's own days may lie in (a yearly date shows in every later year): libical,
// which reads and writes the book, writes no date after the year 3000.
namespace DateLimits {
constexpr int FirstYear = 1;
constexpr int LastYear = 3000;
} // namespace DateLimits

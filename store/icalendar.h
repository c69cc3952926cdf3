#pragma once

#include "store/dateentry.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What an entry of an iCalendar file that was not taken was, and why.
struct SkippedDate {
    QString title;
    QString reason;
    bool operator==(const SkippedDate &) const = default;
};

// The dates read from an iCalendar file.
struct ReadDates {
    QList<DateEntry> entries;
    QList<SkippedDate> skipped;
    QString error; // not empty: the file as a whole could not be read, and nothing was taken
};

// Bounds on what one file may bring: larger files are refused whole.
namespace ICalendarLimits {
constexpr qint64 MaxBytes = 16 * 1024 * 1024;
constexpr int MaxEntries = 10000;
} // namespace ICalendarLimits

// Reads the events of an iCalendar file (RFC 5545) as dates: all-day and timed events (the
// day they start on, wherever they were written), date ranges, and yearly repeats. What a
// date cannot hold (another repeat, a date outside the years printed, no date at all) is
// skipped with its reason. An entry's kind comes from this program's own mark or from the
// CATEGORIES other programs write ("Birthday", "Anniversary", "Holiday"); its other
// categories become its groups. A yearly birthday or anniversary without this program's own
// mark takes the year of its first date as its year of origin.
ReadDates readICalendar(const QByteArray &bytes);

// The entries as one iCalendar file that other calendar programs read: all-day events, yearly
// ones with a yearly rule, groups as CATEGORIES, and the kind and year of origin in marks of
// this program's own that readICalendar reads back exactly.
QByteArray writeICalendar(const QList<DateEntry> &entries);

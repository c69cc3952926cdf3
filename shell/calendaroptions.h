#pragma once

#include "store/calendar.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Printer;

// The options of a calendar that "ombrel show" prints and "ombrel set" changes: one table of
// keys, each with what it reads, what it stores and which values the windows allow for it. The
// help text, show's lines, show --json and set all come from this table.

struct CalendarOption {
    QString key;     // "grid.left", "text.title.size", "picture.3.fit"
    QString pattern; // the key as the help lists it: "text.T.size", "picture.M.fit"
    QString allowed; // the values the windows allow, as the help and errors say it
    // The stored value: a bool (yes/no), a number, or text.
    std::function<QJsonValue(const Calendar &calendar, const QString &folderPath)> get;
    // Stores a value given on the command line; false when the windows would not allow it.
    // Empty for a month's picture file, which is associated as the picture step does it.
    std::function<bool(Calendar &calendar, const QString &value)> set;
    int pictureMonth = 0; // picture.M: the month (1 to 12) whose picture file this is
};

// Every option, in the order show prints them.
const QList<CalendarOption> &calendarOptions();
// The option of that key; nullptr when there is none.
const CalendarOption *findCalendarOption(const QString &key);

// A value as show prints it: yes or no, numbers without trailing zeros, text as it is.
QString optionText(const QJsonValue &value);

// The keys and their values for --help, one line each.
QString calendarOptionsHelp();

// What follows from the options given (their keys) once they are all stored, as the windows do
// it: paper and orientation give the page its size and its turn on the printer's paper (the
// default printer, looked up only then); a line wider than 1 is drawn solid. Returns what is
// still not allowed, one message each, naming the key and the values it may take: a pattern
// on a wide line, and an area (picture or grid) that does not lie on the page.
QStringList finishOptions(Calendar &calendar, const QStringList &given,
                          const std::function<const Printer &()> &printer);

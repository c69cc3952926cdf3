#pragma once

#include "platform/outcome.h"
#include "store/dateentry.h"
#include "store/icalendar.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What an import took and what it left, for the report.
struct ImportReport {
    int taken = 0;
    QList<SkippedDate> skipped;
    QString error; // not empty: the file as a whole was refused, and nothing taken
};

// The user's own dates, kept from year to year in one iCalendar file. A value: load it, change
// it, save it.
class DatesBook
{
public:
    // "ombrel/dates.ics" in the user's data folder (~/.local/share unless XDG_DATA_HOME says
    // otherwise).
    static QString standardPath();

    // Reads the book at path; a missing file is an empty book. A file that cannot be read whole
    // (not iCalendar, too large, or with a date the book cannot hold) is moved aside under a name
    // of its own, never overwritten, and the outcome warns with that name; the book then holds
    // what could be read. A file that cannot be read at all fails the outcome: the caller must
    // not save over it.
    static DatesBook load(const QString &path, Outcome &outcome);
    // Writes the whole book at path, or leaves the file as it was.
    Outcome save(const QString &path) const;

    const QList<DateEntry> &entries() const { return m_entries; }
    // Every group of an entry, each once (the first spelling met), sorted.
    QStringList groups() const;
    // The entries of the group (in any letter case); all of them when group is empty.
    QList<DateEntry> entriesOf(const QString &group) const;

    // Adds the entry, giving it a uid of its own when it has none or one the book has, and
    // tidying its groups; returns the uid.
    QString add(DateEntry entry);
    // Replaces the entry of the same uid; false when there is none.
    bool replace(DateEntry entry);
    // Removes the entry of that uid; false when there is none.
    bool remove(const QString &uid);

    // Adds the dates of an iCalendar file, each also in groups. A date the book holds already
    // (the same uid, or the same title on the same day) is skipped, and named in the report.
    ImportReport import(const QByteArray &bytes, const QStringList &groups = {});
    // The book, or one group of it, as an iCalendar file.
    QByteArray exportICalendar(const QString &group = QString()) const;

private:
    const DateEntry *find(const QString &uid) const;
    const DateEntry *sameDate(const DateEntry &entry) const;

    QList<DateEntry> m_entries;
};

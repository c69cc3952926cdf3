/*
 * Keeps the user's dates as a list of DateEntry values and moves them to and from one iCalendar
 * file through readICalendar and writeICalendar. load fills the book through add, so entries get
 * uids of their own and tidied groups, and a partly readable file is renamed aside. save writes
 * through QSaveFile. import runs each read entry past the uid and title-and-day checks before
 * handing it to add, and exportICalendar filters by group through entriesOf.
 */
#include "store/datesbook.h"

#include "platform/clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace {
// Group words: commas split them (a comma separates CATEGORIES), and each is kept once.
QStringList tidyGroups(const QStringList &groups)
{
    QStringList tidy;
    for (const QString &group : groups) {
        // A single string may hold several words: "family, School" gives "family" and "School". A
        // later "FAMILY" is dropped because the check ignores case, so the first spelling met is
        // kept.
        for (const QString &word : group.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString trimmed = word.trimmed();
            if (!trimmed.isEmpty() && !tidy.contains(trimmed, Qt::CaseInsensitive))
                tidy.append(trimmed);
        }
    }
    return tidy;
}

bool isSameDay(const DateEntry &one, const DateEntry &other)
{
    // Two yearly dates match on month and day alone: a yearly 3 May 1990 matches a yearly 3 May
    // 2001. When either is one-off, the full dates must be equal.
    if (one.yearly && other.yearly)
        return one.first.month() == other.first.month() && one.first.day() == other.first.day();
    return one.first == other.first;
}

// Where a damaged book is kept: beside it, named by the time it was found, never over a file.
QString asideName(const QString &path)
{
    const QFileInfo book(path);
    const QString stem = book.completeBaseName() + QStringLiteral(" (damaged ")
                         + now().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString aside = book.dir().filePath(stem + QStringLiteral(").") + book.suffix());
    // When the first name exists, " (2)", " (3)" and so on are added before the suffix, tried in
    // turn until no file has the name.
    for (int copy = 2; QFileInfo::exists(aside); ++copy)
        aside = book.dir().filePath(stem + QStringLiteral(") (%1).").arg(copy) + book.suffix());
    return aside;
}
} // namespace

QString DatesBook::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/ombrel/dates.ics");
}

DatesBook DatesBook::load(const QString &path, Outcome &outcome)
{
    DatesBook book;
    QFile file(path);
    // A missing file is no error: the empty book comes back with the outcome untouched.
    if (!file.exists())
        return book;
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.fail(QStringLiteral("The dates book \"%1\" cannot be read: %2")
                         .arg(path, file.errorString()));
        return book;
    }
    // Reads at most one byte past ICalendarLimits::MaxBytes, enough to show that the file goes
    // beyond the limit without reading all of it.
    const ReadDates read = readICalendar(file.read(ICalendarLimits::MaxBytes + 1));
    file.close();
    // Entries go through add, so a uid the file repeats is given a new one rather than held twice.
    for (const DateEntry &entry : read.entries)
        book.add(entry);
    if (read.error.isEmpty() && read.skipped.isEmpty())
        return book;
    // Only the file-wide error or the first skipped date is named in the message, however many
    // dates were skipped.
    const QString reason = !read.error.isEmpty()
                               ? read.error
                               : QStringLiteral("\"%1\": %2")
                                     .arg(read.skipped.first().title, read.skipped.first().reason);
    const QString aside = asideName(path);
    // When the rename fails the outcome fails rather than warns, so the caller knows not to save
    // the partial book over the file that could not be kept.
    if (!QFile::rename(path, aside)) {
        outcome.fail(QStringLiteral("The dates book \"%1\" cannot be read whole (%2), and it "
                                    "cannot be kept aside as \"%3\".")
                         .arg(path, reason, aside));
        return book;
    }
    const qsizetype count = book.m_entries.size();
    outcome.warn(
        QStringLiteral("The dates book \"%1\" could not be read whole (%2). It is kept "
                       "as \"%3\", and the book goes on with the %4 that could be read.")
            .arg(path, reason, aside,
                 count == 1 ? QStringLiteral("1 date") : QStringLiteral("%1 dates").arg(count)));
    return book;
}

Outcome DatesBook::save(const QString &path) const
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.path()))
        return Outcome().fail(QStringLiteral("The folder \"%1\" cannot be made.").arg(info.path()));
    // QSaveFile writes to a temporary file and replaces the book only on commit, so a failure at
    // any step leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(writeICalendar(m_entries)) < 0
        || !file.commit())
        return Outcome().fail(QStringLiteral("The dates book \"%1\" cannot be written: %2")
                                  .arg(path, file.errorString()));
    return {};
}

QStringList DatesBook::groups() const
{
    QStringList groups;
    for (const DateEntry &entry : m_entries) {
        for (const QString &group : entry.groups) {
            if (!groups.contains(group, Qt::CaseInsensitive))
                groups.append(group);
        }
    }
    // Sorting ignores letter case, so "anniversary" comes before "Birthday".
    std::sort(groups.begin(), groups.end(), [](const QString &one, const QString &other) {
        return one.compare(other, Qt::CaseInsensitive) < 0;
    });
    return groups;
}

QList<DateEntry> DatesBook::entriesOf(const QString &group) const
{
    if (group.isEmpty())
        return m_entries;
    QList<DateEntry> entries;
    for (const DateEntry &entry : m_entries) {
        if (entry.groups.contains(group, Qt::CaseInsensitive))
            entries.append(entry);
    }
    return entries;
}

QString DatesBook::add(DateEntry entry)
{
    // add gives a fresh uid when the entry has none or carries one already held, so add never lets
    // two entries share a uid. The uid returned is the one the entry ended with.
    if (entry.uid.isEmpty() || find(entry.uid))
        entry.uid = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@ombrel");
    entry.groups = tidyGroups(entry.groups);
    m_entries.append(entry);
    return entry.uid;
}

bool DatesBook::replace(DateEntry entry)
{
    // The first entry with the uid is overwritten. Its groups are tidied as add tidies them, and
    // the uid stays as given.
    for (DateEntry &held : m_entries) {
        if (held.uid == entry.uid) {
            entry.groups = tidyGroups(entry.groups);
            held = std::move(entry);
            return true;
        }
    }
    return false;
}

bool DatesBook::remove(const QString &uid)
{
    // removeIf drops every entry with the uid and returns how many it dropped.
    return m_entries.removeIf([&uid](const DateEntry &entry) { return entry.uid == uid; }) > 0;
}

ImportReport DatesBook::import(const QByteArray &bytes, const QStringList &groups)
{
    ImportReport report;
    ReadDates read = readICalendar(bytes);
    report.error = read.error;
    report.skipped = read.skipped;
    for (DateEntry &entry : read.entries) {
        // An empty uid is not looked up, since add will make one. A uid the book already holds
        // skips the entry.
        if (const DateEntry *held = entry.uid.isEmpty() ? nullptr : find(entry.uid)) {
            report.skipped.append({entry.title, QStringLiteral("The book holds it already, as "
                                                               "\"%1\".")
                                                    .arg(held->title)});
            continue;
        }
        // Next, the same title in any letter case on the same day, as isSameDay compares them. The
        // held date is shown without its year when it is yearly.
        if (const DateEntry *held = sameDate(entry)) {
            report.skipped.append(
                {entry.title,
                 QStringLiteral("The book holds it already on %1.")
                     .arg(held->first.toString(held->yearly ? QStringLiteral("d MMMM")
                                                            : QStringLiteral("d MMMM yyyy")))});
            continue;
        }
        // The chosen groups are joined before add tidies them, so a group the entry already has is
        // kept once. Entries taken earlier in this import are already in the book when later ones
        // are checked.
        entry.groups += groups;
        add(std::move(entry));
        ++report.taken;
    }
    return report;
}

QByteArray DatesBook::exportICalendar(const QString &group) const
{
    return writeICalendar(entriesOf(group));
}

const DateEntry *DatesBook::find(const QString &uid) const
{
    for (const DateEntry &entry : m_entries) {
        if (entry.uid == uid)
            return &entry;
    }
    return nullptr;
}

const DateEntry *DatesBook::sameDate(const DateEntry &entry) const
{
    for (const DateEntry &held : m_entries) {
        if (held.title.compare(entry.title, Qt::CaseInsensitive) == 0 && isSameDay(held, entry))
            return &held;
    }
    return nullptr;
}

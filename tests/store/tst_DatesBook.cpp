/*
 * Checks how DatesBook turns iCalendar text into dates, and how it exports, saves and loads them.
 * The import cases cover mapping each VEVENT to a DateEntry or skipping it with a reason, treating
 * copies already held as duplicates, and refusing whole files. The disk cases cover keeping an
 * unreadable stored book aside and reopening a saved book unchanged. calendarOf and vevent build
 * the input text, date builds the expected entries, and withoutUids removes the uids the book
 * makes up so entries compare by their content alone. Tests that touch the disk first create a
 * TemporaryHome, so standardPath and every written file fall inside a scratch home.
 */
#include "store/datesbook.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

namespace {
using Kind = DateEntry::Kind;

// One VEVENT in a VCALENDAR, lines joined as iCalendar wants them.
QByteArray calendarOf(const QList<QByteArray> &eventLines)
{
    // Lines end in CRLF, and a fixed VERSION and PRODID make a minimal calendar around the events
    // given.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n";
    for (const QByteArray &line : eventLines)
        text += line + "\r\n";
    return text + "END:VCALENDAR\r\n";
}

// Adds a fixed DTSTAMP but never a UID, so a case without a UID line tests an event that has none.
QByteArray vevent(const QList<QByteArray> &lines)
{
    QByteArray text = "BEGIN:VEVENT\r\nDTSTAMP:20260101T000000Z\r\n";
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    // No CRLF after END:VEVENT, because calendarOf adds one after each event string it is given.
    return text + "END:VEVENT";
}

// Defaults give a one-off date with no origin year and no groups; first and last are both
// inclusive days.
DateEntry date(const QString &title, Kind kind, QDate first, QDate last, bool yearly = false,
               int origin = 0, const QStringList &groups = {})
{
    DateEntry entry;
    entry.title = title;
    entry.kind = kind;
    entry.first = first;
    entry.last = last;
    entry.yearly = yearly;
    entry.originYear = origin;
    entry.groups = groups;
    return entry;
}

// The entries without their uids, which the book makes up where a file has none.
QList<DateEntry> withoutUids(QList<DateEntry> entries)
{
    for (DateEntry &entry : entries)
        entry.uid.clear();
    return entries;
}

// Returns an empty string on any failure, which lets callers check success with a single QVERIFY
// on the result.
QString writeText(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

QByteArray readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class tst_DatesBook : public QObject
{
    Q_OBJECT

private slots:
    void importReadsTheShapesOfOtherPrograms_data();
    void importReadsTheShapesOfOtherPrograms();
    void exportedBookReadsBackTheSame();
    void duplicatesAreSkipped();
    void refusedFilesTakeNothing_data();
    void refusedFilesTakeNothing();
    void damagedBookIsKeptAside_data();
    void damagedBookIsKeptAside();
    void savedBookOpensAgain();
};

void tst_DatesBook::importReadsTheShapesOfOtherPrograms_data()
{
    QTest::addColumn<QByteArray>("eventText");
    QTest::addColumn<QList<DateEntry>>("entries");
    QTest::addColumn<QString>("skipped"); // the reason, when the event is skipped

    // An all-day DTEND is exclusive: an end of 2027-03-13 makes the last day 2027-03-12.
    QTest::addRow("all-day event")
        << vevent({"UID:a1", "SUMMARY:Dentist", "DTSTART;VALUE=DATE:20270312",
                   "DTEND;VALUE=DATE:20270313"})
        << QList{date("Dentist", Kind::Event, {2027, 3, 12}, {2027, 3, 12})} << QString();
    // Without DTEND or DURATION the event lasts only its start day.
    QTest::addRow("all-day event without an end")
        << vevent({"UID:a2", "SUMMARY:Fair", "DTSTART;VALUE=DATE:20270401"})
        << QList{date("Fair", Kind::Event, {2027, 4, 1}, {2027, 4, 1})} << QString();
    // The "Birthday" category picks the kind and is not kept as a group, while "family" stays as a
    // group; the start year becomes the origin year.
    QTest::addRow("yearly birthday by category")
        << vevent({"UID:b1", "SUMMARY:Anna", "CATEGORIES:Birthday,family",
                   "DTSTART;VALUE=DATE:19870315", "DTEND;VALUE=DATE:19870316", "RRULE:FREQ=YEARLY"})
        << QList{date("Anna", Kind::Birthday, {1987, 3, 15}, {1987, 3, 15}, true, 1987, {"family"})}
        << QString();
    // A yearly rule whose BYMONTH and BYMONTHDAY name the start's own day is accepted like a plain
    // yearly rule; the plural "Anniversaries" still picks the kind.
    QTest::addRow("yearly anniversary, month and day in the rule")
        << vevent({"UID:b2", "SUMMARY:Wedding", "CATEGORIES:Anniversaries",
                   "DTSTART;VALUE=DATE:20170610", "RRULE:FREQ=YEARLY;BYMONTH=6;BYMONTHDAY=10"})
        << QList{date("Wedding", Kind::Anniversary, {2017, 6, 10}, {2017, 6, 10}, true, 2017)}
        << QString();
    // The omit-year property leaves the origin year at 0 even though the start date is written
    // with year 1604.
    QTest::addRow("address book birthday without a year")
        << vevent({"UID:b3", "SUMMARY:Ben", "X-APPLE-OMIT-YEAR:1604", "CATEGORIES:Birthdays",
                   "DTSTART;VALUE=DATE:16040704", "RRULE:FREQ=YEARLY"})
        << QList{date("Ben", Kind::Birthday, {1604, 7, 4}, {1604, 7, 4}, true)} << QString();
    // The special-day property alone picks Birthday without any category, and 29 February is kept
    // as written.
    QTest::addRow("address book special day")
        << vevent({"UID:b4", "SUMMARY:Carla", "X-SOMEBOOK-SPECIAL-DAY:BIRTHDAY",
                   "DTSTART;VALUE=DATE:20000229", "RRULE:FREQ=YEARLY"})
        << QList{date("Carla", Kind::Birthday, {2000, 2, 29}, {2000, 2, 29}, true, 2000)}
        << QString();
    // Exclusive end 2027-09-01 gives last day 2027-08-31; "Holidays" picks the kind and "school"
    // stays as a group.
    QTest::addRow("school holidays range")
        << vevent({"UID:h1", "SUMMARY:Summer holidays", "CATEGORIES:Holidays,school",
                   "DTSTART;VALUE=DATE:20270708", "DTEND;VALUE=DATE:20270901"})
        << QList{date("Summer holidays", Kind::HolidayPeriod, {2027, 7, 8}, {2027, 8, 31}, false, 0,
                      {"school"})}
        << QString();
    // Clock times and the time zone are dropped; only the calendar day of the start and end is
    // kept.
    QTest::addRow("timed event in a time zone")
        << vevent({"UID:t1", "SUMMARY:Concert", "DTSTART;TZID=Europe/Berlin:20271105T200000",
                   "DTEND;TZID=Europe/Berlin:20271105T230000"})
        << QList{date("Concert", Kind::Event, {2027, 11, 5}, {2027, 11, 5})} << QString();
    // A timed end is not exclusive the way an all-day end is: ending at 02:00 on 1 January makes
    // that day the last.
    QTest::addRow("timed event over midnight")
        << vevent({"UID:t2", "SUMMARY:Party", "DTSTART:20271231T210000Z", "DTEND:20280101T020000Z"})
        << QList{date("Party", Kind::Event, {2027, 12, 31}, {2028, 1, 1})} << QString();
    // P3D from 2 August covers 2, 3 and 4 August, so the last day is 2027-08-04.
    QTest::addRow("duration") << vevent(
        {"UID:d1", "SUMMARY:Camp", "DTSTART;VALUE=DATE:20270802", "DURATION:P3D"})
                              << QList{date("Camp", Kind::Event, {2027, 8, 2}, {2027, 8, 4})}
                              << QString();
    // Any frequency other than yearly is skipped with this reason, whatever its interval.
    QTest::addRow("weekly repeat")
        << vevent(
               {"UID:r1", "SUMMARY:Swimming", "DTSTART;VALUE=DATE:20270104", "RRULE:FREQ=WEEKLY"})
        << QList<DateEntry>() << QStringLiteral("It repeats other than once a year.");
    QTest::addRow("endless minutely repeat")
        << vevent({"UID:r2", "SUMMARY:Tick", "DTSTART:20270104T000000Z", "RRULE:FREQ=MINUTELY"})
        << QList<DateEntry>() << QStringLiteral("It repeats other than once a year.");
    // COUNT makes the yearly repeat finish, which a book date cannot express, so the event is
    // skipped.
    QTest::addRow("yearly repeat that ends")
        << vevent({"UID:r3", "SUMMARY:Course", "DTSTART;VALUE=DATE:20270104",
                   "RRULE:FREQ=YEARLY;COUNT=3"})
        << QList<DateEntry>()
        << QStringLiteral("Its yearly repeat ends, which a date of the book cannot hold.");
    // BYDAY moves each year's day away from the start date's own day, so the event is skipped.
    QTest::addRow("yearly on a weekday")
        << vevent({"UID:r4", "SUMMARY:Mothers", "DTSTART;VALUE=DATE:20270509",
                   "RRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=2SU"})
        << QList<DateEntry>() << QStringLiteral("It repeats yearly on other days than its own.");
    QTest::addRow("no title") << vevent({"UID:n1", "DTSTART;VALUE=DATE:20270104"})
                              << QList<DateEntry>() << QStringLiteral("It has no title.");
    QTest::addRow("no date") << vevent({"UID:n2", "SUMMARY:Someday"}) << QList<DateEntry>()
                             << QStringLiteral("It has no date.");
    // The start is inside the range but the exclusive end 3001-01-02 makes the last day
    // 3001-01-01, which is outside it.
    QTest::addRow("after the year 3000")
        << vevent({"UID:n4", "SUMMARY:Far", "DTSTART;VALUE=DATE:30001231",
                   "DTEND;VALUE=DATE:30010102"})
        << QList<DateEntry>() << QStringLiteral("Its date lies outside the years 1 to 3000.");
    // Exclusive end 2029-01-01 gives a last day of 2028-12-31, two years after the start.
    QTest::addRow("longer than a year")
        << vevent({"UID:n3", "SUMMARY:Sabbatical", "DTSTART;VALUE=DATE:20270101",
                   "DTEND;VALUE=DATE:20290101"})
        << QList<DateEntry>() << QStringLiteral("It lasts longer than a year.");
}

void tst_DatesBook::importReadsTheShapesOfOtherPrograms()
{
    QFETCH(QByteArray, eventText);
    QFETCH(QList<DateEntry>, entries);
    QFETCH(QString, skipped);
    TemporaryHome home;
    DatesBook book;
    // Each row's one event goes through a full calendar, so every row also exercises the envelope
    // parsing.
    const ImportReport report = book.import(calendarOf({eventText}));
    QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
    // The expected entries carry no uid, so the uids are removed before comparing.
    QCOMPARE(withoutUids(book.entries()), entries);
    // taken is 1 for the accepted rows and 0 for the skipped ones, matching the expected list.
    QCOMPARE(report.taken, entries.size());
    if (skipped.isEmpty()) {
        QVERIFY(report.skipped.isEmpty());
        // The file's own uid is kept, so that importing it again finds it.
        QVERIFY(eventText.contains("UID:" + book.entries()[0].uid.toUtf8()));
    } else {
        // A skipped event yields exactly one report entry and adds nothing to the book.
        QCOMPARE(report.skipped.size(), 1);
        QCOMPARE(report.skipped[0].reason, skipped);
    }
}

void tst_DatesBook::exportedBookReadsBackTheSame()
{
    TemporaryHome home;
    FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    DatesBook book;
    // The semicolon, quotes, comma and backslash in the title must survive escaping on export; one
    // group holds an apostrophe.
    book.add(date("Anna; \"the elder\", 3\\4", Kind::Birthday, {1987, 3, 15}, {1987, 3, 15}, true,
                  1987, {"family", "Grandma's"}));
    // Non-ASCII letters and a character beyond the Basic Multilingual Plane must round-trip, and
    // origin 0 must stay 0.
    book.add(date("Åsa 😀", Kind::Anniversary, {2010, 2, 28}, {2010, 2, 28}, true, 0, {"family"}));
    book.add(date("Autumn break", Kind::HolidayPeriod, {2027, 10, 25}, {2027, 11, 5}, false, 0,
                  {"school"}));
    book.add(date("Trade fair", Kind::Event, {2027, 9, 1}, {2027, 9, 3}, false, 0, {"work"}));
    DatesBook again;
    const ImportReport report = again.import(book.exportICalendar());
    QCOMPARE(report.taken, 4);
    QVERIFY(report.skipped.isEmpty());
    // The comparison includes uids, so export must write each uid and import must keep it.
    QCOMPARE(again.entries(), book.entries());
    // Both groups of Anna's entry count as groups, and a group shared by two entries appears only
    // once.
    QCOMPARE(again.groups(), (QStringList{"family", "Grandma's", "school", "work"}));

    DatesBook family;
    // The group is given as "FAMILY", yet the export still takes the two entries grouped "family",
    // so the match ignores case.
    family.import(book.exportICalendar(QStringLiteral("FAMILY")));
    QCOMPARE(family.entries(), book.entriesOf(QStringLiteral("family")));
    QCOMPARE(family.entries().size(), 2);
}

void tst_DatesBook::duplicatesAreSkipped()
{
    TemporaryHome home;
    DatesBook book;
    const QByteArray file = calendarOf(
        {vevent({"UID:x1", "SUMMARY:Anna", "DTSTART;VALUE=DATE:19870315", "RRULE:FREQ=YEARLY"}),
         vevent({"UID:x2", "SUMMARY:Fair", "DTSTART;VALUE=DATE:20270401"})});
    // The second argument adds the given groups to every entry taken in this import.
    QCOMPARE(book.import(file, {QStringLiteral("family")}).taken, 2);
    // The same file again matches by uid, so both events are skipped with reasons naming the title
    // already held.
    const ImportReport again = book.import(file);
    QCOMPARE(again.taken, 0);
    QCOMPARE(again.skipped,
             (QList<SkippedDate>{{"Anna", "The book holds it already, as \"Anna\"."},
                                 {"Fair", "The book holds it already, as \"Fair\"."}}));
    // Another program's copy of the same birthday: another uid, another year written.
    const ImportReport copy = book.import(calendarOf(
        {vevent({"UID:y1", "SUMMARY:ANNA", "DTSTART;VALUE=DATE:20200315", "RRULE:FREQ=YEARLY"})}));
    QCOMPARE(copy.skipped,
             (QList<SkippedDate>{{"ANNA", "The book holds it already on 15 March."}}));
    // Neither skipped import added or changed anything, so the first entry keeps the group from
    // the first import.
    QCOMPARE(book.entries().size(), 2);
    QCOMPARE(book.entries()[0].groups, QStringList{"family"});
}

void tst_DatesBook::refusedFilesTakeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    // Text that does not look like iCalendar is refused with the same message as an empty file.
    QTest::addRow("not iCalendar") << QByteArray("name,date\nAnna,1987-03-15\n")
                                   << QStringLiteral("The file is not an iCalendar file.");
    QTest::addRow("empty") << QByteArray() << QStringLiteral("The file is not an iCalendar file.");
    // One byte over MaxBytes is enough to refuse the file before it is parsed.
    QTest::addRow("too large") << QByteArray(ICalendarLimits::MaxBytes + 1, ' ')
                               << QStringLiteral("The file is larger than 16 MB.");
    QList<QByteArray> many;
    // The loop runs MaxEntries + 1 times, one event over the limit; the events need no UID to be
    // counted.
    for (int at = 0; at <= ICalendarLimits::MaxEntries; ++at)
        many.append(vevent({"SUMMARY:Day", "DTSTART;VALUE=DATE:20270101"}));
    QTest::addRow("too many dates")
        << calendarOf(many) << QStringLiteral("The file holds more than 10000 dates.");
}

void tst_DatesBook::refusedFilesTakeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    DatesBook book;
    // The entry added before the import must still be the only one afterwards, so a refused file
    // changes nothing.
    book.add(date("Kept", Kind::Event, {2027, 1, 1}, {2027, 1, 1}));
    const ImportReport report = book.import(bytes);
    QCOMPARE(report.error, error);
    QCOMPARE(report.taken, 0);
    QCOMPARE(book.entries().size(), 1);
}

void tst_DatesBook::damagedBookIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("kept");
    // The explicit length 9 keeps the leading NUL byte, which would otherwise end the literal.
    QTest::addRow("not iCalendar") << QByteArray("\x00\x01garbage", 9)
                                   << QStringLiteral("The file is not an iCalendar file.") << 0;
    // Only the weekly event fails, so the book reads one date; the reason is that event's skip
    // reason prefixed with its quoted title.
    QTest::addRow("one date it cannot hold")
        << calendarOf({vevent({"UID:g1", "SUMMARY:Good", "DTSTART;VALUE=DATE:20270101"}),
                       vevent({"UID:g2", "SUMMARY:Weekly", "DTSTART;VALUE=DATE:20270101",
                               "RRULE:FREQ=WEEKLY"})})
        << QStringLiteral("\"Weekly\": It repeats other than once a year.") << 1;
}

// A book that cannot be read whole is never written over: it is kept beside, byte for byte,
// and the book goes on with what could be read.
void tst_DatesBook::damagedBookIsKeptAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(int, kept);
    TemporaryHome home;
    // The aside file's name is built from this fixed time, with dots between the hours, minutes
    // and seconds.
    FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5)));
    const QString path = DatesBook::standardPath();
    // The folder of the standard path does not exist inside a fresh home and must be made before
    // the book file is written.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(!writeText(path, bytes).isEmpty());
    const QString aside = QFileInfo(path).path() + "/dates (damaged 2026-12-14 09.30.05).ics";
    // An earlier aside file with the same time already exists, so the new one must take the " (2)"
    // name and leave this one untouched.
    QVERIFY(!writeText(aside, "an earlier one").isEmpty());
    const QString secondAside
        = QFileInfo(path).path() + "/dates (damaged 2026-12-14 09.30.05) (2).ics";

    Outcome outcome;
    DatesBook book = DatesBook::load(path, outcome);
    // The load still succeeds, reporting the damage as a message rather than as a failure.
    QVERIFY(outcome);
    QCOMPARE(outcome.messages().size(), 1);
    QCOMPARE(outcome.messages()[0].text,
             QStringLiteral("The dates book \"%1\" could not be read whole (%2). It is kept as "
                            "\"%3\", and the book goes on with the %4 that could be read.")
                 .arg(path, reason, secondAside,
                      kept == 1 ? QStringLiteral("1 date") : QStringLiteral("%1 dates").arg(kept)));
    QCOMPARE(book.entries().size(), kept);
    QCOMPARE(readText(secondAside), bytes);
    QCOMPARE(readText(aside), QByteArray("an earlier one"));
    // The damaged file is moved away rather than copied, so nothing remains at the book's path.
    QVERIFY(!QFile::exists(path));
    QVERIFY(book.save(path));
    Outcome reopened;
    // After saving, the book reads whole, so reopening brings back the same entries and no
    // message.
    QCOMPARE(DatesBook::load(path, reopened).entries(), book.entries());
    QVERIFY(reopened.messages().isEmpty());
}

void tst_DatesBook::savedBookOpensAgain()
{
    TemporaryHome home;
    const QString path = DatesBook::standardPath();
    // The standard path lies under the home's .local/share folder, which TemporaryHome redirects.
    QCOMPARE(path, home.path() + "/.local/share/ombrel/dates.ics");
    Outcome missing;
    // A book file that does not exist yet loads as an empty book, with success and no message.
    QVERIFY(DatesBook::load(path, missing).entries().isEmpty());
    QVERIFY(missing && missing.messages().isEmpty());

    DatesBook book;
    // add returns the uid it gave the new entry, which is used later to remove it.
    const QString uid = book.add(date("Anna", Kind::Birthday, {1987, 3, 15}, {1987, 3, 15}, true,
                                      1987, {" family, school ", "Family"}));
    // Group text is split at commas and trimmed, and "Family" is dropped as a duplicate of
    // "family" ignoring case, keeping the first spelling.
    QCOMPARE(book.entries()[0].groups, (QStringList{"family", "school"}));
    QVERIFY(book.save(path));
    Outcome loaded;
    DatesBook again = DatesBook::load(path, loaded);
    QCOMPARE(again.entries(), book.entries());
    DateEntry changed = again.entries()[0];
    changed.title = QStringLiteral("Anna B.");
    // replace finds the entry by its uid and reports true when an entry with that uid exists.
    QVERIFY(again.replace(changed));
    QVERIFY(again.remove(uid));
    // A second remove of the same uid finds nothing and reports false.
    QVERIFY(!again.remove(uid));
    QVERIFY(again.entries().isEmpty());
}

QTEST_GUILESS_MAIN(tst_DatesBook)
#include "tst_DatesBook.moc"

/*
 * Converts iCalendar text to the program's DateEntry records and back, using libical. Reading
 * checks the size, parses the text, and walks the tree with collectEvents down to VEVENT depth.
 * Each event goes through dateOfEvent, which either builds an entry or returns the reason it is
 * skipped. Writing builds one VCALENDAR with one all-day VEVENT per entry, all sharing one UTC
 * DTSTAMP. The kind and origin marks written are the ones marksOf gives precedence to on reading.
 * Both directions first make libical errors non-fatal.
 */
#include "store/icalendar.h"

#include "platform/clock.h"

#include <QDateTime>

#include <cstdlib>
#include <libical/ical.h>
#include <memory>
#include <optional>
#include <variant>

namespace {
// This program's own marks: what iCalendar has no property for.
const char KindMark[] = "X-OMBREL-KIND";
const char OriginMark[] = "X-OMBREL-ORIGIN";
// Address books write this year for a birthday whose year they do not know.
constexpr int UnknownYear = 1604;
// VCALENDAR inside the parser's root, VEVENT inside that: nothing deeper is read.
constexpr int EventDepth = 2;

// Only the root component is held this way. Events added to it with icalcomponent_add_component
// are freed with it, so the raw event pointers used elsewhere stay valid only while the root
// lives.
struct ComponentFree {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// One table serves both directions: kindName looks up the word written for a kind, and kindOfWord
// looks up the kind a word read names. It is built once, on the first call.
const QList<std::pair<DateEntry::Kind, QString>> &kindNames()
{
    static const QList<std::pair<DateEntry::Kind, QString>> names{
        {DateEntry::Kind::Birthday, QStringLiteral("birthday")},
        {DateEntry::Kind::Anniversary, QStringLiteral("anniversary")},
        {DateEntry::Kind::Event, QStringLiteral("event")},
        {DateEntry::Kind::HolidayPeriod, QStringLiteral("holiday")}};
    return names;
}

QString kindName(DateEntry::Kind kind)
{
    for (const auto &[named, name] : kindNames()) {
        if (named == kind)
            return name;
    }
    // A kind missing from the table is written as "event", which reads back as Kind::Event.
    return QStringLiteral("event");
}

// The kind a word of CATEGORIES (or an own mark) names: "Birthday", "Birthdays", ...
std::optional<DateEntry::Kind> kindOfWord(const QString &word)
{
    // Case-folded and singularised before the table lookup. "Birthdays" becomes "birthday",
    // "Anniversaries" becomes "anniversar" + "y" = "anniversary", and "Holidays" becomes
    // "holiday", which gives HolidayPeriod. A word naming no kind gives nullopt.
    QString name = word.trimmed().toCaseFolded();
    if (name.endsWith(QLatin1String("ies")))
        name = name.chopped(3) + QLatin1Char('y');
    else if (name.endsWith(QLatin1Char('s')))
        name.chop(1);
    for (const auto &[kind, kindWord] : kindNames()) {
        if (name == kindWord)
            return kind;
    }
    return std::nullopt;
}

// A text of the file as one line: control characters (a line break in a title) become spaces,
// which other programs' files hold now and then and which the book does not write back.
QString lineOf(const char *text)
{
    QString line = QString::fromUtf8(text);
    for (QChar &ch : line) {
        if (ch.category() == QChar::Other_Control)
            ch = QLatin1Char(' ');
    }
    // simplified() then trims the ends and collapses runs of spaces, so "Tom's\r\n  party" becomes
    // "Tom's party".
    return line.simplified();
}

QDate dateOf(const icaltimetype &time)
{
    // A null time gives an invalid QDate, which isPrinted then rejects.
    if (icaltime_is_null_time(time))
        return {};
    // Hour, minute and zone are dropped: the day is the one written in the file, with no zone
    // conversion.
    return QDate(time.year, time.month, time.day);
}

icaltimetype icalDate(const QDate &date)
{
    // Starting from the null date keeps is_date set and the time at zero, so libical writes a DATE
    // value with no time part.
    icaltimetype time = icaltime_null_date();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    return time;
}

bool isPrinted(const QDate &date)
{
    return date.isValid() && date.year() >= DateLimits::FirstYear
           && date.year() <= DateLimits::LastYear;
}

// The last day an event covers: its end is the day after for all-day events, and a timed
// event ending at midnight ends the day before.
QDate lastDayOf(icalcomponent *event, const icaltimetype &start, const QDate &first)
{
    // An all-day event from 2024-03-01 with DTEND 2024-03-04 covers up to 03-03. A timed event
    // starting 03-01 10:00 and ending 03-02 00:00 ends on 03-01, but one ending 03-02 09:00 ends
    // on 03-02. With no end, or an end not after the first day, the event covers one day.
    const icaltimetype end = icalcomponent_get_dtend(event);
    QDate last = dateOf(end);
    if (!last.isValid() || last <= first)
        return first;
    if (start.is_date || (end.hour == 0 && end.minute == 0 && end.second == 0))
        last = last.addDays(-1);
    return last;
}

// Empty when the event's repeat (if any) is one a date can hold: once a year on its own day.
QString repeatFault(icalcomponent *event, const QDate &first, bool &yearly)
{
    // Reset first, so yearly is false whenever a fault is returned.
    yearly = false;
    icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!rule)
        return {};
    if (icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY))
        return QStringLiteral("It repeats by more than one rule.");
    const icalrecurrencetype repeat = icalproperty_get_rrule(rule);
    // An unset interval is 0, so both 0 and 1 count as every year.
    if (repeat.freq != ICAL_YEARLY_RECURRENCE || repeat.interval > 1)
        return QStringLiteral("It repeats other than once a year.");
    if (repeat.count != 0 || !icaltime_is_null_time(repeat.until))
        return QStringLiteral("Its yearly repeat ends, which a date of the book cannot hold.");
    // Each BY array ends at ICAL_RECURRENCE_ARRAY_MAX, so a first element equal to it means the
    // part is absent. BYMONTH and BYMONTHDAY may only repeat the start's own month and day. For a
    // start of 2024-05-12, BYMONTH=5;BYMONTHDAY=12 passes, but BYMONTH=5,6 or any BYDAY,
    // BYYEARDAY, BYWEEKNO or BYSETPOS fails.
    const bool onItsDay = (repeat.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX
                           || (repeat.by_month[0] == first.month()
                               && repeat.by_month[1] == ICAL_RECURRENCE_ARRAY_MAX))
                          && (repeat.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX
                              || (repeat.by_month_day[0] == first.day()
                                  && repeat.by_month_day[1] == ICAL_RECURRENCE_ARRAY_MAX))
                          && repeat.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX
                          && repeat.by_year_day[0] == ICAL_RECURRENCE_ARRAY_MAX
                          && repeat.by_week_no[0] == ICAL_RECURRENCE_ARRAY_MAX
                          && repeat.by_set_pos[0] == ICAL_RECURRENCE_ARRAY_MAX;
    if (!onItsDay)
        return QStringLiteral("It repeats yearly on other days than its own.");
    yearly = true;
    return {};
}

// The marks of the event that are not standard properties: this program's own, and the
// birthday and anniversary marks address books write (X-...-BIRTHDAY, X-...-SPECIAL-DAY).
struct Marks {
    // ownKind is empty when the mark is missing or names no known kind.
    std::optional<DateEntry::Kind> ownKind;
    std::optional<DateEntry::Kind> addressBookKind;
    // 0 when the mark is missing or its value is not a number, since toInt gives 0.
    int origin = 0;
    bool yearOmitted = false;
};

Marks marksOf(icalcomponent *event)
{
    Marks marks;
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_X_PROPERTY);
         property; property = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        // Names are compared upper-case, and the branch order decides. A name ending in OMIT-YEAR
        // only sets yearOmitted, even if it also contains BIRTHDAY. A later mark of the same sort
        // overwrites an earlier one.
        const QString name = QString::fromUtf8(icalproperty_get_x_name(property)).toUpper();
        const QString value = QString::fromUtf8(icalproperty_get_x(property)).trimmed();
        if (name == QLatin1String(KindMark))
            marks.ownKind = kindOfWord(value);
        else if (name == QLatin1String(OriginMark))
            marks.origin = value.toInt();
        else if (name.endsWith(QLatin1String("OMIT-YEAR")))
            marks.yearOmitted = true;
        else if (name.contains(QLatin1String("BIRTHDAY")))
            marks.addressBookKind = DateEntry::Kind::Birthday;
        else if (name.contains(QLatin1String("ANNIVERSARY")))
            marks.addressBookKind = DateEntry::Kind::Anniversary;
        else if (name.endsWith(QLatin1String("SPECIAL-DAY")))
            marks.addressBookKind = kindOfWord(value);
    }
    return marks;
}

QStringList categoriesOf(icalcomponent *event)
{
    QStringList words;
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY);
         property; property = icalcomponent_get_next_property(event, ICAL_CATEGORIES_PROPERTY)) {
        // Several CATEGORIES properties and comma lists are merged. Words are trimmed, empty ones
        // are dropped, and the first occurrence of a repeated word keeps its place.
        const QString value = lineOf(icalproperty_get_categories(property));
        for (const QString &word : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!word.trimmed().isEmpty() && !words.contains(word.trimmed()))
                words.append(word.trimmed());
        }
    }
    return words;
}

// The event as a date, or why it cannot be one.
std::variant<DateEntry, QString> dateOfEvent(icalcomponent *event)
{
    // The checks run in this order, and the first one that fails gives the reason.
    DateEntry entry;
    entry.title = lineOf(icalcomponent_get_summary(event));
    if (entry.title.isEmpty())
        return QStringLiteral("It has no title.");
    const icaltimetype start = icalcomponent_get_dtstart(event);
    entry.first = dateOf(start);
    if (icaltime_is_null_time(start))
        return QStringLiteral("It has no date.");
    entry.last = lastDayOf(event, start, entry.first);
    if (!isPrinted(entry.first) || !isPrinted(entry.last))
        return QStringLiteral("Its date lies outside the years %1 to %2.")
            .arg(DateLimits::FirstYear)
            .arg(DateLimits::LastYear);
    // 2024-01-01 to 2024-12-31 is 365 days and is taken. Up to 2025-01-01 is 366 days and is
    // refused.
    if (entry.first.daysTo(entry.last) >= 366)
        return QStringLiteral("It lasts longer than a year.");
    // Also sets entry.yearly when the event has an accepted yearly rule.
    if (QString fault = repeatFault(event, entry.first, entry.yearly); !fault.isEmpty())
        return fault;
    entry.uid = lineOf(icalcomponent_get_uid(event));

    const Marks marks = marksOf(event);
    // Precedence: this program's mark, then an address-book mark, then the first category word
    // that names a kind. Category words naming a kind never become groups, even when the kind is
    // already decided.
    std::optional<DateEntry::Kind> kind = marks.ownKind ? marks.ownKind : marks.addressBookKind;
    for (const QString &word : categoriesOf(event)) {
        if (const auto named = kindOfWord(word)) {
            kind = kind ? kind : named;
            continue;
        }
        entry.groups.append(word);
    }
    entry.kind = kind.value_or(DateEntry::Kind::Event);
    const bool counted
        = entry.kind == DateEntry::Kind::Birthday || entry.kind == DateEntry::Kind::Anniversary;
    // With this program's mark, the origin comes only from OriginMark, and only within the printed
    // years. Without it, only a yearly birthday or anniversary takes its first year. A birthday on
    // 1980-04-02 gives 1980, while one on 1604-04-02 or one with an OMIT-YEAR mark gives none.
    if (marks.ownKind) {
        if (marks.origin >= DateLimits::FirstYear && marks.origin <= DateLimits::LastYear)
            entry.originYear = marks.origin;
    } else if (counted && entry.yearly && !marks.yearOmitted && entry.first.year() != UnknownYear) {
        entry.originYear = entry.first.year();
    }
    return entry;
}

void collectEvents(icalcomponent *component, int depth, QList<icalcomponent *> &events,
                   bool &calendarSeen)
{
    // A VEVENT is collected without looking inside it. Only a VCALENDAR or XROOT is descended
    // into, so VTODO, VTIMEZONE and similar components are passed over. The root is depth 0, so an
    // event under XROOT and then VCALENDAR sits at depth 2, and nothing below depth 2 is visited.
    const icalcomponent_kind kind = icalcomponent_isa(component);
    if (kind == ICAL_VEVENT_COMPONENT) {
        events.append(component);
        return;
    }
    if (kind == ICAL_VCALENDAR_COMPONENT)
        calendarSeen = true;
    else if (kind != ICAL_XROOT_COMPONENT)
        return;
    if (depth >= EventDepth)
        return;
    for (icalcomponent *inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT);
         inner; inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        collectEvents(inner, depth + 1, events, calendarSeen);
}
} // namespace

ReadDates readICalendar(const QByteArray &bytes)
{
    ReadDates read;
    // Checked before parsing, so an oversized file costs no parse. With 16 MiB the message says 16
    // MB.
    if (bytes.size() > ICalendarLimits::MaxBytes) {
        read.error = QStringLiteral("The file is larger than %1 MB.")
                         .arg(ICalendarLimits::MaxBytes / (1024 * 1024));
        return read;
    }
    // Malformed input then yields error values or a null root instead of aborting the process.
    icalerror_set_errors_are_fatal(0);
    const Component root(icalparser_parse_string(bytes.constData()));
    QList<icalcomponent *> events;
    bool calendarSeen = false;
    if (root)
        collectEvents(root.get(), 0, events, calendarSeen);
    // Empty text, unparseable text, or a tree without VCALENDAR is refused whole.
    if (!calendarSeen) {
        read.error = QStringLiteral("The file is not an iCalendar file.");
        return read;
    }
    // All events are counted before any is converted, so too many refuses the file whole.
    if (events.size() > ICalendarLimits::MaxEntries) {
        read.error
            = QStringLiteral("The file holds more than %1 dates.").arg(ICalendarLimits::MaxEntries);
        return read;
    }
    for (icalcomponent *event : std::as_const(events)) {
        auto date = dateOfEvent(event);
        if (auto *entry = std::get_if<DateEntry>(&date)) {
            read.entries.append(std::move(*entry));
        } else {
            // The title is recomputed here and may be empty when the fault was a missing title.
            const QString title = lineOf(icalcomponent_get_summary(event));
            read.skipped.append({title, std::get<QString>(date)});
        }
    }
    return read;
}

QByteArray writeICalendar(const QList<DateEntry> &entries)
{
    icalerror_set_errors_are_fatal(0);
    const Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Ombrel//Dates//EN"));
    // One stamp is built from the UTC clock and shared by every event: the date is taken first,
    // then is_date is cleared and the time set, giving a UTC date-time.
    const QDateTime stamp = now().toUTC();
    icaltimetype stampTime = icalDate(stamp.date());
    stampTime.is_date = 0;
    stampTime.hour = stamp.time().hour();
    stampTime.minute = stamp.time().minute();
    stampTime.second = stamp.time().second();
    stampTime.zone = icaltimezone_get_utc_timezone();
    for (const DateEntry &entry : entries) {
        icalcomponent *event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(entry.uid.toUtf8().constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stampTime));
        icalcomponent_add_property(event,
                                   icalproperty_new_summary(entry.title.toUtf8().constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstart(icalDate(entry.first)));
        // DTEND is exclusive, one day past the last: 03-01 to 03-03 is written with DTEND 03-04,
        // which lastDayOf turns back into 03-03.
        icalcomponent_add_property(event, icalproperty_new_dtend(icalDate(entry.last.addDays(1))));
        if (entry.yearly) {
            // A cleared rule with only FREQ=YEARLY has no end and no BY parts, which is exactly
            // what repeatFault accepts.
            icalrecurrencetype yearly;
            icalrecurrencetype_clear(&yearly);
            yearly.freq = ICAL_YEARLY_RECURRENCE;
            icalcomponent_add_property(event, icalproperty_new_rrule(yearly));
        }
        for (const QString &group : entry.groups)
            icalcomponent_add_property(event,
                                       icalproperty_new_categories(group.toUtf8().constData()));
        // The kind mark is written for every entry, so reading back always takes the own-mark
        // path, and the origin then comes only from OriginMark.
        icalproperty *kind = icalproperty_new_x(kindName(entry.kind).toUtf8().constData());
        icalproperty_set_x_name(kind, KindMark);
        icalcomponent_add_property(event, kind);
        // An originYear of 0 means none, and no mark is written.
        if (entry.originYear != 0) {
            icalproperty *origin
                = icalproperty_new_x(QByteArray::number(entry.originYear).constData());
            icalproperty_set_x_name(origin, OriginMark);
            icalcomponent_add_property(event, origin);
        }
        icalcomponent_add_component(calendar.get(), event);
    }
    // The returned buffer belongs to the caller. It is copied into the QByteArray and freed, while
    // the calendar tree is freed when Component leaves scope.
    char *text = icalcomponent_as_ical_string_r(calendar.get());
    QByteArray bytes(text);
    std::free(text);
    return bytes;
}

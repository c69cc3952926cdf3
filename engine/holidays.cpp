/*
 * Works out a region's public holidays for a year from rules read out of a JSON file. fromJson
 * checks each region, rule and exception, keeping what it can read and gathering one problem line
 * for each thing it leaves out; builtIn does this once for the file bundled as a Qt resource.
 * holidaysOf then finds the day of each rule with its exceptions applied, moves days that fall on
 * the region's weekend, adds bridge days, and keeps only the asked-for year. equinoxDay is used by
 * equinox rules and is also declared for other callers.
 */
#include "engine/holidays.h"

#include "engine/easter.h"
#include "store/calendar.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>

// Resources of a static library are registered by name, outside any namespace.
static void initHolidayResource()
{
    Q_INIT_RESOURCE(holidays);
}

namespace {
// Returns the rule's raw day in the year, before the year range and the Sunday shift that dateIn
// applies. An impossible day, such as 29 February in a year that is not a leap year, gives an
// invalid date.
QDate ruleDay(const HolidayRules::Rule &rule, int year)
{
    using Rule = HolidayRules::Rule;
    switch (rule.kind) {
    case Rule::Fixed:
        return QDate(year, rule.month, rule.day);
    case Rule::Easter: {
        const QDate easter = easterSunday(year);
        return easter.isValid() ? easter.addDays(rule.day) : QDate();
    }
    case Rule::NthWeekday: {
        // A negative nth means the last such weekday: count back from the month's last day. For
        // example, for the last Monday of May 2024, 31 May is a Friday (5), (5 - 1 + 7) % 7 = 4,
        // which gives 27 May.
        if (rule.nth < 0) {
            const QDate last(year, rule.month, QDate(year, rule.month, 1).daysInMonth());
            return last.addDays(-((last.dayOfWeek() - rule.weekday + 7) % 7));
        }
        // Find the first such weekday, then add whole weeks. For the second Monday of January
        // 2024, 1 January is a Monday, so the offset is 0 + 7 * 1, which gives 8 January.
        const QDate first(year, rule.month, 1);
        const QDate date
            = first.addDays((rule.weekday - first.dayOfWeek() + 7) % 7 + 7 * (rule.nth - 1));
        // A fifth weekday can run into the next month; then the rule has no day that year.
        return date.month() == rule.month ? date : QDate();
    }
    case Rule::WeekdayOnOrBefore: {
        // Steps back from the limit to the nearest matching weekday, taking the limit itself when
        // it is that weekday.
        const QDate limit(year, rule.month, rule.day);
        return limit.isValid() ? limit.addDays(-((limit.dayOfWeek() - rule.weekday + 7) % 7))
                               : QDate();
    }
    case Rule::Equinox:
        return equinoxDay(year, rule.month);
    }
    return {};
}
} // namespace

QDate HolidayRules::Rule::dateIn(int year) const
{
    // Outside the from/until years the rule marks no day, so holidaysOf skips it.
    if (year < fromYear || year > untilYear)
        return {};
    const QDate date = ruleDay(*this, year);
    // Only a valid day that falls on a Sunday is shifted by ifSunday; ifSunday defaults to 0 when
    // the file leaves it out.
    return date.isValid() && date.dayOfWeek() == Qt::Sunday ? date.addDays(ifSunday) : date;
}

QDate equinoxDay(int year, int month)
{
    if ((month != 3 && month != 9) || year < 1900 || year > 2150)
        return {};
    // The equinox drifts a quarter day a year and jumps back with each leap year.
    struct Era {
        int last;
        double march;
        double september;
        int leapBase;
    };
    static constexpr Era Eras[] = {{1979, 20.8357, 23.2588, 1983},
                                   {2099, 20.8431, 23.2488, 1980},
                                   {2150, 21.8510, 24.2488, 1980}};
    const Era *era = Eras;
    // The eras are in rising order of their last year, and the range check above keeps year at or
    // below the last era's last year, so the walk always stops inside the table.
    while (year > era->last)
        ++era;
    const double base = month == 3 ? era->march : era->september;
    // The leap years' count is truncated toward zero, as the almanac's formula has it.
    const int leaps = (year - era->leapBase) / 4;
    // For example, a March equinox in 2024 falls in the second era: leaps = 44 / 4 = 11, day =
    // 20.8431 + 0.242194 * 44 - 11 ≈ 20.50, so it is 20 March.
    const double day = base + 0.242194 * (year - 1980) - leaps;
    return QDate(year, month, int(std::floor(day)));
}

namespace {
// A weekday rule: the nth weekday of a month, or the last weekday on or before a day.
bool readWeekdayRule(const QJsonObject &object, HolidayRules::Rule &rule)
{
    using Rule = HolidayRules::Rule;
    // A missing month or weekday reads as 0 and fails the range check below.
    rule.month = object.value(QLatin1String("month")).toInt();
    rule.weekday = object.value(QLatin1String("weekday")).toInt();
    if (object.contains(QLatin1String("onOrBefore"))) {
        rule.kind = Rule::WeekdayOnOrBefore;
        rule.day = object.value(QLatin1String("onOrBefore")).toInt();
    } else {
        rule.kind = Rule::NthWeekday;
        rule.nth = object.value(QLatin1String("nth")).toInt();
    }
    // nth may be 1 to 5 or -1; onOrBefore needs a day from 1 to 31. A day past the month's end is
    // not caught here; ruleDay then gives an invalid date.
    const bool known
        = rule.month >= 1 && rule.month <= 12 && rule.weekday >= 1 && rule.weekday <= 7;
    if (rule.kind == Rule::NthWeekday)
        return known && rule.nth >= -1 && rule.nth != 0 && rule.nth <= 5;
    return known && rule.day >= 1 && rule.day <= 31;
}

// Reads one day's rule; false with a reason when it cannot be used.
bool readRule(const QJsonObject &object, HolidayRules::Rule &rule, QString &reason)
{
    using Rule = HolidayRules::Rule;
    rule.name = object.value(QLatin1String("name")).toString();
    if (rule.name.isEmpty()) {
        reason = QStringLiteral("no name");
        return false;
    }
    // Each branch sets kind. The count makes sure exactly one kind of day is given, so no branch's
    // kind quietly replaces another's.
    int kinds = 0;
    if (object.contains(QLatin1String("date"))) {
        ++kinds;
        rule.kind = Rule::Fixed;
        // "MM-DD"; 29 February is a holiday only in leap years.
        const QDate date = QDate::fromString(object.value(QLatin1String("date")).toString()
                                                 + QLatin1String("-2000"),
                                             QStringLiteral("MM-dd-yyyy"));
        rule.month = date.month();
        rule.day = date.day();
        if (!date.isValid()) {
            reason = QStringLiteral("a date that is not MM-DD");
            return false;
        }
    }
    if (object.contains(QLatin1String("easter"))) {
        ++kinds;
        rule.kind = Rule::Easter;
        rule.day = object.value(QLatin1String("easter")).toInt(INT_MIN);
        // Offsets of more than 200 days either way are refused.
        if (qAbs(rule.day) > 200) {
            reason = QStringLiteral("an Easter offset that is not a number of days");
            return false;
        }
    }
    if (object.contains(QLatin1String("weekday"))) {
        ++kinds;
        if (!readWeekdayRule(object, rule)) {
            reason = QStringLiteral("a weekday rule without a month, weekday 1-7 and nth "
                                    "(1-5, -1 the last) or onOrBefore");
            return false;
        }
    }
    if (object.contains(QLatin1String("equinox"))) {
        ++kinds;
        rule.kind = Rule::Equinox;
        const QString equinox = object.value(QLatin1String("equinox")).toString();
        rule.month = equinox == QLatin1String("march")       ? 3
                     : equinox == QLatin1String("september") ? 9
                                                             : 0;
        if (rule.month == 0) {
            reason = QStringLiteral("an equinox that is not \"march\" or \"september\"");
            return false;
        }
    }
    if (kinds != 1) {
        reason = QStringLiteral("not exactly one of date, easter, weekday or equinox");
        return false;
    }
    // A missing from or until leaves the rule open on that side.
    rule.fromYear = object.value(QLatin1String("from")).toInt(INT_MIN);
    rule.untilYear = object.value(QLatin1String("until")).toInt(INT_MAX);
    rule.moved = object.value(QLatin1String("moved")).toBool(true);
    rule.ifSunday = object.value(QLatin1String("ifSunday")).toInt();
    return true;
}

// A date written "YYYY-MM-DD"; invalid otherwise.
QDate isoDate(const QJsonValue &value)
{
    return QDate::fromString(value.toString(), QStringLiteral("yyyy-MM-dd"));
}

// Reads one dated exception; false with a reason when it cannot be used.
bool readException(const QJsonObject &object, HolidayRules::Exception &exception, QString &reason)
{
    using Exception = HolidayRules::Exception;
    exception.name = object.value(QLatin1String("name")).toString();
    exception.moved = object.value(QLatin1String("moved")).toBool(true);
    if (exception.name.isEmpty()) {
        reason = QStringLiteral("no name");
        return false;
    }
    // An added day carries a full date, and its year comes from that date. Moved and dropped
    // exceptions instead name a rule's day by name and year.
    if (object.contains(QLatin1String("date"))) {
        exception.kind = Exception::Added;
        exception.date = isoDate(object.value(QLatin1String("date")));
        exception.year = exception.date.year();
        if (!exception.date.isValid()) {
            reason = QStringLiteral("a date that is not YYYY-MM-DD");
            return false;
        }
        return true;
    }
    exception.year = object.value(QLatin1String("year")).toInt();
    if (object.value(QLatin1String("dropped")).toBool()) {
        exception.kind = Exception::Dropped;
    } else {
        exception.kind = Exception::Moved;
        // The target day is parsed in the exception's own year, so a "to" of 02-29 in a year that
        // is not a leap year is refused.
        exception.date = QDate::fromString(object.value(QLatin1String("to")).toString()
                                               + QLatin1Char('-') + QString::number(exception.year),
                                           QStringLiteral("MM-dd-yyyy"));
    }
    // A missing year reads as 0 and is refused.
    if (exception.year < 1 || (exception.kind == Exception::Moved && !exception.date.isValid())) {
        reason = QStringLiteral("not a date, or a year with \"to\" (MM-DD) or \"dropped\"");
        return false;
    }
    return true;
}

bool readRegion(const QJsonObject &object, HolidayRules::Region &region, QString &reason)
{
    using Region = HolidayRules::Region;
    region.region.name = object.value(QLatin1String("name")).toString();
    const int code = object.value(QLatin1String("code")).toInt();
    if (region.region.name.isEmpty() || code < 1 || code > GridChoices::LargestRegion) {
        reason = QStringLiteral("a region needs a name and a code from 1 to %1")
                     .arg(GridChoices::LargestRegion);
        return false;
    }
    region.region.code = qint16(code);
    for (const QJsonValue day : object.value(QLatin1String("weekend")).toArray()) {
        if (day.toInt() < 1 || day.toInt() > 7) {
            reason = QStringLiteral("a weekend day that is not 1-7");
            return false;
        }
        region.weekend.append(day.toInt());
    }
    const QString moveTo = object.value(QLatin1String("moveTo")).toString();
    region.moveTo = moveTo == QLatin1String("next")      ? Region::Next
                    : moveTo == QLatin1String("nearest") ? Region::Nearest
                                                         : Region::Stay;
    // A weekend needs a direction to move holidays in, and a direction needs a weekend. A weekend
    // of all seven days is refused because movedDay would then never find a free day.
    if (region.weekend.isEmpty() != (region.moveTo == Region::Stay) || region.weekend.size() == 7) {
        reason = QStringLiteral("weekend and moveTo (\"next\" or \"nearest\") go together");
        return false;
    }
    region.substituteName = object.value(QLatin1String("substituteName")).toString();
    region.bridgeName = object.value(QLatin1String("bridgeName")).toString();
    region.bridgeFrom = object.value(QLatin1String("bridgeFrom")).toInt(INT_MIN);
    region.nextDayUntil = object.value(QLatin1String("nextDayUntil")).toInt(INT_MIN);
    region.substituteFrom = isoDate(object.value(QLatin1String("substituteFrom")));
    const QJsonArray years = object.value(QLatin1String("years")).toArray();
    if (object.contains(QLatin1String("years"))) {
        // Missing entries default to INT_MAX and INT_MIN, so they fail the first <= last check.
        region.region.firstYear = years.at(0).toInt(INT_MAX);
        region.region.lastYear = years.at(1).toInt(INT_MIN);
        if (years.size() != 2 || region.region.firstYear > region.region.lastYear) {
            reason = QStringLiteral("years that are not [first, last]");
            return false;
        }
    }
    return true;
}

// The nearest day off the weekend, counting forward (next) or either way, later on a tie; an
// invalid date where the region moves holidays only to a next day that is taken.
QDate movedDay(const HolidayRules::Region &region, const QDate &date, const QSet<QDate> &taken)
{
    const auto free = [&](const QDate &day) {
        return !region.weekend.contains(day.dayOfWeek()) && !taken.contains(day);
    };
    // Up to nextDayUntil, a weekend holiday moves only to the day after. If that day is a weekend
    // day or already a holiday, it gets no substitute.
    if (date.year() <= region.nextDayUntil)
        return free(date.addDays(1)) ? date.addDays(1) : QDate();
    // At each distance the later day is tried first, so a tie goes forward. Next never looks back.
    for (int step = 1;; ++step) {
        if (free(date.addDays(step)))
            return date.addDays(step);
        if (region.moveTo == HolidayRules::Region::Nearest
            && !region.weekend.contains(date.addDays(-step).dayOfWeek()))
            return date.addDays(-step);
    }
}

// The day of a rule in the year after the region's exceptions; invalid when it has none.
QDate dayWithExceptions(const HolidayRules::Region &region, const HolidayRules::Rule &rule,
                        int year)
{
    using Exception = HolidayRules::Exception;
    const QDate date = rule.dateIn(year);
    if (!date.isValid())
        return {};
    // The first Moved or Dropped exception with the rule's name and this year decides the day: a
    // move gives the new date, a drop gives an invalid date.
    for (const Exception &exception : region.exceptions) {
        if (exception.kind == Exception::Added || exception.year != year
            || exception.name != rule.name)
            continue;
        return exception.kind == Exception::Moved ? exception.date : QDate();
    }
    return date;
}
// Reads the region's list of days or exceptions; one that cannot be read is left out and
// described in problems.
template<typename Entry, typename Reader>
void readEntries(const QJsonObject &object, const QString &list, const QString &entryWord,
                 Reader read, QList<Entry> &entries, const QString &regionName,
                 QStringList &problems)
{
    const QJsonArray array = object.value(list).toArray();
    for (int i = 0; i < array.size(); ++i) {
        Entry entry;
        QString reason;
        // A non-object entry reads as an empty object, which fails on its missing name.
        if (read(array.at(i).toObject(), entry, reason))
            entries.append(entry);
        else
            problems.append(
                QStringLiteral("%1, %2 %3: %4").arg(regionName, entryWord).arg(i + 1).arg(reason));
    }
}
} // namespace

const HolidayRules &HolidayRules::builtIn()
{
    // The static is built once, on first use, and the C++ rules make that first build safe across
    // threads. Rules that could be read are kept even when problems are warned about.
    static const HolidayRules rules = [] {
        initHolidayResource();
        QFile file(QStringLiteral(":/engine/holidays.json"));
        QString error;
        HolidayRules read;
        if (file.open(QIODevice::ReadOnly))
            read = fromJson(file.readAll(), &error);
        else
            error = file.errorString();
        if (!error.isEmpty())
            qWarning("Holidays: %s", qPrintable(error));
        return read;
    }();
    return rules;
}

HolidayRules HolidayRules::fromJson(const QByteArray &json, QString *error)
{
    HolidayRules rules;
    QStringList problems;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // An unparsable document yields an empty object, so no regions are read, and the parse error
    // is the only problem.
    if (document.isNull())
        problems.append(parseError.errorString());
    QSet<int> codes;
    const QJsonArray regions = document.object().value(QLatin1String("regions")).toArray();
    for (int r = 0; r < regions.size(); ++r) {
        const QJsonObject object = regions.at(r).toObject();
        Region region;
        QString reason;
        // readRegion sets the code only when it succeeds, so the duplicate test looks at a code
        // that was really read. An empty reason then means the code was used twice.
        if (!readRegion(object, region, reason) || codes.contains(region.region.code)) {
            problems.append(
                QStringLiteral("region %1: %2")
                    .arg(r + 1)
                    .arg(reason.isEmpty() ? QStringLiteral("a code used twice") : reason));
            continue;
        }
        // The code is claimed only after the region itself was read, so a bad region cannot block
        // a later one with the same code.
        codes.insert(region.region.code);
        readEntries(object, QStringLiteral("holidays"), QStringLiteral("day"), readRule,
                    region.rules, region.region.name, problems);
        readEntries(object, QStringLiteral("exceptions"), QStringLiteral("exception"),
                    readException, region.exceptions, region.region.name, problems);
        rules.m_regions.append(region);
    }
    if (error)
        *error = problems.join(QLatin1Char('\n'));
    return rules;
}

QList<HolidayRegion> HolidayRules::regions() const
{
    QList<HolidayRegion> list;
    for (const Region &region : m_regions)
        list.append(region.region);
    return list;
}

QList<Holiday> HolidayRules::holidaysOf(int code, int year) const
{
    const auto found = std::find_if(m_regions.begin(), m_regions.end(),
                                    [code](const Region &r) { return r.region.code == code; });
    // Region 0 is the "no region" value, and readRegion never gives a region that code.
    if (code == 0 || found == m_regions.end() || !found->region.covers(year))
        return {};
    const Region &region = *found;
    // The years either side too: a holiday at a year's edge may move into this one.
    struct Day {
        Holiday holiday;
        bool moved;
    };
    QList<Day> days;
    QSet<QDate> taken;
    // Three years are gathered so that a holiday near a year's edge can move into the asked-for
    // year, as the existing comment notes; the final filter drops the others.
    for (int y = year - 1; y <= year + 1; ++y) {
        for (const Rule &rule : region.rules) {
            const QDate date = dayWithExceptions(region, rule, y);
            if (date.isValid())
                days.append({{date, rule.name}, rule.moved});
        }
        for (const Exception &exception : region.exceptions) {
            if (exception.kind == Exception::Added && exception.year == y)
                days.append({{exception.date, exception.name}, exception.moved});
        }
    }
    // A stable sort keeps holidays of the same date in rule order, and moving works forward by
    // date.
    std::stable_sort(days.begin(), days.end(),
                     [](const Day &a, const Day &b) { return a.holiday.date < b.holiday.date; });
    for (const Day &day : std::as_const(days))
        taken.insert(day.holiday.date);
    // ruled is a copy of taken made before any substitute is added, so a bridge day needs a real
    // holiday after it, not a substitute.
    const QSet<QDate> ruled = taken;
    QList<Holiday> holidays;
    // A holiday on the weekend moves first: a day between two holidays is no such day when
    // it is one's substitute.
    for (const Day &day : std::as_const(days)) {
        holidays.append(day.holiday);
        // The original day is always kept. A substitute is added only for days marked moved,
        // falling on the weekend, and not before substituteFrom.
        if (!day.moved || !region.weekend.contains(day.holiday.date.dayOfWeek())
            || (region.substituteFrom.isValid() && day.holiday.date < region.substituteFrom))
            continue;
        const QDate moved = movedDay(region, day.holiday.date, taken);
        if (!moved.isValid())
            continue;
        taken.insert(moved);
        // With %1 the moved holiday's name is put into the substitute name. An empty
        // substituteName keeps the holiday's own name.
        const QString name = region.substituteName.contains(QLatin1String("%1"))
                                 ? region.substituteName.arg(day.holiday.name)
                                 : region.substituteName;
        holidays.append({moved, name.isEmpty() ? day.holiday.name : name});
    }
    if (!region.bridgeName.isEmpty()) {
        for (const Day &day : std::as_const(days)) {
            // For example, holidays on a Monday and a Wednesday make the Tuesday a bridge day,
            // unless it is already taken or is a weekend day.
            const QDate between = day.holiday.date.addDays(1);
            if (between.year() >= region.bridgeFrom && !taken.contains(between)
                && ruled.contains(between.addDays(1))
                && !region.weekend.contains(between.dayOfWeek())) {
                holidays.append({between, region.bridgeName});
                // Marking the bridge day taken stops a second holiday on the same date from adding
                // it again.
                taken.insert(between);
            }
        }
    }
    // Removing other years' days last lets days from the years either side still take part in
    // moving and bridging.
    holidays.removeIf([year](const Holiday &h) { return h.date.year() != year; });
    std::stable_sort(holidays.begin(), holidays.end(),
                     [](const Holiday &a, const Holiday &b) { return a.date < b.date; });
    return holidays;
}

/*
 * Checks the holiday engine: the Easter and equinox date functions, the built-in rule set read
 * from a JSON resource, and rule sets parsed from JSON written inside the tests. Holiday lists are
 * compared through listed, which turns holidaysOf for one region code and year into "MM-dd name"
 * strings in the order returned. regionCode maps a region's display name to its code in the
 * built-in set. The region rows pin fixed dates, Easter offsets, nth and last weekdays, equinoxes,
 * weekend substitutes, bridge days, one-off days and each region's valid years. The error rows
 * check that a faulty day or region is reported by position while good entries still load.
 */
#include "engine/easter.h"
#include "engine/holidays.h"

#include <QtTest>

namespace {
// The region's holidays of the year as "MM-DD name", in order.
QStringList listed(const HolidayRules &rules, int region, int year)
{
    // Dates format as zero-padded month and day, so 3 January is "01-03". The year is left out
    // because each call covers one year, and a day observed in that year for the next year's
    // holiday still shows under its own date.
    QStringList days;
    for (const Holiday &holiday : rules.holidaysOf(region, year))
        days.append(holiday.date.toString(QStringLiteral("MM-dd ")) + holiday.name);
    return days;
}

// A linear search of the built-in regions by exact name. It returns -1 when none matches, which
// regionTable rejects by requiring a positive code.
int regionCode(const QString &name)
{
    for (const HolidayRegion &region : HolidayRules::builtIn().regions()) {
        if (region.name == name)
            return region.code;
    }
    return -1;
}
} // namespace

class tst_Holidays : public QObject
{
    Q_OBJECT

private slots:
    // Easter is computed for 1583 to 4099. Both ends give a date, and one year past either end
    // gives an invalid QDate. The rows include the earliest possible Easter, 22 March, and the
    // latest, 25 April.
    void easterSunday_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("easter");
        QTest::addRow("2008") << 2008 << QDate(2008, 3, 23);
        QTest::addRow("2027") << 2027 << QDate(2027, 3, 28);
        QTest::addRow("2028") << 2028 << QDate(2028, 4, 16);
        QTest::addRow("earliest, 2285") << 2285 << QDate(2285, 3, 22);
        QTest::addRow("latest, 2038") << 2038 << QDate(2038, 4, 25);
        QTest::addRow("first Gregorian year") << 1583 << QDate(1583, 4, 10);
        QTest::addRow("last year") << 4099 << QDate(4099, 4, 19);
        QTest::addRow("before 1583") << 1582 << QDate();
        QTest::addRow("after 4099") << 4100 << QDate();
    }
    void easterSunday()
    {
        QFETCH(int, year);
        QFETCH(QDate, easter);
        // The leading :: reaches the free function, whose name this slot hides.
        QCOMPARE(::easterSunday(year), easter);
        // Every valid result must be a Sunday; an invalid date has no weekday to check.
        if (easter.isValid())
            QCOMPARE(easter.dayOfWeek(), int(Qt::Sunday));
    }

    void builtInRulesReadWhole()
    {
        QFile file(QStringLiteral(":/engine/holidays.json"));
        HolidayRules::builtIn(); // registers the resource
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString error;
        // The raw resource must parse with an empty error string, so any entry in the shipped file
        // that fromJson would report fails this test.
        const HolidayRules rules = HolidayRules::fromJson(file.readAll(), &error);
        QCOMPARE(error, QString());
        QStringList names;
        // The built-in set must hold 23 regions, coded 1 to 23 in this order, with these exact
        // names, which regionTable and the later tests look up.
        for (const HolidayRegion &region : HolidayRules::builtIn().regions())
            names.append(QString::number(region.code) + QLatin1Char(' ') + region.name);
        QCOMPARE(names, (QStringList{"1 England and Wales",
                                     "2 Scotland",
                                     "3 United States (federal)",
                                     "4 Canada",
                                     "5 France",
                                     "6 Germany",
                                     "7 Spain",
                                     "8 Italy",
                                     "9 Japan",
                                     "10 Australia",
                                     "11 Austria",
                                     "12 Switzerland (all cantons)",
                                     "13 Netherlands",
                                     "14 Belgium",
                                     "15 Poland",
                                     "16 Sweden",
                                     "17 Norway",
                                     "18 Denmark",
                                     "19 Ireland",
                                     "20 Portugal",
                                     "21 Brazil (federal)",
                                     "22 Mexico",
                                     "23 New Zealand"}));
    }

    // Each row gives a region's display name, a year and its full expected list. Easter 2027 is 28
    // March and Easter 2028 is 16 April, so Good Friday falls on 26 March and 14 April and Easter
    // Monday on 29 March and 17 April.
    void regionTable_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("days");
        // 25 and 26 December 2027 fall on a Saturday and a Sunday. Their substitutes go to the
        // next weekdays, Monday 27 and Tuesday 28, each named after the day it replaces. The
        // summer bank holiday is the last Monday of August, here the 30th.
        QTest::addRow("England and Wales 2027")
            << "England and Wales" << 2027
            << QStringList{"01-01 New Year's Day",
                           "03-26 Good Friday",
                           "03-29 Easter Monday",
                           "05-03 Early May bank holiday",
                           "05-31 Spring bank holiday",
                           "08-30 Summer bank holiday",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day",
                           "12-27 Christmas Day (substitute day)",
                           "12-28 Boxing Day (substitute day)"};
        // 1 January 2028 is a Saturday, so its substitute is Monday 3 January. Christmas 2028
        // falls on a Monday and needs none.
        QTest::addRow("England and Wales 2028")
            << "England and Wales" << 2028
            << QStringList{"01-01 New Year's Day",
                           "01-03 New Year's Day (substitute day)",
                           "04-14 Good Friday",
                           "04-17 Easter Monday",
                           "05-01 Early May bank holiday",
                           "05-29 Spring bank holiday",
                           "08-28 Summer bank holiday",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day"};
        // Scotland adds 2 January, a Saturday in 2027, whose substitute is Monday 4. It has no
        // Easter Monday, and its summer bank holiday is the first Monday of August (2 August)
        // rather than the last.
        QTest::addRow("Scotland 2027") << "Scotland" << 2027
                                       << QStringList{"01-01 New Year's Day",
                                                      "01-02 2nd January",
                                                      "01-04 2nd January (substitute day)",
                                                      "03-26 Good Friday",
                                                      "05-03 Early May bank holiday",
                                                      "05-31 Spring bank holiday",
                                                      "08-02 Summer bank holiday",
                                                      "11-30 St Andrew's Day",
                                                      "12-25 Christmas Day",
                                                      "12-26 Boxing Day",
                                                      "12-27 Christmas Day (substitute day)",
                                                      "12-28 Boxing Day (substitute day)"};
        // With 1 January a Saturday and 2 January a Sunday, the two substitutes take Monday 3 and
        // Tuesday 4: the second substitute skips the Monday the first one already took.
        QTest::addRow("Scotland 2028") << "Scotland" << 2028
                                       << QStringList{"01-01 New Year's Day",
                                                      "01-02 2nd January",
                                                      "01-03 New Year's Day (substitute day)",
                                                      "01-04 2nd January (substitute day)",
                                                      "04-14 Good Friday",
                                                      "05-01 Early May bank holiday",
                                                      "05-29 Spring bank holiday",
                                                      "08-07 Summer bank holiday",
                                                      "11-30 St Andrew's Day",
                                                      "12-25 Christmas Day",
                                                      "12-26 Boxing Day"};
        // The United States moves to the nearest weekday: Saturday 19 June and Saturday 25
        // December are observed on the Friday before, and Sunday 4 July on the Monday after. 1
        // January 2028 is a Saturday, so its observed day, 31 December 2027, appears in the 2027
        // list.
        QTest::addRow("United States 2027") << "United States (federal)" << 2027
                                            << QStringList{"01-01 New Year's Day",
                                                           "01-18 Martin Luther King Jr. Day",
                                                           "02-15 Washington's Birthday",
                                                           "05-31 Memorial Day",
                                                           "06-18 Juneteenth (observed)",
                                                           "06-19 Juneteenth",
                                                           "07-04 Independence Day",
                                                           "07-05 Independence Day (observed)",
                                                           "09-06 Labor Day",
                                                           "10-11 Columbus Day",
                                                           "11-11 Veterans Day",
                                                           "11-25 Thanksgiving Day",
                                                           "12-24 Christmas Day (observed)",
                                                           "12-25 Christmas Day",
                                                           "12-31 New Year's Day (observed)"};
        // Saturday 11 November 2028 is observed on Friday 10. New Year 2028 gets no observed entry
        // here because its Friday fell in 2027.
        QTest::addRow("United States 2028") << "United States (federal)" << 2028
                                            << QStringList{"01-01 New Year's Day",
                                                           "01-17 Martin Luther King Jr. Day",
                                                           "02-21 Washington's Birthday",
                                                           "05-29 Memorial Day",
                                                           "06-19 Juneteenth",
                                                           "07-04 Independence Day",
                                                           "09-04 Labor Day",
                                                           "10-09 Columbus Day",
                                                           "11-10 Veterans Day (observed)",
                                                           "11-11 Veterans Day",
                                                           "11-23 Thanksgiving Day",
                                                           "12-25 Christmas Day"};
        // Canada moves weekend days forward only: Christmas and Boxing Day 2027, on a Saturday and
        // a Sunday, are observed on Monday 27 and Tuesday 28.
        QTest::addRow("Canada 2027")
            << "Canada" << 2027
            << QStringList{"01-01 New Year's Day",
                           "03-26 Good Friday",
                           "05-24 Victoria Day",
                           "07-01 Canada Day",
                           "09-06 Labour Day",
                           "09-30 National Day for Truth and Reconciliation",
                           "10-11 Thanksgiving",
                           "11-11 Remembrance Day",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day",
                           "12-27 Christmas Day (observed)",
                           "12-28 Boxing Day (observed)"};
        // In 2028 the Saturdays 1 January, 1 July, 30 September and 11 November are each observed
        // on the following Monday, not on the Friday before as in the United States rows.
        QTest::addRow("Canada 2028")
            << "Canada" << 2028
            << QStringList{"01-01 New Year's Day",
                           "01-03 New Year's Day (observed)",
                           "04-14 Good Friday",
                           "05-22 Victoria Day",
                           "07-01 Canada Day",
                           "07-03 Canada Day (observed)",
                           "09-04 Labour Day",
                           "09-30 National Day for Truth and Reconciliation",
                           "10-02 National Day for Truth and Reconciliation (observed)",
                           "10-09 Thanksgiving",
                           "11-11 Remembrance Day",
                           "11-13 Remembrance Day (observed)",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day"};
        // With Easter on 28 March, Easter Monday is +1 (29 March), Ascension +39 (6 May) and Whit
        // Monday +50 (17 May). French days are not moved off weekends: 1 and 8 May 2027 are
        // Saturdays and get no extra day.
        QTest::addRow("France 2027") << "France" << 2027
                                     << QStringList{"01-01 Jour de l'an",
                                                    "03-29 Lundi de Pâques",
                                                    "05-01 Fête du Travail",
                                                    "05-06 Ascension",
                                                    "05-08 Victoire 1945",
                                                    "05-17 Lundi de Pentecôte",
                                                    "07-14 Fête nationale",
                                                    "08-15 Assomption",
                                                    "11-01 Toussaint",
                                                    "11-11 Armistice 1918",
                                                    "12-25 Noël"};
        // With Easter on 16 April 2028, Ascension (25 May) comes after Victoire 1945 (8 May) while
        // in 2027 it came before, so the list follows date order, not the order of the rules.
        QTest::addRow("France 2028") << "France" << 2028
                                     << QStringList{"01-01 Jour de l'an",
                                                    "04-17 Lundi de Pâques",
                                                    "05-01 Fête du Travail",
                                                    "05-08 Victoire 1945",
                                                    "05-25 Ascension",
                                                    "06-05 Lundi de Pentecôte",
                                                    "07-14 Fête nationale",
                                                    "08-15 Assomption",
                                                    "11-01 Toussaint",
                                                    "11-11 Armistice 1918",
                                                    "12-25 Noël"};
        // Only national days are listed. Easter on 28 March puts the Easter-based days on 26 and
        // 29 March, 6 May and 17 May.
        QTest::addRow("Germany 2027") << "Germany" << 2027
                                      << QStringList{"01-01 Neujahr",
                                                     "03-26 Karfreitag",
                                                     "03-29 Ostermontag",
                                                     "05-01 Tag der Arbeit",
                                                     "05-06 Christi Himmelfahrt",
                                                     "05-17 Pfingstmontag",
                                                     "10-03 Tag der Deutschen Einheit",
                                                     "12-25 Erster Weihnachtstag",
                                                     "12-26 Zweiter Weihnachtstag"};
        QTest::addRow("Germany 2028") << "Germany" << 2028
                                      << QStringList{"01-01 Neujahr",
                                                     "04-14 Karfreitag",
                                                     "04-17 Ostermontag",
                                                     "05-01 Tag der Arbeit",
                                                     "05-25 Christi Himmelfahrt",
                                                     "06-05 Pfingstmontag",
                                                     "10-03 Tag der Deutschen Einheit",
                                                     "12-25 Erster Weihnachtstag",
                                                     "12-26 Zweiter Weihnachtstag"};
        // Reformationstag on 31 October is a national day in 2017 only; the 2027 and 2028 rows do
        // not have it.
        QTest::addRow("Germany 2017: one year's day")
            << "Germany" << 2017
            << QStringList{"01-01 Neujahr",
                           "04-14 Karfreitag",
                           "04-17 Ostermontag",
                           "05-01 Tag der Arbeit",
                           "05-25 Christi Himmelfahrt",
                           "06-05 Pfingstmontag",
                           "10-03 Tag der Deutschen Einheit",
                           "10-31 Reformationstag",
                           "12-25 Erster Weihnachtstag",
                           "12-26 Zweiter Weihnachtstag"};
        // Good Friday, the only Easter-based day in Spain's list, is written as %1 and filled in
        // for each year by withEaster.
        const QStringList spain{"01-01 Año Nuevo",
                                "01-06 Epifanía del Señor",
                                "%1 Viernes Santo",
                                "05-01 Fiesta del Trabajo",
                                "08-15 Asunción de la Virgen",
                                "10-12 Fiesta Nacional de España",
                                "11-01 Todos los Santos",
                                "12-06 Día de la Constitución",
                                "12-08 Inmaculada Concepción",
                                "12-25 Natividad del Señor"};
        // Good Friday is two days before Easter: 26 March 2027 and 14 April 2028.
        QTest::addRow("Spain 2027") << "Spain" << 2027 << withEaster(spain, {"03-26"});
        QTest::addRow("Spain 2028") << "Spain" << 2028 << withEaster(spain, {"04-14"});
        // Italy lists Easter Sunday itself as well as Easter Monday, in the %1 and %2 slots.
        const QStringList italy{"01-01 Capodanno",
                                "01-06 Epifania",
                                "%1 Pasqua",
                                "%2 Lunedì dell'Angelo",
                                "04-25 Festa della Liberazione",
                                "05-01 Festa del Lavoro",
                                "06-02 Festa della Repubblica",
                                "08-15 Ferragosto",
                                "10-04 San Francesco d'Assisi",
                                "11-01 Ognissanti",
                                "12-08 Immacolata Concezione",
                                "12-25 Natale",
                                "12-26 Santo Stefano"};
        QTest::addRow("Italy 2027") << "Italy" << 2027 << withEaster(italy, {"03-28", "03-29"});
        QTest::addRow("Italy 2028") << "Italy" << 2028 << withEaster(italy, {"04-16", "04-17"});
        // The March equinox falls on Sunday 21 March 2027, so a substitute day, Furikae Kyûjitsu,
        // is added on Monday 22.
        QTest::addRow("Japan 2027: equinox on a Sunday")
            << "Japan" << 2027
            << QStringList{
                   "01-01 Ganjitsu",      "01-11 Seijin no Hi",      "02-11 Kenkoku Kinen no Hi",
                   "02-23 Tennô Tanjôbi", "03-21 Shunbun no Hi",     "03-22 Furikae Kyûjitsu",
                   "04-29 Shôwa no Hi",   "05-03 Kenpô Kinenbi",     "05-04 Midori no Hi",
                   "05-05 Kodomo no Hi",  "07-19 Umi no Hi",         "08-11 Yama no Hi",
                   "09-20 Keirô no Hi",   "09-23 Shûbun no Hi",      "10-11 Supôtsu no Hi",
                   "11-03 Bunka no Hi",   "11-23 Kinrô Kansha no Hi"};
        // In 2028 the March equinox is on the 20th. The Monday holidays move with the calendar;
        // for example, Seijin no Hi is the second Monday of January, which is the 10th in 2028 and
        // the 11th in 2027.
        QTest::addRow("Japan 2028")
            << "Japan" << 2028
            << QStringList{
                   "01-01 Ganjitsu",          "01-10 Seijin no Hi",  "02-11 Kenkoku Kinen no Hi",
                   "02-23 Tennô Tanjôbi",     "03-20 Shunbun no Hi", "04-29 Shôwa no Hi",
                   "05-03 Kenpô Kinenbi",     "05-04 Midori no Hi",  "05-05 Kodomo no Hi",
                   "07-17 Umi no Hi",         "08-11 Yama no Hi",    "09-18 Keirô no Hi",
                   "09-22 Shûbun no Hi",      "10-09 Supôtsu no Hi", "11-03 Bunka no Hi",
                   "11-23 Kinrô Kansha no Hi"};
        // 3 May 2026 is a Sunday, and 4 and 5 May are already holidays, so the substitute moves
        // past both to 6 May. 22 September lies between Keirô no Hi on the 21st and the equinox on
        // the 23rd, so it becomes a bridge day, Kokumin no Kyûjitsu.
        QTest::addRow("Japan 2026: moved past two holidays, a day between two")
            << "Japan" << 2026 << QStringList{"01-01 Ganjitsu",
                                              "01-12 Seijin no Hi",
                                              "02-11 Kenkoku Kinen no Hi",
                                              "02-23 Tennô Tanjôbi",
                                              "03-20 Shunbun no Hi",
                                              "04-29 Shôwa no Hi",
                                              "05-03 Kenpô Kinenbi",
                                              "05-04 Midori no Hi",
                                              "05-05 Kodomo no Hi",
                                              "05-06 Furikae Kyûjitsu",
                                              "07-20 Umi no Hi",
                                              "08-11 Yama no Hi",
                                              "09-21 Keirô no Hi",
                                              "09-22 Kokumin no Kyûjitsu",
                                              "09-23 Shûbun no Hi",
                                              "10-12 Supôtsu no Hi",
                                              "11-03 Bunka no Hi",
                                              "11-23 Kinrô Kansha no Hi"};
        // Only national days are listed. Christmas and Boxing Day on a weekend get additional days
        // on Monday 27 and Tuesday 28, while Anzac Day on Sunday 25 April 2027 gets none.
        QTest::addRow("Australia 2027") << "Australia" << 2027
                                        << QStringList{"01-01 New Year's Day",
                                                       "01-26 Australia Day",
                                                       "03-26 Good Friday",
                                                       "03-29 Easter Monday",
                                                       "04-25 Anzac Day",
                                                       "12-25 Christmas Day",
                                                       "12-26 Boxing Day",
                                                       "12-27 Christmas Day (additional day)",
                                                       "12-28 Boxing Day (additional day)"};
        // Saturday 1 January 2028 gets Monday 3 January as its additional day.
        QTest::addRow("Australia 2028")
            << "Australia" << 2028
            << QStringList{"01-01 New Year's Day", "01-03 New Year's Day (additional day)",
                           "01-26 Australia Day",  "04-14 Good Friday",
                           "04-17 Easter Monday",  "04-25 Anzac Day",
                           "12-25 Christmas Day",  "12-26 Boxing Day"};

        // Moved and one-off bank holidays.
        QTest::addRow("England and Wales 2002: Golden Jubilee")
            << "England and Wales" << 2002
            << QStringList{"01-01 New Year's Day",
                           "03-29 Good Friday",
                           "04-01 Easter Monday",
                           "05-06 Early May bank holiday",
                           "06-03 Golden Jubilee bank holiday",
                           "06-04 Spring bank holiday",
                           "08-26 Summer bank holiday",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day"};
        // The royal wedding is a one-off day on Friday 29 April. New Year on a Saturday gives
        // Monday 3 January, and Christmas on a Sunday, with Boxing Day on the Monday, is
        // substituted on Tuesday 27.
        QTest::addRow("England and Wales 2011: royal wedding")
            << "England and Wales" << 2011
            << QStringList{"01-01 New Year's Day",
                           "01-03 New Year's Day (substitute day)",
                           "04-22 Good Friday",
                           "04-25 Easter Monday",
                           "04-29 Royal wedding",
                           "05-02 Early May bank holiday",
                           "05-30 Spring bank holiday",
                           "08-29 Summer bank holiday",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day",
                           "12-27 Christmas Day (substitute day)"};
        // The spring bank holiday moves from its usual last Monday of May (28 May) to 4 June, next
        // to the one-off 5 June, and keeps its name.
        QTest::addRow("England and Wales 2012: Diamond Jubilee")
            << "England and Wales" << 2012
            << QStringList{"01-01 New Year's Day",
                           "01-02 New Year's Day (substitute day)",
                           "04-06 Good Friday",
                           "04-09 Easter Monday",
                           "05-07 Early May bank holiday",
                           "06-04 Spring bank holiday",
                           "06-05 Diamond Jubilee bank holiday",
                           "08-27 Summer bank holiday",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day"};
        // The early May bank holiday moves from Monday 4 May to Friday 8 May and keeps its name.
        // Boxing Day on Saturday 26 December gives Monday 28.
        QTest::addRow("England and Wales 2020: VE Day")
            << "England and Wales" << 2020 << QStringList{"01-01 New Year's Day",
                                                          "04-10 Good Friday",
                                                          "04-13 Easter Monday",
                                                          "05-08 Early May bank holiday",
                                                          "05-25 Spring bank holiday",
                                                          "08-31 Summer bank holiday",
                                                          "12-25 Christmas Day",
                                                          "12-26 Boxing Day",
                                                          "12-28 Boxing Day (substitute day)"};
        // The spring bank holiday moves to Thursday 2 June, beside the one-off 3 June, and 19
        // September is a second one-off. The Saturday New Year gives Monday 3 January, and the
        // Sunday Christmas gives Tuesday 27, because Boxing Day already takes Monday 26.
        QTest::addRow("England and Wales 2022: Platinum Jubilee, state funeral")
            << "England and Wales" << 2022
            << QStringList{"01-01 New Year's Day",
                           "01-03 New Year's Day (substitute day)",
                           "04-15 Good Friday",
                           "04-18 Easter Monday",
                           "05-02 Early May bank holiday",
                           "06-02 Spring bank holiday",
                           "06-03 Platinum Jubilee bank holiday",
                           "08-29 Summer bank holiday",
                           "09-19 State Funeral of Queen Elizabeth II",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day",
                           "12-27 Christmas Day (substitute day)"};
        // A one-off Monday on 8 May, and the Sunday New Year gives Monday 2 January.
        QTest::addRow("England and Wales 2023: coronation")
            << "England and Wales" << 2023
            << QStringList{"01-01 New Year's Day",
                           "01-02 New Year's Day (substitute day)",
                           "04-07 Good Friday",
                           "04-10 Easter Monday",
                           "05-01 Early May bank holiday",
                           "05-08 Coronation of King Charles III",
                           "05-29 Spring bank holiday",
                           "08-28 Summer bank holiday",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day"};
        // Scotland shares the United Kingdom's one-off days, but in 2002 it has no St Andrew's
        // Day, which the 2022 and 2027 rows do have, so that day has a first year.
        QTest::addRow("Scotland 2002: Golden Jubilee, no St Andrew's Day yet")
            << "Scotland" << 2002
            << QStringList{"01-01 New Year's Day",
                           "01-02 2nd January",
                           "03-29 Good Friday",
                           "05-06 Early May bank holiday",
                           "06-03 Golden Jubilee bank holiday",
                           "06-04 Spring bank holiday",
                           "08-05 Summer bank holiday",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day"};
        // The weekend pair 1 and 2 January gets substitutes on the 3rd and 4th. Christmas on
        // Sunday 25 December is substituted on Tuesday 27, because Monday 26 is Boxing Day.
        QTest::addRow("Scotland 2022: Platinum Jubilee, state funeral")
            << "Scotland" << 2022
            << QStringList{"01-01 New Year's Day",
                           "01-02 2nd January",
                           "01-03 New Year's Day (substitute day)",
                           "01-04 2nd January (substitute day)",
                           "04-15 Good Friday",
                           "05-02 Early May bank holiday",
                           "06-02 Spring bank holiday",
                           "06-03 Platinum Jubilee bank holiday",
                           "08-01 Summer bank holiday",
                           "09-19 State Funeral of Queen Elizabeth II",
                           "11-30 St Andrew's Day",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day",
                           "12-27 Christmas Day (substitute day)"};
        // A one-off day on 17 March. Easter Monday and Liberation Day both fall on 25 April 2011,
        // and both entries are kept rather than merged into one.
        QTest::addRow("Italy 2011: 150 years of unity")
            << "Italy" << 2011
            << QStringList{"01-01 Capodanno",
                           "01-06 Epifania",
                           "03-17 Anniversario dell'Unità d'Italia",
                           "04-24 Pasqua",
                           "04-25 Lunedì dell'Angelo",
                           "04-25 Festa della Liberazione",
                           "05-01 Festa del Lavoro",
                           "06-02 Festa della Repubblica",
                           "08-15 Ferragosto",
                           "11-01 Ognissanti",
                           "12-08 Immacolata Concezione",
                           "12-25 Natale",
                           "12-26 Santo Stefano"};
        // A one-off day on 22 September. Sunday 25 December gets its additional day on Tuesday 27,
        // after Boxing Day on Monday 26.
        QTest::addRow("Australia 2022: day of mourning")
            << "Australia" << 2022
            << QStringList{"01-01 New Year's Day",
                           "01-03 New Year's Day (additional day)",
                           "01-26 Australia Day",
                           "04-15 Good Friday",
                           "04-18 Easter Monday",
                           "04-25 Anzac Day",
                           "09-22 National Day of Mourning",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day",
                           "12-27 Christmas Day (additional day)"};
        // Two one-off days, 1 May and 22 October, make 30 April and 2 May bridge days, since each
        // lies between two holidays. Sunday 5 May, 11 August and 3 November get Monday
        // substitutes. No Tennô Tanjôbi appears this year, and the sports day is still named
        // Taiiku no Hi.
        QTest::addRow("Japan 2019: enthronement") << "Japan" << 2019
                                                  << QStringList{"01-01 Ganjitsu",
                                                                 "01-14 Seijin no Hi",
                                                                 "02-11 Kenkoku Kinen no Hi",
                                                                 "03-21 Shunbun no Hi",
                                                                 "04-29 Shôwa no Hi",
                                                                 "04-30 Kokumin no Kyûjitsu",
                                                                 "05-01 Tennô no Sokui no Hi",
                                                                 "05-02 Kokumin no Kyûjitsu",
                                                                 "05-03 Kenpô Kinenbi",
                                                                 "05-04 Midori no Hi",
                                                                 "05-05 Kodomo no Hi",
                                                                 "05-06 Furikae Kyûjitsu",
                                                                 "07-15 Umi no Hi",
                                                                 "08-11 Yama no Hi",
                                                                 "08-12 Furikae Kyûjitsu",
                                                                 "09-16 Keirô no Hi",
                                                                 "09-23 Shûbun no Hi",
                                                                 "10-14 Taiiku no Hi",
                                                                 "10-22 Sokui Reiseiden no Gi",
                                                                 "11-03 Bunka no Hi",
                                                                 "11-04 Furikae Kyûjitsu",
                                                                 "11-23 Kinrô Kansha no Hi"};
        // Umi no Hi, Supôtsu no Hi and Yama no Hi move to 23 and 24 July and 10 August. Tennô
        // Tanjôbi on Sunday 23 February gets Monday 24.
        QTest::addRow("Japan 2020: Olympic moves")
            << "Japan" << 2020
            << QStringList{
                   "01-01 Ganjitsu",      "01-13 Seijin no Hi",     "02-11 Kenkoku Kinen no Hi",
                   "02-23 Tennô Tanjôbi", "02-24 Furikae Kyûjitsu", "03-20 Shunbun no Hi",
                   "04-29 Shôwa no Hi",   "05-03 Kenpô Kinenbi",    "05-04 Midori no Hi",
                   "05-05 Kodomo no Hi",  "05-06 Furikae Kyûjitsu", "07-23 Umi no Hi",
                   "07-24 Supôtsu no Hi", "08-10 Yama no Hi",       "09-21 Keirô no Hi",
                   "09-22 Shûbun no Hi",  "11-03 Bunka no Hi",      "11-23 Kinrô Kansha no Hi"};
        // The moved Yama no Hi lands on Sunday 8 August and gets its own substitute on Monday 9,
        // so moved days follow the Sunday rule too.
        QTest::addRow("Japan 2021: Olympic moves, a moved day on a Sunday")
            << "Japan" << 2021
            << QStringList{
                   "01-01 Ganjitsu",         "01-11 Seijin no Hi",      "02-11 Kenkoku Kinen no Hi",
                   "02-23 Tennô Tanjôbi",    "03-20 Shunbun no Hi",     "04-29 Shôwa no Hi",
                   "05-03 Kenpô Kinenbi",    "05-04 Midori no Hi",      "05-05 Kodomo no Hi",
                   "07-22 Umi no Hi",        "07-23 Supôtsu no Hi",     "08-08 Yama no Hi",
                   "08-09 Furikae Kyûjitsu", "09-20 Keirô no Hi",       "09-23 Shûbun no Hi",
                   "11-03 Bunka no Hi",      "11-23 Kinrô Kansha no Hi"};
        // Sunday 3 May 1987 gets a substitute on 4 May; that is the only way 4 May appears in this
        // year.
        QTest::addRow("Japan 1987: next day only, no bridge day yet")
            << "Japan" << 1987
            << QStringList{
                   "01-01 Ganjitsu",          "01-15 Seijin no Hi",  "02-11 Kenkoku Kinen no Hi",
                   "03-21 Shunbun no Hi",     "04-29 Tennô Tanjôbi", "05-03 Kenpô Kinenbi",
                   "05-04 Furikae Kyûjitsu",  "05-05 Kodomo no Hi",  "09-15 Keirô no Hi",
                   "09-23 Shûbun no Hi",      "10-10 Taiiku no Hi",  "11-03 Bunka no Hi",
                   "11-23 Kinrô Kansha no Hi"};
        // 4 May 1988, a Wednesday between 3 and 5 May, is the first bridge day. The equinox on
        // Sunday 20 March gives Monday 21.
        QTest::addRow("Japan 1988: the first bridge day")
            << "Japan" << 1988
            << QStringList{
                   "01-01 Ganjitsu",      "01-15 Seijin no Hi",        "02-11 Kenkoku Kinen no Hi",
                   "03-20 Shunbun no Hi", "03-21 Furikae Kyûjitsu",    "04-29 Tennô Tanjôbi",
                   "05-03 Kenpô Kinenbi", "05-04 Kokumin no Kyûjitsu", "05-05 Kodomo no Hi",
                   "09-15 Keirô no Hi",   "09-23 Shûbun no Hi",        "10-10 Taiiku no Hi",
                   "11-03 Bunka no Hi",   "11-23 Kinrô Kansha no Hi"};
        // Substitutes start partway through 1973: Sunday 11 February gets none, while Sunday 29
        // April and Sunday 23 September get Monday substitutes.
        QTest::addRow("Japan 1973: substitute days from 12 April")
            << "Japan" << 1973
            << QStringList{
                   "01-01 Ganjitsu",      "01-15 Seijin no Hi",      "02-11 Kenkoku Kinen no Hi",
                   "03-21 Shunbun no Hi", "04-29 Tennô Tanjôbi",     "04-30 Furikae Kyûjitsu",
                   "05-03 Kenpô Kinenbi", "05-05 Kodomo no Hi",      "09-15 Keirô no Hi",
                   "09-23 Shûbun no Hi",  "09-24 Furikae Kyûjitsu",  "10-10 Taiiku no Hi",
                   "11-03 Bunka no Hi",   "11-23 Kinrô Kansha no Hi"};
        // Only the fixed holidays appear, with no substitute or bridge entries; the March equinox
        // falls on the 20th.
        QTest::addRow("Japan 1972: no substitute days")
            << "Japan" << 1972
            << QStringList{
                   "01-01 Ganjitsu",      "01-15 Seijin no Hi",  "02-11 Kenkoku Kinen no Hi",
                   "03-20 Shunbun no Hi", "04-29 Tennô Tanjôbi", "05-03 Kenpô Kinenbi",
                   "05-05 Kodomo no Hi",  "09-15 Keirô no Hi",   "09-23 Shûbun no Hi",
                   "10-10 Taiiku no Hi",  "11-03 Bunka no Hi",   "11-23 Kinrô Kansha no Hi"};
        // In 1998 the substitute for Sunday 3 May goes to Monday 4 May, the day between the two
        // holidays. 29 April is still Midori no Hi and 23 December is Tennô Tanjôbi.
        QTest::addRow("Japan 1998: 3 May on a Sunday before 2007")
            << "Japan" << 1998 << QStringList{"01-01 Ganjitsu",
                                              "01-15 Seijin no Hi",
                                              "02-11 Kenkoku Kinen no Hi",
                                              "03-21 Shunbun no Hi",
                                              "04-29 Midori no Hi",
                                              "05-03 Kenpô Kinenbi",
                                              "05-04 Furikae Kyûjitsu",
                                              "05-05 Kodomo no Hi",
                                              "07-20 Umi no Hi",
                                              "09-15 Keirô no Hi",
                                              "09-23 Shûbun no Hi",
                                              "10-10 Taiiku no Hi",
                                              "11-03 Bunka no Hi",
                                              "11-23 Kinrô Kansha no Hi",
                                              "12-23 Tennô Tanjôbi"};
        // From 2007, 4 May is Midori no Hi itself, so a Sunday 3 May pushes the substitute past 4
        // and 5 May to Wednesday 6. 22 September is again a bridge day.
        QTest::addRow("Japan 2009: 3 May on a Sunday since 2007")
            << "Japan" << 2009
            << QStringList{
                   "01-01 Ganjitsu",           "01-12 Seijin no Hi", "02-11 Kenkoku Kinen no Hi",
                   "03-20 Shunbun no Hi",      "04-29 Shôwa no Hi",  "05-03 Kenpô Kinenbi",
                   "05-04 Midori no Hi",       "05-05 Kodomo no Hi", "05-06 Furikae Kyûjitsu",
                   "07-20 Umi no Hi",          "09-21 Keirô no Hi",  "09-22 Kokumin no Kyûjitsu",
                   "09-23 Shûbun no Hi",       "10-12 Taiiku no Hi", "11-03 Bunka no Hi",
                   "11-23 Kinrô Kansha no Hi", "12-23 Tennô Tanjôbi"};
        // The new regions, 2027 (Easter 28 March).
        QTest::addRow("Austria 2027")
            << "Austria" << 2027
            << QStringList{
                   "01-01 Neujahr",        "01-06 Heilige Drei Könige", "03-29 Ostermontag",
                   "05-01 Staatsfeiertag", "05-06 Christi Himmelfahrt", "05-17 Pfingstmontag",
                   "05-27 Fronleichnam",   "08-15 Mariä Himmelfahrt",   "10-26 Nationalfeiertag",
                   "11-01 Allerheiligen",  "12-08 Mariä Empfängnis",    "12-25 Christtag",
                   "12-26 Stefanitag"};
        // Only the four days shared by all cantons are listed; Auffahrt is Easter + 39, which is 6
        // May.
        QTest::addRow("Switzerland 2027")
            << "Switzerland (all cantons)" << 2027
            << QStringList{"01-01 Neujahrstag", "05-06 Auffahrt", "08-01 Bundesfeiertag",
                           "12-25 Weihnachtstag"};
        // The %3 slot carries the whole royal-day entry, date and name, because its name differs
        // between years; the other slots are Easter-based dates.
        const QStringList netherlands{"01-01 Nieuwjaarsdag",   "%1 Eerste Paasdag",
                                      "%2 Tweede Paasdag",     "%3",
                                      "05-05 Bevrijdingsdag",  "%4 Hemelvaartsdag",
                                      "%5 Eerste Pinksterdag", "%6 Tweede Pinksterdag",
                                      "12-25 Eerste Kerstdag", "12-26 Tweede Kerstdag"};
        // King's Day, 27 April 2027, is a Tuesday and stays put. Pentecost Sunday and Monday are
        // Easter + 49 and + 50, 16 and 17 May.
        QTest::addRow("Netherlands 2027")
            << "Netherlands" << 2027
            << withEaster(netherlands,
                          {"03-28", "03-29", "04-27 Koningsdag", "05-06", "05-16", "05-17"});
        // 27 April 2025 is a Sunday, so King's Day moves back to Saturday 26, earlier rather than
        // to the Monday.
        QTest::addRow("Netherlands 2025: King's Day on a Sunday")
            << "Netherlands" << 2025
            << withEaster(netherlands,
                          {"04-20", "04-21", "04-26 Koningsdag", "05-29", "06-08", "06-09"});
        // Queen's Day, 30 April, falls on a Sunday in 2006 and moves back to Saturday 29 under its
        // older name.
        QTest::addRow("Netherlands 2006: Queen's Day on a Sunday")
            << "Netherlands" << 2006
            << withEaster(netherlands,
                          {"04-16", "04-17", "04-29 Koninginnedag", "05-25", "06-04", "06-05"});
        // The Easter-based days are Easter Monday, Ascension and Whit Monday; 21 July and 11
        // November are fixed dates.
        QTest::addRow("Belgium 2027")
            << "Belgium" << 2027 << QStringList{"01-01 Jour de l'An",       "03-29 Lundi de Pâques",
                                                "05-01 Fête du Travail",    "05-06 Ascension",
                                                "05-17 Lundi de Pentecôte", "07-21 Fête nationale",
                                                "08-15 Assomption",         "11-01 Toussaint",
                                                "11-11 Armistice",          "12-25 Noël"};
        // Poland lists Easter Sunday and Pentecost Sunday (16 May), Corpus Christi at Easter + 60
        // (27 May), and 24 December, which the 2018 row does not have.
        QTest::addRow("Poland 2027") << "Poland" << 2027
                                     << QStringList{"01-01 Nowy Rok",
                                                    "01-06 Święto Trzech Króli",
                                                    "03-28 Wielkanoc",
                                                    "03-29 Poniedziałek Wielkanocny",
                                                    "05-01 Święto Pracy",
                                                    "05-03 Święto Konstytucji 3 Maja",
                                                    "05-16 Zielone Świątki",
                                                    "05-27 Boże Ciało",
                                                    "08-15 Wniebowzięcie NMP",
                                                    "11-01 Wszystkich Świętych",
                                                    "11-11 Święto Niepodległości",
                                                    "12-24 Wigilia",
                                                    "12-25 Boże Narodzenie",
                                                    "12-26 Drugi dzień Bożego Narodzenia"};
        // 12 November is a one-off day in 2018, and 24 December is not yet a holiday.
        QTest::addRow("Poland 2018: a hundred years of independence")
            << "Poland" << 2018
            << QStringList{"01-01 Nowy Rok",
                           "01-06 Święto Trzech Króli",
                           "04-01 Wielkanoc",
                           "04-02 Poniedziałek Wielkanocny",
                           "05-01 Święto Pracy",
                           "05-03 Święto Konstytucji 3 Maja",
                           "05-20 Zielone Świątki",
                           "05-31 Boże Ciało",
                           "08-15 Wniebowzięcie NMP",
                           "11-01 Wszystkich Świętych",
                           "11-11 Święto Niepodległości",
                           "11-12 100-lecie Niepodległości",
                           "12-25 Boże Narodzenie",
                           "12-26 Drugi dzień Bożego Narodzenia"};
        // Midsummer Day and All Saints' Day fall on the Saturdays 26 June and 6 November in 2027.
        // Sweden lists Easter Sunday and Pentecost Sunday as holidays.
        QTest::addRow("Sweden 2027") << "Sweden" << 2027
                                     << QStringList{"01-01 Nyårsdagen",
                                                    "01-06 Trettondedag jul",
                                                    "03-26 Långfredagen",
                                                    "03-28 Påskdagen",
                                                    "03-29 Annandag påsk",
                                                    "05-01 Första maj",
                                                    "05-06 Kristi himmelsfärdsdag",
                                                    "05-16 Pingstdagen",
                                                    "06-06 Sveriges nationaldag",
                                                    "06-26 Midsommardagen",
                                                    "11-06 Alla helgons dag",
                                                    "12-25 Juldagen",
                                                    "12-26 Annandag jul"};
        // Constitution Day and Whit Monday (Easter + 50) both fall on 17 May 2027, and both are
        // listed.
        QTest::addRow("Norway 2027: two days on 17 May")
            << "Norway" << 2027
            << QStringList{
                   "01-01 Første nyttårsdag",     "03-25 Skjærtorsdag",    "03-26 Langfredag",
                   "03-28 Første påskedag",       "03-29 Andre påskedag",  "05-01 Arbeidernes dag",
                   "05-06 Kristi himmelfartsdag", "05-16 Første pinsedag", "05-17 Grunnlovsdag",
                   "05-17 Andre pinsedag",        "12-25 Første juledag",  "12-26 Andre juledag"};
        // Store bededag is Easter + 26, Friday 5 May 2023, and it is absent from the 2027 row.
        QTest::addRow("Denmark 2023: the last Great Prayer Day")
            << "Denmark" << 2023
            << QStringList{"01-01 Nytårsdag",
                           "04-06 Skærtorsdag",
                           "04-07 Langfredag",
                           "04-09 Påskedag",
                           "04-10 2. påskedag",
                           "05-05 Store bededag",
                           "05-18 Kristi himmelfartsdag",
                           "05-28 Pinsedag",
                           "05-29 2. pinsedag",
                           "12-25 Juledag",
                           "12-26 2. juledag"};
        QTest::addRow("Denmark 2027")
            << "Denmark" << 2027
            << QStringList{"01-01 Nytårsdag", "03-25 Skærtorsdag", "03-26 Langfredag",
                           "03-28 Påskedag",  "03-29 2. påskedag", "05-06 Kristi himmelfartsdag",
                           "05-16 Pinsedag",  "05-17 2. pinsedag", "12-25 Juledag",
                           "12-26 2. juledag"};
        // %1 stands for St Brigid's Day, whose date depends on the weekday of 1 February. The
        // other slots hold Easter Monday and the Monday bank holidays.
        const QStringList ireland{"01-01 New Year's Day",
                                  "%1 St Brigid's Day",
                                  "03-17 St Patrick's Day",
                                  "%2 Easter Monday",
                                  "%3 May Day",
                                  "%4 June Bank Holiday",
                                  "%5 August Bank Holiday",
                                  "%6 October Bank Holiday",
                                  "12-25 Christmas Day",
                                  "12-26 St Stephen's Day"};
        // 1 February 2027 is a Monday and serves as St Brigid's Day. The bank holidays are the
        // first Mondays of May, June and August (3 May, 7 June, 2 August) and the last Monday of
        // October (25 October).
        QTest::addRow("Ireland 2027")
            << "Ireland" << 2027
            << withEaster(ireland, {"02-01", "03-29", "05-03", "06-07", "08-02", "10-25"});
        // 1 February 2030 is a Friday and stays the holiday, instead of moving to the first
        // Monday, 4 February.
        QTest::addRow("Ireland 2030: 1 February on a Friday")
            << "Ireland" << 2030
            << withEaster(ireland, {"02-01", "04-22", "05-06", "06-03", "08-05", "10-28"});
        // St Brigid's Day is absent in 2022, and a one-off day follows St Patrick's Day on Friday
        // 18 March.
        QTest::addRow("Ireland 2022: remembrance day")
            << "Ireland" << 2022
            << QStringList{"01-01 New Year's Day",
                           "03-17 St Patrick's Day",
                           "03-18 Covid-19 remembrance day",
                           "04-18 Easter Monday",
                           "05-02 May Day",
                           "06-06 June Bank Holiday",
                           "08-01 August Bank Holiday",
                           "10-31 October Bank Holiday",
                           "12-25 Christmas Day",
                           "12-26 St Stephen's Day"};
        // The Easter-based days are Good Friday, Easter Sunday and Corpus Christi at Easter + 60.
        QTest::addRow("Portugal 2027") << "Portugal" << 2027
                                       << QStringList{"01-01 Ano Novo",
                                                      "03-26 Sexta-feira Santa",
                                                      "03-28 Páscoa",
                                                      "04-25 Dia da Liberdade",
                                                      "05-01 Dia do Trabalhador",
                                                      "05-27 Corpo de Deus",
                                                      "06-10 Dia de Portugal",
                                                      "08-15 Assunção de Nossa Senhora",
                                                      "10-05 Implantação da República",
                                                      "11-01 Todos os Santos",
                                                      "12-01 Restauração da Independência",
                                                      "12-08 Imaculada Conceição",
                                                      "12-25 Natal"};
        // 5 October, 1 November, 1 December and Corpus Christi are absent in 2014; all four are
        // present in 2027.
        QTest::addRow("Portugal 2014: four days dropped")
            << "Portugal" << 2014
            << QStringList{"01-01 Ano Novo",
                           "04-18 Sexta-feira Santa",
                           "04-20 Páscoa",
                           "04-25 Dia da Liberdade",
                           "05-01 Dia do Trabalhador",
                           "06-10 Dia de Portugal",
                           "08-15 Assunção de Nossa Senhora",
                           "12-08 Imaculada Conceição",
                           "12-25 Natal"};
        // The federal list has no Easter-based day, and 20 November is included.
        QTest::addRow("Brazil 2027") << "Brazil (federal)" << 2027
                                     << QStringList{"01-01 Confraternização Universal",
                                                    "04-21 Tiradentes",
                                                    "05-01 Dia do Trabalho",
                                                    "09-07 Independência do Brasil",
                                                    "10-12 Nossa Senhora Aparecida",
                                                    "11-02 Finados",
                                                    "11-15 Proclamação da República",
                                                    "11-20 Dia da Consciência Negra",
                                                    "12-25 Natal"};
        // Three holidays fall on Mondays: the first Monday of February and the third Mondays of
        // March and November, here 1 February, 15 March and 15 November.
        QTest::addRow("Mexico 2027")
            << "Mexico" << 2027 << QStringList{"01-01 Año Nuevo",
                                               "02-01 Día de la Constitución",
                                               "03-15 Natalicio de Benito Juárez",
                                               "05-01 Día del Trabajo",
                                               "09-16 Día de la Independencia",
                                               "11-15 Día de la Revolución",
                                               "12-25 Navidad"};
        // In 2024 those Mondays are 5 February, 18 March and 18 November, and a one-off day is
        // added on 1 October.
        QTest::addRow("Mexico 2024: a new president")
            << "Mexico" << 2024
            << QStringList{"01-01 Año Nuevo",
                           "02-05 Día de la Constitución",
                           "03-18 Natalicio de Benito Juárez",
                           "05-01 Día del Trabajo",
                           "09-16 Día de la Independencia",
                           "10-01 Transmisión del Poder Ejecutivo Federal",
                           "11-18 Día de la Revolución",
                           "12-25 Navidad"};
        // New Zealand moves weekend days to the next free weekday. 2 January, a Saturday, moves to
        // Monday 4 January, while 1 January, a Friday, stays. Waitangi Day and Anzac Day move to
        // Monday 8 February and Monday 26 April, and Christmas and Boxing Day to the 27th and
        // 28th. Unlike Australia, Anzac Day moves.
        QTest::addRow("New Zealand 2027")
            << "New Zealand" << 2027
            << QStringList{"01-01 New Year's Day",
                           "01-02 Day after New Year's Day",
                           "01-04 Day after New Year's Day (observed)",
                           "02-06 Waitangi Day",
                           "02-08 Waitangi Day (observed)",
                           "03-26 Good Friday",
                           "03-29 Easter Monday",
                           "04-25 Anzac Day",
                           "04-26 Anzac Day (observed)",
                           "06-07 King's Birthday",
                           "06-25 Matariki",
                           "10-25 Labour Day",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day",
                           "12-27 Christmas Day (observed)",
                           "12-28 Boxing Day (observed)"};
        // In 2022, 1 and 2 January are a Saturday and a Sunday, observed on the 3rd and 4th.
        // Sunday 25 December is observed on Tuesday 27, after Boxing Day on the Monday. Matariki
        // is on 24 June, and a one-off day falls on 26 September.
        QTest::addRow("New Zealand 2022: Matariki's first year, a memorial day")
            << "New Zealand" << 2022
            << QStringList{"01-01 New Year's Day",
                           "01-02 Day after New Year's Day",
                           "01-03 New Year's Day (observed)",
                           "01-04 Day after New Year's Day (observed)",
                           "02-06 Waitangi Day",
                           "02-07 Waitangi Day (observed)",
                           "04-15 Good Friday",
                           "04-18 Easter Monday",
                           "04-25 Anzac Day",
                           "06-06 Queen's Birthday",
                           "06-24 Matariki",
                           "09-26 Queen Elizabeth II Memorial Day",
                           "10-24 Labour Day",
                           "12-25 Christmas Day",
                           "12-26 Boxing Day",
                           "12-27 Christmas Day (observed)"};
    }
    // A name missing from the built-in set fails at once, with the name as the message, instead of
    // comparing against an empty list.
    void regionTable()
    {
        QFETCH(QString, region);
        QFETCH(int, year);
        QFETCH(QStringList, days);
        const int code = regionCode(region);
        QVERIFY2(code > 0, qPrintable(region));
        QCOMPARE(listed(HolidayRules::builtIn(), code, year), days);
    }

    // Code 0, the unused code 63 (which is still within 1–63) and a negative code all give an
    // empty list for 2027.
    void noRegionNoHolidays_data()
    {
        QTest::addColumn<int>("region");
        QTest::addRow("none") << 0;
        QTest::addRow("a code no region has") << 63;
        QTest::addRow("negative") << -1;
    }
    void noRegionNoHolidays()
    {
        QFETCH(int, region);
        QCOMPARE(HolidayRules::builtIn().holidaysOf(region, 2027), QList<Holiday>{});
    }

    // Outside the years a region is known right for it marks nothing; at their edges it does.
    void outsideItsYears_data()
    {
        // The first and last years that each region reports; holidaysOf returns nothing outside
        // them.
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addRow("England and Wales") << "England and Wales" << 1978 << 2099;
        QTest::addRow("Japan") << "Japan" << 1949 << 2099;
        QTest::addRow("Italy") << "Italy" << 2001 << 2099;
        // New Zealand's range, 2014–2030, is much shorter than the other regions'.
        QTest::addRow("New Zealand: Matariki's dates") << "New Zealand" << 2014 << 2030;
    }
    void outsideItsYears()
    {
        QFETCH(QString, region);
        QFETCH(int, first);
        QFETCH(int, last);
        const int code = regionCode(region);
        const auto regions = HolidayRules::builtIn().regions();
        // Finds the region's record by code to read its stated years, which must match the row.
        const auto found = std::find_if(regions.begin(), regions.end(),
                                        [code](const HolidayRegion &r) { return r.code == code; });
        QVERIFY(found != regions.end());
        QCOMPARE(found->firstYear, first);
        QCOMPARE(found->lastYear, last);
        const HolidayRules &rules = HolidayRules::builtIn();
        // One year past each end is empty while each end year has days, so both limits are
        // inclusive.
        QCOMPARE(rules.holidaysOf(code, first - 1), QList<Holiday>{});
        QCOMPARE(rules.holidaysOf(code, last + 1), QList<Holiday>{});
        QVERIFY(!rules.holidaysOf(code, first).isEmpty());
        QVERIFY(!rules.holidaysOf(code, last).isEmpty());
    }

    // A contributor's region: every kind of rule, moves to the nearest weekday, limited years.
    void contributedRegion_data()
    {
        // The rows trace the JSON below. In 2027, 3 July is a Saturday, so with moveTo "nearest" a
        // copy goes to Friday 2 July, named by substituteName "%1 (moved)", and the original stays
        // listed.
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("days");
        QTest::addRow("2027") << 2027
                              << QStringList{"01-01 Fixed",
                                             "03-25 Easter - 3",
                                             "05-24 Monday on or before 24 May",
                                             "07-02 Since 2025 (moved)",
                                             "07-03 Since 2025",
                                             "10-29 Last Friday of October"};
        // 2024 is the first year. Easter on 31 March gives 28 March for Easter - 3. 24 May is a
        // Friday, so the Monday on or before it is 20 May. "Since 2025" is absent.
        QTest::addRow("2024: before the first year")
            << 2024
            << QStringList{"01-01 Fixed", "03-28 Easter - 3", "05-20 Monday on or before 24 May",
                           "10-25 Last Friday of October"};
        // In 2026 the exception moves the 24 May rule from Monday 18 May to 19 May under its own
        // name, and drops the last Friday of October. It also adds the one-off 15 August, which is
        // a Saturday and moves to Friday 14 like any weekend day.
        QTest::addRow("2026: a day moved, one dropped, one added and moved off the weekend")
            << 2026
            << QStringList{
                   "01-01 Fixed",      "04-02 Easter - 3",      "05-19 Monday on or before 24 May",
                   "07-03 Since 2025", "08-14 One-off (moved)", "08-15 One-off"};
        // 8 September 2030 is a Sunday, so ifSunday -1 puts the day on Saturday 7 under its own
        // name. Because "moved" is false, it is not then moved off that Saturday.
        QTest::addRow("2030: a Sunday's day the day before")
            << 2030 << QStringList{"01-01 Fixed",
                                   "04-18 Easter - 3",
                                   "05-20 Monday on or before 24 May",
                                   "07-03 Since 2025",
                                   "09-07 Sunday to Saturday",
                                   "10-25 Last Friday of October"};
        // 2031 is past the years [2024, 2030], so nothing is listed.
        QTest::addRow("2031: outside its years") << 2031 << QStringList{};
    }
    void contributedRegion()
    {
        QFETCH(int, year);
        QFETCH(QStringList, days);
        // Weekend days 6 and 7 are Saturday and Sunday, as numbered by QDate::dayOfWeek. With
        // "moved" false, "Fixed" never gains a substitute, although 1 January is a weekday in
        // every tested year.
        const QByteArray json = quoted(
            "{'regions': [{'code': 40, 'name': 'Elsewhere', 'weekend': [6, 7],"
            " 'moveTo': 'nearest', 'substituteName': '%1 (moved)', 'holidays': ["
            " {'name': 'Fixed', 'date': '01-01', 'moved': false},"
            " {'name': 'Easter - 3', 'easter': -3},"
            " {'name': 'Monday on or before 24 May', 'month': 5, 'weekday': 1, 'onOrBefore': 24},"
            " {'name': 'Since 2025', 'date': '07-03', 'from': 2025},"
            " {'name': 'Last Friday of October', 'month': 10, 'weekday': 5, 'nth': -1},"
            " {'name': 'Sunday to Saturday', 'date': '09-08', 'from': 2030, 'ifSunday': -1,"
            " 'moved': false}],"
            " 'years': [2024, 2030], 'exceptions': ["
            " {'name': 'Monday on or before 24 May', 'year': 2026, 'to': '05-19'},"
            " {'name': 'Last Friday of October', 'year': 2026, 'dropped': true},"
            " {'date': '2026-08-15', 'name': 'One-off'}]}]}");
        QString error;
        // A valid document gives an empty error, and the region is then read by its code, 40.
        const HolidayRules rules = HolidayRules::fromJson(json, &error);
        QCOMPARE(error, QString());
        QCOMPARE(listed(rules, 40, year), days);
    }

    // Day and exception errors name the region and give the entry's 1-based position; region-level
    // errors say "region N" with the region's position. A faulty day is skipped, and the good day
    // after it still loads.
    void unreadableRulesAreNamed_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("kept"); // of region 5 in 2027
        // Region 5 "R" with the given days before a good one, or the given regions.
        const auto region = [](const char *days) {
            return quoted("{'regions': [{'code': 5, 'name': 'R', 'holidays': [") + quoted(days)
                   + quoted("{'name': 'Kept', 'date': '06-01'}]}]}");
        };
        // Wraps a list of whole region objects, for the region-level errors.
        const auto regions = [](const char *list) {
            return quoted("{'regions': [") + quoted(list) + "]}";
        };
        // "*" accepts any non-empty error, because the message for truncated JSON is not pinned
        // here; no region survives.
        QTest::addRow("not JSON") << QByteArray("{\"regions\": [") << "*" << QStringList{};
        QTest::addRow("day without a name")
            << region("{'date': '01-01'},") << "R, day 1: no name" << QStringList{"06-01 Kept"};
        QTest::addRow("bad date") << region("{'name': 'X', 'date': '02-30'},")
                                  << "R, day 1: a date that is not MM-DD"
                                  << QStringList{"06-01 Kept"};
        QTest::addRow("two kinds")
            << region("{'name': 'X', 'date': '01-01', 'easter': 1},")
            << "R, day 1: not exactly one of date, easter, weekday or equinox"
            << QStringList{"06-01 Kept"};
        // nth must be 1–5, or -1 for the last, so 6 is refused.
        QTest::addRow("nth out of range")
            << region("{'name': 'X', 'month': 3, 'weekday': 1, 'nth': 6},")
            << "R, day 1: a weekday rule without a month, weekday 1-7 and nth (1-5, -1 the "
               "last) or onOrBefore"
            << QStringList{"06-01 Kept"};
        // Codes run from 1 to 63, so 64 is refused.
        QTest::addRow("code out of range")
            << regions("{'code': 64, 'name': 'R', 'holidays': []}")
            << "region 1: a region needs a name and a code from 1 to 63" << QStringList{};
        // The second region with code 5 is refused, while the first one keeps its day "A".
        QTest::addRow("code used twice")
            << regions("{'code': 5, 'name': 'R', 'holidays': [{'name': 'A', 'date': '06-01'}]},"
                       "{'code': 5, 'name': 'S', 'holidays': []}")
            << "region 2: a code used twice" << QStringList{"06-01 A"};
        QTest::addRow("exception without a name")
            << regions("{'code': 5, 'name': 'R', 'holidays': [{'name': 'Kept', 'date': '06-01'}],"
                       " 'exceptions': [{'date': '2027-06-02'}]}")
            << "R, exception 1: no name" << QStringList{"06-01 Kept"};
        QTest::addRow("exception with a bad date")
            << regions("{'code': 5, 'name': 'R', 'holidays': [{'name': 'Kept', 'date': '06-01'}],"
                       " 'exceptions': [{'name': 'X', 'date': '2027-02-30'}]}")
            << "R, exception 1: a date that is not YYYY-MM-DD" << QStringList{"06-01 Kept"};
        // An exception given by year must say where the day goes ("to") or that it is dropped.
        QTest::addRow("moved exception without a day to move to")
            << regions("{'code': 5, 'name': 'R', 'holidays': [{'name': 'Kept', 'date': '06-01'}],"
                       " 'exceptions': [{'name': 'Kept', 'year': 2027}]}")
            << "R, exception 1: not a date, or a year with \"to\" (MM-DD) or \"dropped\""
            << QStringList{"06-01 Kept"};
        // years must be [first, last], with first not after last.
        QTest::addRow("years backwards")
            << regions("{'code': 5, 'name': 'R', 'years': [2030, 2020], 'holidays': []}")
            << "region 1: years that are not [first, last]" << QStringList{};
        // weekend and moveTo must appear together, so a weekend on its own is refused.
        QTest::addRow("weekend without moveTo")
            << regions("{'code': 5, 'name': 'R', 'weekend': [7], 'holidays': []}")
            << "region 1: weekend and moveTo (\"next\" or \"nearest\") go together"
            << QStringList{};
    }
    void unreadableRulesAreNamed()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QFETCH(QStringList, kept);
        QString reported;
        const HolidayRules rules = HolidayRules::fromJson(json, &reported);
        // The "*" row only requires that some error was reported.
        if (error == QLatin1String("*"))
            QVERIFY(!reported.isEmpty());
        else
            QCOMPARE(reported, error);
        // Region 5 in 2027 must keep exactly the days that parsed.
        QCOMPARE(listed(rules, 5, 2027), kept);
    }

    // equinoxDay answers only for months 3 and 9 and up to 2150; other months and later years give
    // an invalid QDate.
    void equinoxDays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("day");
        QTest::addRow("March 2027") << 2027 << 3 << QDate(2027, 3, 21);
        QTest::addRow("September 2027") << 2027 << 9 << QDate(2027, 9, 23);
        QTest::addRow("September 2028") << 2028 << 9 << QDate(2028, 9, 22);
        QTest::addRow("March 1979") << 1979 << 3 << QDate(1979, 3, 21);
        // Before the leap base year the leap count is negative: truncated, not floored.
        QTest::addRow("March 1950") << 1950 << 3 << QDate(1950, 3, 21);
        QTest::addRow("March 1960") << 1960 << 3 << QDate(1960, 3, 20);
        QTest::addRow("September 1978") << 1978 << 9 << QDate(1978, 9, 23);
        QTest::addRow("September 2012") << 2012 << 9 << QDate(2012, 9, 22);
        QTest::addRow("beyond 2150") << 2151 << 3 << QDate();
        QTest::addRow("not an equinox month") << 2027 << 6 << QDate();
    }
    void equinoxDays()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QDate, day);
        QCOMPARE(equinoxDay(year, month), day);
    }

private:
    // JSON written with single quotes, for reading.
    static QByteArray quoted(const char *text) { return QByteArray(text).replace('\'', '"'); }
    // The list with the Easter days put in for %1, %2.
    static QStringList withEaster(QStringList days, const QStringList &easterDays)
    {
        // Each "%n" is replaced by the n-th entry, so Italy 2027's "%1 Pasqua" becomes "03-28
        // Pasqua". QStringLiteral("%%1").arg(1) yields the literal text "%1".
        for (QString &day : days) {
            for (int i = 0; i < easterDays.size(); ++i)
                day.replace(QStringLiteral("%%1").arg(i + 1), easterDays[i]);
        }
        return days;
    }
};

// The holiday tests need no GUI application, unlike the drawing tests.
QTEST_GUILESS_MAIN(tst_Holidays)
#include "tst_Holidays.moc"

#include "engine/easter.h"
#include "engine/holidays.h"

#include <QtTest>

namespace {
// The region's holidays of the year as "MM-DD name", in order.
QStringList listed(const HolidayRules &rules, int region, int year)
{
    QStringList days;
    for (const Holiday &holiday : rules.holidaysOf(region, year))
        days.append(holiday.date.toString(QStringLiteral("MM-dd ")) + holiday.name);
    return days;
}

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
        QCOMPARE(::easterSunday(year), easter);
        if (easter.isValid())
            QCOMPARE(easter.dayOfWeek(), int(Qt::Sunday));
    }

    void builtInRulesReadWhole()
    {
        QFile file(QStringLiteral(":/engine/holidays.json"));
        HolidayRules::builtIn(); // registers the resource
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString error;
        const HolidayRules rules = HolidayRules::fromJson(file.readAll(), &error);
        QCOMPARE(error, QString());
        QStringList names;
        for (const HolidayRegion &region : HolidayRules::builtIn().regions())
            names.append(QString::number(region.code) + QLatin1Char(' ') + region.name);
        QCOMPARE(names,
                 (QStringList{"1 England and Wales", "2 Scotland", "3 United States (federal)",
                              "4 Canada", "5 France", "6 Germany", "7 Spain", "8 Italy", "9 Japan",
                              "10 Australia"}));
    }

    void regionTable_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("days");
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
        QTest::addRow("Spain 2027") << "Spain" << 2027 << withEaster(spain, {"03-26"});
        QTest::addRow("Spain 2028") << "Spain" << 2028 << withEaster(spain, {"04-14"});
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
        QTest::addRow("Japan 2027: equinox on a Sunday")
            << "Japan" << 2027
            << QStringList{
                   "01-01 Ganjitsu",      "01-11 Seijin no Hi",      "02-11 Kenkoku Kinen no Hi",
                   "02-23 Tennô Tanjôbi", "03-21 Shunbun no Hi",     "03-22 Furikae Kyûjitsu",
                   "04-29 Shôwa no Hi",   "05-03 Kenpô Kinenbi",     "05-04 Midori no Hi",
                   "05-05 Kodomo no Hi",  "07-19 Umi no Hi",         "08-11 Yama no Hi",
                   "09-20 Keirô no Hi",   "09-23 Shûbun no Hi",      "10-11 Supôtsu no Hi",
                   "11-03 Bunka no Hi",   "11-23 Kinrô Kansha no Hi"};
        QTest::addRow("Japan 2028")
            << "Japan" << 2028
            << QStringList{
                   "01-01 Ganjitsu",          "01-10 Seijin no Hi",  "02-11 Kenkoku Kinen no Hi",
                   "02-23 Tennô Tanjôbi",     "03-20 Shunbun no Hi", "04-29 Shôwa no Hi",
                   "05-03 Kenpô Kinenbi",     "05-04 Midori no Hi",  "05-05 Kodomo no Hi",
                   "07-17 Umi no Hi",         "08-11 Yama no Hi",    "09-18 Keirô no Hi",
                   "09-22 Shûbun no Hi",      "10-09 Supôtsu no Hi", "11-03 Bunka no Hi",
                   "11-23 Kinrô Kansha no Hi"};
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
        QTest::addRow("Australia 2028")
            << "Australia" << 2028
            << QStringList{"01-01 New Year's Day", "01-03 New Year's Day (additional day)",
                           "01-26 Australia Day",  "04-14 Good Friday",
                           "04-17 Easter Monday",  "04-25 Anzac Day",
                           "12-25 Christmas Day",  "12-26 Boxing Day"};
    }
    void regionTable()
    {
        QFETCH(QString, region);
        QFETCH(int, year);
        QFETCH(QStringList, days);
        const int code = regionCode(region);
        QVERIFY2(code > 0, qPrintable(region));
        QCOMPARE(listed(HolidayRules::builtIn(), code, year), days);
    }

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

    // A contributor's region: every kind of rule, moves to the nearest weekday, limited years.
    void contributedRegion_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("days");
        QTest::addRow("2027") << 2027
                              << QStringList{"01-01 Fixed",
                                             "03-25 Easter - 3",
                                             "05-24 Monday on or before 24 May",
                                             "07-02 Since 2025 (moved)",
                                             "07-03 Since 2025",
                                             "10-29 Last Friday of October"};
        QTest::addRow("2024: before the first year")
            << 2024
            << QStringList{"01-01 Fixed", "03-28 Easter - 3", "05-20 Monday on or before 24 May",
                           "10-25 Last Friday of October"};
    }
    void contributedRegion()
    {
        QFETCH(int, year);
        QFETCH(QStringList, days);
        const QByteArray json = quoted(
            "{'regions': [{'code': 40, 'name': 'Elsewhere', 'weekend': [6, 7],"
            " 'moveTo': 'nearest', 'substituteName': '%1 (moved)', 'holidays': ["
            " {'name': 'Fixed', 'date': '01-01', 'moved': false},"
            " {'name': 'Easter - 3', 'easter': -3},"
            " {'name': 'Monday on or before 24 May', 'month': 5, 'weekday': 1, 'onOrBefore': 24},"
            " {'name': 'Since 2025', 'date': '07-03', 'from': 2025},"
            " {'name': 'Last Friday of October', 'month': 10, 'weekday': 5, 'nth': -1}]}]}");
        QString error;
        const HolidayRules rules = HolidayRules::fromJson(json, &error);
        QCOMPARE(error, QString());
        QCOMPARE(listed(rules, 40, year), days);
    }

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
        const auto regions = [](const char *list) {
            return quoted("{'regions': [") + quoted(list) + "]}";
        };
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
        QTest::addRow("nth out of range")
            << region("{'name': 'X', 'month': 3, 'weekday': 1, 'nth': 6},")
            << "R, day 1: a weekday rule without a month, weekday 1-7 and nth (1-5, -1 the "
               "last) or onOrBefore"
            << QStringList{"06-01 Kept"};
        QTest::addRow("code out of range")
            << regions("{'code': 64, 'name': 'R', 'holidays': []}")
            << "region 1: a region needs a name and a code from 1 to 63" << QStringList{};
        QTest::addRow("code used twice")
            << regions("{'code': 5, 'name': 'R', 'holidays': [{'name': 'A', 'date': '06-01'}]},"
                       "{'code': 5, 'name': 'S', 'holidays': []}")
            << "region 2: a code used twice" << QStringList{"06-01 A"};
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
        if (error == QLatin1String("*"))
            QVERIFY(!reported.isEmpty());
        else
            QCOMPARE(reported, error);
        QCOMPARE(listed(rules, 5, 2027), kept);
    }

    void equinoxDays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("day");
        QTest::addRow("March 2027") << 2027 << 3 << QDate(2027, 3, 21);
        QTest::addRow("September 2027") << 2027 << 9 << QDate(2027, 9, 23);
        QTest::addRow("September 2028") << 2028 << 9 << QDate(2028, 9, 22);
        QTest::addRow("March 1979") << 1979 << 3 << QDate(1979, 3, 21);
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
        for (QString &day : days) {
            for (int i = 0; i < easterDays.size(); ++i)
                day.replace(QStringLiteral("%%1").arg(i + 1), easterDays[i]);
        }
        return days;
    }
};

QTEST_GUILESS_MAIN(tst_Holidays)
#include "tst_Holidays.moc"

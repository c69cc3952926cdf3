/*
 * Checks the language tables: each of six languages has a display name, seven day names from
 * Monday and twelve month names from January, and any language or item outside range gives the
 * string "{ERROR}". It also checks the reverse lookup from a name to its number. initLanguages
 * runs once before every test function, and each _data function supplies the rows that the test of
 * the same name fetches by column.
 */
#include "engine/languages.h"

#include <QtTest>

class tst_Languages : public QObject
{
    Q_OBJECT

private slots:
    // Called once before the first test function, so every lookup below runs after initLanguages.
    void initTestCase() { initLanguages(); }

    void names_data()
    {
        QTest::addColumn<qint16>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("days");   // Monday to Sunday
        QTest::addColumn<QStringList>("months"); // January to December
        // Numbers are cast to qint16 because QFETCH needs each cell to have exactly the type
        // declared for its column; a plain int literal would not match.
        QTest::addRow("English") << qint16(1) << "English"
                                 << QStringList{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                "Friday", "Saturday", "Sunday"}
                                 << QStringList{"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
        QTest::addRow("French") << qint16(2) << "Fran\u00e7ais"
                                << QStringList{"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                                               "Vendredi", "Samedi", "Dimanche"}
                                << QStringList{"Janvier", "F\u00e9vrier", "Mars",
                                               "Avril",   "Mai",          "Juin",
                                               "Juillet", "Ao\u00fbt",    "Septembre",
                                               "Octobre", "Novembre",     "D\u00e9cembre"};
        QTest::addRow("Spanish") << qint16(3) << "Espa\u00f1ol"
                                 << QStringList{"Lunes",  "Martes",  "Mi\u00e9rcoles",
                                                "Jueves", "Viernes", "S\u00e1bado",
                                                "Domingo"}
                                 << QStringList{"Enero",      "Febrero", "Marzo",     "Abril",
                                                "Mayo",       "Junio",   "Julio",     "Agosto",
                                                "Septiembre", "Octubre", "Noviembre", "Diciembre"};
        QTest::addRow("Italian") << qint16(4) << "Italiano"
                                 << QStringList{"Luned\u00ec",  "Marted\u00ec", "Mercoled\u00ec",
                                                "Gioved\u00ec", "Venerd\u00ec", "Sabato",
                                                "Domenica"}
                                 << QStringList{"Gennaio",   "Febbraio", "Marzo",    "Aprile",
                                                "Maggio",    "Giugno",   "Luglio",   "Agosto",
                                                "Settembre", "Ottobre",  "Novembre", "Dicembre"};
        QTest::addRow("German") << qint16(5) << "Deutsche"
                                << QStringList{"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                               "Freitag", "Samstag",  "Sonntag"}
                                << QStringList{"Januar",    "Februar", "M\u00e4rz", "April",
                                               "Mai",       "Juni",    "Juli",      "August",
                                               "September", "Oktober", "November",  "Dezember"};
        QTest::addRow("Japanese")
            << qint16(6) << "Japanese (Latinised)"
            << QStringList{"Getsuy\u00f4bi", "Kay\u00f4bi", "Suiy\u00f4bi",  "Mokuy\u00f4bi",
                           "Kiny\u00f4bi",   "Doy\u00f4bi", "Nichiy\u00f4bi"}
            << QStringList{"Ichigatsu", "Nigatsu",      "Sangatsu",         "Shigatsu",
                           "Gogatsu",   "Rokugatsu",    "Shichigatsu",      "Hachigatsu",
                           "Kugatsu",   "J\u00fbgatsu", "J\u00fbichigatsu", "J\u00fbnigatsu"};
    }
    void names()
    {
        QFETCH(qint16, language);
        QFETCH(QString, name);
        QFETCH(QStringList, days);
        QFETCH(QStringList, months);
        QCOMPARE(languageName(language), name);
        // Languages, days and months all count from 1, so the row lists are read at index minus
        // one: day 1 is days.at(0), which is "Monday" in the English row.
        for (qint16 day = 1; day <= 7; ++day)
            QCOMPARE(dayName(language, day), days.at(day - 1));
        for (qint16 month = 1; month <= 12; ++month)
            QCOMPARE(monthName(language, month), months.at(month - 1));
        // The name must map back to the same number, so languageName and languageIndex are checked
        // as a round trip.
        QCOMPARE(languageIndex(name), language);
    }

    void everyNameIsFilled()
    {
        // Six languages are expected, matching the range 1 to 6 that outOfRangeGivesError treats
        // as valid.
        QCOMPARE(languageCount(), qint16(6));
        for (qint16 language = 1; language <= languageCount(); ++language) {
            for (qint16 day = 1; day <= 7; ++day)
                QVERIFY(!dayName(language, day).isEmpty() && dayName(language, day) != "{ERROR}");
            for (qint16 month = 1; month <= 12; ++month)
                QVERIFY(monthName(language, month) != "{ERROR}");
        }
        // These spot checks repeat entries that contain accented letters, so each accented letter
        // is compared as a single character, e.g. language 5, month 3 gives "März".
        QCOMPARE(dayName(2, 6), QStringLiteral("Samedi"));
        QCOMPARE(dayName(3, 6), QString::fromUtf8("S\u00e1bado"));
        QCOMPARE(monthName(5, 3), QString::fromUtf8("M\u00e4rz"));
        QCOMPARE(monthName(2, 12), QString::fromUtf8("D\u00e9cembre"));
        QCOMPARE(monthName(6, 12), QString::fromUtf8("J\u00fbnigatsu"));
    }

    void outOfRangeGivesError_data()
    {
        QTest::addColumn<qint16>("language");
        QTest::addColumn<qint16>("item");
        // The language rows use item 1, which is valid for both lists, so only the language is out
        // of range; the last two rows use language 1 with a bad item.
        QTest::addRow("language 0") << qint16(0) << qint16(1);
        QTest::addRow("language 7") << qint16(7) << qint16(1);
        QTest::addRow("negative language") << qint16(-1) << qint16(1);
        QTest::addRow("item 0") << qint16(1) << qint16(0);
        QTest::addRow("day 8 / month 13") << qint16(1) << qint16(13);
    }
    void outOfRangeGivesError()
    {
        QFETCH(qint16, language);
        QFETCH(qint16, item);
        const QString error = QStringLiteral("{ERROR}");
        // languageName is checked only on the language rows, because for language 1 it returns a
        // real name.
        if (language < 1 || language > 6)
            QCOMPARE(languageName(language), error);
        QCOMPARE(monthName(language, item), error);
        // One row covers both upper bounds: item 13 is past December for monthName and is mapped
        // to 8, one past Sunday, for dayName. Item 0 is passed to both unchanged.
        QCOMPARE(dayName(language, item == 13 ? 8 : item), error);
    }

    void indexIgnoresCaseAndOuterSpaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint16>("index");
        // Leading and trailing spaces are trimmed and case is ignored, so "  español " gives 3.
        QTest::addRow("spaced lower case") << "  espa\u00f1ol " << qint16(3);
        QTest::addRow("upper case") << "ENGLISH" << qint16(1);
        // Apart from outer spaces and case, matching is exact: a name one letter short, a doubled
        // inner space or an empty name gives 0, the value for no match.
        QTest::addRow("without the final e") << "Deutsch" << qint16(0);
        QTest::addRow("inner space differs") << "Japanese  (Latinised)" << qint16(0);
        QTest::addRow("empty") << "" << qint16(0);
    }
    void indexIgnoresCaseAndOuterSpaces()
    {
        QFETCH(QString, name);
        // QTEST fetches the "index" column itself and compares it with the result, so no separate
        // QFETCH is needed.
        QTEST(languageIndex(name), "index");
    }
};

// Creates the application object and runs every private slot in turn.
QTEST_MAIN(tst_Languages)
#include "tst_Languages.moc"

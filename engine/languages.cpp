/*
 * Serves the day and month names of six languages from one static table, reached through 1-based
 * numbers. entryOf is the single gate that turns a language number into a table row or null, and
 * each public lookup checks its own day or month range after it, so a bad number in any argument
 * yields the error text rather than an out-of-range read. languageIndex runs the other way,
 * matching a name against each entry's name in turn.
 */
#include "engine/languages.h"

#include <array>

namespace {
// Must match the number of rows in the table below; languageCount reports it and languageIndex
// loops up to it.
constexpr int Count = 6;
// Returned for any language, day or month out of range, so the caller can show it where a name
// would go.
const QString Error = QStringLiteral("{ERROR}");

// Built once, on first use, and never changed after.
const std::array<LanguageEntry, Count> &languages()
{
    // A function-local static: built on the first call from whichever thread makes it, and C++
    // guarantees the initialisation runs once even when threads race to it.
    static const std::array<LanguageEntry, Count> table{{
        {QStringLiteral("English"),
         {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
         {"January", "February", "March", "April", "May", "June", "July", "August", "September",
          "October", "November", "December"}},
        {QStringLiteral("Français"),
         {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"},
         {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août", "Septembre",
          "Octobre", "Novembre", "Décembre"}},
        {QStringLiteral("Español"),
         {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"},
         {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
          "Octubre", "Noviembre", "Diciembre"}},
        {QStringLiteral("Italiano"),
         {"Lunedì", "Martedì", "Mercoledì", "Giovedì", "Venerdì", "Sabato", "Domenica"},
         {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agosto",
          "Settembre", "Ottobre", "Novembre", "Dicembre"}},
        {QStringLiteral("Deutsche"),
         {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"},
         {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
          "Oktober", "November", "Dezember"}},
        {QStringLiteral("Japanese (Latinised)"),
         {"Getsuyôbi", "Kayôbi", "Suiyôbi", "Mokuyôbi", "Kinyôbi", "Doyôbi", "Nichiyôbi"},
         {"Ichigatsu", "Nigatsu", "Sangatsu", "Shigatsu", "Gogatsu", "Rokugatsu", "Shichigatsu",
          "Hachigatsu", "Kugatsu", "Jûgatsu", "Jûichigatsu", "Jûnigatsu"}},
    }};
    return table;
}

const LanguageEntry *entryOf(qint16 language)
{
    if (language < 1 || language > Count)
        return nullptr;
    // Numbers are 1-based: language 2 reads row 1, the French entry.
    return &languages()[language - 1];
}
} // namespace

void initLanguages()
{
    languages();
}

qint16 languageCount()
{
    return Count;
}

QString languageName(qint16 language)
{
    const LanguageEntry *entry = entryOf(language);
    return entry ? entry->name : Error;
}

QString dayName(qint16 language, qint16 day)
{
    const LanguageEntry *entry = entryOf(language);
    return entry && day >= 1 && day <= 7 ? entry->dayNames[day - 1] : Error;
}

QString monthName(qint16 language, qint16 month)
{
    const LanguageEntry *entry = entryOf(language);
    return entry && month >= 1 && month <= 12 ? entry->monthNames[month - 1] : Error;
}

qint16 languageIndex(const QString &name)
{
    const QString wanted = name.trimmed();
    // A linear scan over the six names, first match winning; for example "  français " is trimmed
    // and matches entry 2 whatever its case.
    for (qint16 language = 1; language <= Count; ++language)
        if (languageName(language).compare(wanted, Qt::CaseInsensitive) == 0)
            return language;
    // No language has number 0, so it marks that nothing matched.
    return 0;
}

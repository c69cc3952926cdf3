#pragma once

#include <QString>

// The six languages of the date grid's day and month names. Numbers run from 1 to 6; a number
// out of range (a calendar file may carry one) gives "{ERROR}" rather than failing.

struct LanguageEntry {
    QString Name;
    QString DayNames[7];    // Monday to Sunday
    QString MonthNames[12]; // January to December
};

// Fills the table; called once at start-up, harmless to call again.
void InitLanguages();
qint16 LanguageCount();
QString LanguageName(qint16 language);
QString DayName(qint16 language, qint16 day);
QString MonthName(qint16 language, qint16 month);
// The language whose name equals name, ignoring case and name's outer spaces; 0 for none.
qint16 LanguageIndex(const QString &name);

#pragma once

#include <QString>

// The six languages of the date grid's day and month names. Numbers run from 1 to 6; a number
// out of range (a calendar file may carry one) gives "{ERROR}" rather than failing.

struct LanguageEntry {
    QString name;
    QString dayNames[7];    // Monday to Sunday
    QString monthNames[12]; // January to December
};

// Builds the read-only table at start-up rather than at its first use; harmless to call again.
void initLanguages();
qint16 languageCount();
QString languageName(qint16 language);
QString dayName(qint16 language, qint16 day);
QString monthName(qint16 language, qint16 month);
// The language whose name equals name, ignoring case and name's outer spaces; 0 for none.
qint16 languageIndex(const QString &name);

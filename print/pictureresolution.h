#pragma once

#include <QList>
#include <QString>

struct Calendar;

// Pictures that will look blocky on paper: below this many pixels per inch at their printed
// size.
constexpr int LowPictureResolution = 150;

// The pixels per inch the month's bitmap picture prints at (its fewer way, across or down);
// 0 when the month has no bitmap picture (none, unreadable, or a metafile, which is drawn
// sharp at any size).
int printedPictureResolution(const Calendar &calendar, const QString &folderPath, int month);

// "March: 86 ppi, may look blocky", the month named in the calendar's language; empty when
// the month's picture prints at LowPictureResolution or better.
QString lowResolutionNote(const Calendar &calendar, const QString &folderPath, int month);

// The warning before a job of these months: one note a line; empty when none is low.
QString lowResolutionWarning(const Calendar &calendar, const QString &folderPath,
                             const QList<int> &months);

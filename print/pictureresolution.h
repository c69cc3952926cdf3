#pragma once

#include "engine/sheet.h"

#include <QList>
#include <QString>

struct Calendar;

// Pictures that will look blocky on paper: below this many pixels per inch at their printed
// size.
constexpr int LowPictureResolution = 150;

// The pixels per inch the sheet's bitmap picture prints at (its fewer way, across or down);
// 0 when the sheet has no bitmap picture (none, unreadable, or a metafile, which is drawn
// sharp at any size).
int printedPictureResolution(const Calendar &calendar, const QString &folderPath,
                             const Sheet &sheet);

// "March: 86 ppi, may look blocky", the sheet named as sheetName names it; empty when the
// sheet's picture prints at LowPictureResolution or better.
QString lowResolutionNote(const Calendar &calendar, const QString &folderPath, const Sheet &sheet);

// The warning before a job of these sheets: one note a line; empty when none is low.
QString lowResolutionWarning(const Calendar &calendar, const QString &folderPath,
                             const QList<Sheet> &sheets);

#pragma once

#include "engine/sheet.h"

#include <QList>
#include <QString>
#include <QStringList>

struct Calendar;

// The month pictures of a job that cannot be drawn, known before it starts: the file is
// missing, is no regular file (a pipe or a device, which is never opened), or is not a picture
// this program reads. One line a sheet, "March: the picture file "…/img_03.jpg" is missing",
// the sheet named as sheetName names it; empty when every picture can be drawn. Nothing is
// decoded: each file is only opened as far as its size.
QStringList unusablePictures(const Calendar &calendar, const QString &folderPath,
                             const QList<Sheet> &sheets);

// What a job's confirmation adds about pictures found damaged while it drew them (see
// PrintJob::incompletePictures): a sentence naming their sheets; empty when there are none.
QString incompletePicturesNote(const Calendar &calendar, const QList<Sheet> &sheets);

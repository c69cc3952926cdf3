#pragma once

#include "engine/pictureloader.h"
#include "platform/outcome.h"
#include "store/calendar.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

class DrawingTarget;

// The month pictures of a calendar (its PictureObject): each month's picture is a private copy
// "img_MM.<extension>" in the calendar's folder (folderPath), drawn into the page's picture
// area.

// The month's stored copy: folderPath + "/img_" + two-digit month + "." + extension.
QString monthPicturePath(const QString &folderPath, int month, const QString &extension);

// Every month without a picture; the files are left alone.
void clearMonthPictures(PictureObject &picture);

// The designer's mark of the picture area, heavier when the picture object is selected.
void drawPictureFrame(const PictureObject &picture, DrawingTarget &target, bool selected);

// Copies the chosen file (source: full path, title: its file name as shown) in as the month's
// picture; a file of an unknown type is first put to ask. Fails when the user refused it, the
// file does not load as a picture or the copy failed (with the system's description of it);
// on failure the month keeps its old picture.
Outcome associatePicture(PictureObject &picture, const QString &folderPath, const QString &source,
                         const QString &title, int month, const Ask &ask);

// Deletes the month's stored copy and clears its entry; a file that will not go is reported.
Outcome erasePicture(PictureObject &picture, const QString &folderPath, int month);

// Draws the month's picture into the picture area (best fit or stretch). Problems come back
// as warnings and the drawing goes on without the picture; a missing file is reported only on
// the screen, in print the area simply stays empty.
Outcome drawMonthPicture(const PictureObject &picture, const QString &folderPath, int month,
                         DrawingTarget &target);

// The two halves of drawMonthPicture, so that a picture can be decoded on another thread while
// the page before it is drawn: what the month's picture will look like on a device of the
// given resolution (onPrinter: a printer), then the drawing of it on that device.
struct DecodedMonthPicture {
    Outcome outcome; // the warnings of reading it
    QImage image;    // null: nothing to draw
    QRectF placed;   // mm from the page's top-left corner
};
DecodedMonthPicture decodeMonthPicture(const PictureObject &picture, const QString &folderPath,
                                       int month, QSizeF dpi, bool onPrinter);
Outcome paintMonthPicture(const DecodedMonthPicture &decoded, DrawingTarget &target);

// Where a picture of extent pictureMm goes in the area (mm from the page's top-left corner):
// centred with its proportions kept (best fit), or filling the area (stretch).
QRectF picturePlacement(const QRectF &area, const QSizeF &pictureMm, bool bestFit);

// The warning shown when the month's picture cannot be drawn.
QString pictureFailureMessage(int month, const PictureError &error);

#pragma once

#include "engine/pictureloader.h"
#include "store/calendar.h"

#include <QRectF>
#include <QString>

class DrawingTarget;

// The month pictures of the current calendar: each month's picture is a private copy
// "img_MM.<extension>" in the calendar's folder, drawn into the page's picture area.

// The month's stored copy: calendar folder + "/img_" + two-digit month + "." + extension.
QString monthPicturePath(int month, const QString &extension);

// Every month without a picture; the files are left alone.
void clearMonthPictures();

// The designer's mark of the picture area; selected is -1 when the picture object is selected.
void drawPictureFrame(DrawingTarget &target, Flag selected);

// Copies the chosen file (source: full path, title: its file name as shown) in as the month's
// picture. False when the user refused it, or when the copy failed: then copyError (if given)
// holds the system's description for the caller to report.
bool associatePicture(const QString &source, const QString &title, int month,
                      QString *copyError = nullptr);

// Deletes the month's stored copy and clears its entry; a file that will not go is reported.
void erasePicture(int month);

// Draws the month's picture into the picture area (best fit or stretch). Problems are
// reported in a warning box and the caller goes on; a missing file is reported only on
// the screen, in print the area simply stays empty.
void drawMonthPicture(int month, DrawingTarget &target);

// Where a picture of extent pictureMm goes in the area (mm from the page's top-left corner):
// centred with its proportions kept (best fit), or filling the area (stretch).
QRectF picturePlacement(const QRectF &area, const QSizeF &pictureMm, bool bestFit);

// The warning shown when the month's picture cannot be drawn.
QString pictureFailureMessage(int month, const PictureError &error);

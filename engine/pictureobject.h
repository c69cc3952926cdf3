#pragma once

#include "engine/pictureloader.h"
#include "engine/sheet.h"
#include "platform/outcome.h"
#include "store/calendar.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class DrawingTarget;

// The month pictures of a calendar (its PictureObject): each sheet's picture is a private copy
// "img_MM.<extension>" in the calendar's folder (folderPath), kept in the sheet's picture slot
// and drawn into the page's picture area.

// The sheet's stored copy: folderPath + "/" + pictureFileName of its slot and extension.
QString monthPicturePath(const QString &folderPath, const Sheet &sheet, const QString &extension);

// Every month without a picture; the files are left alone.
void clearMonthPictures(PictureObject &picture);

// The designer's mark of the picture area, heavier when the picture object is selected.
void drawPictureFrame(const PictureObject &picture, DrawingTarget &target, bool selected);

// Copies the chosen file (source: full path, title: its file name as shown) in as the sheet's
// picture; a file of an unknown type is first put to ask. Fails when the user refused it, the
// file does not load as a picture or the copy failed (with the system's description of it);
// on failure the sheet keeps its old picture. Step four and "ombrel set" both come here.
Outcome associatePicture(PictureObject &picture, const QString &folderPath, const QString &source,
                         const QString &title, const Sheet &sheet, const Ask &ask);

// The two halves of associatePicture, so that several choices can all be checked before any
// file is copied: what the checks decided about a chosen file, then the copy and the sheet's
// new entry.
struct PictureChoice {
    Outcome outcome; // failed: refused, with the reason (none when the user declined)
    QString source;
    Sheet sheet;
    QString extension;    // the stored copy's, lower case, without the dot
    bool ownCopy = false; // the sheet's own stored copy: nothing is copied
};
// Changes nothing on disk or in picture.
PictureChoice checkPictureChoice(const PictureObject &picture, const QString &folderPath,
                                 const QString &source, const QString &title, const Sheet &sheet,
                                 const Ask &ask);
// Fails quietly for a refused choice.
Outcome storePictureChoice(PictureObject &picture, const QString &folderPath,
                           const PictureChoice &choice);

// Deletes the sheet's stored copy and clears its entry; a file that will not go is reported.
Outcome erasePicture(PictureObject &picture, const QString &folderPath, const Sheet &sheet);

// Draws the sheet's picture into the picture area (best fit, stretch or crop). Problems come
// back as warnings and the drawing goes on without the picture; a missing file is reported only
// on the screen, in print the area simply stays empty.
Outcome drawMonthPicture(const PictureObject &picture, const QString &folderPath,
                         const Sheet &sheet, DrawingTarget &target);

// The two halves of drawMonthPicture, so that a picture can be decoded on another thread while
// the page before it is drawn: what the sheet's picture will look like on a device of the
// given resolution (onPrinter: a printer, which is handed the picture at exactly the device
// pixels it covers; a screen gets it as decoded, up to 1/8 larger), then the drawing of it.
struct DecodedMonthPicture {
    Outcome outcome; // the warnings of reading it
    QImage image;    // null: nothing to draw
    QRectF placed;   // mm from the page's top-left corner
    // The file ended before the picture did: drawn as far as it could be read.
    bool incomplete = false;
};
// A cropped picture comes decoded as only its shown part, at the resolution that part needs.
DecodedMonthPicture decodeMonthPicture(const PictureObject &picture, const QString &folderPath,
                                       const Sheet &sheet, QSizeF dpi, bool onPrinter);
Outcome paintMonthPicture(const DecodedMonthPicture &decoded, DrawingTarget &target);

// Where a picture of extent pictureMm goes in the area (mm from the page's top-left corner):
// centred with its proportions kept (best fit), or filling the area (stretch).
QRectF picturePlacement(const QRectF &area, const QSizeF &pictureMm, bool bestFit);

// How far a cropped picture zooms: at 1 the largest part of the area's proportions shows, at
// MaxCropZoom an eighth of it across; never less, so the picture always fills the area.
constexpr double MaxCropZoom = 8;

// The part of a picture of extent pictureMm that a cropped month shows in an area of areaMm,
// in fractions of the picture's width and height from its top-left corner: the area's
// proportions, shrunk by the zoom, around the crop's centre and held inside the picture.
// Every drawer of a cropped picture takes the part from here.
QRectF cropSource(const QSizeF &areaMm, const QSizeF &pictureMm, const MonthCrop &crop);

// The crop once the picture was dragged by `moved`, in fractions of the area's width and
// height (positive right and down): the picture follows the pointer as far as it still fills
// the area.
MonthCrop cropDragged(const MonthCrop &crop, const QSizeF &areaMm, const QSizeF &pictureMm,
                      QPointF moved);
// The crop zoomed by factor (above 1 closer), held between 1 and MaxCropZoom.
MonthCrop cropZoomed(const MonthCrop &crop, const QSizeF &areaMm, const QSizeF &pictureMm,
                     double factor);

// Which part of a sheet's picture (fractions, as cropSource) is drawn where (placed, mm from
// the page's top-left corner), for any fit mode.
struct PictureFrame {
    QRectF placed;
    QRectF source = QRectF(0, 0, 1, 1);
};
PictureFrame monthPictureFrame(const QRectF &area, const QSizeF &pictureMm, FitMode mode,
                               const MonthCrop &crop);

// The extent of the sheet's stored picture in mm; empty when it has none or it does not open.
QSizeF monthPictureExtent(const PictureObject &picture, const QString &folderPath,
                          const Sheet &sheet);

// The warning shown when the sheet's picture cannot be drawn.
QString pictureFailureMessage(const Sheet &sheet, const PictureError &error);

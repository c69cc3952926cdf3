/*
 * Keeps each calendar sheet's month picture: it checks a chosen file and copies it into the
 * calendar folder, erases the stored copy, and works out where and at what size the picture is
 * drawn. Association runs checkPictureChoice, which changes nothing, and then storePictureChoice,
 * which copies the file and rewrites the entry. Drawing runs decodeMonthPicture and then
 * paintMonthPicture. Placement goes through monthPictureFrame, which uses picturePlacement for
 * best fit and stretch and cropSource for crop. cropDragged and cropZoomed pass their results
 * through heldInside, so the stored crop matches what cropSource shows. Entries are indexed by the
 * sheet's pictureSlot, and a month of -1 marks an empty slot.
 */
#include "engine/pictureobject.h"

#include "engine/drawingtarget.h"
#include "store/calendarfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

// Separates the paragraphs of the multi-line warnings.
const QString CRLF = QStringLiteral("\r\n");
constexpr double MmPerInch = 25.4;
// One mebibyte per read, so copying a large picture never holds the whole file in memory.
constexpr qint64 CopyChunk = 1 << 20;
// A chosen picture is decoded this small to prove that it loads.
const QSize ProbeSize(64, 64);

// The extension arrives already lower-cased, so "JPG" matches "jpg".
bool isRecognisedExtension(const QString &extension)
{
    // Every kind the picture chooser lists: the loader reads them all.
    static const QStringList known
        = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"),
           QStringLiteral("gif"), QStringLiteral("wmf"),  QStringLiteral("png"),
           QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("webp")};
    return known.contains(extension);
}

// canonicalFilePath is empty for a path that does not exist, so two missing files never count as
// the same file.
bool sameFile(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// Copies in bounded pieces and replaces the target only once the copy is complete.
bool copyFile(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    QSaveFile out(target);
    // Records the description if the caller asked for one and returns false, so each failure below
    // is a single return.
    const auto fail = [error](const QString &description) {
        if (error)
            *error = description;
        return false;
    };
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(CopyChunk);
        // An empty read with no error just means the end was reached; only an empty read with an
        // error stops the copy.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return fail(in.errorString());
        // A short write counts as a failure, because a partial copy must never be committed.
        if (out.write(chunk) != chunk.size())
            return fail(out.errorString());
    }
    // QSaveFile writes to a temporary file and renames it over the target only on commit. An early
    // return discards the temporary file, so the old target stays intact.
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

// Device pixels of a length in millimetres; without a known dpi, the picture's own size.
int devicePixels(double mm, double dpi, int ownPixels)
{
    // Example: 50 mm at 300 dpi is 50 * 300 / 25.4 = 590.55, which rounds up to 591 pixels. The
    // result is never below 1, and a dpi of 0 or less falls back to ownPixels.
    return dpi > 0 ? qMax(1, static_cast<int>(std::ceil(mm * dpi / MmPerInch))) : ownPixels;
}

// The crop's stored units (MonthCrop).
constexpr double CropOffsetUnits = 10000;
// A crop centre is stored as (centre - 0.5) * 10000, from -5000 to 5000. A zoom is stored as (zoom
// - 1) * 1000, from 0 to 7000 when MaxCropZoom is 8.
constexpr double CropZoomUnits = 1000;

qint16 storedOffset(double centre)
{
    // Example: a centre at 0.75 is stored as 2500. The clamp keeps the value inside the offset
    // range and inside qint16.
    return qint16(std::lround(std::clamp(centre - 0.5, -0.5, 0.5) * CropOffsetUnits));
}

// The crop with its centre where cropSource holds it, so that a drag past the picture's edge
// does not have to be undone before the picture moves back.
MonthCrop heldInside(MonthCrop crop, const QSizeF &areaMm, const QSizeF &pictureMm)
{
    // cropSource clamps the centre so that the shown part stays inside the picture. Storing that
    // clamped centre means the next drag starts from where the picture actually is.
    const QPointF centre = cropSource(areaMm, pictureMm, crop).center();
    crop.offsetX = storedOffset(centre.x());
    crop.offsetY = storedOffset(centre.y());
    return crop;
}

// The part of a decoded picture given in fractions of its size, to whole pixels.
QImage shownPart(const QImage &image, const QRectF &source)
{
    // Each edge is rounded on its own. Example: a source of 0.25 to 0.75 on a 1000-pixel width
    // gives 250 to 750, so 500 pixels; the max(1) keeps the copy from being empty.
    const int left = int(std::lround(source.left() * image.width()));
    const int top = int(std::lround(source.top() * image.height()));
    const int right = int(std::lround(source.right() * image.width()));
    const int bottom = int(std::lround(source.bottom() * image.height()));
    return image.copy(left, top, std::max(1, right - left), std::max(1, bottom - top));
}

} // namespace

QString monthPicturePath(const QString &folderPath, const Sheet &sheet, const QString &extension)
{
    return QDir(folderPath).filePath(pictureFileName(pictureSlot(sheet), extension));
}

void clearMonthPictures(PictureObject &picture)
{
    // The fit mode and the crop are reset as well, so a later association starts from best fit
    // with no crop.
    for (MonthPicture &entry : picture.months) {
        entry.month = -1;
        entry.fileExtension.clear();
        entry.fitMode = FitMode::BestFit;
    }
    for (MonthExtra &extra : picture.monthExtras)
        extra.crop = {};
}

void drawPictureFrame(const PictureObject &picture, DrawingTarget &target, bool selected)
{
    target.setDrawWidth(selected ? 8 : 1);
    target.setFillColor(Qt::cyan);
    target.setFillStyle(DrawingTarget::FillDownwardDiagonal);
    target.box(picture.left, picture.top, picture.left + picture.width,
               picture.top + picture.height, selected ? Qt::magenta : Qt::cyan);
    // The fill style and colour are put back after the box, so later drawing on the target is not
    // hatched cyan.
    target.setFillStyle(DrawingTarget::FillNone);
    target.setFillColor(Qt::white);
}

PictureChoice checkPictureChoice(const PictureObject &picture, const QString &folderPath,
                                 const QString &source, const QString &title, const Sheet &sheet,
                                 const Ask &ask)
{
    PictureChoice choice;
    choice.source = source;
    choice.sheet = sheet;
    Outcome &outcome = choice.outcome;
    const int slot = pictureSlot(sheet);
    // A sheet without a picture slot fails with no message.
    if (slot < 0) {
        outcome.failQuietly();
        return choice;
    }
    if (!title.contains(QLatin1Char('.'))) {
        outcome.fail(QStringLiteral("Unable to associate this file, its type cannot be determined "
                                    "(doesn't appear to have an extension, i.e. \".jpeg\")."));
        return choice;
    }
    // The text after the last dot, lower-cased: "Photo.JPG" gives "jpg" and "a.tar.gz" gives "gz".
    choice.extension = title.mid(title.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (!isRecognisedExtension(choice.extension)) {
        // A warning the user may overrule: Yes is the default.
        const MessageRequest question{
            AppInfo::Title,
            QStringLiteral("This file does not appear to be of a recognised type, continue?"),
            MessageIcon::Warning, MessageButtons::YesNo, MessageReply::Yes};
        // ask returns false when the user answers No; that refusal fails quietly.
        if (!ask(question)) {
            outcome.failQuietly();
            return choice;
        }
    }
    const MonthPicture &entry = picture.months[slot];
    // Choosing the sheet's own stored copy again must not erase the very file to be copied.
    choice.ownCopy = entry.month != -1
                     && sameFile(source, monthPicturePath(folderPath, sheet, entry.fileExtension));
    // The stored copy keeps its stored extension and skips the load check, because nothing will be
    // copied.
    if (choice.ownCopy) {
        choice.extension = entry.fileExtension;
        return choice;
    }
    // Opening the file first means an unreadable file is reported with the system's reason rather
    // than the loader's.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        outcome.fail(in.errorString());
        return choice;
    }
    in.close();
    PictureLoader loader;
    // Decoding the small probe proves the file is a usable picture. A failure of either open or
    // decode is worded by pictureFailureMessage.
    if (!loader.open(source) || loader.decode(ProbeSize).isNull())
        outcome.fail(pictureFailureMessage(sheet, loader.error()));
    return choice;
}

Outcome storePictureChoice(PictureObject &picture, const QString &folderPath,
                           const PictureChoice &choice)
{
    Outcome outcome;
    const int slot = pictureSlot(choice.sheet);
    // A refused choice, or a sheet without a slot, leaves the picture and the folder unchanged.
    if (!choice.outcome || slot < 0)
        return outcome.failQuietly();
    MonthPicture &entry = picture.months[slot];
    if (!choice.ownCopy) {
        // The sheet's picture goes only once the new one is copied in: a failed copy leaves
        // the sheet as it was.
        QString copyError;
        // With the same extension the copy replaces the old stored file in place, through
        // QSaveFile.
        if (!copyFile(choice.source, monthPicturePath(folderPath, choice.sheet, choice.extension),
                      &copyError))
            return copyError.isEmpty() ? outcome.failQuietly() : outcome.fail(copyError);
        // A different extension means the old copy has a different name and would be left behind.
        // erasePicture deletes it and clears the entry, which is rewritten just below; its
        // warnings are kept.
        if (entry.month != -1 && entry.fileExtension != choice.extension)
            outcome.append(erasePicture(picture, folderPath, choice.sheet));
    }
    // The month is stored as slot + 1, so slot 0 becomes 1 and -1 stays free to mean empty.
    entry.month = static_cast<qint16>(slot + 1);
    entry.fileExtension = choice.extension;
    entry.fitMode = FitMode::BestFit;
    // The old crop belonged to the old picture.
    picture.monthExtras[slot].crop = {};
    return outcome;
}

Outcome associatePicture(PictureObject &picture, const QString &folderPath, const QString &source,
                         const QString &title, const Sheet &sheet, const Ask &ask)
{
    const PictureChoice choice = checkPictureChoice(picture, folderPath, source, title, sheet, ask);
    if (!choice.outcome)
        return choice.outcome;
    return storePictureChoice(picture, folderPath, choice);
}

Outcome erasePicture(PictureObject &picture, const QString &folderPath, const Sheet &sheet)
{
    Outcome outcome;
    const int slot = pictureSlot(sheet);
    // An empty slot has nothing to erase and gives no warning.
    if (slot < 0 || picture.months[slot].month == -1)
        return outcome;
    MonthPicture &entry = picture.months[slot];
    // The path is built before the extension is cleared, because it depends on that extension.
    const QString path = monthPicturePath(folderPath, sheet, entry.fileExtension);
    // The entry is cleared even when the file cannot be deleted, so the sheet counts as having no
    // picture either way.
    entry.month = -1;
    entry.fileExtension.clear();
    entry.fitMode = FitMode::BestFit;
    picture.monthExtras[slot].crop = {};

    if (!QFileInfo::exists(path))
        return outcome;
    // The owner is given write permission so that a read-only file can be removed.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile::remove(path);
    // Existence is checked again, rather than relying on remove's result, to decide whether to
    // warn.
    if (QFileInfo::exists(path))
        outcome.warn(QStringLiteral("Attempt to erase old picture file \"") + path
                     + QStringLiteral("\" failed; is this file being held open by another "
                                      "program?")
                     + CRLF + CRLF
                     + QStringLiteral("Please delete this file manually, then click on 'OK' to "
                                      "proceed."));
    return outcome;
}

QRectF picturePlacement(const QRectF &area, const QSizeF &pictureMm, bool bestFit)
{
    const double sx = area.width() / pictureMm.width();
    const double sy = area.height() / pictureMm.height();
    if (!bestFit)
        return {area.topLeft(), QSizeF(pictureMm.width() * sx, pictureMm.height() * sy)};
    // Best fit takes the smaller scale. Example: an area of 100 x 50 mm and a picture of 200 x 200
    // give sx 0.5 and sy 0.25. s is 0.25, so the picture is 50 x 50 mm, 25 mm in from the left.
    // Stretch scales each axis on its own and fills the area.
    const double s = sx > sy ? sy : sx;
    const QSizeF size = pictureMm * s;
    return {area.left() + (area.width() - size.width()) / 2,
            area.top() + (area.height() - size.height()) / 2, size.width(), size.height()};
}

QRectF cropSource(const QSizeF &areaMm, const QSizeF &pictureMm, const MonthCrop &crop)
{
    if (areaMm.isEmpty() || pictureMm.isEmpty())
        return {0, 0, 1, 1};
    // A stored zoom of 0 gives 1, and 7000 gives 8; stored values outside that range are clamped.
    const double zoom = std::clamp(1 + crop.zoom / CropZoomUnits, 1.0, MaxCropZoom);
    const double areaAspect = areaMm.width() / areaMm.height();
    const double pictureAspect = pictureMm.width() / pictureMm.height();
    // Example: an area of 2:1 and a picture of 4:3 (1.33). The area is wider, so the part is the
    // full width and 0.67 of the height. A zoom of 2 halves that to 0.5 x 0.33.
    QSizeF size = areaAspect >= pictureAspect ? QSizeF(1, pictureAspect / areaAspect)
                                              : QSizeF(areaAspect / pictureAspect, 1);
    size /= zoom;
    // The centre may only lie between half the part's size and one minus that half, which keeps
    // the part inside the picture. For a width of 0.5 that range is 0.25 to 0.75.
    const double x
        = std::clamp(0.5 + crop.offsetX / CropOffsetUnits, size.width() / 2, 1 - size.width() / 2);
    const double y = std::clamp(0.5 + crop.offsetY / CropOffsetUnits, size.height() / 2,
                                1 - size.height() / 2);
    return {x - size.width() / 2, y - size.height() / 2, size.width(), size.height()};
}

MonthCrop cropDragged(const MonthCrop &crop, const QSizeF &areaMm, const QSizeF &pictureMm,
                      QPointF moved)
{
    const QRectF before = cropSource(areaMm, pictureMm, crop);
    MonthCrop dragged = crop;
    // `moved` is a fraction of the area; multiplying by the part's width turns it into a fraction
    // of the picture. It is subtracted because dragging the picture right shows more of its left.
    // Example: a part 0.5 wide centred at 0.5, dragged 0.2 right, gives a centre of 0.4.
    dragged.offsetX = storedOffset(before.center().x() - moved.x() * before.width());
    dragged.offsetY = storedOffset(before.center().y() - moved.y() * before.height());
    return heldInside(dragged, areaMm, pictureMm);
}

MonthCrop cropZoomed(const MonthCrop &crop, const QSizeF &areaMm, const QSizeF &pictureMm,
                     double factor)
{
    // Example: a stored 500 is a zoom of 1.5; with a factor of 2 the zoom becomes 3, stored as
    // 2000. heldInside is needed because zooming out enlarges the part, which can push it past the
    // picture's edge.
    const double zoom = std::clamp(1 + crop.zoom / CropZoomUnits, 1.0, MaxCropZoom);
    MonthCrop zoomed = crop;
    zoomed.zoom
        = qint16(std::lround((std::clamp(zoom * factor, 1.0, MaxCropZoom) - 1) * CropZoomUnits));
    return heldInside(zoomed, areaMm, pictureMm);
}

PictureFrame monthPictureFrame(const QRectF &area, const QSizeF &pictureMm, FitMode mode,
                               const MonthCrop &crop)
{
    // A crop fills the whole area with part of the picture; the other modes draw the whole picture
    // in the placed rectangle.
    if (mode == FitMode::Crop)
        return {area, cropSource(area.size(), pictureMm, crop)};
    return {picturePlacement(area, pictureMm, mode == FitMode::BestFit)};
}

QSizeF monthPictureExtent(const PictureObject &picture, const QString &folderPath,
                          const Sheet &sheet)
{
    const int slot = pictureSlot(sheet);
    if (slot < 0 || picture.months[slot].month == -1)
        return {};
    PictureLoader loader;
    const MonthPicture &entry = picture.months[slot];
    if (!loader.open(monthPicturePath(folderPath, sheet, entry.fileExtension)))
        return {};
    // The extent is in HiMetric, which is 0.01 mm, so dividing by 100 gives millimetres.
    return loader.extentHiMetric() / 100;
}

QString pictureFailureMessage(const Sheet &sheet, const PictureError &error)
{
    const QString prefix
        = QStringLiteral("Unable to display picture for month %1").arg(sheet.month);
    switch (error.code) {
    case PictureFailure::OutOfMemory:
        return prefix + QStringLiteral(" as there is insufficient memory/resources available...");
    case PictureFailure::InUse:
        return prefix
               + QStringLiteral(" as the picture file appears to be 'in use' in another "
                                "application...");
    case PictureFailure::InvalidPicture:
        return prefix
               + QStringLiteral(" as the format of the picture that you have chosen is not a "
                                "supported format; please choose a JPEG, BMP, GIF, or WMF "
                                "image...");
    // Other failures keep the loader's own description with their number. For example,
    // FileNotFound ends in "(type=53)".
    default:
        return error.description + QStringLiteral(" (type=%1)").arg(int(error.code));
    }
}

DecodedMonthPicture decodeMonthPicture(const PictureObject &picture, const QString &folderPath,
                                       const Sheet &sheet, QSizeF dpi, bool onPrinter)
{
    DecodedMonthPicture decoded;
    Outcome &outcome = decoded.outcome;
    const int slot = pictureSlot(sheet);
    if (slot < 0 || picture.months[slot].month == -1)
        return decoded;
    const MonthPicture &entry = picture.months[slot];
    const QString path = monthPicturePath(folderPath, sheet, entry.fileExtension);
    if (!QFileInfo::exists(path)) {
        if (!onPrinter)
            outcome.warn(QStringLiteral("Unable to locate the linked picture object file '") + path
                         + QStringLiteral("', please check that this file is present and not "
                                          "open in another program.")
                         + CRLF + CRLF
                         + QStringLiteral("If there is a problem with this file, choose to Erase "
                                          "it within the 'Associate' stage."));
        return decoded;
    }
    PictureLoader loader;
    if (!loader.open(path)) {
        outcome.warn(pictureFailureMessage(sheet, loader.error()));
        return decoded;
    }
    // The picture object's area, in mm.
    const QRectF area(picture.left, picture.top, picture.width, picture.height);
    const PictureFrame frame = monthPictureFrame(area, loader.extentHiMetric() / 100, entry.fitMode,
                                                 picture.monthExtras[slot].crop);
    decoded.placed = frame.placed;
    // An empty placement or source draws nothing and gives no warning.
    if (decoded.placed.isEmpty() || frame.source.isEmpty())
        return decoded;
    // Decoded only about as large as it is drawn; a cropped picture so large that its shown
    // part has the pixels the device needs.
    const QSize own = loader.pixelSize();
    // The device pixels that the placed rectangle covers. Without a dpi, the picture's own pixels
    // in the shown part are used instead.
    const QSizeF shown(devicePixels(frame.placed.width(), dpi.width(),
                                    int(std::ceil(own.width() * frame.source.width()))),
                       devicePixels(frame.placed.height(), dpi.height(),
                                    int(std::ceil(own.height() * frame.source.height()))));
    // The shown size is divided by the source fraction to get the whole picture's decode size.
    // Example: 100 mm at 254 dpi is 1000 pixels, and a source width of 0.5 asks for 2000.
    const QSize pixels(int(std::ceil(shown.width() / frame.source.width())),
                       int(std::ceil(shown.height() / frame.source.height())));
    // A printer embeds what it is handed (a driver or the PDF writer re-encodes every pixel):
    // the device pixels the picture covers, no more.
    decoded.image = loader.decode(pixels, onPrinter ? JpegSize::Exactly : JpegSize::AtOrAbove);
    decoded.incomplete = !decoded.image.isNull() && loader.isIncomplete();
    if (decoded.image.isNull())
        outcome.warn(pictureFailureMessage(sheet, loader.error()));
    else if (decoded.incomplete)
        outcome.warn(QStringLiteral("The picture file of month %1 (\"%2\") is damaged: it was "
                                    "drawn as far as it could be read.")
                         .arg(sheet.month)
                         .arg(QDir::toNativeSeparators(path)));
    else if (frame.source != QRectF(0, 0, 1, 1))
        decoded.image = shownPart(decoded.image, frame.source);
    return decoded;
}

Outcome paintMonthPicture(const DecodedMonthPicture &decoded, DrawingTarget &target)
{
    // With no image, only the warnings from decoding come back.
    if (!decoded.image.isNull()) {
        const QRectF &placed = decoded.placed;
        target.paintPicture(decoded.image, placed.x(), placed.y(), placed.width(), placed.height());
    }
    return decoded.outcome;
}

Outcome drawMonthPicture(const PictureObject &picture, const QString &folderPath,
                         const Sheet &sheet, DrawingTarget &target)
{
    // The decode is sized for the target's own resolution, and the target decides whether this is
    // a printer.
    return paintMonthPicture(decodeMonthPicture(picture, folderPath, sheet,
                                                {target.dpiX(), target.dpiY()}, target.isPrinter()),
                             target);
}

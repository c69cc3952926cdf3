/*
 * Estimates how many picture pixels fall on each inch of print for a sheet's month picture, and
 * turns low values into warnings. printedPictureResolution loads bitmap pictures only. It lays the
 * picture into the calendar's picture area with the month's fit mode and crop, then divides the
 * shown pixels by the placed size. lowResolutionNote and lowResolutionWarning filter those results
 * and join them.
 */
#include "print/pictureresolution.h"

#include "engine/pictureloader.h"
#include "engine/pictureobject.h"
#include "store/calendar.h"

#include <QFileInfo>
#include <QRectF>

#include <cmath>

namespace {
constexpr double MmPerInch = 25.4;
}

int printedPictureResolution(const Calendar &calendar, const QString &folderPath,
                             const Sheet &sheet)
{
    const int slot = pictureSlot(sheet);
    if (slot < 0)
        return 0;
    const PictureObject &picture = calendar.picture;
    const MonthPicture &entry = picture.months[slot];
    if (entry.month == -1)
        return 0;
    const QString path = monthPicturePath(folderPath, sheet, entry.fileExtension);
    PictureLoader loader;
    // A missing, unreadable or non-bitmap picture gives 0, which the note treats as nothing to
    // report.
    if (!QFileInfo::exists(path) || !loader.open(path) || loader.kind() != PictureKind::Bitmap)
        return 0;
    const QRectF area(picture.left, picture.top, picture.width, picture.height);
    // extentHiMetric is in hundredths of a millimetre, so dividing by 100 gives the millimetres
    // the frame works in.
    const PictureFrame frame = monthPictureFrame(area, loader.extentHiMetric() / 100, entry.fitMode,
                                                 picture.monthExtras[slot].crop);
    const QRectF &placed = frame.placed;
    if (placed.isEmpty())
        return 0;
    // A cropped picture spreads only its shown part over the area.
    const double across
        = loader.pixelSize().width() * frame.source.width() * MmPerInch / placed.width();
    const double down
        = loader.pixelSize().height() * frame.source.height() * MmPerInch / placed.height();
    // The poorer direction decides. Example: with the whole picture shown, 3000 pixels across a
    // placed width of 254 mm gives 3000 × 25.4 / 254 = 300 ppi.
    return int(std::lround(std::min(across, down)));
}

QString lowResolutionNote(const Calendar &calendar, const QString &folderPath, const Sheet &sheet)
{
    const int ppi = printedPictureResolution(calendar, folderPath, sheet);
    // Only results above 0 and below LowPictureResolution are reported.
    if (ppi <= 0 || ppi >= LowPictureResolution)
        return {};
    return sheetName(calendar, sheet) + QStringLiteral(": ") + QString::number(ppi)
           + QStringLiteral(" ppi, may look blocky");
}

QString lowResolutionWarning(const Calendar &calendar, const QString &folderPath,
                             const QList<Sheet> &sheets)
{
    QStringList notes;
    for (const Sheet &sheet : sheets) {
        const QString note = lowResolutionNote(calendar, folderPath, sheet);
        if (!note.isEmpty())
            notes.append(note);
    }
    if (notes.isEmpty())
        return {};
    // The heading and each note are separated by CR LF line breaks, with a blank line after the
    // heading.
    return QStringLiteral("Some pictures have too few pixels for their size on the page:")
           + QStringLiteral("\r\n\r\n") + notes.join(QStringLiteral("\r\n"));
}

/*
 * Finds the sheets whose month picture cannot be drawn before a print job starts, and words the
 * note about pictures found damaged during the job. unusablePictures asks unusableReason about
 * each sheet and puts the sheet's name before each reason. unusableReason checks that the file
 * exists, that it is a regular file and that PictureLoader can open it, stopping at the first
 * failure.
 */
#include "print/picturecheck.h"

#include "engine/pictureloader.h"
#include "engine/pictureobject.h"
#include "store/calendar.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Why the sheet's picture cannot be drawn; empty when it can, or the sheet has none.
QString unusableReason(const Calendar &calendar, const QString &folderPath, const Sheet &sheet)
{
    const int slot = pictureSlot(sheet);
    // A negative slot or a month of -1 means the sheet shows no picture, which is not an error.
    if (slot < 0 || calendar.picture.months[slot].month == -1)
        return {};
    const QString path
        = monthPicturePath(folderPath, sheet, calendar.picture.months[slot].fileExtension);
    const QString quoted = QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("the picture file ") + quoted + QStringLiteral(" is missing");
    if (!file.isFile())
        return QStringLiteral("the picture file ") + quoted
               + QStringLiteral(" is not a regular file");
    PictureLoader loader;
    if (!loader.open(path))
        return QStringLiteral("the picture file ") + quoted
               + QStringLiteral(" cannot be read as a picture (") + loader.error().description
               + QLatin1Char(')');
    return {};
}
} // namespace

QStringList unusablePictures(const Calendar &calendar, const QString &folderPath,
                             const QList<Sheet> &sheets)
{
    QStringList lines;
    // The lines follow the order of the sheets given.
    for (const Sheet &sheet : sheets) {
        const QString reason = unusableReason(calendar, folderPath, sheet);
        if (!reason.isEmpty())
            lines.append(sheetName(calendar, sheet) + QStringLiteral(": ") + reason);
    }
    return lines;
}

QString incompletePicturesNote(const Calendar &calendar, const QList<Sheet> &sheets)
{
    if (sheets.isEmpty())
        return {};
    QStringList names;
    for (const Sheet &sheet : sheets)
        names.append(sheetName(calendar, sheet));
    // Starts with a space so it can be appended directly after the confirmation's own sentence.
    return QStringLiteral(" The picture files of these months are damaged and were printed as "
                          "far as they could be read: ")
           + names.join(QStringLiteral(", ")) + QLatin1Char('.');
}

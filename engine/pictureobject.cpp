#include "engine/pictureobject.h"

#include "platform/messages.h"
#include "engine/drawingtarget.h"
#include "store/caldef.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr qint32 Cyan = 0xFFFF00;
constexpr qint32 Magenta = 0xFF00FF;
constexpr qint32 White = 0xFFFFFF;
constexpr double MmPerInch = 25.4;
constexpr qint64 CopyChunk = 1 << 20;

bool ValidMonth(int month)
{
    return month >= 1 && month <= 12;
}

MonthPicture &Entry(int month)
{
    return CurrentCalendar().Picture.Months[month - 1];
}

bool IsRecognisedExtension(const QString &extension)
{
    static const QStringList known
        = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"),
           QStringLiteral("gif"), QStringLiteral("wmf")};
    return known.contains(extension);
}

bool SameFile(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// Copies in bounded pieces and replaces the target only once the copy is complete.
bool CopyFile(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    QSaveFile out(target);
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
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return fail(in.errorString());
        if (out.write(chunk) != chunk.size())
            return fail(out.errorString());
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

// Device pixels of a length in millimetres; without a known dpi, the picture's own size.
int DevicePixels(double mm, double dpi, int ownPixels)
{
    return dpi > 0 ? qMax(1, static_cast<int>(std::ceil(mm * dpi / MmPerInch))) : ownPixels;
}

} // namespace

QString MonthPicturePath(int month, const QString &extension)
{
    const QString name
        = QStringLiteral("img_%1.%2").arg(month, 2, 10, QLatin1Char('0')).arg(extension);
    return QDir(CalendarFolderPath(CurrentCalendar().Header.FolderName)).filePath(name);
}

void ClearMonthPictures()
{
    for (MonthPicture &entry : CurrentCalendar().Picture.Months) {
        entry.Month = -1;
        entry.FileExtension.clear();
        entry.FitMode = True;
    }
}

void DrawPictureFrame(DrawingTarget &target, Flag selected)
{
    const PictureObject &object = CurrentCalendar().Picture;
    const bool isSelected = selected == True;
    target.SetDrawWidth(isSelected ? 8 : 1);
    target.SetFillColor(Cyan);
    target.SetFillStyle(DrawingTarget::FillDownwardDiagonal);
    target.Box(object.Left, object.Top, object.Left + object.Width, object.Top + object.Height,
               isSelected ? Magenta : Cyan);
    target.SetFillStyle(DrawingTarget::FillNone);
    target.SetFillColor(White);
}

bool AssociatePicture(const QString &source, const QString &title, int month, QString *copyError)
{
    if (!ValidMonth(month))
        return false;
    if (!title.contains(QLatin1Char('.'))) {
        ShowWarning(QStringLiteral("Unable to associate this file, its type cannot be determined "
                                   "(doesn't appear to have an extension, i.e. \".jpeg\")."));
        return false;
    }
    QString extension = title.mid(title.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (!IsRecognisedExtension(extension)) {
        const MessageRequest question{
            AppInfo::Title,
            QStringLiteral("This file does not appear to be of a recognised type, continue?"),
            MessageIcon::Warning, MessageButtons::YesNo, MessageReply::Yes};
        if (ShowMessage(question) != MessageReply::Yes)
            return false;
    }
    MonthPicture &entry = Entry(month);
    // Choosing the month's own stored copy again must not erase the very file to be copied.
    const bool ownCopy
        = entry.Month != -1 && SameFile(source, MonthPicturePath(month, entry.FileExtension));
    if (ownCopy) {
        extension = entry.FileExtension;
    } else {
        ErasePicture(month);
        if (!CopyFile(source, MonthPicturePath(month, extension), copyError))
            return false;
    }
    entry.Month = static_cast<qint16>(month);
    entry.FileExtension = extension;
    entry.FitMode = True;
    return true;
}

void ErasePicture(int month)
{
    if (!ValidMonth(month) || Entry(month).Month == -1)
        return;
    MonthPicture &entry = Entry(month);
    const QString path = MonthPicturePath(month, entry.FileExtension);
    entry.Month = -1;
    entry.FileExtension.clear();
    entry.FitMode = True;

    if (!QFileInfo::exists(path))
        return;
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile::remove(path);
    if (QFileInfo::exists(path))
        ShowWarning(QStringLiteral("Attempt to erase old picture file \"") + path
                    + QStringLiteral("\" failed; is this file being held open by another "
                                     "program?")
                    + CRLF + CRLF
                    + QStringLiteral("Please delete this file manually, then click on 'OK' to "
                                     "proceed."));
}

QRectF PicturePlacement(const QRectF &area, const QSizeF &pictureMm, bool bestFit)
{
    const double sx = area.width() / pictureMm.width();
    const double sy = area.height() / pictureMm.height();
    if (!bestFit)
        return {area.topLeft(), QSizeF(pictureMm.width() * sx, pictureMm.height() * sy)};
    const double s = sx > sy ? sy : sx;
    const QSizeF size = pictureMm * s;
    return {area.left() + (area.width() - size.width()) / 2,
            area.top() + (area.height() - size.height()) / 2, size.width(), size.height()};
}

QString PictureFailureMessage(int month, const PictureError &error)
{
    const QString prefix = QStringLiteral("Unable to display picture for month %1").arg(month);
    switch (error.code) {
    case PictureError::OutOfMemory:
        return prefix + QStringLiteral(" as there is insufficient memory/resources available...");
    case PictureError::InUse:
        return prefix
               + QStringLiteral(" as the picture file appears to be 'in use' in another "
                                "application...");
    case PictureError::InvalidPicture:
        return prefix
               + QStringLiteral(" as the format of the picture that you have chosen is not a "
                                "supported format; please choose a JPEG, BMP, GIF, or WMF "
                                "image...");
    default:
        return error.description + QStringLiteral(" (type=%1)").arg(error.code);
    }
}

void DrawMonthPicture(int month, DrawingTarget &target)
{
    if (!ValidMonth(month) || Entry(month).Month == -1)
        return;
    const MonthPicture &entry = Entry(month);
    const QString path = MonthPicturePath(month, entry.FileExtension);
    if (!QFileInfo::exists(path)) {
        if (!target.IsPrinter())
            ShowWarning(QStringLiteral("Unable to locate the linked picture object file '") + path
                        + QStringLiteral("', please check that this file is present and not "
                                         "open in another program.")
                        + CRLF + CRLF
                        + QStringLiteral("If there is a problem with this file, choose to Erase "
                                         "it within the 'Associate' stage."));
        return;
    }
    PictureLoader loader;
    if (!loader.Open(path)) {
        ShowWarning(PictureFailureMessage(month, loader.Error()));
        return;
    }
    const PictureObject &object = CurrentCalendar().Picture;
    const QRectF area(object.Left, object.Top, object.Width, object.Height);
    const QRectF placed
        = PicturePlacement(area, loader.ExtentHiMetric() / 100, entry.FitMode == True);
    if (placed.isEmpty())
        return;
    // Decoded only as large as it is drawn, and dropped once painted.
    const QSize pixels(DevicePixels(placed.width(), target.DpiX(), loader.PixelSize().width()),
                       DevicePixels(placed.height(), target.DpiY(), loader.PixelSize().height()));
    const QImage image = loader.Decode(pixels);
    if (image.isNull()) {
        ShowWarning(PictureFailureMessage(month, loader.Error()));
        return;
    }
    target.PaintPicture(image, placed.x(), placed.y(), placed.width(), placed.height());
}

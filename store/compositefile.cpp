#include "store/compositefile.h"

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/progress.h"
#include "store/binaryio.h"
#include "store/caldef.h"
#include "store/catalogue.h"
#include "store/definitioncodec.h"
#include "store/windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <fcntl.h>
#include <limits>

namespace {
const QString CRLF = QStringLiteral("\r\n");
constexpr int Steps = 15;
// Pictures are copied in pieces of this many bytes, so memory stays bounded whatever their size.
constexpr qint64 CopyPiece = qint64(256) << 10;
constexpr qint64 MaxPosition = std::numeric_limits<qint32>::max();

// "img_" + two-digit month + "." + extension, as the calendar folder names its pictures.
QString MonthPictureName(int month, const QString &extension)
{
    return QStringLiteral("img_%1.%2").arg(month, 2, 10, QLatin1Char('0')).arg(extension);
}

QString UnsafeExtensionText(int month)
{
    return QStringLiteral("The picture extension of image %1 cannot be used in a file name.")
        .arg(month);
}

// Starts writing what is written so far to the disk without waiting, so that the flush to disk
// at the end of a large file only waits for its last piece.
void StartWriteback(QFileDevice &file)
{
    if (file.flush())
        ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool WriteAll(QIODevice &to, const QByteArray &bytes)
{
    return to.write(bytes) == bytes.size();
}

// Appends length bytes of from, starting at byte offset, to to; on failure error says why.
bool CopyBytes(QFile &from, qint64 offset, qint64 length, QIODevice &to, QString &error)
{
    if (!from.seek(offset)) {
        error = from.errorString();
        return false;
    }
    QByteArray buffer(qMin(length, CopyPiece), Qt::Uninitialized);
    while (length > 0) {
        const qint64 got = from.read(buffer.data(), qMin(length, CopyPiece));
        if (got <= 0) {
            error = got < 0 ? from.errorString()
                            : QStringLiteral("The file \"%1\" ended early.").arg(from.fileName());
            return false;
        }
        if (to.write(buffer.constData(), got) != got) {
            error = to.errorString();
            return false;
        }
        length -= got;
    }
    return true;
}

// Appends the whole file at path to to (at most up to the 1-based position limit of a
// composite file); length receives its size.
bool AppendFile(const QString &path, QIODevice &to, qint32 &length, QString &error)
{
    QFile from(path);
    if (!from.open(QIODevice::ReadOnly)) {
        error = from.errorString() + QStringLiteral(" (\"") + path + QStringLiteral("\")");
        return false;
    }
    if (from.size() > MaxPosition - to.pos()) {
        error = QStringLiteral("The file \"%1\" is too large for a composite file.").arg(path);
        return false;
    }
    length = qint32(from.size());
    return CopyBytes(from, 0, from.size(), to, error);
}

// Copies a range of an open file into a file that does not exist yet (a picture of a calendar
// folder just made, which nothing else uses); a file left incomplete by a failure is removed.
bool WriteNewFile(QFile &from, qint64 offset, qint64 length, const QString &target, QString &error)
{
    QFile to(target);
    if (!to.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        error = to.errorString();
        return false;
    }
    if (!CopyBytes(from, offset, length, to, error) || !to.flush()) {
        if (error.isEmpty())
            error = to.errorString();
        to.remove();
        return false;
    }
    return true;
}

// Copies a range of an open file into a new file, which appears only once complete.
bool SaveRange(QFile &from, qint64 offset, qint64 length, const QString &target, QString &error)
{
    QSaveFile to(target);
    if (!to.open(QIODevice::WriteOnly) || !CopyBytes(from, offset, length, to, error)
        || !to.commit()) {
        if (error.isEmpty())
            error = to.errorString();
        return false;
    }
    return true;
}

bool ReportWriteError(const QString &targetPath, const QString &description)
{
    ShowWarning(QStringLiteral("Unable to save composite data - ") + description + CRLF + CRLF
                + QStringLiteral("Please check \"") + targetPath + QStringLiteral("\"."));
    return false;
}

bool ReportSplitError(const QString &path, const QString &description)
{
    ShowWarning(QStringLiteral("Unable to split composite data - ") + description + CRLF + CRLF
                + QStringLiteral("Please check \"") + path + QStringLiteral("\"."));
    return false;
}

// Why the catalogue of a file of fileSize bytes cannot be trusted; empty when every range in
// it lies inside the file.
QString RangeFault(const CompositeHeader &header, qint64 fileSize)
{
    const qint64 definitionRoom = fileSize - CompositeHeaderSize;
    if (header.DefinitionLength < 1 || header.DefinitionLength > definitionRoom
        || header.DefinitionLength > MaxDefinitionSize)
        return QStringLiteral("The calendar definition does not fit inside the file.");
    for (int month = 1; month <= 12; ++month) {
        const CompositeImage &image = header.Images[month - 1];
        if (image.Length == 0)
            continue;
        if (image.Length < 0 || image.Offset < 1
            || qint64(image.Offset) - 1 + image.Length > fileSize)
            return QStringLiteral("The data for image %1 lies outside the file.").arg(month);
    }
    return {};
}

// Marks the name of an unpacked calendar that an existing folder calendar already uses (in
// any letter case) with " ;" and the time of day rounded to whole days, in hexadecimal.
void AvoidNameClash(QString &displayName)
{
    const double now = ToOleDate(Now());
    const QString mark
        = QStringLiteral(" ;") + QString::number(std::lround(now - std::floor(now)), 16).toUpper();
    for (const CatalogueEntry &entry : Catalogue()) {
        if (entry.IsComposite == False
            && entry.DisplayName.trimmed().compare(displayName, Qt::CaseInsensitive) == 0)
            displayName += mark;
    }
}
} // namespace

bool IsSafeExtension(const QString &extension)
{
    if (extension.isEmpty() || extension.size() > 8)
        return false;
    for (const QChar ch : extension) {
        if (ch.unicode() > 0x7F || !ch.isLetterOrNumber())
            return false;
    }
    return true;
}

QByteArray EncodeCompositeHeader(const CompositeHeader &header)
{
    BinaryWriter out;
    out.Block(header.Magic, 4);
    out.Integer(header.CompositeVersion);
    out.Long(header.DefinitionOffset);
    out.Long(header.DefinitionLength);
    for (const CompositeImage &image : header.Images) {
        QByteArray name = ToWindows1252(image.Name).left(CompositeNameSize);
        name.append(QByteArray(CompositeNameSize - name.size(), ' '));
        out.Raw(name);
        out.Long(image.Offset);
        out.Long(image.Length);
    }
    return out.Bytes();
}

bool DecodeCompositeHeader(const QByteArray &bytes, CompositeHeader &header)
{
    if (bytes.size() < CompositeHeaderSize)
        return false;
    BinaryReader in(bytes);
    header.Magic = in.Block(4);
    header.CompositeVersion = in.Integer();
    header.DefinitionOffset = in.Long();
    header.DefinitionLength = in.Long();
    for (CompositeImage &image : header.Images) {
        QByteArray name = in.Block(CompositeNameSize);
        while (name.endsWith(' '))
            name.chop(1);
        image.Name = FromWindows1252(name);
        image.Offset = in.Long();
        image.Length = in.Long();
    }
    return true;
}

bool WriteComposite(const QString &targetPath, Progress &progress)
{
    progress.UpdateStatus(QString(), 0, Steps);
    const CalendarDefinition &definition = CurrentCalendar();
    const QDir folder(CalendarFolderPath(definition.Header.FolderName));
    CompositeHeader header;
    QSaveFile file(targetPath);
    QString error;
    if (!file.open(QIODevice::WriteOnly))
        return ReportWriteError(targetPath, file.errorString());

    progress.UpdateStatus(QStringLiteral("Writing composite file catalogue"), 1, Steps);
    if (!WriteAll(file, EncodeCompositeHeader(header)))
        return ReportWriteError(targetPath, file.errorString());

    progress.UpdateStatus(QStringLiteral("Writing calendar definition"), 2, Steps);
    header.DefinitionOffset = qint32(file.pos() + 1);
    if (!AppendFile(folder.filePath(DefinitionFileName), file, header.DefinitionLength, error))
        return ReportWriteError(targetPath, error);

    for (int month = 1; month <= 12; ++month) {
        const MonthPicture &picture = definition.Picture.Months[month - 1];
        if (picture.Month == -1)
            continue;
        progress.UpdateStatus(QStringLiteral("Writing data for image %1").arg(month), month + 2,
                              Steps);
        if (!IsSafeExtension(picture.FileExtension))
            return ReportWriteError(targetPath, UnsafeExtensionText(month));
        CompositeImage &image = header.Images[month - 1];
        image.Name = MonthPictureName(month, picture.FileExtension).left(CompositeNameSize);
        image.Offset = qint32(file.pos() + 1);
        if (!AppendFile(folder.filePath(MonthPictureName(month, picture.FileExtension)), file,
                        image.Length, error))
            return ReportWriteError(targetPath, error);
        StartWriteback(file);
    }

    progress.UpdateStatus(QStringLiteral("Updating composite file catalogue"), Steps, Steps);
    if (!file.seek(0) || !WriteAll(file, EncodeCompositeHeader(header)) || !file.flush()
        || !file.commit())
        return ReportWriteError(targetPath, file.errorString());
    ShowInformation(QStringLiteral("Composite file created, as:") + CRLF + QStringLiteral("   \"")
                    + targetPath + QStringLiteral("\"") + CRLF);
    return true;
}

bool ExpandComposite(const QString &path, Progress &progress)
{
    progress.UpdateStatus(QString(), 0, Steps);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReportSplitError(path, file.errorString());

    progress.UpdateStatus(QStringLiteral("Reading composite file catalogue"), 1, Steps);
    const QByteArray headerBytes = file.read(CompositeHeaderSize);
    if (!headerBytes.startsWith(CompositeMagic)) {
        ShowWarning(QStringLiteral("Invalid composite file, cannot load.") + CRLF
                    + QStringLiteral("This error is weird as the file was verified as correct "
                                     "earlier. Perhaps it is on removable media (i.e. a memory "
                                     "stick) and you have changed it?"));
        return false;
    }
    CompositeHeader header;
    if (!DecodeCompositeHeader(headerBytes, header))
        return ReportSplitError(path, QStringLiteral("The composite file catalogue is "
                                                     "incomplete."));
    if (const QString fault = RangeFault(header, file.size()); !fault.isEmpty())
        return ReportSplitError(path, fault);

    progress.UpdateStatus(QStringLiteral("Reading calendar definition"), 2, Steps);
    const QByteArray definitionBytes = file.read(header.DefinitionLength);
    if (definitionBytes.size() != header.DefinitionLength)
        return ReportSplitError(path, file.errorString());
    // Read in the form its ExtendedFormat names: a definition packed from an older short-form
    // "caldef.dat" read as the long form would turn into nonsense.
    CalendarDefinition definition = CurrentCalendar();
    switch (DecodeDefinition(definitionBytes, definition)) {
    case DecodeResult::Ok:
        break;
    case DecodeResult::WrongIdentification:
        ShowWarning(QStringLiteral("Calendar definition header incorrect."));
        return false;
    case DecodeResult::NewerFormat:
        ShowWarning(QStringLiteral("Calendar definition file version unrecognised."));
        return false;
    case DecodeResult::Truncated:
        return ReportSplitError(path, QStringLiteral("The calendar definition is incomplete."));
    }
    for (int month = 1; month <= 12; ++month) {
        if (header.Images[month - 1].Length != 0
            && !IsSafeExtension(definition.Picture.Months[month - 1].FileExtension))
            return ReportSplitError(path, UnsafeExtensionText(month));
    }

    CurrentCalendar() = definition;
    CopyPageValues(definition.Header);
    AvoidNameClash(CurrentCalendar().Header.DisplayName);
    if (!SaveDefinition(NewFolderName()))
        return false; // the save has said why
    const QDir folder(CalendarFolderPath(CurrentCalendar().Header.FolderName));
    QString error;
    for (int month = 1; month <= 12; ++month) {
        const CompositeImage &image = header.Images[month - 1];
        if (image.Length == 0)
            continue;
        progress.UpdateStatus(QStringLiteral("Copying data for image %1").arg(month), month + 2,
                              Steps);
        const QString name
            = MonthPictureName(month, definition.Picture.Months[month - 1].FileExtension);
        if (!WriteNewFile(file, image.Offset - 1, image.Length, folder.filePath(name), error))
            return ReportSplitError(path, error);
    }

    progress.UpdateStatus(QStringLiteral("Preserving composite file"), Steps, Steps);
    // The calendar is complete; from here a failure only leaves the opened file where it was.
    // Moving the file keeps the copy and removes the original in one step; across file
    // systems it is copied, and the original removed only once the copy is complete. A link
    // is copied too, so that the folder holds the file itself.
    const QString preserved = folder.filePath(CompositeCopyName);
    file.close();
    const bool moved = !QFileInfo(path).isSymLink() && QDir().rename(path, preserved);
    if (!moved && file.open(QIODevice::ReadOnly)
        && SaveRange(file, 0, file.size(), preserved, error)) {
        file.close();
        QFile::remove(path);
    }
    return true;
}

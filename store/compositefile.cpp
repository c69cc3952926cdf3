#include "store/compositefile.h"

#include "platform/clock.h"
#include "platform/progress.h"
#include "platform/support.h"
#include "store/binaryio.h"
#include "store/calendarfile.h"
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
QString monthPictureName(int month, const QString &extension)
{
    return QStringLiteral("img_%1.%2").arg(month, 2, 10, QLatin1Char('0')).arg(extension);
}

QString unsafeExtensionText(int month)
{
    return QStringLiteral("The picture extension of image %1 cannot be used in a file name.")
        .arg(month);
}

// Starts writing what is written so far to the disk without waiting, so that the flush to disk
// at the end of a large file only waits for its last piece.
void startWriteback(QFileDevice &file)
{
    if (file.flush())
        ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool writeAll(QIODevice &to, const QByteArray &bytes)
{
    return to.write(bytes) == bytes.size();
}

// Appends length bytes of from, starting at byte offset, to to; on failure error says why.
bool copyBytes(QFile &from, qint64 offset, qint64 length, QIODevice &to, QString &error)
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
bool appendFile(const QString &path, QIODevice &to, qint32 &length, QString &error)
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
    return copyBytes(from, 0, from.size(), to, error);
}

// Copies a range of an open file into a file that does not exist yet (a picture of a calendar
// folder just made, which nothing else uses); a file left incomplete by a failure is removed.
bool writeNewFile(QFile &from, qint64 offset, qint64 length, const QString &target, QString &error)
{
    QFile to(target);
    if (!to.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        error = to.errorString();
        return false;
    }
    if (!copyBytes(from, offset, length, to, error) || !to.flush()) {
        if (error.isEmpty())
            error = to.errorString();
        to.remove();
        return false;
    }
    return true;
}

// Copies a range of an open file into a new file, which appears only once complete.
bool saveRange(QFile &from, qint64 offset, qint64 length, const QString &target, QString &error)
{
    QSaveFile to(target);
    if (!to.open(QIODevice::WriteOnly) || !copyBytes(from, offset, length, to, error)
        || !to.commit()) {
        if (error.isEmpty())
            error = to.errorString();
        return false;
    }
    return true;
}

Outcome writeError(const QString &targetPath, const QString &description)
{
    return Outcome().fail(QStringLiteral("Unable to save composite data - ") + description + CRLF
                          + CRLF + QStringLiteral("Please check \"") + targetPath
                          + QStringLiteral("\"."));
}

Outcome splitError(const QString &path, const QString &description)
{
    return Outcome().fail(QStringLiteral("Unable to split composite data - ") + description + CRLF
                          + CRLF + QStringLiteral("Please check \"") + path
                          + QStringLiteral("\"."));
}

// Why the catalogue of a file of fileSize bytes cannot be trusted; empty when every range in
// it lies inside the file.
QString rangeFault(const CompositeHeader &header, qint64 fileSize)
{
    const qint64 definitionRoom = fileSize - CompositeHeaderSize;
    if (header.definitionLength < 1 || header.definitionLength > definitionRoom
        || header.definitionLength > MaxDefinitionSize)
        return QStringLiteral("The calendar definition does not fit inside the file.");
    for (int month = 1; month <= 12; ++month) {
        const CompositeImage &image = header.images[month - 1];
        if (image.length == 0)
            continue;
        if (image.length < 0 || image.offset < 1
            || qint64(image.offset) - 1 + image.length > fileSize)
            return QStringLiteral("The data for image %1 lies outside the file.").arg(month);
    }
    return {};
}

// Marks the name of an unpacked calendar that an existing folder calendar already uses (in
// any letter case) with " ;" and the time of day rounded to whole days, in hexadecimal.
void avoidNameClash(QString &displayName, const QList<CatalogueEntry> &catalogued)
{
    const double today = toOleDate(now());
    const QString mark = QStringLiteral(" ;")
                         + QString::number(std::lround(today - std::floor(today)), 16).toUpper();
    for (const CatalogueEntry &entry : catalogued) {
        if (!entry.isComposite
            && entry.displayName.trimmed().compare(displayName, Qt::CaseInsensitive) == 0)
            displayName += mark;
    }
}
} // namespace

bool isSafeExtension(const QString &extension)
{
    if (extension.isEmpty() || extension.size() > 8)
        return false;
    for (const QChar ch : extension) {
        if (ch.unicode() > 0x7F || !ch.isLetterOrNumber())
            return false;
    }
    return true;
}

QByteArray encodeCompositeHeader(const CompositeHeader &header)
{
    BinaryWriter out;
    out.block(header.magic, 4);
    out.integer(header.compositeVersion);
    out.longValue(header.definitionOffset);
    out.longValue(header.definitionLength);
    for (const CompositeImage &image : header.images) {
        QByteArray name = toWindows1252(image.name).left(CompositeNameSize);
        name.append(QByteArray(CompositeNameSize - name.size(), ' '));
        out.raw(name);
        out.longValue(image.offset);
        out.longValue(image.length);
    }
    return out.bytes();
}

bool decodeCompositeHeader(const QByteArray &bytes, CompositeHeader &header)
{
    if (bytes.size() < CompositeHeaderSize)
        return false;
    BinaryReader in(bytes);
    header.magic = in.block(4);
    header.compositeVersion = in.integer();
    header.definitionOffset = in.longValue();
    header.definitionLength = in.longValue();
    for (CompositeImage &image : header.images) {
        QByteArray name = in.block(CompositeNameSize);
        while (name.endsWith(' '))
            name.chop(1);
        image.name = fromWindows1252(name);
        image.offset = in.longValue();
        image.length = in.longValue();
    }
    return true;
}

Outcome writeComposite(const Calendar &calendar, const QString &calendarFolder,
                       const QString &targetPath, Progress &progress)
{
    progress.updateStatus(QString(), 0, Steps);
    const QDir folder(calendarFolder);
    CompositeHeader header;
    QSaveFile file(targetPath);
    QString error;
    if (!file.open(QIODevice::WriteOnly))
        return writeError(targetPath, file.errorString());

    progress.updateStatus(QStringLiteral("Writing composite file catalogue"), 1, Steps);
    if (!writeAll(file, encodeCompositeHeader(header)))
        return writeError(targetPath, file.errorString());

    progress.updateStatus(QStringLiteral("Writing calendar definition"), 2, Steps);
    header.definitionOffset = qint32(file.pos() + 1);
    if (!appendFile(folder.filePath(DefinitionFileName), file, header.definitionLength, error))
        return writeError(targetPath, error);

    for (int month = 1; month <= 12; ++month) {
        const MonthPicture &picture = calendar.picture.months[month - 1];
        if (picture.month == -1)
            continue;
        progress.updateStatus(QStringLiteral("Writing data for image %1").arg(month), month + 2,
                              Steps);
        if (!isSafeExtension(picture.fileExtension))
            return writeError(targetPath, unsafeExtensionText(month));
        CompositeImage &image = header.images[month - 1];
        image.name = monthPictureName(month, picture.fileExtension).left(CompositeNameSize);
        image.offset = qint32(file.pos() + 1);
        if (!appendFile(folder.filePath(monthPictureName(month, picture.fileExtension)), file,
                        image.length, error))
            return writeError(targetPath, error);
        startWriteback(file);
    }

    progress.updateStatus(QStringLiteral("Updating composite file catalogue"), Steps, Steps);
    if (!file.seek(0) || !writeAll(file, encodeCompositeHeader(header)) || !file.flush()
        || !file.commit())
        return writeError(targetPath, file.errorString());
    return Outcome().inform(QStringLiteral("Composite file created, as:") + CRLF
                            + QStringLiteral("   \"") + targetPath + QStringLiteral("\"") + CRLF);
}

ExpandedComposite expandComposite(const QString &path, const QList<CatalogueEntry> &catalogued,
                                  Progress &progress)
{
    ExpandedComposite expanded;
    const auto failed = [&](const Outcome &outcome) -> ExpandedComposite & {
        expanded.outcome.append(outcome);
        return expanded;
    };
    progress.updateStatus(QString(), 0, Steps);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(splitError(path, file.errorString()));

    progress.updateStatus(QStringLiteral("Reading composite file catalogue"), 1, Steps);
    const QByteArray headerBytes = file.read(CompositeHeaderSize);
    if (!headerBytes.startsWith(CompositeMagic)) {
        return failed(Outcome().fail(
            QStringLiteral("Invalid composite file, cannot load.") + CRLF
            + QStringLiteral("This error is weird as the file was verified as correct earlier. "
                             "Perhaps it is on removable media (i.e. a memory stick) and you "
                             "have changed it?")));
    }
    CompositeHeader header;
    if (!decodeCompositeHeader(headerBytes, header))
        return failed(splitError(path, QStringLiteral("The composite file catalogue is "
                                                      "incomplete.")));
    if (const QString fault = rangeFault(header, file.size()); !fault.isEmpty())
        return failed(splitError(path, fault));

    progress.updateStatus(QStringLiteral("Reading calendar definition"), 2, Steps);
    const QByteArray definitionBytes = file.read(header.definitionLength);
    if (definitionBytes.size() != header.definitionLength)
        return failed(splitError(path, file.errorString()));
    // Read in the form its ExtendedFormat names: a definition packed from an older short-form
    // "caldef.dat" read as the long form would turn into nonsense.
    Calendar definition;
    switch (decodeDefinition(definitionBytes, definition)) {
    case DecodeResult::Ok:
        break;
    case DecodeResult::WrongIdentification:
        return failed(Outcome().fail(QStringLiteral("Calendar definition header incorrect.")));
    case DecodeResult::NewerFormat:
        return failed(
            Outcome().fail(QStringLiteral("Calendar definition file version unrecognised.")));
    case DecodeResult::Truncated:
        return failed(splitError(path, QStringLiteral("The calendar definition is incomplete.")));
    }
    for (int month = 1; month <= 12; ++month) {
        if (header.images[month - 1].length != 0
            && !isSafeExtension(definition.picture.months[month - 1].fileExtension))
            return failed(splitError(path, unsafeExtensionText(month)));
    }

    avoidNameClash(definition.header.displayName, catalogued);
    definition.header.folderName = newFolderName();
    makeFolder(calendarFolderPath(definition.header.folderName));
    const Outcome saved = writeDefinition(definition);
    expanded.calendar = definition;
    if (!saved)
        return failed(saved);
    const QDir folder(calendarFolderPath(definition.header.folderName));
    QString error;
    for (int month = 1; month <= 12; ++month) {
        const CompositeImage &image = header.images[month - 1];
        if (image.length == 0)
            continue;
        progress.updateStatus(QStringLiteral("Copying data for image %1").arg(month), month + 2,
                              Steps);
        const QString name
            = monthPictureName(month, definition.picture.months[month - 1].fileExtension);
        if (!writeNewFile(file, image.offset - 1, image.length, folder.filePath(name), error))
            return failed(splitError(path, error));
    }

    progress.updateStatus(QStringLiteral("Preserving composite file"), Steps, Steps);
    // The calendar is complete; from here a failure only leaves the opened file where it was.
    // Moving the file keeps the copy and removes the original in one step; across file
    // systems it is copied, and the original removed only once the copy is complete. A link
    // is copied too, so that the folder holds the file itself.
    const QString preserved = folder.filePath(CompositeCopyName);
    file.close();
    const bool moved = !QFileInfo(path).isSymLink() && QDir().rename(path, preserved);
    if (!moved && file.open(QIODevice::ReadOnly)
        && saveRange(file, 0, file.size(), preserved, error)) {
        file.close();
        QFile::remove(path);
    }
    return expanded;
}

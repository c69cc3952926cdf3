#include "store/compositefile.h"

#include "platform/clock.h"
#include "platform/outputfile.h"
#include "platform/progress.h"
#include "platform/support.h"
#include "store/binaryio.h"
#include "store/calendarfile.h"
#include "store/definitioncodec.h"
#include "store/stagingfolder.h"
#include "store/windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString CRLF = QStringLiteral("\r\n");
// The catalogue, the definition, each picture slot and the catalogue again.
constexpr int Steps = PictureSlots + 3;
// Pictures are copied in pieces of this many bytes, so memory stays bounded whatever their size.
constexpr qint64 CopyPiece = qint64(256) << 10;
constexpr qint64 MaxPosition = std::numeric_limits<qint32>::max();

// Shows step number (of Steps); false once the user asked to stop.
bool step(Progress &progress, const QString &text, int number)
{
    progress.updateStatus(text, number, Steps);
    return !progress.cancelled();
}

// What work that failed tells: nothing when the user asked it to stop, whatever went wrong
// on the way out.
Outcome unlessStopped(const Progress &progress, const Outcome &failure)
{
    return progress.cancelled() ? Outcome().failQuietly() : failure;
}

// Messages count the pictures from 1, as their file names do.
QString unsafeExtensionText(int slot)
{
    return QStringLiteral("The picture extension of image %1 cannot be used in a file name.")
        .arg(slot + 1);
}

// Starts writing what is written so far to the disk without waiting, so that the flush to disk
// at the end of a large file only waits for its last piece.
void startWriteback(QFileDevice &file)
{
    if (file.flush())
        ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

// Writes all size bytes. A write cut short (a disk that fills up, a file-size limit) reports
// no error of its own: writing the rest again gets the system's reason, such as "No space
// left on device", instead of an unknown error.
bool writeFully(QIODevice &to, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = to.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool writeAll(QIODevice &to, const QByteArray &bytes)
{
    return writeFully(to, bytes.constData(), bytes.size());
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
        if (!writeFully(to, buffer.constData(), got)) {
            error = to.errorString();
            return false;
        }
        length -= got;
    }
    return true;
}

// Appends the whole file at path to to (at most up to the 1-based position limit of a
// composite file); length receives its size.
// Opens path for reading when it is a regular file: opening a pipe would wait for a writer.
bool openRegularFile(QFile &file, const QString &path, QString &error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = qt_error_string(errno);
        return false;
    }
    struct stat status {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = QStringLiteral("The file is not a regular file.");
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = file.errorString();
        return false;
    }
    return true;
}

bool appendFile(const QString &path, QIODevice &to, qint32 &length, QString &error)
{
    QFile from(path);
    if (!openRegularFile(from, path, error)) {
        error += QStringLiteral(" (\"") + path + QStringLiteral("\")");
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
    for (int slot = 0; slot < PictureSlots; ++slot) {
        const CompositeImage &image = header.images[slot];
        if (image.length == 0)
            continue;
        if (image.length < 0 || image.offset < 1
            || qint64(image.offset) - 1 + image.length > fileSize)
            return QStringLiteral("The data for image %1 lies outside the file.").arg(slot + 1);
    }
    // Each byte belongs to one part at most: ranges pointing at the same bytes would multiply
    // a file's size on the disk when it is unpacked. Part 0 is the definition, part n image n.
    QList<std::pair<qint64, int>> starts = {{CompositeHeaderSize, 0}};
    for (int slot = 0; slot < PictureSlots; ++slot) {
        if (header.images[slot].length != 0)
            starts.append({qint64(header.images[slot].offset) - 1, slot + 1});
    }
    std::sort(starts.begin(), starts.end());
    qint64 end = CompositeHeaderSize;
    for (const auto &[start, part] : starts) {
        if (start < end) {
            return part == 0 ? QStringLiteral("The calendar definition overlaps other data.")
                             : QStringLiteral("The data for image %1 overlaps other data in the "
                                              "file.")
                                   .arg(part);
        }
        end = start + (part == 0 ? header.definitionLength : header.images[part - 1].length);
    }
    return {};
}

} // namespace

QString freeDisplayName(const QString &name, const QStringList &taken)
{
    QSet<QString> used;
    for (const QString &other : taken)
        used.insert(other.trimmed().toCaseFolded());
    const auto isFree = [&used](const QString &candidate) {
        return !used.contains(candidate.trimmed().toCaseFolded());
    };
    if (isFree(name))
        return name;
    const double today = toOleDate(now());
    for (qint64 mark = std::lround(today - std::floor(today));; ++mark) {
        const QString marked = name + QStringLiteral(" ;") + QString::number(mark, 16).toUpper();
        if (isFree(marked))
            return marked;
    }
}

std::optional<CalendarHeader> probeComposite(const QString &path)
{
    // Only regular files: opening a pipe (or a link to one) would wait for a writer.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray catalogue = file.read(CompositeHeaderSize);
    if (catalogue.size() < CompositeHeaderSize || !catalogue.startsWith(CompositeMagic))
        return std::nullopt;
    CalendarHeader header;
    if (!readHeaderAt(file, header) || !isLoadableHeader(header))
        return std::nullopt;
    return header;
}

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

namespace {
// Writes the calendar's composite bytes into file; an error text on failure.
QString writeCompositeTo(QFileDevice &file, const Calendar &calendar, const QDir &folder,
                         Progress &progress)
{
    CompositeHeader header;
    QString error;
    const QString stopped = QStringLiteral("Stopped on request."); // never shown
    if (!step(progress, QStringLiteral("Writing composite file catalogue"), 1))
        return stopped;
    if (!writeAll(file, encodeCompositeHeader(header)))
        return file.errorString();

    if (!step(progress, QStringLiteral("Writing calendar definition"), 2))
        return stopped;
    header.definitionOffset = qint32(file.pos() + 1);
    if (!appendFile(folder.filePath(DefinitionFileName), file, header.definitionLength, error))
        return error;

    for (int slot = 0; slot < PictureSlots; ++slot) {
        const MonthPicture &picture = calendar.picture.months[slot];
        if (picture.month == -1)
            continue;
        if (!step(progress, QStringLiteral("Writing data for image %1").arg(slot + 1), slot + 3))
            return stopped;
        if (!isSafeExtension(picture.fileExtension))
            return unsafeExtensionText(slot);
        CompositeImage &image = header.images[slot];
        const QString name = pictureFileName(slot, picture.fileExtension);
        image.name = name.left(CompositeNameSize);
        image.offset = qint32(file.pos() + 1);
        if (!appendFile(folder.filePath(name), file, image.length, error))
            return error;
        startWriteback(file);
    }

    if (!step(progress, QStringLiteral("Updating composite file catalogue"), Steps))
        return stopped;
    if (!file.seek(0) || !writeAll(file, encodeCompositeHeader(header)) || !file.flush())
        return file.errorString();
    return {};
}

// Writes into a hidden part file beside the target, then gives it the target's name only when
// no file has it: of two programs writing one target, one fails instead of both succeeding.
QString writeNewComposite(const Calendar &calendar, const QDir &folder, const QString &targetPath,
                          Progress &progress)
{
    OutputFile output(targetPath, ExistingFile::Refuse, QStringLiteral("cal"));
    QString error;
    if (!output.create(&error))
        return error;
    QFile file(output.partFile());
    if (!file.open(QIODevice::ReadWrite))
        return file.errorString();
    error = writeCompositeTo(file, calendar, folder, progress);
    file.close();
    if (error.isEmpty())
        output.commit(&error);
    return error;
}
} // namespace

Outcome writeComposite(const Calendar &calendar, const QString &calendarFolder,
                       const QString &targetPath, Progress &progress, CompositeTarget target)
{
    progress.updateStatus(QString(), 0, Steps);
    const QDir folder(calendarFolder);
    if (target == CompositeTarget::New) {
        if (const QString error = writeNewComposite(calendar, folder, targetPath, progress);
            !error.isEmpty())
            return unlessStopped(progress, writeError(targetPath, error));
    } else {
        QSaveFile file(targetPath);
        if (!file.open(QIODevice::WriteOnly))
            return writeError(targetPath, file.errorString());
        QString error = writeCompositeTo(file, calendar, folder, progress);
        if (error.isEmpty() && !file.commit())
            error = file.errorString();
        if (!error.isEmpty())
            return unlessStopped(progress, writeError(targetPath, error));
    }
    return Outcome().inform(QStringLiteral("Composite file created, as:") + CRLF
                            + QStringLiteral("   \"") + targetPath + QStringLiteral("\"") + CRLF);
}

namespace {
// Held while an unpacked calendar takes its name; QLockFile takes over the lock of a program
// that died holding it.
const QString NamingLockName = QStringLiteral(".naming.lock");
constexpr int NamingLockWait = 30000; // ms

QString namingLockError(const QLockFile &lock)
{
    return lock.error() == QLockFile::LockFailedError
               ? QStringLiteral("Another calendar is being unpacked and did not finish in time.")
               : QStringLiteral("The calendars folder cannot be locked for naming.");
}

// Opens the composite file at path and reads and checks its catalogue and its calendar.
Outcome readComposite(const QString &path, QFile &file, CompositeHeader &header,
                      Calendar &definition, Progress &progress)
{
    progress.updateStatus(QString(), 0, Steps);
    QString error;
    if (!openRegularFile(file, path, error))
        return splitError(path, error);

    if (!step(progress, QStringLiteral("Reading composite file catalogue"), 1))
        return Outcome().failQuietly();
    // Nothing verified an empty file before: it is named as it is.
    if (file.size() == 0)
        return Outcome().fail(QStringLiteral("Invalid composite file, cannot load.") + CRLF
                              + QStringLiteral("The file \"") + path
                              + QStringLiteral("\" is empty."));
    const QByteArray headerBytes = file.read(CompositeHeaderSize);
    if (!headerBytes.startsWith(CompositeMagic)) {
        return Outcome().fail(
            QStringLiteral("Invalid composite file, cannot load.") + CRLF
            + QStringLiteral("This error is weird as the file was verified as correct earlier. "
                             "Perhaps it is on removable media (i.e. a memory stick) and you "
                             "have changed it?"));
    }
    if (!decodeCompositeHeader(headerBytes, header))
        return splitError(path, QStringLiteral("The composite file catalogue is incomplete."));
    if (const QString fault = rangeFault(header, file.size()); !fault.isEmpty())
        return splitError(path, fault);

    if (!step(progress, QStringLiteral("Reading calendar definition"), 2))
        return Outcome().failQuietly();
    const QByteArray definitionBytes = file.read(header.definitionLength);
    if (definitionBytes.size() != header.definitionLength)
        return splitError(path, file.errorString());
    // Read in the form its ExtendedFormat names: a definition packed from an older short-form
    // "caldef.dat" read as the long form would turn into nonsense.
    switch (decodeDefinition(definitionBytes, definition)) {
    case DecodeResult::Ok:
        break;
    case DecodeResult::WrongIdentification:
        return Outcome().fail(QStringLiteral("Calendar definition header incorrect."));
    case DecodeResult::NewerFormat:
        return Outcome().fail(QStringLiteral("Calendar definition file version unrecognised."));
    case DecodeResult::Truncated:
        return splitError(path, QStringLiteral("The calendar definition is incomplete."));
    case DecodeResult::BeyondPaper:
        return splitError(path, BeyondPaperText);
    }
    for (int slot = 0; slot < PictureSlots; ++slot) {
        if (header.images[slot].length != 0
            && !isSafeExtension(definition.picture.months[slot].fileExtension))
            return splitError(path, unsafeExtensionText(slot));
    }
    return {};
}

// Copies each month's picture out of the composite file at path, open as file, into folder.
Outcome copyPictures(const QString &path, QFile &file, const CompositeHeader &header,
                     const Calendar &definition, const QString &folder, Progress &progress)
{
    QString error;
    for (int slot = 0; slot < PictureSlots; ++slot) {
        const CompositeImage &image = header.images[slot];
        if (image.length == 0)
            continue;
        if (!step(progress, QStringLiteral("Copying data for image %1").arg(slot + 1), slot + 3))
            return Outcome().failQuietly();
        const QString name = pictureFileName(slot, definition.picture.months[slot].fileExtension);
        // A file that was read whole but not written names the place it was written to (the
        // folder itself goes with the failure), not the composite file.
        if (!writeNewFile(file, image.offset - 1, image.length, QDir(folder).filePath(name), error))
            return splitError(
                file.error() == QFileDevice::NoError ? QFileInfo(folder).absolutePath() : path,
                error);
    }
    return {};
}

// Keeps the opened file in the new calendar folder as "composite.file" and removes it where
// it was. Moving keeps the copy and removes the original in one step; across file systems it
// is copied, and the original removed only once the copy is complete. A link is copied too,
// so that the folder holds the file itself. Failures only leave the file where it was.
void moveIntoFolder(const QString &path, QFile &file, const QString &folder)
{
    const QString preserved = QDir(folder).filePath(CompositeCopyName);
    QString error;
    file.close();
    const bool moved = !QFileInfo(path).isSymLink() && QDir().rename(path, preserved);
    if (!moved && openRegularFile(file, path, error)
        && saveRange(file, 0, file.size(), preserved, error)) {
        file.close();
        QFile::remove(path);
    }
}
} // namespace

ExpandedComposite expandComposite(const QString &path, const TakenNames &takenNames,
                                  Progress &progress, CompositeSource source)
{
    ExpandedComposite expanded;
    QFile file;
    CompositeHeader header;
    Calendar definition;
    expanded.outcome = readComposite(path, file, header, definition, progress);
    if (!expanded.outcome)
        return expanded;

    // Everything is written into a staging folder that takes the calendar folder's name only
    // once complete: a program killed half-way or a full disk leaves no half calendar behind.
    StagingFolder staging(resourceFolder());
    if (!staging.isValid())
        return {std::nullopt, splitError(resourceFolder(), staging.errorString())};
    if (const Outcome copied
        = copyPictures(path, file, header, definition, staging.path(), progress);
        !copied)
        return {std::nullopt, copied};
    // The last moment to stop: from here the calendar is put in place.
    if (!step(progress, QStringLiteral("Preserving composite file"), Steps))
        return {std::nullopt, Outcome().failQuietly()};
    QString error;
    if (source == CompositeSource::Keep
        && !saveRange(file, 0, file.size(), staging.filePath(CompositeCopyName), error))
        return {std::nullopt, splitError(path, error)};

    // From listing the names to the folder in place, one unpack at a time: two at once would
    // both find the same name free.
    QLockFile naming(QDir(resourceFolder()).filePath(NamingLockName));
    if (!naming.tryLock(NamingLockWait))
        return {std::nullopt, splitError(resourceFolder(), namingLockError(naming))};
    definition.header.displayName
        = freeDisplayName(definition.header.displayName, takenNames ? takenNames() : QStringList());
    // The folder's name is taken by the move itself, never claimed by an empty folder first:
    // a program killed here leaves no empty calendar folder behind. Of two programs moving to
    // one name, the second tries the next.
    QString folder;
    for (int attempt = 0; attempt < 100; ++attempt) {
        definition.header.folderName = unusedFolderName();
        folder = calendarFolderPath(definition.header.folderName);
        if (const Outcome saved = writeDefinitionInto(definition, staging.path()); !saved)
            return {std::nullopt, saved};
        if (staging.moveTo(folder) || !staging.wasTaken())
            break;
    }
    if (!staging.isMoved())
        return {std::nullopt, splitError(path, staging.errorString())};
    expanded.calendar = definition;
    if (source == CompositeSource::Move)
        moveIntoFolder(path, file, folder);
    return expanded;
}

ExpandedComposite unpackCompositeInto(const QString &path, const QString &folder,
                                      Progress &progress)
{
    ExpandedComposite expanded;
    QFile file;
    CompositeHeader header;
    Calendar definition;
    expanded.outcome = readComposite(path, file, header, definition, progress);
    if (expanded.outcome)
        expanded.outcome = copyPictures(path, file, header, definition, folder, progress);
    if (expanded.outcome)
        expanded.calendar = definition;
    return expanded;
}

/*
 * Locates calendar folders in the resource folder, makes folder names from the current time, and
 * reads and writes caldef.dat through the definition codec. readDefinition decodes a whole file
 * and turns each decode result into a message. probeDefinition reads only the header, through
 * readHeaderAt, in one or two reads. Writing stamps the header first and then replaces the file
 * through QSaveFile, so a failed write leaves the previous file on disk.
 */
#include "store/calendarfile.h"

#include "platform/clock.h"
#include "platform/support.h"
#include "store/binaryio.h"
#include "store/definitioncodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cmath>
#include <sys/stat.h>

namespace {
const QString CRLF = QStringLiteral("\r\n");
// Enough for the calendar header of any real calendar; longer names are read in a second go.
constexpr qint64 TypicalHeaderSize = 1024;
// The longest header: 48 bytes of members and four strings of at most 65535 bytes.
constexpr qint64 MaxHeaderSize = 48 + 4 * (2 + 0xFFFF);

QString pleaseCheck(const QString &folderName)
{
    return CRLF + CRLF + QStringLiteral("Please check \"") + calendarFolderPath(folderName)
           + QStringLiteral("\".");
}
} // namespace

QString calendarFolderPath(const QString &folderName)
{
    return QDir(resourceFolder()).filePath(folderName);
}

QString pictureFileName(int slot, const QString &extension)
{
    return QStringLiteral("img_%1.%2").arg(slot + 1, 2, 10, QLatin1Char('0')).arg(extension);
}

namespace {
// The folder names of now, in the order they are tried: the day, then the time of day.
class FolderNames
{
public:
    FolderNames()
    {
        const double today = toOleDate(now());
        const qint64 day = qint64(std::floor(today));
        // The step is the fraction of the day in units of 1/15000. Noon, 0.5, gives 7500,
        // hexadecimal 1D4C. So day 45000 (AFC8) at noon first yields AFC81D4C, then AFC81D4D. The
        // step part is not padded, so names made early in the day are shorter.
        m_step = std::llround((today - double(day)) * 15000.0);
        m_dayPart = QString::number(day, 16).toUpper();
    }
    QString next() { return m_dayPart + QString::number(m_step++, 16).toUpper(); }

private:
    QString m_dayPart;
    qint64 m_step = 0;
};
} // namespace

QString newFolderName()
{
    FolderNames names;
    QString name;
    int made = 0;
    do {
        name = names.next();
        // mkdir fails when the folder exists, so of two programs asking at the same moment
        // only one gets the name. Any other failure is left for the save to report.
        made = ::mkdir(QFile::encodeName(calendarFolderPath(name)).constData(), 0777);
    } while (made != 0 && errno == EEXIST);
    return name;
}

QString unusedFolderName()
{
    FolderNames names;
    QString name;
    do {
        name = names.next();
    } while (QFileInfo::exists(calendarFolderPath(name)));
    return name;
}

bool readHeaderAt(QFile &file, CalendarHeader &header)
{
    const qint64 start = file.pos();
    QByteArray bytes = file.read(TypicalHeaderSize);
    BinaryReader first(bytes);
    readHeader(first, header);
    // A header that fits in the first 1024 bytes needs no second read.
    if (!first.truncated())
        return true;
    // Fewer than 1024 bytes read means the file itself ends inside the header. Otherwise the
    // header is just longer than the first read, as with a 2000-byte display name, and is decoded
    // again from its start with room for the longest header.
    if (bytes.size() < TypicalHeaderSize || !file.seek(start))
        return false;
    bytes = file.read(MaxHeaderSize);
    BinaryReader second(bytes);
    readHeader(second, header);
    return !second.truncated();
}

std::optional<CalendarHeader> probeDefinition(const QString &folderName)
{
    QFile file(QDir(calendarFolderPath(folderName)).filePath(DefinitionFileName));
    // Only a regular file: opening a pipe would wait for a writer.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    CalendarHeader header;
    // A header that isLoadableHeader refuses is treated as no definition at all.
    if (!readHeaderAt(file, header) || !isLoadableHeader(header))
        return std::nullopt;
    return header;
}

Outcome writeDefinition(Calendar &calendar)
{
    return writeDefinitionInto(calendar, calendarFolderPath(calendar.header.folderName));
}

Outcome writeDefinitionInto(Calendar &calendar, const QString &folderPath)
{
    CalendarHeader &header = calendar.header;
    header.identification = DefinitionIdentification;
    header.formatVersion = 1;
    header.lastSaved = toOleDate(now());
    // These stamps land in the caller's calendar before any check, so they remain even when the
    // write fails.
    header.extendedFormat = true;

    Outcome outcome;
    const auto failed = [&](const QString &description) -> Outcome & {
        return outcome.fail(QStringLiteral("Unable to save data - ") + description
                            + pleaseCheck(header.folderName));
    };
    // An empty folder name is refused even though the folder path may exist.
    if (header.folderName.isEmpty() || !QDir(folderPath).exists())
        return failed(QStringLiteral("The calendar folder does not exist."));
    QSaveFile file(QDir(folderPath).filePath(DefinitionFileName));
    const QByteArray bytes = encodeDefinition(calendar);
    // QSaveFile writes to a temporary file that only commit() moves into place. Any failure before
    // that leaves the old caldef.dat untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.commit())
        return failed(file.errorString());
    return outcome;
}

ReadDefinition readDefinition(const QString &definitionPath, const QString &folderName)
{
    ReadDefinition read;
    const auto failed = [&](const QString &description) -> ReadDefinition & {
        read.outcome.fail(QStringLiteral("Unable to load data - ") + description
                          + pleaseCheck(folderName));
        return read;
    };
    QFile file(definitionPath);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    // A file shorter than the definition is caught by the decoder as Truncated.
    const QByteArray bytes = file.read(MaxDefinitionSize); // trailing bytes are never read
    if (file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    file.close();

    Calendar calendar;
    switch (decodeDefinition(bytes, calendar)) {
    case DecodeResult::Ok:
        read.calendar = calendar;
        return read;
    // These two messages concern the kind of file rather than its folder, so they carry no
    // please-check line.
    case DecodeResult::WrongIdentification:
        read.outcome.fail(QStringLiteral("This file does not have the expected identification, "
                                         "are you sure it is a Ombrel calendar file?"));
        return read;
    case DecodeResult::NewerFormat:
        read.outcome.fail(QStringLiteral(
            "Your calendar file is in a newer format than can be loaded by this version of "
            "Ombrel, please visit the support website to upgrade your software."));
        return read;
    case DecodeResult::Truncated:
        return failed(QStringLiteral("The file ends before the calendar definition is "
                                     "complete."));
    case DecodeResult::BeyondPaper:
        return failed(BeyondPaperText);
    }
    return read;
}

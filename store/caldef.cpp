#include "store/caldef.h"

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "store/definitioncodec.h"
#include "store/permissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace {
const QString CRLF = QStringLiteral("\r\n");

QString pleaseCheck(const QString &folderName)
{
    return CRLF + CRLF + QStringLiteral("Please check \"") + calendarFolderPath(folderName)
           + QStringLiteral("\".");
}

void reportSaveError(const QString &description)
{
    showWarning(QStringLiteral("Unable to save data - ") + description
                + pleaseCheck(currentCalendar().header.folderName));
}

void reportLoadError(const QString &description)
{
    showWarning(QStringLiteral("Unable to load data - ") + description
                + pleaseCheck(currentCalendar().header.folderName));
}

} // namespace

CalendarDefinition &currentCalendar()
{
    static CalendarDefinition definition;
    return definition;
}

PageSetup &currentPage()
{
    static PageSetup page;
    return page;
}

void copyPageValues(const CalendarHeader &header)
{
    PageSetup &page = currentPage();
    page.pageWidth = header.pageWidthMm;
    page.pageHeight = header.pageHeightMm;
    page.printRotated = header.printLandscape;
    page.paperSizeCode = header.paperSizeCode;
    page.pageOrientation = header.orientation;
}

QString calendarFolderPath(const QString &folderName)
{
    return QDir(resourceFolder()).filePath(folderName);
}

bool saveDefinition(const QString &newFolderName)
{
    CalendarDefinition &definition = currentCalendar();
    CalendarHeader &header = definition.header;
    if (!newFolderName.isEmpty()) {
        header.folderName = newFolderName;
        makeFolder(calendarFolderPath(newFolderName));
    }
    header.identification = DefinitionIdentification;
    header.formatVersion = 1;
    header.lastSaved = toOleDate(now());
    header.extendedFormat = True;

    if (header.folderName.isEmpty() || !QDir(calendarFolderPath(header.folderName)).exists()) {
        reportSaveError(QStringLiteral("The calendar folder does not exist."));
        return false;
    }
    QSaveFile file(QDir(calendarFolderPath(header.folderName)).filePath(DefinitionFileName));
    const QByteArray bytes = encodeDefinition(definition);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.commit()) {
        reportSaveError(file.errorString());
        return false;
    }
    return true;
}

bool saveWithStage(qint16 stage)
{
    currentCalendar().header.stageReached = stage;
    return saveDefinition(QString());
}

bool loadDefinition(const QString &definitionPath, const QString &folderName)
{
    CalendarDefinition &definition = currentCalendar();
    QFile file(definitionPath);
    if (!file.open(QIODevice::ReadOnly)) {
        reportLoadError(file.errorString());
        return false;
    }
    const QByteArray bytes = file.read(MaxDefinitionSize); // trailing bytes are never read
    if (file.error() != QFileDevice::NoError) {
        reportLoadError(file.errorString());
        return false;
    }
    file.close();

    switch (decodeDefinition(bytes, definition)) {
    case DecodeResult::Ok:
        break;
    case DecodeResult::WrongIdentification:
        showWarning(QStringLiteral("This file does not have the expected identification, are you "
                                   "sure it is a Ombrel calendar file?"));
        return false;
    case DecodeResult::NewerFormat:
        showWarning(QStringLiteral(
            "Your calendar file is in a newer format than can be loaded by this version of "
            "Ombrel, please visit the support website to upgrade your software."));
        return false;
    case DecodeResult::Truncated:
        reportLoadError(QStringLiteral("The file ends before the calendar definition is "
                                       "complete."));
        return false;
    }

    CalendarHeader &header = definition.header;
    if (header.folderName != folderName) {
        showInformation(QStringLiteral("This calendar was expected to be present within the "
                                       "resource directory '")
                        + header.folderName
                        + QStringLiteral("', but it now appears to exist within the directory '")
                        + folderName + QStringLiteral("'...") + CRLF
                        + QStringLiteral("The references will be updated, but please note that "
                                         "you should have no need to rename the calendar "
                                         "directories, as you refer to calendars by their "
                                         "assigned names."));
        header.folderName = folderName;
        saveDefinition(QString());
    }
    copyPageValues(header);
    if (managingCalendar != True)
        showEmbeddedMessage(definition.texts.loadMessage);
    return true;
}

bool probeDefinition(const QString &folderName)
{
    CalendarHeader &header = currentCalendar().header;
    header.identification = QStringLiteral("<invalid>");
    header.formatVersion = 0;
    QFile file(QDir(calendarFolderPath(folderName)).filePath(DefinitionFileName));
    // Only a regular file: opening a pipe would wait for a writer.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // A header is at most 48 bytes plus four strings of at most 65535 + 2 bytes each.
    const QByteArray bytes = file.read(48 + 4 * (2 + 0xFFFF));
    BinaryReader in(bytes);
    CalendarHeader read = header;
    readHeader(in, read);
    if (in.truncated())
        return false;
    header = read;
    return isLoadableHeader(header);
}

QString newFolderName()
{
    const double today = toOleDate(now());
    const qint64 day = qint64(std::floor(today));
    qint64 step = std::llround((today - double(day)) * 15000.0);
    const QString dayPart = QString::number(day, 16).toUpper();
    QString name;
    do {
        name = dayPart + QString::number(step++, 16).toUpper();
    } while (QFileInfo::exists(calendarFolderPath(name)));
    return name;
}

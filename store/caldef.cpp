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

QString PleaseCheck(const QString &folderName)
{
    return CRLF + CRLF + QStringLiteral("Please check \"") + CalendarFolderPath(folderName)
           + QStringLiteral("\".");
}

void ReportSaveError(const QString &description)
{
    ShowWarning(QStringLiteral("Unable to save data - ") + description
                + PleaseCheck(CurrentCalendar().Header.FolderName));
}

void ReportLoadError(const QString &description)
{
    ShowWarning(QStringLiteral("Unable to load data - ") + description
                + PleaseCheck(CurrentCalendar().Header.FolderName));
}

} // namespace

CalendarDefinition &CurrentCalendar()
{
    static CalendarDefinition definition;
    return definition;
}

PageSetup &CurrentPage()
{
    static PageSetup page;
    return page;
}

void CopyPageValues(const CalendarHeader &header)
{
    PageSetup &page = CurrentPage();
    page.PageWidth = header.PageWidthMm;
    page.PageHeight = header.PageHeightMm;
    page.PrintRotated = header.PrintLandscape;
    page.PaperSizeCode = header.PaperSizeCode;
    page.PageOrientation = header.Orientation;
}

QString CalendarFolderPath(const QString &folderName)
{
    return QDir(ResourceFolder()).filePath(folderName);
}

bool SaveDefinition(const QString &newFolderName)
{
    CalendarDefinition &definition = CurrentCalendar();
    CalendarHeader &header = definition.Header;
    if (!newFolderName.isEmpty()) {
        header.FolderName = newFolderName;
        MakeFolder(CalendarFolderPath(newFolderName));
    }
    header.Identification = DefinitionIdentification;
    header.FormatVersion = 1;
    header.LastSaved = ToOleDate(Now());
    header.ExtendedFormat = True;

    if (header.FolderName.isEmpty() || !QDir(CalendarFolderPath(header.FolderName)).exists()) {
        ReportSaveError(QStringLiteral("The calendar folder does not exist."));
        return false;
    }
    QSaveFile file(QDir(CalendarFolderPath(header.FolderName)).filePath(DefinitionFileName));
    const QByteArray bytes = EncodeDefinition(definition);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.commit()) {
        ReportSaveError(file.errorString());
        return false;
    }
    return true;
}

bool SaveWithStage(qint16 stage)
{
    CurrentCalendar().Header.StageReached = stage;
    return SaveDefinition(QString());
}

bool LoadDefinition(const QString &definitionPath, const QString &folderName)
{
    CalendarDefinition &definition = CurrentCalendar();
    QFile file(definitionPath);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportLoadError(file.errorString());
        return false;
    }
    const QByteArray bytes = file.read(MaxDefinitionSize); // trailing bytes are never read
    if (file.error() != QFileDevice::NoError) {
        ReportLoadError(file.errorString());
        return false;
    }
    file.close();

    switch (DecodeDefinition(bytes, definition)) {
    case DecodeResult::Ok:
        break;
    case DecodeResult::WrongIdentification:
        ShowWarning(QStringLiteral("This file does not have the expected identification, are you "
                                   "sure it is a Ombrel calendar file?"));
        return false;
    case DecodeResult::NewerFormat:
        ShowWarning(QStringLiteral(
            "Your calendar file is in a newer format than can be loaded by this version of "
            "Ombrel, please visit the support website to upgrade your software."));
        return false;
    case DecodeResult::Truncated:
        ReportLoadError(QStringLiteral("The file ends before the calendar definition is "
                                       "complete."));
        return false;
    }

    CalendarHeader &header = definition.Header;
    if (header.FolderName != folderName) {
        ShowInformation(QStringLiteral("This calendar was expected to be present within the "
                                       "resource directory '")
                        + header.FolderName
                        + QStringLiteral("', but it now appears to exist within the directory '")
                        + folderName + QStringLiteral("'...") + CRLF
                        + QStringLiteral("The references will be updated, but please note that "
                                         "you should have no need to rename the calendar "
                                         "directories, as you refer to calendars by their "
                                         "assigned names."));
        header.FolderName = folderName;
        SaveDefinition(QString());
    }
    CopyPageValues(header);
    if (ManagingCalendar != True)
        ShowEmbeddedMessage(definition.Texts.LoadMessage);
    return true;
}

bool ProbeDefinition(const QString &folderName)
{
    CalendarHeader &header = CurrentCalendar().Header;
    header.Identification = QStringLiteral("<invalid>");
    header.FormatVersion = 0;
    QFile file(QDir(CalendarFolderPath(folderName)).filePath(DefinitionFileName));
    // Only a regular file: opening a pipe would wait for a writer.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // A header is at most 48 bytes plus four strings of at most 65535 + 2 bytes each.
    const QByteArray bytes = file.read(48 + 4 * (2 + 0xFFFF));
    BinaryReader in(bytes);
    CalendarHeader read = header;
    ReadHeader(in, read);
    if (in.Truncated())
        return false;
    header = read;
    return IsLoadableHeader(header);
}

QString NewFolderName()
{
    const double now = ToOleDate(Now());
    const qint64 day = qint64(std::floor(now));
    qint64 step = std::llround((now - double(day)) * 15000.0);
    const QString dayPart = QString::number(day, 16).toUpper();
    QString name;
    do {
        name = dayPart + QString::number(step++, 16).toUpper();
    } while (QFileInfo::exists(CalendarFolderPath(name)));
    return name;
}

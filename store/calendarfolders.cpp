/*
 * Works on calendar folders: checking a display name against the catalogue, renaming and copying
 * the open calendar, deleting a folder, and reopening a folder calendar from a fresh catalogue
 * scan. Rename and copy change the header through a CalendarEdit, save through the document, and
 * put the old header back when the save fails. Loads made here go through loadFolderEntry and
 * never show the calendar's own load message. Copies and deletions that stop half-way are worded
 * by failure.
 */
#include "store/calendarfolders.h"

#include "platform/clock.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace {
const QString CRLF = QStringLiteral("\r\n");

QFileInfoList plainFiles(const QDir &folder)
{
    // Files only, hidden and system ones included, sorted by name. Subfolders are left out, so
    // they are neither copied nor emptied.
    return folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A folder directly inside the resource folder, never the resource folder itself.
bool isCalendarFolderName(const QString &folderName)
{
    // Refusing empty, dot, dot-dot and any slash keeps the deletion inside a single calendar
    // folder.
    return !folderName.isEmpty() && folderName != QLatin1String(".")
           && folderName != QLatin1String("..") && !folderName.contains(QLatin1Char('/'));
}

// Management loads never show the calendar's load message.
Outcome loadFolderEntry(CalendarDocument &document, const CatalogueEntry &entry)
{
    return document.load(entry.definitionPath, entry.entryName, false);
}

// A copy or deletion that stopped half-way; error is the system's description.
Outcome failure(const QString &doing, const QString &error, const QString &done)
{
    return Outcome().fail(
        QStringLiteral("Unexpected error while ") + doing + QStringLiteral(" the calendar file:")
        + CRLF + QLatin1Char('\t') + error + CRLF + CRLF
        + QStringLiteral("The calendar may not have been successfully ") + done + QLatin1Char('.'));
}
} // namespace

bool isNameCatalogued(const QList<CatalogueEntry> &entries, const QString &name)
{
    // Both sides are trimmed and compared without case, so " Garden " matches an entry named
    // "garden".
    const QString wanted = name.trimmed();
    for (const CatalogueEntry &entry : entries) {
        if (entry.displayName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

Outcome renameCalendar(CalendarDocument &document, const QString &newName)
{
    const CalendarHeader before = document.calendar().header;
    {
        // The edit ends with this block, announcing the new name before the save, which announces
        // again.
        const CalendarEdit edit = document.edit();
        edit->header.displayName = newName;
        edit->header.lastSaved = toOleDate(now());
    }
    const Outcome saved = document.save();
    // The restored header reaches only memory; the file still holds what it held before the save.
    if (!saved)
        document.edit()->header = before;
    return saved;
}

Outcome copyCalendar(CalendarDocument &document, const QString &newName)
{
    const CalendarHeader source = document.calendar().header;
    const QDir sourceFolder(calendarFolderPath(source.folderName));
    {
        const CalendarEdit edit = document.edit();
        edit->header.displayName = newName;
        edit->header.lastSaved = toOleDate(now());
    }
    // newFolderName creates the folder, and save makes it the calendar's folder, so from here the
    // document refers to the copy.
    const Outcome saved = document.save(newFolderName());
    if (!saved) {
        document.edit()->header = source;
        return saved;
    }
    const QDir copyFolder(calendarFolderPath(document.calendar().header.folderName));
    for (const QFileInfo &file : plainFiles(sourceFolder)) {
        // The definition was already written by the save above. Comparing in lower case also skips
        // a file named CALDEF.DAT.
        if (file.fileName().toLower() == DefinitionFileName)
            continue;
        QFile original(file.filePath());
        if (!original.copy(copyFolder.filePath(file.fileName())))
            return failure(QStringLiteral("copying"), original.errorString(),
                           QStringLiteral("copied"));
    }
    return saved;
}

Outcome deleteCalendarFolder(const QString &folderName)
{
    const auto failed = [](const QString &error) {
        return failure(QStringLiteral("deleting"), error, QStringLiteral("deleted"));
    };
    if (!isCalendarFolderName(folderName))
        return failed(QStringLiteral("The calendar has no folder of its own."));
    const QString path = calendarFolderPath(folderName);
    for (const QFileInfo &file : plainFiles(QDir(path))) {
        QFile doomed(file.filePath());
        if (!doomed.remove())
            return failed(doomed.errorString());
    }
    std::error_code removeError;
    // This remove deletes only an empty folder. It returns false without an error code when
    // nothing was there.
    if (!std::filesystem::remove(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                 removeError))
        return failed(removeError ? QString::fromStdString(removeError.message())
                                  : QStringLiteral("The calendar folder does not exist."));
    return {};
}

Outcome reopenFolderCalendar(CalendarDocument &document, const QString &folderName)
{
    const Catalogue catalogue = Catalogue::scan();
    for (const CatalogueEntry &entry : catalogue.entries()) {
        if (!entry.isComposite && entry.entryName == folderName)
            return loadFolderEntry(document, entry);
    }
    return Outcome().failQuietly();
}

Outcome reopenLastFolderCalendar(CalendarDocument &document)
{
    const Catalogue catalogue = Catalogue::scan();
    const QList<CatalogueEntry> &entries = catalogue.entries();
    // Walking backwards picks the last folder calendar in the catalogue's order, skipping
    // composite entries.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        if (entry->isComposite)
            continue;
        return loadFolderEntry(document, *entry);
    }
    return Outcome().failQuietly();
}

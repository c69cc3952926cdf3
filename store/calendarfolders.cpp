#include "store/calendarfolders.h"

#include "platform/clock.h"
#include "store/caldef.h"
#include "store/catalogue.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace {
QFileInfoList plainFiles(const QDir &folder)
{
    return folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A folder directly inside the resource folder, never the resource folder itself.
bool isCalendarFolderName(const QString &folderName)
{
    return !folderName.isEmpty() && folderName != QLatin1String(".")
           && folderName != QLatin1String("..") && !folderName.contains(QLatin1Char('/'));
}

bool loadFolderEntry(const CatalogueEntry &entry)
{
    return loadDefinition(entry.definitionPath, entry.entryName);
}
} // namespace

bool isNameCatalogued(const QString &name)
{
    const QString wanted = name.trimmed();
    for (const CatalogueEntry &entry : catalogue()) {
        if (entry.displayName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool renameCurrentCalendar(const QString &newName)
{
    CalendarHeader &header = currentCalendar().header;
    const CalendarHeader before = header;
    header.displayName = newName;
    header.lastSaved = toOleDate(now());
    if (saveDefinition(QString()))
        return true;
    header = before;
    return false;
}

bool copyCurrentCalendar(const QString &newName, QString &error)
{
    error.clear();
    CalendarHeader &header = currentCalendar().header;
    const CalendarHeader source = header;
    const QDir sourceFolder(calendarFolderPath(source.folderName));
    header.displayName = newName;
    header.lastSaved = toOleDate(now());
    if (!saveDefinition(newFolderName())) {
        header = source;
        return false;
    }
    const QDir copyFolder(calendarFolderPath(header.folderName));
    for (const QFileInfo &file : plainFiles(sourceFolder)) {
        if (file.fileName().toLower() == DefinitionFileName)
            continue;
        QFile original(file.filePath());
        if (!original.copy(copyFolder.filePath(file.fileName()))) {
            error = original.errorString();
            return false;
        }
    }
    return true;
}

bool deleteCalendarFolder(const QString &folderName, QString &error)
{
    error.clear();
    if (!isCalendarFolderName(folderName)) {
        error = QStringLiteral("The calendar has no folder of its own.");
        return false;
    }
    const QString path = calendarFolderPath(folderName);
    for (const QFileInfo &file : plainFiles(QDir(path))) {
        QFile doomed(file.filePath());
        if (!doomed.remove()) {
            error = doomed.errorString();
            return false;
        }
    }
    std::error_code failure;
    if (!std::filesystem::remove(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                 failure)) {
        error = failure ? QString::fromStdString(failure.message())
                        : QStringLiteral("The calendar folder does not exist.");
        return false;
    }
    return true;
}

bool reopenFolderCalendar(QString folderName)
{
    scanCatalogue();
    for (const CatalogueEntry &entry : catalogue()) {
        if (entry.isComposite == False && entry.entryName == folderName)
            return loadFolderEntry(entry);
    }
    return false;
}

bool reopenLastFolderCalendar()
{
    scanCatalogue();
    const QList<CatalogueEntry> &entries = catalogue();
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        if (entry->isComposite != False)
            continue;
        return loadFolderEntry(*entry);
    }
    return false;
}

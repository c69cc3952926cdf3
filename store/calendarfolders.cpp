#include "store/calendarfolders.h"

#include "platform/clock.h"
#include "store/caldef.h"
#include "store/catalogue.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace {
QFileInfoList PlainFiles(const QDir &folder)
{
    return folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A folder directly inside the resource folder, never the resource folder itself.
bool IsCalendarFolderName(const QString &folderName)
{
    return !folderName.isEmpty() && folderName != QLatin1String(".")
           && folderName != QLatin1String("..") && !folderName.contains(QLatin1Char('/'));
}

bool LoadFolderEntry(const CatalogueEntry &entry)
{
    return LoadDefinition(entry.DefinitionPath, entry.EntryName);
}
} // namespace

bool IsNameCatalogued(const QString &name)
{
    const QString wanted = name.trimmed();
    for (const CatalogueEntry &entry : Catalogue()) {
        if (entry.DisplayName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool RenameCurrentCalendar(const QString &newName)
{
    CalendarHeader &header = CurrentCalendar().Header;
    const CalendarHeader before = header;
    header.DisplayName = newName;
    header.LastSaved = ToOleDate(Now());
    if (SaveDefinition(QString()))
        return true;
    header = before;
    return false;
}

bool CopyCurrentCalendar(const QString &newName, QString &error)
{
    error.clear();
    CalendarHeader &header = CurrentCalendar().Header;
    const CalendarHeader source = header;
    const QDir sourceFolder(CalendarFolderPath(source.FolderName));
    header.DisplayName = newName;
    header.LastSaved = ToOleDate(Now());
    if (!SaveDefinition(NewFolderName())) {
        header = source;
        return false;
    }
    const QDir copyFolder(CalendarFolderPath(header.FolderName));
    for (const QFileInfo &file : PlainFiles(sourceFolder)) {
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

bool DeleteCalendarFolder(const QString &folderName, QString &error)
{
    error.clear();
    if (!IsCalendarFolderName(folderName)) {
        error = QStringLiteral("The calendar has no folder of its own.");
        return false;
    }
    const QString path = CalendarFolderPath(folderName);
    for (const QFileInfo &file : PlainFiles(QDir(path))) {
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

bool ReopenFolderCalendar(QString folderName)
{
    ScanCatalogue();
    for (const CatalogueEntry &entry : Catalogue()) {
        if (entry.IsComposite == False && entry.EntryName == folderName)
            return LoadFolderEntry(entry);
    }
    return false;
}

bool ReopenLastFolderCalendar()
{
    ScanCatalogue();
    const QList<CatalogueEntry> &entries = Catalogue();
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        if (entry->IsComposite != False)
            continue;
        return LoadFolderEntry(*entry);
    }
    return false;
}

/*
 * Builds the list of calendars the user can open and answers lookups on it. A scan reads the
 * resource folder first, taking each calendar folder's definition and each other file that probes
 * as a composite, then every "*.cal" file in the documents folder; only headers are read. Lookups
 * match trimmed display names or locations, labels tell duplicate names apart, and openCatalogued
 * loads a folder calendar or unpacks a composite file into a CalendarDocument.
 */
#include "store/catalogue.h"

#include "platform/clock.h"
#include "platform/support.h"
#include "store/binaryio.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/compositefile.h"
#include "store/compositejob.h"
#include "store/definitioncodec.h"
#include "store/permissions.h"
#include "store/stagingfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString CRLF = QStringLiteral("\r\n");

void append(QList<CatalogueEntry> &entries, const CalendarHeader &header, const QString &entryName,
            const QString &definitionPath, bool isComposite)
{
    // The entry keeps a copy of the header the probe read.
    entries.append({header.displayName, entryName, definitionPath, isComposite, header});
}

// The definition in a folder of the resource folder, opened through the resource folder's
// descriptor: one open, one status and one read per calendar, with no path looked up again.
// Opened without waiting, so a named pipe in its place is passed over rather than waited on.
std::optional<CalendarHeader> probeDefinitionIn(int resources, const char *folderName)
{
    // Built once; the relative path is the folder name, a slash and the definition's file name,
    // resolved against the resource folder's descriptor.
    static const QByteArray definition = '/' + QFile::encodeName(DefinitionFileName);
    const QByteArray relative = folderName + definition;
    const int fd = ::openat(resources, relative.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status = {};
    QFile file;
    // Anything but a regular file is refused before reading. Once QFile holds the descriptor with
    // AutoCloseHandle it closes it itself, so only this failure branch closes it by hand.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    CalendarHeader header;
    // A short or unloadable header leaves the folder out of the catalogue without a message.
    if (!readHeaderAt(file, header) || !isLoadableHeader(header))
        return std::nullopt;
    return header;
}

// With thousands of calendars the scan is most of the start: the folder is read directly,
// taking each entry's type from the listing where the file system gives it.
void scanResourceFolder(QList<CatalogueEntry> &entries)
{
    const QString resources = resourceFolder();
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(
        ::opendir(QFile::encodeName(resources).constData()), ::closedir);
    if (!folder)
        return;
    const int descriptor = ::dirfd(folder.get());
    const QDir base(resources);
    // Entries are appended in the order readdir lists them, which becomes the catalogue's order.
    while (const dirent *entry = ::readdir(folder.get())) {
        const char *name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        // When the listing gives no type, or gives a link, fstatat follows the link, so a link to
        // a folder is scanned as a folder; an entry whose status cannot be read is skipped.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat status = {};
            if (::fstatat(descriptor, name, &status, 0) != 0)
                continue;
            isFolder = S_ISDIR(status.st_mode);
        }
        const QString entryName = QFile::decodeName(name);
        if (isFolder) {
            // An unpack still under way (or abandoned) is no calendar yet.
            if (isStagingFolderName(entryName))
                continue;
            if (const auto header = probeDefinitionIn(descriptor, name))
                append(entries, *header, entryName,
                       base.filePath(entryName + QLatin1Char('/') + DefinitionFileName), false);
        } else {
            // Any entry that is not a folder, whatever its name, is probed as a composite file.
            const QString path = base.filePath(entryName);
            if (const auto header = probeComposite(path))
                append(entries, *header, entryName, path, true);
        }
    }
}

void scanDocumentsFolder(QList<CatalogueEntry> &entries)
{
    const QString documents = documentsFolder();
    if (documents.isEmpty())
        return;
    // Only the documents folder itself is listed, not its sub-folders; hidden and system files are
    // included.
    QDirIterator it(documents, {QStringLiteral("*.cal")},
                    QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (const auto header = probeComposite(info.filePath()))
            append(entries, *header, info.fileName(), info.filePath(), true);
    }
}

// Where the entry lies, naming it as the user asked for it.
QString location(const CatalogueEntry &entry, const QString &name)
{
    if (!entry.isComposite)
        return QStringLiteral("The calendar:") + CRLF + QLatin1Char('\t') + name + CRLF
               + QStringLiteral(" is located at:") + CRLF + QLatin1Char('\t')
               + QDir(resourceFolder()).filePath(entry.entryName);
    return QStringLiteral("The composite calendar:") + CRLF + QLatin1Char('\t') + name + CRLF
           + QStringLiteral(" is located at: ") + CRLF + QLatin1Char('\t') + entry.definitionPath
           + CRLF + QStringLiteral(" and will be split into a normal calendar") + CRLF
           + QStringLiteral(" definition when it is first opened.");
}
} // namespace

Catalogue Catalogue::scan()
{
    Catalogue catalogue;
    // Resource folder entries come first, so find prefers them when a documents-folder file shares
    // the name.
    scanResourceFolder(catalogue.m_entries);
    scanDocumentsFolder(catalogue.m_entries);
    return catalogue;
}

const CatalogueEntry *Catalogue::find(const QString &name) const
{
    // For example " Work " and "Work" match, but "work" does not.
    const QString wanted = name.trimmed();
    for (const CatalogueEntry &entry : m_entries) {
        if (entry.displayName.trimmed() == wanted)
            return &entry;
    }
    return nullptr;
}

QList<const CatalogueEntry *> Catalogue::findAll(const QString &name) const
{
    const QString wanted = name.trimmed();
    QList<const CatalogueEntry *> found;
    for (const CatalogueEntry &entry : m_entries) {
        if (entry.displayName.trimmed() == wanted)
            found.append(&entry);
    }
    return found;
}

const CatalogueEntry *Catalogue::findAt(const QString &location) const
{
    // A folder or file name exactly as listed is matched before any path is resolved.
    for (const CatalogueEntry &entry : m_entries) {
        if (entry.entryName == location)
            return &entry;
    }
    // canonicalFilePath is empty for a path that does not exist, so such a location matches
    // nothing.
    const QString wanted = QFileInfo(location).canonicalFilePath();
    if (wanted.isEmpty())
        return nullptr;
    for (const CatalogueEntry &entry : m_entries) {
        const QFileInfo definition(entry.definitionPath);
        // For a folder calendar the folder holding its definition also matches, so either the
        // folder's path or the definition's path finds it.
        if (definition.canonicalFilePath() == wanted
            || (!entry.isComposite && QFileInfo(definition.path()).canonicalFilePath() == wanted))
            return &entry;
    }
    return nullptr;
}

QStringList Catalogue::labels() const
{
    // Names compare trimmed, as find matches them. Counted once each: with thousands of
    // calendars, counting every name against every other is most of the start.
    const auto counted = [](const QStringList &keys) {
        QHash<QString, int> counts;
        counts.reserve(keys.size());
        for (const QString &key : keys)
            ++counts[key];
        return counts;
    };
    QStringList names;
    names.reserve(m_entries.size());
    for (const CatalogueEntry &entry : m_entries)
        names.append(entry.displayName.trimmed());
    const QHash<QString, int> nameCounts = counted(names);
    QStringList labels;
    QStringList keys;
    labels.reserve(m_entries.size());
    keys.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const CatalogueEntry &entry = m_entries[i];
        // First pass: a composite sharing its trimmed name with another entry gains " (composite
        // file)". For example, folder "Work" and composite "Work" become "Work" and "Work
        // (composite file)", which now differ.
        labels.append(entry.isComposite && nameCounts.value(names[i]) > 1
                          ? entry.displayName + QStringLiteral(" (composite file)")
                          : entry.displayName);
        keys.append(labels.last().trimmed());
    }
    const QHash<QString, int> keyCounts = counted(keys);
    // Second pass: labels still equal after trimming are rebuilt with the entry name. Two folders
    // "Work" named A and B become "Work (A)" and "Work (B)"; two composites "Work" become "Work
    // (composite file a.cal)" and "Work (composite file b.cal)".
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (keyCounts.value(keys[i]) < 2)
            continue;
        const CatalogueEntry &entry = m_entries[i];
        labels[i]
            = entry.displayName
              + (entry.isComposite ? QStringLiteral(" (composite file ") : QStringLiteral(" ("))
              + entry.entryName + QLatin1Char(')');
    }
    return labels;
}

QString Catalogue::locationText(const QString &name) const
{
    // An empty catalogue is checked before find, so its text differs from that of an unmatched
    // name.
    if (isEmpty())
        return QStringLiteral("No calendars yet (you should not see this!).");
    const CatalogueEntry *entry = find(name);
    if (!entry)
        return QStringLiteral("Unable to find a match for \"") + name + QStringLiteral("\"...");
    // The name is shown as the caller gave it, not the entry's display name.
    return location(*entry, name);
}

Outcome openCatalogued(CalendarDocument &document, const Catalogue &catalogue, const QString &name,
                       bool forManagement)
{
    const CatalogueEntry *entry = catalogue.find(name);
    // No match fails quietly, as the header promises for an unknown name.
    if (!entry)
        return Outcome().failQuietly();
    return openCatalogued(document, *entry, forManagement);
}

Outcome openCatalogued(CalendarDocument &document, CatalogueEntry entry, bool forManagement)
{
    // !forManagement is passed on, so a management open loads the folder calendar without its load
    // message.
    if (!entry.isComposite)
        return document.load(entry.definitionPath, entry.entryName, !forManagement);
    if (forManagement) {
        return Outcome()
            .inform(QStringLiteral("You cannot access the management options for composite "
                                   "files, you should open the calendar file first.")
                    + CRLF + CRLF
                    + QStringLiteral("The act of opening the composite calendar file will "
                                     "cause it to be 'split' into the normal calendar files, "
                                     "which you may then access as usual.")
                    + CRLF)
            .failQuietly();
    }
    // Unpacks in this thread; the display names of folder calendars now on disk are the names the
    // unpacked calendar must not take.
    UnpackJob unpack(entry.definitionPath, currentFolderCalendarNames);
    const Outcome unpacked = unpack.run();
    // The document changes only when the unpack yielded a calendar; its outcome is returned either
    // way.
    if (unpack.calendar())
        document.setCalendar(*unpack.calendar());
    return unpacked;
}

QString locationText(const CatalogueEntry &entry)
{
    return location(entry, entry.displayName);
}

QStringList currentFolderCalendarNames()
{
    // Only the resource folder is rescanned and composite entries are dropped, so files in the
    // documents folder never count.
    QList<CatalogueEntry> entries;
    scanResourceFolder(entries);
    QStringList names;
    for (const CatalogueEntry &entry : std::as_const(entries)) {
        if (!entry.isComposite)
            names.append(entry.displayName);
    }
    return names;
}

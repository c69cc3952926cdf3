#include "store/catalogue.h"

#include "platform/clock.h"
#include "platform/progress.h"
#include "platform/support.h"
#include "store/binaryio.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/compositefile.h"
#include "store/definitioncodec.h"
#include "store/permissions.h"
#include "store/stagingfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {
const QString CRLF = QStringLiteral("\r\n");
QList<CatalogueEntry> &entries()
{
    static QList<CatalogueEntry> entries;
    return entries;
}

void append(const CalendarHeader &header, const QString &entryName, const QString &definitionPath,
            bool isComposite)
{
    entries().append(
        {header.displayName, entryName, definitionPath, isComposite, header.stageReached});
}

void scanResourceFolder()
{
    const QString resources = resourceFolder();
    QDirIterator it(resources,
                    QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = info.fileName();
        if (info.isDir()) {
            // An unpack still under way (or abandoned) is no calendar yet.
            if (isStagingFolderName(name))
                continue;
            if (const auto header = probeDefinition(name))
                append(*header, name, QDir(info.filePath()).filePath(DefinitionFileName), false);
        } else if (const auto header = probeComposite(info.filePath())) {
            append(*header, name, info.filePath(), true);
        }
    }
}

void scanDocumentsFolder()
{
    const QString documents = documentsFolder();
    if (documents.isEmpty())
        return;
    QDirIterator it(documents, {QStringLiteral("*.cal")},
                    QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (const auto header = probeComposite(info.filePath()))
            append(*header, info.fileName(), info.filePath(), true);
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

const QList<CatalogueEntry> &catalogue()
{
    return entries();
}

int catalogueCount()
{
    return int(entries().size());
}

void scanCatalogue()
{
    entries().clear();
    scanResourceFolder();
    scanDocumentsFolder();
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

const CatalogueEntry *findCatalogued(const QString &name)
{
    const QString wanted = name.trimmed();
    for (const CatalogueEntry &entry : entries()) {
        if (entry.displayName.trimmed() == wanted)
            return &entry;
    }
    return nullptr;
}

QStringList catalogueLabels()
{
    const QList<CatalogueEntry> &all = entries();
    // Names compare trimmed, as findCatalogued matches them.
    const auto shared = [](const QStringList &labels, const QString &label) {
        return labels.count(label.trimmed()) > 1;
    };
    QStringList names;
    for (const CatalogueEntry &entry : all)
        names.append(entry.displayName.trimmed());
    QStringList labels;
    QStringList keys;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const bool composite = all[i].isComposite;
        labels.append(composite && shared(names, names[i])
                          ? all[i].displayName + QStringLiteral(" (composite file)")
                          : all[i].displayName);
        keys.append(labels.last().trimmed());
    }
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!shared(keys, keys[i]))
            continue;
        labels[i] = all[i].displayName
                    + (all[i].isComposite ? QStringLiteral(" (composite file ")
                                                  : QStringLiteral(" ("))
                    + all[i].entryName + QLatin1Char(')');
    }
    return labels;
}

Outcome openCatalogued(CalendarDocument &document, const QString &name, bool forManagement,
                       Progress *progress)
{
    const CatalogueEntry *entry = findCatalogued(name);
    if (!entry)
        return Outcome().failQuietly();
    return openCatalogued(document, *entry, forManagement, progress);
}

Outcome openCatalogued(CalendarDocument &document, CatalogueEntry entry, bool forManagement,
                       Progress *progress)
{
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
    NullProgress silent;
    return openComposite(document, entry.definitionPath, progress ? *progress : silent);
}

Outcome openComposite(CalendarDocument &document, const QString &path, Progress &progress)
{
    ExpandedComposite expanded = expandComposite(path, entries(), progress);
    if (expanded.calendar)
        document.setCalendar(*expanded.calendar);
    return expanded.outcome;
}

QString locationText(const QString &name)
{
    if (catalogueCount() == 0)
        return QStringLiteral("No calendars yet (you should not see this!).");
    const CatalogueEntry *entry = findCatalogued(name);
    if (!entry)
        return QStringLiteral("Unable to find a match for \"") + name + QStringLiteral("\"...");
    return location(*entry, name);
}

QString locationText(const CatalogueEntry &entry)
{
    return location(entry, entry.displayName);
}

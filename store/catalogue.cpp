#include "store/catalogue.h"

#include "platform/clock.h"
#include "platform/messages.h"
#include "shell/navigation.h"
#include "platform/progress.h"
#include "platform/support.h"
#include "store/binaryio.h"
#include "store/caldef.h"
#include "store/compositefile.h"
#include "store/definitioncodec.h"
#include "store/permissions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {
const QString CRLF = QStringLiteral("\r\n");
// Enough for the calendar header of any real calendar; longer names are read in a second go.
constexpr qint64 TypicalHeaderSize = 1024;
// The longest header: 48 bytes of members and four strings of at most 65535 bytes.
constexpr qint64 MaxHeaderSize = 48 + 4 * (2 + 0xFFFF);

QList<CatalogueEntry> &Entries()
{
    static QList<CatalogueEntry> entries;
    return entries;
}

// Reads a calendar header that starts at the file's current position into header.
bool ReadHeaderFrom(QFile &file, CalendarHeader &header)
{
    const qint64 start = file.pos();
    QByteArray bytes = file.read(TypicalHeaderSize);
    BinaryReader first(bytes);
    ReadHeader(first, header);
    if (!first.Truncated())
        return true;
    if (bytes.size() < TypicalHeaderSize || !file.seek(start))
        return false;
    bytes = file.read(MaxHeaderSize);
    BinaryReader second(bytes);
    ReadHeader(second, header);
    return !second.Truncated();
}

void Append(const QString &entryName, const QString &definitionPath, Flag isComposite)
{
    const CalendarHeader &header = CurrentCalendar().Header;
    Entries().append(
        {header.DisplayName, entryName, definitionPath, isComposite, header.StageReached});
}

void ScanResourceFolder()
{
    const QString resources = ResourceFolder();
    QDirIterator it(resources,
                    QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = info.fileName();
        if (info.isDir()) {
            if (ProbeDefinition(name))
                Append(name, QDir(info.filePath()).filePath(DefinitionFileName), False);
        } else if (ProbeComposite(info.filePath())) {
            Append(name, info.filePath(), True);
        }
    }
}

void ScanDocumentsFolder()
{
    const QString documents = DocumentsFolder();
    if (documents.isEmpty())
        return;
    QDirIterator it(documents, {QStringLiteral("*.cal")},
                    QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (ProbeComposite(info.filePath()))
            Append(info.fileName(), info.filePath(), True);
    }
}
} // namespace

const QList<CatalogueEntry> &Catalogue()
{
    return Entries();
}

int CatalogueCount()
{
    return int(Entries().size());
}

void ScanCatalogue()
{
    Entries().clear();
    ScanResourceFolder();
    ScanDocumentsFolder();
}

bool ProbeComposite(const QString &path)
{
    CalendarHeader &header = CurrentCalendar().Header;
    header.Identification = QStringLiteral("<invalid>");
    header.FormatVersion = 0;
    // Only regular files: opening a pipe (or a link to one) would wait for a writer.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray catalogue = file.read(CompositeHeaderSize);
    if (catalogue.size() < CompositeHeaderSize || !catalogue.startsWith(CompositeMagic))
        return false;
    CalendarHeader read = header;
    if (!ReadHeaderFrom(file, read))
        return false;
    header = read;
    return IsLoadableHeader(header);
}

const CatalogueEntry *FindCatalogued(const QString &name)
{
    const QString wanted = name.trimmed();
    for (const CatalogueEntry &entry : Entries()) {
        if (entry.DisplayName.trimmed() == wanted)
            return &entry;
    }
    return nullptr;
}

bool OpenCatalogued(const QString &name, bool forManagement, Progress *progress)
{
    const CatalogueEntry *entry = FindCatalogued(name);
    if (!entry)
        return false;
    if (entry->IsComposite == False)
        return LoadDefinition(entry->DefinitionPath, entry->EntryName);
    if (forManagement) {
        ShowInformation(QStringLiteral("You cannot access the management options for composite "
                                       "files, you should open the calendar file first.")
                        + CRLF + CRLF
                        + QStringLiteral("The act of opening the composite calendar file will "
                                         "cause it to be 'split' into the normal calendar "
                                         "files, which you may then access as usual.")
                        + CRLF);
        return false;
    }
    NullProgress silent;
    return ExpandComposite(entry->DefinitionPath, progress ? *progress : silent);
}

bool ResumeAtStage()
{
    if (!CheckPermission(Operation::Modify, false) && !CheckPermission(Operation::Print, false)) {
        ShowWarning(QStringLiteral("Unexpected weirdness - the permissions for calendar file allow "
                                   "you to neither modify nor print it! Effectively, you can do "
                                   "nothing with this file...")
                    + CRLF
                    + QStringLiteral("Please contact the person who created this file to let "
                                     "them know of this bizarre situation, and to ask for a "
                                     "version which may be used in some way..."));
        return OpenWindow(WindowRole::Activity);
    }
    switch (CurrentCalendar().Header.StageReached) {
    case 1:
        return OpenWindow(WindowRole::PaperSize);
    case 2:
        return OpenWindow(WindowRole::Designer);
    case 3:
        return OpenWindow(WindowRole::Association);
    case 4: {
        qint16 &year = CurrentCalendar().Grid.Year;
        const int currentYear = Now().date().year();
        if (year != currentYear
            && AskYesNo(
                QStringLiteral("This calendar is currently set for the year %1.").arg(year) + CRLF
                    + QStringLiteral("Would you like to update this to %1?").arg(currentYear),
                MessageReply::Yes))
            year = qint16(currentYear);
        return OpenWindow(WindowRole::PrintStep);
    }
    default:
        return false;
    }
}

void ShowLocation(const QString &name)
{
    if (CatalogueCount() == 0) {
        ShowInformation(QStringLiteral("No calendars yet (you should not see this!)."));
        return;
    }
    const CatalogueEntry *entry = FindCatalogued(name);
    if (!entry) {
        ShowInformation(QStringLiteral("Unable to find a match for \"") + name
                        + QStringLiteral("\"..."));
    } else if (entry->IsComposite == False) {
        ShowInformation(QStringLiteral("The calendar:") + CRLF + QLatin1Char('\t') + name + CRLF
                        + QStringLiteral(" is located at:") + CRLF + QLatin1Char('\t')
                        + QDir(ResourceFolder()).filePath(entry->EntryName));
    } else {
        ShowInformation(QStringLiteral("The composite calendar:") + CRLF + QLatin1Char('\t') + name
                        + CRLF + QStringLiteral(" is located at: ") + CRLF + QLatin1Char('\t')
                        + entry->DefinitionPath + CRLF
                        + QStringLiteral(" and will be split into a normal calendar") + CRLF
                        + QStringLiteral(" definition when it is first opened."));
    }
}

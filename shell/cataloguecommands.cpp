// "ombrel list", "ombrel pack" and "ombrel unpack": the catalogue and composite files without
// windows. Boxes are printed by the console message seam; questions take their defaults.

#include "shell/commandline.h"
#include "platform/messages.h"
#include "platform/progress.h"
#include "platform/support.h"
#include "store/caldef.h"
#include "store/catalogue.h"
#include "store/compositefile.h"
#include "store/permissions.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString Kind(const CatalogueEntry &entry)
{
    return entry.IsComposite == True ? QStringLiteral("composite") : QStringLiteral("folder");
}

QString Table(const QList<CatalogueEntry> &entries)
{
    const QStringList headings = {QStringLiteral("NAME"), QStringLiteral("STAGE"),
                                  QStringLiteral("KIND"), QStringLiteral("PATH")};
    QList<QStringList> rows = {headings};
    for (const CatalogueEntry &entry : entries)
        rows.append({entry.DisplayName, QString::number(entry.StageReached), Kind(entry),
                     entry.DefinitionPath});
    QList<qsizetype> widths(headings.size(), 0);
    for (const QStringList &row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = qMax(widths[column], row[column].size());
    }
    QStringList lines;
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype column = 0; column + 1 < row.size(); ++column)
            line += row[column].leftJustified(widths[column]) + QStringLiteral("  ");
        lines.append(line + row.last());
    }
    return lines.join(QLatin1Char('\n'));
}

QString Json(const QList<CatalogueEntry> &entries)
{
    QJsonArray array;
    for (const CatalogueEntry &entry : entries)
        array.append(QJsonObject{{QStringLiteral("name"), entry.DisplayName},
                                 {QStringLiteral("stage"), entry.StageReached},
                                 {QStringLiteral("composite"), entry.IsComposite == True},
                                 {QStringLiteral("path"), entry.DefinitionPath}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)).trimmed();
}

int Usage(const char *usage)
{
    PrintError(QStringLiteral("Usage: ombrel ") + QLatin1String(usage));
    return 2;
}

int List(const QStringList &arguments)
{
    const bool json = arguments == QStringList{QStringLiteral("--json")};
    if (!json && !arguments.isEmpty())
        return Usage("list [--json]");
    InitialiseResourceFolder();
    ScanCatalogue();
    PrintOut(json ? Json(Catalogue()) : Table(Catalogue()));
    return 0;
}

int Pack(const QStringList &arguments)
{
    if (arguments.size() != 2)
        return Usage("pack NAME FILE.cal");
    const QString name = arguments[0];
    const QString target = QFileInfo(arguments[1]).absoluteFilePath();
    // The windows ask before replacing a file and default to No; so does the command line,
    // which keeps it from writing over anything, a calendar's own files included.
    if (QFileInfo::exists(target)) {
        PrintError(QStringLiteral("ombrel: \"") + target
                   + QStringLiteral("\" exists already; nothing was written."));
        return 1;
    }
    InitialiseResourceFolder();
    ScanCatalogue();
    if (!FindCatalogued(name)) {
        PrintError(QStringLiteral("ombrel: no calendar is named \"") + name.trimmed()
                   + QStringLiteral("\"."));
        return 1;
    }
    // Packing is a management task: the calendar's opening message is not shown.
    ManagingCalendar = True;
    const bool opened = OpenCatalogued(name, true);
    ManagingCalendar = False;
    if (!opened)
        return 1;
    ShowEmbeddedMessage(CurrentCalendar().Texts.ExportMessage);
    if (!CheckPermission(Operation::Export, true)) {
        ShowWarning(QStringLiteral("This calendar cannot be exported."));
        return 1;
    }
    NullProgress progress;
    return WriteComposite(target, progress) ? 0 : 1;
}

int Unpack(const QStringList &arguments)
{
    if (arguments.size() != 1)
        return Usage("unpack FILE.cal");
    InitialiseResourceFolder();
    // The catalogue tells which folder calendars the unpacked name must not clash with.
    ScanCatalogue();
    NullProgress progress;
    if (!ExpandComposite(QFileInfo(arguments[0]).absoluteFilePath(), progress))
        return 1;
    PrintOut(CalendarFolderPath(CurrentCalendar().Header.FolderName));
    return 0;
}
} // namespace

OMBREL_COMMAND("list", "[--json]",
               "Lists the calendars in scan order: name, stage, kind (folder or composite), "
               "path.",
               List);
OMBREL_COMMAND("pack", "NAME FILE.cal",
               "Writes the named calendar as a new composite file (never over an existing "
               "file).",
               Pack);
OMBREL_COMMAND("unpack", "FILE.cal",
               "Unpacks a composite file into a new calendar and prints its folder.", Unpack);

// "ombrel list", "ombrel pack" and "ombrel unpack": the catalogue and composite files without
// windows. Boxes are printed by the console message seam; questions take their defaults.

#include "platform/messages.h"
#include "platform/support.h"
#include "shell/commandline.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/catalogue.h"
#include "store/compositejob.h"
#include "store/permissions.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The KIND column of the table; the JSON form gives the same fact as the boolean "composite"
// instead.
QString kind(const CatalogueEntry &entry)
{
    return entry.isComposite ? QStringLiteral("composite") : QStringLiteral("folder");
}

// The headings are the first row, so each column is as wide as its longest cell, headings
// included. For example, with names "Home" and "Garden" the NAME column is 6 wide, so "Home" is
// padded to "Home  " and then followed by the two-space gap.
QString table(const QList<CatalogueEntry> &entries)
{
    const QStringList headings = {QStringLiteral("NAME"), QStringLiteral("STAGE"),
                                  QStringLiteral("KIND"), QStringLiteral("PATH")};
    QList<QStringList> rows = {headings};
    for (const CatalogueEntry &entry : entries)
        // Escaped before the columns are measured.
        rows.append({withControlsEscaped(entry.displayName),
                     QString::number(qint16(entry.header.stageReached)), kind(entry),
                     withControlsEscaped(entry.definitionPath)});
    // There is one width per heading, and every row has the same four cells, so indexing by column
    // stays in range.
    QList<qsizetype> widths(headings.size(), 0);
    for (const QStringList &row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = qMax(widths[column], row[column].size());
    }
    QStringList lines;
    for (const QStringList &row : rows) {
        QString line;
        // Only the columns before the last are padded, so no line ends in spaces.
        for (qsizetype column = 0; column + 1 < row.size(); ++column)
            line += row[column].leftJustified(widths[column]) + QStringLiteral("  ");
        lines.append(line + row.last());
    }
    return lines.join(QLatin1Char('\n'));
}

// Names and paths are not escaped here as they are in the table, because the JSON writer escapes
// control characters itself. trimmed() drops the newline that the indented form ends with.
QString asJson(const QList<CatalogueEntry> &entries)
{
    QJsonArray array;
    for (const CatalogueEntry &entry : entries)
        array.append(QJsonObject{{QStringLiteral("name"), entry.displayName},
                                 {QStringLiteral("stage"), qint16(entry.header.stageReached)},
                                 {QStringLiteral("composite"), entry.isComposite},
                                 {QStringLiteral("path"), entry.definitionPath}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)).trimmed();
}

// Always exits 0. An empty catalogue prints only the heading line, or "[]" with --json.
int list(const CommandArguments &arguments)
{
    const bool json = arguments.isSet(QStringLiteral("--json"));
    const Catalogue catalogue = Catalogue::scan();
    printOut(json ? asJson(catalogue.entries()) : table(catalogue.entries()));
    return 0;
}

// The syntax row allows exactly two words, so words[0] and words[1] are there. The target is made
// absolute, so the existence check and the job use the same path whatever the current folder.
int pack(const CommandArguments &arguments)
{
    const QString name = arguments.words[0];
    const QString target = QFileInfo(arguments.words[1]).absoluteFilePath();
    // The windows ask before replacing a file and default to No; so does the command line,
    // which keeps it from writing over anything, a calendar's own files included.
    if (QFileInfo::exists(target)) {
        printError(QStringLiteral("ombrel: \"") + target
                   + QStringLiteral("\" exists already; nothing was written."));
        return 1;
    }
    initialiseResourceFolder();
    const Catalogue catalogue = Catalogue::scan();
    // findNamedCalendar has already told standard error why it found nothing.
    if (!findNamedCalendar(catalogue, name))
        return 1;
    // Packing is a management task: the calendar's opening message is not shown.
    CalendarDocument document;
    const bool opened = showOutcome(openCatalogued(document, catalogue, name, true));
    if (!opened)
        return 1;
    const Calendar &calendar = document.calendar();
    // The calendar's export message and the creator's notice are shown before the permission
    // check, so they appear even when the export is then refused.
    if (const auto message = embeddedMessage(calendar.texts.exportMessage))
        showMessage(*message);
    if (const auto notice = creatorNotice(calendar, Operation::Export))
        showMessage(*notice);
    if (!checkPermission(calendar, Operation::Export)) {
        showWarning(QStringLiteral("This calendar cannot be exported."));
        return 1;
    }
    // CompositeTarget::New goes with the existence check above: the job only ever writes a file
    // that did not exist.
    PackJob job(calendar, document.folderPath(), target, CompositeTarget::New);
    return showOutcome(job.run()) ? 0 : 1;
}

// The new calendar's folder is printed on standard output alone, so a script can capture it. A run
// that reports success but yields no calendar still exits 1.
int unpack(const CommandArguments &arguments)
{
    initialiseResourceFolder();
    UnpackJob job(QFileInfo(arguments.words[0]).absoluteFilePath(), currentFolderCalendarNames,
                  CompositeSource::Keep);
    if (!showOutcome(job.run()) || !job.calendar())
        return 1;
    printOut(calendarFolderPath(job.calendar()->header.folderName));
    return 0;
}
} // namespace

// Each syntax is {fewest words, most words, options}: list takes no words and only --json, pack
// two words, unpack one.
QList<Command> catalogueCommands()
{
    return {
        {"list",
         "[--json]",
         "Lists the calendars in scan order: name, stage, kind (folder or composite), "
         "path.",
         {0, 0, {{QStringLiteral("--json")}}},
         list},
        {"pack",
         "NAME FILE.cal",
         "Writes the named calendar as a new composite file (never over an existing "
         "file).",
         {2, 2, {}},
         pack},
        {"unpack",
         "FILE.cal",
         "Unpacks a composite file into a new calendar and prints its folder; the file "
         "stays where it is.",
         {1, 1, {}},
         unpack},
    };
}

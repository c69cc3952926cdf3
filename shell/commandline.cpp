/*
 * Decides between opening a file in the windows and running a command, and dispatches commands.
 * fileToOpen and isCommandLine make that choice. runCommandLine finds the Command by name in the
 * joined tables of the three command files and parses its arguments. Only when they are valid does
 * it set up cleanup on signals, the resource folder and the removal of abandoned staging folders
 * and temporary files, and then run the command. All output goes through write, which escapes
 * control characters and flushes each message. findNamedCalendar turns a name into one catalogue
 * entry and refuses a name that several calendars share.
 */
#include "shell/commandline.h"

#include "platform/leftovers.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "shell/calendaroptions.h"
#include "store/catalogue.h"
#include "store/stagingfolder.h"

#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cstdio>

namespace {
// The order of this concatenation is the order --help lists the commands in.
QList<Command> commands()
{
    return catalogueCommands() + printCommands() + documentCommands();
}

// Controls are escaped, the text is converted to the local 8-bit encoding and ends with a newline.
// The flush keeps standard output and standard error in the order they were written.
void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = withControlsEscaped(text).toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Where a calendar lies: what names it when its name does not.
QString calendarLocation(const CatalogueEntry &entry)
{
    // A folder calendar is named by the folder holding its definition file, a composite by the
    // file itself.
    return entry.isComposite ? entry.definitionPath : QFileInfo(entry.definitionPath).path();
}

// Help that was asked for goes to standard output and exits 0. After an unknown command it goes to
// standard error and exits 2.
int showUsage(FILE *stream)
{
    QString text = QStringLiteral("Usage: ombrel [COMMAND [ARGUMENTS] | FILE.cal]\n\n"
                                  "Without a command Ombrel starts its windows; given a composite "
                                  "calendar file, it opens it there.\n\nCommands:\n");
    for (const Command &command : commands()) {
        text += QStringLiteral("  ombrel %1 %2\n      %3\n")
                    .arg(QLatin1String(command.name), QLatin1String(command.usage),
                         QLatin1String(command.summary));
    }
    text += QStringLiteral("  ombrel --help\n      Shows this text.\n\n"
                           "Exit codes: 0 done; 1 failed or refused, nothing done (a missing or "
                           "unreadable picture without --keep-going); 2 wrong arguments, nothing "
                           "done; 3 done, but a picture file was damaged and drawn only as far as "
                           "it could be read; 129, 130, 143 stopped by SIGHUP, SIGINT, SIGTERM "
                           "(its temporary files removed).");
    // The keys only where they were asked for, not after a mistyped command.
    if (stream == stdout)
        text += QStringLiteral("\n\n") + calendarOptionsHelp();
    write(stream, text);
    return stream == stdout ? 0 : 2;
}
} // namespace

bool isCommandLine(const QStringList &arguments)
{
    return arguments.size() > 1 && fileToOpen(arguments).isEmpty();
}

// Only a single argument after the program name can be a file. Options, "help" and command names
// are excluded first, so a file named "list" in the current folder still runs the command. A name
// ending in ".cal" need not exist; the windows are left to report it.
QString fileToOpen(const QStringList &arguments)
{
    if (arguments.size() != 2)
        return QString();
    const QString argument = arguments.at(1);
    if (argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("help"))
        return QString();
    for (const Command &command : commands()) {
        if (argument == QLatin1String(command.name))
            return QString();
    }
    const bool isFile = QFileInfo(argument).isFile()
                        || argument.endsWith(QLatin1String(".cal"), Qt::CaseInsensitive);
    return isFile ? argument : QString();
}

// arguments[0] is the program, and the command's own arguments start at index 2. Parsing comes
// before any cleanup, so wrong arguments leave everything untouched.
int runCommandLine(const QStringList &arguments)
{
    const QString name = arguments.value(1);
    if (name == QLatin1String("--help") || name == QLatin1String("-h")
        || name == QLatin1String("help"))
        return showUsage(stdout);
    for (const Command &command : commands()) {
        if (name != QLatin1String(command.name))
            continue;
        const ParsedArguments parsed = parseCommandArguments(arguments.mid(2), command.syntax);
        // Nothing is done: no file written, no job sent.
        if (!parsed.isValid())
            return refuseArguments(command.name, parsed.error);
        // The signal handlers come first, so temporary files made by the steps below and by the
        // command can be removed if it is stopped.
        removeLeftoversOnSignals();
        initialiseResourceFolder();
        removeAbandonedStagingFolders(resourceFolder());
        removeAbandonedTemporaryFiles();
        return command.run(parsed.arguments);
    }
    // The trailing "\n" plus the newline that write adds leaves a blank line before the usage.
    printError(QStringLiteral("ombrel: unknown command \"") + name + QStringLiteral("\"\n"));
    return showUsage(stderr);
}

// With an empty error (only the word count was wrong) just the usage is printed. Always returns 2.
int refuseArguments(const char *commandName, const QString &error)
{
    if (!error.isEmpty())
        printError(QStringLiteral("ombrel: ") + error);
    for (const Command &command : commands()) {
        if (qstrcmp(command.name, commandName) == 0)
            printError(QStringLiteral("Usage: ombrel ") + QLatin1String(command.name)
                       + QLatin1Char(' ') + QLatin1String(command.usage));
    }
    return 2;
}

void printOut(const QString &text)
{
    write(stdout, text);
}

void printError(const QString &text)
{
    write(stderr, text);
}

// For example, if a folder calendar and a composite share the name, the folder calendar is
// returned. If two folder calendars share it, standard error lists both locations and nullptr is
// returned. findAt is tried only when no calendar has the name.
const CatalogueEntry *findNamedCalendar(const Catalogue &catalogue, const QString &name)
{
    QList<const CatalogueEntry *> named = catalogue.findAll(name);
    // A composite file of the name of a folder calendar is most often that calendar packed or
    // not yet unpacked: the folder calendar is the one meant.
    if (std::any_of(named.cbegin(), named.cend(),
                    [](const auto *entry) { return !entry->isComposite; }))
        named.removeIf([](const CatalogueEntry *entry) { return entry->isComposite; });
    if (named.size() == 1)
        return named.first();
    if (named.size() > 1) {
        // Taking the first would print or change a calendar the user may not have meant.
        QString text = QStringLiteral("ombrel: %1 calendars are named \"%2\"; name one by its "
                                      "folder:")
                           .arg(named.size())
                           .arg(name.trimmed());
        // Sorted, so the list does not follow the catalogue's scan order. Each location is printed
        // on its own line after two spaces.
        QStringList locations;
        for (const CatalogueEntry *entry : named)
            locations.append(calendarLocation(*entry));
        locations.sort();
        printError(text + QStringLiteral("\n  ") + locations.join(QStringLiteral("\n  ")));
        return nullptr;
    }
    if (const CatalogueEntry *entry = catalogue.findAt(name))
        return entry;
    printError(QStringLiteral("ombrel: no calendar is named \"") + name.trimmed()
               + QStringLiteral("\"."));
    return nullptr;
}

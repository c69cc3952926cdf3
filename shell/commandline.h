#pragma once

#include "shell/commandarguments.h"

#include <QStringList>

class Catalogue;
struct CatalogueEntry;

// The command-line commands ("ombrel list", "ombrel pack", ...); messages that windows would
// show in a box are printed instead.

// A command's options are its syntax's table: a new option is one more row there, read by the
// command's run through CommandArguments::isSet / value / number.
struct Command {
    const char *name;
    const char *usage;   // arguments after the name, for --help and after a mistake
    const char *summary; // one line for --help
    CommandSyntax syntax;
    int (*run)(const CommandArguments &arguments); // the exit code
};

// The commands of each file: list, pack and unpack; render and print; show and set.
QList<Command> catalogueCommands();
QList<Command> printCommands();
QList<Command> documentCommands();

// True when the arguments name a command (or --help) rather than starting the windows.
bool isCommandLine(const QStringList &arguments);
// The file to open in the windows when the only argument names one (what a file manager
// passes) rather than a command: an existing file, or any name ending in ".cal". Empty
// otherwise.
QString fileToOpen(const QStringList &arguments);
// Runs the command named by arguments[1]; the process exit code.
int runCommandLine(const QStringList &arguments);

// A value the command's table could not check (a month list, a quality) refused as the table
// refuses: the error and the command's usage on standard error; the exit code (2).
int refuseArguments(const char *commandName, const QString &error);

// Prints to standard output / standard error.
void printOut(const QString &text);
void printError(const QString &text);

// The catalogue's calendar of that name (trimmed, as Catalogue::find; a folder calendar before
// a composite file of its name), or else at that folder or path (Catalogue::findAt); nullptr,
// with standard error told why, when there is none or when several calendars have the name.
const CatalogueEntry *findNamedCalendar(const Catalogue &catalogue, const QString &name);

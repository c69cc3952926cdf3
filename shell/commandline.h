#pragma once

#include <QStringList>

// The command-line commands ("ombrel list", "ombrel pack", ...). Each command's file registers
// it with OMBREL_COMMAND; messages that windows would show in a box are printed instead.

struct Command {
    const char *name;
    const char *usage;                        // arguments after the name, for --help
    const char *summary;                      // one line for --help
    int (*run)(const QStringList &arguments); // arguments after the name; the exit code
};

// Registers a command at start-up (used through OMBREL_COMMAND).
bool RegisterCommand(const Command &command);

#define OMBREL_COMMAND(name, usage, summary, function)                                             \
    static const bool registered_##function = RegisterCommand({name, usage, summary, function})

// True when the arguments name a command (or --help) rather than starting the windows.
bool IsCommandLine(const QStringList &arguments);
// Runs the command named by arguments[1]; the process exit code.
int RunCommandLine(const QStringList &arguments);

// Prints to standard output / standard error.
void PrintOut(const QString &text);
void PrintError(const QString &text);

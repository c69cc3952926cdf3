#pragma once

class SingleInstance;

#include <QString>

#include <functional>

// Start-up and the orderly exit.
namespace Initialise {
// Message boxes, system dialogs and the help window on the screen instead of the console.
void installWindowLayer();

// The start-up sequence: fixes and creates the resource folder, then runs loadLanguages and
// openHome (false when the home window could not be opened) with the start-up error report
// armed. False when a step failed (the report has been shown and the program is ending).
bool main(const std::function<void()> &loadLanguages, const std::function<bool()> &openHome);

// The program with its windows, in the running QApplication: the window layer, the start-up
// sequence up to the home window (then the composite file, when one was given), then the event
// loop. afterStart, when given, runs once the home window is up (the start-up benchmark ends the
// program there); files handed over to the instance are opened as they come. Returns the exit
// code.
int runWindows(const std::function<void()> &afterStart = {}, const QString &file = {},
               SingleInstance *instance = nullptr);

// The last-resort report of a failed start-up step; ends the program when closed.
void reportStartupError(const QString &description, int code, const QString &source);
QString startupErrorText(const QString &description, int code, int systemError,
                         const QString &source);
} // namespace Initialise

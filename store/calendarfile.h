#pragma once

#include "platform/outcome.h"
#include "store/calendar.h"

#include <QString>

class QFile;

#include <optional>

// Where calendars lie and how "caldef.dat" is read and written; no state of its own.

inline const QString DefinitionFileName = QStringLiteral("caldef.dat");

// Path of a calendar folder inside the resource folder.
QString calendarFolderPath(const QString &folderName);

// The folder name for a calendar being created, copied or unpacked: hexadecimal day number
// (days since 1899-12-30) followed by the hexadecimal fraction of the day x 15000, rounded.
// Steps on past the names of folders that already exist in the resource folder.
QString newFolderName();

// Reads a calendar header that starts at the file's current position; false when the file ends
// inside it.
bool readHeaderAt(QFile &file, CalendarHeader &header);

// The header of "caldef.dat" in that folder of the resource folder, when it is a definition
// this program can load.
std::optional<CalendarHeader> probeDefinition(const QString &folderName);

// Writes the calendar to "caldef.dat" in its folder (header.folderName), atomically, stamping
// the header as this program writes it. On failure the outcome holds the message and the old
// file is as it was.
Outcome writeDefinition(Calendar &calendar);

// A definition read from a file: the calendar when the whole of it could be read.
struct ReadDefinition {
    std::optional<Calendar> calendar;
    Outcome outcome;
};

// Reads the whole definition at definitionPath into a fresh calendar. folderName is the folder
// the catalogue found it in (used in messages).
ReadDefinition readDefinition(const QString &definitionPath, const QString &folderName);

#pragma once

#include "platform/outcome.h"
#include "store/calendar.h"

#include <QString>

class QFile;

#include <optional>

// Where calendars lie and how "caldef.dat" is read and written; no state of its own.

inline const QString DefinitionFileName = QStringLiteral("caldef.dat");

// The file name of a stored picture in its calendar's folder: "img_", the two-digit number of
// its slot counted from 1 (img_01 for PictureObject::months[0]), "." and its extension.
QString pictureFileName(int slot, const QString &extension);

// Path of a calendar folder inside the resource folder.
QString calendarFolderPath(const QString &folderName);

// The folder name for a calendar being created, copied or unpacked: hexadecimal day number
// (days since 1899-12-30) followed by the hexadecimal fraction of the day x 15000, rounded.
// Creates that folder in the resource folder, stepping on past names whose folder exists
// already; the creation fails when the folder exists, so two programs asking at once never
// get the same folder. When the folder cannot be created the name is returned all the same
// (the save that follows reports why).
QString newFolderName();
// The same name, without the folder being made: the first name of now that no folder has at
// this moment, for a folder that will be moved into place whole.
QString unusedFolderName();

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
// The same, into "caldef.dat" in folderPath (a folder filled before it takes the name of the
// calendar's folder).
Outcome writeDefinitionInto(Calendar &calendar, const QString &folderPath);

// A definition read from a file: the calendar when the whole of it could be read.
struct ReadDefinition {
    std::optional<Calendar> calendar;
    Outcome outcome;
};

// Reads the whole definition at definitionPath into a fresh calendar. folderName is the folder
// the catalogue found it in (used in messages).
ReadDefinition readDefinition(const QString &definitionPath, const QString &folderName);

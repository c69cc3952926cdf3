#pragma once

#include "store/pagesetup.h"
#include "store/records.h"

#include <QString>

// The current calendar: one set of records for the whole run, which every window edits in
// place and saves at once after each change.
CalendarDefinition &currentCalendar();
// The paper step's working values beside the records.
PageSetup &currentPage();

// -1 while the management window is open: loads then do not show the calendar's LoadMessage.
inline Flag managingCalendar = False;

inline const QString DefinitionFileName = QStringLiteral("caldef.dat");

// Writes the current records to "caldef.dat" in the folder FolderName of the resource folder,
// atomically. A non-empty newFolderName first becomes FolderName and that folder is created.
// Errors are shown to the user and leave the old file as it was; the result tells whether
// the file was written.
bool saveDefinition(const QString &newFolderName);

// Sets StageReached and saves in place.
bool saveWithStage(qint16 stage);

// Reads the file at definitionPath into the current records. folderName is the folder in which
// the catalogue found it; a header naming another folder is repaired (with a message) and
// saved. Shows the calendar's LoadMessage unless the management window is open.
// True when a calendar was loaded; every failure has been shown to the user.
bool loadDefinition(const QString &definitionPath, const QString &folderName);

// Reads only the header of "caldef.dat" in that folder of the resource folder into the current
// header; true when it is a definition this program can load. Shows nothing.
bool probeDefinition(const QString &folderName);

// The folder name for a calendar being created, copied or unpacked: hexadecimal day number
// (days since 1899-12-30) followed by the hexadecimal fraction of the day x 15000, rounded.
// Steps on past the names of folders that already exist in the resource folder.
QString newFolderName();

// Copies the header's page members into the paper step's working values (currentPage()).
void copyPageValues(const CalendarHeader &header);

// Path of a calendar folder inside the resource folder.
QString calendarFolderPath(const QString &folderName);

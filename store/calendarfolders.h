#pragma once

#include <QString>

// Renaming, copying and deleting whole calendars, for the management window. Each works on
// the current calendar and leaves the catalogue to the caller.

// True when a catalogued calendar has this name, both trimmed, ignoring letter case.
bool isNameCatalogued(const QString &name);

// Gives the current calendar a new display name and saves it in place. False when the save
// failed (the save has shown why); the records then keep the old name.
bool renameCurrentCalendar(const QString &newName);

// Saves the current calendar under a new display name in a new folder, then copies every other
// plain file of its folder (pictures, a kept composite file) beside it; the copy keeps the
// creator, permissions, password and messages. The copy becomes the current calendar once its
// definition is saved. False on failure: error holds the system's description, or is empty
// when the save failed and has shown why (the records then describe the source again).
bool copyCurrentCalendar(const QString &newName, QString &error);

// Deletes every plain file in the calendar folder, then the folder. Files deleted before an
// error stay deleted; a sub-folder makes the folder's removal fail. False with error set.
bool deleteCalendarFolder(const QString &folderName, QString &error);

// Rescans the catalogue and loads the calendar folder of that name; false when it is not
// catalogued or fails to load (the load has shown why).
// folderName is taken by value: the rescan overwrites the current header.
bool reopenFolderCalendar(QString folderName);

// Rescans the catalogue and loads its last calendar folder, never unpacking a composite file
// on the user's behalf; false when there is none or it fails to load.
bool reopenLastFolderCalendar();

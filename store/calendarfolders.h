#pragma once

#include "platform/outcome.h"
#include "store/catalogue.h"

#include <QList>
#include <QString>

class CalendarDocument;

// Renaming, copying and deleting whole calendars, for the management window. Each works on
// the document it is given and leaves the catalogue to the caller.

// True when a calendar of entries has this name, both trimmed, ignoring letter case.
bool isNameCatalogued(const QList<CatalogueEntry> &entries, const QString &name);

// Gives the document's calendar a new display name and saves it in place. When the save fails
// the outcome says why and the records keep the old name.
Outcome renameCalendar(CalendarDocument &document, const QString &newName);

// Saves the document's calendar under a new display name in a new folder, then copies every
// other plain file of its folder (pictures, a kept composite file) beside it; the copy keeps
// the creator, permissions, password and messages. The copy is the document's calendar once
// its definition is saved; when that save fails the records describe the source again.
Outcome copyCalendar(CalendarDocument &document, const QString &newName);

// Deletes every plain file in the calendar folder, then the folder. Files deleted before an
// error stay deleted; a sub-folder makes the folder's removal fail.
Outcome deleteCalendarFolder(const QString &folderName);

// Rescans the catalogue and loads the calendar folder of that name into the document, without
// its load message; failed when it is not catalogued (quietly) or fails to load.
Outcome reopenFolderCalendar(CalendarDocument &document, const QString &folderName);

// Rescans the catalogue and loads its last calendar folder into the document, without its load
// message and never unpacking a composite file on the user's behalf; failed when there is
// none (quietly) or it fails to load.
Outcome reopenLastFolderCalendar(CalendarDocument &document);

#pragma once

#include "platform/outcome.h"
#include "store/calendar.h"

#include <QList>
#include <QString>

#include <optional>

class CalendarDocument;
class Progress;

// The calendars the user can open: every calendar folder in the resource folder, every
// composite file in it (any file name), and every "*.cal" file directly in the documents
// folder, in the order the file system lists them.
struct CatalogueEntry {
    QString displayName;    // as read from the calendar's header
    QString entryName;      // folder name, or the composite file's name with its extension
    QString definitionPath; // the folder's "caldef.dat", or the composite file
    bool isComposite = false;
    Stage stageReached = Stage::New; // from the same header
    bool operator==(const CatalogueEntry &) const = default;
};

// The catalogue as last scanned; names need not be unique.
const QList<CatalogueEntry> &catalogue();
int catalogueCount();

// Rebuilds the catalogue from the disk. Reads only headers, into the entries.
void scanCatalogue();

// The embedded header of a composite file, when it is loadable; a file too short for both
// headers never counts as one.
std::optional<CalendarHeader> probeComposite(const QString &path);

// The first entry, in catalogue order, whose display name equals name once both are trimmed
// (case-sensitive); nullptr when none does.
const CatalogueEntry *findCatalogued(const QString &name);

// What the open list shows for each entry, in catalogue order: the display name; where several
// entries share it, a composite file adds " (composite file)", and where that still does not
// tell them apart, each adds its folder or file name as well.
QStringList catalogueLabels();

// Opens the named calendar in the document: loads a folder calendar, or unpacks a composite
// file (showing its steps on progress when given). For management a composite file is
// refused with a message, and a folder calendar opens without its load message. Failed, with
// every reason, when nothing was opened (quietly when no calendar has that name).
Outcome openCatalogued(CalendarDocument &document, const QString &name, bool forManagement,
                       Progress *progress = nullptr);
// Unpacks the composite file at path into a new calendar folder and opens that in the
// document (the catalogue as last scanned tells which names are taken); failed, with every
// reason, when the file is not a composite file or could not be unpacked.
Outcome openComposite(CalendarDocument &document, const QString &path, Progress &progress);
// The same for one entry of the catalogue (a copy: opening may rescan it).
Outcome openCatalogued(CalendarDocument &document, CatalogueEntry entry, bool forManagement,
                       Progress *progress = nullptr);

// What the user is told about where the named calendar, or the entry, lies.
QString locationText(const QString &name);
QString locationText(const CatalogueEntry &entry);

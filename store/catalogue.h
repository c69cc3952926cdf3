#pragma once

#include "platform/outcome.h"
#include "store/calendar.h"

#include <QList>
#include <QString>

#include <optional>

class CalendarDocument;

// One calendar the user can open, as its header was read by the last scan.
struct CatalogueEntry {
    QString displayName;    // the header's, as listed
    QString entryName;      // folder name, or the composite file's name with its extension
    QString definitionPath; // the folder's "caldef.dat", or the composite file
    bool isComposite = false;
    CalendarHeader header; // the calendar's header (never the calendar being edited)
    bool operator==(const CatalogueEntry &) const = default;
};

// The calendars the user can open: every calendar folder in the resource folder, every
// composite file in it (any file name), and every "*.cal" file directly in the documents
// folder, in the order the file system lists them. A value: each scan makes a new one, and
// whoever lists or opens calendars holds the one it scanned. Names need not be unique.
class Catalogue
{
public:
    // Reads the disk: only headers, into the entries.
    static Catalogue scan();

    const QList<CatalogueEntry> &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // The first entry whose display name equals name once both are trimmed (case-sensitive);
    // nullptr when none does.
    const CatalogueEntry *find(const QString &name) const;

    // What the open list shows for each entry, in catalogue order: the display name; where
    // several entries share it, a composite file adds " (composite file)", and where that still
    // does not tell them apart, each adds its folder or file name as well.
    QStringList labels() const;

    // What the user is told about where the named calendar lies.
    QString locationText(const QString &name) const;

    // Every entry whose display name equals name once both are trimmed (case-sensitive), in
    // catalogue order.
    QList<const CatalogueEntry *> findAll(const QString &name) const;

    // The entry whose folder (or composite file) is at location: a folder or file name as the
    // catalogue lists it, or a path to the calendar's folder, its "caldef.dat" or the composite
    // file; nullptr when none is.
    const CatalogueEntry *findAt(const QString &location) const;

private:
    QList<CatalogueEntry> m_entries;
};

// Opens the named calendar of the catalogue in the document: loads a folder calendar, or
// unpacks a composite file in the calling thread (the windows unpack as a job, UnpackJob). For
// management a composite file is refused with a message, and a folder calendar opens without
// its load message. Failed, with every reason, when nothing was opened (quietly when no
// calendar has that name).
Outcome openCatalogued(CalendarDocument &document, const Catalogue &catalogue, const QString &name,
                       bool forManagement);
// The same for one entry (a copy: the catalogue it came from may be replaced while it opens).
Outcome openCatalogued(CalendarDocument &document, CatalogueEntry entry, bool forManagement);

// What the user is told about where the entry lies.
QString locationText(const CatalogueEntry &entry);

// The display names of the folder calendars as they are on the disk now: the names an
// unpacked composite file must not take (a TakenNames for expandComposite and UnpackJob).
QStringList currentFolderCalendarNames();

#pragma once

#include "platform/outcome.h"
#include "store/calendar.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class Progress;

// A composite file (".cal") packs one calendar into a single file: the 254-byte catalogue
// below, the calendar's "caldef.dat" byte for byte from byte 254, then each month's picture
// bytes in month order. Positions in the catalogue are 1-based: p means byte offset p - 1.

inline const QByteArray CompositeMagic = QByteArrayLiteral("KZCF");
constexpr int CompositeHeaderSize = 254;
constexpr int CompositeNameSize = 12;
inline const QString CompositeCopyName = QStringLiteral("composite.file");

struct CompositeImage {
    QString name;      // picture file name, at most 12 characters; empty when none
    qint32 offset = 0; // 1-based file position of the bytes; 0 when none
    qint32 length = 0; // bytes; 0 when none
    bool operator==(const CompositeImage &) const = default;
};

struct CompositeHeader {
    QByteArray magic = CompositeMagic;
    qint16 compositeVersion = 1;
    qint32 definitionOffset = 0; // 1-based; 255 in every written file
    qint32 definitionLength = 0;
    std::array<CompositeImage, PictureSlots> images; // one a picture slot, January first
    bool operator==(const CompositeHeader &) const = default;
};

// Exactly CompositeHeaderSize bytes; names are Windows-1252, cut to 12 and padded with spaces.
QByteArray encodeCompositeHeader(const CompositeHeader &header);
// Reads the first CompositeHeaderSize bytes; names come back without their padding.
// False when there are fewer bytes than that.
bool decodeCompositeHeader(const QByteArray &bytes, CompositeHeader &header);

// How a composite file's target is written: Replace puts a new file in place of any file
// there once the new one is complete (the user agreed to replace it); New fails when a file
// has the name by the time the new one is complete, and leaves that file alone.
enum class CompositeTarget { Replace, New };

// Writes the calendar (its "caldef.dat" and month pictures, from calendarFolder) as a composite
// file at targetPath. Shows its steps on progress (0 to PictureSlots + 3) and stops at the next
// one once progress is cancelled, failing quietly; the outcome holds the success message or the
// failure. A failure leaves any file at targetPath as it was, and no temporary file.
Outcome writeComposite(const Calendar &calendar, const QString &calendarFolder,
                       const QString &targetPath, Progress &progress,
                       CompositeTarget target = CompositeTarget::Replace);

// A composite file unpacked into a calendar folder of its own.
struct ExpandedComposite {
    // The unpacked calendar, in its new folder, once the whole calendar is there.
    std::optional<Calendar> calendar;
    Outcome outcome;
};

// What becomes of the composite file once unpacked: the windows Move it into the calendar
// folder, the command line Keeps it where it was.
enum class CompositeSource { Move, Keep };

// Lists the display names of the folder calendars as they are on the disk now: the names an
// unpacked calendar must not take (currentFolderCalendarNames in store/catalogue.h).
using TakenNames = std::function<QStringList()>;

// Unpacks the composite file at path into a new calendar folder. The file is checked against
// its own size before anything is created, and only a regular file is opened. The folder is
// filled under a staging name and takes its calendar folder name only once complete, with the
// copy "composite.file" in it; a failure leaves no calendar folder behind. The calendar keeps
// its name unless a folder calendar has it (see freeDisplayName); the names are listed and the
// folder put in place under a lock, so that unpacks running at once take different names.
// Shows its steps on progress and stops at the next one once progress is cancelled (failing
// quietly, as it fails: nothing made); the outcome holds every failure.
ExpandedComposite expandComposite(const QString &path, const TakenNames &takenNames,
                                  Progress &progress,
                                  CompositeSource source = CompositeSource::Move);

// The name a calendar called name takes beside calendars called taken (compared trimmed, in
// any letter case): its own when free; otherwise marked with " ;" and the time of day rounded
// to whole days (0 or 1), and when that is taken too, with the next number up until it is free.
QString freeDisplayName(const QString &name, const QStringList &taken);

// Reads the calendar and pictures of the composite file at path into folder (an existing
// empty folder, for drawing or printing without adding a calendar); the file stays as it was
// and the calendar keeps the folder name it was packed with. A cancelled or failed unpack may
// leave some pictures in folder.
ExpandedComposite unpackCompositeInto(const QString &path, const QString &folder,
                                      Progress &progress);

// The embedded header of a composite file, when it is loadable; a file too short for both
// headers never counts as one.
std::optional<CalendarHeader> probeComposite(const QString &path);

// True when a picture extension may be used in a file name: 1 to 8 ASCII letters or digits.
bool isSafeExtension(const QString &extension);

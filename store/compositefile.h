#pragma once

#include "platform/outcome.h"
#include "store/calendar.h"
#include "store/catalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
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
    std::array<CompositeImage, 12> images; // January first
    bool operator==(const CompositeHeader &) const = default;
};

// Exactly CompositeHeaderSize bytes; names are Windows-1252, cut to 12 and padded with spaces.
QByteArray encodeCompositeHeader(const CompositeHeader &header);
// Reads the first CompositeHeaderSize bytes; names come back without their padding.
// False when there are fewer bytes than that.
bool decodeCompositeHeader(const QByteArray &bytes, CompositeHeader &header);

// Writes the calendar (its "caldef.dat" and month pictures, from calendarFolder) as a composite
// file at targetPath, replacing any file there only once the new one is complete. Shows its
// steps on progress (0 to 15); the outcome holds the success message or the failure.
Outcome writeComposite(const Calendar &calendar, const QString &calendarFolder,
                       const QString &targetPath, Progress &progress);

// A composite file unpacked into a calendar folder of its own.
struct ExpandedComposite {
    // The unpacked calendar, in its new folder, once its definition was read and checked; also
    // when saving it or copying a picture failed afterwards (the outcome then says so).
    std::optional<Calendar> calendar;
    Outcome outcome;
};

// Unpacks the composite file at path into a new calendar folder. The file is checked against
// its own size before anything is created; a copy is kept in the folder as "composite.file"
// and only then the opened file is deleted. A name that a folder calendar of catalogued uses
// already is marked. Shows its steps on progress; the outcome holds every failure.
ExpandedComposite expandComposite(const QString &path, const QList<CatalogueEntry> &catalogued,
                                  Progress &progress);

// True when a picture extension may be used in a file name: 1 to 8 ASCII letters or digits.
bool isSafeExtension(const QString &extension);

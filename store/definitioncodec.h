#pragma once

#include "store/binaryio.h"
#include "store/calendar.h"

// The byte layout of "caldef.dat": CalendarHeader, CalendarTexts (only when ExtendedFormat is
// -1), DateGridObject, and PictureObject (long form when ExtendedFormat is non-zero, the older
// short form when it is 0). Every file written here is in the long form.

// The longest definition the codec can write: the fixed members of the four records plus
// 62 strings of at most 65535 bytes each with their 2-byte lengths. Nothing after it is read.
constexpr qint64 MaxDefinitionSize = 48 + 54 + 180 + 320 + 62 * (2 + 0xFFFF);

void writeHeader(BinaryWriter &out, const CalendarHeader &header);
void readHeader(BinaryReader &in, CalendarHeader &header);

// The whole definition in the long form, exactly as held (ExtendedFormat is not forced).
QByteArray encodeDefinition(const Calendar &definition);

// The largest page side, and the largest position or size of an area, in millimetres: more
// than any paper the program knows.
constexpr int MaxPageSizeMm = 1000;

enum class DecodeResult { Ok, WrongIdentification, NewerFormat, Truncated, BeyondPaper };

// What the user is told about a definition that decoded as BeyondPaper.
inline const QString BeyondPaperText
    = QStringLiteral("The page or an area of the calendar is larger than %1 mm.")
          .arg(MaxPageSizeMm);

// Reads a definition into an existing one. Records that the file's form lacks (CalendarTexts,
// the reserved picture members) keep their contents. On WrongIdentification or NewerFormat
// only the header has been read; on Truncated what was read is kept, the rest zero or empty.
// BeyondPaper: the whole definition was read, but its page or an area is larger than any
// paper. Font sizes are clamped to 0..1000 points as they are read.
DecodeResult decodeDefinition(const QByteArray &bytes, Calendar &definition);

// True when the header names a definition this program can load.
bool isLoadableHeader(const CalendarHeader &header);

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

enum class DecodeResult { Ok, WrongIdentification, NewerFormat, Truncated };

// Reads a definition into an existing one. Records that the file's form lacks (CalendarTexts,
// the reserved picture members) keep their contents. On WrongIdentification or NewerFormat
// only the header has been read; on Truncated what was read is kept, the rest zero or empty.
DecodeResult decodeDefinition(const QByteArray &bytes, Calendar &definition);

// True when the header names a definition this program can load.
bool isLoadableHeader(const CalendarHeader &header);

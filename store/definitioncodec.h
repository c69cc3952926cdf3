#pragma once

#include "store/binaryio.h"
#include "store/records.h"

// The byte layout of "caldef.dat": CalendarHeader, CalendarTexts (only when ExtendedFormat is
// -1), DateGridObject, and PictureObject (long form when ExtendedFormat is non-zero, the older
// short form when it is 0). Every file written here is in the long form.

void WriteHeader(BinaryWriter &out, const CalendarHeader &header);
void ReadHeader(BinaryReader &in, CalendarHeader &header);

// The whole definition in the long form, exactly as held (ExtendedFormat is not forced).
QByteArray EncodeDefinition(const CalendarDefinition &definition);

enum class DecodeResult { Ok, WrongIdentification, NewerFormat, Truncated };

// Reads a definition into an existing one. Records that the file's form lacks (CalendarTexts,
// the reserved picture members) keep their contents. On WrongIdentification or NewerFormat
// only the header has been read; on Truncated what was read is kept, the rest zero or empty.
DecodeResult DecodeDefinition(const QByteArray &bytes, CalendarDefinition &definition);

// True when the header names a definition this program can load.
bool IsLoadableHeader(const CalendarHeader &header);

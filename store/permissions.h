#pragma once

#include "platform/message.h"
#include "store/calendar.h"

#include <QString>

#include <optional>

// Operations a calendar can permit to other installations.
enum class Operation : qint16 { Print = 1, Export = 2, Modify = 3, KeepParts = 4 };

// Whether the calendar allows the operation here. The creator always may.
bool checkPermission(const Calendar &calendar, Operation operation);

// What the creator is told before doing an operation the calendar would refuse to others;
// none otherwise (and never for keeping parts).
std::optional<MessageRequest> creatorNotice(const Calendar &calendar, Operation operation);

// Expands a stored message's escapes: \n line break, \\ backslash, \dNNN and \xHH character
// codes (Windows-1252); any other escaped character and a trailing backslash are dropped.
QString expandMessage(const QString &stored);

// The box of an enabled embedded message; none for a disabled one.
std::optional<MessageRequest> embeddedMessage(const TextOpt &message);

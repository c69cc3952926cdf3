#pragma once

#include "platform/message.h"
#include "store/calendar.h"

#include <QString>

#include <optional>

// Operations a calendar can permit to other installations.
enum class Operation : qint16 { Print = 1, Export = 2, Modify = 3, KeepParts = 4 };

// Whether the current calendar allows the operation here. The creator always may; with notify
// the creator is told when the calendar would refuse it to others.
bool checkPermission(Operation operation, bool notify);

// Expands a stored message's escapes: \n line break, \\ backslash, \dNNN and \xHH character
// codes (Windows-1252); any other escaped character and a trailing backslash are dropped.
QString expandMessage(const QString &stored);

// The box of an enabled embedded message; none for a disabled one.
std::optional<MessageRequest> embeddedMessage(const TextOpt &message);

// Shows an enabled embedded message in an information box; does nothing otherwise.
void showEmbeddedMessage(const TextOpt &message);

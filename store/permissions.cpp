/*
 * Decides whether this installation may print, export, modify or keep parts of a calendar, and
 * builds the message boxes shown around those checks. Everything is allowed when the creator id is
 * "0000" or equals the first four characters of the user identity. Otherwise the matching header
 * flag must be exactly yes. creatorNotice covers the case where only the creator exception lets an
 * action through. expandMessage turns the escapes of embedded messages into text.
 */
#include "store/permissions.h"

#include "platform/useridentity.h"
#include "store/windows1252.h"

namespace {
bool isCreatorHere(const CalendarHeader &header)
{
    return userIdentity().left(4) == header.creatorId;
}

Flag permissionFlag(const CalendarHeader &header, Operation operation)
{
    switch (operation) {
    case Operation::Print:
        return header.mayPrint;
    case Operation::Export:
        return header.mayExport;
    case Operation::Modify:
        return header.mayModify;
    case Operation::KeepParts:
        return header.keepParts;
    }
    // Reached only for a value outside the enum; the result refuses the operation.
    return false;
}

QString operationWord(Operation operation)
{
    switch (operation) {
    case Operation::Print:
        return QStringLiteral("print");
    case Operation::Export:
        return QStringLiteral("export");
    case Operation::Modify:
        return QStringLiteral("modify");
    case Operation::KeepParts:
        break;
    }
    return {};
}

// The character with a code given in digits of a base; digits that do not form a number give 0.
QString codedCharacter(const QString &digits, int base)
{
    bool ok = false;
    const uint code = digits.toUInt(&ok, base);
    // A sign is refused here even where toUInt would accept one, so only plain digits form a code.
    const bool allDigits
        = ok && !digits.contains(QLatin1Char('+')) && !digits.contains(QLatin1Char('-'));
    // A code of 256 or more and a failed parse both give the character for byte 0.
    return fromWindows1252(QByteArray(1, char(allDigits && code < 256 ? code : 0)));
}
} // namespace

bool checkPermission(const Calendar &calendar, Operation operation)
{
    const CalendarHeader &header = calendar.header;
    if (header.creatorId == QLatin1String("0000") || isCreatorHere(header))
        return true;
    return permissionFlag(header, operation).isExactlyYes();
}

std::optional<MessageRequest> creatorNotice(const Calendar &calendar, Operation operation)
{
    const CalendarHeader &header = calendar.header;
    // The notice is only for the creator, only when the flag itself would refuse, and never for
    // keeping parts.
    if (header.creatorId == QLatin1String("0000") || !isCreatorHere(header)
        || operation == Operation::KeepParts || permissionFlag(header, operation))
        return std::nullopt;
    return MessageRequest{QStringLiteral("Ombrel permission notice"),
                          QStringLiteral("Normally this ") + operationWord(operation)
                              + QStringLiteral(" operation would not be permitted, however you "
                                               "can perform this action as you are the creator "
                                               "of this calendar."),
                          MessageIcon::Information};
}

QString expandMessage(const QString &stored)
{
    QString shown;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar ch = stored.at(i);
        if (ch != QLatin1Char('\\')) {
            shown.append(ch);
            continue;
        }
        if (i + 1 >= stored.size())
            break; // a trailing backslash is dropped
        const QChar code = stored.at(i + 1).toLower();
        if (code == QLatin1Char('n')) {
            shown.append(QLatin1String("\r\n"));
            i += 1;
        } else if (code == QLatin1Char('\\')) {
            shown.append(QLatin1Char('\\'));
            i += 1;
        } else if (code == QLatin1Char('d')) {
            // \d reads the next three characters as decimal. i += 4 plus the loop's ++i skips the
            // backslash, the d and those three characters. If fewer than three characters remain,
            // mid gives what is left.
            shown.append(codedCharacter(stored.mid(i + 2, 3), 10));
            i += 4;
        } else if (code == QLatin1Char('x')) {
            // \x reads two hex characters, and four characters are skipped in all.
            shown.append(codedCharacter(stored.mid(i + 2, 2), 16));
            i += 3;
        } else {
            i += 1; // an unknown escape is dropped with its character
        }
    }
    return shown;
}

std::optional<MessageRequest> embeddedMessage(const TextOpt &message)
{
    // Only an Enabled of exactly yes shows the message.
    if (!message.enabled.isExactlyYes())
        return std::nullopt;
    return MessageRequest{QStringLiteral("Ombrel (message embedded in calendar file)"),
                          expandMessage(message.text), MessageIcon::Information};
}

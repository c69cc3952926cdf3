/*
 * Converts between a calendar's header flags, messages and password and the lock dialog's
 * LockSettings, then stores settings back and saves. optionFlags and messageTexts list the fields
 * in the dialog's order, so index i of each LockSettings array maps to the same calendar field in
 * both directions.
 */
#include "store/calendarlock.h"

#include "platform/useridentity.h"
#include "store/calendardocument.h"
#include "store/password.h"

namespace {
// In the dialog's order, as pointers into a header that may be const.
template<typename Header> auto optionFlags(Header &header)
{
    // The order must match LockSettings::options: mayModify, mayPrint, mayExport, keepParts.
    return std::array{&header.mayModify, &header.mayPrint, &header.mayExport, &header.keepParts};
}

template<typename Texts> auto messageTexts(Texts &texts)
{
    return std::array{&texts.loadMessage, &texts.printMessage, &texts.exportMessage};
}
} // namespace

LockSettings lockSettings(const Calendar &calendar)
{
    LockSettings settings;
    const auto flags = optionFlags(calendar.header);
    for (size_t i = 0; i < flags.size(); ++i)
        settings.options[i] = flags[i]->isExactlyYes();
    const auto messages = messageTexts(calendar.texts);
    for (size_t i = 0; i < messages.size(); ++i)
        settings.messages[i] = messages[i]->text.trimmed();
    return settings;
}

bool permitsNothing(const LockSettings &settings)
{
    // Index 0 is editing and index 1 is printing; with an empty password everything is permitted,
    // so the answer is false.
    return !settings.options[0] && !settings.options[1] && !settings.password.isEmpty();
}

OldPasswordCheck oldPasswordNeeded(const Calendar &calendar, const QString &newPassword)
{
    const CalendarTexts &texts = calendar.texts;
    if (!hasPassword(texts))
        return OldPasswordCheck::None;
    if (newPassword.isEmpty())
        return OldPasswordCheck::ToRemove;
    // Typing the current password again changes nothing, so no old password is asked for.
    return isCalendarPassword(texts, newPassword) ? OldPasswordCheck::None
                                                  : OldPasswordCheck::ToChange;
}

Outcome lockCalendar(CalendarDocument &document, const LockSettings &settings)
{
    {
        const CalendarEdit edit = document.edit();
        Calendar &calendar = *edit;
        const auto flags = optionFlags(calendar.header);
        const bool locked = !settings.password.isEmpty();
        for (size_t i = 0; i < flags.size(); ++i)
            *flags[i] = !locked || settings.options[i];
        setPassword(calendar.texts, settings.password);
        const auto messages = messageTexts(calendar.texts);
        for (size_t i = 0; i < messages.size(); ++i) {
            const QString &text = settings.messages[i];
            *messages[i] = TextOpt{!text.isEmpty(), text};
        }
        calendar.header.creatorId = userIdentity().left(4);
    }
    // The edit's block has ended before save runs.
    return document.save();
}

#include "store/calendarlock.h"

#include "platform/useridentity.h"
#include "store/caldef.h"
#include "store/password.h"

namespace {
std::array<Flag *, 4> optionFlags(CalendarHeader &header)
{
    return {&header.mayModify, &header.mayPrint, &header.mayExport, &header.keepParts};
}

std::array<TextOpt *, 3> messageTexts(CalendarTexts &texts)
{
    return {&texts.loadMessage, &texts.printMessage, &texts.exportMessage};
}
} // namespace

LockSettings currentLockSettings()
{
    Calendar &calendar = currentCalendar();
    LockSettings settings;
    const auto flags = optionFlags(calendar.header);
    for (size_t i = 0; i < flags.size(); ++i)
        settings.options[i] = *flags[i] == True;
    const auto messages = messageTexts(calendar.texts);
    for (size_t i = 0; i < messages.size(); ++i)
        settings.messages[i] = messages[i]->text.trimmed();
    return settings;
}

bool permitsNothing(const LockSettings &settings)
{
    return !settings.options[0] && !settings.options[1] && !settings.password.isEmpty();
}

OldPasswordCheck oldPasswordNeeded(const QString &newPassword)
{
    const CalendarTexts &texts = currentCalendar().texts;
    if (!hasPassword(texts))
        return OldPasswordCheck::None;
    if (newPassword.isEmpty())
        return OldPasswordCheck::ToRemove;
    return isCalendarPassword(texts, newPassword) ? OldPasswordCheck::None
                                                  : OldPasswordCheck::ToChange;
}

bool lockCurrentCalendar(const LockSettings &settings)
{
    Calendar &calendar = currentCalendar();
    const auto flags = optionFlags(calendar.header);
    const bool locked = !settings.password.isEmpty();
    for (size_t i = 0; i < flags.size(); ++i)
        *flags[i] = !locked || settings.options[i] ? True : False;
    setPassword(calendar.texts, settings.password);
    const auto messages = messageTexts(calendar.texts);
    for (size_t i = 0; i < messages.size(); ++i) {
        const QString &text = settings.messages[i];
        *messages[i] = TextOpt{text.isEmpty() ? False : True, text};
    }
    calendar.header.creatorId = userIdentity().left(4);
    return saveDefinition(QString());
}

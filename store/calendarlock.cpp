#include "store/calendarlock.h"

#include "store/caldef.h"
#include "store/password.h"
#include "platform/useridentity.h"

namespace {
std::array<Flag *, 4> OptionFlags(CalendarHeader &header)
{
    return {&header.MayModify, &header.MayPrint, &header.MayExport, &header.KeepParts};
}

std::array<TextOpt *, 3> MessageTexts(CalendarTexts &texts)
{
    return {&texts.LoadMessage, &texts.PrintMessage, &texts.ExportMessage};
}
} // namespace

LockSettings CurrentLockSettings()
{
    CalendarDefinition &calendar = CurrentCalendar();
    LockSettings settings;
    const auto flags = OptionFlags(calendar.Header);
    for (size_t i = 0; i < flags.size(); ++i)
        settings.Options[i] = *flags[i] == True;
    const auto messages = MessageTexts(calendar.Texts);
    for (size_t i = 0; i < messages.size(); ++i)
        settings.Messages[i] = messages[i]->Text.trimmed();
    return settings;
}

bool PermitsNothing(const LockSettings &settings)
{
    return !settings.Options[0] && !settings.Options[1] && !settings.Password.isEmpty();
}

OldPasswordCheck OldPasswordNeeded(const QString &newPassword)
{
    const CalendarTexts &texts = CurrentCalendar().Texts;
    if (!HasPassword(texts))
        return OldPasswordCheck::None;
    if (newPassword.isEmpty())
        return OldPasswordCheck::ToRemove;
    return IsCalendarPassword(texts, newPassword) ? OldPasswordCheck::None
                                                  : OldPasswordCheck::ToChange;
}

bool LockCurrentCalendar(const LockSettings &settings)
{
    CalendarDefinition &calendar = CurrentCalendar();
    const auto flags = OptionFlags(calendar.Header);
    const bool locked = !settings.Password.isEmpty();
    for (size_t i = 0; i < flags.size(); ++i)
        *flags[i] = !locked || settings.Options[i] ? True : False;
    SetPassword(calendar.Texts, settings.Password);
    const auto messages = MessageTexts(calendar.Texts);
    for (size_t i = 0; i < messages.size(); ++i) {
        const QString &text = settings.Messages[i];
        *messages[i] = TextOpt{text.isEmpty() ? False : True, text};
    }
    calendar.Header.CreatorId = UserIdentity().left(4);
    return SaveDefinition(QString());
}

#pragma once

#include "platform/outcome.h"
#include "store/calendar.h"

#include <QString>

#include <array>

class CalendarDocument;

// What the lock dialog edits: the permissions, the optional messages and the password.
struct LockSettings {
    // In the dialog's order: may be edited, printed, exported; parts kept.
    std::array<bool, 4> options{};
    // Shown when loading, printing, exporting; empty: no message.
    std::array<QString, 3> messages;
    // Empty: no password, which permits everything.
    QString password;
};

// Which old password Accept must ask for before it may store the settings.
enum class OldPasswordCheck { None, ToChange, ToRemove };

// The calendar's settings for the dialog: ticked flags and the messages trimmed. The stored
// password cannot be given back, so password stays empty.
LockSettings lockSettings(const Calendar &calendar);

// True when the settings allow neither editing nor printing under a password.
bool permitsNothing(const LockSettings &settings);

// The old password is needed whenever the calendar's password would be changed or removed.
OldPasswordCheck oldPasswordNeeded(const Calendar &calendar, const QString &newPassword);

// Stores the settings in the document's calendar (without a password every flag becomes -1),
// makes this installation its creator and saves it in place.
Outcome lockCalendar(CalendarDocument &document, const LockSettings &settings);

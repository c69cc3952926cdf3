#pragma once

#include "store/calendar.h"

#include <QString>

// A calendar's password is never stored in a form that gives it back: Password.text holds
// "pbkdf2-sha256$<iterations>$<salt, hex>$<derived key, hex>" and PassCRC is non-zero while a
// password is set. Passwords are 1 to 8 characters.

constexpr int MaxPasswordLength = 8;
// PassCRC while a password is set (0: none); it only marks the password, it checks nothing.
constexpr qint16 PasswordSetMark = 1;

// The stored form of a password, with a fresh random salt.
QString hashPassword(const QString &password);
// True when password is the one whose stored form is stored; false for any text that is not
// such a form.
bool passwordMatches(const QString &password, const QString &stored);

// Whether the calendar texts carry a password.
bool hasPassword(const CalendarTexts &texts);
// True when the calendar has a password and password is it.
bool isCalendarPassword(const CalendarTexts &texts, const QString &password);
// Sets the password (Enabled, stored form and mark), or clears all three for an empty one.
void setPassword(CalendarTexts &texts, const QString &password);

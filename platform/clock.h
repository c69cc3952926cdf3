#pragma once

#include <QDateTime>

#include <functional>

// "Now" for folder names, the current year and the date rules; replaceable in tests.
QDateTime now();
// Installs another source of the current time; an empty function goes back to the system clock.
void setClock(std::function<QDateTime()> clock);
// The year a calendar made now is for: the current year, and the coming one from October on
// (people make next year's calendar in the autumn).
int calendarYear();

// Dates in calendar files: days since 1899-12-30 (local time), the fraction being the time of day.
double toOleDate(const QDateTime &dateTime);
QDateTime fromOleDate(double oleDate);

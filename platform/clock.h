#pragma once

#include <QDateTime>

#include <functional>

// "Now" for folder names, the current year and the date rules; replaceable in tests.
QDateTime Now();
// Installs another source of the current time; an empty function goes back to the system clock.
void SetClock(std::function<QDateTime()> clock);

// Dates in calendar files: days since 1899-12-30 (local time), the fraction being the time of day.
double ToOleDate(const QDateTime &dateTime);
QDateTime FromOleDate(double oleDate);

#pragma once

#include <QByteArray>
#include <QString>

// Strings in calendar files are Windows-1252 bytes, so files stay exchangeable with
// Windows-made ones. Characters outside the code page become '?'.
QByteArray ToWindows1252(const QString &text);
QString FromWindows1252(const QByteArray &bytes);

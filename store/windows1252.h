#pragma once

#include <QByteArray>
#include <QString>

// Strings in calendar files are Windows-1252 bytes, so files stay exchangeable with
// Windows-made ones. Characters outside the code page become '?'.
QByteArray toWindows1252(const QString &text);
QString fromWindows1252(const QByteArray &bytes);

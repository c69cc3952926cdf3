#pragma once

#include <QString>

// The program's identity: window captions, the default message box title, the version line.
namespace AppInfo {
inline const QString Title = QStringLiteral("Ombrel");
constexpr int VersionMajor = 0;
constexpr int VersionMinor = 14;
inline const QString VersionDate = QStringLiteral("2008/01/31");
inline const QString WebAddress = QStringLiteral("https://ombrel.example.org/");
} // namespace AppInfo

/*
 * Opens a new INI-format QSettings on each call, so every read and write goes straight to a file
 * named from the program title under the configuration folder.
 */
#include "platform/settings.h"

#include "platform/appinfo.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString settingsFile()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(AppInfo::Title + QLatin1Char('/') + AppInfo::Title
                                 + QStringLiteral(".conf"));
}
} // namespace

QVariant loadSetting(const QString &key, const QVariant &fallback)
{
    return QSettings(settingsFile(), QSettings::IniFormat).value(key, fallback);
}

void saveSetting(const QString &key, const QVariant &value)
{
    QSettings(settingsFile(), QSettings::IniFormat).setValue(key, value);
}

/*
 * Supplies this program's own version and writes a version as text, for example 0.5 as "0.05".
 */
#include "update/version.h"

#include "platform/appinfo.h"

Version ownVersion()
{
    return {AppInfo::VersionMajor, AppInfo::VersionMinor};
}

QString versionText(const Version &version)
{
    return QStringLiteral("%1.%2").arg(version.major).arg(version.minor, 2, 10, QLatin1Char('0'));
}

/*
 * Lists the picture chooser's drives and finds the one holding a folder: pictureDrives puts the
 * root and the home folder first, then the user mount points sorted case-insensitively; driveOf
 * picks the longest listed drive that the cleaned folder lies within.
 */
#include "wizard/drivelist.h"

#include <QDir>
#include <QStorageInfo>

namespace {
bool within(const QString &folder, const QString &drive)
{
    // The added slash keeps /mnt/disk from holding /mnt/disk2, and "/" holds every path.
    return folder == drive || drive == QLatin1String("/")
           || folder.startsWith(drive + QLatin1Char('/'));
}

bool mountedForUser(const QString &mountPoint)
{
    for (const char *place : {"/media/", "/run/media/", "/mnt/"})
        if (mountPoint.startsWith(QLatin1String(place)))
            return true;
    return false;
}
} // namespace

QStringList pictureDrives()
{
    QStringList drives{QStringLiteral("/"), QDir::cleanPath(QDir::homePath())};
    QStringList mounted;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && mountedForUser(volume.rootPath()))
            mounted.append(volume.rootPath());
    mounted.sort(Qt::CaseInsensitive);
    drives.append(mounted);
    // A mount that equals the home folder is listed once, in its first place.
    drives.removeDuplicates();
    return drives;
}

QString driveOf(const QString &folder, const QStringList &drives)
{
    const QString clean = QDir::cleanPath(folder);
    QString best = QStringLiteral("/");
    for (const QString &drive : drives)
        if (within(clean, drive) && drive.size() > best.size())
            best = drive;
    return best;
}

#include "wizard/drivelist.h"

#include <QDir>
#include <QStorageInfo>

namespace {
bool Within(const QString &folder, const QString &drive)
{
    return folder == drive || drive == QLatin1String("/")
           || folder.startsWith(drive + QLatin1Char('/'));
}

bool MountedForUser(const QString &mountPoint)
{
    for (const char *place : {"/media/", "/run/media/", "/mnt/"})
        if (mountPoint.startsWith(QLatin1String(place)))
            return true;
    return false;
}
} // namespace

QStringList PictureDrives()
{
    QStringList drives{QStringLiteral("/"), QDir::cleanPath(QDir::homePath())};
    QStringList mounted;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && MountedForUser(volume.rootPath()))
            mounted.append(volume.rootPath());
    mounted.sort(Qt::CaseInsensitive);
    drives.append(mounted);
    drives.removeDuplicates();
    return drives;
}

QString DriveOf(const QString &folder, const QStringList &drives)
{
    const QString clean = QDir::cleanPath(folder);
    QString best = QStringLiteral("/");
    for (const QString &drive : drives)
        if (Within(clean, drive) && drive.size() > best.size())
            best = drive;
    return best;
}

#pragma once

#include <QString>
#include <QStringList>

// The "drives" of the picture chooser on Linux: the filesystem root, the home folder, and the
// volumes mounted for the user (removable media under /media or /run/media, disks under /mnt).
// System mounts (/boot, /proc, /run...) are left out: a user never keeps photos there.
QStringList pictureDrives();

// The drive that holds the folder: the deepest drive the folder lies in ("/" holds all).
QString driveOf(const QString &folder, const QStringList &drives);

#pragma once

#include "platform/support.h"

#include <QDir>

// Makes home the home folder of this process and of the programs it starts: HOME and the XDG
// folders point into it, so that the documents folder is home/Documents; the resource folder
// is made there.
inline void useHomeFolder(const QDir &home)
{
    home.mkpath(QStringLiteral("Documents"));
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    initialiseResourceFolder();
}

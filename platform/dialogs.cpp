/*
 * Holds the installed dialog implementation, falling back to the cancelling one, and applies the
 * default-suffix rule to saved names.
 */
#include "platform/dialogs.h"

#include <QFileInfo>

namespace {
CancellingDialogs cancellingDialogs;
Dialogs *installed = nullptr;
} // namespace

Dialogs &currentDialogs()
{
    return installed ? *installed : cancellingDialogs;
}

void installDialogs(Dialogs *dialogs)
{
    installed = dialogs;
}

QString withDefaultSuffix(const QString &path, const QString &suffix)
{
    // An empty path, as from a cancelled dialog, stays empty.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

/*
 * Turns a path or address into a URL, resolving relative names against the current folder, and
 * hands it to the desktop under a busy cursor.
 */
#include "platform/openwithshell.h"

#include "platform/messages.h"
#include "platform/support.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

void openWithShell(const QString &target)
{
    BusyCursor busy;
    const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (!url.isValid())
        showWarning(QStringLiteral("Unable to open ") + target + QStringLiteral(" - ")
                    + url.errorString());
    else
        QDesktopServices::openUrl(url);
}

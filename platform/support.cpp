#include "platform/support.h"

#include "platform/messages.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>

namespace {
QString &resourceFolderValue()
{
    static QString value;
    return value;
}

std::function<void(int)> &helpViewer()
{
    static std::function<void(int)> viewer;
    return viewer;
}

QString withoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}
} // namespace

QString documentsFolder()
{
    return withoutTrailingSeparator(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString tempFolder()
{
    return withoutTrailingSeparator(QDir::tempPath());
}

void makeFolder(const QString &path)
{
    QDir().mkpath(path);
}

QString resourceFolder()
{
    if (resourceFolderValue().isEmpty())
        initialiseResourceFolder();
    return resourceFolderValue();
}

void initialiseResourceFolder()
{
    const QString documents = documentsFolder();
    // Without a documents folder the calendars go to the home folder, which always exists.
    const QString base = documents.isEmpty() ? QDir::homePath() : documents;
    resourceFolderValue() = QDir(base).filePath(QStringLiteral("Calendars"));
    if (!QDir(resourceFolderValue()).exists())
        makeFolder(resourceFolderValue());
}

QString programFolder()
{
    return withoutTrailingSeparator(QCoreApplication::applicationDirPath());
}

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

void showHelp(int topic)
{
    if (helpViewer())
        helpViewer()(topic);
}

void installHelpViewer(std::function<void(int topic)> viewer)
{
    helpViewer() = std::move(viewer);
}

BusyCursor::BusyCursor()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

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
QString &ResourceFolderValue()
{
    static QString value;
    return value;
}

std::function<void(int)> &HelpViewer()
{
    static std::function<void(int)> viewer;
    return viewer;
}

QString WithoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}
} // namespace

QString DocumentsFolder()
{
    return WithoutTrailingSeparator(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString TempFolder()
{
    return WithoutTrailingSeparator(QDir::tempPath());
}

void MakeFolder(const QString &path)
{
    QDir().mkpath(path);
}

QString ResourceFolder()
{
    if (ResourceFolderValue().isEmpty())
        InitialiseResourceFolder();
    return ResourceFolderValue();
}

void InitialiseResourceFolder()
{
    const QString documents = DocumentsFolder();
    // Without a documents folder the calendars go to the home folder, which always exists.
    const QString base = documents.isEmpty() ? QDir::homePath() : documents;
    ResourceFolderValue() = QDir(base).filePath(QStringLiteral("Calendars"));
    if (!QDir(ResourceFolderValue()).exists())
        MakeFolder(ResourceFolderValue());
}

QString ProgramFolder()
{
    return WithoutTrailingSeparator(QCoreApplication::applicationDirPath());
}

void OpenWithShell(const QString &target)
{
    BusyCursor busy;
    const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (!url.isValid())
        ShowWarning(QStringLiteral("Unable to open ") + target + QStringLiteral(" - ")
                    + url.errorString());
    else
        QDesktopServices::openUrl(url);
}

void ShowHelp(int topic)
{
    if (HelpViewer())
        HelpViewer()(topic);
}

void InstallHelpViewer(std::function<void(int topic)> viewer)
{
    HelpViewer() = std::move(viewer);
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

/*
 * Keeps process-wide state in function-local statics: the Calendars folder path, the help viewer
 * callback, the list of live busy indicators and how deeply message boxes are nested.
 * BusyIndicator objects put themselves in the list while they live. The outermost BusySetAside
 * hides them all, and they come back when that outermost one goes. BusyCursor shows the wait
 * cursor through its own setAside and bringBack.
 */
#include "platform/support.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>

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
    // size > 1 keeps a lone "/" as the root, and "/tmp//" becomes "/tmp".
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
    // An empty value means it has not been set yet, so the first call works out the path and makes
    // the folder.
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

void showHelp(int topic)
{
    if (helpViewer())
        helpViewer()(topic);
}

void installHelpViewer(std::function<void(int topic)> viewer)
{
    helpViewer() = std::move(viewer);
}

namespace {
QList<BusyIndicator *> &busyIndicators()
{
    static QList<BusyIndicator *> indicators;
    return indicators;
}

int &setAsideDepth()
{
    static int depth = 0;
    return depth;
}

bool hasGuiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

BusyIndicator::BusyIndicator()
{
    busyIndicators().append(this);
}

BusyIndicator::~BusyIndicator()
{
    busyIndicators().removeOne(this);
}

BusySetAside::BusySetAside()
{
    // Only the outermost set-aside acts, so nested boxes leave the indicators hidden until the
    // last box closes.
    if (setAsideDepth()++ == 0) {
        for (BusyIndicator *indicator : busyIndicators())
            indicator->setAside();
    }
}

BusySetAside::~BusySetAside()
{
    if (--setAsideDepth() == 0) {
        for (BusyIndicator *indicator : busyIndicators())
            indicator->bringBack();
    }
}

BusyCursor::BusyCursor()
{
    // A cursor made while a box is open starts hidden.
    if (setAsideDepth() == 0)
        bringBack();
}

BusyCursor::~BusyCursor()
{
    setAside();
}

void BusyCursor::setAside()
{
    // m_shown pairs each restore with the set made in bringBack, which keeps Qt's override-cursor
    // stack balanced.
    if (m_shown && hasGuiApplication())
        QGuiApplication::restoreOverrideCursor();
    m_shown = false;
}

void BusyCursor::bringBack()
{
    // Without a QGuiApplication, as on the command line, no cursor is set.
    if (m_shown || !hasGuiApplication())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
}

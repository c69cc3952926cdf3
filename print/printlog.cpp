#include "print/printlog.h"

#include "platform/support.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString &folderOverride()
{
    static QString folder;
    return folder;
}

bool canWrite(const QString &path)
{
    const QFileInfo file(path);
    if (file.exists())
        return file.isFile() && file.isWritable();
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() && folder.isWritable();
}
} // namespace

QString PrintLog::pathFor(const QString &programFolder)
{
    const QString beside = QDir(programFolder).filePath(fileName());
    // Installed, the folder is the system's: even when it can be written (as root) it is not
    // the program's to fill.
    const bool installed = QDir(programFolder) == QDir(QStringLiteral(OMBREL_INSTALL_BINDIR));
    if (!installed && canWrite(beside))
        return beside;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    makeFolder(data);
    return QDir(data).filePath(fileName());
}

QString PrintLog::defaultPath()
{
    return pathFor(folderOverride().isEmpty() ? programFolder() : folderOverride());
}

void PrintLog::setFolder(const QString &folder)
{
    folderOverride() = folder;
}

bool PrintLog::open(const QString &path, QString *error)
{
    close();
    m_file.setFileName(path);
    // The log is written as the job goes, so that it tells how far a failed job came.
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    if (error)
        *error = QStringLiteral("Unable to create the print log \"")
                 + QDir::toNativeSeparators(path) + QStringLiteral("\" - ") + m_file.errorString();
    return false;
}

void PrintLog::write(const QString &text, bool continued)
{
    if (!m_file.isOpen())
        return;
    m_file.write(text.toUtf8());
    if (!continued)
        m_file.write("\r\n");
    m_file.flush();
}

void PrintLog::close()
{
    if (m_file.isOpen())
        m_file.close();
}

#include "print/printlog.h"

#include "platform/support.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString &FolderOverride()
{
    static QString folder;
    return folder;
}

bool CanWrite(const QString &path)
{
    const QFileInfo file(path);
    if (file.exists())
        return file.isFile() && file.isWritable();
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() && folder.isWritable();
}
} // namespace

QString PrintLog::PathFor(const QString &programFolder)
{
    const QString beside = QDir(programFolder).filePath(FileName());
    if (CanWrite(beside))
        return beside;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    MakeFolder(data);
    return QDir(data).filePath(FileName());
}

QString PrintLog::DefaultPath()
{
    return PathFor(FolderOverride().isEmpty() ? ProgramFolder() : FolderOverride());
}

void PrintLog::SetFolder(const QString &folder)
{
    FolderOverride() = folder;
}

bool PrintLog::Open(const QString &path, QString *error)
{
    Close();
    file.setFileName(path);
    // The log is written as the job goes, so that it tells how far a failed job came.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    if (error)
        *error = QStringLiteral("Unable to create the print log \"")
                 + QDir::toNativeSeparators(path) + QStringLiteral("\" - ") + file.errorString();
    return false;
}

void PrintLog::Write(const QString &text, bool continued)
{
    if (!file.isOpen())
        return;
    file.write(text.toUtf8());
    if (!continued)
        file.write("\r\n");
    file.flush();
}

void PrintLog::Close()
{
    if (file.isOpen())
        file.close();
}

/*
 * Chooses where the print log goes and writes each log through a private temporary part file. open
 * creates the part file in the target's folder, write appends UTF-8 text with CR LF line ends, and
 * close flushes the part and renames it onto the log's path. The log's own path is only touched by
 * that final rename. After a failed open nothing is open, so write does nothing and close returns
 * true.
 */
#include "print/printlog.h"

#include "platform/support.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// Function-local static, shared by every caller for the life of the process; empty means the
// program's folder is used.
QString &folderOverride()
{
    static QString folder;
    return folder;
}

// An existing path must be a writable regular file; a missing one needs an existing, writable
// folder to be created in.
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
    // The per-user data folder is created here, so pathFor can create it even when only asked for
    // a path.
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

PrintLog::PrintLog() = default;

PrintLog::~PrintLog()
{
    close();
}

bool PrintLog::open(const QString &path, QString *error)
{
    // Reopening first puts any earlier log in place, so no part file is left behind.
    close();
    m_path = path;
    const QFileInfo log(path);
    // Exclusive and new: a link planted under any name is never written through.
    auto part = std::make_unique<QTemporaryFile>(log.absolutePath()
                                                 + QStringLiteral("/.ombrel-XXXXXX.log.part"));
    // A folder at the log's path is refused even when the part file could be made beside it.
    if (log.isDir() || !part->open()) {
        if (error)
            *error = QStringLiteral("Unable to create the print log \"")
                     + QDir::toNativeSeparators(path) + QStringLiteral("\" - ")
                     + (log.isDir() ? QStringLiteral("it is a folder") : part->errorString());
        return false;
    }
    m_part = std::move(part);
    return true;
}

void PrintLog::write(const QString &text, bool continued)
{
    // Without an open log every write is dropped, so callers write freely whether or not open
    // succeeded.
    if (!m_part)
        return;
    m_part->write(text.toUtf8());
    if (!continued)
        m_part->write("\r\n");
}

bool PrintLog::close(QString *error)
{
    if (!m_part)
        return true;
    // Moved out first, so m_part is null whatever happens next and a second close returns true; on
    // failure the temporary file's auto-remove deletes the part as it goes.
    const std::unique_ptr<QTemporaryFile> part = std::move(m_part);
    // rename() replaces whatever has the log's name, a link too, never what it points to.
    const bool written = part->flush()
                         && std::rename(QFile::encodeName(part->fileName()).constData(),
                                        QFile::encodeName(m_path).constData())
                                == 0;
    // After a successful rename the part file has become the log, so it must not be auto-removed.
    if (written)
        part->setAutoRemove(false);
    else if (error)
        *error = QStringLiteral("Unable to write the print log \"")
                 + QDir::toNativeSeparators(m_path) + QStringLiteral("\" - ")
                 + QString::fromLocal8Bit(std::strerror(errno));
    return written;
}

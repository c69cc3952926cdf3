#include "store/stagingfolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString Prefix = QStringLiteral(".unpacking-");

// Opens the folder itself (never through a link) and takes its lock; -1 when the folder is
// gone, is no folder, or (with wait false) another program holds the lock.
int lockFolder(const QString &path, bool wait)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status {
    };
    // A folder removed before its lock was taken has no links left.
    if (::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &status) != 0
        || status.st_nlink == 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

StagingFolder::StagingFolder(const QString &parent)
{
    // mkdir with a random name rather than mkdtemp: the folder becomes a calendar folder and
    // takes the permissions the user's umask gives every other one.
    for (;;) {
        const QString path = QDir(parent).filePath(
            Prefix + QString::number(QRandomGenerator::system()->generate64(), 16));
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) {
            m_path = path;
            break;
        }
        if (errno != EEXIST) {
            m_error = qt_error_string(errno);
            return;
        }
    }
    m_lock = lockFolder(m_path, true);
    if (m_lock < 0)
        m_error = qt_error_string(errno);
}

StagingFolder::~StagingFolder()
{
    if (!m_moved && !m_path.isEmpty())
        QDir(m_path).removeRecursively();
    if (m_lock >= 0)
        ::close(m_lock);
}

QString StagingFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

bool StagingFolder::moveTo(const QString &target)
{
    // A folder renamed onto an empty folder replaces it in one step.
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData())
        != 0) {
        m_error = qt_error_string(errno);
        return false;
    }
    m_moved = true;
    return true;
}

bool isStagingFolderName(const QString &name)
{
    return name.startsWith(Prefix);
}

void removeAbandonedStagingFolders(const QString &parent)
{
    const QStringList names
        = QDir(parent).entryList({Prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden);
    for (const QString &name : names) {
        const QString path = QDir(parent).filePath(name);
        const int lock = lockFolder(path, false);
        if (lock < 0)
            continue;
        QDir(path).removeRecursively();
        ::close(lock);
    }
}

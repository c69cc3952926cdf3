/*
 * Creates a hidden staging folder with a random name and guards and locks it while it is filled.
 * It is then either renamed into place in one step or removed on destruction. The lock descriptor
 * stays open until the destructor runs, and that lock is what marks the folder as being filled.
 */
#include "store/stagingfolder.h"

#include "platform/leftovers.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString Prefix = QStringLiteral(".unpacking-");
} // namespace

StagingFolder::StagingFolder(const QString &parent)
{
    // mkdir with a random name rather than mkdtemp: the folder becomes a calendar folder and
    // takes the permissions the user's umask gives every other one.
    for (;;) {
        const QString path = QDir(parent).filePath(
            Prefix + QString::number(QRandomGenerator::system()->generate64(), 16));
        // A name clash (EEXIST) only draws another random name. Any other failure returns with
        // m_lock at -1, so isValid() is false.
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) {
            m_path = path;
            break;
        }
        if (errno != EEXIST) {
            m_error = qt_error_string(errno);
            return;
        }
    }
    m_guard.guard(m_path, LeftoverKind::Folder);
    m_lock = lockLeftover(m_path, LeftoverKind::Folder, true);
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
    if (::renameat2(AT_FDCWD, QFile::encodeName(m_path).constData(), AT_FDCWD,
                    QFile::encodeName(target).constData(), RENAME_NOREPLACE)
        != 0) {
        // RENAME_NOREPLACE makes the rename fail with EEXIST instead of overwriting, which is how
        // a lost race is told from other errors.
        m_taken = errno == EEXIST;
        m_error = qt_error_string(errno);
        return false;
    }
    m_moved = true;
    m_guard.release();
    return true;
}

bool isStagingFolderName(const QString &name)
{
    return name.startsWith(Prefix);
}

void removeAbandonedStagingFolders(const QString &parent)
{
    removeAbandonedLeftovers(parent, {Prefix + QLatin1Char('*')});
}

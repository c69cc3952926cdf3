/*
 * Keeps a mutex-guarded map from guard ids to the paths that a signal must remove, and uses
 * exclusive flock locks to tell a living run's files from those a killed run left. LeftoverGuard
 * adds entries to that map and drops them. TemporaryFolder makes a folder with mkdtemp, guards it
 * and then locks it, and retries if a sweep removes it in between. removeAbandonedLeftovers tries
 * a non-blocking lock on each matching entry and removes only those no one holds.
 * removeLeftoversOnSignals must run before a signal can act: its handler only writes the signal
 * number to a pipe, and a detached thread reads it, removes every guarded path under the mutex and
 * exits.
 */
#include "platform/leftovers.h"

#include "platform/support.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// One registered path and the way removeLeftover must remove it.
struct Guarded {
    QString path;
    LeftoverKind kind;
};

// The paths of this run that a signal removes.
std::mutex guardedMutex;
// A function-local static, so the map exists on first use; every shown use of it holds
// guardedMutex.
QMap<quint64, Guarded> &guardedPaths()
{
    static QMap<quint64, Guarded> paths;
    return paths;
}
// The last id handed out. Ids start at 1, so an m_id of 0 means a guard that holds nothing.
quint64 lastGuard = 0;

// Failures are ignored: a path already gone stays gone, and for EmptyFolder rmdir leaves a folder
// that is no longer empty as it is.
void removeLeftover(const QString &path, LeftoverKind kind)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case LeftoverKind::File:
        ::unlink(name.constData());
        break;
    case LeftoverKind::Folder:
        QDir(path).removeRecursively();
        break;
    case LeftoverKind::EmptyFolder:
        ::rmdir(name.constData());
        break;
    }
}

// Element [0] is the read end for the removing thread and [1] is the write end for the handler.
// Both are -1 until removeLeftoversOnSignals creates the pipe, and that is also how a second call
// knows not to.
int signalPipe[2] = {-1, -1};

// Runs in signal context, so it only makes one write(), which is async-signal-safe.
void onSignal(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
}

// Blocks in read until the handler writes. A read cut short by another signal (EINTR) is retried;
// any other failure ends the thread without removing anything.
void removeOnSignal()
{
    unsigned char number = 0;
    while (::read(signalPipe[0], &number, 1) != 1) {
        if (errno != EINTR)
            return;
    }
    // The lock is never given back: what the run makes next is not guarded, nor made.
    guardedMutex.lock();
    for (const Guarded &guarded : std::as_const(guardedPaths()))
        removeLeftover(guarded.path, guarded.kind);
    // _Exit runs no destructors, so no LeftoverGuard destructor tries to lock the held mutex. For
    // example, SIGTERM (15) ends the run with 143.
    std::_Exit(128 + number);
}
} // namespace

// O_NONBLOCK keeps open from blocking on a FIFO planted under the name, and O_DIRECTORY refuses a
// non-folder for both folder kinds. After the lock is taken, a second fstat that shows st_nlink 0
// means the path was unlinked while this call waited, so the path counts as gone.
int lockLeftover(const QString &path, LeftoverKind kind, bool wait)
{
    const int flags = kind == LeftoverKind::File ? O_RDONLY | O_NONBLOCK : O_RDONLY | O_DIRECTORY;
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status {
    };
    const bool rightKind
        = ::fstat(fd, &status) == 0
          && (kind == LeftoverKind::File ? S_ISREG(status.st_mode) : S_ISDIR(status.st_mode));
    if (!rightKind || ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0
        || ::fstat(fd, &status) != 0 || status.st_nlink == 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The listing skips links, and the lstat uid check skips anything the user does not own. A lock
// that is already held means a running program owns the entry. The lock is closed only after the
// removal, so a run blocked in lockLeftover then finds the path gone.
void removeAbandonedLeftovers(const QString &folder, const QStringList &patterns)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QStringList names
        = dir.entryList(patterns, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System
                                      | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        struct stat status {
        };
        // lstat rather than stat, so an entry that has become a link since the listing is judged
        // as the link itself.
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0
            || status.st_uid != ::getuid())
            continue;
        const LeftoverKind kind
            = S_ISDIR(status.st_mode) ? LeftoverKind::Folder : LeftoverKind::File;
        const int lock = lockLeftover(path, kind, false);
        if (lock < 0)
            continue;
        removeLeftover(path, kind);
        ::close(lock);
    }
}

void removeAbandonedTemporaryFiles()
{
    // Only the names this program makes: its temporary folders ("ombrel-unpack-XXXXXX",
    // "ombrel-spool-XXXXXX") and those of builds before them ("ombrel-XXXXXX"). Anything else
    // that starts with "ombrel-" (another tool's work folder) is not ours to remove.
    removeAbandonedLeftovers(tempFolder(),
                             {QStringLiteral("ombrel-unpack-*"), QStringLiteral("ombrel-spool-*"),
                              QStringLiteral("ombrel-??????")});
}

LeftoverGuard::LeftoverGuard(const QString &path, LeftoverKind kind)
{
    guard(path, kind);
}

LeftoverGuard::~LeftoverGuard()
{
    release();
}

// An id is taken only on the first call, so calling guard again replaces this guard's path instead
// of adding a second one.
void LeftoverGuard::guard(const QString &path, LeftoverKind kind)
{
    const std::lock_guard lock(guardedMutex);
    if (m_id == 0)
        m_id = ++lastGuard;
    guardedPaths().insert(m_id, {path, kind});
}

// Releasing twice, or releasing a guard that never guarded anything, does nothing.
void LeftoverGuard::release()
{
    if (m_id == 0)
        return;
    const std::lock_guard lock(guardedMutex);
    guardedPaths().remove(m_id);
    m_id = 0;
}

TemporaryFolder::TemporaryFolder(const QString &name)
{
    const QString parent = tempFolder().isEmpty() ? QDir::tempPath() : tempFolder();
    // A sweep by another run may take the folder between its making and its locking: then a
    // new one is made.
    for (int attempt = 0; attempt < 10 && m_lock < 0; ++attempt) {
        QByteArray pattern = QFile::encodeName(
            QDir(parent).filePath(QStringLiteral("ombrel-") + name + QStringLiteral("-XXXXXX")));
        if (!::mkdtemp(pattern.data())) {
            m_error = qt_error_string(errno) + QStringLiteral(" - \"")
                      + QDir::toNativeSeparators(parent) + QLatin1Char('"');
            return;
        }
        m_path = QFile::decodeName(pattern);
        m_guard.guard(m_path, LeftoverKind::Folder);
        m_lock = lockLeftover(m_path, LeftoverKind::Folder, true);
    }
    if (m_lock < 0)
        m_error = QStringLiteral("The temporary folder was taken away - \"")
                  + QDir::toNativeSeparators(parent) + QLatin1Char('"');
}

// m_guard is destroyed after this body runs, so the path stays guarded until the folder is gone.
TemporaryFolder::~TemporaryFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    if (m_lock >= 0)
        ::close(m_lock);
}

QString TemporaryFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

void removeLeftoversOnSignals()
{
    // A second call, or a pipe that cannot be made, leaves the signal handling as it was.
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC) != 0)
        return;
    std::thread(removeOnSignal).detach();
    struct sigaction action {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that the signal interrupts elsewhere in the program restart
    // instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

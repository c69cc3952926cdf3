/*
 * Writes an output under a hidden part name in the target's folder and gives it the target's name
 * only on commit. create first sweeps the unlocked part files of killed runs, then makes the part
 * file with mkostemps, gives it the umask mode, guards it against signals and locks it. commit
 * forces the data to disk and renames the file, without replacing anything unless Replace was
 * chosen. removePart, which the destructor also runs, deletes any part file not committed,
 * releases the guard and closes the lock.
 */
#include "platform/outputfile.h"

#include "platform/support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString quoted(const QString &path)
{
    return QStringLiteral("\"") + QDir::toNativeSeparators(path) + QStringLiteral("\"");
}

// Renames without ever replacing what is there (a file, a folder or a link); EEXIST when taken.
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // RENAME_NOREPLACE makes the check and the rename a single step, so no file made in between is
    // overwritten.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
        == 0)
        return true;
    // Only "not supported" falls back to the link; EEXIST and other errors reach the caller
    // through errno.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the exclusive rename: a hard link fails on any name that exists.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

// The process's umask, read without changing it (umask() would, for every thread at once).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        // Example: the line "Umask:\t0022" is read as octal and gives 022. When the file cannot be
        // read, 022 is assumed.
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 022;
}

// True when path lies in the Calendars folder, links resolved.
bool isInsideCalendars(const QString &path)
{
    // canonicalFilePath is empty for a path that does not exist, which makes the result false.
    const QString calendars = QFileInfo(resourceFolder()).canonicalFilePath();
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !calendars.isEmpty() && !folder.isEmpty()
           && (folder == calendars || folder.startsWith(calendars + QLatin1Char('/')));
}
} // namespace

QString numberedPath(const QString &path, int n)
{
    const QFileInfo info(path);
    // completeBaseName keeps inner dots: "a/cal.v1.pdf" with n 2 gives "a/cal.v1 (2).pdf".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(" (%1).").arg(n)
                               + info.suffix());
}

bool giveUmaskMode(int fd)
{
    // Example: with umask 022 the file goes from the 0600 that mkostemps gives to 0644.
    return ::fchmod(fd, 0666 & ~currentUmask()) == 0;
}

QString refusedOutputTarget(const QString &target, bool replace)
{
    const QFileInfo file(target);
    if (isInsideCalendars(target))
        return quoted(file.filePath())
               + QStringLiteral(" is inside the Calendars folder; nothing is written there.");
    if (!QFileInfo(file.absolutePath()).isDir())
        return QStringLiteral("The folder ") + quoted(file.absolutePath())
               + QStringLiteral(" does not exist.");
    // isSymLink also catches a link whose target is missing, for which exists() is false.
    if ((file.exists() || file.isSymLink()) && !replace)
        return quoted(file.filePath()) + QStringLiteral(" already exists (--force replaces it)");
    return QString();
}

OutputFile::OutputFile(const QString &target, ExistingFile existing, const QString &suffix)
    : m_target(target)
    , m_existing(existing)
    , m_suffix(suffix)
{}

OutputFile::~OutputFile()
{
    removePart();
}

// commit clears m_part before calling this, so the committed file stays while the guard and the
// lock are still released.
void OutputFile::removePart()
{
    if (!m_part.isEmpty())
        QFile::remove(m_part);
    m_part.clear();
    m_guard.release();
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

bool OutputFile::create(QString *error)
{
    const QString folder = QFileInfo(m_target).absolutePath();
    const QString tail = QLatin1Char('.') + m_suffix + QStringLiteral(".part");
    removeAbandonedLeftovers(folder, {QStringLiteral(".ombrel-*.part")});
    // A sweep by another run may take the file between its making and its locking.
    for (int attempt = 0; attempt < 10 && m_lock < 0; ++attempt) {
        QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/.ombrel-XXXXXX") + tail);
        // The suffix length tells mkostemps where the six X's end; for suffix "pdf" the tail
        // ".pdf.part" is 9 bytes.
        const int fd = ::mkostemps(pattern.data(), int(QFile::encodeName(tail).size()), O_CLOEXEC);
        if (fd < 0 || !giveUmaskMode(fd)) {
            *error = qt_error_string(errno) + QStringLiteral(" - ") + quoted(folder);
            if (fd >= 0) {
                ::unlink(pattern.constData());
                ::close(fd);
            }
            return false;
        }
        m_part = QFile::decodeName(pattern);
        // Guarded before it is locked, so a signal in between still removes the file.
        m_guard.guard(m_part, LeftoverKind::File);
        struct stat status {
        };
        // An st_nlink of 0 after the lock means another run's sweep removed the file between
        // mkostemps and flock; the descriptor is dropped and the loop makes a new name.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &status) == 0 && status.st_nlink > 0) {
            m_lock = fd;
        } else {
            ::close(fd);
            m_part.clear();
        }
    }
    if (m_lock < 0)
        *error = QStringLiteral("The part file was taken away - ") + quoted(folder);
    return m_lock >= 0;
}

bool OutputFile::commit(QString *error)
{
    if (m_part.isEmpty()) {
        *error = QStringLiteral("Nothing was written");
        return false;
    }
    // A full disk may only show when the written bytes are forced out.
    if (::fsync(m_lock) != 0) {
        *error = qt_error_string(errno);
        removePart();
        return false;
    }
    const QByteArray part = QFile::encodeName(m_part);
    QString candidate = m_target;
    bool renamed = false;
    if (m_existing == ExistingFile::Replace) {
        renamed = std::rename(part.constData(), QFile::encodeName(m_target).constData()) == 0;
    } else {
        renamed = renameNoReplace(m_part, candidate);
        // Only a taken name moves the search on: "out.pdf", then "out (2).pdf", up to "out
        // (999).pdf". Any other error stops the search.
        for (int n = 2;
             !renamed && errno == EEXIST && m_existing == ExistingFile::NextFreeName && n < 1000;
             ++n) {
            candidate = numberedPath(m_target, n);
            renamed = renameNoReplace(m_part, candidate);
        }
    }
    if (!renamed) {
        *error = qt_error_string(errno);
        removePart();
        return false;
    }
    m_part.clear();
    removePart();
    // The name actually used, which under NextFreeName may be a numbered one.
    m_final = candidate;
    return true;
}

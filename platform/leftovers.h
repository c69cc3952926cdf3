#pragma once

#include <QString>
#include <QStringList>

// What a run makes for its own use and must not leave behind: temporary folders, files written
// under a part name before they take their final one, a folder claimed for a calendar. Each is
// locked (flock) for as long as its run lives, so that a later run can tell what a killed one
// left from what a running one is using; each is removed when a signal stops the run.

// How a leftover is removed.
enum class LeftoverKind {
    File,
    Folder,      // with everything in it
    EmptyFolder, // only while it is still empty
};

// Opens path itself (never through a link) and takes its exclusive lock; the descriptor, or -1
// when the path is gone, is of another kind, or (with wait false) someone else holds the lock.
// A path removed before its lock was taken counts as gone.
int lockLeftover(const QString &path, LeftoverKind kind, bool wait);

// Removes what matches the name patterns ("ombrel-*") in folder, is the user's own and no
// running program holds: what killed runs left.
void removeAbandonedLeftovers(const QString &folder, const QStringList &patterns);

// The temporary folder's leftovers of killed runs: the temporary folders this program makes.
void removeAbandonedTemporaryFiles();

// Registers a path for removal should a signal stop the run; forgets it when destroyed (its
// owner removes it, or keeps it, in the usual way).
class LeftoverGuard
{
public:
    LeftoverGuard() = default;
    LeftoverGuard(const QString &path, LeftoverKind kind);
    ~LeftoverGuard();
    LeftoverGuard(const LeftoverGuard &) = delete;
    LeftoverGuard &operator=(const LeftoverGuard &) = delete;

    void guard(const QString &path, LeftoverKind kind);
    void release();

private:
    quint64 m_id = 0;
};

// A new private folder in the temporary folder ("ombrel-NAME-XXXXXX"), locked while it lives,
// removed with everything in it when it goes or a signal stops the run.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const QString &name);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    bool isValid() const { return m_lock >= 0; }
    // Why it could not be made, naming the temporary folder.
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;

private:
    QString m_path;
    QString m_error;
    int m_lock = -1;
    LeftoverGuard m_guard;
};

// SIGINT, SIGTERM and SIGHUP remove every guarded path and end the program with 128 + the
// signal's number (130, 143, 129). The handler only writes the signal to a pipe; a thread of
// its own does the removing.
void removeLeftoversOnSignals();

#pragma once

#include "platform/leftovers.h"

#include <QString>

// What a finished output does when its name is already taken.
enum class ExistingFile {
    Refuse,       // the output fails; the file there stays as it is
    Replace,      // the user agreed to replace it (a link is replaced, not what it points to)
    NextFreeName, // "name (2).pdf", "name (3).pdf", ...
};

// An output file (a PDF, a PNG) written beside its target under a part name, so that the target
// is whole or absent: the part file is created exclusively (never through a planted link) with
// the mode the umask gives new files, locked while it is written, and takes the target's name
// only when it is whole on disk. An output not committed removes its part file, as does a signal
// that stops the run; part files of killed runs in the same folder are removed when a new one
// is created there.
class OutputFile
{
public:
    // suffix: the kind of file, part of the part file's name ("pdf").
    OutputFile(const QString &target, ExistingFile existing, const QString &suffix);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Creates the part file in the target's folder; false with the reason.
    bool create(QString *error);
    const QString &partFile() const { return m_part; }
    // Forces the part file to the disk and gives it its final name; false with the system's
    // reason ("File exists"; the part file is removed, the target left as it was).
    bool commit(QString *error);
    // Where the output went after commit.
    const QString &finalPath() const { return m_final; }

private:
    void removePart();

    QString m_target;
    ExistingFile m_existing;
    QString m_suffix;
    QString m_part;
    QString m_final;
    int m_lock = -1;
    LeftoverGuard m_guard;
};

// "folder/name.pdf" -> "folder/name (n).pdf".
QString numberedPath(const QString &path, int n);

// Gives a file just made the mode the umask gives new files (0666 & ~umask) where it was
// created private; false with errno when that failed.
bool giveUmaskMode(int fd);

// Whether a file may be written at target on the command line's say-so: never inside the
// Calendars folder (a calendar's own files), only into a folder that exists, and over an
// existing file or link only when replace is set. Empty when it may, else why not.
QString refusedOutputTarget(const QString &target, bool replace);

#pragma once

#include "platform/leftovers.h"

#include <QString>

// A folder filled inside the resource folder before it is moved into place as a calendar
// folder, so that a calendar appears only once it is complete. Its name keeps it out of the
// catalogue, and its owner holds a lock on it for as long as it runs, so that a folder left
// behind by a program that was killed can be told from one being filled right now.
class StagingFolder
{
public:
    // Makes a new staging folder in parent; isValid() tells whether that worked.
    explicit StagingFolder(const QString &parent);
    // Removes the folder with everything in it, unless it was moved into place.
    ~StagingFolder();
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    bool isValid() const { return m_lock >= 0; }
    // Why the folder could not be made or moved.
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;

    // Moves the folder into place at target, which nothing may have: the move itself takes
    // the name, so of two programs moving to one name one fails (wasTaken()); false (see
    // errorString()) when it fails.
    bool moveTo(const QString &target);
    bool wasTaken() const { return m_taken; }
    bool isMoved() const { return m_moved; }

private:
    QString m_path;
    QString m_error;
    int m_lock = -1;
    bool m_moved = false;
    bool m_taken = false;
    LeftoverGuard m_guard;
};

// True for the names staging folders take.
bool isStagingFolderName(const QString &name);

// Removes the staging folders in parent that no running program holds: those left behind
// by a program that was killed half-way.
void removeAbandonedStagingFolders(const QString &parent);

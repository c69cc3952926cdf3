#pragma once

#include "platform/outcome.h"
#include "update/version.h"

#include <QDate>
#include <QString>
#include <QStringView>

// One object of the notification file "update.txt".
struct UpdateObject {
    QString path;       // installer's path on the server, lower case
    QString fileName;   // its last part: the local name the installer is saved under
    Version version;    // the version the installer brings
    QDate lastModified; // null when the file's text is not a date
    QString text;       // "updateaction"; in the notice object, the notice line
    QString sha256;     // installer's SHA-256, 64 lower-case hex digits; empty when absent

    bool operator==(const UpdateObject &) const = default;
};

// The entries the notification file fills: the program's object ("ombrel") and the notice
// ("notice"). Reading a file starts from the entries of the one before, so a file without a
// notice keeps the notice of an earlier one.
struct UpdateEntries {
    UpdateObject program;
    UpdateObject notice;

    bool operator==(const UpdateEntries &) const = default;
};

struct UpdateParse {
    UpdateEntries entries; // what was stored, also up to the line that failed
    QString error;         // empty when the whole file was read

    bool ok() const { return error.isEmpty(); }
    bool operator==(const UpdateParse &) const = default;
};

// Reads the notification file's text into the entries given. The file's format:
//   object "ombrel"                      (or "notice"; other names are read and not used)
//   {
//   version 0.15                         (major.minor)
//   lastmodified 2008/03/01
//   updatepath /software/ombrel/setup015.exe
//   sha256 <64 hex digits>               (the installer's digest; readers that do not know
//   }                                     the keyword skip the line)
// Inside the notice object each line replaces the notice text.
UpdateParse parseUpdateText(QStringView text, const UpdateEntries &start);

// A name that stays inside the folder it is put in: not ".", no "/", "\" or "..".
bool isPlainFileName(const QString &name);

// The notification file as read: the entries (start's when the file could not be read, else
// what was stored, also up to a line that failed) and the warning when it could not be used.
struct ReadNotification {
    UpdateEntries entries;
    Outcome outcome;
};

// Reads "update.txt" in the check's download folder on top of the entries given; fails with a
// warning when the folder is unknown, the file cannot be read or a line is wrong.
ReadNotification readNotificationFile(const QString &folder, const UpdateEntries &start);

#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// One object of the notification file "update.txt".
struct UpdateObject {
    QString updatePath; // installer's path on the server, lower case
    QString updateFile; // its last part: the local name the installer is saved under
    qint16 versionMajor = 0;
    qint16 versionMinor = 0;
    QDate lastModified; // null when the file's text is not a date
    QString actionText; // "updateaction"; in the notice object, the notice line
    QString sha256;     // installer's SHA-256, 64 lower-case hex digits; empty when absent

    bool operator==(const UpdateObject &) const = default;
};

// The entries the notification file fills: the program's object ("ombrel") and the notice
// ("notice"). They are not cleared between checks, so a file without a notice keeps the
// notice of an earlier one.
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

// A name that stays inside the folder it is put in: no "/", "\" or "..".
bool isPlainFileName(const QString &name);

// The entries of this run (filled by ParseNotificationFile).
UpdateEntries &currentUpdateEntries();

// Reads the temporary folder's "update.txt" into the current entries; a warning box and false
// when the folder is unknown, the file cannot be read or a line is wrong.
bool parseNotificationFile();

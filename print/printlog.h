#pragma once

#include <QString>

#include <memory>

class QTemporaryFile;

// "Printer Log File.txt": the step-by-step record of the last print job, CR LF lines. It lives
// in the program's folder when that can be written, else in the per-user data folder. Each
// job's log is written into a part file of its own beside it, made afresh (never through a
// link planted at either name), and takes the log's name whole when it is closed: two jobs at
// once never mix their lines.
class PrintLog
{
public:
    PrintLog();
    // Closes the log: a job dropped half-way still leaves its record.
    ~PrintLog();
    PrintLog(const PrintLog &) = delete;
    PrintLog &operator=(const PrintLog &) = delete;

    static QString fileName() { return QStringLiteral("Printer Log File.txt"); }
    // Where the log goes for a program folder: there when the log can be written there and
    // the folder is not the installed one (/usr/bin), else in
    // QStandardPaths::AppLocalDataLocation (created).
    static QString pathFor(const QString &programFolder);
    static QString defaultPath();
    // Puts the log into another folder instead of the program's (tests running side by side);
    // an empty folder goes back to the program's.
    static void setFolder(const QString &folder);

    // Starts the log of a job at path; false with the reason when it cannot be written there.
    bool open(const QString &path, QString *error);
    bool isOpen() const { return m_part != nullptr; }
    const QString &path() const { return m_path; }
    // Writes the text; the line ends unless continued, when the next text follows on it.
    void write(const QString &text, bool continued = false);
    // Puts the log in place of the last one; false with the reason when it could not be.
    bool close(QString *error = nullptr);

private:
    QString m_path;
    std::unique_ptr<QTemporaryFile> m_part; // while open
};

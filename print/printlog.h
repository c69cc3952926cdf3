#pragma once

#include <QFile>
#include <QString>

// "Printer Log File.txt": the step-by-step record of the last print job, CR LF lines. It lives
// in the program's folder when that can be written, else in the per-user data folder.
class PrintLog
{
public:
    static QString fileName() { return QStringLiteral("Printer Log File.txt"); }
    // Where the log goes for a program folder: there when the log can be written there and
    // the folder is not the installed one (/usr/bin), else in
    // QStandardPaths::AppLocalDataLocation (created).
    static QString pathFor(const QString &programFolder);
    static QString defaultPath();
    // Puts the log into another folder instead of the program's (tests running side by side);
    // an empty folder goes back to the program's.
    static void setFolder(const QString &folder);

    // Creates or empties the log; false with the reason when it cannot be written.
    bool open(const QString &path, QString *error);
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    // Writes the text; the line ends unless continued, when the next text follows on it.
    void write(const QString &text, bool continued = false);
    void close();

private:
    QFile m_file;
};

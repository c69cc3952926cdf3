#pragma once

#include <QFile>
#include <QString>

// "Printer Log File.txt": the step-by-step record of the last print job, CR LF lines. It lives
// in the program's folder when that can be written, else in the per-user data folder.
class PrintLog
{
public:
    static QString FileName() { return QStringLiteral("Printer Log File.txt"); }
    // Where the log goes for a program folder: there when the log can be written there, else
    // in QStandardPaths::AppLocalDataLocation (created).
    static QString PathFor(const QString &programFolder);
    static QString DefaultPath();
    // Puts the log into another folder instead of the program's (tests running side by side);
    // an empty folder goes back to the program's.
    static void SetFolder(const QString &folder);

    // Creates or empties the log; false with the reason when it cannot be written.
    bool Open(const QString &path, QString *error);
    bool IsOpen() const { return file.isOpen(); }
    QString Path() const { return file.fileName(); }
    // Writes the text; the line ends unless continued, when the next text follows on it.
    void Write(const QString &text, bool continued = false);
    void Close();

private:
    QFile file;
};

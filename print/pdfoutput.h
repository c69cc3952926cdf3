#pragma once

#include <QString>

// What a finished PDF does when its name is already taken.
enum class ExistingPdf {
    Refuse,       // the job fails; the file there stays as it is
    Replace,      // the user agreed to replace it
    NextFreeName, // "name (2).pdf", "name (3).pdf", ...
};

// A PDF written beside its target under a temporary name, so that the target is whole or
// absent: the part file is created exclusively (never through a planted link) and takes the
// target's name only once it has been checked. An output not committed removes its part file.
class PdfOutput
{
public:
    PdfOutput(const QString &target, ExistingPdf existing);
    ~PdfOutput();
    PdfOutput(const PdfOutput &) = delete;
    PdfOutput &operator=(const PdfOutput &) = delete;

    // Creates the part file in the target's folder; false with the reason.
    bool create(QString *error);
    const QString &partFile() const { return m_part; }
    // Checks that the part file is a whole PDF safely on disk and gives it its final name;
    // false with the reason (the part file is removed, the target left as it was).
    bool commit(QString *error);
    // Where the PDF went after commit.
    const QString &finalPath() const { return m_final; }

private:
    QString m_target;
    ExistingPdf m_existing;
    QString m_part;
    QString m_final;
};

// "folder/name.pdf" -> "folder/name (n).pdf".
QString numberedPdfPath(const QString &path, int n);
// True when the file ends with the PDF trailer "%%EOF" and its bytes have reached the disk.
bool isWholePdf(const QString &path, QString *error);

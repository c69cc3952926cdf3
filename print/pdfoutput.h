#pragma once

#include "platform/outputfile.h"

#include <QString>

// What a finished PDF does when its name is already taken.
using ExistingPdf = ExistingFile;

// A PDF written as an OutputFile ("name.pdf" whole or absent), checked to be a whole PDF before
// it takes its name.
class PdfOutput
{
public:
    PdfOutput(const QString &target, ExistingPdf existing);

    // Creates the part file in the target's folder; false with the reason.
    bool create(QString *error) { return m_output.create(error); }
    const QString &partFile() const { return m_output.partFile(); }
    // Checks that the part file is a whole PDF safely on disk and gives it its final name;
    // false with the reason (the part file is removed, the target left as it was).
    bool commit(QString *error);
    // Where the PDF went after commit.
    const QString &finalPath() const { return m_output.finalPath(); }

private:
    QString m_target;
    OutputFile m_output;
};

// True when the file ends with the PDF trailer "%%EOF" and its bytes have reached the disk.
bool isWholePdf(const QString &path, QString *error);

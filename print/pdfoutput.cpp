/*
 * Lets a PDF written through an OutputFile take its final name only when the file is whole and on
 * disk. commit refuses when there is no part file, then checks the part file with isWholePdf, then
 * lets the OutputFile rename it. Any reason it gives is followed by the quoted target path.
 */
#include "print/pdfoutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
QString quoted(const QString &path)
{
    return QStringLiteral("\"") + QDir::toNativeSeparators(path) + QStringLiteral("\"");
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool isWholePdf(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // Only the last 1024 bytes are read, and trailing whitespace is trimmed, because a line ending
    // may follow the trailer.
    file.seek(qMax<qint64>(0, file.size() - 1024));
    if (!file.readAll().trimmed().endsWith("%%EOF")) {
        *error = QStringLiteral("The printout is incomplete (is the disk full?)");
        return false;
    }
    // A full disk may only show when the written pages are forced out.
    if (::fsync(file.handle()) != 0) {
        *error = systemError();
        return false;
    }
    return true;
}

PdfOutput::PdfOutput(const QString &target, ExistingPdf existing)
    : m_target(target)
    , m_output(target, existing, QStringLiteral("pdf"))
{}

bool PdfOutput::commit(QString *error)
{
    if (partFile().isEmpty()) {
        *error = QStringLiteral("Nothing was printed");
        return false;
    }
    QString reason;
    if (!isWholePdf(partFile(), &reason)) {
        *error = reason + QStringLiteral(" - ") + quoted(m_target);
        return false;
    }
    if (m_output.commit(error))
        return true;
    *error += QStringLiteral(" - ") + quoted(m_target);
    return false;
}

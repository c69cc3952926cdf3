#include "print/pdfoutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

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

// Renames without ever replacing what is there (a file, a folder or a link); EEXIST when taken.
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
        == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the exclusive rename: a hard link fails on any name that exists.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}
} // namespace

QString numberedPdfPath(const QString &path, int n)
{
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(" (%1).").arg(n)
                               + info.suffix());
}

bool isWholePdf(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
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
    , m_existing(existing)
{}

PdfOutput::~PdfOutput()
{
    if (!m_part.isEmpty())
        QFile::remove(m_part);
}

bool PdfOutput::create(QString *error)
{
    const QFileInfo target(m_target);
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.ombrel-XXXXXX.pdf.part"));
    if (!part.open()) {
        *error = part.errorString() + QStringLiteral(" - ") + quoted(target.absolutePath());
        return false;
    }
    part.setAutoRemove(false);
    m_part = part.fileName();
    return true;
}

bool PdfOutput::commit(QString *error)
{
    if (m_part.isEmpty()) {
        *error = QStringLiteral("Nothing was printed");
        return false;
    }
    QString reason;
    if (!isWholePdf(m_part, &reason)) {
        *error = reason + QStringLiteral(" - ") + quoted(m_target);
        return false;
    }
    const QByteArray part = QFile::encodeName(m_part);
    QString candidate = m_target;
    bool renamed = false;
    if (m_existing == ExistingPdf::Replace) {
        renamed = std::rename(part.constData(), QFile::encodeName(m_target).constData()) == 0;
    } else {
        renamed = renameNoReplace(m_part, candidate);
        for (int n = 2;
             !renamed && errno == EEXIST && m_existing == ExistingPdf::NextFreeName && n < 1000;
             ++n) {
            candidate = numberedPdfPath(m_target, n);
            renamed = renameNoReplace(m_part, candidate);
        }
    }
    if (!renamed) {
        *error = (errno == EEXIST ? QStringLiteral("The file already exists") : systemError())
                 + QStringLiteral(" - ") + quoted(candidate);
        return false;
    }
    m_part.clear();
    m_final = candidate;
    return true;
}

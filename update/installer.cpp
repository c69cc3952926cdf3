/*
 * Checks a downloaded installer against its published SHA-256 digest and starts it as a separate
 * process.
 */
#include "update/installer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

bool installerDigestMatches(const QString &path, const QString &sha256)
{
    // Only exactly 64 hex digits pass; an empty or otherwise shaped digest fails before the file
    // is opened.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!hex.match(sha256).hasMatch())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    // toHex yields lowercase, so the given digest is lowered before comparing.
    return hash.result().toHex() == sha256.toLower().toLatin1();
}

bool startInstaller(const QString &path)
{
    // Downloads arrive without the right to run.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return QProcess::startDetached(path, {});
}

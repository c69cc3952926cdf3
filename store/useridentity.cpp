/*
 * Gives a four-character user identity. A value set with SetUserIdentity wins while it is not
 * empty. Otherwise the identity is derived from a SHA-256 of the machine's unique id and the user
 * name, once, and kept for the rest of the process.
 */
#include "store/useridentity.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSysInfo>

namespace {
QString &Override()
{
    static QString value;
    return value;
}

QString Derived()
{
    // The USER variable is used, or the home folder's name when USER is not set.
    const QByteArray user = qEnvironmentVariable("USER", QDir::home().dirName()).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(QSysInfo::machineUniqueId() + '\n' + user,
                                                       QCryptographicHash::Sha256)
                                  .toHex()
                                  .toUpper();
    // "0000" means "no creator", so take the first window of the digest that is not all zero.
    for (int i = 0; i + 4 <= digest.size(); i += 4) {
        if (digest.mid(i, 4) != "0000")
            return QString::fromLatin1(digest.mid(i, 4));
    }
    // Reached only when all 16 four-digit windows of the 64 hex digits are "0000".
    return QStringLiteral("0001");
}
} // namespace

QString UserIdentity()
{
    if (!Override().isEmpty())
        return Override();
    // This is computed on the first call that finds no override. Setting an empty identity later
    // falls back to this same value.
    static const QString derived = Derived();
    return derived;
}

void SetUserIdentity(const QString &identity)
{
    Override() = identity;
}

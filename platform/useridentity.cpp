#include "platform/useridentity.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace {
QString & override()
{
    static QString value;
    return value;
}

QString derived()
{
    // The account, not the environment: HOME and USER may be changed for one program run.
    const passwd *account = getpwuid(geteuid());
    const QByteArray user = account ? QByteArray(account->pw_name)
                                    : qEnvironmentVariable("USER", QDir::home().dirName()).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(QSysInfo::machineUniqueId() + '\n' + user,
                                                       QCryptographicHash::Sha256)
                                  .toHex()
                                  .toUpper();
    // "0000" means "no creator", so take the first window of the digest that is not all zero.
    for (int i = 0; i + 4 <= digest.size(); i += 4) {
        if (digest.mid(i, 4) != "0000")
            return QString::fromLatin1(digest.mid(i, 4));
    }
    return QStringLiteral("0001");
}
} // namespace

QString userIdentity()
{
    if (!override().isEmpty())
        return override();
    static const QString identity = derived();
    return identity;
}

void setUserIdentity(const QString &identity)
{
    override() = identity;
}

#include "store/password.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
const QString Scheme = QStringLiteral("pbkdf2-sha256");
// About a quarter of a second on a desktop: slow for guessing, quick for the user.
constexpr int Iterations = 100000;
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;
// A stored count above this is refused rather than left to hang the program.
constexpr int MaxIterations = 10000000;

QByteArray DeriveKey(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, KeyBytes);
}

// Compares without stopping at the first difference, so the time taken tells nothing.
bool SameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}
} // namespace

QString HashPassword(const QString &password)
{
    QByteArray salt(SaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return QStringList{Scheme, QString::number(Iterations), QString::fromLatin1(salt.toHex()),
                       QString::fromLatin1(DeriveKey(password, salt, Iterations).toHex())}
        .join(QLatin1Char('$'));
}

bool PasswordMatches(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray key = QByteArray::fromHex(parts[3].toLatin1());
    if (!ok || iterations < 1 || iterations > MaxIterations || salt.isEmpty()
        || key.size() != KeyBytes)
        return false;
    return SameBytes(DeriveKey(password, salt, iterations), key);
}

bool HasPassword(const CalendarTexts &texts)
{
    return texts.PassCRC != 0;
}

bool IsCalendarPassword(const CalendarTexts &texts, const QString &password)
{
    return HasPassword(texts) && PasswordMatches(password, texts.Password.Text);
}

void SetPassword(CalendarTexts &texts, const QString &password)
{
    if (password.isEmpty()) {
        texts.Password = TextOpt{};
        texts.PassCRC = 0;
        return;
    }
    texts.Password = TextOpt{True, HashPassword(password)};
    texts.PassCRC = PasswordSetMark;
}

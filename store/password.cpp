/*
 * Hashes calendar passwords with PBKDF2-SHA256, checks them against their stored form and keeps
 * the password field and its mark in CalendarTexts in step. hashPassword draws a fresh salt and
 * joins the scheme, count, salt and key with '$'. passwordMatches splits that text back and
 * refuses anything malformed. It then derives the key again from the stored count and salt and
 * compares the bytes without an early exit.
 */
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

QByteArray deriveKey(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, KeyBytes);
}

// Compares without stopping at the first difference, so the time taken tells nothing.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}
} // namespace

QString hashPassword(const QString &password)
{
    QByteArray salt(SaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return QStringList{Scheme, QString::number(Iterations), QString::fromLatin1(salt.toHex()),
                       QString::fromLatin1(deriveKey(password, salt, Iterations).toHex())}
        .join(QLatin1Char('$'));
}

bool passwordMatches(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    // The stored count is used here, not Iterations, so forms written with another count still
    // verify.
    const int iterations = parts[1].toInt(&ok);
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray key = QByteArray::fromHex(parts[3].toLatin1());
    // Malformed forms are refused before the costly key derivation runs.
    if (!ok || iterations < 1 || iterations > MaxIterations || salt.isEmpty()
        || key.size() != KeyBytes)
        return false;
    return sameBytes(deriveKey(password, salt, iterations), key);
}

bool hasPassword(const CalendarTexts &texts)
{
    // Only the mark is consulted; the stored text itself is not looked at.
    return texts.passCRC != 0;
}

bool isCalendarPassword(const CalendarTexts &texts, const QString &password)
{
    return hasPassword(texts) && passwordMatches(password, texts.password.text);
}

void setPassword(CalendarTexts &texts, const QString &password)
{
    // An empty password clears the fields instead of being hashed, so no calendar holds a hash of
    // an empty password.
    if (password.isEmpty()) {
        texts.password = TextOpt{};
        texts.passCRC = 0;
        return;
    }
    texts.password = TextOpt{true, hashPassword(password)};
    texts.passCRC = PasswordSetMark;
}

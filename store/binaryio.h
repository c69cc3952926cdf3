#pragma once

#include <QByteArray>
#include <QString>

// Little-endian members with no padding, as calendar files store them. Strings are an unsigned
// 16-bit length followed by that many Windows-1252 bytes.

class BinaryWriter
{
public:
    void Integer(qint16 value);
    void Long(qint32 value);
    void Single(float value);
    void Date(double value);
    void String(const QString &value);             // longer texts are cut to 65535 bytes
    void Block(const QByteArray &value, int size); // exactly size bytes, zero-padded
    void Raw(const QByteArray &bytes);
    const QByteArray &Bytes() const { return bytes; }

private:
    QByteArray bytes;
};

// Reads from a byte array; reading past its end gives zero or empty values and sets Truncated.
class BinaryReader
{
public:
    explicit BinaryReader(const QByteArray &bytes, qsizetype position = 0);
    qint16 Integer();
    qint32 Long();
    float Single();
    double Date();
    QString String();
    QByteArray Block(int size);
    bool Truncated() const { return truncated; }
    qsizetype Position() const { return position; }

private:
    QByteArray Take(qsizetype size);

    const QByteArray &bytes;
    qsizetype position;
    bool truncated = false;
};

#pragma once

#include <QByteArray>
#include <QString>

// Little-endian members with no padding, as calendar files store them. Strings are an unsigned
// 16-bit length followed by that many Windows-1252 bytes.

class BinaryWriter
{
public:
    void integer(qint16 value);
    void longValue(qint32 value);
    void single(float value);
    void date(double value);
    void string(const QString &value);             // longer texts are cut to 65535 bytes
    void block(const QByteArray &value, int size); // exactly size bytes, zero-padded
    void raw(const QByteArray &m_bytes);
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Reads from a byte array; reading past its end gives zero or empty values and sets Truncated.
class BinaryReader
{
public:
    explicit BinaryReader(const QByteArray &bytes, qsizetype position = 0);
    qint16 integer();
    qint32 longValue();
    float single();
    double date();
    QString string();
    QByteArray block(int size);
    bool truncated() const { return m_truncated; }
    qsizetype position() const { return m_position; }

private:
    QByteArray take(qsizetype size);

    const QByteArray &m_bytes;
    qsizetype m_position;
    bool m_truncated = false;
};

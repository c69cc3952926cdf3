/*
 * Turns calendar-file fields into little-endian bytes and back. The writer appends each field to
 * its own growing array. The reader moves a position through an array it only refers to, so that
 * array must outlive it. After one read runs past the end, the reader stays truncated and every
 * later read gives zero or empty values.
 */
#include "store/binaryio.h"

#include "store/windows1252.h"

#include <QtEndian>

#include <cstring>

namespace {
template<typename T> void append(QByteArray &bytes, T value)
{
    char buffer[sizeof(T)];
    // qToLittleEndian fills the buffer in little-endian order whatever the host's byte order.
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof(T));
}

template<typename T> T extract(const QByteArray &chunk)
{
    // A chunk of the wrong size, as an empty one from a truncated take, yields zero instead of
    // reading short memory.
    return chunk.size() == sizeof(T) ? qFromLittleEndian<T>(chunk.constData()) : T(0);
}
} // namespace

void BinaryWriter::integer(qint16 value)
{
    append(m_bytes, value);
}

void BinaryWriter::longValue(qint32 value)
{
    append(m_bytes, value);
}

void BinaryWriter::single(float value)
{
    quint32 bits;
    // The float's bits are copied unchanged into an integer, so they are stored as they are rather
    // than converted to a number.
    std::memcpy(&bits, &value, sizeof bits);
    append(m_bytes, bits);
}

void BinaryWriter::date(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    append(m_bytes, bits);
}

void BinaryWriter::string(const QString &value)
{
    // The cut is made after encoding, in bytes, so the length fits 16 bits: a 70000-byte text is
    // stored as 65535 bytes after the length FF FF.
    const QByteArray text = toWindows1252(value).left(0xFFFF);
    append(m_bytes, quint16(text.size()));
    m_bytes.append(text);
}

void BinaryWriter::block(const QByteArray &value, int size)
{
    QByteArray block = value.left(size);
    // A 3-byte value with size 8 gets 5 zero bytes appended; a longer value has already been cut
    // to size.
    block.append(QByteArray(size - block.size(), '\0'));
    m_bytes.append(block);
}

void BinaryWriter::raw(const QByteArray &raw)
{
    m_bytes.append(raw);
}

BinaryReader::BinaryReader(const QByteArray &bytes, qsizetype position)
    : m_bytes(bytes)
    , m_position(position)
{}

QByteArray BinaryReader::take(qsizetype size)
{
    // Comparing size with the bytes remaining avoids adding to the position. With 10 bytes at
    // position 8, take(4) sets truncated, moves the position to 10 and returns empty.
    if (m_truncated || size > m_bytes.size() - m_position) {
        m_truncated = true;
        m_position = m_bytes.size();
        return {};
    }
    const QByteArray chunk = m_bytes.mid(m_position, size);
    m_position += size;
    return chunk;
}

qint16 BinaryReader::integer()
{
    return extract<qint16>(take(2));
}

qint32 BinaryReader::longValue()
{
    return extract<qint32>(take(4));
}

float BinaryReader::single()
{
    const quint32 bits = extract<quint32>(take(4));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double BinaryReader::date()
{
    const quint64 bits = extract<quint64>(take(8));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString BinaryReader::string()
{
    const quint16 length = extract<quint16>(take(2));
    return fromWindows1252(take(length));
}

QByteArray BinaryReader::block(int size)
{
    const QByteArray block = take(size);
    // A truncated read still returns exactly size bytes, all zero, so callers can rely on its
    // length.
    return m_truncated ? QByteArray(size, '\0') : block;
}

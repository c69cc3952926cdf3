#include "store/binaryio.h"

#include "store/windows1252.h"

#include <QtEndian>

#include <cstring>

namespace {
template<typename T> void Append(QByteArray &bytes, T value)
{
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof(T));
}

template<typename T> T Extract(const QByteArray &chunk)
{
    return chunk.size() == sizeof(T) ? qFromLittleEndian<T>(chunk.constData()) : T(0);
}
} // namespace

void BinaryWriter::Integer(qint16 value)
{
    Append(bytes, value);
}

void BinaryWriter::Long(qint32 value)
{
    Append(bytes, value);
}

void BinaryWriter::Single(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    Append(bytes, bits);
}

void BinaryWriter::Date(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    Append(bytes, bits);
}

void BinaryWriter::String(const QString &value)
{
    const QByteArray text = ToWindows1252(value).left(0xFFFF);
    Append(bytes, quint16(text.size()));
    bytes.append(text);
}

void BinaryWriter::Block(const QByteArray &value, int size)
{
    QByteArray block = value.left(size);
    block.append(QByteArray(size - block.size(), '\0'));
    bytes.append(block);
}

void BinaryWriter::Raw(const QByteArray &raw)
{
    bytes.append(raw);
}

BinaryReader::BinaryReader(const QByteArray &bytes, qsizetype position)
    : bytes(bytes)
    , position(position)
{}

QByteArray BinaryReader::Take(qsizetype size)
{
    if (truncated || size > bytes.size() - position) {
        truncated = true;
        position = bytes.size();
        return {};
    }
    const QByteArray chunk = bytes.mid(position, size);
    position += size;
    return chunk;
}

qint16 BinaryReader::Integer()
{
    return Extract<qint16>(Take(2));
}

qint32 BinaryReader::Long()
{
    return Extract<qint32>(Take(4));
}

float BinaryReader::Single()
{
    const quint32 bits = Extract<quint32>(Take(4));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double BinaryReader::Date()
{
    const quint64 bits = Extract<quint64>(Take(8));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString BinaryReader::String()
{
    const quint16 length = Extract<quint16>(Take(2));
    return FromWindows1252(Take(length));
}

QByteArray BinaryReader::Block(int size)
{
    const QByteArray block = Take(size);
    return truncated ? QByteArray(size, '\0') : block;
}

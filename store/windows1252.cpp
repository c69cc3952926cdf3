#include "store/windows1252.h"

namespace {
// Code points of the bytes 0x80..0x9F; 0 where the code page leaves the byte undefined
// (such bytes map to the C1 control of the same value, as Windows does).
constexpr char16_t HighControls[32]
    = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
       0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
       0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char byteFor(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return char(unit);
    for (int i = 0; i < 32; ++i) {
        if (HighControls[i] == unit || (HighControls[i] == 0 && unit == 0x80 + i))
            return char(0x80 + i);
    }
    return '?';
}
} // namespace

QByteArray toWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text)
        bytes.append(byteFor(ch.unicode()));
    return bytes;
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x80 && value < 0xA0 && HighControls[value - 0x80] != 0)
            text.append(QChar(HighControls[value - 0x80]));
        else
            text.append(QChar(value));
    }
    return text;
}

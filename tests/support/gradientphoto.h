#pragma once

#include <QImage>
#include <QString>

// A 3:2 photo of 600 x 400 pixels whose red grows from left to right and green from top to
// bottom (blue 0, so never white): any pixel drawn from it tells which point of it it shows,
// red / 255 across and green / 255 down. Written into folder as photo.png (or the format's
// extension); the path, or empty when it could not be written.
inline QString writeGradientPhoto(const QString &folder, const char *format = "PNG")
{
    QImage photo(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / 599, y * 255 / 399, 0));
    const QString path = folder + QStringLiteral("/photo.") + QString::fromLatin1(format).toLower();
    return photo.save(path, format, 100) ? path : QString();
}

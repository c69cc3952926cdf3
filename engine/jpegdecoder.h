#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Photos decoded by libjpeg itself at one of its own scales (n/8 of the full size, n = 1..8)
// straight into the pixel layout of QImage::Format_RGB32: nothing is converted or resampled
// afterwards, and the result is never smaller than what was asked for.

// The size a picture of fullSize decodes to at the smallest scale n/8 that covers needed in
// both directions; the full size when none smaller does.
QSize jpegDecodeSize(QSize fullSize, QSize needed);

// How large a decoded photo comes: at libjpeg's own scale (up to 1/8 larger each way than
// needed, nothing resampled), or shrunk to exactly the size needed (never enlarged) on the
// way out of the decoder, without holding it at the larger size.
enum class JpegSize { AtOrAbove, Exactly };

// Decodes the JPEG file at jpegDecodeSize(its size, needed), or exactly at needed (bounded by
// the photo's size) for JpegSize::Exactly, as stored (no EXIF turn):
// RGB32 for colour, Grayscale8 for grey. A null image when the file is not a JPEG this
// decoder takes (CMYK, damaged, too large for the image allocation limit): the caller then
// reads it the general way, which says why. incomplete, when given, tells whether the file
// ended before the picture did (a truncated file: the rest of the picture is grey).
QImage decodeJpeg(const QString &path, QSize needed, JpegSize fit = JpegSize::AtOrAbove,
                  bool *incomplete = nullptr);

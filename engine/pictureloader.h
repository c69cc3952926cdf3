#pragma once

#include "engine/jpegdecoder.h"

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QSizeF>
#include <QString>

// What the picture loader tells about a picture file (the kind numbers are the ones the
// calendar's pictures have always been reported with).
enum class PictureKind { None = 0, Bitmap = 1, Metafile = 2 };

// Why a picture could not be read; the number is the one shown to the user.
enum class PictureFailure {
    None = 0,
    OutOfMemory = 7,
    FileNotFound = 53,
    InUse = 55,
    DeviceIo = 57,
    InvalidPicture = 481,
};

struct PictureError {
    PictureFailure code = PictureFailure::None;
    QString description;
};

// Reads a picture file: JPEG, BMP, GIF, PNG, TIFF and WebP as bitmaps (photos are turned
// upright by their EXIF orientation), Windows metafiles through libwmf. Open reads only what
// describes the picture; Decode then draws it at the size the target needs, so a large photo
// is never held at full size for a small drawing.
class PictureLoader
{
public:
    bool open(const QString &path);

    PictureKind kind() const { return m_kind; }
    // Extent in HiMetric (0.01 mm). Bitmaps count at 96 dpi, as on the screen.
    QSizeF extentHiMetric() const { return m_extentHiMetric; }
    // Bitmaps: pixels once upright. Metafiles: the extent at 96 dpi.
    QSize pixelSize() const { return m_pixelSize; }

    // The whole picture drawn into size pixels (any proportions). A JPEG photo comes at the
    // nearest size at or above it that libjpeg decodes to directly (at most 1/8 of its size
    // more each way), to be scaled where it is drawn; with JpegSize::Exactly it is shrunk to
    // size as it is decoded. A bitmap is never decoded larger than it is. A null image on
    // failure (see Error).
    QImage decode(QSize size, JpegSize fit = JpegSize::AtOrAbove);

    const PictureError &error() const { return m_error; }
    // After decode: the file ended before the picture did, and the rest of it is grey.
    bool isIncomplete() const { return m_incomplete; }

private:
    bool openBitmap();
    bool openMetafile(const QByteArray &bytes);
    QImage decodeBitmap(QSize size, JpegSize fit);
    QImage decodeMetafile(QSize size);
    bool fail(PictureFailure code, const QString &description);

    QString m_path;
    PictureKind m_kind = PictureKind::None;
    QSizeF m_extentHiMetric;
    QSize m_pixelSize;
    bool m_isJpeg = false;
    QImageIOHandler::Transformations m_exifTransformation;
    QByteArray m_metafileSvg; // the metafile converted to SVG
    PictureError m_error;
    bool m_incomplete = false;
};

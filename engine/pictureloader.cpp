#include "engine/pictureloader.h"

#include "engine/jpegdecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>

#include <cmath>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <utility>

namespace {

constexpr double HiMetricPerInch = 2540;
constexpr double BitmapDpi = 96;
constexpr qint64 HeaderBytes = 4;

// A placeable metafile starts with its key; a bare one with its type (1 or 2) and a header
// of 9 words.
bool looksLikeMetafile(const QByteArray &start)
{
    if (start.size() < HeaderBytes)
        return false;
    const auto byte = [&](int i) {
        return static_cast<unsigned char>(start[i]);
    };
    const bool keyed = byte(0) == 0xD7 && byte(1) == 0xCD && byte(2) == 0xC6 && byte(3) == 0x9A;
    const bool bare
        = (byte(0) == 1 || byte(0) == 2) && byte(1) == 0 && byte(2) == 9 && byte(3) == 0;
    return keyed || bare;
}

// Metafiles larger than this (HiMetric, 10 m a side) are refused: no calendar page needs one,
// and libwmf sizes its buffers by them.
constexpr double MaxMetafileExtent = 1000000;
constexpr int PlaceableHeaderBytes = 22;
constexpr int MetaHeaderBytes = 18;

quint16 word(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

quint32 doubleWord(const QByteArray &bytes, qsizetype at)
{
    return word(bytes, at) | quint32(word(bytes, at + 2)) << 16;
}

// True when the metafile's headers describe a metafile that fits in its bytes: the placeable
// header (when there is one) a picture of a sensible size, the metafile header its own size,
// its largest record no larger than the file. libwmf trusts these numbers when it allocates.
bool hasSoundHeaders(const QByteArray &bytes)
{
    const bool placeable = quint8(bytes[0]) == 0xD7;
    const qsizetype start = placeable ? PlaceableHeaderBytes : 0;
    if (bytes.size() < start + MetaHeaderBytes)
        return false;
    if (placeable) {
        const auto coordinate = [&](qsizetype at) {
            return qint16(word(bytes, at));
        };
        const int width = coordinate(10) - coordinate(6);
        const int height = coordinate(12) - coordinate(8);
        const int unitsPerInch = word(bytes, 14);
        if (width <= 0 || height <= 0 || unitsPerInch == 0
            || double(qMax(width, height)) * HiMetricPerInch / unitsPerInch > MaxMetafileExtent)
            return false;
    }
    const quint16 headerWords = word(bytes, start + 2);
    const quint32 largestRecordWords = doubleWord(bytes, start + 12);
    return headerWords == MetaHeaderBytes / 2 && largestRecordWords >= 3
           && qint64(largestRecordWords) * 2 <= bytes.size() - start;
}

// The metafile player of libwmf with its SVG device, released with the guard.
class WmfPlayer
{
public:
    WmfPlayer()
    {
        wmfAPI_Options options{};
        options.function = wmf_svg_function;
        const unsigned long flags
            = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        m_status = wmf_api_create(&m_api, flags, &options);
    }
    ~WmfPlayer()
    {
        if (m_api)
            wmf_api_destroy(m_api);
    }
    WmfPlayer(const WmfPlayer &) = delete;
    WmfPlayer &operator=(const WmfPlayer &) = delete;

    // Converts the metafile to SVG text; extent in HiMetric.
    wmf_error_t convert(QByteArray bytes, QByteArray &svg, QSizeF &extent)
    {
        if (m_status != wmf_E_None)
            return m_status;
        auto *data = reinterpret_cast<unsigned char *>(bytes.data());
        wmfD_Rect bounds{};
        unsigned int width = 0;
        unsigned int height = 0;
        if ((m_status = wmf_mem_open(m_api, data, bytes.size())) != wmf_E_None
            || (m_status = wmf_scan(m_api, 0, &bounds)) != wmf_E_None
            || (m_status
                = wmf_display_size(m_api, &width, &height, HiMetricPerInch, HiMetricPerInch))
                   != wmf_E_None)
            return m_status;
        if (width == 0 || height == 0 || width > MaxMetafileExtent || height > MaxMetafileExtent)
            return wmf_E_BadFormat;
        extent = QSizeF(width, height);

        wmf_svg_t *device = WMF_SVG_GetData(m_api);
        device->out = wmf_stream_create(m_api, nullptr);
        device->bbox = bounds;
        device->width = qMax(1u, width * 96 / 2540);
        device->height = qMax(1u, height * 96 / 2540);
        device->flags |= WMF_SVG_INLINE_IMAGES;
        m_status = wmf_play(m_api, 0, &bounds);
        char *text = nullptr;
        unsigned long length = 0;
        wmf_stream_destroy(m_api, device->out, &text, &length);
        device->out = nullptr;
        if (m_status == wmf_E_None)
            svg = QByteArray(text, static_cast<qsizetype>(length));
        wmf_mem_close(m_api);
        return m_status;
    }

private:
    wmfAPI *m_api = nullptr;
    wmf_error_t m_status = wmf_E_None;
};

QString wmfDescription(wmf_error_t status)
{
    switch (status) {
    case wmf_E_InsMem:
        return QStringLiteral("Out of memory");
    case wmf_E_BadFile:
    case wmf_E_EOF:
        return QStringLiteral("Device I/O error");
    default:
        return QStringLiteral("Invalid picture");
    }
}

PictureFailure wmfCode(wmf_error_t status)
{
    switch (status) {
    case wmf_E_InsMem:
        return PictureFailure::OutOfMemory;
    case wmf_E_BadFile:
        return PictureFailure::DeviceIo;
    default:
        return PictureFailure::InvalidPicture;
    }
}

bool swapsSides(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The EXIF turn applied as Qt's reader applies it: mirror and flip first, then a quarter turn.
QImage turnedUpright(QImage image, QImageIOHandler::Transformations transformation)
{
    const bool mirror = transformation.testFlag(QImageIOHandler::TransformationMirror);
    const bool flip = transformation.testFlag(QImageIOHandler::TransformationFlip);
    if (mirror || flip)
        image = std::move(image).mirrored(mirror, flip);
    if (swapsSides(transformation))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

// A format that cannot be decoded scaled (BMP) is decoded at full size first, which Qt refuses
// beyond its allocation limit: that is a lack of memory, not an unknown format.
bool tooLargeToDecode(const QImageReader &reader, QImage::Format format, QSize full)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit <= 0 || reader.supportsOption(QImageIOHandler::ScaledSize))
        return false;
    const qint64 bits
        = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return qint64(full.width()) * full.height() * bits / 8 > limit;
}

} // namespace

bool PictureLoader::fail(PictureFailure code, const QString &description)
{
    m_error = {code, description};
    return false;
}

bool PictureLoader::open(const QString &file)
{
    m_path = file;
    m_kind = PictureKind::None;
    m_extentHiMetric = {};
    m_pixelSize = {};
    m_isJpeg = false;
    m_exifTransformation = QImageIOHandler::TransformationNone;
    m_metafileSvg.clear();
    m_error = {};
    m_incomplete = false;

    // A pipe or a device in place of the picture would keep the open (or the reading) waiting.
    const QFileInfo info(m_path);
    if (!info.exists())
        return fail(PictureFailure::FileNotFound, QStringLiteral("File not found"));
    if (!info.isFile())
        return fail(PictureFailure::InvalidPicture, QStringLiteral("Not a regular file"));
    QFile in(m_path);
    if (!in.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(m_path))
            return fail(PictureFailure::FileNotFound, QStringLiteral("File not found"));
        // The file is there but cannot be read: locked or withheld by another program.
        return fail(PictureFailure::InUse, in.errorString());
    }
    if (looksLikeMetafile(in.peek(HeaderBytes)))
        return openMetafile(in.readAll());
    in.close();
    return openBitmap();
}

bool PictureLoader::openBitmap()
{
    QImageReader reader(m_path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return fail(PictureFailure::InvalidPicture, reader.errorString());
    m_exifTransformation = reader.transformation();
    if (swapsSides(m_exifTransformation))
        size.transpose();
    m_isJpeg = reader.format() == "jpeg";
    m_kind = PictureKind::Bitmap;
    m_pixelSize = size;
    m_extentHiMetric = QSizeF(size) * (HiMetricPerInch / BitmapDpi);
    return true;
}

bool PictureLoader::openMetafile(const QByteArray &bytes)
{
    if (!hasSoundHeaders(bytes))
        return fail(PictureFailure::InvalidPicture, QStringLiteral("Invalid picture"));
    // Pictures are decoded on worker threads too, and libwmf does not promise to be safe on
    // several at once: one conversion at a time.
    static QMutex oneAtATime;
    const QMutexLocker lock(&oneAtATime);
    WmfPlayer player;
    const wmf_error_t status = player.convert(bytes, m_metafileSvg, m_extentHiMetric);
    if (status != wmf_E_None)
        return fail(wmfCode(status), wmfDescription(status));
    m_kind = PictureKind::Metafile;
    m_pixelSize = (m_extentHiMetric * (BitmapDpi / HiMetricPerInch)).toSize().expandedTo({1, 1});
    return true;
}

QImage PictureLoader::decode(QSize size, JpegSize fit)
{
    m_error = {};
    size = size.expandedTo({1, 1});
    switch (m_kind) {
    case PictureKind::Bitmap:
        return decodeBitmap(size.boundedTo(m_pixelSize), fit);
    case PictureKind::Metafile:
        return decodeMetafile(size);
    case PictureKind::None:
        break;
    }
    if (m_error.code == PictureFailure::None)
        m_error = {PictureFailure::InvalidPicture, QStringLiteral("Invalid picture")};
    return {};
}

QImage PictureLoader::decodeBitmap(QSize size, JpegSize fit)
{
    if (m_isJpeg) {
        QSize stored = size;
        if (swapsSides(m_exifTransformation))
            stored.transpose();
        QImage image = decodeJpeg(m_path, stored, fit, &m_incomplete);
        if (!image.isNull())
            return turnedUpright(std::move(image), m_exifTransformation);
        // Not one for the direct decoder: Qt's reader says what is wrong, or reads it anyway.
    }
    QImageReader reader(m_path);
    reader.setAutoTransform(true);
    // The reader scales before it turns the picture upright.
    if (swapsSides(reader.transformation()))
        size.transpose();
    reader.setScaledSize(size);
    const QImage::Format format = reader.imageFormat();
    QImage image = reader.read();
    if (!image.isNull())
        return image;
    if (reader.error() == QImageReader::DeviceError)
        fail(PictureFailure::DeviceIo, reader.errorString());
    else if (QImage(size, QImage::Format_ARGB32).isNull()
             || tooLargeToDecode(reader, format, m_pixelSize))
        fail(PictureFailure::OutOfMemory, QStringLiteral("Out of memory"));
    else
        fail(PictureFailure::InvalidPicture, reader.errorString());
    return {};
}

QImage PictureLoader::decodeMetafile(QSize size)
{
    // Drawn no larger than a bitmap may be decoded, whatever the area asks for; the caller
    // stretches the picture over its area.
    const double limit = double(QImageReader::allocationLimit()) * 1024 * 1024 / 4;
    const double pixelCount = double(size.width()) * size.height();
    if (limit > 0 && pixelCount > limit) {
        const double scale = std::sqrt(limit / pixelCount); // rounded down, to stay within
        size = QSize(int(size.width() * scale), int(size.height() * scale)).expandedTo({1, 1});
    }
    QSvgRenderer renderer(m_metafileSvg);
    if (!renderer.isValid()) {
        fail(PictureFailure::InvalidPicture, QStringLiteral("Invalid picture"));
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        fail(PictureFailure::OutOfMemory, QStringLiteral("Out of memory"));
        return {};
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

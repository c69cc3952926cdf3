#include "engine/jpegdecoder.h"

#include "engine/imagebuffers.h"
#include "engine/rowscaler.h"

#include <QFile>
#include <QImageReader>
#include <QSysInfo>

#include <csetjmp>
#include <cstdio> // before jpeglib.h, which uses FILE
#include <jerror.h>
#include <jpeglib.h>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

constexpr int ScaleDenominator = 8;
constexpr int RowsPerRead = 16;

int scaled(int length, int numerator)
{
    return (length * numerator + ScaleDenominator - 1) / ScaleDenominator;
}

struct JumpingErrors : jpeg_error_mgr {
    std::jmp_buf jump;
};

void leave(j_common_ptr info)
{
    std::longjmp(static_cast<JumpingErrors *>(info->err)->jump, 1);
}

// Damaged data is decoded as well as it can be, as Qt's reader does; nothing is printed.
void stayQuiet(j_common_ptr)
{}

// The file read in large pieces. libjpeg-turbo takes its fast Huffman path only while a few KB
// of input lie ready, which its own stdio source (4 KB a read) leaves true a quarter of the
// time; here nearly always, without holding the whole file.
struct ChunkedSource {
    static constexpr size_t ChunkBytes = 256 * 1024;

    explicit ChunkedSource(std::FILE *input)
        : file(input)
        , chunk(ChunkBytes)
    {
        manager.init_source = [](j_decompress_ptr) {
        };
        manager.fill_input_buffer = fill;
        manager.skip_input_data = skip;
        manager.resync_to_restart = jpeg_resync_to_restart;
        manager.term_source = [](j_decompress_ptr) {
        };
    }

    static ChunkedSource &of(j_decompress_ptr info)
    {
        return *reinterpret_cast<ChunkedSource *>(info->src);
    }

    static boolean fill(j_decompress_ptr info)
    {
        ChunkedSource &source = of(info);
        size_t count = std::fread(source.chunk.data(), 1, source.chunk.size(), source.file);
        if (count == 0) {
            if (!source.anyRead)
                ERREXIT(info, JERR_INPUT_EMPTY);
            // A truncated file: ends here, the rest of the picture grey, as libjpeg's own does.
            WARNMS(info, JWRN_JPEG_EOF);
            source.endedEarly = true;
            source.chunk[0] = 0xFF;
            source.chunk[1] = JPEG_EOI;
            count = 2;
        }
        source.anyRead = true;
        source.manager.next_input_byte = source.chunk.data();
        source.manager.bytes_in_buffer = count;
        return TRUE;
    }

    static void skip(j_decompress_ptr info, long count)
    {
        jpeg_source_mgr &manager = of(info).manager;
        while (count > long(manager.bytes_in_buffer)) {
            count -= long(manager.bytes_in_buffer);
            fill(info);
        }
        if (count > 0) {
            manager.next_input_byte += count;
            manager.bytes_in_buffer -= size_t(count);
        }
    }

    jpeg_source_mgr manager{}; // first: libjpeg sees only this
    std::FILE *file;
    std::vector<JOCTET> chunk;
    bool anyRead = false;
    bool endedEarly = false; // the file ended before the picture did
};
static_assert(std::is_standard_layout_v<ChunkedSource>);

// One file being decoded. Each step that may fail sets its own jump target and holds no object
// with a destructor, so libjpeg's error exit unwinds nothing.
class JpegFile
{
public:
    explicit JpegFile(std::FILE *file)
        : m_source(file)
    {
        info.err = jpeg_std_error(&m_errors);
        m_errors.error_exit = leave;
        m_errors.output_message = stayQuiet;
        if (setjmp(m_errors.jump))
            return;
        jpeg_create_decompress(&info);
        info.src = &m_source.manager;
        m_decompressorCreated = true;
    }
    ~JpegFile() { jpeg_destroy_decompress(&info); }
    JpegFile(const JpegFile &) = delete;
    JpegFile &operator=(const JpegFile &) = delete;

    bool readHeader()
    {
        if (!m_decompressorCreated || setjmp(m_errors.jump))
            return false;
        return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    }

    bool startAt(int numerator, J_COLOR_SPACE space)
    {
        if (setjmp(m_errors.jump))
            return false;
        info.scale_num = static_cast<unsigned int>(numerator);
        info.scale_denom = ScaleDenominator;
        info.out_color_space = space;
        jpeg_calc_output_dimensions(&info);
        return true;
    }

    bool readInto(uchar *bits, qsizetype bytesPerLine)
    {
        if (setjmp(m_errors.jump))
            return false;
        jpeg_start_decompress(&info);
        JSAMPROW rows[RowsPerRead];
        while (info.output_scanline < info.output_height) {
            const JDIMENSION first = info.output_scanline;
            const JDIMENSION count = qMin<JDIMENSION>(RowsPerRead, info.output_height - first);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = bits + qsizetype(first + i) * bytesPerLine;
            jpeg_read_scanlines(&info, rows, count);
        }
        jpeg_finish_decompress(&info);
        return true;
    }

    // The same, each strip of rows handed to the scaler, which shrinks it into its target.
    bool readInto(RowScaler &scaler)
    {
        if (setjmp(m_errors.jump))
            return false;
        jpeg_start_decompress(&info);
        JSAMPROW rows[RowsPerRead];
        for (int i = 0; i < RowsPerRead; ++i)
            rows[i] = scaler.stripLine(i);
        while (info.output_scanline < info.output_height) {
            const JDIMENSION count
                = qMin<JDIMENSION>(RowsPerRead, info.output_height - info.output_scanline);
            const JDIMENSION read = jpeg_read_scanlines(&info, rows, count);
            scaler.addStrip(int(read));
        }
        jpeg_finish_decompress(&info);
        scaler.finish();
        return true;
    }

    bool endedEarly() const { return m_source.endedEarly; }

    jpeg_decompress_struct info{};

private:
    ChunkedSource m_source;
    JumpingErrors m_errors{};
    bool m_decompressorCreated = false;
};

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

bool withinAllocationLimit(QSize size, QImage::Format format)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    const qint64 bytes
        = qint64(size.width()) * size.height() * (QImage::toPixelFormat(format).bitsPerPixel() / 8);
    return limit <= 0 || bytes <= limit;
}

// The smallest n of the scale n/8 whose result covers needed; 8 (full size) when none does.
int scaleNumerator(QSize fullSize, QSize needed)
{
    for (int numerator = 1; numerator < ScaleDenominator; ++numerator) {
        if (scaled(fullSize.width(), numerator) >= needed.width()
            && scaled(fullSize.height(), numerator) >= needed.height())
            return numerator;
    }
    return ScaleDenominator;
}

} // namespace

QSize jpegDecodeSize(QSize fullSize, QSize needed)
{
    const int numerator = scaleNumerator(fullSize, needed);
    return {scaled(fullSize.width(), numerator), scaled(fullSize.height(), numerator)};
}

QImage decodeJpeg(const QString &path, QSize needed, JpegSize fit, bool *incomplete)
{
    if (incomplete)
        *incomplete = false;
    const std::unique_ptr<std::FILE, FileCloser> file(
        std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file)
        return {};
    JpegFile jpeg(file.get());
    if (!jpeg.readHeader())
        return {};

    QImage::Format format = QImage::Format_RGB32;
    // Format_RGB32 keeps each pixel as one 32-bit 0xffRRGGBB word.
    J_COLOR_SPACE space
        = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    switch (jpeg.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        format = QImage::Format_Grayscale8;
        space = JCS_GRAYSCALE;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        break;
    default:
        return {}; // CMYK and YCCK: left to Qt's reader
    }

    const QSize full(int(jpeg.info.image_width), int(jpeg.info.image_height));
    const int numerator = scaleNumerator(full, needed);
    const QSize size = jpegDecodeSize(full, needed);
    if (!withinAllocationLimit(size, format) || !jpeg.startAt(numerator, space)
        || QSize(int(jpeg.info.output_width), int(jpeg.info.output_height)) != size)
        return {};
    if (fit == JpegSize::Exactly && !size.boundedTo(needed).isEmpty()
        && size.boundedTo(needed) != size) {
        QImage image = pooledImage(size.boundedTo(needed), format);
        if (image.isNull())
            return {};
        RowScaler scaler(size, image, RowsPerRead);
        if (!jpeg.readInto(scaler))
            return {};
        if (incomplete)
            *incomplete = jpeg.endedEarly();
        return image;
    }
    QImage image = pooledImage(size, format);
    if (image.isNull() || !jpeg.readInto(image.bits(), image.bytesPerLine()))
        return {};
    if (incomplete)
        *incomplete = jpeg.endedEarly();
    return image;
}

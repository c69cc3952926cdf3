/*
 * Wraps a QPainter so that page routines can draw in millimetres. begin turns the device's dpi
 * into pixels-per-mm factors and every conversion in both directions uses those factors. Setters
 * only store the pen, fill and text state, and each primitive reads that state when it draws.
 * ImageTarget and DeviceTarget call begin from their constructors, so a target is ready to draw
 * once it is built. Both end the painter in their destructor, and ImageTarget also ends it in
 * takeImage.
 */
#include "engine/drawingtarget.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr double MmPerInch = 25.4;
// Used in linePen to compare the device's scale with a 96-dpi screen page.
constexpr double ScreenDpi = 96;

// Solid and any pattern not listed here both give a solid line.
Qt::PenStyle penStyleFor(LinePattern pattern)
{
    switch (pattern) {
    case LinePattern::Dash:
        return Qt::DashLine;
    case LinePattern::Dot:
        return Qt::DotLine;
    case LinePattern::DashDot:
        return Qt::DashDotLine;
    case LinePattern::DashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}
} // namespace

DrawingTarget::~DrawingTarget() = default;

void DrawingTarget::begin(QPaintDevice *device, double dpiX, double dpiY, bool smooth)
{
    // At 96 dpi this is about 3.78 pixels per mm; at 600 dpi it is about 23.62.
    m_pixelsPerMmX = dpiX / MmPerInch;
    m_pixelsPerMmY = dpiY / MmPerInch;
    m_painter.begin(device);
    // Shifts the painter so that mm (0, 0) lands on the drawable area's corner. An ImageTarget
    // keeps the default origin of (0, 0).
    m_painter.translate(m_origin);
    // The screen page keeps crisp one-pixel lines; high-resolution devices get exact widths.
    m_painter.setRenderHint(QPainter::Antialiasing, smooth);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void DrawingTarget::setDrawWidth(double pixels)
{
    m_lineWidth = pixels;
}
void DrawingTarget::setDrawStyle(LinePattern pattern)
{
    m_linePattern = pattern;
}
void DrawingTarget::setFillColor(const QColor &colour)
{
    m_fillColour = colour;
}
void DrawingTarget::setFillStyle(int style)
{
    m_fillStyle = style;
}
void DrawingTarget::setForeColor(const QColor &colour)
{
    m_textColour = colour;
}
void DrawingTarget::setFontTransparent(bool transparent)
{
    m_textTransparent = transparent;
}

void DrawingTarget::setFont(const FontSpec &spec)
{
    m_font = spec.toQFont(8);
}

void DrawingTarget::drawText(const QString &text)
{
    // The position is read before the text is drawn. It marks the top-left corner, and the
    // baseline is placed one ascent below it.
    const double x = toPixelsX(currentX);
    const double y = toPixelsY(currentY);
    if (!text.isEmpty()) {
        m_painter.setFont(m_font);
        const QFontMetricsF metrics(m_font, m_painter.device());
        // Opaque text first gets a white box of the text's advance by one line height.
        if (!m_textTransparent)
            m_painter.fillRect(QRectF(x, y, metrics.horizontalAdvance(text), metrics.height()),
                               Qt::white);
        m_painter.setPen(m_textColour);
        m_painter.drawText(QPointF(x, y + metrics.ascent()), text);
    }
    // Like a printed line: the next text goes below, back at the left edge.
    currentX = 0;
    // textHeight does not look at the text, so an empty string draws nothing but still moves down
    // one full line.
    currentY += textHeight(text);
}

double DrawingTarget::textWidth(const QString &text) const
{
    // Metrics are taken on the painter's device, so widths follow that device's resolution before
    // being turned into mm.
    return toMmX(QFontMetricsF(m_font, m_painter.device()).horizontalAdvance(text));
}

double DrawingTarget::textHeight(const QString &) const
{
    return toMmY(QFontMetricsF(m_font, m_painter.device()).height());
}

QPen DrawingTarget::linePen(const QColor &colour) const
{
    // Widths are screen-page pixels. A screen page drawn smaller (the designer's editor) thins
    // its lines with it, to whole pixels and never below one, so no line vanishes and the
    // selection marks do not swamp what they mark.
    double width = m_lineWidth;
    // scale is the device's pixels per mm divided by a 96-dpi screen's. An image at 48 dpi gives
    // 0.5, so width 3 becomes round(1.5) = 2 and width 1 is held at 1.
    const double scale = m_pixelsPerMmX / (ScreenDpi / MmPerInch);
    if (!isPrinter() && scale < 1)
        width = std::max(1.0, std::round(width * scale));
    // Flat caps end each line exactly at its end points.
    return QPen(colour, width, penStyleFor(m_linePattern), Qt::FlatCap, Qt::MiterJoin);
}

QBrush DrawingTarget::fillBrush() const
{
    // FillNone and any other unlisted style give no brush, so boxes and circles are only outlined.
    switch (m_fillStyle) {
    case FillSolid:
        return QBrush(m_fillColour);
    case FillDownwardDiagonal:
        // Lines running from top left to bottom right.
        return QBrush(m_fillColour, Qt::FDiagPattern);
    default:
        return Qt::NoBrush;
    }
}

void DrawingTarget::line(double x1, double y1, double x2, double y2, const QColor &colour)
{
    m_painter.setPen(linePen(colour));
    // A line never fills, whatever the fill style is.
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawLine(QPointF(toPixelsX(x1), toPixelsY(y1)),
                       QPointF(toPixelsX(x2), toPixelsY(y2)));
}

void DrawingTarget::box(double x1, double y1, double x2, double y2, const QColor &colour)
{
    const QRectF rect(QPointF(toPixelsX(x1), toPixelsY(y1)), QPointF(toPixelsX(x2), toPixelsY(y2)));
    m_painter.setPen(linePen(colour));
    m_painter.setBrush(fillBrush());
    // Normalizing lets the corners be passed in any order.
    m_painter.drawRect(rect.normalized());
}

void DrawingTarget::filledBox(double x1, double y1, double x2, double y2, const QColor &colour)
{
    const QRectF rect(QPointF(toPixelsX(x1), toPixelsY(y1)), QPointF(toPixelsX(x2), toPixelsY(y2)));
    // Draws no outline and ignores both the fill style and the pen.
    m_painter.fillRect(rect.normalized(), colour);
}

void DrawingTarget::circle(double x, double y, double radius, const QColor &colour)
{
    m_painter.setPen(linePen(colour));
    m_painter.setBrush(fillBrush());
    // The radius is converted separately for each axis, so on a device with different x and y dpi
    // it is still the same number of mm both ways.
    m_painter.drawEllipse(QPointF(toPixelsX(x), toPixelsY(y)), toPixelsX(radius),
                          toPixelsY(radius));
}

void DrawingTarget::paintPicture(const QImage &image, double x, double y, double width,
                                 double height)
{
    const QRectF rect(toPixelsX(x), toPixelsY(y), toPixelsX(width), toPixelsY(height));
    m_painter.drawImage(rect, image);
}

double DrawingTarget::toPixelsX(double mm) const
{
    return mm * m_pixelsPerMmX;
}
double DrawingTarget::toPixelsY(double mm) const
{
    return mm * m_pixelsPerMmY;
}
double DrawingTarget::toMmX(double pixels) const
{
    return pixels / m_pixelsPerMmX;
}
double DrawingTarget::toMmY(double pixels) const
{
    return pixels / m_pixelsPerMmY;
}

// A page 210 mm wide at 96 dpi becomes round(793.7) = 794 pixels. qMax keeps a zero-size page at
// least 1 pixel.
ImageTarget::ImageTarget(double widthMm, double heightMm, double dpi)
    : m_dpi(dpi)
    , m_image(qMax(1, qRound(widthMm * dpi / MmPerInch)),
              qMax(1, qRound(heightMm * dpi / MmPerInch)), QImage::Format_RGB32)
{
    // Fonts are set in points, so the image must know its resolution.
    const int dotsPerMetre = qRound(dpi / MmPerInch * 1000);
    m_image.setDotsPerMeterX(dotsPerMetre);
    m_image.setDotsPerMeterY(dotsPerMetre);
    m_image.fill(Qt::white);
    // The image page is drawn without antialiasing.
    begin(&m_image, dpi, dpi, false);
}

ImageTarget::~ImageTarget()
{
    // The painter has to end before m_image is destroyed.
    if (m_painter.isActive())
        m_painter.end();
}

QImage ImageTarget::takeImage()
{
    if (m_painter.isActive())
        m_painter.end();
    // Afterwards the target holds a null image, and its painter has already ended.
    return std::exchange(m_image, QImage());
}

void ImageTarget::clear()
{
    m_painter.save();
    // The transform is reset so the origin translation cannot shift the fill. restore then puts
    // the translation back.
    m_painter.resetTransform();
    m_painter.fillRect(m_image.rect(), Qt::white);
    m_painter.restore();
}

DeviceTarget::DeviceTarget(QPaintDevice *device, bool isPrinter, QPointF originPixels)
    : m_device(device)
    , m_isPrinter(isPrinter)
{
    m_origin = originPixels;
    // Uses the device's logical dpi, with smoothing turned on for printers and PDF writers.
    begin(device, device->logicalDpiX(), device->logicalDpiY(), true);
}

DeviceTarget::~DeviceTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

double DeviceTarget::dpiX() const
{
    // Read from the device on every call. It can be 0, which factorFor in the grid code replaces
    // with 300.
    return m_device->logicalDpiX();
}
double DeviceTarget::dpiY() const
{
    return m_device->logicalDpiY();
}

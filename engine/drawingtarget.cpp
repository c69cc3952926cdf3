#include "engine/drawingtarget.h"

#include <QFontMetricsF>
#include <QPaintDevice>

namespace {
constexpr double MmPerInch = 25.4;

Qt::PenStyle PenStyleFor(int pattern)
{
    switch (pattern) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}
} // namespace

DrawingTarget::~DrawingTarget() = default;

void DrawingTarget::Begin(QPaintDevice *device, double dpiX, double dpiY, bool smooth)
{
    pixelsPerMmX = dpiX / MmPerInch;
    pixelsPerMmY = dpiY / MmPerInch;
    painter.begin(device);
    painter.translate(origin);
    // The screen page keeps crisp one-pixel lines; high-resolution devices get exact widths.
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QColor DrawingTarget::ToColor(qint32 colour)
{
    const quint32 bgr = quint32(colour);
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void DrawingTarget::SetDrawWidth(double pixels)
{
    drawWidth = pixels;
}
void DrawingTarget::SetDrawStyle(int pattern)
{
    drawStyle = pattern;
}
void DrawingTarget::SetFillColor(qint32 colour)
{
    fillColour = colour;
}
void DrawingTarget::SetFillStyle(int style)
{
    fillStyle = style;
}
void DrawingTarget::SetForeColor(qint32 colour)
{
    foreColour = colour;
}
void DrawingTarget::SetFontTransparent(bool transparent)
{
    fontTransparent = transparent;
}

void DrawingTarget::SetFont(const FontSpec &spec)
{
    font = QFont(spec.Name);
    font.setPointSizeF(spec.Size > 0 ? spec.Size : 8);
    font.setBold(spec.Bold != False);
    font.setItalic(spec.Italic != False);
    font.setStrikeOut(spec.Strikethru != False);
    font.setUnderline(spec.Underline != False);
}

void DrawingTarget::Print(const QString &text)
{
    const double x = ToPixelsX(CurrentX);
    const double y = ToPixelsY(CurrentY);
    if (!text.isEmpty()) {
        painter.setFont(font);
        const QFontMetricsF metrics(font, painter.device());
        if (!fontTransparent)
            painter.fillRect(QRectF(x, y, metrics.horizontalAdvance(text), metrics.height()),
                             Qt::white);
        painter.setPen(ToColor(foreColour));
        painter.drawText(QPointF(x, y + metrics.ascent()), text);
    }
    // Like a printed line: the next text goes below, back at the left edge.
    CurrentX = 0;
    CurrentY += TextHeight(text);
}

double DrawingTarget::TextWidth(const QString &text) const
{
    return ToMmX(QFontMetricsF(font, painter.device()).horizontalAdvance(text));
}

double DrawingTarget::TextHeight(const QString &) const
{
    return ToMmY(QFontMetricsF(font, painter.device()).height());
}

QPen DrawingTarget::LinePen(qint32 colour) const
{
    QPen pen(ToColor(colour), drawWidth, PenStyleFor(drawStyle), Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

QBrush DrawingTarget::FillBrush() const
{
    switch (fillStyle) {
    case FillSolid:
        return QBrush(ToColor(fillColour));
    case FillDownwardDiagonal:
        // Lines running from top left to bottom right.
        return QBrush(ToColor(fillColour), Qt::FDiagPattern);
    default:
        return Qt::NoBrush;
    }
}

void DrawingTarget::Line(double x1, double y1, double x2, double y2, qint32 colour)
{
    painter.setPen(LinePen(colour));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(ToPixelsX(x1), ToPixelsY(y1)), QPointF(ToPixelsX(x2), ToPixelsY(y2)));
}

void DrawingTarget::Box(double x1, double y1, double x2, double y2, qint32 colour)
{
    const QRectF rect(QPointF(ToPixelsX(x1), ToPixelsY(y1)), QPointF(ToPixelsX(x2), ToPixelsY(y2)));
    painter.setPen(LinePen(colour));
    painter.setBrush(FillBrush());
    painter.drawRect(rect.normalized());
}

void DrawingTarget::FilledBox(double x1, double y1, double x2, double y2, qint32 colour)
{
    const QRectF rect(QPointF(ToPixelsX(x1), ToPixelsY(y1)), QPointF(ToPixelsX(x2), ToPixelsY(y2)));
    painter.fillRect(rect.normalized(), ToColor(colour));
}

void DrawingTarget::Circle(double x, double y, double radius, qint32 colour)
{
    painter.setPen(LinePen(colour));
    painter.setBrush(FillBrush());
    painter.drawEllipse(QPointF(ToPixelsX(x), ToPixelsY(y)), ToPixelsX(radius), ToPixelsY(radius));
}

void DrawingTarget::PaintPicture(const QImage &image, double x, double y, double width,
                                 double height)
{
    const QRectF rect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height));
    painter.drawImage(rect, image);
}

double DrawingTarget::ToPixelsX(double mm) const
{
    return mm * pixelsPerMmX;
}
double DrawingTarget::ToPixelsY(double mm) const
{
    return mm * pixelsPerMmY;
}
double DrawingTarget::ToMmX(double pixels) const
{
    return pixels / pixelsPerMmX;
}
double DrawingTarget::ToMmY(double pixels) const
{
    return pixels / pixelsPerMmY;
}

ImageTarget::ImageTarget(double widthMm, double heightMm, double dpi)
    : dpi(dpi)
    , image(qMax(1, qRound(widthMm * dpi / MmPerInch)), qMax(1, qRound(heightMm * dpi / MmPerInch)),
            QImage::Format_RGB32)
{
    // Fonts are set in points, so the image must know its resolution.
    const int dotsPerMetre = qRound(dpi / MmPerInch * 1000);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    Begin(&image, dpi, dpi, false);
}

ImageTarget::~ImageTarget()
{
    painter.end();
}

void ImageTarget::Clear()
{
    painter.save();
    painter.resetTransform();
    painter.fillRect(image.rect(), Qt::white);
    painter.restore();
}

DeviceTarget::DeviceTarget(QPaintDevice *device, bool isPrinter, QPointF originPixels)
    : device(device)
    , printer(isPrinter)
{
    origin = originPixels;
    Begin(device, device->logicalDpiX(), device->logicalDpiY(), true);
}

DeviceTarget::~DeviceTarget()
{
    if (painter.isActive())
        painter.end();
}

double DeviceTarget::DpiX() const
{
    return device->logicalDpiX();
}
double DeviceTarget::DpiY() const
{
    return device->logicalDpiY();
}

#pragma once

#include "store/calendar.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <memory>

class QPaintDevice;

// What the page routines draw on: the screen page image or the printer. Coordinates and sizes
// are millimetres from the top-left corner of the drawable area (on the printer, its printable
// area); pen widths are device pixels; colours are QColors.
class DrawingTarget
{
public:
    virtual ~DrawingTarget();

    // Fill styles of boxes and circles.
    static constexpr int FillSolid = 0;
    static constexpr int FillNone = 1;
    static constexpr int FillDownwardDiagonal = 5;

    virtual bool isPrinter() const = 0;
    // Device dots per inch (a printer driver may report 0).
    virtual double dpiX() const = 0;
    virtual double dpiY() const = 0;
    // The painter on the device, for device-level drawing (the "GDI" text path): device pixels
    // with (0, 0) at the top-left corner of the drawable area.
    QPainter &painter() { return m_painter; }

    void setDrawWidth(double pixels);
    void setDrawStyle(LinePattern pattern);
    void setFillColor(const QColor &colour);
    void setFillStyle(int style);
    void setForeColor(const QColor &colour);
    void setFontTransparent(bool transparent);
    void setFont(const FontSpec &spec);
    const QFont &font() const { return m_font; }

    double currentX = 0; // top-left corner of the next text, mm
    double currentY = 0;
    void drawText(const QString &text);
    double textWidth(const QString &text) const;  // mm
    double textHeight(const QString &text) const; // mm

    void line(double x1, double y1, double x2, double y2, const QColor &colour);
    void box(double x1, double y1, double x2, double y2, const QColor &colour); // fill inside
    void filledBox(double x1, double y1, double x2, double y2, const QColor &colour);
    void circle(double x, double y, double radius, const QColor &colour); // fill inside
    // Draws the whole image stretched into the rectangle (mm).
    void paintPicture(const QImage &image, double x, double y, double width, double height);

    // Millimetres to device pixels and back.
    double toPixelsX(double mm) const;
    double toPixelsY(double mm) const;
    double toMmX(double pixels) const;
    double toMmY(double pixels) const;

protected:
    // Starts painting on the device; dpi is the device's own, used for every conversion even
    // when DpiX/DpiY report something else (a driver that reports 0).
    void begin(QPaintDevice *device, double dpiX, double dpiY, bool smooth);
    QPen linePen(const QColor &colour) const;
    QBrush fillBrush() const;

    QPainter m_painter;
    QFont m_font;
    // Device pixels of the top-left corner of the drawable area (the printable area's offset).
    QPointF m_origin;

private:
    double m_pixelsPerMmX = 96 / 25.4;
    double m_pixelsPerMmY = 96 / 25.4;
    double m_lineWidth = 1;
    LinePattern m_linePattern = LinePattern::Solid;
    QColor m_fillColour = Qt::black;
    int m_fillStyle = FillNone;
    QColor m_textColour = Qt::black;
    bool m_textTransparent = true;
};

// The screen page: a white image at 96 dpi of the page's size in millimetres.
class ImageTarget : public DrawingTarget
{
public:
    ImageTarget(double widthMm, double heightMm, double dpi = 96);
    ~ImageTarget() override;
    bool isPrinter() const override { return false; }
    double dpiX() const override { return m_dpi; }
    double dpiY() const override { return m_dpi; }
    QImage &image() { return m_image; }
    void clear(); // white again
    // Ends the drawing and hands the page over without copying it; the target is spent.
    QImage takeImage();

private:
    double m_dpi;
    QImage m_image;
};

// Any paint device the printer seam hands over (a QPrinter or a PDF writer).
class DeviceTarget : public DrawingTarget
{
public:
    // originPixels: where the drawable area's top-left corner is, in device pixels.
    DeviceTarget(QPaintDevice *device, bool isPrinter, QPointF originPixels = {});
    ~DeviceTarget() override;
    bool isPrinter() const override { return m_isPrinter; }
    double dpiX() const override;
    double dpiY() const override;

private:
    QPaintDevice *m_device;
    bool m_isPrinter;
};

#pragma once

#include "store/records.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <memory>

class QPaintDevice;

// What the page routines draw on: the screen page image or the printer. Coordinates and sizes
// are millimetres from the top-left corner of the drawable area (on the printer, its printable
// area); pen widths are device pixels; colours are 0x00BBGGRR.
class DrawingTarget
{
public:
    virtual ~DrawingTarget();

    // Fill styles of boxes and circles.
    static constexpr int FillSolid = 0;
    static constexpr int FillNone = 1;
    static constexpr int FillDownwardDiagonal = 5;

    virtual bool IsPrinter() const = 0;
    // Device dots per inch (a printer driver may report 0).
    virtual double DpiX() const = 0;
    virtual double DpiY() const = 0;
    // The painter on the device, for device-level drawing (the "GDI" text path): device pixels
    // with (0, 0) at the top-left corner of the drawable area.
    QPainter &Painter() { return painter; }

    void SetDrawWidth(double pixels);
    void SetDrawStyle(int pattern); // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    void SetFillColor(qint32 colour);
    void SetFillStyle(int style);
    void SetForeColor(qint32 colour);
    void SetFontTransparent(bool transparent);
    void SetFont(const FontSpec &font);
    const QFont &Font() const { return font; }

    double CurrentX = 0; // top-left corner of the next text, mm
    double CurrentY = 0;
    void Print(const QString &text);
    double TextWidth(const QString &text) const;  // mm
    double TextHeight(const QString &text) const; // mm

    void Line(double x1, double y1, double x2, double y2, qint32 colour);
    void Box(double x1, double y1, double x2, double y2, qint32 colour); // interior by fill
    void FilledBox(double x1, double y1, double x2, double y2, qint32 colour);
    void Circle(double x, double y, double radius, qint32 colour); // interior by fill
    // Draws the whole image stretched into the rectangle (mm).
    void PaintPicture(const QImage &image, double x, double y, double width, double height);

    // Millimetres to device pixels and back.
    double ToPixelsX(double mm) const;
    double ToPixelsY(double mm) const;
    double ToMmX(double pixels) const;
    double ToMmY(double pixels) const;

    static QColor ToColor(qint32 colour); // 0x00BBGGRR to QColor

protected:
    // Starts painting on the device; dpi is the device's own, used for every conversion even
    // when DpiX/DpiY report something else (a driver that reports 0).
    void Begin(QPaintDevice *device, double dpiX, double dpiY, bool smooth);
    QPen LinePen(qint32 colour) const;
    QBrush FillBrush() const;

    QPainter painter;
    QFont font;
    // Device pixels of the top-left corner of the drawable area (the printable area's offset).
    QPointF origin;

private:
    double pixelsPerMmX = 96 / 25.4;
    double pixelsPerMmY = 96 / 25.4;
    double drawWidth = 1;
    int drawStyle = 0;
    qint32 fillColour = 0;
    int fillStyle = FillNone;
    qint32 foreColour = 0;
    bool fontTransparent = true;
};

// The screen page: a white image at 96 dpi of the page's size in millimetres.
class ImageTarget : public DrawingTarget
{
public:
    ImageTarget(double widthMm, double heightMm, double dpi = 96);
    ~ImageTarget() override;
    bool IsPrinter() const override { return false; }
    double DpiX() const override { return dpi; }
    double DpiY() const override { return dpi; }
    QImage &Image() { return image; }
    void Clear(); // white again

private:
    double dpi;
    QImage image;
};

// Any paint device the printer seam hands over (a QPrinter or a PDF writer).
class DeviceTarget : public DrawingTarget
{
public:
    // originPixels: where the drawable area's top-left corner is, in device pixels.
    DeviceTarget(QPaintDevice *device, bool isPrinter, QPointF originPixels = {});
    ~DeviceTarget() override;
    bool IsPrinter() const override { return printer; }
    double DpiX() const override;
    double DpiY() const override;

private:
    QPaintDevice *device;
    bool printer;
};

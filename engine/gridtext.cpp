#include "engine/gridtext.h"

#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "store/caldef.h"

#include <QFontMetricsF>

#include <cmath>

namespace {
constexpr qint32 Black = 0;
constexpr qint32 White = 0xFFFFFF;
enum Anchor { None, Start, Middle, End };

// Measures and draws a text in the style's font, either through the target's own text or at
// device level on its painter (one font for both, sized in device pixels).
class TextWriter
{
public:
    TextWriter(DrawingTarget &target, const TextStyle &style, bool deviceLevel)
        : target(target)
        , deviceLevel(deviceLevel)
    {
        const FontSpec &spec = style.Font;
        if (!deviceLevel) {
            FontSpec withoutStrike = spec;
            withoutStrike.Strikethru = False;
            target.SetFont(withoutStrike);
            return;
        }
        // Whole points at the device's own resolution, so both paths print the same size.
        const double dpiY = target.ToPixelsY(25.4);
        font = QFont(spec.Name);
        font.setPixelSize(qMax(1, qRound(qRound(spec.Size) * dpiY / 72)));
        font.setWeight(spec.Bold != False ? QFont::Bold : QFont::Normal);
        font.setItalic(spec.Italic != False);
        font.setUnderline(spec.Underline != False);
        font.setStrikeOut(spec.Strikethru != False);
    }

    double Width(const QString &text) const
    {
        if (!deviceLevel)
            return target.TextWidth(text);
        return target.ToMmX(Metrics().horizontalAdvance(text));
    }

    double Height(const QString &text) const
    {
        if (!deviceLevel)
            return target.TextHeight(text);
        return target.ToMmY(Metrics().height());
    }

    void Draw(const QString &text, double x, double y, qint32 colour)
    {
        target.SetForeColor(colour);
        if (!deviceLevel) {
            target.SetFontTransparent(true);
            target.CurrentX = x;
            target.CurrentY = y;
            target.Print(text);
            return;
        }
        // Device-level text is placed on whole tenths of a millimetre.
        x = std::nearbyint(x * 10) / 10;
        y = std::nearbyint(y * 10) / 10;
        QPainter &painter = target.Painter();
        painter.save();
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setFont(font);
        painter.setPen(DrawingTarget::ToColor(colour));
        painter.drawText(QPointF(target.ToPixelsX(x), target.ToPixelsY(y) + Metrics().ascent()),
                         text);
        painter.restore();
    }

private:
    QFontMetricsF Metrics() const { return QFontMetricsF(font, target.Painter().device()); }

    DrawingTarget &target;
    bool deviceLevel;
    QFont font;
};

Anchor HorizontalAnchor(int position)
{
    switch (position) {
    case 1:
    case 4:
    case 7:
        return Start;
    case 2:
    case 5:
    case 8:
        return Middle;
    case 3:
    case 6:
    case 9:
        return End;
    default:
        return None;
    }
}

Anchor VerticalAnchor(int position)
{
    if (position < 1 || position > 9)
        return None;
    return Anchor(Start + (position - 1) / 3);
}

// Offset of a text of extent `text` in a box of extent `box`: 1 mm in at the start, centred,
// or 1 mm in from the end; the top start is flush with the box.
double Offset(Anchor anchor, double box, double text, double startInset)
{
    switch (anchor) {
    case Start:
        return startInset;
    case Middle:
        return (box - text) / 2;
    case End:
        return box - text - 1;
    default:
        return 0;
    }
}

QPointF MoonCentre(int position, double x0, double y0, double w, double h)
{
    switch (position) {
    case 1:
    case 2:
        return {x0 + 2, y0 + 3};
    case 3:
        return {x0 + w - 2, y0 + 3};
    case 7:
        return {x0 + 2, y0 + h - 3};
    case 9:
        return {x0 + w - 2, y0 + h - 3};
    default:
        return {x0, y0};
    }
}
} // namespace

void DrawGridText(int column, int row, double colW, double rowH, qint16 gdiMode,
                  DrawingTarget &target, double resolutionFactor, const TextStyle &style)
{
    const DateGridObject &grid = CurrentCalendar().Grid;
    const bool title = column == 0 && row == 0;
    QString text = title ? GridTitle() : GridCells(row, column).CellText;
    const double w = title ? 7 * colW : colW;
    const double h = rowH;

    TextWriter writer(target, style, gdiMode == 1);
    double tw = writer.Width(text);
    const double th = writer.Height(text);
    if (title) {
        // An empty title is as short as it gets, even in a grid of negative width.
        while (!text.isEmpty() && w < tw) {
            text.chop(1);
            tw = writer.Width(text);
        }
    } else if (row == 1 && tw > w) {
        text = text.left(3);
        tw = writer.Width(text);
    }

    const double dx = Offset(HorizontalAnchor(style.Position), w, tw, 1);
    const double dy = Offset(VerticalAnchor(style.Position), h, th, 0);
    double x0 = grid.Left;
    double y0 = grid.Top;
    if (!title) {
        const int band = row - (grid.YearTitle.Shown != False ? 0 : 1)
                         - (grid.DayNames.Shown != False ? 0 : 1);
        x0 += (column - 1) * w;
        y0 += band * h;
    }
    writer.Draw(text, x0 + dx, y0 + dy, style.ForeColour);

    const quint8 phase = title ? 0 : quint8(GridCells(row, column).MoonPhase);
    if (grid.MoonPhases.Shown != False && (phase == 1 || phase == 3)) {
        const QPointF centre = MoonCentre(grid.MoonPhases.Position, x0, y0, w, h);
        target.SetFillStyle(DrawingTarget::FillSolid);
        target.SetFillColor(phase == 1 ? Black : White);
        target.Circle(centre.x(), centre.y(),
                      resolutionFactor == 1 ? 0.95 : 0.25 * resolutionFactor, Black);
    }
    target.SetFillStyle(DrawingTarget::FillNone);
}

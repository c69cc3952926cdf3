#include "engine/gridtext.h"

#include "engine/drawingtarget.h"

#include <QFontMetricsF>

#include <cmath>

namespace {
enum Anchor { None, Start, Middle, End };

// A title is not made smaller than this (points): below it, it is cut instead.
constexpr float SmallestTitle = 6;
// A holiday's name starts at a third of the Holidays style's size, not below this, and is made
// smaller down to the second where its cell is too small.
constexpr float SmallestName = 5;
constexpr float SmallestFittedName = 4;

// Measures and draws a text in the style's font, either through the target's own text or at
// device level on its painter (one font for both, sized in device pixels).
class TextWriter
{
public:
    TextWriter(DrawingTarget &target, const TextStyle &style, bool deviceLevel)
        : m_target(target)
        , m_deviceLevel(deviceLevel)
    {
        const FontSpec &spec = style.font;
        if (!m_deviceLevel) {
            FontSpec withoutStrike = spec;
            withoutStrike.strikethru = false;
            m_target.setFont(withoutStrike);
            return;
        }
        // Whole points at the device's own resolution, so both paths print the same size.
        const double dpiY = m_target.toPixelsY(25.4);
        m_deviceFont = spec.toQFont();
        m_deviceFont.setPixelSize(qMax(1, qRound(qRound(spec.size) * dpiY / 72)));
    }

    double width(const QString &text) const
    {
        if (!m_deviceLevel)
            return m_target.textWidth(text);
        return m_target.toMmX(metrics().horizontalAdvance(text));
    }

    double height(const QString &text) const
    {
        if (!m_deviceLevel)
            return m_target.textHeight(text);
        return m_target.toMmY(metrics().height());
    }

    void draw(const QString &text, double x, double y, const QColor &colour)
    {
        m_target.setForeColor(colour);
        if (!m_deviceLevel) {
            m_target.setFontTransparent(true);
            m_target.currentX = x;
            m_target.currentY = y;
            m_target.drawText(text);
            return;
        }
        // Device-level text is placed on whole tenths of a millimetre.
        x = std::nearbyint(x * 10) / 10;
        y = std::nearbyint(y * 10) / 10;
        QPainter &painter = m_target.painter();
        painter.save();
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setFont(m_deviceFont);
        painter.setPen(colour);
        painter.drawText(QPointF(m_target.toPixelsX(x), m_target.toPixelsY(y) + metrics().ascent()),
                         text);
        painter.restore();
    }

private:
    QFontMetricsF metrics() const
    {
        return QFontMetricsF(m_deviceFont, m_target.painter().device());
    }

    DrawingTarget &m_target;
    bool m_deviceLevel;
    QFont m_deviceFont;
};

Anchor horizontalAnchor(int position)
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

Anchor verticalAnchor(int position)
{
    if (position < 1 || position > 9)
        return None;
    return Anchor(Start + (position - 1) / 3);
}

// Offset of a text of extent `text` in a box of extent `box`: 1 mm in at the start, centred,
// or 1 mm in from the end; the top start is flush with the box.
double offset(Anchor anchor, double box, double text, double startInset)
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

// The mark's centre by the moon's position, inset from the cell's corner (mm).
QPointF moonCentre(int position, double x0, double y0, double w, double h, QPointF inset)
{
    switch (position) {
    case 1:
    case 2:
        return {x0 + inset.x(), y0 + inset.y()};
    case 3:
        return {x0 + w - inset.x(), y0 + inset.y()};
    case 7:
        return {x0 + inset.x(), y0 + h - inset.y()};
    case 9:
        return {x0 + w - inset.x(), y0 + h - inset.y()};
    default:
        return {x0, y0};
    }
}

// The top-left corner (mm) of cell (row, column) in the drawn grid.
QPointF cellCorner(const DrawnGrid &drawn, int column, int row)
{
    const DateGridObject &grid = drawn.grid;
    const int band = row - (grid.yearTitle.shown ? 0 : 1) - (grid.dayNames.shown ? 0 : 1);
    return {grid.left + (column - 1) * drawn.colW, grid.top + band * drawn.rowH};
}

// The width of the widest of the lines.
double widest(const TextWriter &writer, const QStringList &lines)
{
    double width = 0;
    for (const QString &line : lines)
        width = qMax(width, writer.width(line));
    return width;
}

// The style with its font made a point smaller at a time, down to `smallest`, until every line
// fits the width.
TextStyle shrunkToFit(DrawingTarget &target, TextStyle style, bool deviceLevel,
                      const QStringList &lines, double width, float smallest)
{
    while (style.font.size > smallest
           && widest(TextWriter(target, style, deviceLevel), lines) > width)
        style.font.size = qMax(smallest, style.font.size - 1);
    return style;
}

// The text in two lines, broken at the space that leaves the longer line shortest; the text
// alone when it has no space.
QStringList twoLines(const TextWriter &writer, const QString &text)
{
    QStringList best{text};
    double bestWidth = writer.width(text);
    for (qsizetype i = text.indexOf(QLatin1Char(' ')); i > 0;
         i = text.indexOf(QLatin1Char(' '), i + 1)) {
        const QStringList lines{text.left(i), text.mid(i + 1)};
        const double width = widest(writer, lines);
        if (width < bestWidth) {
            best = lines;
            bestWidth = width;
        }
    }
    return best;
}

// In a holiday's cell the number is drawn in the Holidays style: names go to the other end.
bool numberAtFoot(const DrawnGrid &drawn)
{
    return verticalAnchor(drawn.grid.holidays.position) == End;
}

// The height (mm) a holiday's name has in its cell, 1 mm in from the cell's edge and clear of
// the day number's digits, which stand on the baseline and rise to the capitals' height.
double nameRoom(const DrawnGrid &drawn, int column, int row, DrawingTarget &target)
{
    const TextStyle &number = drawn.grid.holidays;
    const TextWriter writer(target, number, drawn.deviceLevel);
    const QString &text = drawn.layout.cell(row, column).cellText;
    const double h = drawn.rowH;
    const double th = writer.height(text);
    const double top = offset(verticalAnchor(number.position), h, th, 0);
    const QFontMetricsF metrics(number.font.toQFont());
    const double baseline = top + th * metrics.ascent() / metrics.height();
    if (numberAtFoot(drawn))
        return baseline - th * metrics.capHeight() / metrics.height() - 1;
    return h - 1 - baseline;
}

// The name in one line, or else two, that fit the cell's width and the room at the size; none
// when neither does.
QStringList nameLines(const DrawnGrid &drawn, DrawingTarget &target, const QString &name,
                      float size, double room)
{
    TextStyle style = drawn.grid.holidays;
    style.font.size = size;
    const TextWriter writer(target, style, drawn.deviceLevel);
    const double w = drawn.colW - 2; // 1 mm clear of each side
    const double lineHeight = writer.height(name);
    if (writer.width(name) <= w)
        return lineHeight <= room ? QStringList{name} : QStringList{};
    const QStringList lines = twoLines(writer, name);
    if (lines.size() == 2 && widest(writer, lines) <= w && 2 * lineHeight <= room)
        return lines;
    return {};
}

// Drops characters from the text's end until it fits the width; tw is its width after.
void cutToFit(const TextWriter &writer, QString &text, double &tw, double width)
{
    // An empty text is as short as it gets, even in a grid of negative width.
    while (!text.isEmpty() && width < tw) {
        text.chop(1);
        tw = writer.width(text);
    }
}
} // namespace

bool dayNamesFit(const DrawnGrid &drawn, DrawingTarget &target, const TextStyle &style)
{
    const TextWriter writer(target, style, drawn.deviceLevel);
    for (int column = 1; column <= 7; ++column) {
        if (writer.width(drawn.layout.cell(1, column).cellText) > drawn.colW)
            return false;
    }
    return true;
}

float holidayNameSize(const DrawnGrid &drawn, DrawingTarget &target)
{
    const TextStyle &holidays = drawn.grid.holidays;
    const float start = qMax(SmallestName, holidays.font.size / 3);
    float size = start;
    for (int row = 2; row <= 7; ++row) {
        for (int column = 1; column <= 7; ++column) {
            const GridCell &cell = drawn.layout.cell(row, column);
            if (!cell.isHoliday || cell.holidayName.isEmpty())
                continue;
            const double room = nameRoom(drawn, column, row, target);
            float fits = start;
            while (fits > SmallestFittedName
                   && nameLines(drawn, target, cell.holidayName, fits, room).isEmpty())
                fits = qMax(SmallestFittedName, fits - 1);
            size = qMin(size, fits);
        }
    }
    return size;
}

void drawHolidayName(const DrawnGrid &drawn, int column, int row, DrawingTarget &target, float size)
{
    const QString name = drawn.layout.cell(row, column).holidayName;
    const TextStyle &holidays = drawn.grid.holidays;
    const double w = drawn.colW - 2; // 1 mm clear of each side
    const double room = nameRoom(drawn, column, row, target);
    TextStyle small = holidays;
    small.font.size = size;
    TextWriter writer(target, small, drawn.deviceLevel);
    const double lineHeight = writer.height(name);
    QStringList lines = nameLines(drawn, target, name, size, room);
    // A name too long even at the smallest size is cut to one line, where that line has room.
    if (lines.isEmpty() && lineHeight <= room)
        lines = QStringList{name};
    const QPointF corner = cellCorner(drawn, column, row);
    double y = numberAtFoot(drawn) ? corner.y() + 1
                                   : corner.y() + drawn.rowH - lines.size() * lineHeight - 1;
    for (QString &line : lines) {
        double tw = writer.width(line);
        cutToFit(writer, line, tw, w);
        writer.draw(line, corner.x() + (drawn.colW - tw) / 2, y, holidays.foreColour.toQColor());
        y += lineHeight;
    }
}

void drawGridText(const DrawnGrid &drawn, int column, int row, DrawingTarget &target,
                  const TextStyle &style)
{
    const DateGridObject &grid = drawn.grid;
    const bool title = column == 0 && row == 0;
    QString text = title ? drawn.layout.title : drawn.layout.cell(row, column).cellText;
    const double w = title ? 7 * drawn.colW : drawn.colW;
    const double h = drawn.rowH;

    const TextStyle fitted
        = title && drawn.shrinkTitle
              ? shrunkToFit(target, style, drawn.deviceLevel, {text}, w, SmallestTitle)
              : style;
    TextWriter writer(target, fitted, drawn.deviceLevel);
    double tw = writer.width(text);
    const double th = writer.height(text);
    if (title) {
        cutToFit(writer, text, tw, w);
    } else if (row == 1 && (drawn.shortDayNames || tw > w)) {
        text = text.left(3);
        tw = writer.width(text);
    }

    const double dx = offset(horizontalAnchor(style.position), w, tw, 1);
    const double dy = offset(verticalAnchor(style.position), h, th, 0);
    const QPointF corner = title ? QPointF(grid.left, grid.top) : cellCorner(drawn, column, row);
    const double x0 = corner.x();
    const double y0 = corner.y();
    writer.draw(text, x0 + dx, y0 + dy, style.foreColour.toQColor());

    const quint8 phase = title ? 0 : quint8(drawn.layout.cell(row, column).moonPhase);
    if (grid.moonPhases.shown && (phase == 1 || phase == 3)) {
        // The large mark is a quarter of the row high, the same size on every target.
        const bool large = grid.choices.largeMoon;
        const double radius = large                         ? h / 8
                              : drawn.resolutionFactor == 1 ? 0.95
                                                            : 0.25 * drawn.resolutionFactor;
        const QPointF inset = large ? QPointF(radius + 1, radius + 1) : QPointF(2, 3);
        const QPointF centre = moonCentre(grid.moonPhases.position, x0, y0, w, h, inset);
        target.setFillStyle(DrawingTarget::FillSolid);
        target.setFillColor(phase == 1 ? Qt::black : Qt::white);
        target.circle(centre.x(), centre.y(), radius, Qt::black);
    }
    target.setFillStyle(DrawingTarget::FillNone);
}

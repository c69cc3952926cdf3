#pragma once

#include "store/calendar.h"

#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QStringList>

#include <functional>

// Finding a calendar page's lines in a picture of it: the page drawn at `scale` pixels per
// millimetre with its top-left corner at `origin` (pixels of the image).
struct PageInImage {
    const QImage &image;
    QPointF origin;
    double scale;
    // Whether a pixel belongs to something drawn over the page (a thumbnail's month number):
    // where it covers the line, that stretch is not counted.
    std::function<bool(QRgb)> covers = [](QRgb) {
        return false;
    };

    // Whether a line of that colour runs at least `share` of the way along mm (horizontal or
    // vertical, millimetres on the page), within a pixel across it.
    bool lineShown(QLineF mm, QRgb colour, double share = 0.9) const
    {
        const bool vertical = mm.x1() == mm.x2();
        const double from = (vertical ? mm.y1() : mm.x1()) * scale;
        const double to = (vertical ? mm.y2() : mm.x2()) * scale;
        const double across
            = vertical ? mm.x1() * scale + origin.x() : mm.y1() * scale + origin.y();
        const int start = int(vertical ? origin.y() : origin.x());
        int samples = 0;
        int found = 0;
        for (int along = int(from) + 2; along < int(to) - 2; ++along) {
            bool covered = false;
            bool seen = false;
            for (int off = -1; off <= 1 && !seen; ++off) {
                const int a = qRound(across) + off;
                const QPoint p = vertical ? QPoint(a, along + start) : QPoint(along + start, a);
                const QRgb pixel = image.valid(p) ? image.pixel(p) : 0;
                seen = pixel == colour;
                covered = covered || covers(pixel);
            }
            if (seen || !covered) {
                ++samples;
                found += seen ? 1 : 0;
            }
        }
        return samples > 0 && found >= samples * share;
    }

    // The grid's lines (coloured by colourGridLines; a title row, the day names and six weeks)
    // that are not found, by name.
    QStringList missingGridLines(const DateGridObject &grid, double share = 0.9) const
    {
        QStringList missing;
        const double left = grid.left;
        const double top = grid.top;
        const double right = left + grid.width;
        const double bottom = top + grid.height;
        const double rowH = grid.height / 8.0;
        for (int j = 1; j < 8; ++j) {
            const double y = top + j * rowH;
            if (!lineShown({left, y, right, y}, qRgb(0, 0, 255), share))
                missing << QStringLiteral("horizontal line %1").arg(j);
        }
        for (int j = 1; j <= 6; ++j) {
            const double x = left + j * grid.width / 7.0;
            if (!lineShown({x, top + rowH, x, bottom}, qRgb(255, 0, 0), share))
                missing << QStringLiteral("vertical line %1").arg(j);
        }
        return missing
               + missingBox(QRectF(left, top, grid.width, grid.height), qRgb(0, 255, 0),
                            QStringLiteral("border"), share);
    }

    // The sides of the box (mm) that are not found in that colour, by name.
    QStringList missingBox(const QRectF &box, QRgb colour, const QString &name,
                           double share = 0.9) const
    {
        const std::pair<QLineF, QString> sides[]
            = {{{box.topLeft(), box.bottomLeft()}, QStringLiteral("left")},
               {{box.topRight(), box.bottomRight()}, QStringLiteral("right")},
               {{box.topLeft(), box.topRight()}, QStringLiteral("top")},
               {{box.bottomLeft(), box.bottomRight()}, QStringLiteral("bottom")}};
        QStringList missing;
        for (const auto &[side, sideName] : sides) {
            if (!lineShown(side, colour, share))
                missing << name + QLatin1Char(' ') + sideName;
        }
        return missing;
    }
};

// Gives the grid's border, horizontal and vertical lines colours of their own (green, blue and
// red), so that each can be found.
inline void colourGridLines(DateGridObject &grid)
{
    grid.borderLine.colour = QColor(Qt::green);
    grid.horizontalLines.colour = QColor(Qt::blue);
    grid.verticalLines.colour = QColor(Qt::red);
}

/*
 * Keeps a calendar object's place on the page in millimetres and applies the moves and resizes
 * that keys and mouse make. areaOf binds an ObjectArea's four references to the picture's or the
 * grid's own fields, so setRect and the clamping helpers write straight into the calendar.
 * moveEdge clamps one axis, growEdge reuses it for the start edge, and dragArea combines them for
 * a corner or body drag.
 */
#include "wizard/objectarea.h"

#include "wizard/finetunedialog.h"

#include <algorithm>
#include <cmath>

namespace {
// Grows the extent by grow (shrinks when negative) from its far edge or, leading, from its start
// edge, within the same limits as the keys; true when clamped.
bool growEdge(float &start, float &extent, float grow, bool leading, float minimum, float page)
{
    // Growing from the far edge is exactly moveEdge's resize, so no mirroring is needed.
    if (!leading)
        return moveEdge(start, extent, grow, true, minimum, page);
    // The start edge moving is the far edge moving, seen from the other side of the page.
    float mirrored = page - start - extent;
    const bool clamped = moveEdge(mirrored, extent, grow, true, minimum, page);
    start = page - mirrored - extent;
    return clamped;
}
} // namespace

void ObjectArea::setRect(const QRectF &area) const
{
    left = float(area.left());
    top = float(area.top());
    width = float(area.width());
    height = float(area.height());
}

// The result holds references into calendar, so it is valid only while calendar is. Any selection
// other than Picture, None included, gives the grid.
ObjectArea areaOf(Calendar &calendar, Selection object)
{
    if (object == Selection::Picture) {
        PictureObject &picture = calendar.picture;
        return {{picture.left, picture.top, picture.width, picture.height}};
    }
    DateGridObject &grid = calendar.grid;
    return {{grid.left, grid.top, grid.width, grid.height}};
}

BasicObjectArea<const float> areaOf(const Calendar &calendar, Selection object)
{
    // Only read through the const coordinates.
    const ObjectArea area = areaOf(const_cast<Calendar &>(calendar), object);
    return {area.left, area.top, area.width, area.height};
}

bool moveEdge(float &start, float &extent, float delta, bool resize, float minimum, float page)
{
    // The minimum is checked before the page edge. Example: start 10, extent 50, page 70, delta 20
    // gives extent 70, then 10 + 70 > 70 clamps it to 60 and returns true.
    if (resize) {
        extent += delta;
        if (extent < minimum) {
            extent = minimum;
            return true;
        }
        if (start + extent > page) {
            extent = page - start;
            return true;
        }
        return false;
    }
    start += delta;
    if (start < 0) {
        start = 0;
        return true;
    }
    if (start + extent > page) {
        start = page - extent;
        return true;
    }
    return false;
}

// Corners are tried in a fixed order, so when handle spans two corners of a small area, the
// earlier one wins.
Grip gripAt(const QRectF &area, QPointF point, double handle)
{
    const auto near = [&](QPointF corner) {
        return std::abs(point.x() - corner.x()) <= handle
               && std::abs(point.y() - corner.y()) <= handle;
    };
    if (near(area.topLeft()))
        return Grip::TopLeft;
    if (near(area.topRight()))
        return Grip::TopRight;
    if (near(area.bottomLeft()))
        return Grip::BottomLeft;
    if (near(area.bottomRight()))
        return Grip::BottomRight;
    return area.contains(point) ? Grip::Body : Grip::None;
}

bool dragArea(const ObjectArea &area, const QRectF &start, Grip grip, QPointF delta, bool keepRatio,
              const AreaLimits &limits)
{
    // Every call starts again from the drag's start rectangle, so delta is the whole drag so far
    // and repeated calls do not add up.
    area.setRect(start);
    const float dx = toTenths(float(delta.x()));
    const float dy = toTenths(float(delta.y()));
    if (grip == Grip::Body) {
        const bool across
            = moveEdge(area.left, area.width, dx, false, limits.minimumWidth, limits.pageWidth);
        const bool down
            = moveEdge(area.top, area.height, dy, false, limits.minimumHeight, limits.pageHeight);
        return across || down;
    }
    const bool leftEdge = grip == Grip::TopLeft || grip == Grip::BottomLeft;
    const bool topEdge = grip == Grip::TopLeft || grip == Grip::TopRight;
    const float width = area.width;
    const float height = area.height;
    // A left or top grip grows against the pointer: moving the left edge left (negative dx) widens
    // the object.
    float growX = leftEdge ? -dx : dx;
    float growY = topEdge ? -dy : dy;
    // Example: 40 x 20 dragged by dx 10, dy 2 gives ratios 0.25 against 0.1, so x leads and growY
    // is taken from 10 * 20 / 40 = 5.
    if (keepRatio && width > 0 && height > 0) {
        // The side pulled further, relative to its length, leads.
        if (std::abs(growX / width) >= std::abs(growY / height))
            growY = toTenths(growX * height / width);
        else
            growX = toTenths(growY * width / height);
    }
    const auto grow = [&] {
        const bool across = growEdge(area.left, area.width, growX, leftEdge, limits.minimumWidth,
                                     limits.pageWidth);
        const bool down = growEdge(area.top, area.height, growY, topEdge, limits.minimumHeight,
                                   limits.pageHeight);
        return across || down;
    };
    const bool clamped = grow();
    // Example: 40 x 20 at the top-left corner of a page 25 high, grown by 20 and 10: the height
    // clamps at 25, scaleX 1.5 and scaleY 1.25, so growing takes 1.25 and regrows by 10 and 5 to
    // 50 x 25. Shrinking takes the larger scale instead, since a minimum-size clamp leaves the
    // larger ratio.
    if (keepRatio && clamped && width > 0 && height > 0) {
        // A limit stopped one side: the other follows it as far, so the proportions stay.
        const float scaleX = area.width / width;
        const float scaleY = area.height / height;
        const float scale = growX + growY > 0 ? std::min(scaleX, scaleY) : std::max(scaleX, scaleY);
        area.setRect(start);
        growX = width * scale - width;
        growY = height * scale - height;
        grow();
    }
    return clamped;
}

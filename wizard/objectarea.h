#pragma once

#include "store/calendar.h"

#include <QPointF>
#include <QRectF>

// One object's place on the page, millimetres from the page's top-left corner, whichever
// record holds it; Coordinate is const float where it is only read.
template<typename Coordinate> struct BasicObjectArea {
    Coordinate &left;
    Coordinate &top;
    Coordinate &width;
    Coordinate &height;

    QRectF rect() const { return {left, top, width, height}; }
};

struct ObjectArea : BasicObjectArea<float> {
    void setRect(const QRectF &area) const; // writes through to the record
};

// What the designer has selected, in the order of its tabs.
enum class Selection { None, Picture, Grid };

// One coordinate of an object's area, in the order of the fine-tune dialog's boxes.
enum class Coordinate { Left, Width, Top, Height };

// The area of the picture object or the date grid object (never Selection::None).
ObjectArea areaOf(Calendar &calendar, Selection object);
BasicObjectArea<const float> areaOf(const Calendar &calendar, Selection object);

// Where an object may go: within the page and not below its minimum size, millimetres.
struct AreaLimits {
    float minimumWidth;
    float minimumHeight;
    float pageWidth;
    float pageHeight;
};

// Moves (or, resizing, sizes from the far edge) one coordinate by delta and keeps it on the
// page and above the minimum size; true when it had to be clamped. The arrow keys and the
// mouse both go through it.
bool moveEdge(float &start, float &extent, float delta, bool resize, float minimum, float page);

// The part of an object that a mouse press takes.
enum class Grip { None, Body, TopLeft, TopRight, BottomLeft, BottomRight };

// The grip at point (mm) of an object at area; a corner within handle (mm) of the point wins
// over the body.
Grip gripAt(const QRectF &area, QPointF point, double handle);

// Puts the object where a drag that began with it at start has taken it: moved by delta (mm)
// with the body, or resized by a corner whose opposite corner stays; keepRatio keeps start's
// proportions. Values go in tenths of a millimetre. True when a limit clamped it.
bool dragArea(const ObjectArea &area, const QRectF &start, Grip grip, QPointF delta, bool keepRatio,
              const AreaLimits &limits);

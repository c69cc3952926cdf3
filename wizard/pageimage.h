#pragma once

#include <QImage>
#include <QSizeF>

#include <functional>

class DrawingTarget;

// Draws a whole calendar page on a target (millimetres from the page's top-left corner). The
// windows keep one of these for the page they show, so that it can be drawn again at any scale.
using PageDrawing = std::function<void(DrawingTarget &page)>;

// The page of pageMm drawn at widthPixels device pixels across (its height in proportion) on a
// white image of that resolution, carrying the device pixel ratio. Drawing at the shown size
// keeps every line, hatch and mark at least one device pixel, where shrinking a larger page
// would drop most of them.
QImage drawPageImage(QSizeF pageMm, int widthPixels, double ratio, const PageDrawing &draw);

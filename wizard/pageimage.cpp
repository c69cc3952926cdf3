#include "wizard/pageimage.h"

#include "engine/drawingtarget.h"

// Renders one page through a PageDrawing into an image whose width in pixels is chosen, tagged
// with the device pixel ratio.
QImage drawPageImage(QSizeF pageMm, int widthPixels, double ratio, const PageDrawing &draw)
{
    if (pageMm.width() <= 0 || widthPixels <= 0)
        return {};
    // The resolution is pixels per inch: 254 mm drawn 1000 pixels wide gives 1000 / 10 = 100.
    ImageTarget page(pageMm.width(), pageMm.height(), widthPixels / (pageMm.width() / 25.4));
    if (draw)
        draw(page);
    QImage drawn = page.takeImage();
    drawn.setDevicePixelRatio(ratio);
    return drawn;
}

/*
 * Turns mouse drags and wheel turns over the example widget into new crops of a month's picture.
 * showMonth decides whether the shown sheet can be dragged and maps its picture area from
 * millimetres to the example's pixels. eventFilter then takes presses, moves, releases and wheel
 * turns inside that area. Moves report cropMoved, while a release or a wheel turn reports
 * cropChosen; cropDragged and cropZoomed do the crop arithmetic.
 */
#include "wizard/cropdrag.h"

#include "engine/pictureobject.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace {
// One notch of the wheel zooms by a quarter.
constexpr double ZoomPerNotch = 1.25;
// Qt counts wheel turns in eighths of a degree, and a standard notch is 120 (15 degrees). Example:
// angleDelta y = 240 is 2 notches, a zoom of 1.25² = 1.5625; y = -120 is 1 / 1.25 = 0.8.
constexpr double AnglePerNotch = 120;
} // namespace

CropDrag::CropDrag(QWidget *example)
    : QObject(example)
    , m_example(example)
{
    example->installEventFilter(this);
}

void CropDrag::showMonth(const QRectF &pageOnScreen, const QSizeF &pageMm,
                         const PictureObject &picture, const QString &folderPath,
                         const Sheet &sheet)
{
    // Each new sheet drops any drag in progress and starts inactive; m_pictureMm stays empty
    // unless every condition below holds.
    m_dragging = false;
    m_pictureMm = {};
    const int slot = pictureSlot(sheet);
    // A slot below zero means the sheet has no month picture. An empty page size would make the
    // scales below divide by zero.
    if (slot >= 0 && picture.months[slot].fitMode == FitMode::Crop && !pageMm.isEmpty()) {
        m_pictureMm = monthPictureExtent(picture, folderPath, sheet);
        m_crop = picture.monthExtras[slot].crop;
        // Millimetres to example pixels. Example: a 210 mm wide page shown 420 pixels wide gives
        // sx = 2, so a picture 10 mm from the left starts 20 pixels into the page.
        const double sx = pageOnScreen.width() / pageMm.width();
        const double sy = pageOnScreen.height() / pageMm.height();
        m_areaMm = QSizeF(picture.width, picture.height);
        m_areaOnScreen
            = QRectF(pageOnScreen.left() + picture.left * sx, pageOnScreen.top() + picture.top * sy,
                     picture.width * sx, picture.height * sy);
    }
    // monthPictureExtent may still give an empty size, and then this branch clears everything as
    // for a sheet that cannot be dragged.
    if (isActive() && !m_areaOnScreen.isEmpty()) {
        m_example->setCursor(Qt::OpenHandCursor);
        m_example->setToolTip(QStringLiteral("Drag the picture to choose the part that shows; "
                                             "turn the mouse wheel to zoom."));
    } else {
        m_pictureMm = {};
        m_example->unsetCursor();
        m_example->setToolTip(QString());
    }
}

bool CropDrag::eventFilter(QObject *watched, QEvent *event)
{
    // While inactive, every event goes on to the example as usual.
    if (watched != m_example || !isActive())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A press outside the picture area, or with another button, is left to the example.
        if (mouse->button() != Qt::LeftButton || !m_areaOnScreen.contains(mouse->position()))
            break;
        m_dragging = true;
        m_pressPosition = mouse->position();
        m_pressCrop = m_crop;
        m_example->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        if (!m_dragging)
            break;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Measured from the press, so that rounding does not add up along the drag.
        const QPointF moved = mouse->position() - m_pressPosition;
        // The offset is passed as a fraction of the area's size on screen. Example: 50 pixels
        // across a 200-pixel-wide area is 0.25 of the area.
        const MonthCrop crop = cropDragged(
            m_pressCrop, m_areaMm, m_pictureMm,
            {moved.x() / m_areaOnScreen.width(), moved.y() / m_areaOnScreen.height()});
        const bool changed = crop != m_crop;
        m_crop = crop;
        // Moves report only a crop that changed. A release always reports the final crop, even an
        // unchanged one, and ends the drag.
        if (event->type() == QEvent::MouseMove) {
            if (changed)
                emit cropMoved(m_crop);
        } else {
            m_dragging = false;
            m_example->setCursor(Qt::OpenHandCursor);
            emit cropChosen(m_crop);
        }
        return true;
    }
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // The wheel does nothing during a drag, so the drag's starting crop stays valid.
        if (m_dragging || !m_areaOnScreen.contains(wheel->position()))
            break;
        const double notches = wheel->angleDelta().y() / AnglePerNotch;
        // Each turn starts from the present crop, so successive notches multiply.
        const MonthCrop crop
            = cropZoomed(m_crop, m_areaMm, m_pictureMm, std::pow(ZoomPerNotch, notches));
        if (crop != m_crop) {
            m_crop = crop;
            emit cropChosen(m_crop);
        }
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

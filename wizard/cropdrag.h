#pragma once

#include "engine/sheet.h"
#include "store/calendar.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QWidget;

// Lets the user choose the part of a cropped month's picture in an example of its page: a drag
// over the picture area moves the picture, the wheel zooms it. It watches the example widget;
// the step tells it which sheet the example shows and stores the crops it reports.
class CropDrag : public QObject
{
    Q_OBJECT

public:
    explicit CropDrag(QWidget *example);

    // The example shows the sheet's page in pageOnScreen (the example's pixels), the page being
    // pageMm in size. Only a sheet cropped to fill, with a picture that opens, can be dragged.
    void showMonth(const QRectF &pageOnScreen, const QSizeF &pageMm, const PictureObject &picture,
                   const QString &folderPath, const Sheet &sheet);
    bool isActive() const { return !m_pictureMm.isEmpty(); }

signals:
    // While the picture is being dragged.
    void cropMoved(const MonthCrop &crop);
    // A drag ended or the wheel turned: the crop to keep.
    void cropChosen(const MonthCrop &crop);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_example;
    QRectF m_areaOnScreen; // the picture area, in the example's pixels
    QSizeF m_areaMm;
    QSizeF m_pictureMm; // empty: nothing to drag
    MonthCrop m_crop;
    MonthCrop m_pressCrop;
    QPointF m_pressPosition;
    bool m_dragging = false;
};

#pragma once

#include "engine/pictureobject.h"
#include "engine/sheet.h"
#include "store/calendar.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QThreadPool>

#include <future>
#include <map>

// The pictures of a run of sheets, each decoded on a worker thread while the sheets before it
// are drawn, so that decoding and drawing share the cores. Besides the picture being drawn, at
// most `ahead` pictures are decoded or being decoded: printing keeps one (two page photos
// alive at most, about 12 MB each at 300 dpi), small thumbnails more. The picture asked for
// and those ahead of it decode at once, each on its own worker: both cores decode while a page
// waits. The same workers decode every picture, the first too, so their memory is reused from
// sheet to sheet. The calendar's picture entries are copied: the queue reads nothing of the
// caller's while it works.
class MonthPictureQueue
{
public:
    MonthPictureQueue(const PictureObject &picture, const QString &folderPath, QList<Sheet> sheets,
                      QSizeF dpi, bool onPrinter, int ahead = 1);
    // Waits for the pictures still being decoded.
    ~MonthPictureQueue();
    MonthPictureQueue(const MonthPictureQueue &) = delete;
    MonthPictureQueue &operator=(const MonthPictureQueue &) = delete;

    // The sheet's decoded picture (decodeMonthPicture), once it is ready; the sheets after it
    // in the run are started first. A sheet not started ahead is started now.
    DecodedMonthPicture take(const Sheet &sheet);

private:
    void start(const Sheet &sheet);

    PictureObject m_picture;
    QString m_folderPath;
    QList<Sheet> m_sheets;
    QSizeF m_dpi;
    bool m_onPrinter;
    int m_ahead;
    std::map<Sheet, std::future<DecodedMonthPicture>> m_pending;
    QThreadPool m_workers;
};

#pragma once

#include "engine/pictureobject.h"
#include "store/calendar.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <future>
#include <map>

// The pictures of a run of months, each decoded on a worker thread while the months before it
// are drawn, so that decoding and drawing share the cores. Besides the picture being drawn, at
// most `ahead` decoded pictures wait: printing keeps one (two full-page photos alive at most),
// small thumbnails more. The calendar's picture entries are copied: the queue reads nothing of
// the caller's while it works.
class MonthPictureQueue
{
public:
    MonthPictureQueue(const PictureObject &picture, const QString &folderPath, QList<int> months,
                      QSizeF dpi, bool onPrinter, int ahead = 1);
    // Waits for the pictures still being decoded.
    ~MonthPictureQueue();
    MonthPictureQueue(const MonthPictureQueue &) = delete;
    MonthPictureQueue &operator=(const MonthPictureQueue &) = delete;

    // The month's decoded picture (decodeMonthPicture); the months after it in the run are
    // started first. A month the queue has not decoded ahead is decoded at once.
    DecodedMonthPicture take(int month);

private:
    DecodedMonthPicture decode(int month) const;

    PictureObject m_picture;
    QString m_folderPath;
    QList<int> m_months;
    QSizeF m_dpi;
    bool m_onPrinter;
    int m_ahead;
    std::map<int, std::future<DecodedMonthPicture>> m_pending; // by month
};

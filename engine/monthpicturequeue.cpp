#include "engine/monthpicturequeue.h"

#include <utility>

MonthPictureQueue::MonthPictureQueue(const PictureObject &picture, const QString &folderPath,
                                     QList<int> months, QSizeF dpi, bool onPrinter, int ahead)
    : m_picture(picture)
    , m_folderPath(folderPath)
    , m_months(std::move(months))
    , m_dpi(dpi)
    , m_onPrinter(onPrinter)
    , m_ahead(qMax(0, ahead))
{}

MonthPictureQueue::~MonthPictureQueue() = default;

DecodedMonthPicture MonthPictureQueue::decode(int month) const
{
    return decodeMonthPicture(m_picture, m_folderPath, month, m_dpi, m_onPrinter);
}

DecodedMonthPicture MonthPictureQueue::take(int month)
{
    const qsizetype at = m_months.indexOf(month);
    if (at >= 0) {
        const qsizetype last = qMin(m_months.size() - 1, at + m_ahead);
        for (qsizetype i = at + 1; i <= last; ++i) {
            const int next = m_months.at(i);
            if (next != month && m_pending.find(next) == m_pending.end())
                m_pending.emplace(
                    next, std::async(std::launch::async, [this, next] { return decode(next); }));
        }
    }
    const auto pending = m_pending.find(month);
    if (pending == m_pending.end())
        return decode(month);
    DecodedMonthPicture decoded = pending->second.get();
    m_pending.erase(pending);
    return decoded;
}

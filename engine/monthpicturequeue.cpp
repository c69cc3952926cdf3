#include "engine/monthpicturequeue.h"

#include <memory>
#include <utility>

MonthPictureQueue::MonthPictureQueue(const PictureObject &picture, const QString &folderPath,
                                     QList<Sheet> sheets, QSizeF dpi, bool onPrinter, int ahead)
    : m_picture(picture)
    , m_folderPath(folderPath)
    , m_sheets(std::move(sheets))
    , m_dpi(dpi)
    , m_onPrinter(onPrinter)
    , m_ahead(qMax(1, ahead))
{
    // The picture asked for and those ahead of it decode at once, one a worker.
    m_workers.setMaxThreadCount(m_ahead + 1);
    // Workers that stay keep their allocator arena, and with it the memory of earlier sheets.
    m_workers.setExpiryTimeout(-1);
}

MonthPictureQueue::~MonthPictureQueue()
{
    m_workers.waitForDone();
}

void MonthPictureQueue::start(const Sheet &sheet)
{
    if (m_pending.find(sheet) != m_pending.end())
        return;
    auto task = std::make_shared<std::packaged_task<DecodedMonthPicture()>>([this, sheet] {
        return decodeMonthPicture(m_picture, m_folderPath, sheet, m_dpi, m_onPrinter);
    });
    m_pending.emplace(sheet, task->get_future());
    m_workers.start([task] { (*task)(); });
}

DecodedMonthPicture MonthPictureQueue::take(const Sheet &sheet)
{
    start(sheet);
    const qsizetype at = m_sheets.indexOf(sheet);
    if (at >= 0) {
        const qsizetype last = qMin(m_sheets.size() - 1, at + m_ahead);
        for (qsizetype i = at + 1; i <= last; ++i)
            start(m_sheets.at(i));
    }
    const auto pending = m_pending.find(sheet);
    DecodedMonthPicture decoded = pending->second.get();
    m_pending.erase(pending);
    return decoded;
}

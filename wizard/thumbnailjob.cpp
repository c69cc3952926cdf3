/*
 * Draws the thumbnails of step four's strip on the job's worker thread, one sheet after another in
 * the given order. A month picture queue decodes each sheet's picture at the preview's resolution,
 * a few sheets ahead. The page is then drawn at the thumbnail's size, and the result is sent with
 * thumbnailReady. Each drawing's messages are gathered into the returned outcome.
 */
#include "wizard/thumbnailjob.h"

#include "engine/drawingtarget.h"
#include "engine/monthpicturequeue.h"
#include "engine/sheetpainter.h"
#include "platform/progress.h"
#include "print/pictureresolution.h"

ThumbnailJob::ThumbnailJob(const Calendar &calendar, const QString &folderPath,
                           const QList<Sheet> &sheets, QSizeF pageMm, double previewDpi,
                           int widthPixels, double ratio)
    : m_calendar(calendar)
    , m_folderPath(folderPath)
    , m_sheets(sheets)
    , m_pageMm(pageMm)
    , m_previewDpi(previewDpi)
    , m_widthPixels(widthPixels)
    , m_ratio(ratio)
{}

ThumbnailJob::~ThumbnailJob()
{
    // Stops the job before the members that work reads are destroyed.
    stop();
}

Outcome ThumbnailJob::work(Progress &progress)
{
    // Small pictures: several are decoded side by side while a page is drawn.
    constexpr int ThumbnailsAhead = 3;
    MonthPictureQueue pictures(m_calendar.picture, m_folderPath, m_sheets,
                               QSizeF(m_previewDpi, m_previewDpi), false, ThumbnailsAhead);
    // Stands for the preview's page, whose resolution the pictures are decoded at.
    const ImageTarget preview(m_pageMm.width(), m_pageMm.height(), m_previewDpi);
    Outcome outcome;
    const int count = int(m_sheets.size());
    for (int index = 0; index < count; ++index) {
        progress.updateStatus(
            QStringLiteral("Creating thumbnail %1 of %2...").arg(index + 1).arg(count), index + 1,
            count);
        const Sheet sheet = m_sheets.at(index);
        const DecodedMonthPicture decoded
            = SheetSources::queue(pictures).picture(m_calendar, sheet, preview);
        Thumbnail thumbnail;
        SheetDrawing drawn;
        // Captures copies of the calendar, the sheet and the decoded sources, so the page can be
        // drawn again later at any size.
        thumbnail.drawing = [calendar = m_calendar, sheet,
                             sources = SheetSources::decoded(decoded)](DrawingTarget &page) {
            paintSheet(calendar, sheet, sources, page);
        };
        thumbnail.image = drawPageImage(
            m_pageMm, qRound(m_widthPixels * m_ratio), m_ratio, [&](DrawingTarget &page) {
                // The drawing writes its result into drawn, which supplies the month and the
                // messages used below.
                drawn = paintSheet(m_calendar, sheet, SheetSources::decoded(decoded), page);
            });
        thumbnail.month = drawn.month;
        thumbnail.lowResolution = lowResolutionNote(m_calendar, m_folderPath, sheet);
        outcome.appendMessages(drawn.outcome);
        // The thumbnail is captured by copy, so each pass of the loop emits its own value.
        inJobThread([this, index, thumbnail] { emit thumbnailReady(index, thumbnail); });
    }
    return outcome;
}

#pragma once

#include "engine/monthlayout.h"
#include "engine/sheet.h"
#include "platform/job.h"
#include "store/calendar.h"
#include "wizard/pageimage.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

// A sheet's page as step four's strip shows it.
struct Thumbnail {
    QImage image;          // the page at the thumbnail's size
    PageDrawing drawing;   // the page again at any size, its picture decoded once
    MonthLayout month;     // the month the page shows
    QString lowResolution; // the picture's note when it is too coarse to print well
};

// Draws the thumbnails of step four's strip as a job, on its worker thread: each sheet's
// picture is decoded at the preview page's resolution (the pictures of the sheets ahead side by
// side), its page drawn at the thumbnail's size and handed over with thumbnailReady as soon as
// it is done. The calendar is copied, so the document may change meanwhile. The outcome holds
// what the pages' drawing had to say, sheet by sheet.
class ThumbnailJob final : public WorkerJob
{
    Q_OBJECT

public:
    // pageMm: the page's size; previewDpi: the preview page's resolution, at which each picture
    // is decoded; widthPixels and ratio: the thumbnail's device pixels across and pixel ratio.
    ThumbnailJob(const Calendar &calendar, const QString &folderPath, const QList<Sheet> &sheets,
                 QSizeF pageMm, double previewDpi, int widthPixels, double ratio);
    ~ThumbnailJob() override;

    // The strip has nothing to show for a sheet left out: it runs to its end.
    bool canCancel() const override { return false; }

signals:
    // The thumbnail of the sheet at index of the sheets given.
    void thumbnailReady(int index, const Thumbnail &thumbnail);

private:
    Outcome work(Progress &progress) override;

    const Calendar m_calendar;
    const QString m_folderPath;
    const QList<Sheet> m_sheets;
    const QSizeF m_pageMm;
    const double m_previewDpi;
    const int m_widthPixels;
    const double m_ratio;
};

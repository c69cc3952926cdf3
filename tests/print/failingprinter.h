#pragma once

#include "print/printer.h"

#include <QSemaphore>

// A PDF-file printer that fails on demand, each failure with its own description.
class FailingPrinter : public PdfFilePrinter
{
public:
    using PdfFilePrinter::PdfFilePrinter;

    bool refuseQuality = false;
    bool failOrientation = false;
    int failDrawingPage = 0; // 1-based page of the job whose drawing fails; 0 none
    bool failNewPage = false;
    bool failEnd = false;
    int pagesStarted = 0; // pages begun in the current job
    // When set, each page throw waits for one of its resources: a test holds a job between its
    // pages on its worker thread.
    QSemaphore *pageGate = nullptr;

    bool setPrintQuality(qint16 quality, QString *error) override
    {
        if (!refuseQuality)
            return PdfFilePrinter::setPrintQuality(quality, error);
        *error = QStringLiteral("Quality not supported");
        return false;
    }
    bool setOrientation(Orientation orientation, QString *error) override
    {
        pagesStarted = 0;
        if (!failOrientation)
            return PdfFilePrinter::setOrientation(orientation, error);
        *error = QStringLiteral("Orientation not supported");
        return false;
    }
    QPagedPaintDevice *device() override
    {
        if (pagesStarted == 0)
            pagesStarted = 1;
        return PdfFilePrinter::device();
    }
    QString drawingError() const override
    {
        if (pagesStarted == failDrawingPage)
            return QStringLiteral("Paper jam");
        return PdfFilePrinter::drawingError();
    }
    bool newPage(QString *error) override
    {
        if (pageGate)
            pageGate->acquire();
        if (failNewPage) {
            *error = QStringLiteral("Out of paper");
            return false;
        }
        ++pagesStarted;
        return PdfFilePrinter::newPage(error);
    }
    bool endDoc(QString *error) override
    {
        if (!failEnd)
            return PdfFilePrinter::endDoc(error);
        *error = QStringLiteral("Printer went offline");
        return false;
    }
};

#pragma once

#include "print/printer.h"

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

    bool SetPrintQuality(qint16 quality, QString *error) override
    {
        if (!refuseQuality)
            return PdfFilePrinter::SetPrintQuality(quality, error);
        *error = QStringLiteral("Quality not supported");
        return false;
    }
    bool SetOrientation(qint16 orientation, QString *error) override
    {
        pagesStarted = 0;
        if (!failOrientation)
            return PdfFilePrinter::SetOrientation(orientation, error);
        *error = QStringLiteral("Orientation not supported");
        return false;
    }
    QPagedPaintDevice *Device() override
    {
        if (pagesStarted == 0)
            pagesStarted = 1;
        return PdfFilePrinter::Device();
    }
    QString DrawingError() const override
    {
        if (pagesStarted == failDrawingPage)
            return QStringLiteral("Paper jam");
        return PdfFilePrinter::DrawingError();
    }
    bool NewPage(QString *error) override
    {
        if (failNewPage) {
            *error = QStringLiteral("Out of paper");
            return false;
        }
        ++pagesStarted;
        return PdfFilePrinter::NewPage(error);
    }
    bool EndDoc(QString *error) override
    {
        if (!failEnd)
            return PdfFilePrinter::EndDoc(error);
        *error = QStringLiteral("Printer went offline");
        return false;
    }
};

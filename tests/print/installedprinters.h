#pragma once

#include "print/printer.h"

#include <utility>

// The program makes its printers with make (a new one for each window question and each job)
// until this goes; then the default printer again.
class InstalledPrinters
{
public:
    explicit InstalledPrinters(PrinterMaker make) { installPrinterMaker(std::move(make)); }
    ~InstalledPrinters() { installPrinterMaker({}); }
    InstalledPrinters(const InstalledPrinters &) = delete;
    InstalledPrinters &operator=(const InstalledPrinters &) = delete;
};

// Each printer a PDF file of that path on that paper (a new document replaces the file).
template<typename PrinterType = PdfFilePrinter>
PrinterMaker pdfPrinters(const QString &path, const QPageLayout &paper)
{
    return [path, paper](const Calendar &) {
        return std::make_unique<PrinterType>(path, paper);
    };
}

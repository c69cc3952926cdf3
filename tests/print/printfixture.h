#pragma once

#include "engine/dategrid.h"
#include "engine/languages.h"
#include "engine/pictureobject.h"
#include "engine/sheet.h"
#include "engine/sheetpainter.h"
#include "platform/messages.h"
#include "platform/openwithshell.h"
#include "platform/support.h"
#include "platform/useridentity.h"
#include "print/pagegeometry.h"
#include "print/printer.h"
#include "print/printlog.h"
#include "print/printsession.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// A printer paper (portrait) with the same margin, in millimetres, on every side.
inline QPageLayout paperLayout(QPageSize::PageSizeId paper, double margin = 0)
{
    return QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                       QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

// A saved calendar of this installation with the default layout of its page, as step two
// leaves it, in document. Returns its folder name.
inline QString makeCalendar(CalendarDocument &document, const QString &name, qint16 paperCode = 9,
                            qint16 orientation = 1, qint16 year = 2026)
{
    initLanguages();
    document.startNew({.displayName = name,
                       .page = pageSetupFor(PaperSize(paperCode), Orientation(orientation)),
                       .stage = Stage::PaperChosen});
    document.edit()->grid.year = year;
    const QString folder = newFolderName();
    if (!showOutcome(document.save(folder)))
        return {};
    return folder;
}

// Turns the document's page for the printer, as the paper step stores it.
inline void turnPageFor(CalendarDocument &document, const Printer &printer)
{
    PageSetup page = document.page();
    updatePrintRotation(page, printer);
    document.edit()->header.printLandscape = page.printRotated;
}

// The sheets of those months of the calendar.
inline QList<Sheet> monthSheets(const Calendar &calendar, const QList<int> &months)
{
    QList<Sheet> sheets;
    for (const int month : months)
        sheets.append(monthSheet(calendar, month));
    return sheets;
}

// Gives the month a picture of one colour (a JPEG of the given size), stretched to its area,
// and saves the document.
inline bool givePicture(CalendarDocument &document, int month, QColor colour, const QString &folder,
                        QSize size = {400, 300})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString source = folder + QStringLiteral("/source.jpg");
    if (!image.save(source, "JPEG", 95)
        || !showOutcome(associatePicture(document.edit()->picture, document.folderPath(), source,
                                         QStringLiteral("source.jpg"),
                                         monthSheet(document.calendar(), month), askUser)))
        return false;
    document.edit()->picture.months[month - 1].fitMode = FitMode::Stretch;
    return showOutcome(document.save());
}

// Prints months of the document's calendar as the print step does: the job's outcome is shown,
// then its log opened when it asks for that. true when the job succeeded.
inline bool printAsTheStepDoes(const CalendarDocument &document, Printer &printer,
                               const QList<int> &months, qint16 quality = QualityDefault,
                               bool deviceText = false, bool shrinkToFit = false)
{
    PrintSession job(printer, document.calendar(), document.page(), document.folderPath(),
                     PrintLog::defaultPath());
    job.setShrinkToFit(shrinkToFit);
    const bool printed = showOutcome(
        printSheets(job, monthSheets(document.calendar(), months), quality, deviceText));
    if (job.shouldOpenLog())
        openWithShell(job.logPath());
    return printed;
}

// Standard output of a tool of poppler-utils; empty when it failed.
inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPageCount(const QString &pdf)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(runTool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The first page of a PDF as an image at the given resolution.
inline QImage rasterisePdf(const QString &pdf, int dpi, const QString &folder)
{
    const QString stem = folder + QStringLiteral("/raster");
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
             QStringLiteral("-png"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

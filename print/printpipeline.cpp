/*
 * Runs a print job against process-wide state: one static PrintJob holds the log, its path, the
 * printer and the page's drawing target across printSetup, printPage, printPageThrow and
 * printFinish. printSetup opens the log and prepares the printer. Each page then draws the month
 * picture and then the date grid onto a target made at the first drawing. printFinish ends the
 * document. A failing step goes through abandon, which closes the log, drops the target, kills the
 * document, warns the user and opens the log when one was written.
 */
#include "print/printpipeline.h"

#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/pictureobject.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/progress.h"
#include "platform/support.h"
#include "print/printer.h"
#include "print/printlog.h"
#include "store/caldef.h"

#include <QDir>
#include <QLocale>
#include <QPagedPaintDevice>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
// Used in the abandon message to put a blank line between the description and "Printout
// abandoned.".
const QString CrLf = QStringLiteral("\r\n");

// The one job in progress. It persists between calls, so each step sees what printSetup left.
// printer stays null until printSetup has run.
struct PrintJob {
    PrintLog log;
    QString logPath;
    Printer *printer = nullptr;
    std::unique_ptr<DeviceTarget> target; // while a document is being drawn
};

// A function-local static, created on the first call and kept for the life of the process.
PrintJob &currentJob()
{
    static PrintJob job;
    return job;
}

// Only reached for a quality other than QualityDefault; any code not listed reads "unknown".
QString qualityName(qint16 quality)
{
    switch (quality) {
    case QualityDraft:
        return QStringLiteral("draft");
    case QualityLow:
        return QStringLiteral("low");
    case QualityMedium:
        return QStringLiteral("medium");
    case QualityHigh:
        return QStringLiteral("high");
    default:
        return QStringLiteral("unknown");
    }
}

// The general date format: short date and long time of the user's locale.
QString generalDate(const QDateTime &when)
{
    // The default QLocale gives the date's order; the time is always 24-hour HH:mm:ss, whatever
    // the locale.
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + when.time().toString(QStringLiteral("HH:mm:ss"));
}

// The shared end of a failed job: logged, document discarded, user told, log shown.
bool abandon(const QString &operationMessage, const QString &description)
{
    PrintJob &job = currentJob();
    // The blank write first ends a line that a drawing step left open without "(done)".
    job.log.write(QString());
    job.log.write(QStringLiteral("--> FATAL ERROR - ") + description);
    job.log.write(QStringLiteral("--> ABANDONING..."));
    // Read before close, which clears it. A log that never opened is therefore never shown.
    const bool logged = job.log.isOpen();
    job.log.close();
    // The target, which paints on the printer's device, is dropped before the document is killed.
    job.target.reset();
    // Guards a job that was never set up; printSetup sets the printer before any of its steps can
    // fail.
    if (job.printer)
        job.printer->killDoc();
    showMessage(
        {AppInfo::Title,
         operationMessage + description + CrLf + CrLf + QStringLiteral("Printout abandoned."),
         MessageIcon::Warning});
    if (logged)
        openWithShell(job.logPath);
    // Always false, so every step can end with return abandon(...).
    return false;
}

// Month 3 gives "Error while printing month 3 - ", and the device's error is appended after it.
QString monthFailure(qint16 month)
{
    return QStringLiteral("Error while printing month ") + QString::number(month)
           + QStringLiteral(" - ");
}

// The page being drawn, begun by the first drawing of the job.
DeviceTarget &pageTarget()
{
    PrintJob &job = currentJob();
    // Made lazily, so the first drawing of the job begins its page; this relies on printSetup
    // having set the printer.
    if (!job.target)
        job.target = std::make_unique<DeviceTarget>(job.printer->device(), true);
    return *job.target;
}

// Runs one drawing step between its log texts; the device's error, if any, after it.
QString drawStep(const QString &title, const std::function<void(DrawingTarget &)> &draw)
{
    PrintJob &job = currentJob();
    // Written as a continued line, so "(done)" lands after the title; on an error the line stays
    // open for abandon to end.
    job.log.write(title, true);
    draw(pageTarget());
    const QString error = job.printer->drawingError();
    if (error.isEmpty())
        job.log.write(QStringLiteral("(done)"));
    return error;
}
} // namespace

QString printLogPath()
{
    // Before any job has run, falls back to the default path, which can create the per-user data
    // folder through pathFor.
    return currentJob().logPath.isEmpty() ? PrintLog::defaultPath() : currentJob().logPath;
}

bool printSetup(qint16 quality)
{
    PrintJob &job = currentJob();
    // A job its caller left unfinished is discarded before the printer is looked up afresh.
    if (job.target) {
        job.target.reset();
        job.printer->killDoc();
    }
    forgetDefaultPrinter();
    job.printer = &currentPrinter();
    const QString setupFailure = QStringLiteral("Error while setting up print job - ");

    QString error;
    // Recomputed for every job, so a folder set with PrintLog::setFolder between jobs takes
    // effect.
    job.logPath = PrintLog::defaultPath();
    // Unlike PrintSession::begin, a log that cannot be opened ends the whole job here.
    if (!job.log.open(job.logPath, &error))
        return abandon(setupFailure, error);
    const QString title = QStringLiteral("Printer Log File - ") + generalDate(now());
    job.log.write(title);
    // An underline of '=' exactly as long as the title.
    job.log.write(QString(title.size(), QLatin1Char('=')));
    job.log.write(QString());

    job.log.write(QStringLiteral("Setting scale mode to millimetres "), true);
    if (!job.printer->ready(&error))
        return abandon(setupFailure, error);
    job.log.write(QStringLiteral("(done)"));

    // Up to the orientation a step that fails is passed over; the job goes on.
    if (quality != QualityDefault) {
        job.log.write(QStringLiteral("Setting quality to '") + qualityName(quality)
                          + QStringLiteral("' "),
                      true);
        // On failure the job goes on at the printer's current quality, which is logged and shown
        // in the warning.
        if (job.printer->setPrintQuality(quality, &error)) {
            job.log.write(QStringLiteral("(done)"));
        } else {
            const QString current = QString::number(job.printer->printQuality());
            job.log.write(QStringLiteral("(FAILED - reverting to ") + current
                          + QStringLiteral("dpi)"));
            showWarning(QStringLiteral("Unable to set medium quality, will continue using ")
                            + QStringLiteral("default (which is ") + current
                            + QStringLiteral("dpi)."),
                        QStringLiteral("Printout problem"));
        }
    } else {
        job.log.write(QStringLiteral("Using printer's default quality option."));
    }

    job.log.write(QString());
    job.log.write(QStringLiteral("Printing to ") + job.printer->deviceName()
                  + QStringLiteral(" (via ") + job.printer->port() + QStringLiteral(")"));
    job.log.write(QStringLiteral("Normal device resolution is ")
                  + QString::number(job.printer->resolution()) + QStringLiteral("dpi"));
    job.log.write(QStringLiteral("Our selected resolution is ")
                  + QString::number(job.printer->printQuality()) + QStringLiteral("dpi "));
    job.log.write(QStringLiteral("(if '0', the driver is not returning ")
                  + QStringLiteral("selected resolution)"));
    job.log.write(QString());
    job.log.write(QStringLiteral("Pixel correction scaling factor is ")
                  + QString::number(job.printer->resolution() / ScreenDpi, 'g', 15));

    // Any printRotated value other than False counts as landscape; orientation code 2 is sent for
    // landscape, 1 for portrait.
    const bool rotated = currentPage().printRotated != False;
    job.log.write(rotated ? QStringLiteral("Setting rotation to landscape ")
                          : QStringLiteral("Setting rotation to portrait "),
                  true);
    // The orientation is the first set-up step whose failure abandons the job again.
    if (!job.printer->setOrientation(rotated ? 2 : 1, &error))
        return abandon(setupFailure, error);
    job.log.write(QStringLiteral("(done)"));
    job.log.write(QStringLiteral("Exiting Print_PrintSetup function."));
    job.log.write(QString());
    return true;
}

bool printPage(qint16 month, qint16 useGDI)
{
    PrintJob &job = currentJob();
    job.log.write(QStringLiteral("Entering Print_PrintPage function for ")
                  + QStringLiteral("month ")
                  + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
    job.log.write(useGDI != 0
                      ? QStringLiteral("Text output will be performed using GDI calls.")
                      : QStringLiteral("Text output will NOT be performed using GDI calls."));
    const Calendar &calendar = currentCalendar();
    // The month is always laid out from its first day in the calendar grid's year.
    const MonthLayout layout = layOutMonth(calendar, QDate(calendar.grid.year, month, 1));
    QString error
        = drawStep(QStringLiteral("Outputting the Picture Object "), [&](DrawingTarget &target) {
              // showOutcome reports the drawing's own messages; the device's error is checked
              // separately by drawStep.
              showOutcome(
                  drawMonthPicture(calendar.picture, activeDocument().folderPath(), month, target));
          });
    // The grid is drawn only when the picture step left no device error.
    if (error.isEmpty()) {
        error = drawStep(QStringLiteral("Outputting the Date Grid "), [&](DrawingTarget &target) {
            showOutcome(drawGrid(calendar, layout, target, {.deviceText = useGDI == 1}).outcome);
        });
    }
    if (!error.isEmpty())
        return abandon(monthFailure(month), error);
    job.log.write(QStringLiteral("Exiting Print_PrintPage function."));
    job.log.write(QString());
    return true;
}

bool printPageThrow(qint16 month)
{
    PrintJob &job = currentJob();
    job.log.write(QStringLiteral("Entering Print_PrintPageThrow function"));
    QString error;
    // A failed page throw abandons the job under the month of the page about to start.
    if (!job.printer->newPage(&error))
        return abandon(monthFailure(month), error);
    job.log.write(QStringLiteral("Exiting Print_PrintPageThrow function."));
    return true;
}

bool printFinish()
{
    PrintJob &job = currentJob();
    job.log.write(QStringLiteral("Entering Print_PrintFinish function"));
    // The target is dropped before endDoc, so painting on the device has ended before the document
    // closes.
    job.target.reset();
    QString error;
    if (!job.printer->endDoc(&error))
        return abandon(QStringLiteral("Error while finishing printout - "), error);
    job.log.write(QStringLiteral("Exiting Print_PrintFinish function."));
    job.log.write(QString());
    job.log.write(QStringLiteral("PRINT JOB COMPLETED"));
    job.log.write(QStringLiteral("==================="));
    job.log.close();
    // When the printer reports an output file, the user is told its path.
    const QString file = job.printer->outputFile();
    if (!file.isEmpty())
        showInformation(QStringLiteral("Your calendar has been printed into the file \"")
                        + QDir::toNativeSeparators(file) + QStringLiteral("\"."));
    return true;
}

void drawPrintableArea(DrawingTarget &target)
{
    // On the printer itself nothing is drawn, so the outline only ever shows on a preview.
    if (target.isPrinter())
        return;
    const QRectF area = currentPrinter().printableAreaMm();
    target.setDrawWidth(1);
    target.setDrawStyle(2);
    // The outline spans the printable area itself: its far corner is offset + extent.
    if (currentPage().printRotated != False)
        target.box(area.top(), area.left(), area.bottom(), area.right(), 0x00FF00);
    else
        target.box(area.left(), area.top(), area.right(), area.bottom(), 0x00FF00);
    // Draw style goes back to 0 for whatever is drawn next on the target.
    target.setDrawStyle(0);
}

bool printMonths(const QList<int> &months, qint16 quality, qint16 useGDI, Progress *progress)
{
    // With no progress given, updates go to a NullProgress that lives only for this call.
    NullProgress silent;
    Progress &status = progress ? *progress : silent;
    status.updateStatus(QStringLiteral("Setting up printer"), 0, 1);
    if (!printSetup(quality))
        return false;
    QList<int> ordered = months;
    std::sort(ordered.begin(), ordered.end());
    // Sorted, then duplicates removed: months {3, 1, 3} print as two pages, 1 then 3.
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    int page = 1;
    for (const int month : ordered) {
        // page counts printed pages from 1. Every page after the first needs a page throw, and a
        // failure ends the job at once.
        if (page > 1 && !printPageThrow(qint16(month)))
            return false;
        status.updateStatus(QStringLiteral("Printing your calendar..."), page, int(ordered.size()));
        if (!printPage(qint16(month), useGDI))
            return false;
        ++page;
    }
    // Reached only when every page was printed; its result is the job's result.
    return printFinish();
}

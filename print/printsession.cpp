/*
 * Drives one print job over a Printer through the states Ready, Running and then Finished or
 * Abandoned. begin opens the log and sets up the printer, printPage paints each sheet, newPage
 * throws a page between sheets and finish ends the document. cancel or any failing step discards
 * the document. Outside Running, each step after begin returns false without acting, so after an
 * abandon the rest of the job does nothing. Warnings, messages and the failure gather in the
 * outcome that printSheets returns.
 */
#include "print/printsession.h"

#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/monthpicturequeue.h"
#include "engine/sheetpainter.h"
#include "platform/clock.h"
#include "platform/progress.h"
#include "print/pageplacement.h"
#include "print/picturecheck.h"
#include "print/printer.h"
#include "store/calendar.h"

#include <QDir>
#include <QLocale>
#include <QPagedPaintDevice>

#include <algorithm>

namespace {
// Used in the failure message to put a blank line before "Printout abandoned.".
const QString CrLf = QStringLiteral("\r\n");
// Converts the page placement's millimetre offset into device pixels.
constexpr double MmPerInch = 25.4;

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
    // The date follows the default QLocale's short format; the time is always 24-hour HH:mm:ss.
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + when.time().toString(QStringLiteral("HH:mm:ss"));
}

// A sheet of month 3 gives "Error while printing month 3 - ", and the device's error follows.
QString sheetFailure(const Sheet &sheet)
{
    return QStringLiteral("Error while printing month ") + QString::number(sheet.month)
           + QStringLiteral(" - ");
}

// The log's title of each part of a sheet as it is printed.
QString partTitle(SheetPart part)
{
    // The designer's marks fall through to an empty title.
    switch (part) {
    case SheetPart::Picture:
        return QStringLiteral("Outputting the Picture Object ");
    case SheetPart::Grid:
        return QStringLiteral("Outputting the Date Grid ");
    case SheetPart::PrintableArea:
    case SheetPart::PictureFrame:
        break; // the designer's marks: never printed
    }
    return {};
}
} // namespace

PrintSession::PrintSession(Printer &printer, const Calendar &calendar, const PageSetup &page,
                           const QString &folderPath, const QString &logPath)
    : m_printer(printer)
    , m_calendar(calendar)
    , m_page(page)
    , m_folderPath(folderPath)
    , m_logPath(logPath)
{}

PrintSession::~PrintSession()
{
    // A job its caller left unfinished is discarded, its spool or part file with it.
    if (m_state == State::Running) {
        m_target.reset();
        m_printer.killDoc();
    }
}

// Shared by abandon and cancel. The log is closed, which puts it in place, and the picture queue
// and target go before the document is killed. The Abandoned state then makes every later step
// refuse.
void PrintSession::discard(const QString &description)
{
    m_log.write(QString());
    m_log.write(QStringLiteral("--> FATAL ERROR - ") + description);
    m_log.write(QStringLiteral("--> ABANDONING..."));
    m_log.close();
    m_pictures.reset();
    m_target.reset();
    m_printer.killDoc();
    m_state = State::Abandoned;
}

// A failed job: logged, document discarded, user told, log to be shown.
bool PrintSession::abandon(const QString &operationMessage, const QString &description)
{
    // Taken before discard closes the log, so it is true only when a log was actually written.
    // cancel never sets it.
    m_shouldOpenLog = m_log.isOpen();
    discard(description);
    m_outcome.fail(operationMessage + description + CrLf + CrLf
                   + QStringLiteral("Printout abandoned."));
    return false;
}

bool PrintSession::cancel()
{
    // After a finish, an abandon or before begin, cancelling changes nothing.
    if (m_state != State::Running)
        return false;
    // The user stopped it and knows: no box, and the log is not put in front of them.
    discard(QStringLiteral("Printout cancelled"));
    // A quiet failure: the job fails, but no box is shown to the user.
    m_outcome.failQuietly();
    return false;
}

// The page being drawn, begun by the first drawing of the job. The device's origin is the
// sheet's corner, and so is the page's, as on the screen and in a PDF file: the driver's offset
// is the printer's business. A page shrunk to the paper is centred on it.
DeviceTarget &PrintSession::pageTarget()
{
    if (!m_target) {
        QPagedPaintDevice *device = m_printer.device();
        // Placement fits the page setup's size onto the printer's sheet, shrinking it only when
        // shrinkToFit is set.
        const PagePlacement placement = placePage(QSizeF(m_page.pageWidth, m_page.pageHeight),
                                                  sheetSizeFor(m_printer, m_page), m_shrinkToFit);
        // Millimetres to device pixels: a 10 mm offset at 300 dpi is 10 × 300 / 25.4, about 118.1
        // pixels.
        const QPointF origin(placement.offsetMm.x() * device->logicalDpiX() / MmPerInch,
                             placement.offsetMm.y() * device->logicalDpiY() / MmPerInch);
        m_target = std::make_unique<DeviceTarget>(device, true, origin);
        // The scale is applied only for a page shrunk to the paper, after the origin has been set.
        if (placement.scale != 1)
            m_target->painter().scale(placement.scale, placement.scale);
    }
    return *m_target;
}

// Runs one drawing step between its log texts; the device's error, if any, after it.
QString PrintSession::drawStep(const QString &title, const std::function<void()> &draw)
{
    m_log.write(title, true);
    draw();
    const QString error = m_printer.drawingError();
    if (error.isEmpty())
        m_log.write(QStringLiteral("(done)"));
    return error;
}

bool PrintSession::begin(qint16 quality)
{
    // begin works once per session; a second call, or a call after an abandon, returns false.
    if (m_state != State::Ready)
        return false;
    // Set to Running before any step can fail, so abandon's discard and the destructor both treat
    // the document as live.
    m_state = State::Running;
    const QString setupFailure = QStringLiteral("Error while setting up print job - ");

    QString error;
    // The log never stops a print: without it the user hears why and the job goes on.
    if (!m_log.open(m_logPath, &error))
        m_outcome.warn(error + QStringLiteral(". The printout goes on without a log."));
    const QString title = QStringLiteral("Printer Log File - ") + generalDate(now());
    m_log.write(title);
    m_log.write(QString(title.size(), QLatin1Char('=')));
    m_log.write(QString());

    m_log.write(QStringLiteral("Setting scale mode to millimetres "), true);
    // A printer that cannot be made ready abandons the job with the set-up prefix.
    if (!m_printer.ready(&error))
        return abandon(setupFailure, error);
    m_log.write(QStringLiteral("(done)"));

    // Up to the orientation a step that fails is passed over; the job goes on.
    if (quality != QualityDefault) {
        m_log.write(QStringLiteral("Setting quality to '") + qualityName(quality)
                        + QStringLiteral("' "),
                    true);
        // On failure the job goes on at the printer's current quality, which is logged and put in
        // the warning.
        if (m_printer.setPrintQuality(quality, &error)) {
            m_log.write(QStringLiteral("(done)"));
        } else {
            const QString current = QString::number(m_printer.printQuality());
            m_log.write(QStringLiteral("(FAILED - reverting to ") + current
                        + QStringLiteral("dpi)"));
            m_outcome.warn(QStringLiteral("Unable to set medium quality, will continue using ")
                               + QStringLiteral("default (which is ") + current
                               + QStringLiteral("dpi)."),
                           QStringLiteral("Printout problem"));
        }
    } else {
        m_log.write(QStringLiteral("Using printer's default quality option."));
    }

    m_log.write(QString());
    m_log.write(QStringLiteral("Printing to ") + m_printer.deviceName() + QStringLiteral(" (via ")
                + m_printer.port() + QStringLiteral(")"));
    m_log.write(QStringLiteral("Normal device resolution is ")
                + QString::number(m_printer.resolution()) + QStringLiteral("dpi"));
    m_log.write(QStringLiteral("Our selected resolution is ")
                + QString::number(m_printer.printQuality()) + QStringLiteral("dpi "));
    m_log.write(QStringLiteral("(if '0', the driver is not returning ")
                + QStringLiteral("selected resolution)"));
    m_log.write(QString());
    // Printed with up to 15 significant digits instead of QString::number's default 6.
    m_log.write(QStringLiteral("Pixel correction scaling factor is ")
                + QString::number(m_printer.resolution() / ScreenDpi, 'g', 15));

    const bool rotated = m_page.printRotated;
    m_log.write(rotated ? QStringLiteral("Setting rotation to landscape ")
                        : QStringLiteral("Setting rotation to portrait "),
                true);
    // The orientation is the first set-up step whose failure abandons the job again.
    if (!m_printer.setOrientation(rotated ? Orientation::Landscape : Orientation::Portrait, &error))
        return abandon(setupFailure, error);
    m_log.write(QStringLiteral("(done)"));
    m_log.write(QStringLiteral("Exiting Print_PrintSetup function."));
    m_log.write(QString());
    return true;
}

bool PrintSession::printPage(const Sheet &sheet, bool deviceText)
{
    if (m_state != State::Running)
        return false;
    m_log.write(QStringLiteral("Entering Print_PrintPage function for ") + QStringLiteral("month ")
                + QStringLiteral("%1").arg(sheet.month, 2, 10, QLatin1Char('0')));
    m_log.write(deviceText ? QStringLiteral("Text output will be performed using GDI calls.")
                           : QStringLiteral("Text output will NOT be performed using GDI calls."));
    // The target is taken first, so the picture queue is sized to the device's resolution.
    DeviceTarget &target = pageTarget();
    // The queue is built once per job from the sheets planned at that moment, so planSheets has to
    // come before the first page.
    if (!m_pictures)
        m_pictures = std::make_unique<MonthPictureQueue>(
            m_calendar.picture, m_folderPath, m_plannedSheets, QSizeF(target.dpiX(), target.dpiY()),
            target.isPrinter());
    QString error;
    SheetOptions options{.grid = {.deviceText = deviceText}};
    // Each part's drawing runs inside drawStep. error keeps the device's error from the latest
    // part, and the return value tells paintSheet whether that part succeeded.
    options.drawPart = [&](SheetPart part, const std::function<void()> &draw) {
        error = drawStep(partTitle(part), draw);
        return error.isEmpty();
    };
    // What drawing has to say (a picture that cannot be drawn, a printer without a
    // resolution) joins the job's messages where it happened.
    const SheetDrawing drawing
        = paintSheet(m_calendar, sheet, SheetSources::queue(*m_pictures), target, options);
    m_outcome.appendMessages(drawing.outcome);
    // A damaged picture does not stop the job; the sheet is remembered for the note that finish
    // adds.
    if (drawing.pictureIncomplete) {
        m_incompletePictures.append(sheet);
        m_log.write(QStringLiteral("The picture of month %1 is damaged: drawn as far as it "
                                   "could be read.")
                        .arg(sheet.month, 2, 10, QLatin1Char('0')));
    }
    // The drawing's messages are already in the outcome when a device error abandons the job.
    if (!error.isEmpty())
        return abandon(sheetFailure(sheet), error);
    m_log.write(QStringLiteral("Exiting Print_PrintPage function."));
    m_log.write(QString());
    return true;
}

bool PrintSession::newPage(const Sheet &sheet)
{
    if (m_state != State::Running)
        return false;
    m_log.write(QStringLiteral("Entering Print_PrintPageThrow function"));
    QString error;
    // A failed page throw abandons the job under the sheet about to start.
    if (!m_printer.newPage(&error))
        return abandon(sheetFailure(sheet), error);
    m_log.write(QStringLiteral("Exiting Print_PrintPageThrow function."));
    return true;
}

bool PrintSession::finish()
{
    if (m_state != State::Running)
        return false;
    m_log.write(QStringLiteral("Entering Print_PrintFinish function"));
    // The queue and target go before endDoc, so painting has ended before the document closes.
    m_pictures.reset();
    m_target.reset();
    QString error;
    if (!m_printer.endDoc(&error))
        return abandon(QStringLiteral("Error while finishing printout - "), error);
    // Finished is set only after endDoc succeeds; a failure leaves the job Abandoned through
    // abandon.
    m_state = State::Finished;
    m_log.write(QStringLiteral("Exiting Print_PrintFinish function."));
    m_log.write(QString());
    m_log.write(QStringLiteral("PRINT JOB COMPLETED"));
    m_log.write(QStringLiteral("==================="));
    // The printout is already complete, so a log that cannot be put in place only warns.
    if (!m_log.close(&error))
        m_outcome.warn(error);
    // The printer's closing message is followed by the note on any sheets with damaged pictures.
    m_outcome.inform(m_printer.finishedMessage()
                     + incompletePicturesNote(m_calendar, m_incompletePictures));
    return true;
}

Outcome printSheets(PrintSession &job, const QList<Sheet> &sheets, qint16 quality, bool deviceText,
                    Progress *progress, const PageStarted &pageStarted)
{
    NullProgress silent;
    Progress &status = progress ? *progress : silent;
    status.updateStatus(QStringLiteral("Setting up printer"), 0, 1);
    // When begin refuses, its outcome holds either the set-up failure or nothing new for a session
    // that had already started.
    if (!job.begin(quality))
        return job.outcome();
    QList<Sheet> ordered = sheets;
    std::sort(ordered.begin(), ordered.end());
    // Sorted, then duplicates dropped, so each sheet prints once in order: {b, a, b} prints a then
    // b.
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    // Planned before any page, so the picture queue built at the first page knows every sheet.
    job.planSheets(ordered);
    const int count = int(ordered.size());
    int page = 1;
    for (const Sheet &sheet : ordered) {
        // Cancellation is checked before each page. After cancel the state is Abandoned, so
        // newPage or printPage returns false and the loop returns the quiet failure.
        if (status.cancelled())
            job.cancel();
        if (page > 1 && !job.newPage(sheet))
            return job.outcome();
        status.updateStatus(QStringLiteral("Printing your calendar..."), page, count);
        // The callback's index starts at 0 while page starts at 1: the first page is reported as
        // (0, count).
        if (pageStarted)
            pageStarted(page - 1, count);
        if (!job.printPage(sheet, deviceText))
            return job.outcome();
        ++page;
    }
    // A cancel after the last page makes finish refuse, so the document is discarded instead of
    // ended.
    if (status.cancelled())
        job.cancel();
    // finish's return value is not needed here, because the outcome already records the finish or
    // its failure.
    job.finish();
    return job.outcome();
}

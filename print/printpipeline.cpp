#include "print/printpipeline.h"

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/progress.h"
#include "platform/support.h"
#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/pictureobject.h"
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
const QString CrLf = QStringLiteral("\r\n");

struct PrintJob {
    PrintLog log;
    QString logPath;
    Printer *printer = nullptr;
    std::unique_ptr<DeviceTarget> target; // while a document is being drawn
};

PrintJob &Job()
{
    static PrintJob job;
    return job;
}

QString QualityName(qint16 quality)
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
QString GeneralDate(const QDateTime &when)
{
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + when.time().toString(QStringLiteral("HH:mm:ss"));
}

// The shared end of a failed job: logged, document discarded, user told, log shown.
bool Abandon(const QString &operationMessage, const QString &description)
{
    PrintJob &job = Job();
    job.log.Write(QString());
    job.log.Write(QStringLiteral("--> FATAL ERROR - ") + description);
    job.log.Write(QStringLiteral("--> ABANDONING..."));
    const bool logged = job.log.IsOpen();
    job.log.Close();
    job.target.reset();
    if (job.printer)
        job.printer->KillDoc();
    ShowMessage(
        {AppInfo::Title,
         operationMessage + description + CrLf + CrLf + QStringLiteral("Printout abandoned."),
         MessageIcon::Warning});
    if (logged)
        OpenWithShell(job.logPath);
    return false;
}

QString MonthFailure(qint16 month)
{
    return QStringLiteral("Error while printing month ") + QString::number(month)
           + QStringLiteral(" - ");
}

// The page being drawn, begun by the first drawing of the job.
DeviceTarget &PageTarget()
{
    PrintJob &job = Job();
    if (!job.target)
        job.target = std::make_unique<DeviceTarget>(job.printer->Device(), true);
    return *job.target;
}

// Runs one drawing step between its log texts; the device's error, if any, after it.
QString DrawStep(const QString &title, const std::function<void(DrawingTarget &)> &draw)
{
    PrintJob &job = Job();
    job.log.Write(title, true);
    draw(PageTarget());
    const QString error = job.printer->DrawingError();
    if (error.isEmpty())
        job.log.Write(QStringLiteral("(done)"));
    return error;
}
} // namespace

QString PrintLogPath()
{
    return Job().logPath.isEmpty() ? PrintLog::DefaultPath() : Job().logPath;
}

bool Print_PrintSetup(qint16 quality)
{
    PrintJob &job = Job();
    // A job its caller left unfinished is discarded before the printer is looked up afresh.
    if (job.target) {
        job.target.reset();
        job.printer->KillDoc();
    }
    ForgetDefaultPrinter();
    job.printer = &CurrentPrinter();
    const QString setupFailure = QStringLiteral("Error while setting up print job - ");

    QString error;
    job.logPath = PrintLog::DefaultPath();
    if (!job.log.Open(job.logPath, &error))
        return Abandon(setupFailure, error);
    const QString title = QStringLiteral("Printer Log File - ") + GeneralDate(Now());
    job.log.Write(title);
    job.log.Write(QString(title.size(), QLatin1Char('=')));
    job.log.Write(QString());

    job.log.Write(QStringLiteral("Setting scale mode to millimetres "), true);
    if (!job.printer->Ready(&error))
        return Abandon(setupFailure, error);
    job.log.Write(QStringLiteral("(done)"));

    // Up to the orientation a step that fails is passed over; the job goes on.
    if (quality != QualityDefault) {
        job.log.Write(QStringLiteral("Setting quality to '") + QualityName(quality)
                          + QStringLiteral("' "),
                      true);
        if (job.printer->SetPrintQuality(quality, &error)) {
            job.log.Write(QStringLiteral("(done)"));
        } else {
            const QString current = QString::number(job.printer->PrintQuality());
            job.log.Write(QStringLiteral("(FAILED - reverting to ") + current
                          + QStringLiteral("dpi)"));
            ShowWarning(QStringLiteral("Unable to set medium quality, will continue using ")
                            + QStringLiteral("default (which is ") + current
                            + QStringLiteral("dpi)."),
                        QStringLiteral("Printout problem"));
        }
    } else {
        job.log.Write(QStringLiteral("Using printer's default quality option."));
    }

    job.log.Write(QString());
    job.log.Write(QStringLiteral("Printing to ") + job.printer->DeviceName()
                  + QStringLiteral(" (via ") + job.printer->Port() + QStringLiteral(")"));
    job.log.Write(QStringLiteral("Normal device resolution is ")
                  + QString::number(job.printer->Resolution()) + QStringLiteral("dpi"));
    job.log.Write(QStringLiteral("Our selected resolution is ")
                  + QString::number(job.printer->PrintQuality()) + QStringLiteral("dpi "));
    job.log.Write(QStringLiteral("(if '0', the driver is not returning ")
                  + QStringLiteral("selected resolution)"));
    job.log.Write(QString());
    job.log.Write(QStringLiteral("Pixel correction scaling factor is ")
                  + QString::number(job.printer->Resolution() / ScreenDpi, 'g', 15));

    const bool rotated = CurrentPage().PrintRotated != False;
    job.log.Write(rotated ? QStringLiteral("Setting rotation to landscape ")
                          : QStringLiteral("Setting rotation to portrait "),
                  true);
    if (!job.printer->SetOrientation(rotated ? 2 : 1, &error))
        return Abandon(setupFailure, error);
    job.log.Write(QStringLiteral("(done)"));
    job.log.Write(QStringLiteral("Exiting Print_PrintSetup function."));
    job.log.Write(QString());
    return true;
}

bool Print_PrintPage(qint16 month, qint16 useGDI)
{
    PrintJob &job = Job();
    job.log.Write(QStringLiteral("Entering Print_PrintPage function for ")
                  + QStringLiteral("month ")
                  + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
    job.log.Write(useGDI != 0
                      ? QStringLiteral("Text output will be performed using GDI calls.")
                      : QStringLiteral("Text output will NOT be performed using GDI calls."));
    QString error = DrawStep(QStringLiteral("Outputting the Picture Object "),
                             [month](DrawingTarget &target) { DrawMonthPicture(month, target); });
    if (error.isEmpty()) {
        error = DrawStep(QStringLiteral("Outputting the Date Grid "),
                         [useGDI](DrawingTarget &target) { DrawGrid(target, False, useGDI); });
    }
    if (!error.isEmpty())
        return Abandon(MonthFailure(month), error);
    job.log.Write(QStringLiteral("Exiting Print_PrintPage function."));
    job.log.Write(QString());
    return true;
}

bool Print_PrintPageThrow(qint16 month)
{
    PrintJob &job = Job();
    job.log.Write(QStringLiteral("Entering Print_PrintPageThrow function"));
    QString error;
    if (!job.printer->NewPage(&error))
        return Abandon(MonthFailure(month), error);
    job.log.Write(QStringLiteral("Exiting Print_PrintPageThrow function."));
    return true;
}

bool Print_PrintFinish()
{
    PrintJob &job = Job();
    job.log.Write(QStringLiteral("Entering Print_PrintFinish function"));
    job.target.reset();
    QString error;
    if (!job.printer->EndDoc(&error))
        return Abandon(QStringLiteral("Error while finishing printout - "), error);
    job.log.Write(QStringLiteral("Exiting Print_PrintFinish function."));
    job.log.Write(QString());
    job.log.Write(QStringLiteral("PRINT JOB COMPLETED"));
    job.log.Write(QStringLiteral("==================="));
    job.log.Close();
    const QString file = job.printer->OutputFile();
    if (!file.isEmpty())
        ShowInformation(QStringLiteral("Your calendar has been printed into the file \"")
                        + QDir::toNativeSeparators(file) + QStringLiteral("\"."));
    return true;
}

void DrawPrintableArea(DrawingTarget &target)
{
    if (target.IsPrinter())
        return;
    const QRectF area = CurrentPrinter().PrintableAreaMm();
    target.SetDrawWidth(1);
    target.SetDrawStyle(2);
    // The outline spans the printable area itself: its far corner is offset + extent.
    if (CurrentPage().PrintRotated != False)
        target.Box(area.top(), area.left(), area.bottom(), area.right(), 0x00FF00);
    else
        target.Box(area.left(), area.top(), area.right(), area.bottom(), 0x00FF00);
    target.SetDrawStyle(0);
}

bool PrintMonths(const QList<int> &months, qint16 quality, qint16 useGDI, Progress *progress)
{
    NullProgress silent;
    Progress &status = progress ? *progress : silent;
    status.UpdateStatus(QStringLiteral("Setting up printer"), 0, 1);
    if (!Print_PrintSetup(quality))
        return false;
    QList<int> ordered = months;
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    int page = 1;
    for (const int month : ordered) {
        if (page > 1 && !Print_PrintPageThrow(qint16(month)))
            return false;
        LayOutMonth(QDate(CurrentCalendar().Grid.Year, month, 1));
        status.UpdateStatus(QStringLiteral("Printing your calendar..."), page, int(ordered.size()));
        if (!Print_PrintPage(qint16(month), useGDI))
            return false;
        ++page;
    }
    return Print_PrintFinish();
}

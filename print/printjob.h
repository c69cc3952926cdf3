#pragma once

#include "platform/outcome.h"
#include "print/printlog.h"
#include "store/pagesetup.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class DeviceTarget;
class DrawingTarget;
class MonthPictureQueue;
class Printer;
class Progress;
struct Calendar;

// One print job of a calendar on a printer, one page per chosen month, logged step by step to
// the log file. Call order: begin; for each chosen month newPage (from the second on), then
// printPage; then finish. Each returns false once the job has been abandoned: the log ends
// with the fatal error, the document is discarded and outcome() holds the warning; the caller
// stops at once, shows the outcome and then, when shouldOpenLog(), opens logPath().
// A job destroyed before it finished discards its document.
class PrintJob
{
public:
    // folderPath: the calendar's folder, where its month pictures are.
    PrintJob(Printer &printer, const Calendar &calendar, const PageSetup &page,
             const QString &folderPath, const QString &logPath);
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    // quality: a PrintQualityCode (0 keeps the printer's default).
    bool begin(qint16 quality);
    // Lays out the month (1..12) in the calendar's year and draws its picture, then its grid;
    // deviceText draws the grid texts with device-pixel calls.
    bool printPage(int month, bool deviceText);
    // The page throw before the month's page.
    bool newPage(int month);
    // The months about to be printed, in order: each page's picture is then decoded on a worker
    // thread while the page before it is drawn and written.
    void planMonths(const QList<int> &months) { m_plannedMonths = months; }
    bool finish();

    // Everything the user is to be told about the job, in the order it happened.
    const Outcome &outcome() const { return m_outcome; }
    const QString &logPath() const { return m_logPath; }
    const QString &folderPath() const { return m_folderPath; }
    // True once the job was abandoned with its log written: the user is shown the log.
    bool shouldOpenLog() const { return m_shouldOpenLog; }

private:
    enum class State { Ready, Running, Finished, Abandoned };

    bool abandon(const QString &operationMessage, const QString &description);
    DeviceTarget &pageTarget();
    QString drawStep(const QString &title, const std::function<void(DrawingTarget &)> &draw);

    Printer &m_printer;
    const Calendar &m_calendar;
    PageSetup m_page;
    QString m_folderPath;
    QString m_logPath;
    PrintLog m_log;
    std::unique_ptr<DeviceTarget> m_target; // while a document is being drawn
    QList<int> m_plannedMonths;
    std::unique_ptr<MonthPictureQueue> m_pictures; // of the planned months, once drawing began
    State m_state = State::Ready;
    bool m_shouldOpenLog = false;
    Outcome m_outcome;
};

// A whole job as the print step runs it: begin, then each month in calendar order (sorted, each
// once) with a page throw before every month but the first, then finish. Returns the job's
// outcome. progress, when given, hears "Setting up printer" and, before each page, "Printing
// your calendar..." with the page number of the months chosen.
Outcome printMonths(PrintJob &job, const QList<int> &months, qint16 quality, bool deviceText,
                    Progress *progress = nullptr);

// Outlines the printer's printable area on a design preview in dotted green; nothing on the
// printer itself.
void drawPrintableArea(DrawingTarget &target, const Printer &printer, const PageSetup &page);

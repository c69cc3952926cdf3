#pragma once

#include "engine/sheet.h"
#include "platform/outcome.h"
#include "print/printlog.h"
#include "store/pagesetup.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class DeviceTarget;
class MonthPictureQueue;
class Printer;
class Progress;
struct Calendar;

// One print job of a calendar on a printer, one page per chosen sheet, logged step by step to
// the log file. Call order: begin; for each chosen sheet newPage (from the second on), then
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
    // Paints the sheet (paintSheet): its picture, then its grid; deviceText draws the grid
    // texts with device-pixel calls.
    bool printPage(const Sheet &sheet, bool deviceText);
    // The page throw before the sheet's page.
    bool newPage(const Sheet &sheet);
    // The sheets about to be printed, in order: each page's picture is then decoded on a worker
    // thread while the page before it is drawn and written.
    void planSheets(const QList<Sheet> &sheets) { m_plannedSheets = sheets; }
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
    QString drawStep(const QString &title, const std::function<void()> &draw);

    Printer &m_printer;
    const Calendar &m_calendar;
    PageSetup m_page;
    QString m_folderPath;
    QString m_logPath;
    PrintLog m_log;
    std::unique_ptr<DeviceTarget> m_target; // while a document is being drawn
    QList<Sheet> m_plannedSheets;
    std::unique_ptr<MonthPictureQueue> m_pictures; // of the planned sheets, once drawing began
    State m_state = State::Ready;
    bool m_shouldOpenLog = false;
    Outcome m_outcome;
};

// A whole job as the print step runs it: begin, then each sheet in print order (sorted, each
// once) with a page throw before every sheet but the first, then finish. Returns the job's
// outcome. progress, when given, hears "Setting up printer" and, before each page, "Printing
// your calendar..." with the page number of the sheets chosen.
Outcome printSheets(PrintJob &job, const QList<Sheet> &sheets, qint16 quality, bool deviceText,
                    Progress *progress = nullptr);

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

// The steps of one print job of a calendar on a printer, one page per chosen sheet, logged step
// by step to the log file; a PrintJob runs them on its worker thread. Call order: begin; for
// each chosen sheet newPage (from the second on), then printPage; then finish. Each returns
// false once the job has been abandoned: the log ends with the fatal error, the document is
// discarded and outcome() holds the warning; the caller stops at once, shows the outcome and
// then, when shouldOpenLog(), opens logPath(). A session destroyed before it finished discards
// its document. It keeps its own copy of the calendar; the printer must outlive it.
class PrintSession
{
public:
    // folderPath: the calendar's folder, where its month pictures are.
    PrintSession(Printer &printer, const Calendar &calendar, const PageSetup &page,
                 const QString &folderPath, const QString &logPath);
    ~PrintSession();
    PrintSession(const PrintSession &) = delete;
    PrintSession &operator=(const PrintSession &) = delete;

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
    // A page larger than the paper is shrunk to it and centred, not cut; set before begin.
    void setShrinkToFit(bool shrink) { m_shrinkToFit = shrink; }
    bool finish();
    // Abandons the job the user stopped: the log ends as for a failure, the document is
    // discarded, and there is nothing to tell (the log is not shown). Always false.
    bool cancel();

    // Everything the user is to be told about the job, in the order it happened.
    const Outcome &outcome() const { return m_outcome; }
    const QString &logPath() const { return m_logPath; }
    const QString &folderPath() const { return m_folderPath; }
    // True once the job was abandoned with its log written: the user is shown the log.
    bool shouldOpenLog() const { return m_shouldOpenLog; }
    // The sheets whose picture files turned out damaged as they were drawn.
    const QList<Sheet> &incompletePictures() const { return m_incompletePictures; }

private:
    enum class State { Ready, Running, Finished, Abandoned };

    bool abandon(const QString &operationMessage, const QString &description);
    // The shared end of every abandoned job: the log's last lines, the document discarded.
    void discard(const QString &description);
    DeviceTarget &pageTarget();
    QString drawStep(const QString &title, const std::function<void()> &draw);

    Printer &m_printer;
    const Calendar m_calendar;
    PageSetup m_page;
    QString m_folderPath;
    QString m_logPath;
    PrintLog m_log;
    std::unique_ptr<DeviceTarget> m_target; // while a document is being drawn
    QList<Sheet> m_plannedSheets;
    std::unique_ptr<MonthPictureQueue> m_pictures; // of the planned sheets, once drawing began
    State m_state = State::Ready;
    bool m_shouldOpenLog = false;
    bool m_shrinkToFit = false;
    Outcome m_outcome;
    QList<Sheet> m_incompletePictures;
};

// Hears that a page is about to be drawn: index 0 for the first of count pages.
using PageStarted = std::function<void(int index, int count)>;

// A whole job as the print step runs it: begin, then each sheet in print order (sorted, each
// once) with a page throw before every sheet but the first, then finish. Returns the job's
// outcome. progress, when given, hears "Setting up printer" and, before each page, "Printing
// your calendar..." with the page number of the sheets chosen, then pageStarted; once it says
// cancelled, the job is abandoned (PrintSession::cancel) before its next step.
Outcome printSheets(PrintSession &job, const QList<Sheet> &sheets, qint16 quality, bool deviceText,
                    Progress *progress = nullptr, const PageStarted &pageStarted = {});

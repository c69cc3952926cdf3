/*
 * Runs a print job on its worker thread. work builds a PrintSession over the owned printer and the
 * copied calendar, page setup, folder and log path, and hands it to printSheets with the chosen
 * sheets. Each page start is emitted as pageStarted through inJobThread.
 */
#include "print/printjob.h"

#include "print/printsession.h"

PrintJob::PrintJob(std::unique_ptr<Printer> printer, const Calendar &calendar,
                   const PageSetup &page, const QString &folderPath, const QString &logPath,
                   const PrintChoices &choices)
    : m_printer(std::move(printer))
    , m_calendar(calendar)
    , m_page(page)
    , m_folderPath(folderPath)
    , m_logPath(logPath)
    , m_choices(choices)
{}

PrintJob::~PrintJob()
{
    stop();
}

Outcome PrintJob::work(Progress &progress)
{
    PrintSession session(*m_printer, m_calendar, m_page, m_folderPath, m_logPath);
    session.setShrinkToFit(m_choices.shrinkToFit);
    const Outcome outcome
        = printSheets(session, m_choices.sheets, m_choices.quality, m_choices.deviceText, &progress,
                      [this](int index, int count) {
                          inJobThread([this, index, count] { emit pageStarted(index, count); });
                      });
    // Copied out before the session is destroyed at the end of work, so both values can be read
    // once the job has ended.
    m_shouldOpenLog = session.shouldOpenLog();
    m_incompletePictures = session.incompletePictures();
    return outcome;
}

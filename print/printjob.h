#pragma once

#include "engine/sheet.h"
#include "platform/job.h"
#include "print/printer.h"
#include "store/calendar.h"
#include "store/pagesetup.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

// What a print job prints and how.
struct PrintChoices {
    QList<Sheet> sheets;             // printed in print order, each once
    qint16 quality = QualityDefault; // a PrintQualityCode
    bool deviceText = false;         // the grid's texts drawn with device-pixel calls
    bool shrinkToFit = false;        // a page larger than the paper is shrunk to it
};

// Prints sheets of a calendar as a job (printSheets over a PrintSession): the job owns its
// printer and copies of the calendar and its page setup, draws the pages on its worker thread
// and logs them to logPath. pageStarted comes before each page. Cancelled, it stops before its
// next page: the document is discarded (no file, nothing sent), the log ends as abandoned and
// the outcome fails with nothing to tell.
class PrintJob final : public WorkerJob
{
    Q_OBJECT

public:
    // folderPath: the calendar's folder, where its month pictures are.
    PrintJob(std::unique_ptr<Printer> printer, const Calendar &calendar, const PageSetup &page,
             const QString &folderPath, const QString &logPath, const PrintChoices &choices);
    ~PrintJob() override;

    const QString &logPath() const { return m_logPath; }
    // Once finished: true when the job was abandoned with its log written, to be shown.
    bool shouldOpenLog() const { return m_shouldOpenLog; }
    // Once finished: the sheets whose picture files turned out damaged as they were drawn.
    const QList<Sheet> &incompletePictures() const { return m_incompletePictures; }
    // Its printer; ask it about the document only once the job has finished.
    const Printer &printer() const { return *m_printer; }

signals:
    // Page index (0 the first) of count is about to be drawn.
    void pageStarted(int index, int count);

private:
    Outcome work(Progress &progress) override;

    const std::unique_ptr<Printer> m_printer;
    const Calendar m_calendar;
    const PageSetup m_page;
    const QString m_folderPath;
    const QString m_logPath;
    const PrintChoices m_choices;
    bool m_shouldOpenLog = false;      // written by the worker, read once it has ended
    QList<Sheet> m_incompletePictures; // the same
};

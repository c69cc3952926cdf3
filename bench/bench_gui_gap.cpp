// How responsive the windows stay while they work: a 10 ms timer on the GUI thread while the
// print step prints a twelve-month calendar with twelve 6000 x 4000 photos into a PDF file
// (the real window, its "Print calendar" clicked), and while step four draws the twelve
// thumbnails of the same calendar. Reports the largest gap between two ticks of the timer.
// Beside each gap, the processor time the GUI thread itself spent in it: on a machine busy with
// other work a gap can be long while the GUI thread waits for a core, not for its own work.
// Usage: bench_gui_gap [folder for the JPEGs, kept]
// Target: the largest gap under 50 ms.

#include "bench/benchhome.h"
#include "bench/benchphotos.h"
#include "engine/dategrid.h"
#include "engine/languages.h"
#include "engine/pictureobject.h"
#include "platform/messages.h"
#include "platform/useridentity.h"
#include "print/pagegeometry.h"
#include "print/printer.h"
#include "print/printlog.h"
#include "print/ui/printstep.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "widgets/jobrunner.h"
#include "wizard/picturestep.h"
#include "wizard/sharedwindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {
// A twelve-month A4 calendar at stage 4, each month with its own photo, best fitted.
bool makeCalendar(CalendarDocument &document, const QStringList &photos)
{
    document.startNew({.displayName = QStringLiteral("Gaps"), .stage = Stage::PaperChosen});
    {
        const CalendarEdit edit = document.edit();
        edit->header.stageReached = Stage::PicturesChosen;
        edit->grid.year = 2026;
    }
    if (!showOutcome(document.save(newFolderName())))
        return false;
    const QList<Sheet> sheets = calendarSheets(document.calendar());
    const CalendarEdit edit = document.edit();
    for (qsizetype i = 0; i < sheets.size(); ++i)
        if (!showOutcome(associatePicture(edit->picture, document.folderPath(), photos.at(i),
                                          QStringLiteral("photo.jpg"), sheets.at(i), askUser)))
            return false;
    return showOutcome(document.save());
}

struct Gaps {
    double largestMs = 0;
    double largestCpuMs = 0; // the GUI thread's own time in one gap, the largest
    int ticks = 0;
    double totalMs = 0;
};

// Processor time of the calling thread, in nanoseconds.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs the event loop from start, which starts the window's job, until its runner is idle,
// with a 10 ms timer ticking on the GUI thread.
Gaps measure(QApplication &app, const QObject &window, const std::function<void()> &start)
{
    Gaps gaps;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 lastCpu = 0;
    const auto tick = [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        gaps.largestMs = std::max(gaps.largestMs, (now - last) / 1e6);
        gaps.largestCpuMs = std::max(gaps.largestCpuMs, (cpu - lastCpu) / 1e6);
        last = now;
        lastCpu = cpu;
    };
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        tick();
        ++gaps.ticks;
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        lastCpu = threadCpuNs();
        ticker.start();
        // The click handler's own time counts: it runs between two ticks.
        start();
        auto *runner = window.findChild<JobRunner *>();
        // exit, not quit: quit would close the windows first, and step four asks before that.
        if (!runner || !runner->isBusy()) {
            QCoreApplication::exit(0);
            return;
        }
        QObject::connect(runner, &JobRunner::idle, &app, [&] {
            tick();
            gaps.totalMs = last / 1e6;
            QCoreApplication::exit(0);
        });
    });
    app.exec();
    return gaps;
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().left(14) : QByteArray("?");
}

void report(const char *what, const Gaps &gaps)
{
    std::printf("%s: %.0f ms, %d ticks of the 10 ms timer; largest gap %.1f ms (target < 50), "
                "the GUI thread's own time in a gap at most %.1f ms; load average %s\n",
                what, gaps.totalMs, gaps.ticks, gaps.largestMs, gaps.largestCpuMs,
                loadAverage().constData());
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString photoFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path();
    QDir().mkpath(photoFolder);
    QStringList photos;
    if (!makePhotos(photoFolder, MonthsInYear, photos))
        return 1;
    QTemporaryDir home;
    useHomeFolder(QDir(home.path()));
    initLanguages();
    ConsoleMessages messages;
    installMessages(&messages);
    PrintLog::setFolder(home.path());
    const QString pdf = home.filePath(QStringLiteral("gaps.pdf"));
    installPrinterMaker(
        [pdf](const Calendar &) { return std::make_unique<PdfFilePrinter>(pdf, pdfFilePaper()); });
    CalendarDocument document;
    if (!makeCalendar(document, photos))
        return 1;

    {
        PrintStep window(document);
        window.openStep();
        report("print step, 12 photo pages at 300 dpi into PDF", measure(app, window, [&window] {
                   window.findChild<QPushButton *>(QStringLiteral("btnContinue"))->click();
               }));
    }
    {
        SharedWindows shared;
        PictureStep window(document, shared);
        report("step four, 12 thumbnails", measure(app, window, [&window] { window.openStep(); }));
    }
    installPrinterMaker({});
    return 0;
}

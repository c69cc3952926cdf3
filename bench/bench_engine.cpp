// Page drawing speed and memory: one A4 page at screen resolution without a picture, and
// twelve month pages each with its own 6000 x 4000 JPEG (one after another, and as step four
// draws its thumbnails, decoding ahead), against djpeg decoding the same files at the same
// reduced scale. Usage: bench_engine [photo folder, kept between runs].
#include "bench/benchphotos.h"
#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/languages.h"
#include "engine/monthpicturequeue.h"
#include "engine/pictureloader.h"
#include "engine/pictureobject.h"
#include "engine/sheetpainter.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "store/calendarfile.h"
#include "store/calendardocument.h"
#include "store/newcalendar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int Months = MonthsInYear;
// Page draws without a picture are cheap, so 200 runs give their median; the twelve-photo rounds
// repeat five times.
constexpr int PageRuns = 200;
constexpr int PictureRounds = 5;
constexpr int StripAhead = 3; // as step four

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // A true median: for an even count it averages the two middle values, e.g. 200 runs give the
    // mean of sorted indices 99 and 100.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

long peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}

// A calendar in a home folder of its own, laid out as a typical A4 page: the picture on top,
// the date grid below.
void setUpCalendar(CalendarDocument &document, const QString &home)
{
    // The environment is set before initialiseResourceFolder, so the Bench calendar folder lies in
    // this home.
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    QDir().mkpath(home + QStringLiteral("/Documents"));
    initialiseResourceFolder();
    Calendar calendar;
    calendar.header.folderName = QStringLiteral("Bench");
    QDir().mkpath(calendarFolderPath(QStringLiteral("Bench")));
    PictureObject &picture = calendar.picture;
    picture.left = 10;
    picture.top = 10;
    picture.width = 190;
    picture.height = 140;
    // Only the grid is taken from a new calendar at the paper stage; it is then placed below the
    // picture and given a year.
    calendar.grid = newCalendar({.stage = Stage::PaperChosen}).grid;
    DateGridObject &grid = calendar.grid;
    grid.left = 10;
    grid.top = 160;
    grid.width = 190;
    grid.height = 127;
    grid.year = 2008;
    document.setCalendar(calendar);
}

// pictures: as step four draws its thumbnails, the pictures decoded ahead on other threads.
// designer: the picture area's frame in place of the picture.
void drawPage(const CalendarDocument &document, ImageTarget &page, const Sheet &sheet,
              bool designer, MonthPictureQueue *pictures = nullptr)
{
    // With a queue, pictures come from those decoded ahead on other threads; otherwise each sheet
    // reads its picture from the calendar folder.
    const SheetSources sources = pictures ? SheetSources::queue(*pictures)
                                          : SheetSources::folder(document.folderPath());
    // Clears the page so every draw starts blank and none reuses the last page's pixels.
    page.clear();
    showOutcome(
        paintSheet(document.calendar(), sheet, sources, page, {.pictureFrame = designer})
            .outcome);
}

double pageWithoutPictureMs(const CalendarDocument &document)
{
    // One A4 target is reused for all 200 runs, so only drawing is timed, not allocating the page.
    ImageTarget page(210, 297);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int run = 0; run < PageRuns; ++run) {
        timer.start();
        // Designer mode on month 1 draws the picture area's frame, so no photo is decoded.
        drawPage(document, page, monthSheet(document.calendar(), 1), true);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

// The libjpeg scale (1/1 to 1/8) the loader decodes at for the drawn size.
int scaleDenominator(QSize drawn)
{
    // Takes the largest reduction, 8, then 4, then 2, that still covers the drawn size. With a
    // 6000 x 4000 photo drawn at 700 x 470, 6000 / 8 = 750 and 4000 / 8 = 500 both cover it, so
    // the result is 8.
    for (int denominator : {8, 4, 2})
        if (PhotoWidth / denominator >= drawn.width()
            && PhotoHeight / denominator >= drawn.height())
            return denominator;
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is already chosen, so the bench runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    initLanguages();
    QTemporaryDir scratch;
    const QString photoFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path();
    QDir().mkpath(photoFolder);
    CalendarDocument document;
    // The calendar's home always lies in the scratch folder, even when a kept photo folder is
    // given.
    setUpCalendar(document, scratch.filePath(QStringLiteral("home")));

    std::printf("A4 page at 96 dpi, picture area frame and grid, no picture: median %.3f ms "
                "(%d runs)\n",
                pageWithoutPictureMs(document), PageRuns);

    QStringList photos;
    if (!makePhotos(photoFolder, Months, photos))
        return 1;
    const QList<Sheet> sheets = calendarSheets(document.calendar());
    for (int month = 1; month <= Months; ++month) {
        // The old file is removed first because QFile::copy does not overwrite an existing file.
        const QString stored = monthPicturePath(document.folderPath(), sheets.at(month - 1),
                                                QStringLiteral("jpg"));
        QFile::remove(stored);
        QFile::copy(photos[month - 1], stored);
        // Each month gets its own photo, best fitted, matching the copied files.
        document.edit()->picture.months[month - 1]
            = {qint16(month), QStringLiteral("jpg"), FitMode::BestFit, {}};
    }

    ImageTarget page(210, 297);
    const PictureObject &area = document.calendar().picture;
    // The photo's shape placed in the picture area, in millimetres; drawn is that size in the
    // page's pixels, rounded up.
    const QRectF placed = picturePlacement(QRectF(area.left, area.top, area.width, area.height),
                                           QSizeF(PhotoWidth, PhotoHeight) * 0.254, true);
    const QSize drawn(qCeil(page.toPixelsX(placed.width())),
                      qCeil(page.toPixelsY(placed.height())));
    // djpeg gets the same reduction, so both sides decode the same number of pixels.
    const int denominator = scaleDenominator(drawn);
    const QString scale = QStringLiteral("1/%1").arg(denominator);

    std::vector<double> pageTimes;
    std::vector<double> stripTimes;
    std::vector<double> djpegTimes;
    std::vector<double> pageRatios;
    std::vector<double> stripRatios;
    QElapsedTimer timer;
    for (int round = 0; round < PictureRounds; ++round) {
        timer.start();
        for (const Sheet &sheet : sheets)
            drawPage(document, page, sheet, false);
        pageTimes.push_back(timer.nsecsElapsed() / 1e6);

        timer.start();
        // djpeg writes to /dev/null, so its time is decoding and no file writing.
        for (const QString &photo : photos)
            Run(QStringLiteral("djpeg"),
                {QStringLiteral("-scale"), scale, QStringLiteral("-outfile"),
                 QStringLiteral("/dev/null"), photo});
        djpegTimes.push_back(timer.nsecsElapsed() / 1e6);

        timer.start();
        {
            // The queue is destroyed inside the timed span, so whatever its destructor does is
            // counted in the strip time.
            MonthPictureQueue pictures(document.calendar().picture,
                                       document.folderPath(), sheets,
                                       QSizeF(page.dpiX(), page.dpiY()), false, StripAhead);
            for (const Sheet &sheet : sheets)
                drawPage(document, page, sheet, false, &pictures);
        }
        stripTimes.push_back(timer.nsecsElapsed() / 1e6);
        // Both ratios are against the same round's djpeg time, and the medians of these ratios are
        // printed.
        pageRatios.push_back(pageTimes.back() / djpegTimes.back());
        stripRatios.push_back(stripTimes.back() / djpegTimes.back());
    }
    std::printf("picture drawn at %dx%d px, djpeg -scale %s\n", drawn.width(), drawn.height(),
                qPrintable(scale));
    std::printf("12 month pages with 6000x4000 JPEGs, one after another: median %.1f ms; djpeg "
                "alone: median %.1f ms; median ratio %.2f (%d alternating rounds)\n",
                median(pageTimes), median(djpegTimes), median(pageRatios), PictureRounds);
    std::printf("the same 12 pages as step four's thumbnails (decoded %d ahead): median %.1f ms; "
                "median ratio %.2f (target <= 0.7)\n",
                StripAhead, median(stripTimes), median(stripRatios));
    std::printf("peak memory (RSS): %ld MB\n", peakRssMb());
    // The last drawn page is saved only when a kept folder was given.
    if (argc > 1) // to look at
        page.image().save(QDir(photoFolder).filePath(QStringLiteral("last-page.png")));
    return 0;
}

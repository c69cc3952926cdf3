// Printing twelve A4 pages, each with its own 6000 x 4000 photo-like JPEG, at 300 dpi into a
// PDF file with the program itself (`ombrel print NAME --pdf FILE`), beside djpeg decoding the
// same twelve files at full size; and one page rendered at 300 dpi into PNG (`ombrel render`)
// beside a Pillow script doing the same. Program and reference alternate in every round.
// Usage: [OMBREL_BENCH_PROGRAM=other/ombrel] [OMBREL_BENCH_HOME=kept/home] bench_print
//        [folder for the JPEGs, kept]
// Targets: print <= 0.75 x djpeg; peak memory < 150 MB; minor page faults of twelve pages
// <= 1.5 x those of one; every photo embedded at >= 300 ppi; render <= 1 x Pillow.

#include "bench/benchhome.h"
#include "engine/languages.h"
#include "engine/pictureobject.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "store/calendarfile.h"
#include "store/calendardocument.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// The environment handed to each spawned program in measure, so it inherits HOME and the XDG
// folders that useHomeFolder sets in main.
extern char **environ;

namespace {
// True only when the program ran to its end and exited with 0; its error output goes straight to
// this process's.
bool Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// Twelve different plasma photos: one fractal plasma, rolled and re-hued for each month.
QStringList makePhotos(const QString &folder)
{
    // Creates the folder, so a kept folder may be named before it exists.
    QDir().mkpath(folder);
    const QString base = QDir(folder).filePath(QStringLiteral("plasma.jpg"));
    // The base plasma is made once and kept; the fixed -seed makes it the same from run to run.
    if (!QFileInfo::exists(base)) {
        std::printf("Generating the plasma photo (once)...\n");
        Run(QStringLiteral("convert"),
            {QStringLiteral("-seed"), QStringLiteral("7"), QStringLiteral("-size"),
             QStringLiteral("6000x4000"), QStringLiteral("plasma:fractal"),
             QStringLiteral("-quality"), QStringLiteral("92"), base});
    }
    QStringList photos;
    // Each month rolls the base by its own offset and turns its hue, e.g. month 3 rolls +1371+933
    // with -modulate 100,100,48. A month file already in the folder is reused as it is.
    for (int month = 1; month <= 12; ++month) {
        const QString photo = QDir(folder).filePath(QStringLiteral("month%1.jpg").arg(month));
        if (!QFileInfo::exists(photo)) {
            Run(QStringLiteral("convert"),
                {base, QStringLiteral("-roll"),
                 QStringLiteral("+%1+%2").arg(month * 457).arg(month * 311),
                 QStringLiteral("-modulate"), QStringLiteral("100,100,%1").arg(month * 16),
                 QStringLiteral("-quality"), QStringLiteral("92"), photo});
        }
        // The path is added even when convert failed; main's check on the JPEGs' total size is
        // what notices photos that are not there.
        photos.append(photo);
    }
    return photos;
}

// Every round times each command once, so program and reference take turns; the report gives
// medians over these rounds.
constexpr int Rounds = 5;
// Used both for render's --dpi and for turning millimetres into Pillow's pixels. An A4 page at 300
// dpi is 210 × 300 / 25.4 = 2480.3 → 2480 by 3508 pixels, the size the Pillow script draws.
constexpr double PageDpi = 300;

// One run of a program, as the kernel accounted it.
struct Measured {
    double ms = 0;
    long minorFaults = 0;
    double peakMb = 0;
    bool ok = false;
};

// Runs the command (standard output discarded) and waits for it.
Measured measure(const QStringList &command)
{
    // The QByteArrays own the bytes argv points into, so they must outlive the spawn; argv ends
    // with the null pointer posix_spawnp needs.
    std::vector<QByteArray> bytes;
    for (const QString &argument : command)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes to /dev/null in the child; its error output stays visible.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    // Started before the spawn, so the time includes starting the process.
    timer.start();
    pid_t pid = 0;
    Measured run;
    // posix_spawnp looks argv[0] up on PATH (e.g. "djpeg"); if the spawn fails, run keeps zeros
    // and ok false.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        // wait4 reports the usage of this one child, so faults and peak memory are never summed
        // with other children's.
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.ms = timer.nsecsElapsed() / 1e6;
            run.minorFaults = usage.ru_minflt;
            run.peakMb = usage.ru_maxrss / 1024.0;
            // A child killed by a signal counts as failed, like one exiting non-zero.
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    // The failure is only printed; callers fold ok into their own result.
    if (!run.ok)
        std::fprintf(stderr, "bench_print: %s failed\n", qPrintable(command.join(' ')));
    return run;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the two middle
// values: {4, 1, 3, 2} sorts to 1, 2, 3, 4 and gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One-minute load average, or -1 when it can't be read; printed each round so that rounds on a
// busy machine can be spotted.
double loadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

// The smallest x-ppi and y-ppi of the images embedded in the PDF (pdfimages -list).
QSizeF lowestPpi(const QString &pdf, int *images)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    process.waitForFinished(-1);
    // pdfimages -list begins with two heading lines, which mid(2) drops, leaving one row per
    // image.
    const QStringList rows = QString::fromUtf8(process.readAllStandardOutput())
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                 .mid(2);
    // With no images the result stays 1e9 × 1e9 and images is 0.
    QSizeF lowest(1e9, 1e9);
    for (const QString &row : rows) {
        const QStringList columns = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Columns 12 and 13 of a row are x-ppi and y-ppi. boundedTo keeps the smaller width and
        // height separately, so the two minima may come from different images.
        lowest
            = lowest.boundedTo(QSizeF(columns.value(12).toDouble(), columns.value(13).toDouble()));
    }
    *images = int(rows.size());
    return lowest;
}

// Pastes the photo, scaled to the placement, onto a white A4 page at 300 dpi and saves it.
const char PillowScript[] = R"(import sys
from PIL import Image
photo, out, x, y, w, h = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:7])
page = Image.new("RGB", (2480, 3508), "white")
page.paste(Image.open(photo).convert("RGB").resize((w, h)), (x, y))
page.save(out)
)";
} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets QApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The default folder sits in the system's temporary folder and survives the run, so the slow
    // photo making happens once.
    const QString photoFolder = argc > 1
                                    ? QString::fromLocal8Bit(argv[1])
                                    : QDir::temp().filePath(QStringLiteral("ombrel-bench-plasma"));
    const QStringList photos = makePhotos(photoFolder);
    qint64 jpegBytes = 0;
    for (const QString &photo : photos)
        jpegBytes += QFileInfo(photo).size();
    // A photo that is missing counts as zero bytes, so zero means none was made at all.
    if (jpegBytes == 0) {
        std::fprintf(stderr, "bench_print: no photos (ImageMagick's convert is needed)\n");
        return 1;
    }

    // OMBREL_BENCH_HOME: a home to keep (and profile in afterwards) instead of a temporary one.
    QTemporaryDir temporaryHome;
    const QDir home(qEnvironmentVariable("OMBREL_BENCH_HOME", temporaryHome.path()));
    // Must come before any program is spawned: the print and render commands find the calendar
    // "Bench" through the inherited HOME.
    useHomeFolder(home);
    initLanguages();
    CalendarDocument document;
    document.startNew({.displayName = QStringLiteral("Bench"), .stage = Stage::PaperChosen});
    // The first save with a new folder name gives the document its folder, into which
    // associatePicture then places the photos.
    showOutcome(document.save(newFolderName()));
    const QList<Sheet> sheets = calendarSheets(document.calendar());
    // One photo per sheet; photos.at(i) requires the calendar to have no more sheets than the
    // twelve photos.
    for (qsizetype i = 0; i < sheets.size(); ++i)
        showOutcome(associatePicture(document.edit()->picture, document.folderPath(),
                                     photos.at(i), QStringLiteral("photo.jpg"), sheets.at(i),
                                     askUser));
    showOutcome(document.save());

    // OMBREL_BENCH_PROGRAM: another build of the program to time the same way, for comparisons.
    const QString program
        = qEnvironmentVariable("OMBREL_BENCH_PROGRAM", QStringLiteral(OMBREL_BINARY));
    const QString pdf = home.filePath(QStringLiteral("bench.pdf"));
    const QString png = home.filePath(QStringLiteral("page.png"));
    const QString pillowPng = home.filePath(QStringLiteral("pillow.png"));
    const QString script = home.filePath(QStringLiteral("paste.py"));
    {
        // If the script can't be written, the Pillow runs fail, and that only drops them from the
        // comparison.
        QFile file(script);
        if (file.open(QIODevice::WriteOnly))
            file.write(PillowScript);
    }
    const PictureObject &area = document.calendar().picture;
    // The photo's place on the page, from the picture area in millimetres and the photos' 6000 ×
    // 4000 size; Pillow pastes into the same rectangle, so both draw the same page.
    const QRectF placed = picturePlacement(QRectF(area.left, area.top, area.width, area.height),
                                           QSizeF(6000, 4000), true);
    // Millimetres to 300-dpi pixels, e.g. 100 mm → 100 × 300 / 25.4 = 1181.1 → 1181.
    const auto pixels = [](double mm) {
        return QString::number(qRound(mm * PageDpi / 25.4));
    };
    // Debian's own interpreter, which python3-pil serves (a python3 earlier on the path may not).
    const QStringList pillow = {QStringLiteral("/usr/bin/python3"),
                                script,
                                photos.first(),
                                pillowPng,
                                pixels(placed.x()),
                                pixels(placed.y()),
                                pixels(placed.width()),
                                pixels(placed.height())};
    // Every run writes over the PDF of the run before.
    const QStringList print
        = {program, QStringLiteral("print"),  QStringLiteral("Bench"), QStringLiteral("--pdf"),
           pdf,     QStringLiteral("--force")};
    // The one-page print whose minor faults are set against those of twelve pages.
    const QStringList printOne
        = print + QStringList{QStringLiteral("--months"), QStringLiteral("1")};
    const QStringList render = {program,
                                QStringLiteral("render"),
                                QStringLiteral("Bench"),
                                QStringLiteral("--month"),
                                QStringLiteral("1"),
                                QStringLiteral("--dpi"),
                                QString::number(PageDpi),
                                QStringLiteral("--png"),
                                png};

    // One value per round; pillowMs and renderRatios get one only in rounds where Pillow
    // succeeded.
    std::vector<double> djpegMs, printMs, ratios, peaks, faults12, faults1, renderMs, pillowMs,
        renderRatios;
    bool ok = true;
    qint64 pdfBytes = 0;
    int images = 0;
    QSizeF ppi;
    for (int round = 0; round < Rounds; ++round) {
        // The twelve decodes are summed, to match the one print of twelve pages.
        double djpeg = 0;
        for (const QString &photo : photos) {
            const Measured run = measure({QStringLiteral("djpeg"), QStringLiteral("-outfile"),
                                          QStringLiteral("/dev/null"), photo});
            djpeg += run.ms;
            ok = ok && run.ok;
        }
        const Measured twelve = measure(print);
        // Read straight after the twelve-page print, because printOne writes its single page to
        // the same PDF path.
        pdfBytes = QFileInfo(pdf).size();
        ppi = lowestPpi(pdf, &images);
        const Measured one = measure(printOne);
        const Measured page = measure(render);
        const Measured reference = measure(pillow);
        // Pillow's result is left out, so a machine without Pillow still passes.
        ok = ok && twelve.ok && one.ok && page.ok;
        djpegMs.push_back(djpeg);
        printMs.push_back(twelve.ms);
        // A ratio per round, so the reported median ratio pairs runs made close together rather
        // than dividing two medians.
        ratios.push_back(twelve.ms / djpeg);
        peaks.push_back(twelve.peakMb);
        faults12.push_back(twelve.minorFaults);
        faults1.push_back(one.minorFaults);
        renderMs.push_back(page.ms);
        if (reference.ok) {
            pillowMs.push_back(reference.ms);
            renderRatios.push_back(page.ms / reference.ms);
        }
        // Pillow's time shows as -1 in a round where it failed.
        std::printf("round %d: print %.0f ms, djpeg %.0f ms (%.2f); render %.0f ms, Pillow %.0f ms;"
                    " load %.1f\n",
                    round + 1, twelve.ms, djpeg, twelve.ms / djpeg, page.ms,
                    reference.ok ? reference.ms : -1.0, loadAverage());
    }

    std::printf("twelve 6000x4000 JPEGs: %.1f MB in all\n", jpegBytes / 1e6);
    std::printf("print twelve A4 pages at 300 dpi into PDF: median %.0f ms; djpeg full size: "
                "median %.0f ms; median ratio %.2f over %d alternating rounds (target <= 0.75)\n",
                median(printMs), median(djpegMs), median(ratios), Rounds);
    std::printf("peak memory of the print: %.0f MB (target < 150)\n", median(peaks));
    std::printf("minor page faults: twelve pages %.0f, one page %.0f, ratio %.2f (target <= 1.5)\n",
                median(faults12), median(faults1), median(faults12) / median(faults1));
    std::printf("PDF: %.2f MB, %.2f of the JPEGs' total; %d images, lowest %.0f x %.0f ppi "
                "(target >= 300)\n",
                pdfBytes / 1e6, double(pdfBytes) / double(jpegBytes), images, ppi.width(),
                ppi.height());
    // Empty when Pillow never succeeded in any round.
    if (renderRatios.empty())
        std::printf("render one page at 300 dpi into PNG: median %.0f ms (no Pillow to compare: "
                    "python3-pil)\n",
                    median(renderMs));
    else
        std::printf("render one page at 300 dpi into PNG: median %.0f ms; Pillow: median %.0f ms;"
                    " median ratio %.2f (target <= 1)\n",
                    median(renderMs), median(pillowMs), median(renderRatios));
    // The exit status tells only whether every run succeeded; the targets are printed, not
    // checked.
    return ok ? 0 : 1;
}

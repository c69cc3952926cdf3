// Printing twelve A4 pages, each with its own 6000 x 4000 photo-like JPEG, at 300 dpi into a
// PDF file, beside djpeg decoding the same twelve files at full size, in one run.
// Usage: bench_print [folder for the generated JPEGs, kept between runs]
// Targets: print time <= 2 x djpeg time; peak memory < 400 MB; PDF <= half the JPEGs' total.

#include "engine/dategrid.h"
#include "engine/languages.h"
#include "engine/pictureobject.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "platform/useridentity.h"
#include "print/pagegeometry.h"
#include "print/printer.h"
#include "print/printjob.h"
#include "print/printlog.h"
#include "store/calendarfile.h"
#include "tests/support/testdocument.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {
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
    QDir().mkpath(folder);
    const QString base = QDir(folder).filePath(QStringLiteral("plasma.jpg"));
    if (!QFileInfo::exists(base)) {
        std::printf("Generating the plasma photo (once)...\n");
        Run(QStringLiteral("convert"),
            {QStringLiteral("-seed"), QStringLiteral("7"), QStringLiteral("-size"),
             QStringLiteral("6000x4000"), QStringLiteral("plasma:fractal"),
             QStringLiteral("-quality"), QStringLiteral("92"), base});
    }
    QStringList photos;
    for (int month = 1; month <= 12; ++month) {
        const QString photo = QDir(folder).filePath(QStringLiteral("month%1.jpg").arg(month));
        if (!QFileInfo::exists(photo)) {
            Run(QStringLiteral("convert"),
                {base, QStringLiteral("-roll"),
                 QStringLiteral("+%1+%2").arg(month * 457).arg(month * 311),
                 QStringLiteral("-modulate"), QStringLiteral("100,100,%1").arg(month * 16),
                 QStringLiteral("-quality"), QStringLiteral("92"), photo});
        }
        photos.append(photo);
    }
    return photos;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString photoFolder = argc > 1
                                    ? QString::fromLocal8Bit(argv[1])
                                    : QDir::temp().filePath(QStringLiteral("ombrel-bench-plasma"));
    const QStringList photos = makePhotos(photoFolder);
    qint64 jpegBytes = 0;
    for (const QString &photo : photos)
        jpegBytes += QFileInfo(photo).size();
    if (jpegBytes == 0) {
        std::fprintf(stderr, "bench_print: no photos (ImageMagick's convert is needed)\n");
        return 1;
    }

    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    QDir().mkpath(home.path() + QStringLiteral("/Documents"));
    initialiseResourceFolder();
    initLanguages();
    testDocument().calendar().header.displayName = QStringLiteral("Bench");
    testDocument().calendar().header.creatorId = userIdentity().left(4);
    testDocument().page() = PageSetup{};
    setDefaultGridArea(testDocument().calendar(), testDocument().page());
    setGridDefaults(testDocument().calendar().grid);
    setDefaultPictureArea(testDocument().calendar(), testDocument().page());
    clearMonthPictures(testDocument().calendar().picture);
    showOutcome(testDocument().save(newFolderName()));
    for (int month = 1; month <= 12; ++month)
        showOutcome(associatePicture(testDocument().calendar().picture, testDocument().folderPath(),
                                     photos.at(month - 1), QStringLiteral("photo.jpg"), month,
                                     askUser));
    showOutcome(testDocument().save());

    const double memoryBefore = peakMegabytes();
    QElapsedTimer timer;
    timer.start();
    for (const QString &photo : photos)
        Run(QStringLiteral("djpeg"),
            {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), photo});
    const qint64 djpegMs = timer.elapsed();

    const QString pdf = home.path() + QStringLiteral("/bench.pdf");
    PdfFilePrinter printer(
        pdf, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), {300});
    timer.restart();
    bool printed = false;
    {
        PrintJob job(printer, testDocument().calendar(), testDocument().page(),
                     testDocument().folderPath(), PrintLog::defaultPath());
        printed = showOutcome(
            printMonths(job, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, QualityDefault, false));
    }
    const qint64 printMs = timer.elapsed();
    const qint64 pdfBytes = QFileInfo(pdf).size();
    const double peak = peakMegabytes();

    std::printf("twelve 6000x4000 JPEGs: %.1f MB in all\n", jpegBytes / 1e6);
    std::printf("djpeg, full-size decode of all twelve: %lld ms\n",
                static_cast<long long>(djpegMs));
    std::printf(
        "print twelve A4 pages at 300 dpi into PDF: %lld ms (%s), %.2f x djpeg (target <= 2)\n",
        static_cast<long long>(printMs), printed ? "done" : "FAILED",
        double(printMs) / double(djpegMs));
    std::printf("peak memory: %.0f MB (%.0f MB before printing; target < 400)\n", peak,
                memoryBefore);
    std::printf("PDF: %.1f MB, %.2f of the JPEGs' total (target <= 0.5)\n", pdfBytes / 1e6,
                double(pdfBytes) / double(jpegBytes));
    return printed ? 0 : 1;
}

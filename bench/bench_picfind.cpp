// Picture chooser preview of a large photo.
//
// The preview of a 6000 x 4000 JPEG in the chooser (open, decode at the preview's size, draw),
// median of 15, beside `djpeg -scale 1/8` (libjpeg-turbo's smallest reduced decode) and a
// full-size `djpeg` of the same file, and the process's peak memory.
//
// Usage: bench_picfind [photo-folder]   (the photo is made once with ImageMagick and kept there)

#include "benchhome.h"
#include "platform/settings.h"
#include "wizard/picturechooser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {
constexpr int Runs = 15;

// Milliseconds of each run, the median returned.
template<typename Work> double medianMs(Work work)
{
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return -1;
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + Runs / 2, times.end());
    return times[Runs / 2];
}

bool succeeds(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    const bool ok = process.waitForFinished(-1) && process.exitCode() == 0;
    if (!ok)
        std::fprintf(stderr, "%s did not succeed\n", qPrintable(program));
    return ok;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path();
    QDir().mkpath(folder);
    const QString photo = QDir(folder).filePath(QStringLiteral("photo.jpg"));
    if (!QFile::exists(photo)) {
        std::printf("making the photo (ImageMagick plasma)...\n");
        if (!succeeds(QStringLiteral("convert"),
                      {QStringLiteral("-size"), QStringLiteral("6000x4000"),
                       QStringLiteral("plasma:fractal"), QStringLiteral("-quality"),
                       QStringLiteral("90"), photo}))
            return 1;
    }

    // The chooser opens the folder opened last, kept in the settings: a home of the bench's own
    // holds that setting, so the user's own stays as it was.
    QTemporaryDir home;
    useHomeFolder(QDir(home.path()));
    saveSetting(PictureChooser::FolderSetting, QDir(folder).absolutePath());
    PictureChooser window;
    window.show();
    auto *files = window.findChild<QListWidget *>(QStringLiteral("selFile"));
    const auto found = files->findItems(QStringLiteral("photo.jpg"), Qt::MatchExactly);
    if (found.isEmpty()) {
        std::fprintf(stderr, "the chooser, open at %s, does not list photo.jpg\n",
                     qPrintable(window.folder()));
        return 1;
    }
    // Selected afresh each run, as a click on the file does; leaving it first draws the short
    // "nothing selected" notice, which is within the figure.
    const double preview = medianMs([&] {
        files->setCurrentRow(-1);
        files->setCurrentItem(found.first());
        return window.previewNotice().isEmpty();
    });
    const double scaled = medianMs([&] {
        return succeeds(QStringLiteral("djpeg"), {QStringLiteral("-scale"), QStringLiteral("1/8"),
                                                  QStringLiteral("-bmp"), photo});
    });
    const double full = medianMs([&] {
        return succeeds(QStringLiteral("djpeg"), {QStringLiteral("-bmp"), photo});
    });

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("preview of a 6000 x 4000 JPEG: %.1f ms (median of %d)\n", preview, Runs);
    std::printf("djpeg -scale 1/8: %.1f ms, djpeg full size: %.1f ms\n", scaled, full);
    std::printf("peak memory: %ld MB (the full-size picture alone would be 96 MB)\n",
                usage.ru_maxrss / 1024);
    return preview < 0 ? 1 : 0;
}

// Decoding one month's 6000 x 4000 photo-like JPEG for a 300 dpi page in the A4 picture area
// (178 x 127.5 mm): best fit beside crop to fill at zoom 1, 2 and 4, alternating in every
// round, median of 7 rounds. Shows the crop's time and the resolution of its shown part.
// Usage: bench_crop [folder for the JPEG, kept]
// Targets: crop at zoom 1 <= 1.5 x best fit's time (filling the area takes more of the photo);
// the shown part at >= 300 ppi while the photo has the pixels for it (zoom 1 and 2), else at
// the photo's own (zoom 4).

#include "engine/pictureobject.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int Rounds = 7;
constexpr double Dpi = 300;

struct Case {
    const char *name;
    FitMode mode;
    qint16 zoom;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    const QString photo = QDir(folder).filePath(QStringLiteral("img_03.jpg"));
    if (!QFile::exists(photo)) {
        std::printf("making the photo (ImageMagick plasma)...\n");
        QProcess convert;
        convert.start(QStringLiteral("convert"),
                      {QStringLiteral("-seed"), QStringLiteral("3"), QStringLiteral("-size"),
                       QStringLiteral("6000x4000"), QStringLiteral("plasma:fractal"),
                       QStringLiteral("-quality"), QStringLiteral("92"), photo});
        if (!convert.waitForFinished(-1) || convert.exitCode() != 0) {
            std::printf("ImageMagick's convert is needed\n");
            return 1;
        }
    }
    PictureObject picture;
    picture.left = 16;
    picture.top = 16;
    picture.width = 178;
    picture.height = 127.5f;
    picture.months[2] = {3, QStringLiteral("jpg"), FitMode::BestFit, {}};

    const std::vector<Case> cases = {{"best fit", FitMode::BestFit, 0},
                                     {"crop, zoom 1", FitMode::Crop, 0},
                                     {"crop, zoom 2", FitMode::Crop, 1000},
                                     {"crop, zoom 4", FitMode::Crop, 3000}};
    std::vector<std::vector<double>> times(cases.size());
    std::vector<DecodedMonthPicture> last(cases.size());
    QElapsedTimer timer;
    for (int round = 0; round < Rounds; ++round) {
        for (size_t i = 0; i < cases.size(); ++i) {
            picture.months[2].fitMode = cases[i].mode;
            picture.monthExtras[2].crop = {0, 0, cases[i].zoom};
            timer.start();
            last[i] = decodeMonthPicture(picture, folder, {Sheet::Kind::Month, 2026, 3}, {Dpi, Dpi},
                                         true);
            times[i].push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    const double bestFit = median(times[0]);
    for (size_t i = 0; i < cases.size(); ++i) {
        const DecodedMonthPicture &decoded = last[i];
        const double ppi = decoded.image.width() * 25.4 / decoded.placed.width();
        std::printf("%-14s %7.1f ms (%.2f x best fit)  %5d x %-5d pixels  %4.0f ppi\n",
                    cases[i].name, median(times[i]), median(times[i]) / bestFit,
                    decoded.image.width(), decoded.image.height(), ppi);
    }
    return 0;
}

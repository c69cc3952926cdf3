// Writes the table of calendars that bench/compare-builds draws, packs and prints with two
// builds of the program: every paper (A4, A5) in either orientation, without pictures and with
// pictures in each fit mode, into the calendar folder of the home given (HOME is set to it).
// Prints each calendar's name, one a line.
// Usage: calendar_table HOME

#include "bench/benchhome.h"
#include "engine/languages.h"
#include "engine/pictureobject.h"
#include "engine/sheet.h"
#include "platform/messages.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Paper {
    const char *name;
    PaperSize size;
    Orientation orientation;
};

struct Pictures {
    const char *name;
    bool given;
    FitMode mode;
};

// A 3:2 photo whose colour tells the point shown (red across, green down), as a JPEG.
QString writePhoto(const QString &folder)
{
    QImage photo(900, 600, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / 899, y * 255 / 599, 96));
    const QString path = QDir(folder).filePath(QStringLiteral("photo.jpg"));
    return photo.save(path, "JPEG", 90) ? path : QString();
}

// A 3:4 drawing with hard edges, as a PNG: stripes and a frame, so any scaling shows.
QString writeDrawing(const QString &folder)
{
    QImage drawing(300, 400, QImage::Format_RGB32);
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x)
            drawing.setPixel(x, y, (x / 20 + y / 20) % 2 ? qRgb(20, 60, 200) : qRgb(250, 220, 40));
    for (int i = 0; i < 300; ++i) {
        drawing.setPixel(i, 0, qRgb(0, 0, 0));
        drawing.setPixel(i, 399, qRgb(0, 0, 0));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("drawing.png"));
    return drawing.save(path, "PNG") ? path : QString();
}

bool makeCalendar(const QString &name, const Paper &paper, const Pictures &pictures,
                  const QStringList &files, int variant)
{
    CalendarDocument document;
    document.startNew({.displayName = name,
                       .page = pageSetupFor(paper.size, paper.orientation),
                       .stage = Stage::PaperChosen});
    const CalendarEdit edit = document.edit();
    Calendar &calendar = *edit;
    calendar.header.stageReached = Stage::PicturesChosen;
    calendar.grid.year = 2026;
    calendar.grid.choices.weekStart = WeekStart::Monday;
    // Half the calendars, a different half on each paper, take the grid's newer choices, so
    // that their drawing is compared too.
    if ((variant + variant / 4) % 2) {
        calendar.grid.choices.weekStart = WeekStart::Sunday;
        calendar.grid.choices.markWeekends = true;
        calendar.grid.choices.holidayRegion = 1;
        calendar.grid.choices.holidayNames = true;
        calendar.grid.choices.largeMoon = true;
        calendar.grid.language = 5;
    }
    if (!showOutcome(document.save(newFolderName())))
        return false;
    if (!pictures.given)
        return true;
    // January the photo, March the drawing, December the photo again.
    const QList<Sheet> sheets = calendarSheets(calendar);
    const std::pair<int, QString> chosen[] = {{0, files[0]}, {2, files[1]}, {11, files[0]}};
    for (const auto &[index, file] : chosen) {
        if (!showOutcome(associatePicture(calendar.picture, document.folderPath(), file,
                                          QDir(file).dirName(), sheets.at(index), askUser)))
            return false;
        calendar.picture.months[pictureSlot(sheets.at(index))].fitMode = pictures.mode;
    }
    if (pictures.mode == FitMode::Crop)
        calendar.picture.monthExtras[pictureSlot(sheets.at(2))].crop = {-2500, 1500, 800};
    return showOutcome(document.save());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: calendar_table HOME\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    useHomeFolder(QDir(QString::fromLocal8Bit(argv[1])));
    initLanguages();

    QTemporaryDir scratch;
    const QStringList files{writePhoto(scratch.path()), writeDrawing(scratch.path())};
    if (files.contains(QString())) {
        std::fprintf(stderr, "calendar_table: the pictures could not be written\n");
        return 1;
    }
    const Paper papers[] = {{"A4 portrait", PaperSize::A4, Orientation::Portrait},
                            {"A4 landscape", PaperSize::A4, Orientation::Landscape},
                            {"A5 portrait", PaperSize::A5, Orientation::Portrait},
                            {"A5 landscape", PaperSize::A5, Orientation::Landscape}};
    const Pictures kinds[] = {{"no pictures", false, FitMode::BestFit},
                              {"fit", true, FitMode::BestFit},
                              {"stretch", true, FitMode::Stretch},
                              {"crop", true, FitMode::Crop}};
    int variant = 0;
    for (const Paper &paper : papers) {
        for (const Pictures &pictures : kinds) {
            const QString name = QStringLiteral("%1, %2").arg(QLatin1String(paper.name),
                                                              QLatin1String(pictures.name));
            if (!makeCalendar(name, paper, pictures, files, variant++)) {
                std::fprintf(stderr, "calendar_table: \"%s\" could not be made\n",
                             qPrintable(name));
                return 1;
            }
            std::printf("%s\n", qPrintable(name));
        }
    }
    return 0;
}

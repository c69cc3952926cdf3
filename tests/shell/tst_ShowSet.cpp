/*
 * Tests the ombrel command line's show and set commands by running the real program as a separate
 * process in a temporary home. Its exit code, output and files are checked against what the
 * program's own windows and dialogs do with the same choices. init gives each test a fresh home
 * holding the "Kittens" calendar in folder K1 and an empty pictures folder. cleanup clears the
 * shared windows before that home is removed. Successful sets are checked by reloading the saved
 * definition through a fresh document and comparing it with the original records edited by hand.
 * Refused sets must leave every byte and file as it was. Other tests drive the grid style, text
 * style, fine-tune and picture-step windows in process, so that the values set takes are the ones
 * those windows take.
 */
#include "engine/dategrid.h"
#include "engine/holidays.h"
#include "engine/pictureobject.h"
#include "platform/useridentity.h"
#include "print/printer.h"
#include "shell/calendaroptions.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/gridfixture.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testwindows.h"
#include "wizard/finetunedialog.h"
#include "wizard/gridstyledialog.h"
#include "wizard/picturechooser.h"
#include "wizard/picturestep.h"
#include "wizard/textstyledialog.h"

#include <QComboBox>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>

using namespace Fixture;

using Edit = std::function<void(Calendar &)>;
// Registers the per-row edit so QFETCH can hand each row's lambda to the test.
Q_DECLARE_METATYPE(Edit)

namespace {
// The defaults are what a run that did not finish in time returns: exit code -1 and no output, so
// any exit-code check then fails.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the real program in the current (temporary) home. It finds no printer, so a new paper
// is turned as for the A4 sheet of the PDF file it would print into, whatever the machine's
// default printer holds at the time.
Run ombrel(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With the offscreen platform the program runs with no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Turning off every warning category keeps Qt's own warnings out of standard error, so err
    // holds only what the program itself prints.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.warning=false"));
    // Points CUPS at a socket path inside the temporary home, so that the program finds no
    // printer, as the comment above says.
    environment.insert(QStringLiteral("CUPS_SERVER"),
                       QDir::home().filePath(QStringLiteral("no-cups.sock")));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QDir::homePath());
    process.start(QStringLiteral(OMBREL_BINARY), arguments);
    // Waits up to sixty seconds; on a timeout the default Run is returned.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// "Kittens" in folder K1: a placed calendar at stage 4 on an A4 portrait page, its areas small
// enough for every page the paper step offers, with pictures (made-up bytes) for February and
// December and dotted vertical lines.
Calendar kittens(const QString &folder = QStringLiteral("K1"))
{
    Calendar calendar = makeDefinition(QStringLiteral("Kittens"), folder, {2, 12});
    // Left 10, top 95, width 120 and height 50 millimetres. On A4 this leaves the grid up to 200
    // mm of width (210 − 10). On A5 it still fits: 10 + 120 ≤ 148 and 95 + 50 ≤ 210.
    calendar.grid = placedGrid({10, 95, 120, 50});
    calendar.grid.year = 2008;
    calendar.grid.choices.weekStart = WeekStart::Monday;
    calendar.grid.verticalLines.pattern = LinePattern::Dot;
    // A white title background, so that the row making it transparent changes something.
    calendar.grid.yearTitle.backColour = QColor(Qt::white);
    placePicture(calendar.picture, {10, 10, 120, 80});
    return calendar;
}

QString definitionPath(const QString &folder)
{
    return QDir(calendarFolderPath(folder)).filePath(DefinitionFileName);
}

// The calendar as a fresh document reads it from disk; an empty one when it does not load.
Calendar reloaded(const QString &folder)
{
    CalendarDocument document;
    // A failed load gives a default-built Calendar, which the tests' comparisons then reject.
    if (!document.load(definitionPath(folder), folder, false))
        return {};
    return document.calendar();
}

// A picture file of that format (nullptr: the name's extension says) filled with one colour.
QString writePicture(const QString &path, const char *format = nullptr,
                     const QColor &colour = Qt::red)
{
    // Returns the path when the save succeeds and an empty string when it fails, so callers can
    // check the result with isEmpty.
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, format) ? path : QString();
}

// The picture files of a calendar folder: name -> bytes.
QMap<QString, QByteArray> storedPictures(const QString &folder)
{
    QMap<QString, QByteArray> pictures;
    const QDir dir(calendarFolderPath(folder));
    // Only the stored copies match img_*. The map is sorted by name, so keys() lists them in
    // order: img_02.png before img_12.jpg.
    for (const QString &name : dir.entryList({QStringLiteral("img_*")}, QDir::Files))
        pictures.insert(name, readBytes(dir.filePath(name)));
    return pictures;
}

// What the command line prints for the boxes the windows showed: warnings and errors on
// standard error, anything else on standard output, one text after another.
QPair<QString, QString> printed(const QList<MessageRequest> &boxes)
{
    QString out;
    QString err;
    for (const MessageRequest &box : boxes) {
        QString text = box.text;
        // Boxes may break lines with CRLF, while the command line prints LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // A title other than the application's own goes in front of the text as "Title: text".
        if (box.title != AppInfo::Title)
            text = box.title + QStringLiteral(": ") + text;
        const bool toError = box.icon == MessageIcon::Warning || box.icon == MessageIcon::Critical;
        (toError ? err : out) += text + QLatin1Char('\n');
    }
    return {out, err};
}

// Replaces %pictures% and %folder% in a value with the folders of the running test.
QString expanded(QString text, const QString &pictures, const QString &folder)
{
    return text.replace(QStringLiteral("%pictures%"), pictures)
        .replace(QStringLiteral("%folder%"), folder);
}

// The header members a save stamps, taken over from the saved calendar.
Calendar stampedAs(Calendar expected, const Calendar &saved)
{
    // Saving changes only the last-saved stamp in the header. Copying it from the saved calendar
    // lets the header compare equal, while every other member still has to match.
    expected.header.lastSaved = saved.header.lastSaved;
    return expected;
}

bool setOption(Calendar &calendar, const QString &key, const QString &value)
{
    const CalendarOption *option = findCalendarOption(key);
    // An unknown key gives a null option and counts as refused, without calling set.
    return option && option->set(calendar, value);
}

// The refusal for a composite file. The tests expect it on standard output, not standard error,
// with exit code 2.
const QString ManagementRefusal = QStringLiteral(
    "You cannot access the management options for composite files, you should open the calendar "
    "file first.\n\nThe act of opening the composite calendar file will cause it to be 'split' "
    "into the normal calendar files, which you may then access as usual.\n\n");
} // namespace

class tst_ShowSet : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void setShowsSavesAndReloads_data();
    void setShowsSavesAndReloads();
    void refusedChangesWriteNothing_data();
    void refusedChangesWriteNothing();
    void showPrintsEveryKeyOnce();
    void creatorIsToldAndMayChange();
    void newPictureTakesTheFitGivenWithIt();
    void pictureIsAssociatedAsStepFourDoes_data();
    void pictureIsAssociatedAsStepFourDoes();
    void choicesAreTheWindowsChoices();
    void fontSizesAreTheTextStyleDialogs_data();
    void fontSizesAreTheTextStyleDialogs();
    void areasStayOnThePageAsFineTuneKeepsThem_data();
    void areasStayOnThePageAsFineTuneKeepsThem();
    void helpAndReadmeListEveryKey();

private:
    // Held by pointer, so that init builds a new temporary home for each test and cleanup can drop
    // it at a chosen moment.
    std::unique_ptr<TemporaryHome> home;
    QString pictures; // a folder of pictures to choose from
};

void tst_ShowSet::init()
{
    home = std::make_unique<TemporaryHome>();
    pictures = QDir(home->path()).filePath(QStringLiteral("Pictures"));
    QDir().mkpath(pictures);
    // Every test starts from the same "Kittens" calendar in K1 that kittens() describes.
    writeFolder(home->resources(), kittens());
}

void tst_ShowSet::cleanup()
{
    // The picture chooser and the preview are shared by all tests; they are hidden and unloaded so
    // nothing carries over into the next test.
    testWindows().pictureChooser().hide();
    testWindows().unloadPreview();
    // Objects queued for deleteLater are deleted now, before the temporary home they may still use
    // is removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    home.reset();
}

void tst_ShowSet::setShowsSavesAndReloads_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // What show prints back. It may differ from what was set: "Sunday" is shown as "sunday",
    // "100.04" as "100", and "#FF8000" as "#ff8000".
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Edit>("edit"); // the change made to the records by hand

    // A5 portrait and A4 landscape are printed on a turned A4 sheet.
    QTest::addRow("paper") << "paper"
                           << "A5"
                           << "A5" << Edit([](Calendar &c) {
                                  // A5 is 148 by 210 mm; in portrait it is printed on a turned A4
                                  // sheet, so printLandscape is set.
                                  c.header.paperSize = PaperSize::A5;
                                  c.header.pageWidthMm = 148;
                                  c.header.pageHeightMm = 210;
                                  c.header.printLandscape = true;
                              });
    QTest::addRow("orientation") << "orientation"
                                 << "landscape"
                                 << "landscape" << Edit([](Calendar &c) {
                                        // Landscape A4 swaps the page to 297 by 210 mm and is
                                        // printed turned as well.
                                        c.header.orientation = Orientation::Landscape;
                                        c.header.pageWidthMm = 297;
                                        c.header.pageHeightMm = 210;
                                        c.header.printLandscape = true;
                                    });
    QTest::addRow("year") << "year"
                          << "2031"
                          << "2031" << Edit([](Calendar &c) { c.grid.year = 2031; });
    QTest::addRow("picture left") << "picture.left"
                                  << "12.5"
                                  << "12.5" << Edit([](Calendar &c) { c.picture.left = 12.5f; });
    QTest::addRow("picture top at the edge") << "picture.top"
                                             << "0"
                                             << "0" << Edit([](Calendar &c) { c.picture.top = 0; });
    // Millimetres are kept to tenths: 100.04 is stored and shown as 100.
    QTest::addRow("picture width in tenths")
        << "picture.width"
        << "100.04"
        << "100" << Edit([](Calendar &c) { c.picture.width = 100; });
    // 60.25 is kept as 60.3.
    QTest::addRow("picture height rounded up")
        << "picture.height"
        << "60.25"
        << "60.3" << Edit([](Calendar &c) { c.picture.height = 60.3f; });
    QTest::addRow("grid left") << "grid.left"
                               << "0"
                               << "0" << Edit([](Calendar &c) { c.grid.left = 0; });
    QTest::addRow("grid top") << "grid.top"
                              << "100"
                              << "100" << Edit([](Calendar &c) { c.grid.top = 100; });
    // 10 mm of left plus 200 mm of width reaches exactly the 210 mm edge of A4.
    QTest::addRow("grid width to the edge")
        << "grid.width"
        << "200"
        << "200" << Edit([](Calendar &c) { c.grid.width = 200; });
    QTest::addRow("grid height") << "grid.height"
                                 << "110.7"
                                 << "110.7" << Edit([](Calendar &c) { c.grid.height = 110.7f; });
    QTest::addRow("language") << "grid.language"
                              << "3"
                              << "3" << Edit([](Calendar &c) { c.grid.language = 3; });
    QTest::addRow("week start, any case")
        << "grid.weekStart"
        << "Sunday"
        << "sunday" << Edit([](Calendar &c) { c.grid.choices.weekStart = WeekStart::Sunday; });
    QTest::addRow("compact rows") << "grid.compactRows"
                                  << "yes"
                                  << "yes"
                                  << Edit([](Calendar &c) { c.grid.choices.compactRows = true; });
    QTest::addRow("fitted texts") << "grid.fitTexts"
                                  << "yes"
                                  << "yes"
                                  << Edit([](Calendar &c) { c.grid.choices.fitTexts = true; });
    QTest::addRow("weekends") << "grid.weekends"
                              << "yes"
                              << "yes"
                              << Edit([](Calendar &c) { c.grid.choices.markWeekends = true; });
    QTest::addRow("holiday region")
        << "grid.holidayRegion"
        << "9"
        << "9" << Edit([](Calendar &c) { c.grid.choices.holidayRegion = 9; });
    QTest::addRow("holiday names")
        << "grid.holidayNames"
        << "yes"
        << "yes" << Edit([](Calendar &c) { c.grid.choices.holidayNames = true; });
    QTest::addRow("large moon") << "grid.moonSize"
                                << "large"
                                << "large"
                                << Edit([](Calendar &c) { c.grid.choices.largeMoon = true; });
    QTest::addRow("border colour")
        << "line.border.colour"
        << "#FF8000"
        << "#ff8000" << Edit([](Calendar &c) { c.grid.borderLine.colour = QColor(255, 128, 0); });
    QTest::addRow("horizontal lines hidden")
        << "line.horizontal.colour"
        << "none"
        << "none" << Edit([](Calendar &c) { c.grid.horizontalLines.colour = Colour::none(); });
    QTest::addRow("horizontal lines dash-dot")
        << "line.horizontal.pattern"
        << "dashdot"
        << "dashdot"
        << Edit([](Calendar &c) { c.grid.horizontalLines.pattern = LinePattern::DashDot; });
    // As the grid style dialog: a line wider than a pixel is drawn solid.
    QTest::addRow("wider dotted lines turn solid")
        << "line.vertical.width"
        << "3"
        << "3" << Edit([](Calendar &c) {
               // Kittens has dotted vertical lines; a width of 3 also turns their pattern solid.
               c.grid.verticalLines.width = 3;
               c.grid.verticalLines.pattern = LinePattern::Solid;
           });
    QTest::addRow("title hidden") << "text.title.shown"
                                  << "no"
                                  << "no"
                                  << Edit([](Calendar &c) { c.grid.yearTitle.shown = false; });
    QTest::addRow("title font") << "text.title.font"
                                << "DejaVu Serif"
                                << "DejaVu Serif" << Edit([](Calendar &c) {
                                       c.grid.yearTitle.font.name = QStringLiteral("DejaVu Serif");
                                   });
    QTest::addRow("day name size")
        << "text.dayNames.size"
        << "10.5"
        << "10.5" << Edit([](Calendar &c) { c.grid.dayNames.font.size = 10.5f; });
    QTest::addRow("day numbers not bold, any case")
        << "text.dayNumbers.bold"
        << "NO"
        << "no" << Edit([](Calendar &c) { c.grid.dayNumbers.font.bold = false; });
    QTest::addRow("italic day numbers")
        << "text.dayNumbers.italic"
        << "yes"
        << "yes" << Edit([](Calendar &c) { c.grid.dayNumbers.font.italic = true; });
    QTest::addRow("struck-out holidays")
        << "text.holidays.strikeout"
        << "yes"
        << "yes" << Edit([](Calendar &c) { c.grid.holidays.font.strikethru = true; });
    QTest::addRow("underlined title")
        << "text.title.underline"
        << "yes"
        << "yes" << Edit([](Calendar &c) { c.grid.yearTitle.font.underline = true; });
    QTest::addRow("holiday colour")
        << "text.holidays.colour"
        << "#00ff00"
        << "#00ff00" << Edit([](Calendar &c) { c.grid.holidays.foreColour = QColor(Qt::green); });
    QTest::addRow("day name background")
        << "text.dayNames.background"
        << "#ffff00"
        << "#ffff00" << Edit([](Calendar &c) { c.grid.dayNames.backColour = QColor(Qt::yellow); });
    QTest::addRow("transparent title")
        << "text.title.background"
        << "none"
        << "none" << Edit([](Calendar &c) { c.grid.yearTitle.backColour = Colour::none(); });
    QTest::addRow("day names bottom-left")
        << "text.dayNames.position"
        << "7"
        << "7" << Edit([](Calendar &c) { c.grid.dayNames.position = 7; });
    QTest::addRow("moon hidden") << "text.moon.shown"
                                 << "no"
                                 << "no"
                                 << Edit([](Calendar &c) { c.grid.moonPhases.shown = false; });
    QTest::addRow("moon bottom-right")
        << "text.moon.position"
        << "9"
        << "9" << Edit([](Calendar &c) { c.grid.moonPhases.position = 9; });
    // A month with no picture still takes a fit; its entry keeps no file.
    QTest::addRow("crop a month without a picture")
        << "picture.3.fit"
        << "crop"
        << "crop" << Edit([](Calendar &c) { c.picture.months[2].fitMode = FitMode::Crop; });
    QTest::addRow("stretch February")
        << "picture.2.fit"
        << "stretch"
        << "stretch" << Edit([](Calendar &c) { c.picture.months[1].fitMode = FitMode::Stretch; });
    QTest::addRow("crop left") << "picture.2.crop.x"
                               << "-1200"
                               << "-1200" << Edit([](Calendar &c) {
                                      c.picture.monthExtras[1].crop.offsetX = -1200;
                                  });
    QTest::addRow("crop down") << "picture.2.crop.y"
                               << "4999"
                               << "4999" << Edit([](Calendar &c) {
                                      c.picture.monthExtras[1].crop.offsetY = 4999;
                                  });
    // 7000 is the largest zoom accepted; 7001 is refused below.
    QTest::addRow("deepest zoom") << "picture.2.crop.zoom"
                                  << "7000"
                                  << "7000" << Edit([](Calendar &c) {
                                         c.picture.monthExtras[1].crop.zoom = 7000;
                                     });
    // The value names a file in the pictures folder. show reports the copy stored in the calendar
    // folder as img_05.png, and the entry records month 5, the png extension, best fit and no
    // crop.
    QTest::addRow("new May picture")
        << "picture.5"
        << "%pictures%/sunset.png"
        << "%folder%/img_05.png" << Edit([](Calendar &c) {
               c.picture.months[4] = {5, QStringLiteral("png"), FitMode::BestFit, {}};
           });
    QTest::addRow("December's picture erased")
        << "picture.12"
        << ""
        << "" << Edit([](Calendar &c) {
               // An erased month has -1 as its month and no extension; the loop in the test then
               // expects no stored copy for December.
               c.picture.months[11] = {-1, {}, FitMode::BestFit, {}};
           });
}

// Each key set on the command line is shown by show and show --json, and a fresh document
// reading the saved file finds exactly that change (and what the windows make follow from it).
void tst_ShowSet::setShowsSavesAndReloads()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(Edit, edit);
    // The absolute calendar folder replaces %folder% in the shown paths.
    const QString folder = calendarFolderPath(QStringLiteral("K1"));
    // Only the May row uses this file; it is written for every row anyway.
    writePicture(QDir(pictures).filePath(QStringLiteral("sunset.png")));
    value = expanded(value, pictures, folder);
    shown = expanded(shown, pictures, folder);
    // Makes sure the file init wrote reads back as kittens(), so any later difference comes from
    // set.
    const Calendar before = reloaded(QStringLiteral("K1"));
    QVERIFY(before == kittens());

    // A successful set prints nothing on either stream.
    const Run set = ombrel({QStringLiteral("set"), QStringLiteral("Kittens"), key + '=' + value});
    QVERIFY2(set.exitCode == 0, qPrintable(set.err));
    QCOMPARE(set.err, QString());
    QCOMPARE(set.out, QString());

    const Run show = ombrel({QStringLiteral("show"), QStringLiteral("Kittens")});
    QCOMPARE(show.exitCode, 0);
    // One line of show's output must be exactly key=shown.
    QVERIFY2(show.out.split(QLatin1Char('\n')).contains(key + '=' + shown), qPrintable(show.out));
    const Run json
        = ombrel({QStringLiteral("show"), QStringLiteral("Kittens"), QStringLiteral("--json")});
    // JSON types follow the shown text. yes and no become booleans, numeric text becomes a number,
    // and anything else is a string. For example, "#ff8000" stays a string and "12.5" becomes
    // 12.5. "" does not parse as a number, so it is compared as an empty string.
    const QJsonValue inJson = QJsonDocument::fromJson(json.out.toUtf8()).object().value(key);
    bool isNumber = false;
    const double number = shown.toDouble(&isNumber);
    if (shown == QLatin1String("yes") || shown == QLatin1String("no"))
        QCOMPARE(inJson, QJsonValue(shown == QLatin1String("yes")));
    else if (isNumber)
        QCOMPARE(inJson, QJsonValue(number));
    else
        QCOMPARE(inJson, QJsonValue(shown));

    const Calendar after = reloaded(QStringLiteral("K1"));
    Calendar expected = before;
    // The expected records are the earlier ones with only the row's edit applied, so any other
    // member set changed makes a comparison fail.
    edit(expected);
    expected = stampedAs(expected, after);
    QVERIFY2(after.header == expected.header, "header");
    QVERIFY2(after.texts == expected.texts, "texts");
    QVERIFY2(after.grid == expected.grid, "grid");
    QVERIFY2(after.picture == expected.picture, "picture");
    // Every month's stored copy is there exactly when the calendar names one.
    for (int month = 1; month <= 12; ++month) {
        const MonthPicture &entry = after.picture.months[month - 1];
        QCOMPARE(storedPictures(QStringLiteral("K1"))
                     .contains(QFileInfo(monthPicturePath(folder, monthSheet(after, month),
                                                          entry.fileExtension))
                                   .fileName()),
                 entry.month != -1);
    }
}

void tst_ShowSet::refusedChangesWriteNothing_data()
{
    QTest::addColumn<QStringList>("arguments"); // after "set"
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("out");
    // Rows that change Kittens put the calendar name before their key=value arguments.
    const auto onKittens = [](const QStringList &changes) {
        return QStringList{QStringLiteral("Kittens")} + changes;
    };
    // Refused values exit with 2 and print one line on standard error, in the form "ombrel: key
    // must be …, not value".
    QTest::addRow("year before the list")
        << onKittens({"year=1999"}) << 2
        << "ombrel: year must be a whole number from 2000 to 2050, not \"1999\"\n"
        << "";
    QTest::addRow("year not a number")
        << onKittens({"year=soon"}) << 2
        << "ombrel: year must be a whole number from 2000 to 2050, not \"soon\"\n"
        << "";
    QTest::addRow("paper the paper step does not offer")
        << onKittens({"paper=Letter"}) << 2 << "ombrel: paper must be A4 or A5, not \"Letter\"\n"
        << "";
    QTest::addRow("line too wide")
        << onKittens({"line.border.width=11"}) << 2
        << "ombrel: line.border.width must be a whole number from 1 to 10 (screen pixels), not "
           "\"11\"\n"
        << "";
    QTest::addRow("font too large")
        << onKittens({"text.title.size=40"}) << 2
        << "ombrel: text.title.size must be a size in points from 6 to 36, not \"40\"\n"
        << "";
    QTest::addRow("font size not a number")
        << onKittens({"text.title.size=nan"}) << 2
        << "ombrel: text.title.size must be a size in points from 6 to 36, not \"nan\"\n"
        << "";
    QTest::addRow("font name the file cannot keep")
        << onKittens({"text.dayNames.font=思源黑体"}) << 2
        << "ombrel: text.dayNames.font must be a font family name in Windows-1252 characters, "
           "not \"思源黑体\"\n"
        << "";
    QTest::addRow("text without a colour")
        << onKittens({"text.title.colour=none"}) << 2
        << "ombrel: text.title.colour must be a colour #rrggbb, not \"none\"\n"
        << "";
    QTest::addRow("colour by name")
        << onKittens({"line.border.colour=red"}) << 2
        << "ombrel: line.border.colour must be a colour #rrggbb, or none (not drawn), not "
           "\"red\"\n"
        << "";
    QTest::addRow("moon in the middle")
        << onKittens({"text.moon.position=5"}) << 2
        << "ombrel: text.moon.position must be 1, 3, 7 or 9 (the corners), not \"5\"\n"
        << "";
    QTest::addRow("zoom beyond the deepest")
        << onKittens({"picture.2.crop.zoom=7001"}) << 2
        << "ombrel: picture.2.crop.zoom must be a whole number from 0 to 7000 (thousandths "
           "above 1; 0 shows the largest part), not \"7001\"\n"
        << "";
    QTest::addRow("negative millimetres")
        << onKittens({"grid.left=-1"}) << 2
        << "ombrel: grid.left must be millimetres from the page's left edge (tenths at most), "
           "the grid staying on the page, not \"-1\"\n"
        << "";
    QTest::addRow("left beyond the page")
        << onKittens({"picture.left=250"}) << 2
        << "ombrel: picture.left must be 0 to 210 millimetres (the page is 210 mm wide), not "
           "250\n"
        << "";
    QTest::addRow("grid off the page")
        << onKittens({"grid.width=300"}) << 2
        << "ombrel: grid.width must be 0 to 200 millimetres (the page is 210 mm wide, grid.left "
           "is 10), not 300\n"
        << "";
    // The page that counts is the one the keys give.
    QTest::addRow("grid off the new page")
        << onKittens({"grid.height=150", "paper=A5"}) << 2
        << "ombrel: grid.height must be 0 to 115 millimetres (the page is 210 mm high, grid.top "
           "is 95), not 150\n"
        << "";
    // Moving the grid can refuse a key that was not given. With left 100 on a 148 mm page, the
    // existing width of 120 may be at most 48.
    QTest::addRow("an area the new place pushes off")
        << onKittens({"paper=A5", "grid.left=100"}) << 2
        << "ombrel: grid.width must be 0 to 48 millimetres (the page is 148 mm wide, grid.left "
           "is 100), not 120\n"
        << "";
    // The refusal ties the pattern to the border's width of 2, as that message states; a wider
    // line may only be solid.
    QTest::addRow("pattern on a wide line")
        << onKittens({"line.border.pattern=dash"}) << 2
        << "ombrel: line.border.pattern must be solid while line.border.width is 2, not dash\n"
        << "";
    // Every refused key is reported, one line each, in the order the keys were given.
    QTest::addRow("every refusal told")
        << onKittens({"year=1", "grid.language=0"}) << 2
        << "ombrel: year must be a whole number from 2000 to 2050, not \"1\"\n"
           "ombrel: grid.language must be 1 to 6 (1 English, 2 Français, 3 Español, 4 Italiano, "
           "5 Deutsche, 6 Japanese (Latinised)), not \"0\"\n"
        << "";
    QTest::addRow("a region no one has")
        << onKittens({"grid.holidayRegion=64"}) << 2
        << "ombrel: grid.holidayRegion must be 0 (none) or a region, with the years it marks "
           "holidays in: 1 England and Wales (1978-2099), 2 Scotland (1978-2099), 3 United "
           "States (federal) (1978-2099), 4 Canada (2000-2099), 5 France (1982-2099), 6 Germany "
           "(1995-2099), 7 Spain (2000-2099), 8 Italy (2001-2099), 9 Japan (1949-2099), "
           "10 Australia (2000-2099), 11 Austria (2000-2099), 12 Switzerland (all cantons) "
           "(2000-2099), 13 Netherlands (2000-2099), 14 Belgium (1975-2099), 15 Poland "
           "(1990-2099), 16 Sweden (2005-2099), 17 Norway (2000-2099), 18 Denmark (2000-2099), "
           "19 Ireland (2000-2099), 20 Portugal (2000-2099), 21 Brazil (federal) (2003-2099), "
           "22 Mexico (2007-2099), 23 New Zealand (2014-2030), not \"64\"\n"
        << "";
    // One refused key stops the valid ones too: neither the year nor the picture copy is written.
    QTest::addRow("one refused key keeps the others")
        << onKittens({"year=2030", "picture.4=%pictures%/sunset.png", "grid.width=300"}) << 2
        << "ombrel: grid.width must be 0 to 200 millimetres (the page is 210 mm wide, grid.left "
           "is 10), not 300\n"
        << "";
    // The picture refusal is the picture step's own message, without the "ombrel:" prefix.
    QTest::addRow("a refused picture keeps the others")
        << onKittens({"year=2030", "picture.3=%pictures%/sunset.png", "picture.4=%pictures%/photo"})
        << 2
        << "Unable to associate this file, its type cannot be determined (doesn't appear to "
           "have an extension, i.e. \".jpeg\").\n"
        << "";
    QTest::addRow("unknown key")
        << onKittens({"colour=#000000"}) << 2
        << "ombrel: unknown key \"colour\" (ombrel --help lists the keys)\n"
        << "";
    QTest::addRow("not a key and value")
        << onKittens({"year"}) << 2 << "ombrel: \"year\" is not KEY=VALUE\n"
        << "";
    QTest::addRow("a key given twice")
        << onKittens({"year=2030", "year=2031"}) << 2 << "ombrel: key \"year\" is given twice\n"
        << "";
    // An empty key list gets the usage line on standard error and exit code 2.
    QTest::addRow("nothing to set") << onKittens({}) << 2 << "Usage: ombrel set NAME KEY=VALUE...\n"
                                    << "";
    // As the print step and the management window refuse to edit it.
    QTest::addRow("locked calendar")
        << QStringList{"Locked", "year=2030"} << 2 << "This calendar cannot be modified.\n"
        << "";
    // For the composite file, err is empty and the refusal comes on standard output.
    QTest::addRow("composite file")
        << QStringList{"Packed", "year=2030"} << 2 << "" << ManagementRefusal;
    // The only row with exit code 1: the calendar does not exist at all.
    QTest::addRow("no such calendar")
        << QStringList{"Nobody", "year=2030"} << 1 << "ombrel: no calendar is named \"Nobody\".\n"
        << "";
}

// A refused change prints why and leaves every file as it was: the definition byte for byte,
// no picture copied or erased.
void tst_ShowSet::refusedChangesWriteNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QFETCH(QString, out);
    Calendar locked = makeDefinition(QStringLiteral("Locked"), QStringLiteral("L1"));
    locked.header.creatorId = QStringLiteral("ZZZZ"); // never a hexadecimal user identity
    // A locked calendar that may still be printed; set must still refuse it.
    locked.header.mayPrint = true;
    writeFolder(home->resources(), locked);
    // The composite calendar is a single packed.cal file in the documents folder, not a calendar
    // folder.
    writeBytes(QDir(home->documents()).filePath(QStringLiteral("packed.cal")),
               compositeBytes(makeDefinition(QStringLiteral("Packed"), QStringLiteral("P1"))));
    writePicture(QDir(pictures).filePath(QStringLiteral("sunset.png")));
    // A real PNG saved with no extension, for the row where the picture is refused.
    writePicture(QDir(pictures).filePath(QStringLiteral("photo")), "PNG");
    for (QString &argument : arguments)
        argument = expanded(argument, pictures, QString());
    // Snapshots of both definitions and of the whole file tree under the home, taken before the
    // run, to show afterwards that nothing was written, added or removed.
    const QByteArray definitions[] = {readBytes(definitionPath(QStringLiteral("K1"))),
                                      readBytes(definitionPath(QStringLiteral("L1")))};
    const QStringList before = tree(home->path());

    const Run run = ombrel(QStringList{QStringLiteral("set")} + arguments);

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(readBytes(definitionPath(QStringLiteral("K1"))), definitions[0]);
    QCOMPARE(readBytes(definitionPath(QStringLiteral("L1"))), definitions[1]);
    QCOMPARE(tree(home->path()), before);
}

void tst_ShowSet::showPrintsEveryKeyOnce()
{
    const QString folder = calendarFolderPath(QStringLiteral("K1"));
    const Run text = ombrel({QStringLiteral("show"), QStringLiteral("Kittens")});
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.err, QString());
    // trimmed drops the final newline, so no empty line is taken as a key.
    const QStringList lines = text.out.trimmed().split(QLatin1Char('\n'));
    const Run json
        = ombrel({QStringLiteral("show"), QStringLiteral("Kittens"), QStringLiteral("--json")});
    QCOMPARE(json.exitCode, 0);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(json.out));

    QStringList keys;
    for (const QString &line : lines) {
        // The key ends at the first '='; the value is everything after it, so a value that holds
        // '=' stays whole.
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const QString value = line.section(QLatin1Char('='), 1);
        QVERIFY2(!keys.contains(key), qPrintable(key));
        keys.append(key);
        QVERIFY2(object.contains(key), qPrintable(key));
        const QJsonValue inJson = object.value(key);
        // Turns the JSON value back into show's text form: true and false as yes and no, and
        // numbers through QString::number, so that 95.0 reads 95.
        const QString jsonText = inJson.isBool()     ? (inJson.toBool() ? "yes" : "no")
                                 : inJson.isDouble() ? QString::number(inJson.toDouble())
                                                     : inJson.toString();
        QCOMPARE(jsonText, value);
    }
    // Every text line's key is in the JSON and none is repeated, so equal sizes mean the JSON has
    // no key the text lacks.
    QCOMPARE(keys.size(), object.size());
    // The picture step's twelve months, the five texts, the three lines and the page: nothing
    // set takes is missing.
    for (const char *key :
         {"paper", "orientation", "year", "picture.left", "grid.height", "grid.language",
          "grid.weekStart", "grid.holidayRegion", "grid.moonSize", "line.vertical.pattern",
          "text.title.font", "text.holidays.position", "text.moon.position", "picture.1",
          "picture.12.crop.zoom"})
        QVERIFY2(keys.contains(QLatin1String(key)), key);
    // Each option the table of calendar options defines must appear in show's output.
    for (const CalendarOption &option : calendarOptions())
        QVERIFY2(keys.contains(option.key), qPrintable(option.key));
    QVERIFY(lines.contains(QStringLiteral("paper=A4")));
    QVERIFY(lines.contains(QStringLiteral("grid.top=95")));
    QVERIFY(lines.contains(QStringLiteral("line.vertical.pattern=dot")));
    QVERIFY(lines.contains(QStringLiteral("text.title.font=Arial")));
    QVERIFY(lines.contains(QStringLiteral("picture.1=")));
    // A month with a picture shows the absolute path of the stored copy, here February's JPEG.
    QVERIFY(lines.contains(QStringLiteral("picture.2=") + folder + QStringLiteral("/img_02.jpg")));

    // A locked calendar may be read; a composite file is not opened.
    Calendar locked = makeDefinition(QStringLiteral("Locked"), QStringLiteral("L1"));
    locked.header.creatorId = QStringLiteral("ZZZZ");
    writeFolder(home->resources(), locked);
    // show does not refuse a locked calendar.
    QCOMPARE(ombrel({QStringLiteral("show"), QStringLiteral("Locked")}).exitCode, 0);
    writeBytes(QDir(home->documents()).filePath(QStringLiteral("packed.cal")),
               compositeBytes(makeDefinition(QStringLiteral("Packed"), QStringLiteral("P1"))));
    const Run packed = ombrel({QStringLiteral("show"), QStringLiteral("Packed")});
    QCOMPARE(packed.exitCode, 2);
    QCOMPARE(packed.out, ManagementRefusal);
    // With no calendar name, show prints its usage line on standard error and exits with 2.
    const Run wrong = ombrel({QStringLiteral("show")});
    QCOMPARE(wrong.exitCode, 2);
    QCOMPARE(wrong.err, QStringLiteral("Usage: ombrel show NAME [--json]\n"));
}

// The creator of a calendar that others may not edit is told so, as the windows tell them,
// and may go on.
void tst_ShowSet::creatorIsToldAndMayChange()
{
    Calendar own = kittens(QStringLiteral("O1"));
    own.header.displayName = QStringLiteral("Own");
    // The first four characters of the running user's identity make this user the calendar's
    // creator.
    own.header.creatorId = userIdentity().left(4);
    own.header.mayPrint = true;
    writeFolder(home->resources(), own);

    const Run run
        = ombrel({QStringLiteral("set"), QStringLiteral("Own"), QStringLiteral("year=2030")});

    QCOMPARE(run.exitCode, 0);
    // The creator gets the notice on standard output and the change is made, with exit code 0.
    QCOMPARE(run.out, QStringLiteral("Ombrel permission notice: Normally this modify operation "
                                     "would not be permitted, however you can perform this "
                                     "action as you are the creator of this calendar.\n"));
    QCOMPARE(reloaded(QStringLiteral("O1")).grid.year, qint16(2030));
    // The calendar stays locked to others after the creator's change.
    QCOMPARE(reloaded(QStringLiteral("O1")).header.mayModify, Flag(false));
}

// A new picture starts best fit and uncropped, as in step four, unless the same command gives
// it a fit and crop; the keys' order does not matter.
void tst_ShowSet::newPictureTakesTheFitGivenWithIt()
{
    writePicture(QDir(pictures).filePath(QStringLiteral("sunset.png")));
    // The fit and zoom for April come before April's picture in the arguments and are still
    // applied to it; February is given only a file.
    const Run run
        = ombrel({QStringLiteral("set"), QStringLiteral("Kittens"),
                  QStringLiteral("picture.4.crop.zoom=500"), QStringLiteral("picture.4.fit=crop"),
                  QStringLiteral("picture.4=") + pictures + QStringLiteral("/sunset.png"),
                  QStringLiteral("picture.2=") + pictures + QStringLiteral("/sunset.png")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const PictureObject stored = reloaded(QStringLiteral("K1")).picture;
    // April takes the crop fit and zoom 500 given with it.
    QCOMPARE(stored.months[3], (MonthPicture{4, QStringLiteral("png"), FitMode::Crop, {}}));
    QCOMPARE(stored.monthExtras[3].crop, (MonthCrop{0, 0, 500}));
    // February takes best fit and no crop, as step four gives a new picture.
    QCOMPARE(stored.months[1], (MonthPicture{2, QStringLiteral("png"), FitMode::BestFit, {}}));
    // February's old JPEG copy is replaced by the PNG, April gains a copy, and December's copy is
    // left alone.
    QCOMPARE(storedPictures(QStringLiteral("K1")).keys(),
             (QStringList{"img_02.png", "img_04.png", "img_12.jpg"}));
}

void tst_ShowSet::pictureIsAssociatedAsStepFourDoes_data()
{
    // "%own%" chooses the file January already has stored, in each twin's own folder.
    QTest::addColumn<QString>("name"); // in the pictures folder; "%own%": January's stored copy
    QTest::addColumn<QByteArray>("format"); // what the file holds: a Qt image format, "wmf",
                                            // "text" or "" (no file)
    QTest::addColumn<bool>("associated");
    QTest::addRow("JPEG photo") << "Holiday.JPG" << QByteArray("JPG") << true;
    QTest::addRow("TIFF scan") << "scan.tiff" << QByteArray("TIFF") << true;
    QTest::addRow("metafile") << "drawing.wmf" << QByteArray("wmf") << true;
    QTest::addRow("PNG under an unknown extension") << "notes.dat" << QByteArray("PNG") << true;
    QTest::addRow("no extension") << "photo" << QByteArray("PNG") << false;
    QTest::addRow("not a picture") << "letter.jpg" << QByteArray("text") << false;
    QTest::addRow("missing file") << "gone.jpg" << QByteArray() << false;
    QTest::addRow("month's own stored copy") << "%own%" << QByteArray() << true;
}

// picture.M=FILE does what step four does with the same file dropped on (or chosen for) that
// month: the same checks and messages, the same copy under the same name, the same entry.
void tst_ShowSet::pictureIsAssociatedAsStepFourDoes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(bool, associated);
    // Twins: the command line changes "Kittens" (K1), step four "Twin" (K2). January has a
    // picture in both, so that a new one replaces it.
    for (const QString &folder : {QStringLiteral("K1"), QStringLiteral("K2")}) {
        Calendar twin = kittens(folder);
        twin.header.displayName
            = folder == QLatin1String("K1") ? QStringLiteral("Kittens") : QStringLiteral("Twin");
        // January starts with a crop fit and crop 100, 200, 300. When a new picture is taken, the
        // entry goes back to best fit; when the picture is refused, the crop fit stays.
        twin.picture.months[0] = {1, QStringLiteral("png"), FitMode::Crop, {}};
        twin.picture.monthExtras[0].crop = {100, 200, 300};
        writeFolder(home->resources(), twin);
        // Real pictures, so that drawing the thumbnails has nothing to say.
        const QDir stored(calendarFolderPath(folder));
        writePicture(stored.filePath(QStringLiteral("img_01.png")), "PNG", Qt::blue);
        writePicture(stored.filePath(QStringLiteral("img_02.jpg")), "JPG");
        writePicture(stored.filePath(QStringLiteral("img_12.jpg")), "JPG");
    }
    const QString path = QDir(pictures).filePath(name);
    // Makes the chosen file according to the row's format. An empty format makes no file, which
    // gives the missing-file case.
    if (format == "wmf")
        QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/engine/drawing.wmf"), path));
    else if (format == "text")
        QVERIFY(writeBytes(path, "Dear Sir or Madam,\n"));
    else if (!format.isEmpty())
        QVERIFY(!writePicture(path, format.constData()).isEmpty());
    const auto chosen = [&](const QString &folder) {
        return name == QLatin1String("%own%")
                   ? QDir(calendarFolderPath(folder)).filePath(QStringLiteral("img_01.png"))
                   : path;
    };

    // The command line changes K1 before step four changes K2; each works only on its own folder.
    const Run run = ombrel({QStringLiteral("set"), QStringLiteral("Kittens"),
                            QStringLiteral("picture.1=") + chosen("K1")});

    // Records the boxes step four shows, so that they can be compared with the command line's
    // output.
    ScriptedMessages messages;
    CalendarDocument document;
    QVERIFY(document.load(definitionPath(QStringLiteral("K2")), QStringLiteral("K2"), false));
    {
        PictureStep window{document, testWindows()};
        window.prepare();
        // Step four starts on January's sheet, so the chosen file goes to the same month as
        // picture.1.
        QCOMPARE(window.selectedSheet(), monthSheet(document.calendar(), 1));
        const QString file = chosen("K2");
        // Acts as if the chooser had picked the file, the way step four takes a chosen or dropped
        // picture.
        emit testWindows().pictureChooser().fileChosen(file, QFileInfo(file).fileName());
    }

    // A taken picture exits with 0; any refusal exits with 2.
    QCOMPARE(run.exitCode, associated ? 0 : 2);
    const auto [out, err] = printed(messages.shown);
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(storedPictures(QStringLiteral("K1")), storedPictures(QStringLiteral("K2")));
    // The stored copy holds the chosen file's bytes, under the month's name with the extension in
    // lower case (Holiday.JPG gives a jpg copy). The "%own%" case is left out because its source
    // is the copy itself.
    if (associated && name != QLatin1String("%own%"))
        QCOMPARE(readBytes(QDir(calendarFolderPath(QStringLiteral("K1")))
                               .filePath(pictureName(1, QFileInfo(name).suffix().toLower()))),
                 readBytes(path));
    const Calendar line = reloaded(QStringLiteral("K1"));
    const Calendar step = reloaded(QStringLiteral("K2"));
    QCOMPARE(line.picture.months[0], step.picture.months[0]);
    QCOMPARE(line.picture.monthExtras[0], step.picture.monthExtras[0]);
    QCOMPARE(line.picture.months[0].month, qint16(1));
    QCOMPARE(line.picture.months[0].fitMode, associated ? FitMode::BestFit : FitMode::Crop);
}

// The values set takes are those the windows offer.
void tst_ShowSet::choicesAreTheWindowsChoices()
{
    CalendarDocument document;
    QVERIFY(document.load(definitionPath(QStringLiteral("K1")), QStringLiteral("K1"), false));
    Calendar calendar = document.calendar();
    // Each check works on its own copy of the loaded records, so one accepted value cannot affect
    // the next check.
    const auto accepted = [&calendar](const QString &key, const QString &value) {
        Calendar changed = calendar;
        return setOption(changed, key, value);
    };

    GridStyleDialog grid(document);
    grid.prepare();
    const auto list = [&grid](const QByteArray &name) {
        return grid.findChild<QComboBox *>(QString::fromLatin1(name));
    };
    const QStringList lines{"border", "horizontal", "vertical"};
    // The width lists are named selObjWidth0 to selObjWidth2, one for each of border, horizontal
    // and vertical. Their first and last items must be taken, and one below or one above must be
    // refused.
    for (int line = 0; line < int(lines.size()); ++line) {
        const QComboBox *widths = list(QByteArray("selObjWidth" + QByteArray::number(line)));
        const int narrowest = widths->itemText(0).toInt();
        const int widest = widths->itemText(widths->count() - 1).toInt();
        const QString key = QStringLiteral("line.%1.width").arg(lines.at(line));
        QVERIFY(accepted(key, QString::number(narrowest)));
        QVERIFY(accepted(key, QString::number(widest)));
        QVERIFY(!accepted(key, QString::number(narrowest - 1)));
        QVERIFY(!accepted(key, QString::number(widest + 1)));
    }
    const QComboBox *languages = list("selLang");
    // Languages are numbered from 1 in the order of the dialog's list, so a list of six takes 1 to
    // 6 and refuses 0 and 7.
    for (int i = 0; i < languages->count(); ++i)
        QVERIFY(accepted(QStringLiteral("grid.language"), QString::number(i + 1)));
    QVERIFY(!accepted(QStringLiteral("grid.language"), QString::number(languages->count() + 1)));
    QVERIFY(!accepted(QStringLiteral("grid.language"), QStringLiteral("0")));
    const QComboBox *regions = list("selRegion");
    QList<int> codes;
    for (int i = 0; i < regions->count(); ++i)
        codes.append(regions->itemData(i).toInt());
    // Every code from -1 to one past the largest the list holds is tried; each must be taken
    // exactly when some item of the list carries it.
    for (int code = -1; code <= *std::max_element(codes.begin(), codes.end()) + 1; ++code)
        QCOMPARE(accepted(QStringLiteral("grid.holidayRegion"), QString::number(code)),
                 codes.contains(code));
    for (const char *name : {"selWeekStart", "selMoonSize"}) {
        const QComboBox *choices = list(name);
        const QString key = QLatin1String(name) == QLatin1String("selWeekStart")
                                ? QStringLiteral("grid.weekStart")
                                : QStringLiteral("grid.moonSize");
        for (int i = 0; i < choices->count(); ++i) {
            Calendar changed = document.calendar();
            // set is given the dialog's own item text, so the words it takes are the words the
            // dialog lists.
            QVERIFY2(setOption(changed, key, choices->itemText(i)),
                     qPrintable(choices->itemText(i)));
            // The same stored value as the dialog's choice.
            QComboBox *control = list(name);
            // setCurrentIndex by itself does not emit activated, so the signal is sent by hand, as
            // a user's pick would send it.
            control->setCurrentIndex(i);
            emit control->activated(i);
            // Choosing the same item must leave the dialog's records with the same stored choices
            // as set made.
            QCOMPARE(changed.grid.choices, document.calendar().grid.choices);
        }
    }

    // Step four's years.
    PictureStep pictures{document, testWindows()};
    const QComboBox *years = pictures.findChild<QComboBox *>(QStringLiteral("selYear"));
    // The first and last entries of step four's year list bound the years set takes; one year
    // outside either end is refused.
    const int first = years->itemText(0).toInt();
    const int last = years->itemText(years->count() - 1).toInt();
    QVERIFY(accepted(QStringLiteral("year"), QString::number(first)));
    QVERIFY(accepted(QStringLiteral("year"), QString::number(last)));
    QVERIFY(!accepted(QStringLiteral("year"), QString::number(first - 1)));
    QVERIFY(!accepted(QStringLiteral("year"), QString::number(last + 1)));

    // The moon takes the positions its style dialog leaves enabled.
    TextStyleDialog text(document);
    text.setUpFor(GridText::Moon);
    for (int position = 1; position <= 9; ++position) {
        const auto *button
            = text.findChild<QRadioButton *>(QStringLiteral("optPos%1").arg(position - 1));
        QCOMPARE(accepted(QStringLiteral("text.moon.position"), QString::number(position)),
                 button->isEnabled());
    }
}

void tst_ShowSet::fontSizesAreTheTextStyleDialogs_data()
{
    // The size is handed to the scripted font dialog as the user's pick.
    QTest::addColumn<float>("chosen"); // in the font dialog
    QTest::addRow("too small") << 1.0f;
    QTest::addRow("smallest") << 6.0f;
    QTest::addRow("between") << 10.5f;
    QTest::addRow("largest") << 36.0f;
    QTest::addRow("too large") << 100.0f;
}

// A size the dialog keeps as chosen is one set takes; a size it changes is one set refuses,
// and set takes what the dialog keeps instead.
void tst_ShowSet::fontSizesAreTheTextStyleDialogs()
{
    QFETCH(float, chosen);
    CalendarDocument document;
    QVERIFY(document.load(definitionPath(QStringLiteral("K1")), QStringLiteral("K1"), false));
    ScriptedDialogs dialogs;
    // The scripted font dialog answers the next font request with Arial at the row's size.
    dialogs.fonts.enqueue(FontChoice{QStringLiteral("Arial"), chosen});
    TextStyleDialog dialog(document);
    dialog.setUpFor(GridText::DayNames);
    dialog.findChild<QPushButton *>(QStringLiteral("btnChangeFont"))->click();
    // What the text style dialog actually stored, which may differ from the size picked.
    const float kept = document.calendar().grid.dayNames.font.size;

    Calendar calendar = kittens();
    const QString key = QStringLiteral("text.dayNames.size");
    // set must take the picked size exactly when the dialog kept it unchanged.
    QCOMPARE(setOption(calendar, key, QString::number(double(chosen))), kept == chosen);
    QVERIFY(setOption(calendar, key, QString::number(double(kept))));
    // The size the dialog keeps is taken and stored exactly as it is.
    QCOMPARE(calendar.grid.dayNames.font.size, kept);
}

void tst_ShowSet::areasStayOnThePageAsFineTuneKeepsThem_data()
{
    // The row's text is typed into that box of the fine-tune dialog.
    QTest::addColumn<int>("box"); // the fine-tune dialog's: 0 Left, 1 Width
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("allowed");
    // On the 210 mm page a left of 210 fits only because the grid's width is 0; 210.1 would put
    // the grid off the page.
    QTest::addRow("left at the edge, nothing wide") << 0 << "210" << true;
    QTest::addRow("left past the edge") << 0 << "210.1" << false;
    QTest::addRow("width to the edge") << 1 << "200" << true;
    QTest::addRow("width past the edge") << 1 << "200.1" << false;
    // 200.04 becomes 200.0 at tenths, which reaches the edge but does not pass it.
    QTest::addRow("width in hundredths, rounded to the edge") << 1 << "200.04" << true;
}

// A value the fine-tune dialog takes without a warning is one set takes; one it resets with a
// warning, set refuses.
void tst_ShowSet::areasStayOnThePageAsFineTuneKeepsThem()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(bool, allowed);
    // The grid at 10 mm from the left of the A4 page; typing a left leaves the grid no width.
    CalendarDocument document;
    QVERIFY(document.load(definitionPath(QStringLiteral("K1")), QStringLiteral("K1"), false));
    ScriptedMessages messages;
    FineTuneDialog dialog(document, [](Coordinate, float) {});
    // Typing a left tries it against a grid of no width; typing a width tries it against the
    // grid's left of 10.
    dialog.setUpFor(Selection::Grid, {10, 95, box == 0 ? 0.0 : 120.0, 50});
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("txtCoord%1").arg(box));
    edit->setText(typed);
    dialog.commitBox(Coordinate(box));
    // The dialog warns exactly when it refuses the typed value.
    QCOMPARE(messages.shown.isEmpty(), allowed);

    Calendar calendar = kittens();
    QStringList given{box == 0 ? QStringLiteral("grid.left") : QStringLiteral("grid.width")};
    // The command line is given the same zero width before a left is tried.
    if (box == 0)
        QVERIFY(setOption(calendar, QStringLiteral("grid.width"), QStringLiteral("0")));
    QVERIFY(setOption(calendar, given.first(), typed));
    std::unique_ptr<Printer> printer;
    // The check is made against the calendar's own page. No paper key is given, so looking up the
    // printer would be a mistake and fails the test.
    const QStringList errors = finishOptions(calendar, given, [&printer]() -> const Printer & {
        QTest::qFail("no paper was given: no printer is looked up", __FILE__, __LINE__);
        printer = currentPrinter();
        return *printer;
    });
    QVERIFY2(errors.isEmpty() == allowed, qPrintable(errors.join(QLatin1Char('\n'))));
}

// --help and the README name every key, and --help says what each takes.
void tst_ShowSet::helpAndReadmeListEveryKey()
{
    const Run help = ombrel({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    for (const QString &usage : {QStringLiteral("ombrel show NAME [--json]"),
                                 QStringLiteral("ombrel set NAME KEY=VALUE...")})
        QVERIFY2(help.out.contains(usage), qPrintable(help.out));
    // Checks one help line exactly as printed: two spaces of indent, the key padded to a column,
    // then what it takes.
    QVERIFY2(help.out.contains(QStringLiteral("\n  year                  a whole number from 2000 "
                                              "to 2050\n")),
             qPrintable(help.out));
    // Keys with a part that varies are listed with a letter in its place, as text.T.position is
    // here.
    QVERIFY2(help.out.contains(QStringLiteral("\n  text.T.position       a whole number from 1 to "
                                              "9 (row by row from the top-left, 5 the centre)\n")),
             qPrintable(help.out));
    QFile readme(QStringLiteral(TEST_DATA_DIR "/../../README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString readmeText = QString::fromUtf8(readme.readAll());
    // Each option's pattern must start a help line, its allowed values must appear in the help,
    // and the README must name it.
    for (const CalendarOption &option : calendarOptions()) {
        QVERIFY2(help.out.contains(QStringLiteral("\n  ") + option.pattern + QLatin1Char(' ')),
                 qPrintable(option.pattern));
        QVERIFY2(help.out.contains(option.allowed), qPrintable(option.allowed));
        QVERIFY2(readmeText.contains(option.pattern), qPrintable(option.pattern));
    }
}

QTEST_MAIN(tst_ShowSet)
#include "tst_ShowSet.moc"

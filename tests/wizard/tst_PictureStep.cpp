/*
 * Exercises the picture step of the calendar wizard against a saved calendar in a temporary home,
 * with scripted message answers and recorded window openings taking the user's part. Each test
 * builds a calendar with makeCalendar, may give months a picture, constructs a PictureStep, calls
 * prepare() and waits for its jobs. It then drives widgets found by object name, or sends raw
 * mouse, wheel and drop events. Results are read from the strip and example images at computed
 * pixel positions, from the in-memory document and from the definition file written to the
 * calendar folder. init builds fresh fixtures for every test function, and cleanup hides shared
 * windows and flushes deferred deletions before tearing the fixtures down in reverse order.
 */
#include "engine/dategrid.h"
#include "engine/languages.h"
#include "engine/pictureobject.h"
#include "platform/messages.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/definitioncodec.h"
#include "tests/support/gradientphoto.h"
#include "tests/support/gridfixture.h"
#include "tests/support/pagelines.h"
#include "tests/support/recordedwindows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testwindows.h"
#include "tests/support/windowjobs.h"
#include "widgets/busywindow.h"
#include "widgets/windowlayout.h"
#include "wizard/picturechooser.h"
#include "wizard/picturestep.h"
#include "wizard/previewwindow.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {
// Red is the fill of every test picture and what a pictured thumbnail corner must show.
const QRgb RedPixel = qRgb(255, 0, 0);
// White is what an empty picture area shows in a thumbnail or in the example.
const QRgb White = qRgb(255, 255, 255);
// Magenta is the selection frame's colour, which framePixel checks and coveredByNumber excuses.
const QRgb Magenta = qRgb(255, 0, 255);

// Thumbnails of an A4 portrait page: 66 x 93 pixels, 13 pixels in from the left of a
// 103-pixel slot, top at 0.
constexpr int SlotPixels = 103;
// Slot n begins at (n - 1) * SlotPixels and its thumbnail 13 pixels later, so March's slot starts
// at 206 and its thumbnail at 219.
constexpr int ThumbLeft = 13;

// A saved calendar at stage 3 on an A4 portrait page, in document: the picture area is the top
// half of the page, the grid lies below it.
void makeCalendar(CalendarDocument &document, qint16 year, float width = 210, float height = 297)
{
    Calendar calendar;
    calendar.header.pageWidthMm = wholeMillimetres(width);
    calendar.header.pageHeightMm = wholeMillimetres(height);
    calendar.header.displayName = QStringLiteral("Kittens");
    calendar.header.stageReached = Stage(3);
    // For A4 portrait the grid is {10, 158.5, 190, 128.5}, a 10 mm margin inside the lower half,
    // while the picture covers {0, 0, 210, 148.5}.
    calendar.grid = Fixture::placedGrid({10, height / 2 + 10, width - 20, height / 2 - 20});
    calendar.grid.year = year;
    Fixture::placePicture(calendar.picture, {0, 0, width, height / 2});
    document.setCalendar(calendar);
    // QVERIFY returns only from this helper, so a failed save is recorded as a failure but the
    // calling test carries on.
    QVERIFY(showOutcome(document.save(QStringLiteral("kittens"))));
}

// A red picture file in folder, by default of the picture area's proportions.
QString redPicture(const QString &folder, const QString &name, QSize size = {420, 297})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A null format makes QImage::save choose by the path's suffix; an empty string comes back
    // when saving fails.
    const QString path = folder + QLatin1Char('/') + name;
    // A name without an extension still holds a picture.
    return image.save(path, name.contains(QLatin1Char('.')) ? nullptr : "BMP") ? path : QString();
}

// Associates a red picture (made in folder) with the month.
bool giveRedPicture(CalendarDocument &document, const QString &folder, int month,
                    QSize size = {420, 297})
{
    // The source is always written as red.bmp in folder, so a second call overwrites the first;
    // the sheet is looked up in the current calendar, and the result is true only when showOutcome
    // reports success.
    return showOutcome(associatePicture(document.edit()->picture, document.folderPath(),
                                        redPicture(folder, QStringLiteral("red.bmp"), size),
                                        QStringLiteral("red.bmp"),
                                        monthSheet(document.calendar(), month), askUser));
}

// Associates the gradient photo (made in folder) with January, cropped to fill.
bool giveCroppedPhoto(CalendarDocument &document, const QString &folder)
{
    {
        // The edit stays open for the whole inner block, so the association and the switch to Crop
        // are one edit, and it goes out of scope before document.save() runs.
        const CalendarEdit edit = document.edit();
        if (!showOutcome(associatePicture(edit->picture, document.folderPath(),
                                          writeGradientPhoto(folder), QStringLiteral("photo.png"),
                                          monthSheet(*edit, 1), askUser)))
            return false;
        // Month pictures are indexed by month minus one, so January is months[0] and May is
        // months[4].
        edit->picture.months[0].fitMode = FitMode::Crop;
    }
    return showOutcome(document.save());
}

// The definition as stored in the calendar folder.
Calendar storedDefinition()
{
    // Reads the file straight from disk rather than asking the document, so checks see only what
    // was actually saved.
    QFile file(calendarFolderPath(QStringLiteral("kittens")) + QStringLiteral("/caldef.dat"));
    Calendar definition;
    // If the file cannot be opened or does not decode, the caller gets a default-constructed
    // Calendar; the decode result itself is ignored.
    if (file.open(QIODevice::ReadOnly))
        decodeDefinition(file.readAll(), definition);
    return definition;
}

QString calendarFile(const QString &name)
{
    // Builds a path inside the calendar folder, where copied pictures are named img_ plus a
    // two-digit month.
    return calendarFolderPath(QStringLiteral("kittens")) + QLatin1Char('/') + name;
}

template<typename control> control *find(PictureStep &window, const char *name)
{
    // Looks a child up by object name, giving null when no child of that type has it; tests use
    // the result unchecked.
    return window.findChild<control *>(QLatin1String(name));
}

// A pixel near the top-left corner of the month's thumbnail: in the picture area, clear of
// the month number.
QRgb thumbnailCorner(const PictureStep &window, int month)
{
    // Month 3 gives x = 2 * 103 + 13 + 3 = 222 at y = 3.
    return window.stripImage().pixel((month - 1) * SlotPixels + ThumbLeft + 3, 3);
}

// A pixel on the left edge of the month's selection frame.
QRgb framePixel(const PictureStep &window, int month)
{
    // Month 1 gives (13, 46), about halfway down the 93-pixel thumbnail.
    return window.stripImage().pixel((month - 1) * SlotPixels + ThumbLeft, 46);
}

// Rows for a question answered No and Yes.
void addAnswers()
{
    // Shared by eraseAsksFirst and closeBoxAsksToAbandon; each queues the row's reply before the
    // question is asked.
    QTest::addColumn<MessageReply>("reply");
    QTest::addRow("no") << MessageReply::No;
    QTest::addRow("yes") << MessageReply::Yes;
}

void clickStrip(PictureStep &window, int x, bool twice)
{
    // Clicks land at y = 40, so only x picks the slot: x = 565 falls in June's slot, 515 to 617.
    auto *strip = find<QLabel>(window, "picSelection");
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(x, 40));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(x, 40));
    // With twice, a double-click follows the single click, so the slot receives both kinds of
    // event.
    if (twice)
        QTest::mouseDClick(strip, Qt::LeftButton, {}, QPoint(x, 40));
}

// Sends a drag of the URLs from a file manager onto the strip at x, then drops it; whether
// the strip took the drag.
bool dropOnStrip(PictureStep &window, int x, const QList<QUrl> &urls)
{
    // The drag carries only URLs, as a file manager would send them.
    auto *strip = find<QLabel>(window, "picSelection");
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(x, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(strip, &enter);
    // A refused drag-enter means no drop is sent at all and false comes back.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(x, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(strip, &drop);
    return drop.isAccepted();
}
} // namespace

// Each slot is a Qt Test function; those ending in _data supply the rows their namesake reads with
// QFETCH.
class tst_PictureStep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void prepareFitsPagesAndYear_data();
    void prepareFitsPagesAndYear();
    void thumbnailsShowPicturesAndSelection();
    void thumbnailAndExampleShowEveryLine_data();
    void thumbnailAndExampleShowEveryLine();
    void thumbnailMarksBlockyPictures_data();
    void thumbnailMarksBlockyPictures();
    void clickSelectsMonth_data();
    void clickSelectsMonth();
    void droppedPhotoBecomesTheMonthsPicture_data();
    void droppedPhotoBecomesTheMonthsPicture();
    void choosingYearRebuildsFromJanuary();
    void chosenFileIsAssociatedAndSaved();
    void failedOrDeclinedAssociationChangesNothing_data();
    void failedOrDeclinedAssociationChangesNothing();
    void eraseAsksFirst_data();
    void eraseAsksFirst();
    void scaleModeRedrawsAndSaves();
    void dragChoosesTheShownPart_data();
    void dragChoosesTheShownPart();
    void wheelZoomsWithinLimits_data();
    void wheelZoomsWithinLimits();
    void displayPreviewDrawsSelectedMonthAgain();
    void leavingStoresStage_data();
    void leavingStoresStage();
    void closeBoxAsksToAbandon_data();
    void closeBoxAsksToAbandon();

private:
    // Fixtures rebuilt by init before every test function: a temporary home, scripted message
    // answers, recorded window openings, a folder for source pictures and the document under test.
    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordedWindows> windows;
    std::unique_ptr<QTemporaryDir> pictures;
    std::optional<CalendarDocument> document;
};

void tst_PictureStep::initTestCase()
{
    // Loads the interface languages once for the whole run; titles and messages below are compared
    // as English text.
    initLanguages();
}

void tst_PictureStep::init()
{
    home = std::make_unique<TemporaryHome>();
    messages = std::make_unique<ScriptedMessages>();
    windows = std::make_unique<RecordedWindows>();
    pictures = std::make_unique<QTemporaryDir>();
    document.emplace();
}

void tst_PictureStep::cleanup()
{
    // The chooser and the preview belong to testWindows() and outlive each test, so they are
    // hidden and unloaded here, and deferred deletions are run before any fixture goes away.
    testWindows().pictureChooser().hide();
    testWindows().unloadPreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Fixtures are reset in the reverse order of init, the document first.
    document.reset();
    pictures.reset();
    windows.reset();
    messages.reset();
    home.reset();
}

void tst_PictureStep::prepareFitsPagesAndYear_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<int>("year");
    QTest::addColumn<QSize>("thumbnail");
    QTest::addColumn<QSize>("example");
    QTest::addColumn<int>("yearIndex");
    // The year list runs from 2000 at index 0 to 2050 at index 50, so 2008 gives 8 and 2050 gives
    // 50, while 1999 or 2051 leave no item current (-1). Sizes are in units of fifteen to a pixel:
    // 983 x 1390 draws 66 x 93, 3535 x 5000 draws 236 x 333.
    QTest::addRow("A4 portrait, 2008")
        << 210.f << 297.f << 2008 << QSize(983, 1390) << QSize(3535, 5000) << 8;
    QTest::addRow("A5 landscape, 2050")
        << 210.f << 148.f << 2050 << QSize(1390, 980) << QSize(5000, 3524) << 50;
    QTest::addRow("1999 not offered")
        << 210.f << 297.f << 1999 << QSize(983, 1390) << QSize(3535, 5000) << -1;
    QTest::addRow("2051 not offered")
        << 210.f << 297.f << 2051 << QSize(983, 1390) << QSize(3535, 5000) << -1;
}

void tst_PictureStep::prepareFitsPagesAndYear()
{
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(int, year);
    QFETCH(QSize, thumbnail);
    QFETCH(QSize, example);
    QFETCH(int, yearIndex);
    makeCalendar(*document, qint16(year), width, height);
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    // prepare starts background jobs; waitForJobs must succeed before any widget or image is read.
    window.prepare();
    QVERIFY(waitForJobs(window));

    QCOMPARE(window.windowTitle(),
             QStringLiteral("Ombrel: Step four - Associate pictures with each month"));
    QCOMPARE(window.thumbnailSize(), thumbnail);
    QCOMPARE(window.exampleSize(), example);
    auto *years = find<QComboBox>(window, "selYear");
    QCOMPARE(years->count(), 51);
    QCOMPARE(years->itemText(0), QStringLiteral("2000"));
    QCOMPARE(years->itemText(50), QStringLiteral("2050"));
    QCOMPARE(years->currentIndex(), yearIndex);
    QCOMPARE(window.selectedSheet().month, 1);
    // The thumbnails show the calendar's year even when the list cannot.
    QCOMPARE(find<QLabel>(window, "lblWhen")->text(), QStringLiteral("January %1").arg(year));
    // The layout is left on December while January is selected.
    QCOMPARE(window.monthLayout().title, QStringLiteral("December %1").arg(year));
    QVERIFY(!find<QPushButton>(window, "btnErase")->isEnabled());
    QVERIFY(find<QRadioButton>(window, "selScale1")->isChecked());
    auto *scroll = find<QScrollBar>(window, "Scrollbar");
    // The strip scrolls one 103-pixel slot per step and 481 per page, and the maximum excludes
    // that page, as QScrollBar ranges do.
    QCOMPARE(scroll->maximum(), 1232 - 481);
    QCOMPARE(scroll->singleStep(), 103);
    QCOMPARE(scroll->pageStep(), 481);
    QCOMPARE(storedDefinition().header.stageReached, Stage::Designed);
    // After the jobs no BusyWindow may still be shown.
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<BusyWindow *>(top) || !top->isVisible());
}

void tst_PictureStep::thumbnailsShowPicturesAndSelection()
{
    makeCalendar(*document, 2008);
    QVERIFY(giveRedPicture(*document, pictures->path(), 3));
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    // The thumbnails come from a job, each put into the strip by the event loop: none yet, and
    // meanwhile the busy window keeps the step from a second start.
    auto *runner = window.findChild<JobRunner *>();
    // Checked before waiting: the runner is still busy behind a modal busy window and March has
    // not yet turned red.
    QVERIFY(runner->isBusy());
    QVERIFY(runner->busyWindow()->isModal());
    QVERIFY(thumbnailCorner(window, 3) != RedPixel);
    QVERIFY(waitForJobs(window));

    QCOMPARE(thumbnailCorner(window, 3), RedPixel);
    for (int month : {1, 2, 4, 12})
        QCOMPARE(thumbnailCorner(window, month), White);
    QCOMPARE(framePixel(window, 1), Magenta);
    QVERIFY(framePixel(window, 2) != Magenta);
    // The example shows January, the selected month: white where the picture would be.
    QCOMPARE(window.exampleImage().pixel(60, 10), White);
}

void tst_PictureStep::thumbnailAndExampleShowEveryLine_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addRow("A4 portrait") << 210.0f << 297.0f;
    QTest::addRow("A4 landscape") << 297.0f << 210.0f;
}

// Every grid line shows in a thumbnail and in the example where the page has it (within a
// device pixel), at the screen's scale (run at 1x and, as tst_PictureStep.2x, at 2x).
void tst_PictureStep::thumbnailAndExampleShowEveryLine()
{
    QFETCH(float, width);
    QFETCH(float, height);
    makeCalendar(*document, 2027, width, height);
    colourGridLines(document->edit()->grid);
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));
    // With QT_SCALE_FACTOR unset the ratio is 1.
    const double ratio = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    const DateGridObject &grid = document->calendar().grid;

    const QImage &strip = window.stripImage();
    QCOMPARE(strip.devicePixelRatio(), ratio);
    const int slot = twips(1390);
    // The month number is green (its smoothed edges greenish) and the selection magenta.
    const auto coveredByNumber = [](QRgb pixel) {
        return pixel == Magenta || (qGreen(pixel) > qRed(pixel) && qGreen(pixel) > qBlue(pixel));
    };
    // c and d are the thumbnail's size in pixels: 983 / 15 rounds to 66 and 1390 / 15 to 93.
    const int c = qRound(window.thumbnailSize().width() / 15.0);
    const int d = qRound(window.thumbnailSize().height() / 15.0);
    for (int month : {1, 7, 12}) {
        // Slots are slot + 10 apart and the page is centred in its slot, all scaled by the device
        // ratio; the last but one value is device pixels per millimetre, 66 / 210 for A4 portrait
        // at 1x.
        const PageInImage thumbnail{
            strip, QPointF((month - 1) * (slot + 10) + (slot - c) / 2, (slot - d) / 2) * ratio,
            qRound(c * ratio) / double(width), coveredByNumber};
        // The month number covers up to half of some lines (its smoothed edges too); a line
        // lost by shrinking a larger page is not there at all.
        const QStringList missing = thumbnail.missingGridLines(grid, 0.5);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("month %1: ").arg(month)
                                               + missing.join(QStringLiteral(", "))));
    }

    const QImage &example = window.exampleImage();
    QCOMPARE(example.devicePixelRatio(), ratio);
    const int side = twips(5000);
    // For A4 portrait 3535 / 15 rounds to 236 and 5000 / 15 to 333.
    const int e = qRound(window.exampleSize().width() / 15.0);
    const int f = qRound(window.exampleSize().height() / 15.0);
    const PageInImage page{example, QPointF((side - e) / 2, (side - f) / 2) * ratio,
                           qRound(e * ratio) / double(width)};
    // Unlike the thumbnails, no pixels are excused here and the default tolerance applies.
    const QStringList missing = page.missingGridLines(grid);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void tst_PictureStep::thumbnailMarksBlockyPictures_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QString>("warning");
    // The picture area is 210 mm wide: 420 pixels print at 51 ppi, 1400 at 169.
    QTest::addRow("blocky") << QSize(420, 297) << "March: 51 ppi, may look blocky";
    QTest::addRow("sharp") << QSize(1400, 990) << "";
}

void tst_PictureStep::thumbnailMarksBlockyPictures()
{
    QFETCH(QSize, pixels);
    QFETCH(QString, warning);
    makeCalendar(*document, 2008);
    QVERIFY(giveRedPicture(*document, pictures->path(), 3, pixels));
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));
    QCOMPARE(window.resolutionWarning(monthSheet(document->calendar(), 3)), warning);
    // April has no picture and so no warning.
    QCOMPARE(window.resolutionWarning(monthSheet(document->calendar(), 4)), QString());
    // The warning sign: amber inside the thumbnail's top-right corner.
    const auto amber = [&window](int month) {
        // For March x = 2 * 103 + 13 + 57 = 276, nine pixels short of the 66-pixel thumbnail's
        // right edge, 11 pixels down.
        const QRgb pixel = window.stripImage().pixel((month - 1) * SlotPixels + ThumbLeft + 57, 11);
        return qRed(pixel) > 200 && qGreen(pixel) > 150 && qBlue(pixel) < 80;
    };
    QCOMPARE(amber(3), !warning.isEmpty());
    QVERIFY(!amber(4));
}

void tst_PictureStep::clickSelectsMonth_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("twice");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("title");
    // x = 5 lies in January's slot, left of its thumbnail; 1231 / 103 is 11.95, inside the twelfth
    // slot. Every row gives the clicked month a picture, so Erase must then be enabled.
    QTest::addRow("first slot, double-click") << 5 << true << 1 << QStringLiteral("January 2008");
    QTest::addRow("middle of June")
        << 5 * SlotPixels + 50 << false << 6 << QStringLiteral("June 2008");
    QTest::addRow("middle of June, double-click")
        << 5 * SlotPixels + 50 << true << 6 << QStringLiteral("June 2008");
    QTest::addRow("right end of December")
        << 1231 << false << 12 << QStringLiteral("December 2008");
}

void tst_PictureStep::clickSelectsMonth()
{
    QFETCH(int, x);
    QFETCH(bool, twice);
    QFETCH(int, month);
    QFETCH(QString, title);
    makeCalendar(*document, 2008);
    QVERIFY(giveRedPicture(*document, pictures->path(), month));
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));
    window.show();
    clickStrip(window, x, twice);

    QCOMPARE(window.selectedSheet().month, month);
    QCOMPARE(find<QLabel>(window, "lblWhen")->text(), title);
    QVERIFY(find<QPushButton>(window, "btnErase")->isEnabled());
    QCOMPARE(framePixel(window, month), Magenta);
    if (month != 1)
        QVERIFY(framePixel(window, 1) != Magenta);
    // The example now shows the month's red picture.
    QCOMPARE(window.exampleImage().pixel(60, 10), RedPixel);
}

void tst_PictureStep::droppedPhotoBecomesTheMonthsPicture_data()
{
    QTest::addColumn<QString>("name"); // dropped from the pictures folder; empty: a web address
    QTest::addColumn<bool>("taken");   // whether the strip takes the drag
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("associated");
    QTest::addRow("photo") << QStringLiteral("holiday.bmp") << true << QStringList() << true;
    QTest::addRow("file without extension")
        << QStringLiteral("holiday") << true
        << QStringList{QStringLiteral("Unable to associate this file, its type cannot be "
                                      "determined (doesn't appear to have an extension, i.e. "
                                      "\".jpeg\").")}
        << false;
    QTest::addRow("web address") << QString() << false << QStringList() << false;
}

// A photo dropped from a file manager onto May's thumbnail selects May and goes through the
// same checks and messages as a file picked in the chooser.
void tst_PictureStep::droppedPhotoBecomesTheMonthsPicture()
{
    QFETCH(QString, name);
    QFETCH(bool, taken);
    QFETCH(QStringList, messages);
    QFETCH(bool, associated);
    makeCalendar(*document, 2008);
    // An https URL is not a local file; the row expects the strip to refuse it and keep January
    // selected.
    const QUrl url = name.isEmpty() ? QUrl(QStringLiteral("https://example.org/holiday.bmp"))
                                    : QUrl::fromLocalFile(redPicture(pictures->path(), name));
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));
    window.show();

    // x = 4 * 103 + 50 = 462 lies in May's slot, 412 to 514.
    QCOMPARE(dropOnStrip(window, 4 * SlotPixels + 50, {url}), taken);
    QCOMPARE(this->messages->texts(), messages);
    QCOMPARE(window.selectedSheet().month, taken ? 5 : 1);
    // Month -1 marks a month with no picture.
    QCOMPARE(storedDefinition().picture.months[4].month, qint16(associated ? 5 : -1));
    QCOMPARE(QFile::exists(calendarFile(QStringLiteral("img_05.bmp"))), associated);
    QCOMPARE(thumbnailCorner(window, 5), associated ? RedPixel : White);
}

void tst_PictureStep::choosingYearRebuildsFromJanuary()
{
    makeCalendar(*document, 2008);
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));
    window.show();
    // May is double-clicked, then scrolling by 300 moves the strip label 300 to the left.
    clickStrip(window, 4 * SlotPixels + 50, true);
    auto *scroll = find<QScrollBar>(window, "Scrollbar");
    scroll->setValue(300);
    QCOMPARE(find<QLabel>(window, "picSelection")->x(), -300);

    // Index 10 is 2010.
    find<QComboBox>(window, "selYear")->setCurrentIndex(10);

    QVERIFY(waitForJobs(window));

    // A new year rebuilds the step from the start: January selected, scroll and strip back at 0,
    // and the year saved at once.
    QCOMPARE(window.selectedSheet().month, 1);
    QCOMPARE(scroll->value(), 0);
    QCOMPARE(find<QLabel>(window, "picSelection")->x(), 0);
    QCOMPARE(find<QLabel>(window, "lblWhen")->text(), QStringLiteral("January 2010"));
    QCOMPARE(window.monthLayout().title, QStringLiteral("December 2010"));
    QCOMPARE(framePixel(window, 1), Magenta);
    QVERIFY(framePixel(window, 5) != Magenta);
    QCOMPARE(document->calendar().grid.year, qint16(2010));
    QCOMPARE(storedDefinition().grid.year, qint16(2010));
}

void tst_PictureStep::chosenFileIsAssociatedAndSaved()
{
    makeCalendar(*document, 2008);
    // Stretch is set before prepare so selScale0 starts checked; a fresh association resets the
    // mode to BestFit.
    document->edit()->picture.months[0].fitMode = FitMode::Stretch;
    // The mixed-case name shows that the copy becomes img_01 with a lower-case extension.
    const QString red = redPicture(pictures->path(), QStringLiteral("Red.BMP"));
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));
    QVERIFY(find<QRadioButton>(window, "selScale0")->isChecked());
    window.show();
    find<QPushButton>(window, "btnAssoc")->click();
    QVERIFY(testWindows().pictureChooser().isVisible());
    // The chooser is not modal; the test emits fileChosen itself rather than operating the
    // chooser.
    QVERIFY(!testWindows().pictureChooser().isModal());

    emit testWindows().pictureChooser().fileChosen(red, QStringLiteral("Red.BMP"));

    // A good file raises no message, and the copy must match its source byte for byte.
    QVERIFY(messages->shown.isEmpty());
    QFile copy(calendarFile(QStringLiteral("img_01.bmp")));
    QFile source(red);
    QVERIFY(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), source.readAll());
    const MonthPicture stored = storedDefinition().picture.months[0];
    QCOMPARE(stored.month, qint16(1));
    QCOMPARE(stored.fileExtension, QStringLiteral("bmp"));
    QCOMPARE(stored.fitMode, FitMode::BestFit);
    QCOMPARE(storedDefinition().header.stageReached, Stage::Designed);
    QVERIFY(find<QRadioButton>(window, "selScale1")->isChecked());
    QVERIFY(find<QPushButton>(window, "btnErase")->isEnabled());
    QCOMPARE(thumbnailCorner(window, 1), RedPixel);
    QCOMPARE(window.exampleImage().pixel(60, 10), RedPixel);
}

void tst_PictureStep::failedOrDeclinedAssociationChangesNothing_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    // Neither file is created: the first fails in the copy with the system's error text, the
    // second is rejected for its missing extension before any copy error shows.
    QTest::addRow("copy fails") << QStringLiteral("missing.bmp")
                                << QStringLiteral("No such file or directory");
    QTest::addRow("no extension") << QStringLiteral("picture")
                                  << QStringLiteral("Unable to associate this file, its type "
                                                    "cannot be determined (doesn't appear to "
                                                    "have an extension, i.e. \".jpeg\").");
}

void tst_PictureStep::failedOrDeclinedAssociationChangesNothing()
{
    QFETCH(QString, title);
    QFETCH(QString, message);
    makeCalendar(*document, 2008);
    // Saved at PicturesChosen so it can be seen that a failure leaves the stored stage alone.
    QVERIFY(showOutcome(document->saveWithStage(Stage::PicturesChosen)));
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));

    emit testWindows().pictureChooser().fileChosen(pictures->path() + QLatin1Char('/') + title,
                                                   title);

    QCOMPARE(messages->texts(), QStringList{message});
    QCOMPARE(messages->shown.first().icon, MessageIcon::Warning);
    QCOMPARE(document->calendar().picture.months[0].month, qint16(-1));
    QCOMPARE(storedDefinition().header.stageReached, Stage::PicturesChosen);
    QVERIFY(!find<QPushButton>(window, "btnErase")->isEnabled());
}

void tst_PictureStep::eraseAsksFirst_data()
{
    addAnswers();
}

void tst_PictureStep::eraseAsksFirst()
{
    QFETCH(MessageReply, reply);
    makeCalendar(*document, 2008);
    QVERIFY(giveRedPicture(*document, pictures->path(), 1));
    QVERIFY(showOutcome(document->saveWithStage(Stage::PicturesChosen)));
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));
    // The question's default is No; the queued reply answers it.
    messages->replies.enqueue(reply);

    find<QPushButton>(window, "btnErase")->click();

    QCOMPARE(messages->texts(),
             QStringList{QStringLiteral("Are you sure you wish to erase this picture from your "
                                        "calendar?")});
    QCOMPARE(messages->shown.first().icon, MessageIcon::Question);
    QCOMPARE(messages->shown.first().defaultReply, MessageReply::No);
    // Yes deletes img_01.bmp, clears January, drops the stored stage back to Designed and disables
    // Erase; No leaves all of it as it was.
    const bool erased = reply == MessageReply::Yes;
    QCOMPARE(QFile::exists(calendarFile(QStringLiteral("img_01.bmp"))), !erased);
    QCOMPARE(storedDefinition().picture.months[0].month, qint16(erased ? -1 : 1));
    QCOMPARE(storedDefinition().header.stageReached,
             erased ? Stage::Designed : Stage::PicturesChosen);
    QCOMPARE(find<QPushButton>(window, "btnErase")->isEnabled(), !erased);
    QCOMPARE(thumbnailCorner(window, 1), erased ? White : RedPixel);
}

void tst_PictureStep::scaleModeRedrawsAndSaves()
{
    makeCalendar(*document, 2008);
    // A wide picture: best fit leaves the top of the area white, stretching fills it.
    QVERIFY(giveRedPicture(*document, pictures->path(), 1, {400, 40}));
    QVERIFY(showOutcome(document->save()));
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));
    QCOMPARE(thumbnailCorner(window, 1), White);

    // selScale0, 1 and 2 select Stretch, BestFit and Crop; each click saves at once and redraws
    // the thumbnail without a wait for jobs.
    find<QRadioButton>(window, "selScale0")->click();
    QCOMPARE(storedDefinition().picture.months[0].fitMode, FitMode::Stretch);
    QCOMPARE(thumbnailCorner(window, 1), RedPixel);

    find<QRadioButton>(window, "selScale1")->click();
    QCOMPARE(storedDefinition().picture.months[0].fitMode, FitMode::BestFit);
    QCOMPARE(thumbnailCorner(window, 1), White);

    // Cropped, the picture fills the area too.
    find<QRadioButton>(window, "selScale2")->click();
    QCOMPARE(storedDefinition().picture.months[0].fitMode, FitMode::Crop);
    QCOMPARE(thumbnailCorner(window, 1), RedPixel);
}

void tst_PictureStep::dragChoosesTheShownPart_data()
{
    QTest::addColumn<int>("moved"); // pixels across the example
    QTest::addColumn<int>("offsetX");
    QTest::addColumn<double>("leftRed");  // the photo's red at the area's left edge
    QTest::addColumn<double>("rightRed"); // and at its right edge
    // The 3:2 gradient photo in a 100 x 148.5 mm area: 45% of its width shows.
    QTest::addRow("not moved") << 0 << 0 << 0.2755 * 255 << 0.7245 * 255;
    QTest::addRow("far right shows its left edge") << 400 << -2755 << 0.0 << 0.449 * 255;
    QTest::addRow("far left shows its right edge") << -400 << 2755 << 0.551 * 255 << 255.0;
    QTest::addRow("a little left") << -28 << 1119 << 0.3874 * 255 << 0.8269 * 255;
}

// A drag in the example moves the cropped picture and keeps the part it leaves showing.
void tst_PictureStep::dragChoosesTheShownPart()
{
    QFETCH(int, moved);
    QFETCH(int, offsetX);
    QFETCH(double, leftRed);
    QFETCH(double, rightRed);
    makeCalendar(*document, 2008);
    // Narrowing the area to 100 mm before the photo is given makes the 3:2 photo crop at its
    // sides.
    document->edit()->picture.width = 100;
    QVERIFY(giveCroppedPhoto(*document, pictures->path()));
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));
    QVERIFY(find<QRadioButton>(window, "selScale2")->isChecked());

    // The example shows the A4 page 236 x 333 pixels, 48 pixels in: the area is 112 x 166.
    auto *example = find<QLabel>(window, "picExample");
    // (104, 83) is the area's horizontal middle: 48 plus half of 112.
    const QPointF start(48 + 56, 83);
    const auto send = [example](QEvent::Type type, QPointF at, Qt::MouseButton button,
                                Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, example->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(example, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // Four moves at quarter steps with the left button held, then the release at the full
    // distance.
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, start + QPointF(moved * step / 4.0, 0), Qt::NoButton,
             Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPointF(moved, 0), Qt::LeftButton, Qt::NoButton);

    // The crop is checked in both the file and the document, so the drag saves as soon as it ends.
    QCOMPARE(storedDefinition().picture.monthExtras[0].crop, (MonthCrop{qint16(offsetX), 0, 0}));
    QCOMPARE(document->calendar().picture.monthExtras[0].crop, (MonthCrop{qint16(offsetX), 0, 0}));
    // x = 49 and 158 lie just inside the area, which spans 48 to 160.
    const QRgb left = window.exampleImage().pixel(49, 83);
    const QRgb right = window.exampleImage().pixel(48 + 110, 83);
    QVERIFY2(qAbs(qRed(left) - leftRed) < 10 && qAbs(qRed(right) - rightRed) < 10,
             qPrintable(QStringLiteral("red %1 and %2").arg(qRed(left)).arg(qRed(right))));
    // The thumbnail was drawn again with the same part.
    QVERIFY(qAbs(qRed(window.stripImage().pixel(ThumbLeft + 1, 20)) - qRed(left)) < 16);
}

void tst_PictureStep::wheelZoomsWithinLimits_data()
{
    QTest::addColumn<int>("notches"); // positive: closer
    QTest::addColumn<int>("zoom");
    // One notch raises zoom to 250 and three to 954; forty stop at 7000, and zooming out from the
    // start stays at 0.
    QTest::addRow("one closer") << 1 << 250;
    QTest::addRow("three closer") << 3 << 954;
    QTest::addRow("no closer than the most") << 40 << 7000;
    QTest::addRow("no further than the whole area") << -3 << 0;
}

void tst_PictureStep::wheelZoomsWithinLimits()
{
    QFETCH(int, notches);
    QFETCH(int, zoom);
    makeCalendar(*document, 2008);
    QVERIFY(giveCroppedPhoto(*document, pictures->path()));
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));
    const QImage before = window.exampleImage();

    auto *example = find<QLabel>(window, "picExample");
    // The wheel turns at the page's middle: 48 plus half of 236.
    const QPointF at(48 + 118, 83);
    for (int i = 0; i < std::abs(notches); ++i) {
        // Each notch is one standard 120-unit wheel step, upward for closer and downward for
        // further.
        QWheelEvent wheel(at, example->mapToGlobal(at), {}, {0, notches > 0 ? 120 : -120},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(example, &wheel);
    }
    QCOMPARE(storedDefinition().picture.monthExtras[0].crop.zoom, qint16(zoom));
    // Only at zoom 0 must the example look exactly as before.
    QCOMPARE(window.exampleImage() == before, zoom == 0);
}

void tst_PictureStep::displayPreviewDrawsSelectedMonthAgain()
{
    makeCalendar(*document, 2008);
    QVERIFY(giveRedPicture(*document, pictures->path(), 1));
    QVERIFY(showOutcome(document->saveWithStage(Stage::PicturesChosen)));
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));
    // The preview holds December, the last month drawn.
    QCOMPARE(loadedPreview().pageImage().pixel(20, 20), White);

    // The click draws the selected month into the preview and shows it; the stored stage then
    // reads Designed even though PicturesChosen was saved first.
    find<QPushButton>(window, "btnPreview")->click();

    QVERIFY(loadedPreview().isVisible());
    QCOMPARE(window.monthLayout().title, QStringLiteral("January 2008"));
    QCOMPARE(loadedPreview().pageImage().pixel(20, 20), RedPixel);
    QCOMPARE(storedDefinition().header.stageReached, Stage::Designed);
}

void tst_PictureStep::leavingStoresStage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<WindowRole>("opened");
    QTest::addColumn<int>("stage");
    // Continue opens the print step and stores stage 4, Return opens the designer and stores 2;
    // both hide the step and the chooser without a message, but only Continue hides the preview as
    // well.
    QTest::addRow("continue") << QStringLiteral("btnContinue") << WindowRole::PrintStep << 4;
    QTest::addRow("back to design") << QStringLiteral("btnReturn") << WindowRole::Designer << 2;
}

void tst_PictureStep::leavingStoresStage()
{
    QFETCH(QString, button);
    QFETCH(WindowRole, opened);
    QFETCH(int, stage);
    makeCalendar(*document, 2008);
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));
    window.show();
    loadedPreview().show();
    testWindows().pictureChooser().show();

    window.findChild<QPushButton *>(button)->click();

    QVERIFY(!window.isVisible());
    QVERIFY(!testWindows().pictureChooser().isVisible());
    QVERIFY(messages->shown.isEmpty());
    QCOMPARE(windows->opened, QList<WindowRole>{opened});
    QCOMPARE(storedDefinition().header.stageReached, Stage(stage));
    QCOMPARE(loadedPreview().isVisible(), opened != WindowRole::PrintStep);
}

void tst_PictureStep::closeBoxAsksToAbandon_data()
{
    addAnswers();
}

void tst_PictureStep::closeBoxAsksToAbandon()
{
    QFETCH(MessageReply, reply);
    makeCalendar(*document, 2008);
    PictureStep window{*document, testWindows()};
    windows->watch(window);
    window.prepare();
    QVERIFY(waitForJobs(window));
    window.show();
    // Yes hides the step and opens the activity window, No keeps the step open; the stored stage
    // is unchanged either way.
    messages->replies.enqueue(reply);

    window.close();

    const bool left = reply == MessageReply::Yes;
    // The question ends its first line with \r\n, and the comparison keeps that.
    const QString question = QStringLiteral("Are you sure you wish to abandon making your "
                                            "calendar?\r\n(you can re-open it to pick up "
                                            "where you left off)");
    QCOMPARE(messages->texts(), QStringList{question});
    QCOMPARE(window.isVisible(), !left);
    const QList<WindowRole> expected = left ? QList{WindowRole::Activity} : QList<WindowRole>{};
    QCOMPARE(windows->opened, expected);
    QCOMPARE(storedDefinition().header.stageReached, Stage::Designed);
}

// QTEST_MAIN creates the application and runs every test slot; the moc include is needed because
// the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(tst_PictureStep)
#include "tst_PictureStep.moc"

/*
 * Drives the calendar designer window through QtTest against a CalendarDocument built in init. The
 * setup includes a temporary home, a clock fixed at noon on 12 December 2026, scripted message
 * replies and a record of the windows it opens. Each test gets a fresh window from designer() and
 * acts on it through the OptsTab tabs, the picEdit editor, switches, style buttons, dialogs, keys
 * and mouse. It then checks the document's records, the definition read back from caldef.dat by
 * savedDefinition, and pixels of the editor and preview images. cleanup deletes the window,
 * unloads the shared preview and drops every fixture before the next test.
 */
#include "engine/dategrid.h"
#include "engine/languages.h"
#include "store/calendardocument.h"
#include "store/definitioncodec.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/pagelines.h"
#include "tests/support/recordedwindows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testwindows.h"
#include "widgets/windowlayout.h"
#include "wizard/designerwindow.h"
#include "wizard/finetunedialog.h"
#include "wizard/gridstyledialog.h"
#include "wizard/objectarea.h"
#include "wizard/previewwindow.h"
#include "wizard/textstyledialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>
#include <optional>

// Lets Grip serve as a QTest data column type, as the mouse and cursor tables use it with
// addColumn and QFETCH.
Q_DECLARE_METATYPE(Grip)

namespace {
// Folder name given to the fixture definition in init; calendarFolderPath(Folder) is where the
// tests create the folder, delete caldef.dat and read it back.
const QString Folder = QStringLiteral("B40F1D4C");
// The selection colour, matched pixel for pixel in the editor and preview images.
const QRgb Magenta = qRgb(255, 0, 255);

// The definition as the designer last saved it.
Calendar savedDefinition()
{
    Calendar saved;
    // Read from disk on each call, so it shows the last save rather than the document's in-memory
    // records; comparing the two tells whether a change was saved.
    const QByteArray bytes
        = Fixture::readBytes(calendarFolderPath(Folder) + QStringLiteral("/caldef.dat"));
    decodeDefinition(bytes, saved);
    return saved;
}

template<typename Widget> Widget *child(QWidget &window, const QString &name)
{
    // Looks a widget up by its object name; findChild gives null when no child of that type has
    // the name.
    return window.findChild<Widget *>(name);
}

// The leftmost editor column holding the selection colour; -1 when there is none.
int leftmostMagenta(const QImage &image)
{
    // Columns form the outer loop, so the first match is the smallest x; only pixels exactly equal
    // to Magenta count.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) == Magenta)
                return x;
    return -1;
}

std::array<float, 4> areaOf(const Calendar &calendar, int objID)
{
    // Left, top, width and height in millimetres, in the order of the tests' area columns. objID 1
    // is the picture; every other ID, 0 included, gives the grid.
    if (objID == 1)
        return {calendar.picture.left, calendar.picture.top, calendar.picture.width,
                calendar.picture.height};
    return {calendar.grid.left, calendar.grid.top, calendar.grid.width, calendar.grid.height};
}

// The editor point (pixels) of an object's part, or of the page's point (2, 2) mm for object 0.
QPoint gripPoint(const DesignerWindow &window, const Calendar &calendar, int objID, Grip grip)
{
    // The point 2 mm in from the page's top-left corner, which the tests use as lying beside both
    // objects (the picture starts at 16 mm).
    if (objID == 0)
        return window.editorPoint(QPointF(2, 2)).toPoint();
    const std::array<float, 4> a = areaOf(calendar, objID);
    const QRectF area(a[0], a[1], a[2], a[3]);
    // Indexed by int(grip): entries 0 and 1 are both the centre, and 2 to 5 are the top-left,
    // top-right, bottom-left and bottom-right corners.
    const QPointF points[] = {area.center(),   area.center(),     area.topLeft(),
                              area.topRight(), area.bottomLeft(), area.bottomRight()};
    return window.editorPoint(points[int(grip)]).toPoint();
}

// Presses on the editor, moves by the pixels in two steps and releases with the modifiers.
void dragOnEditor(QWidget *editor, QPoint from, QPoint by, Qt::KeyboardModifiers modifiers = {})
{
    // The press carries no modifiers. The moves go about half way and then all the way, so the
    // editor sees motion before the release. Only the release carries the modifiers, such as Shift
    // in the proportion rows.
    QTest::mousePress(editor, Qt::LeftButton, {}, from);
    QTest::mouseMove(editor, from + by / 2);
    QTest::mouseMove(editor, from + by);
    QTest::mouseRelease(editor, Qt::LeftButton, modifiers, from + by);
}

void placeObject(CalendarDocument &document, int objID, const std::array<float, 4> &area)
{
    // All four values go through one CalendarEdit, which lasts until the function returns. objID 1
    // sets the picture and any other ID the grid, as in areaOf.
    const CalendarEdit edit = document.edit();
    Calendar &calendar = *edit;
    if (objID == 1) {
        calendar.picture.left = area[0];
        calendar.picture.top = area[1];
        calendar.picture.width = area[2];
        calendar.picture.height = area[3];
    } else {
        calendar.grid.left = area[0];
        calendar.grid.top = area[1];
        calendar.grid.width = area[2];
        calendar.grid.height = area[3];
    }
}
} // namespace

// Each slot with a _data partner runs once per row of that table, and init remakes the fixtures
// below before every slot.
class tst_DesignerWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void prepareShowsTheDesignerOnTabZero();
    void editorImageKeepsThePageProportions_data();
    void editorImageKeepsThePageProportions();
    void editorShowsEveryLine_data();
    void editorShowsEveryLine();
    void switchesFollowTheStoredTexts();
    void holidaysSwitchGoesWithDayNumbers_data();
    void holidaysSwitchGoesWithDayNumbers();
    void tabsSelectObjects_data();
    void tabsSelectObjects();
    void arrowKeysMoveAndSizeWithinLimits_data();
    void arrowKeysMoveAndSizeWithinLimits();
    void gridShrinksNoFurtherThanItsMinimum();
    void mouseMovesAndSizesWithinLimits_data();
    void mouseMovesAndSizesWithinLimits();
    void mouseAndKeysStoreTheSame_data();
    void mouseAndKeysStoreTheSame();
    void cursorShowsWhatADragDoes_data();
    void cursorShowsWhatADragDoes();
    void keysDoNothingWithNothingSelected();
    void undoAndRedoEveryDesignChange_data();
    void undoAndRedoEveryDesignChange();
    void selectedObjectMovesInTheEditor();
    void previewScrollsToTheSelection();
    void updateFromValueStoresTheCoordinate_data();
    void updateFromValueStoresTheCoordinate();
    void fineTuneAppliesTypedValues();
    void styleButtonsOpenTheDialogs();
    void everySaveRedrawsTheEditor_data();
    void everySaveRedrawsTheEditor();
    void styleButtonsShowTheRealDialogs();
    void gridChoicesShowAtOnce_data();
    void gridChoicesShowAtOnce();
    void dialogsOpenBesideTheEditor_data();
    void dialogsOpenBesideTheEditor();
    void continueGoesToStepFour();
    void closeBoxAsksBeforeAbandoning_data();
    void closeBoxAsksBeforeAbandoning();

private:
    // Makes, watches and prepares a new window on the current document; each test calls it once.
    DesignerWindow &designer();

    // home, clock, messages and windows are made in init and reset in cleanup, after the window
    // has been deleted.
    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordedWindows> windows;
    // Optional, so init can emplace a new document for each test and cleanup can destroy it last.
    std::optional<CalendarDocument> document;
    // A QPointer goes null once its window is deleted, which lets cleanup tell whether there is
    // still a window to delete.
    QPointer<DesignerWindow> m_designer;
};

void tst_DesignerWindow::initTestCase()
{
    // Runs once before the first test, not for each one.
    initLanguages();
}

void tst_DesignerWindow::init()
{
    home = std::make_unique<TemporaryHome>();
    // Fixed at noon on 12 December 2026, so the designer shows December 2026. The "2026" title,
    // the German "Dezember 2026" and the eight weekend days in gridChoicesShowAtOnce depend on
    // that month.
    clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    messages = std::make_unique<ScriptedMessages>();
    windows = std::make_unique<RecordedWindows>();
    Calendar calendar = Fixture::makeDefinition(QStringLiteral("Designer test"), Folder);
    // The tests expect the designer's saves to keep the stage at PaperChosen; only Continue raises
    // it to Designed.
    calendar.header.stageReached = Stage(2);
    storePage(calendar.header, PageSetup{});
    calendar.grid = newCalendar({.stage = Stage::PaperChosen}).grid;
    // Leaves the grid unplaced; after prepare, prepareShowsTheDesignerOnTabZero expects its top at
    // 148.5 mm.
    calendar.grid.left = -1;
    document.emplace();
    document->setCalendar(calendar);
    // The designer saves caldef.dat into this folder, and several tests delete or read that file;
    // a failure here fails the test before it starts.
    QVERIFY(QDir().mkpath(calendarFolderPath(Folder)));
}

void tst_DesignerWindow::cleanup()
{
    // The window may already be gone, in which case the QPointer is null.
    if (m_designer)
        delete m_designer;
    // The preview lives in the shared testWindows(), not in the designer, so it is unloaded
    // separately.
    testWindows().unloadPreview();
    // Carries out pending deleteLater deletions now, so objects queued during the test are gone
    // before the fixtures are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Released after the window, with the document last, since the window was made on it.
    windows.reset();
    messages.reset();
    clock.reset();
    home.reset();
    document.reset();
}

DesignerWindow &tst_DesignerWindow::designer()
{
    // The window gets the document and the shared test windows. watch comes before prepare, so the
    // recording covers prepare as well, and prepare shows the window.
    m_designer = new DesignerWindow(*document, testWindows());
    windows->watch(*m_designer);
    m_designer->prepare();
    return *m_designer;
}

void tst_DesignerWindow::prepareShowsTheDesignerOnTabZero()
{
    DesignerWindow &window = designer();
    QVERIFY(window.isVisible());
    // prepare loads the preview but leaves it hidden; the Preview button shows it in later tests.
    QVERIFY(testWindows().previewLoaded());
    QVERIFY(!loadedPreview().isVisible());
    QCOMPARE(window.windowTitle(),
             QStringLiteral("Ombrel: Step three - Design a template for your calendar"));
    QCOMPARE(window.selection(), Selection::None);
    QCOMPARE(child<QTabWidget>(window, QStringLiteral("OptsTab"))->tabText(1),
             QStringLiteral(" Picture  "));
    QCOMPARE(child<QLabel>(window, QStringLiteral("lblInstruct"))->text(),
             QStringLiteral(
                 "This is the calendar designer. Here you position the \"picture object\" (where "
                 "you will later insert pictures month-by-month) and the date grid.\r\n\r\n"
                 "Please click on the \"Date grid\" or \"Picture\" tab to select the grid or "
                 "picture, which you may then set up as you desire. This tab 'deselects'.\r\n\r\n"
                 "The date grid shown in the example is for the current calendar month. In the "
                 "next stage of editing you will be able to assign a year for the 12 calendar "
                 "pages, and also add the desired pictures (in place of the light blue "
                 "rectangle)."));
    QCOMPARE(child<QLabel>(window, QStringLiteral("lblInstructP2"))->text(),
             QStringLiteral("Remember - you do not place pictures into your calendar at this "
                            "stage, you are simply saying where the picture will appear on the "
                            "page..."));
    QCOMPARE(child<QLabel>(window, QStringLiteral("lblInstructG"))->text(),
             QStringLiteral("Click the editor on the left and then use the cursors to alter the "
                            "left and top position of the calendar grid, or use the cursors while "
                            "holding SHIFT in order to alter the width and height."));
    // Unplaced objects get the page's default places; the designer shows this month.
    QCOMPARE(document->calendar().picture.left, 16.0f);
    QCOMPARE(document->calendar().grid.top, 148.5f);
    QVERIFY(window.monthLayout().title.contains(QStringLiteral("2026")));
    // prepare has already saved the definition, with the stage still PaperChosen and the picture
    // at its default 178 mm width.
    const Calendar saved = savedDefinition();
    QCOMPARE(saved.header.stageReached, Stage::PaperChosen);
    QCOMPARE(saved.picture.width, 178.0f);
}

void tst_DesignerWindow::editorImageKeepsThePageProportions_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QSize>("imageTwips");
    // The longer side is 6000 twips and the shorter one in proportion: 6000 × 210 / 297 = 4242.4,
    // stored as 4242.
    QTest::addRow("A4 portrait") << 210.0f << 297.0f << QSize(4242, 6000);
    QTest::addRow("A4 landscape") << 297.0f << 210.0f << QSize(6000, 4242);
    // A calendar stores whole millimetres: A5's 148.5 mm is 148.
    QTest::addRow("A5 portrait") << 148.0f << 210.0f << QSize(4229, 6000);
}

void tst_DesignerWindow::editorImageKeepsThePageProportions()
{
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QSize, imageTwips);
    // wholeMillimetres converts the row's size into the header's stored form before the window is
    // made, so prepare lays out that page.
    document->edit()->header.pageWidthMm = wholeMillimetres(width);
    document->edit()->header.pageHeightMm = wholeMillimetres(height);
    DesignerWindow &window = designer();
    // 15 twips to a pixel: 6000 twips give 400 pixels and 4242 give 282.8.
    QCOMPARE(window.editorPageSize(), QSizeF(imageTwips) / 15.0);
    // The page is centred: white just inside it, the editor's background just outside.
    const QImage &image = window.editorImage();
    const QRgb background = image.pixel(0, 0);
    // The page's width and height in whole pixels, e.g. 283 by 400 for A4 portrait.
    const int c = qRound(imageTwips.width() / 15.0);
    const int d = qRound(imageTwips.height() / 15.0);
    // The page's top-left pixel, with the page centred in the editor image.
    const int x = qRound((image.width() - c) / 2.0);
    const int y = qRound((image.height() - d) / 2.0);
    // A side is checked only where the page leaves a margin; a page as wide as the image has no
    // column outside it.
    if (c < image.width()) {
        QCOMPARE(image.pixel(x - 1, y + d / 2), background);
        QCOMPARE(image.pixel(x + c, y + d / 2), background);
    }
    if (d < image.height()) {
        QCOMPARE(image.pixel(x + c / 2, y - 1), background);
        QCOMPARE(image.pixel(x + c / 2, y + d), background);
    }
    // One and two pixels in from the page's corners, clear of its outermost pixels.
    QCOMPARE(image.pixel(x + 1, y + 1), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(x + c - 2, y + d - 2), qRgb(255, 255, 255));
}

void tst_DesignerWindow::editorShowsEveryLine_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addRow("A4 portrait") << 210.0f << 297.0f;
    QTest::addRow("A4 landscape") << 297.0f << 210.0f;
}

// Every grid line and the picture's frame show in the editor where the page has them (within a
// device pixel), at the screen's scale (run at 1x and, as tst_DesignerWindow.2x, at 2x).
void tst_DesignerWindow::editorShowsEveryLine()
{
    QFETCH(float, width);
    QFETCH(float, height);
    document->edit()->header.pageWidthMm = wholeMillimetres(width);
    document->edit()->header.pageHeightMm = wholeMillimetres(height);
    DateGridObject &grid = document->edit()->grid;
    colourGridLines(grid);
    DesignerWindow &window = designer();
    const QImage &image = window.editorImage();
    // The 1x run has no QT_SCALE_FACTOR, so it reads as 1. The image must carry that ratio and be
    // the editor's size times it.
    const double ratio = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    QCOMPARE(image.devicePixelRatio(), ratio);
    QCOMPARE(image.size(), window.findChild<QWidget *>(QStringLiteral("picEdit"))->size() * ratio);

    // Device pixels per millimetre of page. At 1x on A4 portrait, qRound(282.8) = 283 pixels over
    // 210 mm gives about 1.348.
    const double scale = qRound(window.editorPageSize().width() * ratio) / double(width);
    // The page's origin, centred in the image as in editorImageKeepsThePageProportions.
    const PageInImage page{image,
                           QPointF(qRound((image.width() - width * scale) / 2.0),
                                   qRound((image.height() - height * scale) / 2.0)),
                           scale};
    // Names of grid lines not found where the page puts them.
    QStringList missing = page.missingGridLines(grid);
    const PictureObject &picture = document->calendar().picture;
    // The picture's frame is looked for in cyan.
    missing += page.missingBox(QRectF(picture.left, picture.top, picture.width, picture.height),
                               qRgb(0, 255, 255), QStringLiteral("picture frame"));
    // On failure the message lists everything missing.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void tst_DesignerWindow::switchesFollowTheStoredTexts()
{
    DateGridObject &grid = document->edit()->grid;
    grid.yearTitle.shown = false;
    grid.dayNames.shown = true;
    grid.dayNumbers.shown = true;
    grid.holidays.shown = true;
    grid.moonPhases.shown = false;
    DesignerWindow &window = designer();
    // Switch and style button i belong to the same text. By the flags set above, 0 is the year
    // title, 1 day names, 2 day numbers, 3 holidays and 4 moon phases.
    QCheckBox *chk[5];
    QPushButton *btn[5];
    for (int i = 0; i < 5; ++i) {
        chk[i] = child<QCheckBox>(window, QStringLiteral("chkOnGrid%1").arg(i));
        btn[i] = child<QPushButton>(window, QStringLiteral("btnSetStyle%1").arg(i));
    }
    const QList<bool> ticked{chk[0]->isChecked(), chk[1]->isChecked(), chk[2]->isChecked(),
                             chk[3]->isChecked(), chk[4]->isChecked()};
    QCOMPARE(ticked, (QList<bool>{false, true, true, true, false}));
    // Holidays is usable under ticked day numbers; switched-off texts keep their style buttons
    // until clicked.
    QVERIFY(chk[3]->isEnabled());
    QVERIFY(btn[3]->isEnabled());
    QVERIFY(btn[0]->isEnabled());

    // The first click stores the title as shown. The second stores it hidden again and saves,
    // which disables its style button.
    chk[0]->click();
    QCOMPARE(document->calendar().grid.yearTitle.shown, Flag(true));
    chk[0]->click();
    QCOMPARE(savedDefinition().grid.yearTitle.shown, Flag(false));
    QVERIFY(!btn[0]->isEnabled());

    // Hiding day numbers disables the holidays switch and saves the change.
    chk[2]->click();
    QVERIFY(!chk[3]->isEnabled());
    QCOMPARE(savedDefinition().grid.dayNumbers.shown, Flag(false));
    // Showing them again re-enables holidays and its button. The switch is still ticked because
    // the stored holidays flag stayed true.
    chk[2]->click();
    QVERIFY(chk[3]->isEnabled());
    QVERIFY(btn[3]->isEnabled());
    QVERIFY(chk[3]->isChecked());
    QCOMPARE(document->calendar().grid.holidays.shown, Flag(true));
}

void tst_DesignerWindow::holidaysSwitchGoesWithDayNumbers_data()
{
    QTest::addColumn<bool>("dayNumbers");
    QTest::addRow("day numbers shown") << true;
    QTest::addRow("day numbers hidden") << false;
}

void tst_DesignerWindow::holidaysSwitchGoesWithDayNumbers()
{
    QFETCH(bool, dayNumbers);
    DateGridObject &grid = document->edit()->grid;
    grid.dayNumbers.shown = dayNumbers;
    grid.holidays.shown = true;
    DesignerWindow &window = designer();
    auto *holidays = child<QCheckBox>(window, QStringLiteral("chkOnGrid3"));
    // The holidays switch and its style button both follow the day numbers flag, whatever
    // holidays' own flag is.
    QCOMPARE(holidays->isEnabled(), dayNumbers);
    QCOMPARE(child<QPushButton>(window, QStringLiteral("btnSetStyle3"))->isEnabled(), dayNumbers);
    // A disabled switch can't be clicked, so the rest applies only with day numbers shown.
    if (!dayNumbers)
        return;
    // Switched off, stored and saved.
    holidays->click();
    // Each click saves at once: off, then back on.
    QCOMPARE(savedDefinition().grid.holidays.shown, Flag(false));
    holidays->click();
    QCOMPARE(savedDefinition().grid.holidays.shown, Flag(true));
}

void tst_DesignerWindow::tabsSelectObjects_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("fineTune");
    QTest::addRow("designer") << 0 << QString()
                              << QStringLiteral("Can't fine-tune - nothing selected");
    QTest::addRow("picture") << 1 << QStringLiteral("Currently selected: Picture object")
                             << QStringLiteral("Fine-tune the picture position");
    QTest::addRow("grid") << 2 << QStringLiteral("Currently selected: Date grid object")
                          << QStringLiteral("Fine-tune the date grid position");
}

void tst_DesignerWindow::tabsSelectObjects()
{
    QFETCH(int, tab);
    QFETCH(QString, selected);
    QFETCH(QString, fineTune);
    DesignerWindow &window = designer();
    auto *tabs = child<QTabWidget>(window, QStringLiteral("OptsTab"));
    tabs->setCurrentIndex(2 - tab); // a change whichever tab is wanted
    tabs->setCurrentIndex(tab);
    // The selection is the tab index cast to Selection, with 0 meaning nothing selected.
    QCOMPARE(window.selection(), Selection(tab));
    QCOMPARE(child<QLabel>(window, QStringLiteral("lblSelected"))->text(), selected);
    auto *button = child<QPushButton>(window, QStringLiteral("btnFineTune"));
    QCOMPARE(button->text(), fineTune);
    // Fine-tune is enabled only while an object is selected.
    QCOMPARE(button->isEnabled(), tab != 0);
}

void tst_DesignerWindow::arrowKeysMoveAndSizeWithinLimits_data()
{
    QTest::addColumn<int>("objID");
    QTest::addColumn<QList<float>>("area"); // Left, Top, Width, Height
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<float>>("expected");
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    // Keys move by 2 mm, or 20 mm with Ctrl. With Shift they change the width (left, right) or
    // height (up, down) instead. Left and top stay at 0 or above, sizes at 50 mm or above, and the
    // right and bottom edges within the page's 210 mm width and 297 mm height.
    const QList<float> picture{16, 16, 178, 127.5f};
    QTest::addRow("left 2 mm") << 1 << picture << int(Qt::Key_Left) << 0
                               << QList<float>{14, 16, 178, 127.5f};
    QTest::addRow("ctrl down 20 mm")
        << 1 << picture << int(Qt::Key_Down) << ctrl << QList<float>{16, 36, 178, 127.5f};
    QTest::addRow("left stops at the edge")
        << 1 << QList<float>{1, 16, 178, 127.5f} << int(Qt::Key_Left) << 0
        << QList<float>{0, 16, 178, 127.5f};
    // Ctrl would take the top from 15 to -5, so it stops at 0.
    QTest::addRow("up stops at the edge") << 1 << QList<float>{16, 15, 178, 100} << int(Qt::Key_Up)
                                          << ctrl << QList<float>{16, 0, 178, 100};
    QTest::addRow("shift ctrl left shrinks 20 mm")
        << 1 << QList<float>{16, 16, 90, 100} << int(Qt::Key_Left) << shift + ctrl
        << QList<float>{16, 16, 70, 100};
    // 60 - 20 = 40 is below the minimum, so the width stops at 50.
    QTest::addRow("shrinking stops at 50 mm")
        << 1 << QList<float>{16, 16, 60, 100} << int(Qt::Key_Left) << shift + ctrl
        << QList<float>{16, 16, 50, 100};
    QTest::addRow("shift up stops at 50 mm") << 1 << QList<float>{16, 16, 60, 51} << int(Qt::Key_Up)
                                             << shift << QList<float>{16, 16, 60, 50};
    // 16 + 195 = 211 would pass the 210 mm page, so the width stops at 194.
    QTest::addRow("shift right stops at the edge")
        << 1 << QList<float>{16, 16, 193, 100} << int(Qt::Key_Right) << shift
        << QList<float>{16, 16, 194, 100};
    // The height would grow 20 mm to 110, but 200 + 97 = 297 is the page's bottom.
    QTest::addRow("shift down stops at the edge")
        << 1 << QList<float>{16, 200, 60, 90} << int(Qt::Key_Down) << shift + ctrl
        << QList<float>{16, 200, 60, 97};
    // 32 + 178 already reaches 210, so the 2 mm move right is refused entirely.
    QTest::addRow("grid right at the edge stays")
        << 2 << QList<float>{32, 148.5f, 178, 132.5f} << int(Qt::Key_Right) << 0
        << QList<float>{32, 148.5f, 178, 132.5f};
    // 150 + 20 = 170 would put the bottom at 302.5, so the top stops at 297 - 132.5 = 164.5.
    QTest::addRow("grid ctrl down to the edge")
        << 2 << QList<float>{16, 150, 178, 132.5f} << int(Qt::Key_Down) << ctrl
        << QList<float>{16, 164.5f, 178, 132.5f};
    QTest::addRow("other keys only redraw")
        << 2 << QList<float>{16, 150, 178, 132.5f} << int(Qt::Key_A) << 0
        << QList<float>{16, 150, 178, 132.5f};
}

void tst_DesignerWindow::arrowKeysMoveAndSizeWithinLimits()
{
    QFETCH(int, objID);
    QFETCH(QList<float>, area);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QList<float>, expected);
    DesignerWindow &window = designer();
    // The object is selected through its tab first; placing it afterwards gives it the row's area.
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(objID);
    placeObject(*document, objID, {area[0], area[1], area[2], area[3]});
    // With the old file gone, what is read back below cannot be a save made before the key.
    QFile::remove(calendarFolderPath(Folder) + QStringLiteral("/caldef.dat"));
    // The key goes to the editor label, where the designer takes its arrow keys.
    QTest::keyClick(child<QLabel>(window, QStringLiteral("picEdit")), Qt::Key(key),
                    Qt::KeyboardModifiers(modifiers));
    const std::array<float, 4> now = areaOf(document->calendar(), objID);
    QCOMPARE((QList<float>{now[0], now[1], now[2], now[3]}), expected);
    const Calendar saved = savedDefinition();
    const float savedLeft = objID == 1 ? saved.picture.left : saved.grid.left;
    QCOMPARE(savedLeft, expected[0]);
    // Moving or sizing leaves the stage unchanged.
    QCOMPARE(saved.header.stageReached, Stage::PaperChosen);
}

void tst_DesignerWindow::gridShrinksNoFurtherThanItsMinimum()
{
    DesignerWindow &window = designer();
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(2);
    // Twenty 20 mm shrinks (400 mm in all) exceed the default 178 mm width and 132.5 mm height, so
    // both end at the grid drawing's minimum. passKeyOn takes the key without a key event.
    for (int i = 0; i < 20; ++i)
        window.passKeyOn(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    for (int i = 0; i < 20; ++i)
        window.passKeyOn(Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
    // A minimum of 0 would let the comparisons below pass with no limit at all.
    QVERIFY(window.gridDrawing().minWidth > 0);
    QCOMPARE(document->calendar().grid.width, window.gridDrawing().minWidth);
    QCOMPARE(document->calendar().grid.height, window.gridDrawing().minHeight);
}

void tst_DesignerWindow::mouseMovesAndSizesWithinLimits_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("objID");         // 0: a point beside both objects
    QTest::addColumn<QList<float>>("area"); // Left, Top, Width, Height
    QTest::addColumn<Grip>("grip");
    QTest::addColumn<QPoint>("by"); // pixels; 27 are 20.0 mm on the A4 page 283 pixels wide
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QList<float>>("expected");
    QTest::addColumn<int>("selected");
    const QList<float> picture{16, 16, 178, 127.5f};
    const QList<float> square{16, 16, 100, 100};
    const QList<float> grid{16, 148.5f, 178, 132.5f};
    // 27 pixels are 20 mm, so 16 + 20 = 36 on both axes.
    QTest::addRow("picture moved right and down")
        << 1 << 1 << QList<float>{16, 16, 150, 100} << Grip::Body << QPoint(27, 27) << false
        << QList<float>{36, 36, 150, 100} << 1;
    // A press on the grid while the designer tab is showing selects the grid (tab 2), and the same
    // drag moves it 20 mm up.
    QTest::addRow("a press on the grid selects and moves it")
        << 0 << 2 << grid << Grip::Body << QPoint(0, -27) << false
        << QList<float>{16, 128.5f, 178, 132.5f} << 2;
    QTest::addRow("a click on the picture selects it and leaves it")
        << 2 << 1 << picture << Grip::Body << QPoint() << false << picture << 1;
    // The press at (2, 2) mm hits neither object, so the picture stays put and the picture tab
    // stays selected.
    QTest::addRow("a press beside both selects nothing")
        << 1 << 0 << picture << Grip::Body << QPoint(27, 27) << false << picture << 1;
    // 40 pixels left is about 30 mm, more than the 16 mm to the edge, so left stops at 0.
    QTest::addRow("moving stops at the left edge")
        << 1 << 1 << picture << Grip::Body << QPoint(-40, 0) << false
        << QList<float>{0, 16, 178, 127.5f} << 1;
    // 40 pixels down would take the grid past the page, so its top stops at 297 - 132.5 = 164.5.
    QTest::addRow("moving stops at the bottom edge")
        << 2 << 2 << grid << Grip::Body << QPoint(0, 40) << false
        << QList<float>{16, 164.5f, 178, 132.5f} << 2;
    QTest::addRow("bottom-right corner grows")
        << 1 << 1 << square << Grip::BottomRight << QPoint(27, 27) << false
        << QList<float>{16, 16, 120, 120} << 1;
    // Dragging the top-left corner 20 mm inward moves left and top to 36 and shrinks both sides to
    // 80.
    QTest::addRow("top-left corner moves the near edges")
        << 1 << 1 << square << Grip::TopLeft << QPoint(27, 27) << false
        << QList<float>{36, 36, 80, 80} << 1;
    // The bottom-left corner goes 20 mm left and down: left becomes 30, and width and height 120.
    QTest::addRow("bottom-left corner")
        << 1 << 1 << QList<float>{50, 16, 100, 100} << Grip::BottomLeft << QPoint(-27, 27) << false
        << QList<float>{30, 16, 120, 120} << 1;
    // A 60 mm square can shrink only 10 mm before the 50 mm minimum, so its top-left corner stops
    // at 26.
    QTest::addRow("a corner stops at the minimum size")
        << 1 << 1 << QList<float>{16, 16, 60, 60} << Grip::TopLeft << QPoint(27, 27) << false
        << QList<float>{26, 26, 50, 50} << 1;
    // The width stops at 194, where 16 + 194 reaches the page's 210 mm.
    QTest::addRow("a corner stops at the page edge")
        << 1 << 1 << QList<float>{16, 16, 178, 100} << Grip::TopRight << QPoint(40, 0) << false
        << QList<float>{16, 16, 194, 100} << 1;
    // The width grows 20 mm to 120, and the height keeps the 2:1 ratio at 60.
    QTest::addRow("shift keeps the proportions")
        << 1 << 1 << QList<float>{16, 16, 100, 50} << Grip::BottomRight << QPoint(27, 0) << true
        << QList<float>{16, 16, 120, 60} << 1;
    // The width stops at the page edge, 194, and the height follows at half of that, 97.
    QTest::addRow("shift keeps them against the page edge")
        << 1 << 1 << QList<float>{16, 16, 100, 50} << Grip::BottomRight << QPoint(270, 0) << true
        << QList<float>{16, 16, 194, 97} << 1;
}

// The mouse stores millimetres in the records as the keys do, within the same limits, and
// saves once, when released.
void tst_DesignerWindow::mouseMovesAndSizesWithinLimits()
{
    QFETCH(int, tab);
    QFETCH(int, objID);
    QFETCH(QList<float>, area);
    QFETCH(Grip, grip);
    QFETCH(QPoint, by);
    QFETCH(bool, shift);
    QFETCH(QList<float>, expected);
    DesignerWindow &window = designer();
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(tab);
    // With objID 0 the press lands beside both objects, so the picture is placed to check that it
    // stays put.
    const int moved = objID == 0 ? 1 : objID;
    placeObject(*document, moved, {area[0], area[1], area[2], area[3]});
    // Redraws, so the editor shows the area just placed before the press.
    window.updateEditor();
    auto *editor = child<QWidget>(window, QStringLiteral("picEdit"));
    dragOnEditor(editor, gripPoint(window, document->calendar(), objID, grip), by,
                 shift ? Qt::ShiftModifier : Qt::NoModifier);
    // Both the selection and the visible tab must be the expected object.
    QTEST(int(window.selection()), "selected");
    QTEST(child<QTabWidget>(window, QStringLiteral("OptsTab"))->currentIndex(), "selected");
    const std::array<float, 4> now = areaOf(document->calendar(), moved);
    QCOMPARE((QList<float>{now[0], now[1], now[2], now[3]}), expected);
    // The file holds the same picture and grid as the records, so the drag's result was saved.
    const Calendar saved = savedDefinition();
    QVERIFY(saved.picture == document->calendar().picture);
    QVERIFY(saved.grid == document->calendar().grid);
}

void tst_DesignerWindow::mouseAndKeysStoreTheSame_data()
{
    QTest::addColumn<int>("objID");
    QTest::addColumn<Grip>("grip");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("presses");
    const int ctrl = Qt::ControlModifier;
    const int shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    // 27 pixels equal one Ctrl step of 20 mm.
    QTest::addRow("picture right 20 mm")
        << 1 << Grip::Body << QPoint(27, 0) << int(Qt::Key_Right) << ctrl << 1;
    QTest::addRow("picture up past the edge")
        << 1 << Grip::Body << QPoint(0, -40) << int(Qt::Key_Up) << ctrl << 1;
    // Ten Shift+Ctrl steps (200 mm) and a 300-pixel drag both overshoot. Each way must therefore
    // stop at the same page edge or minimum, here and in the grid rows below.
    QTest::addRow("picture widened to the page edge")
        << 1 << Grip::BottomRight << QPoint(300, 0) << int(Qt::Key_Right) << shiftCtrl << 10;
    QTest::addRow("grid narrowed to its minimum")
        << 2 << Grip::BottomRight << QPoint(-300, 0) << int(Qt::Key_Left) << shiftCtrl << 10;
    QTest::addRow("grid lowered to its minimum")
        << 2 << Grip::BottomRight << QPoint(0, -300) << int(Qt::Key_Up) << shiftCtrl << 10;
}

void tst_DesignerWindow::mouseAndKeysStoreTheSame()
{
    QFETCH(int, objID);
    QFETCH(Grip, grip);
    QFETCH(QPoint, by);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);
    DesignerWindow &window = designer();
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(objID);
    auto *editor = child<QWidget>(window, QStringLiteral("picEdit"));
    // The keys and the drag both start from this copy.
    const Calendar start = document->calendar();
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const Calendar byKeys = document->calendar();
    // The keys must have changed something, or the final comparison would hold without any
    // movement.
    QVERIFY(!(byKeys == start));

    // Back to the start, then a redraw so the drag begins from the restored area.
    document->setCalendar(start);
    window.updateEditor();
    dragOnEditor(editor, gripPoint(window, document->calendar(), objID, grip), by);
    // The keys' result, in areaOf's order, so the whole array is compared at once.
    const std::array<float, 4> keyed
        = objID == 1 ? std::array<float, 4>{byKeys.picture.left, byKeys.picture.top,
                                            byKeys.picture.width, byKeys.picture.height}
                     : std::array<float, 4>{byKeys.grid.left, byKeys.grid.top, byKeys.grid.width,
                                            byKeys.grid.height};
    QCOMPARE(areaOf(document->calendar(), objID), keyed);
}

void tst_DesignerWindow::cursorShowsWhatADragDoes_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("objID"); // 0: a point beside both objects
    QTest::addColumn<Grip>("grip");
    QTest::addColumn<Qt::CursorShape>("shape");
    QTest::addRow("the selected picture moves") << 1 << 1 << Grip::Body << Qt::SizeAllCursor;
    QTest::addRow("its bottom-right corner resizes")
        << 1 << 1 << Grip::BottomRight << Qt::SizeFDiagCursor;
    QTest::addRow("the grid's top-right corner resizes")
        << 2 << 2 << Grip::TopRight << Qt::SizeBDiagCursor;
    // Hovering over the unselected grid's body still shows the move cursor.
    QTest::addRow("the grid moves while the picture is selected")
        << 1 << 2 << Grip::Body << Qt::SizeAllCursor;
    QTest::addRow("beside both, nothing") << 1 << 0 << Grip::Body << Qt::ArrowCursor;
}

void tst_DesignerWindow::cursorShowsWhatADragDoes()
{
    QFETCH(int, tab);
    QFETCH(int, objID);
    QFETCH(Grip, grip);
    DesignerWindow &window = designer();
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(tab);
    auto *editor = child<QWidget>(window, QStringLiteral("picEdit"));
    // A shape the hover never sets would stay blank and fail the check.
    editor->setCursor(Qt::BlankCursor);
    const QPoint at = gripPoint(window, document->calendar(), objID, grip);
    // A move with no button pressed, sent straight to the editor, stands for hovering over the
    // grip point.
    QMouseEvent hover(QEvent::MouseMove, at, editor->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &hover);
    QTEST(editor->cursor().shape(), "shape");
}

void tst_DesignerWindow::undoAndRedoEveryDesignChange_data()
{
    QTest::addColumn<QString>("where"); // the window that has the keys
    QTest::addColumn<QKeyCombination>("redoKey");
    // Undo is always Ctrl+Z; each row tries one of the two redo keys.
    QTest::addRow("designer, Ctrl+Shift+Z")
        << QStringLiteral("designer") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QTest::addRow("designer, Ctrl+Y") << QStringLiteral("designer") << (Qt::CTRL | Qt::Key_Y);
    QTest::addRow("text style dialog")
        << QStringLiteral("text style") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QTest::addRow("grid style dialog") << QStringLiteral("grid style") << (Qt::CTRL | Qt::Key_Y);
    QTest::addRow("preview") << QStringLiteral("preview") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

// A key, a drag, a switch, both style dialogs and fine-tune each make one step; every undo and
// redo brings the exact records back, saves them and shows them.
void tst_DesignerWindow::undoAndRedoEveryDesignChange()
{
    QFETCH(QString, where);
    QFETCH(QKeyCombination, redoKey);
    DesignerWindow &window = designer();
    auto *tabs = child<QTabWidget>(window, QStringLiteral("OptsTab"));
    auto *editor = child<QWidget>(window, QStringLiteral("picEdit"));
    auto *titleSwitch = child<QCheckBox>(window, QStringLiteral("chkOnGrid0"));
    // Starts with the records before any change. changed() asserts that each action altered them
    // and appends the new records, giving seven states after the six actions below.
    QList<Calendar> states{document->calendar()};
    const auto changed = [&] {
        QVERIFY(!(document->calendar() == states.last()));
        states.append(document->calendar());
    };
    tabs->setCurrentIndex(1);
    QTest::keyClick(editor, Qt::Key_Right, Qt::ControlModifier);
    changed();
    dragOnEditor(editor, gripPoint(window, document->calendar(), 1, Grip::BottomRight),
                 QPoint(-27, -27));
    changed();
    tabs->setCurrentIndex(2);
    titleSwitch->click();
    changed();
    // btnSetStyle1 opens the text style dialog; choosing a position there is one step.
    child<QPushButton>(window, QStringLiteral("btnSetStyle1"))->click();
    auto *textStyle = window.findChild<TextStyleDialog *>();
    QTest::mouseClick(textStyle->findChild<QAbstractButton *>(QStringLiteral("optPos0")),
                      Qt::LeftButton);
    changed();
    // btnSetStyle5 opens the grid style dialog; hiding the horizontal lines there is one step.
    child<QPushButton>(window, QStringLiteral("btnSetStyle5"))->click();
    auto *gridStyle = window.findChild<GridStyleDialog *>();
    auto *hideLines = gridStyle->findChild<QCheckBox *>(QStringLiteral("chkObjHide1"));
    hideLines->click();
    changed();
    window.updateFromValue(Coordinate::Left, 42.5f); // as fine-tune applies a typed value
    changed();

    // The undo and redo keys go to the window named by the row, and the designer's records must
    // follow wherever they are pressed.
    QWidget *keys = &window;
    if (where == QLatin1String("text style"))
        keys = textStyle;
    else if (where == QLatin1String("grid style"))
        keys = gridStyle;
    else if (where == QLatin1String("preview")) {
        child<QPushButton>(window, QStringLiteral("btnPreview"))->click();
        keys = &loadedPreview();
    }
    // Activates the window and waits until it is active before sending the key.
    const auto press = [keys](QKeyCombination key) {
        keys->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(keys));
        QTest::keyClick(keys, key.key(), key.keyboardModifiers());
    };
    // Compares the records, the saved file's picture and grid, and the title and hide-lines
    // switches with one state.
    const auto shows = [&](const Calendar &records) {
        QVERIFY(document->calendar() == records);
        const Calendar saved = savedDefinition();
        QVERIFY(saved.picture == records.picture);
        QVERIFY(saved.grid == records.grid);
        QCOMPARE(titleSwitch->isChecked(), bool(records.grid.yearTitle.shown));
        QCOMPARE(hideLines->isChecked(), records.grid.horizontalLines.colour.isNone());
    };
    // The image after all six changes, compared once everything has been redone.
    const QImage drawnAtEnd = window.editorImage();
    // From states[5] down to states[0], one Ctrl+Z each.
    for (int step = int(states.size()) - 2; step >= 0; --step) {
        press(Qt::CTRL | Qt::Key_Z);
        shows(states[step]);
    }
    // One more undo past the first state changes nothing.
    press(Qt::CTRL | Qt::Key_Z);
    shows(states.first());
    for (qsizetype step = 1; step < states.size(); ++step) {
        press(redoKey);
        shows(states[step]);
    }
    // One more redo past the last state changes nothing.
    press(redoKey);
    shows(states.last());
    // Redoing every step redraws exactly what the changes themselves drew.
    QCOMPARE(window.editorImage(), drawnAtEnd);

    // A change after an undo drops the steps undone.
    press(Qt::CTRL | Qt::Key_Z);
    press(Qt::CTRL | Qt::Key_Z);
    // Two undos leave states[4] of seven, and this Ctrl+Down makes a new step from there.
    window.passKeyOn(Qt::Key_Down, Qt::ControlModifier);
    const Calendar branched = document->calendar();
    QVERIFY(!(branched == states[states.size() - 3]));
    // Nothing is left to redo, so the branched records stay.
    press(redoKey);
    shows(branched);
    // One undo returns to states[4], before the new step.
    press(Qt::CTRL | Qt::Key_Z);
    shows(states[states.size() - 3]);
}

void tst_DesignerWindow::keysDoNothingWithNothingSelected()
{
    DesignerWindow &window = designer();
    const Calendar before = document->calendar();
    const QString file = calendarFolderPath(Folder) + QStringLiteral("/caldef.dat");
    // Removed so that any save would make it exist again.
    QVERIFY(QFile::remove(file));
    // On tab zero nothing is selected, so the arrow must be ignored.
    QTest::keyClick(child<QLabel>(window, QStringLiteral("picEdit")), Qt::Key_Right);
    // passKeyOn reports false when the key is not used.
    QVERIFY(!window.passKeyOn(Qt::Key_Down, {}));
    QVERIFY(document->calendar() == before);
    QVERIFY(!QFile::exists(file));
}

void tst_DesignerWindow::selectedObjectMovesInTheEditor()
{
    DesignerWindow &window = designer();
    document->edit()->picture.width = 100;
    QCOMPARE(leftmostMagenta(window.editorImage()), -1);
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(1);
    // The leftmost magenta column marks the selected picture's left edge.
    const int before = leftmostMagenta(window.editorImage());
    QVERIFY(before > 0);
    // The preview passes released keys on to the designer.
    emit loadedPreview().keyPassOn(Qt::Key_Right, Qt::ControlModifier);
    // 16 mm plus one Ctrl step of 20 mm.
    QCOMPARE(document->calendar().picture.left, 36.0f);
    // 20 mm on a 210 mm page shown 283 pixels wide.
    const int moved = leftmostMagenta(window.editorImage()) - before;
    QVERIFY2(qAbs(moved - 27) <= 1, qPrintable(QString::number(moved)));
    // The preview page is at 96 pixels per inch: 36 mm is 136.06 pixels, rounded to 136, and one
    // pixel further lies inside the picture. Row 200 is about 53 mm down, within its height.
    QCOMPARE(loadedPreview().pageImage().pixel(qRound(36 * 96 / 25.4) + 1, 200), Magenta);
}

void tst_DesignerWindow::previewScrollsToTheSelection()
{
    DesignerWindow &window = designer();
    child<QPushButton>(window, QStringLiteral("btnPreview"))->click();
    QVERIFY(loadedPreview().isVisible());
    // Smaller than the page, so the scroll bars are enabled.
    loadedPreview().resize(twips(4000), twips(3000));
    // Lets the resize take effect before the bars are read.
    QCoreApplication::processEvents();
    auto *vertical = loadedPreview().findChild<QScrollBar *>(QStringLiteral("VScroll"));
    QVERIFY(vertical->isEnabled());
    // Scrolled to the bottom first, so a scroll back to the top is a change.
    vertical->setValue(vertical->maximum());
    document->edit()->picture.left = 0;
    document->edit()->picture.top = 0;
    // Selecting the picture at (0, 0) mm brings both bars to 0.
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(1);
    QCOMPARE(vertical->value(), 0);
    QCOMPARE(loadedPreview().findChild<QScrollBar *>(QStringLiteral("HScroll"))->value(), 0);
    // The grid lower down: 2 mm above its top, within the bar's range.
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(2);
    // The bar counts millimetres. Grid top 148.5 gives qRound(146.5) = 147, unless the bar's
    // maximum is lower.
    QCOMPARE(vertical->value(),
             std::min(qRound(document->calendar().grid.top - 2), vertical->maximum()));
    QVERIFY(vertical->value() > 0);
}

void tst_DesignerWindow::updateFromValueStoresTheCoordinate_data()
{
    QTest::addColumn<int>("objID");
    QTest::addColumn<int>("which");
    QTest::addColumn<QList<float>>("expected"); // Left, Top, Width, Height
    // which 0 to 3 picks left, width, top and height in that order, unlike the area columns; 4
    // matches none and changes nothing.
    QTest::addRow("picture left") << 1 << 0 << QList<float>{42.5f, 16, 178, 127.5f};
    QTest::addRow("picture width") << 1 << 1 << QList<float>{16, 16, 42.5f, 127.5f};
    QTest::addRow("grid top") << 2 << 2 << QList<float>{16, 42.5f, 178, 132.5f};
    QTest::addRow("grid height") << 2 << 3 << QList<float>{16, 148.5f, 178, 42.5f};
    QTest::addRow("another which") << 2 << 4 << QList<float>{16, 148.5f, 178, 132.5f};
}

void tst_DesignerWindow::updateFromValueStoresTheCoordinate()
{
    QFETCH(int, objID);
    QFETCH(int, which);
    QFETCH(QList<float>, expected);
    DesignerWindow &window = designer();
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(objID);
    window.updateFromValue(Coordinate(which), 42.5f);
    const std::array<float, 4> now = areaOf(document->calendar(), objID);
    QCOMPARE((QList<float>{now[0], now[1], now[2], now[3]}), expected);
    const Calendar saved = savedDefinition();
    // Picture rows check the saved width and grid rows the saved height, whichever value was
    // changed.
    QCOMPARE(objID == 1 ? saved.picture.width : saved.grid.height,
             objID == 1 ? expected[2] : expected[3]);
}

void tst_DesignerWindow::fineTuneAppliesTypedValues()
{
    DesignerWindow &window = designer();
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(2);
    QString caption;
    QString left;
    // click() below opens the dialog modally and waits. The dialog is therefore worked from this
    // timer, which fires inside the dialog's event loop.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<FineTuneDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("txtCoord0"));
        left = box->text();
        box->setFocus();
        // The cursor sits at the end of "16"; backspace leaves "1", and typing 2 makes "12".
        box->setCursorPosition(int(box->text().size()));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, '2');
        // Continue closes the dialog, and the typed value is applied and saved.
        dialog->findChild<QPushButton *>(QStringLiteral("btnContinue"))->click();
    });
    child<QPushButton>(window, QStringLiteral("btnFineTune"))->click();
    QCOMPARE(caption, QStringLiteral("Fine tune date grid"));
    QCOMPARE(left, QStringLiteral("16"));
    QCOMPARE(document->calendar().grid.left, 12.0f);
    QCOMPARE(savedDefinition().grid.left, 12.0f);
}

void tst_DesignerWindow::styleButtonsOpenTheDialogs()
{
    DesignerWindow &window = designer();
    auto *tabs = child<QTabWidget>(window, QStringLiteral("OptsTab"));
    tabs->setCurrentIndex(2);
    QList<int> opened;
    // Buttons 0 and 4 open the text style dialog on the year title and the moon phases. findChild
    // finds the one dialog, which edits the text chosen last.
    for (int i : {0, 4}) {
        child<QPushButton>(window, QStringLiteral("btnSetStyle%1").arg(i))->click();
        opened.append(int(window.findChild<TextStyleDialog *>()->editedText()));
    }
    // No grid style dialog exists until its button is pressed.
    QVERIFY(!window.findChild<GridStyleDialog *>());
    child<QPushButton>(window, QStringLiteral("btnSetStyle5"))->click();
    QCOMPARE(opened, (QList<int>{int(GridText::Title), int(GridText::Moon)}));
    // Both text buttons used the same dialog.
    QCOMPARE(window.findChildren<TextStyleDialog *>().size(), 1);
    QVERIFY(window.findChild<GridStyleDialog *>()->isVisible());
    QVERIFY(window.findChild<TextStyleDialog *>()->isVisible());
    // Leaving the grid tab hides both dialogs.
    tabs->setCurrentIndex(1);
    QVERIFY(!window.findChild<GridStyleDialog *>()->isVisible());
    QVERIFY(!window.findChild<TextStyleDialog *>()->isVisible());
}

void tst_DesignerWindow::everySaveRedrawsTheEditor_data()
{
    QTest::addColumn<QString>("styleButton"); // empty: the document is saved from outside
    QTest::addColumn<QString>("control");
    QTest::addRow("grid style: horizontal lines hidden")
        << QStringLiteral("btnSetStyle5") << QStringLiteral("chkObjHide1");
    QTest::addRow("text style: title top left")
        << QStringLiteral("btnSetStyle0") << QStringLiteral("optPos0");
    QTest::addRow("another window's save") << QString() << QString();
}

// The dialogs and other windows only edit and save the calendar; the designer redraws from
// the document's signal.
void tst_DesignerWindow::everySaveRedrawsTheEditor()
{
    QFETCH(QString, styleButton);
    QFETCH(QString, control);
    DesignerWindow &window = designer();
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(2);
    if (!styleButton.isEmpty())
        child<QPushButton>(window, styleButton)->click();
    const QImage before = window.editorImage();
    // copy() keeps its own pixels, so a later repaint of the preview can't change this image.
    const QImage previewBefore = loadedPreview().pageImage().copy();
    if (control.isEmpty()) {
        // No designer control is used: the edit and the save go straight to the document.
        document->edit()->grid.left = 30;
        QVERIFY(document->save().ok());
    } else {
        QDialog *dialog = styleButton == QLatin1String("btnSetStyle5")
                              ? qobject_cast<QDialog *>(window.findChild<GridStyleDialog *>())
                              : qobject_cast<QDialog *>(window.findChild<TextStyleDialog *>());
        // One click in the dialog stores the change and saves it.
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(control), Qt::LeftButton);
    }
    // The editor and the loaded preview page must both have been redrawn.
    QVERIFY(window.editorImage() != before);
    QVERIFY(loadedPreview().pageImage() != previewBefore);
    QVERIFY(savedDefinition().grid == document->calendar().grid);
    QCOMPARE(savedDefinition().header.stageReached, Stage::PaperChosen);
}

void tst_DesignerWindow::styleButtonsShowTheRealDialogs()
{
    DesignerWindow &window = designer();
    auto *tabs = child<QTabWidget>(window, QStringLiteral("OptsTab"));
    tabs->setCurrentIndex(2);
    // On the grid tab the grid is marked in magenta.
    QVERIFY(leftmostMagenta(window.editorImage()) >= 0);
    child<QPushButton>(window, QStringLiteral("btnSetStyle0"))->click();
    auto *textStyle = window.findChild<TextStyleDialog *>();
    QVERIFY(textStyle);
    QVERIFY(textStyle->isVisible());
    child<QPushButton>(window, QStringLiteral("btnSetStyle5"))->click();
    auto *gridStyle = window.findChild<GridStyleDialog *>();
    QVERIFY(gridStyle);
    QVERIFY(gridStyle->isVisible());
    // The grid style dialog shows the grid without its selection mark; a language chosen
    // there lays the month out anew.
    QCOMPARE(leftmostMagenta(window.editorImage()), -1);
    auto *language = gridStyle->findChild<QComboBox *>(QStringLiteral("selLang"));
    // setCurrentIndex doesn't emit activated, which is sent only for a user's choice, so the test
    // emits it as a choice would.
    language->setCurrentIndex(4);
    emit language->activated(4);
    QCOMPARE(window.monthLayout().title, QStringLiteral("Dezember 2026"));
    // Leaving the style tab closes both.
    tabs->setCurrentIndex(1);
    QVERIFY(!textStyle->isVisible());
    QVERIFY(!gridStyle->isVisible());
}

void tst_DesignerWindow::gridChoicesShowAtOnce_data()
{
    QTest::addColumn<QString>("control"); // in the grid style dialog
    QTest::addColumn<int>("index");       // chosen in that list; -1: a switch, clicked
    QTest::addColumn<int>("firstDay");    // of the designer's weeks, Monday 1 to Sunday 7
    QTest::addColumn<int>("holidays");    // days marked in its month (December 2026)
    QTest::addColumn<bool>("moves");      // whether the 1st of the month leaves its cell
    QTest::addRow("week from Sunday") << "selWeekStart" << 1 << 7 << 0 << true;
    QTest::addRow("week from Saturday") << "selWeekStart" << 2 << 6 << 0 << true;
    QTest::addRow("weekends marked") << "chkWeekends" << -1 << 1 << 8 << false;
    QTest::addRow("public holidays") << "selRegion" << 3 << 1 << 1 << false;
}

// What the grid style dialog chooses for the month's layout shows at once in the designer and
// in the open full-size preview, without reopening either.
void tst_DesignerWindow::gridChoicesShowAtOnce()
{
    QFETCH(QString, control);
    QFETCH(int, index);
    QFETCH(int, firstDay);
    QFETCH(int, holidays);
    QFETCH(bool, moves);
    // Default choices, so the week starts on Monday (weekdays[1] is 1) before the dialog changes
    // it.
    document->edit()->grid.choices = GridChoices{};
    DesignerWindow &window = designer();
    QCOMPARE(window.monthLayout().weekdays[1], 1);
    child<QPushButton>(window, QStringLiteral("btnPreview"))->click();
    PreviewWindow &preview = loadedPreview();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QWidget *page = preview.findChild<QWidget *>(QStringLiteral("picPreview"));
    page->grab(); // paints
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(2);
    child<QPushButton>(window, QStringLiteral("btnSetStyle5"))->click();
    auto *dialog = window.findChild<GridStyleDialog *>();
    QVERIFY(dialog);

    // The cell of the month's first day (mm on the page), in the first week's row.
    const DateGridObject &grid = document->calendar().grid;
    // Row 2 is the first week's row, and the column holding "1" is found there. For example,
    // Tuesday 1 December is column 2 with weeks from Monday. The search stops at column 7.
    int column = 1;
    while (column < 7 && window.monthLayout().cell(2, column).cellText != QLatin1String("1"))
        ++column;
    // Six week rows, plus a title row and a day-name row when shown. With both shown there are 8
    // rows, and the first week starts two rows down.
    const int rows = 6 + (grid.yearTitle.shown ? 1 : 0) + (grid.dayNames.shown ? 1 : 0);
    const double rowHeight = grid.height / double(rows);
    const QRectF cellMm(grid.left + (column - 1) * grid.width / 7.0,
                        grid.top + (rows - 6) * rowHeight, grid.width / 7.0, rowHeight);
    const auto editorCell = [&window, cellMm] {
        const QRect cell
            = QRectF(window.editorPoint(cellMm.topLeft()), window.editorPoint(cellMm.bottomRight()))
                  .toAlignedRect();
        // One pixel in from each side keeps the cell's grid lines out of the copy.
        return window.editorImage().copy(cell.adjusted(1, 1, -1, -1));
    };
    const auto previewCell = [&preview, page, cellMm] {
        page->grab();
        // Preview pixels per page millimetre, used to find the same cell on the shown page.
        const double scale = preview.shownPage().width() / double(preview.pageSizeMm().width());
        const QRectF cell(cellMm.topLeft() * scale, cellMm.size() * scale);
        return preview.shownPage().copy(cell.toAlignedRect().adjusted(1, 1, -1, -1));
    };
    const QImage editorBefore = window.editorImage();
    const QImage previewBefore = preview.shownPage();
    const QImage editorCellBefore = editorCell();
    const QImage previewCellBefore = previewCell();
    // A switch is clicked. For a list, the index is set and activated emitted by hand, since
    // setCurrentIndex alone doesn't emit it.
    if (index < 0) {
        QTest::mouseClick(dialog->findChild<QCheckBox *>(control), Qt::LeftButton);
    } else {
        auto *list = dialog->findChild<QComboBox *>(control);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    QCOMPARE(window.monthLayout().weekdays[1], firstDay);
    int marked = 0;
    // Rows 2 to 7 are the six week rows. December 2026 has 8 weekend days: Saturdays 5, 12, 19 and
    // 26 and Sundays 6, 13, 20 and 27.
    for (int row = 2; row <= 7; ++row)
        for (int column = 1; column <= 7; ++column)
            marked += window.monthLayout().cell(row, column).isHoliday ? 1 : 0;
    QCOMPARE(marked, holidays);
    QVERIFY(window.editorImage() != editorBefore);
    // Repaints the preview page before it is compared.
    page->grab();
    QVERIFY(preview.shownPage() != previewBefore);
    // The cell of the 1st changes only when a new first weekday moves it to another column.
    QCOMPARE(editorCell() != editorCellBefore, moves);
    QCOMPARE(previewCell() != previewCellBefore, moves);
}

void tst_DesignerWindow::dialogsOpenBesideTheEditor_data()
{
    QTest::addColumn<QString>("button");

    QTest::addRow("text style") << QStringLiteral("btnSetStyle1");
    QTest::addRow("grid style") << QStringLiteral("btnSetStyle5");
    QTest::addRow("fine-tune") << QStringLiteral("btnFineTune");
}

// Each dialog leaves the editor in sight, wholly on the screen.
void tst_DesignerWindow::dialogsOpenBesideTheEditor()
{
    QFETCH(QString, button);
    DesignerWindow &window = designer();
    // The test screen is 800 pixels wide: only from its left edge has the designer room beside.
    window.move(window.screen()->availableGeometry().topLeft());
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(2);
    QRect frame;
    // Fine-tune opens modally, so its frame is read from this timer before the dialog is accepted.
    // The style dialogs stay open after the click and are read below.
    QTimer::singleShot(0, this, [&frame] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            frame = modal->frameGeometry();
            qobject_cast<QDialog *>(modal)->accept();
        }
    });
    child<QPushButton>(window, button)->click();
    for (QWidget *dialog : {qobject_cast<QWidget *>(window.findChild<TextStyleDialog *>()),
                            qobject_cast<QWidget *>(window.findChild<GridStyleDialog *>())})
        if (dialog && dialog->isVisible())
            frame = dialog->frameGeometry();
    // Some dialog was found and measured.
    QVERIFY(frame.isValid());
    const QWidget *editor = child<QWidget>(window, QStringLiteral("picEdit"));
    // The editor's rectangle in screen coordinates, for comparison with the dialog's frame.
    const QRect editorArea(editor->mapToGlobal(QPoint(0, 0)), editor->size());
    QVERIFY(!frame.intersects(editorArea));
    QVERIFY(window.screen()->availableGeometry().contains(frame));
}

void tst_DesignerWindow::continueGoesToStepFour()
{
    DesignerWindow &window = designer();
    child<QTabWidget>(window, QStringLiteral("OptsTab"))->setCurrentIndex(2);
    child<QPushButton>(window, QStringLiteral("btnSetStyle0"))->click();
    // The text style dialog and the preview are open when Continue is pressed, so the test can
    // check that both get hidden.
    child<QPushButton>(window, QStringLiteral("btnPreview"))->click();
    child<QPushButton>(window, QStringLiteral("btnContinue"))->click();
    QVERIFY(!window.isVisible());
    QVERIFY(testWindows().previewLoaded());
    QVERIFY(!loadedPreview().isVisible());
    QVERIFY(!window.findChild<TextStyleDialog *>()->isVisible());
    // Continue saves the Designed stage and opens only the Association window, with no message
    // shown.
    QCOMPARE(savedDefinition().header.stageReached, Stage::Designed);
    QCOMPARE(windows->opened, QList<WindowRole>{WindowRole::Association});
    QVERIFY(messages->shown.isEmpty());
}

void tst_DesignerWindow::closeBoxAsksBeforeAbandoning_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<MessageReply>("reply");
    QTest::addRow("close box, yes") << false << MessageReply::Yes;
    QTest::addRow("close box, no") << false << MessageReply::No;
    QTest::addRow("escape, yes") << true << MessageReply::Yes;
}

void tst_DesignerWindow::closeBoxAsksBeforeAbandoning()
{
    QFETCH(bool, escape);
    QFETCH(MessageReply, reply);
    DesignerWindow &window = designer();
    // The reply is queued before closing, ready for the confirmation checked below.
    messages->replies.enqueue(reply);
    if (escape)
        QTest::keyClick(&window, Qt::Key_Escape);
    else
        window.close();
    QCOMPARE(messages->texts(),
             QStringList{QStringLiteral("Are you sure you wish to abandon making your calendar?"
                                        "\r\n(you can re-open it to pick up where you left off)")});
    // Yes hides the designer and opens the Activity window, while No keeps it open and opens
    // nothing. Either way the saved stage stays PaperChosen.
    const bool abandoned = reply == MessageReply::Yes;
    QCOMPARE(window.isVisible(), !abandoned);
    QCOMPARE(windows->opened,
             abandoned ? QList<WindowRole>{WindowRole::Activity} : QList<WindowRole>{});
    QCOMPARE(savedDefinition().header.stageReached, Stage::PaperChosen);
}

QTEST_MAIN(tst_DesignerWindow)
#include "tst_DesignerWindow.moc"

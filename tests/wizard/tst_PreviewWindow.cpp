/*
 * Tests the preview window that shows a calendar page. The tests cover loading it for a page size
 * in millimetres, how its scroll bars and the page picture follow the window's size, the limits on
 * the window's size and place on the screen, hiding on close, passing keys on, help, drawing at
 * the shown size and pixel ratio, scrolling to a point, and the Fit switch with its stored
 * setting. Each test loads the preview through testWindows(). Cleanup unloads it, runs deferred
 * deletes and turns Fit off, so every test starts with no preview and Fit off. Controls are found
 * by object name, so the names used here must match the window's.
 */
#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/languages.h"
#include "platform/helptopics.h"
#include "platform/settings.h"
#include "platform/support.h"
#include "tests/support/gridfixture.h"
#include "tests/support/pagelines.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testwindows.h"
#include "widgets/windowlayout.h"
#include "wizard/previewwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Colour of the box drawn on the page in the close test.
const QColor Red(Qt::red);

// The page size the preview takes when it loads, and the preview loaded for it.
PreviewWindow &loadFor(float width, float height)
{
    // Cleanup unloads this window after each test, so the reference must not be kept into another
    // test.
    return testWindows().preview(QSizeF(width, height));
}

// Gives null if no scroll bar has this name; callers dereference it at once, so HScroll and
// VScroll must stay the window's names.
QScrollBar *bar(PreviewWindow &window, const char *name)
{
    return window.findChild<QScrollBar *>(QLatin1String(name));
}

// The page picture inside the viewport.
QWidget *picture(PreviewWindow &window)
{
    return window.findChild<QWidget *>(QStringLiteral("picPreview"));
}

// The white image has the same size and format, so the comparison comes down to pixels alone.
bool allWhite(const QImage &image)
{
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    return image == white;
}

// Resizes a shown window and lets the resulting events run.
void resizeTo(QWidget &window, QSize size)
{
    window.resize(size);
    // Without this, the layout would not have run yet and the bars and picture would still have
    // their old geometry when checked.
    QCoreApplication::processEvents();
}
} // namespace

// QtTest runs each private slot as a test, calls initTestCase once first and calls cleanup after
// every test.
class tst_PreviewWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void loadTakesThePage_data();
    void loadTakesThePage();
    void scrollBarsFollowTheWindow_data();
    void scrollBarsFollowTheWindow();
    void windowSizeIsLimited_data();
    void windowSizeIsLimited();
    void closeBoxHidesAndKeepsPictureAndPosition();
    void keyReleaseIsPassedOnOnce();
    void showHelpOpensTopicOrContents_data();
    void showHelpOpensTopicOrContents();
    void pageIsDrawnAtTheShownSize_data();
    void pageIsDrawnAtTheShownSize();
    void windowFitsTheScreen();
    void scrollToShowsThePoint_data();
    void scrollToShowsThePoint();
    void fitIsLabelledAndKept();

private:
    // The Fit setting goes to a folder of the test's own.
    TemporaryHome home;
};

void tst_PreviewWindow::initTestCase()
{
    initLanguages();
}

void tst_PreviewWindow::cleanup()
{
    // Turns Fit off again because fitIsLabelledAndKept turns it on, and the next preview reads the
    // stored setting when it loads.
    saveSetting(PreviewWindow::FitSetting, false);
    testWindows().unloadPreview();
    // Unloading leaves a deferred delete, and no event loop runs between tests, so the old window
    // is deleted here rather than left into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_PreviewWindow::loadTakesThePage_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QSize>("mm");
    QTest::addColumn<QSize>("twips");
    QTest::addColumn<QSize>("pixels");
    // Twips come from the whole millimetres: 210 mm × 1440 / 25.4 ≈ 11905.5, which rounds to
    // 11906.
    QTest::addRow("A4 portrait") << 210.f << 297.f << QSize(210, 297) << QSize(11906, 16838)
                                 << QSize(794, 1123);
    // Pixels come from the unrounded 148.5 mm at 96 per inch (≈ 561.3, so 561), while the
    // whole-millimetre size rounds to 149 and gives 8447 twips.
    QTest::addRow("A5 landscape") << 210.f << 148.5f << QSize(210, 149) << QSize(11906, 8447)
                                  << QSize(794, 561);
}

void tst_PreviewWindow::loadTakesThePage()
{
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QSize, mm);
    QFETCH(QSize, twips);
    QFETCH(QSize, pixels);
    // Holds only because the previous test's cleanup unloaded its preview.
    QVERIFY(!testWindows().previewLoaded());
    PreviewWindow &window = loadFor(width, height);
    QVERIFY(testWindows().previewLoaded());
    QCOMPARE(&loadedPreview(), &window);
    // Loading makes the window but does not show it.
    QVERIFY(!window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Ombrel: Design preview"));
    QCOMPARE(window.pageSizeMm(), mm);
    const QSize pageMm = window.pageSizeMm();
    QCOMPARE(QSize(twipsOfMm(pageMm.width()), twipsOfMm(pageMm.height())), twips);
    QCOMPARE(window.pageImage().size(), pixels);
    QCOMPARE(picture(window)->size(), pixels);
    QVERIFY(allWhite(window.pageImage()));
    // The buffer picture starts empty and its widget hidden.
    QVERIFY(window.bufferPicture().isNull());
    QVERIFY(!window.findChild<QWidget *>(QStringLiteral("picBuffer"))->isVisible());
}

void tst_PreviewWindow::scrollBarsFollowTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("horizontal");
    QTest::addColumn<QRect>("vertical");
    // maximum, small change, large change; empty while the bar is disabled
    QTest::addColumn<QList<int>>("horizontalValues");
    QTest::addColumn<QList<int>>("verticalValues");
    // The window is held to its largest size, so the view is 568 × 820 and both bars are placed
    // but disabled.
    QTest::addRow("window larger than the page")
        << QSize(2000, 2000) << QRect(0, 820, 568, 19) << QRect(568, 0, 19, 820) << QList<int>()
        << QList<int>();
    // The Fit switch's strip, 26 pixels, lies below the horizontal bar.
    QTest::addRow("smaller both ways")
        << QSize(400, 300) << QRect(0, 255, 381, 19) << QRect(381, 0, 19, 255)
        << QList<int>{48, 26, 106} << QList<int>{143, 18, 72};
    // A width of 587 leaves 568 beside the 19-pixel vertical bar, which is room for the 561-pixel
    // page, so only the vertical bar works.
    QTest::addRow("wide enough, too low")
        << QSize(587, 300) << QRect(0, 255, 568, 19) << QRect(568, 0, 19, 255) << QList<int>()
        << QList<int>{143, 18, 72};
}

void tst_PreviewWindow::scrollBarsFollowTheWindow()
{
    QFETCH(QSize, size);
    QFETCH(QRect, horizontal);
    QFETCH(QRect, vertical);
    QFETCH(QList<int>, horizontalValues);
    QFETCH(QList<int>, verticalValues);
    PreviewWindow &window = loadFor(148.5, 210);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    resizeTo(window, size);

    const std::pair<QScrollBar *, QList<int>> bars[]
        = {{bar(window, "HScroll"), horizontalValues}, {bar(window, "VScroll"), verticalValues}};
    for (const auto &[bar, values] : bars) {
        // A bar is enabled exactly when its row gives values.
        QCOMPARE(bar->isEnabled(), !values.isEmpty());
        if (!values.isEmpty())
            QCOMPARE(QList<int>({bar->maximum(), bar->singleStep(), bar->pageStep()}), values);
    }
    QCOMPARE(bar(window, "HScroll")->geometry(), horizontal);
    QCOMPARE(bar(window, "VScroll")->geometry(), vertical);
    // The view, picWrapper, fills what the two bars leave at the top left.
    QCOMPARE(window.findChild<QWidget *>(QStringLiteral("picWrapper"))->geometry(),
             QRect(0, 0, horizontal.width(), vertical.height()));
}

void tst_PreviewWindow::windowSizeIsLimited_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("maximise");
    QTest::addColumn<QSize>("expected"); // outer size
    // The outer size is limited in twips; twips() turns them into pixels.
    QTest::addRow("dragged too small")
        << QSize(100, 100) << false << QSize(twips(4000), twips(3000));
    // The page with room for the frame, the scroll bars and the Fit switch's strip (390).
    QTest::addRow("dragged larger than the page")
        << QSize(2000, 2000) << false << QSize(twips(8447 + 420), twips(11906 + 740 + 390));
    // Maximising gives the same largest size, and the window is not left maximised.
    QTest::addRow("maximised") << QSize() << true
                               << QSize(twips(8447 + 420), twips(11906 + 740 + 390));
}

void tst_PreviewWindow::windowSizeIsLimited()
{
    QFETCH(QSize, size);
    QFETCH(bool, maximise);
    QFETCH(QSize, expected);
    PreviewWindow &window = loadFor(148.5, 210);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (maximise) {
        window.showMaximized();
        QCoreApplication::processEvents();
    } else {
        resizeTo(window, size);
    }
    // QTRY waits because the platform may apply the new geometry a moment later.
    QTRY_COMPARE(window.frameGeometry().size(), expected);
    QVERIFY(!window.isMaximized());
    const QRect screen = window.screen()->availableGeometry();
    // The window either ends above the screen's bottom or, when taller than the screen, starts at
    // its top.
    QVERIFY(window.frameGeometry().bottom() <= screen.bottom()
            || window.frameGeometry().top() == screen.top());
}

void tst_PreviewWindow::closeBoxHidesAndKeepsPictureAndPosition()
{
    PreviewWindow &window = loadFor(148.5, 210);
    window.page().setFillStyle(DrawingTarget::FillSolid);
    window.page().filledBox(10, 10, 20, 20, Red);
    // Redraws the page image from the page's drawing so the box shows in the picture.
    window.refreshPage();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    resizeTo(window, QSize(400, 300));
    bar(window, "HScroll")->setValue(20);
    bar(window, "VScroll")->setValue(50);
    // 20 mm × 96 / 25.4 ≈ 75.6 gives 76, and 50 mm ≈ 189.0 gives 189.
    QCOMPARE(picture(window)->pos(), QPoint(-76, -189));

    // Closing is refused: the window hides and stays the loaded preview.
    QVERIFY(!window.close());
    QVERIFY(!window.isVisible());
    QCOMPARE(&loadedPreview(), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(picture(window)->pos(), QPoint(-76, -189));
    // Pixel (57, 57) lies inside the red box, both in the page image and in what the picture
    // paints after showing again.
    QCOMPARE(window.pageImage().pixelColor(57, 57), QColor(Qt::red));
    QCOMPARE(picture(window)->grab().toImage().pixelColor(57, 57), QColor(Qt::red));

    // Once the page fits, the old position would hide part of it with no bar to scroll back.
    resizeTo(window, QSize(2000, 2000));
    QCOMPARE(picture(window)->pos(), QPoint(0, 0));
    resizeTo(window, QSize(400, 300));
    // Shrinking again brings back the kept scroll position.
    QCOMPARE(picture(window)->pos(), QPoint(-76, -189));
}

void tst_PreviewWindow::keyReleaseIsPassedOnOnce()
{
    PreviewWindow &window = loadFor(210, 297);
    // Records each keyPassOn signal with its key and modifiers as arguments.
    QSignalSpy passed(&window, &PreviewWindow::keyPassOn);
    // Holding a key down repeats press and release; only the real release counts.
    for (bool repeated : {true, true, false}) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Left, Qt::ShiftModifier, QString(), repeated);
            // Keys go to the page picture, where the preview takes them.
            QCoreApplication::sendEvent(picture(window), &key);
        }
    }
    QCOMPARE(passed.size(), 1);
    QCOMPARE(passed.first().at(0).toInt(), int(Qt::Key_Left));
    QCOMPARE(passed.first().at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
}

void tst_PreviewWindow::showHelpOpensTopicOrContents_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<int>("topic");
    // Any negative context opens the contents, 0 is a topic like any other, and 204 is taken to
    // the Naming topic.
    QTest::addRow("contents") << -1 << HelpTopic::Contents;
    QTest::addRow("any negative number") << -7 << HelpTopic::Contents;
    QTest::addRow("topic 0") << 0 << 0;
    QTest::addRow("step one") << 204 << HelpTopic::Naming;
}

void tst_PreviewWindow::showHelpOpensTopicOrContents()
{
    QFETCH(int, context);
    QFETCH(int, topic);
    QList<int> shown;
    // Replaces the help viewer so each topic asked for is recorded rather than shown.
    installHelpViewer([&shown](int topic) { shown.append(topic); });
    loadFor(210, 297).showHelpTopic(context);
    // Clears the viewer again before `shown`, which the lambda captures, goes out of scope.
    installHelpViewer({});
    QCOMPARE(shown, QList<int>{topic});
}

void tst_PreviewWindow::pageIsDrawnAtTheShownSize_data()
{
    QTest::addColumn<bool>("fitted");
    QTest::addRow("full size") << false;
    QTest::addRow("fitted to the window") << true;
}

// The page's drawing is repeated at the size it is shown at and the screen's pixel ratio, so
// every grid line is where the page has it (run at 1x and, as tst_PreviewWindow.2x, at 2x).
void tst_PreviewWindow::pageIsDrawnAtTheShownSize()
{
    QFETCH(bool, fitted);
    Calendar calendar;
    calendar.grid = Fixture::placedGrid({10, 20, 120, 90});
    calendar.grid.year = 2027;
    colourGridLines(calendar.grid);
    const MonthLayout month = layOutMonth(calendar, QDate(2027, 3, 1));
    PreviewWindow &window = loadFor(148.5, 210);
    // The window keeps this drawing and runs it again at whatever size the page is shown at.
    window.setPageDrawing([&](DrawingTarget &page) { drawGrid(calendar, month, page); });
    window.setFitToWindow(fitted);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    resizeTo(window, QSize(400, 300));
    // Grabbing forces a paint, so shownPage holds the drawing at the current size.
    picture(window)->grab(); // paints

    // The 2x runs set QT_SCALE_FACTOR, and the default of 1 covers the 1x runs.
    const double ratio = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    const QImage &shown = window.shownPage();
    QCOMPARE(shown.devicePixelRatio(), ratio);
    // The shown image is in device pixels: the picture's logical width × ratio, rounded.
    QCOMPARE(shown.width(), qRound(picture(window)->width() * ratio));
    // Its height follows the page's proportions in millimetres, the view's whole pixels.
    QVERIFY(qAbs(shown.height() - picture(window)->height() * ratio) <= 2);
    const QSize wrapper = window.findChild<QWidget *>(QStringLiteral("picWrapper"))->size();
    // Fitted, the whole page is in sight and nothing scrolls.
    QCOMPARE(wrapper.expandedTo(picture(window)->size()) == wrapper, fitted);
    QCOMPARE(bar(window, "VScroll")->isEnabled(), !fitted);
    // The scale is device pixels per millimetre, the image width over the page's 148.5 mm.
    const PageInImage page{shown, {}, shown.width() / 148.5};
    const QStringList missing = page.missingGridLines(calendar.grid);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

// On a screen lower than the page (tst_PreviewWindow.small: 1280 x 800, at 1x and 2x; .1024x768
// and .1920x1080) the window, frame included, stays within the screen's available area with its
// scroll bars and Fit switch, and its bar scrolls to the bottom of the page. Under a window
// manager (QT_QPA_PLATFORM=xcb) the frame is the manager's title bar and borders.
void tst_PreviewWindow::windowFitsTheScreen()
{
    // The preview opens from a step's window already on the screen, framed.
    QWidget step;
    step.resize(300, 200);
    step.show();
    QVERIFY(QTest::qWaitForWindowExposed(&step));
    // Under xcb this waits until the window manager has framed the step window, so the preview
    // opens beside a framed window.
    QTRY_VERIFY(QGuiApplication::platformName() != QLatin1String("xcb")
                || step.frameGeometry() != step.geometry());
    PreviewWindow &window = loadFor(210, 297);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    // The test only means something on a screen lower than an A4 page at 16838 twips.
    QVERIFY(available.height() < twips(16838));
    const auto inSight = [&window, available](const char *where) {
        // The window manager may frame the window a moment after it shows.
        QTRY_VERIFY2(available.contains(window.frameGeometry()),
                     qPrintable(QStringLiteral("%1: frame %2,%3 %4x%5 in %6x%7")
                                    .arg(QLatin1String(where))
                                    .arg(window.frameGeometry().x())
                                    .arg(window.frameGeometry().y())
                                    .arg(window.frameGeometry().width())
                                    .arg(window.frameGeometry().height())
                                    .arg(available.width())
                                    .arg(available.height())));
        for (const char *name : {"HScroll", "VScroll", "btnFit"}) {
            const QWidget *control = window.findChild<QWidget *>(QLatin1String(name));
            // The control's rectangle in screen coordinates, for comparison with the available
            // area.
            const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
            QVERIFY2(available.contains(global), name);
        }
    };
    inSight("shown");
    resizeTo(window, QSize(2000, 2000));
    inSight("resized");
    QScrollBar *vertical = bar(window, "VScroll");
    QVERIFY(vertical->isEnabled());
    // Scrolls to the bottom of the page.
    vertical->setValue(vertical->maximum());
    const QWidget *wrapper = window.findChild<QWidget *>(QStringLiteral("picWrapper"));
    // The page's bottom edge at the view's, within the half millimetre the bar rounds to.
    const int bottom = picture(window)->geometry().bottom();
    // geometry().bottom() is top + height − 1, and bar values are whole millimetres, so a
    // difference of up to 2 pixels is allowed.
    QVERIFY2(qAbs(bottom - wrapper->height()) <= 2,
             qPrintable(QStringLiteral("%1 in %2").arg(bottom).arg(wrapper->height())));
}

void tst_PreviewWindow::scrollToShowsThePoint_data()
{
    QTest::addColumn<QPointF>("topLeft"); // mm
    QTest::addColumn<QPoint>("scrolled"); // the bars' values, mm
    // Bar values are whole millimetres: 30.4 rounds to 30 and 120.6 to 121.
    QTest::addRow("inside the range") << QPointF(30.4, 120.6) << QPoint(30, 121);
    QTest::addRow("the page's corner") << QPointF(0, 0) << QPoint(0, 0);
    QTest::addRow("left of and above the page") << QPointF(-2, -2) << QPoint(0, 0);
    // −1 stands for the bar's maximum, read once the window is laid out.
    QTest::addRow("beyond the range: as far as the bars go") << QPointF(500, 500) << QPoint(-1, -1);
}

// The designer shows its selection with scrollTo and gives the page the keys with focusPage.
void tst_PreviewWindow::scrollToShowsThePoint()
{
    QFETCH(QPointF, topLeft);
    QFETCH(QPoint, scrolled);
    PreviewWindow &window = loadFor(210, 297);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The smallest allowed size leaves an A4 page too large both ways, so both bars work.
    resizeTo(window, QSize(twips(4000), twips(3000)));
    QScrollBar *horizontal = bar(window, "HScroll");
    QScrollBar *vertical = bar(window, "VScroll");
    QVERIFY(horizontal->isEnabled() && vertical->isEnabled());
    const QPoint expected(scrolled.x() < 0 ? horizontal->maximum() : scrolled.x(),
                          scrolled.y() < 0 ? vertical->maximum() : scrolled.y());
    window.scrollTo(topLeft);
    QCOMPARE(QPoint(horizontal->value(), vertical->value()), expected);
    QCOMPARE(picture(window)->pos(),
             -QPoint(qRound(expected.x() * 96 / 25.4), qRound(expected.y() * 96 / 25.4)));

    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus is cleared first so the check proves that focusPage moves it.
    picture(window)->clearFocus();
    QVERIFY(QApplication::focusWidget() != picture(window));
    window.focusPage();
    QCOMPARE(QApplication::focusWidget(), picture(window));
}

QTEST_MAIN(tst_PreviewWindow)
#include "tst_PreviewWindow.moc"

// Fit is a switch that says what it does, clicked like one, and a later preview (a later run)
// starts as it was left.
void tst_PreviewWindow::fitIsLabelledAndKept()
{
    {
        // The block ends the use of `window` before it is unloaded below.
        PreviewWindow &window = loadFor(210, 297);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        resizeTo(window, QSize(400, 300));
        auto *fit = window.findChild<QCheckBox *>(QStringLiteral("btnFit"));
        QVERIFY(fit);
        QCOMPARE(fit->text(), QStringLiteral("Fit the whole page in the window"));
        QVERIFY(!fit->isChecked());
        // The switch is at least as wide as its whole label asks for.
        QVERIFY(fit->width() >= fit->sizeHint().width());
        QVERIFY(window.rect().contains(fit->geometry()));
        QVERIFY(bar(window, "VScroll")->isEnabled());
        // Clicks near the left edge at mid height, as a user would click the box.
        QTest::mouseClick(fit, Qt::LeftButton, {}, QPoint(8, fit->height() / 2));
        QVERIFY(window.fitsToWindow());
        QVERIFY(!bar(window, "VScroll")->isEnabled());
        const QWidget *wrapper = window.findChild<QWidget *>(QStringLiteral("picWrapper"));
        QVERIFY(wrapper->rect().contains(picture(window)->geometry()));
    }
    testWindows().unloadPreview();
    // Unloads and deletes as cleanup does, so the next load makes a new window that reads the
    // stored setting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    PreviewWindow &next = loadFor(210, 297);
    QVERIFY(next.fitsToWindow());
    QVERIFY(next.findChild<QCheckBox *>(QStringLiteral("btnFit"))->isChecked());
    next.setFitToWindow(false);
    // Turning Fit off stores the setting at once.
    QCOMPARE(loadSetting(PreviewWindow::FitSetting).toBool(), false);
}

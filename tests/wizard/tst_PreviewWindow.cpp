#include "platform/helptopics.h"
#include "platform/support.h"
#include "shell/homewindow.h"
#include "widgets/windowlayout.h"
#include "engine/drawingtarget.h"
#include "store/caldef.h"
#include "tests/support/testenvironment.h"
#include "wizard/previewwindow.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {
const qint32 Red = 0x0000FF;

// The page size the preview takes when it loads, and the preview loaded for it.
PreviewWindow &LoadFor(float width, float height)
{
    CurrentPage().PageWidth = width;
    CurrentPage().PageHeight = height;
    return Preview();
}

QScrollBar *Bar(PreviewWindow &window, const char *name)
{
    return window.findChild<QScrollBar *>(QLatin1String(name));
}

// The page picture inside the viewport.
QWidget *Picture(PreviewWindow &window)
{
    return window.findChild<QWidget *>(QStringLiteral("picPreview"));
}

bool AllWhite(const QImage &image)
{
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    return image == white;
}

// Resizes a shown window and lets the resulting events run.
void ResizeTo(QWidget &window, QSize size)
{
    window.resize(size);
    QCoreApplication::processEvents();
}
} // namespace

class tst_PreviewWindow : public QObject
{
    Q_OBJECT

private slots:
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
    void homeClearsAndClosesThePreview();
};

void tst_PreviewWindow::cleanup()
{
    UnloadPreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CurrentPage() = PageSetup{};
}

void tst_PreviewWindow::loadTakesThePage_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QSize>("mm");
    QTest::addColumn<QSize>("twips");
    QTest::addColumn<QSize>("pixels");
    QTest::addRow("A4 portrait") << 210.f << 297.f << QSize(210, 297) << QSize(11906, 16838)
                                 << QSize(794, 1123);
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
    QVERIFY(!PreviewLoaded());
    PreviewWindow &window = LoadFor(width, height);
    QVERIFY(PreviewLoaded());
    QCOMPARE(&Preview(), &window);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Ombrel: Design preview"));
    QCOMPARE(window.PageSizeMm(), mm);
    QCOMPARE(window.PageSizeTwips(), twips);
    QCOMPARE(window.PageImage().size(), pixels);
    QCOMPARE(Picture(window)->size(), pixels);
    QVERIFY(AllWhite(window.PageImage()));
    QVERIFY(window.BufferPicture().isNull());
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
    QTest::addRow("window larger than the page")
        << QSize(2000, 2000) << QRect(0, 820, 568, 19) << QRect(568, 0, 19, 820) << QList<int>()
        << QList<int>();
    QTest::addRow("smaller both ways")
        << QSize(400, 300) << QRect(0, 281, 381, 19) << QRect(381, 0, 19, 281)
        << QList<int>{48, 26, 106} << QList<int>{136, 20, 79};
    QTest::addRow("wide enough, too low")
        << QSize(587, 300) << QRect(0, 281, 568, 19) << QRect(568, 0, 19, 281) << QList<int>()
        << QList<int>{136, 20, 79};
}

void tst_PreviewWindow::scrollBarsFollowTheWindow()
{
    QFETCH(QSize, size);
    QFETCH(QRect, horizontal);
    QFETCH(QRect, vertical);
    QFETCH(QList<int>, horizontalValues);
    QFETCH(QList<int>, verticalValues);
    PreviewWindow &window = LoadFor(148.5, 210);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ResizeTo(window, size);

    const std::pair<QScrollBar *, QList<int>> bars[]
        = {{Bar(window, "HScroll"), horizontalValues}, {Bar(window, "VScroll"), verticalValues}};
    for (const auto &[bar, values] : bars) {
        QCOMPARE(bar->isEnabled(), !values.isEmpty());
        if (!values.isEmpty())
            QCOMPARE(QList<int>({bar->maximum(), bar->singleStep(), bar->pageStep()}), values);
    }
    QCOMPARE(Bar(window, "HScroll")->geometry(), horizontal);
    QCOMPARE(Bar(window, "VScroll")->geometry(), vertical);
    QCOMPARE(window.findChild<QWidget *>(QStringLiteral("picWrapper"))->geometry(),
             QRect(0, 0, horizontal.width(), vertical.height()));
}

void tst_PreviewWindow::windowSizeIsLimited_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("maximise");
    QTest::addColumn<QSize>("expected"); // outer size; 0 height: the screen's height
    QTest::addRow("dragged too small")
        << QSize(100, 100) << false << QSize(Twips(4000), Twips(3000));
    QTest::addRow("dragged larger than the page")
        << QSize(2000, 2000) << false << QSize(Twips(8447 + 420), Twips(11906 + 740));
    QTest::addRow("maximised") << QSize() << true << QSize(Twips(8447 + 420), 0);
}

void tst_PreviewWindow::windowSizeIsLimited()
{
    QFETCH(QSize, size);
    QFETCH(bool, maximise);
    QFETCH(QSize, expected);
    PreviewWindow &window = LoadFor(148.5, 210);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (maximise) {
        window.showMaximized();
        QCoreApplication::processEvents();
        expected.setHeight(window.screen()->availableGeometry().height());
    } else {
        ResizeTo(window, size);
    }
    QTRY_COMPARE(window.frameGeometry().size(), expected);
    QVERIFY(!window.isMaximized());
    const QRect screen = window.screen()->availableGeometry();
    QVERIFY(window.frameGeometry().bottom() <= screen.bottom()
            || window.frameGeometry().top() == screen.top());
}

void tst_PreviewWindow::closeBoxHidesAndKeepsPictureAndPosition()
{
    PreviewWindow &window = LoadFor(148.5, 210);
    window.Page().SetFillStyle(DrawingTarget::FillSolid);
    window.Page().FilledBox(10, 10, 20, 20, Red);
    window.RefreshPage();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ResizeTo(window, QSize(400, 300));
    Bar(window, "HScroll")->setValue(20);
    Bar(window, "VScroll")->setValue(50);
    QCOMPARE(Picture(window)->pos(), QPoint(-76, -189));

    QVERIFY(!window.close());
    QVERIFY(!window.isVisible());
    QCOMPARE(&Preview(), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(Picture(window)->pos(), QPoint(-76, -189));
    QCOMPARE(window.PageImage().pixelColor(57, 57), QColor(Qt::red));
    QCOMPARE(Picture(window)->grab().toImage().pixelColor(57, 57), QColor(Qt::red));

    // Once the page fits, the old position would hide part of it with no bar to scroll back.
    ResizeTo(window, QSize(2000, 2000));
    QCOMPARE(Picture(window)->pos(), QPoint(0, 0));
    ResizeTo(window, QSize(400, 300));
    QCOMPARE(Picture(window)->pos(), QPoint(-76, -189));
}

void tst_PreviewWindow::keyReleaseIsPassedOnOnce()
{
    PreviewWindow &window = LoadFor(210, 297);
    QSignalSpy passed(&window, &PreviewWindow::KeyPassOn);
    // Holding a key down repeats press and release; only the real release counts.
    for (bool repeated : {true, true, false}) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Left, Qt::ShiftModifier, QString(), repeated);
            QCoreApplication::sendEvent(Picture(window), &key);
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
    InstallHelpViewer([&shown](int topic) { shown.append(topic); });
    LoadFor(210, 297).Show_Help(context);
    InstallHelpViewer({});
    QCOMPARE(shown, QList<int>{topic});
}

void tst_PreviewWindow::homeClearsAndClosesThePreview()
{
    TemporaryHome home;
    QPointer<PreviewWindow> window = &LoadFor(210, 297);
    window->Page().SetFillStyle(DrawingTarget::FillSolid);
    window->Page().FilledBox(0, 0, 50, 50, Red);
    window->SetBufferPicture(QImage(40, 30, QImage::Format_RGB32));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    HomeWindow activity;
    activity.Prepare();
    QVERIFY(!PreviewLoaded());
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QVERIFY(AllWhite(window->PageImage()));
    QVERIFY(window->BufferPicture().isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);

    CurrentPage().PageWidth = 148.5f;
    QCOMPARE(Preview().PageSizeMm(), QSize(149, 297));
}

QTEST_MAIN(tst_PreviewWindow)
#include "tst_PreviewWindow.moc"

#include "shell/navigation.h"
#include "widgets/busywindow.h"
#include "engine/dategrid.h"
#include "engine/languages.h"
#include "engine/pictureobject.h"
#include "store/caldef.h"
#include "store/definitioncodec.h"
#include "tests/support/recordedwindows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "wizard/picturestep.h"
#include "wizard/picturechooser.h"
#include "wizard/previewwindow.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {
const QRgb Red = qRgb(255, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Magenta = qRgb(255, 0, 255);

// Thumbnails of an A4 portrait page: 66 x 93 pixels, 13 pixels in from the left of a
// 103-pixel slot, top at 0.
constexpr int SlotPixels = 103;
constexpr int ThumbLeft = 13;

// A saved calendar at stage 3 on an A4 portrait page: the picture area is the top half of the
// page, the grid lies below it.
void MakeCalendar(qint16 year, float width = 210, float height = 297)
{
    CurrentCalendar() = CalendarDefinition{};
    CurrentPage() = PageSetup{};
    CurrentPage().PageWidth = width;
    CurrentPage().PageHeight = height;
    CalendarDefinition &calendar = CurrentCalendar();
    calendar.Header.DisplayName = QStringLiteral("Kittens");
    calendar.Header.StageReached = 3;
    SetGridDefaults();
    calendar.Grid.Year = year;
    calendar.Grid.Left = 10;
    calendar.Grid.Top = height / 2 + 10;
    calendar.Grid.Width = width - 20;
    calendar.Grid.Height = height / 2 - 20;
    calendar.Picture.Left = 0;
    calendar.Picture.Top = 0;
    calendar.Picture.Width = width;
    calendar.Picture.Height = height / 2;
    QVERIFY(SaveDefinition(QStringLiteral("kittens")));
}

// A red picture file in folder, by default of the picture area's proportions.
QString RedPicture(const QString &folder, const QString &name, QSize size = {420, 297})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = folder + QLatin1Char('/') + name;
    return image.save(path) ? path : QString();
}

// Associates a red picture (made in folder) with the month.
bool GiveRedPicture(const QString &folder, int month, QSize size = {420, 297})
{
    return AssociatePicture(RedPicture(folder, QStringLiteral("red.bmp"), size),
                            QStringLiteral("red.bmp"), month);
}

// The definition as stored in the calendar folder.
CalendarDefinition Stored()
{
    QFile file(CalendarFolderPath(QStringLiteral("kittens")) + QStringLiteral("/caldef.dat"));
    CalendarDefinition definition;
    if (file.open(QIODevice::ReadOnly))
        DecodeDefinition(file.readAll(), definition);
    return definition;
}

QString CalendarFile(const QString &name)
{
    return CalendarFolderPath(QStringLiteral("kittens")) + QLatin1Char('/') + name;
}

template<typename Control> Control *Find(PictureStep &window, const char *name)
{
    return window.findChild<Control *>(QLatin1String(name));
}

// A pixel near the top-left corner of the month's thumbnail: in the picture area, clear of
// the month number.
QRgb ThumbnailCorner(const PictureStep &window, int month)
{
    return window.StripImage().pixel((month - 1) * SlotPixels + ThumbLeft + 3, 3);
}

// A pixel on the left edge of the month's selection frame.
QRgb FramePixel(const PictureStep &window, int month)
{
    return window.StripImage().pixel((month - 1) * SlotPixels + ThumbLeft, 46);
}

// Rows for a question answered No and Yes.
void AddAnswers()
{
    QTest::addColumn<MessageReply>("reply");
    QTest::addRow("no") << MessageReply::No;
    QTest::addRow("yes") << MessageReply::Yes;
}

void DoubleClickStrip(PictureStep &window, int x)
{
    auto *strip = Find<QLabel>(window, "picSelection");
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(x, 40));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(x, 40));
    QTest::mouseDClick(strip, Qt::LeftButton, {}, QPoint(x, 40));
}
} // namespace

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
    void doubleClickSelectsMonth_data();
    void doubleClickSelectsMonth();
    void choosingYearRebuildsFromJanuary();
    void chosenFileIsAssociatedAndSaved();
    void failedOrDeclinedAssociationChangesNothing_data();
    void failedOrDeclinedAssociationChangesNothing();
    void eraseAsksFirst_data();
    void eraseAsksFirst();
    void scaleModeRedrawsAndSaves();
    void displayPreviewDrawsSelectedMonthAgain();
    void leavingStoresStage_data();
    void leavingStoresStage();
    void closeBoxAsksToAbandon_data();
    void closeBoxAsksToAbandon();

private:
    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordedWindows> windows;
    std::unique_ptr<QTemporaryDir> pictures;
};

void tst_PictureStep::initTestCase()
{
    InitLanguages();
}

void tst_PictureStep::init()
{
    home = std::make_unique<TemporaryHome>();
    messages = std::make_unique<ScriptedMessages>();
    windows = std::make_unique<RecordedWindows>();
    pictures = std::make_unique<QTemporaryDir>();
}

void tst_PictureStep::cleanup()
{
    SharedPictureChooser().hide();
    UnloadPreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CurrentCalendar() = CalendarDefinition{};
    CurrentPage() = PageSetup{};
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
    MakeCalendar(qint16(year), width, height);
    PictureStep window;
    window.Prepare();

    QCOMPARE(window.windowTitle(),
             QStringLiteral("Ombrel: Step four - Associate pictures with each month"));
    QCOMPARE(window.ThumbnailSize(), thumbnail);
    QCOMPARE(window.ExampleSize(), example);
    auto *years = Find<QComboBox>(window, "selYear");
    QCOMPARE(years->count(), 51);
    QCOMPARE(years->itemText(0), QStringLiteral("2000"));
    QCOMPARE(years->itemText(50), QStringLiteral("2050"));
    QCOMPARE(years->currentIndex(), yearIndex);
    QCOMPARE(window.SelectedMonth(), 1);
    // The thumbnails show the calendar's year even when the list cannot.
    QCOMPARE(Find<QLabel>(window, "lblWhen")->text(), QStringLiteral("January %1").arg(year));
    QCOMPARE(GridTitle(), QStringLiteral("December %1").arg(year));
    QVERIFY(!Find<QPushButton>(window, "btnErase")->isEnabled());
    QVERIFY(Find<QRadioButton>(window, "selScale1")->isChecked());
    auto *scroll = Find<QScrollBar>(window, "Scrollbar");
    QCOMPARE(scroll->maximum(), 1232 - 481);
    QCOMPARE(scroll->singleStep(), 103);
    QCOMPARE(scroll->pageStep(), 481);
    QCOMPARE(Stored().Header.StageReached, qint16(3));
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<BusyWindow *>(top) || !top->isVisible());
}

void tst_PictureStep::thumbnailsShowPicturesAndSelection()
{
    MakeCalendar(2008);
    QVERIFY(GiveRedPicture(pictures->path(), 3));
    PictureStep window;
    window.Prepare();

    QCOMPARE(ThumbnailCorner(window, 3), Red);
    for (int month : {1, 2, 4, 12})
        QCOMPARE(ThumbnailCorner(window, month), White);
    QCOMPARE(FramePixel(window, 1), Magenta);
    QVERIFY(FramePixel(window, 2) != Magenta);
    // The example shows January, the selected month: white where the picture would be.
    QCOMPARE(window.ExampleImage().pixel(60, 10), White);
}

void tst_PictureStep::doubleClickSelectsMonth_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("title");
    QTest::addRow("first slot") << 5 << 1 << QStringLiteral("January 2008");
    QTest::addRow("middle of June") << 5 * SlotPixels + 50 << 6 << QStringLiteral("June 2008");
    QTest::addRow("right end of December") << 1231 << 12 << QStringLiteral("December 2008");
}

void tst_PictureStep::doubleClickSelectsMonth()
{
    QFETCH(int, x);
    QFETCH(int, month);
    QFETCH(QString, title);
    MakeCalendar(2008);
    QVERIFY(GiveRedPicture(pictures->path(), month));
    PictureStep window;
    window.Prepare();
    window.show();
    DoubleClickStrip(window, x);

    QCOMPARE(window.SelectedMonth(), month);
    QCOMPARE(Find<QLabel>(window, "lblWhen")->text(), title);
    QVERIFY(Find<QPushButton>(window, "btnErase")->isEnabled());
    QCOMPARE(FramePixel(window, month), Magenta);
    if (month != 1)
        QVERIFY(FramePixel(window, 1) != Magenta);
    // The example now shows the month's red picture.
    QCOMPARE(window.ExampleImage().pixel(60, 10), Red);
}

void tst_PictureStep::choosingYearRebuildsFromJanuary()
{
    MakeCalendar(2008);
    PictureStep window;
    window.Prepare();
    window.show();
    DoubleClickStrip(window, 4 * SlotPixels + 50);
    auto *scroll = Find<QScrollBar>(window, "Scrollbar");
    scroll->setValue(300);
    QCOMPARE(Find<QLabel>(window, "picSelection")->x(), -300);

    Find<QComboBox>(window, "selYear")->setCurrentIndex(10);

    QCOMPARE(window.SelectedMonth(), 1);
    QCOMPARE(scroll->value(), 0);
    QCOMPARE(Find<QLabel>(window, "picSelection")->x(), 0);
    QCOMPARE(Find<QLabel>(window, "lblWhen")->text(), QStringLiteral("January 2010"));
    QCOMPARE(GridTitle(), QStringLiteral("December 2010"));
    QCOMPARE(FramePixel(window, 1), Magenta);
    QVERIFY(FramePixel(window, 5) != Magenta);
    QCOMPARE(CurrentCalendar().Grid.Year, qint16(2010));
    QCOMPARE(Stored().Grid.Year, qint16(2010));
}

void tst_PictureStep::chosenFileIsAssociatedAndSaved()
{
    MakeCalendar(2008);
    CurrentCalendar().Picture.Months[0].FitMode = 0;
    const QString red = RedPicture(pictures->path(), QStringLiteral("Red.BMP"));
    PictureStep window;
    window.Prepare();
    QVERIFY(Find<QRadioButton>(window, "selScale0")->isChecked());
    window.show();
    Find<QPushButton>(window, "btnAssoc")->click();
    QVERIFY(SharedPictureChooser().isVisible());
    QVERIFY(!SharedPictureChooser().isModal());

    emit SharedPictureChooser().FileChosen(red, QStringLiteral("Red.BMP"));

    QVERIFY(messages->shown.isEmpty());
    QFile copy(CalendarFile(QStringLiteral("img_01.bmp")));
    QFile source(red);
    QVERIFY(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), source.readAll());
    const MonthPicture stored = Stored().Picture.Months[0];
    QCOMPARE(stored.Month, qint16(1));
    QCOMPARE(stored.FileExtension, QStringLiteral("bmp"));
    QCOMPARE(stored.FitMode, True);
    QCOMPARE(Stored().Header.StageReached, qint16(3));
    QVERIFY(Find<QRadioButton>(window, "selScale1")->isChecked());
    QVERIFY(Find<QPushButton>(window, "btnErase")->isEnabled());
    QCOMPARE(ThumbnailCorner(window, 1), Red);
    QCOMPARE(window.ExampleImage().pixel(60, 10), Red);
}

void tst_PictureStep::failedOrDeclinedAssociationChangesNothing_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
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
    MakeCalendar(2008);
    QVERIFY(SaveWithStage(4));
    PictureStep window;
    window.Prepare();

    emit SharedPictureChooser().FileChosen(pictures->path() + QLatin1Char('/') + title, title);

    QCOMPARE(messages->Texts(), QStringList{message});
    QCOMPARE(messages->shown.first().icon, MessageIcon::Warning);
    QCOMPARE(CurrentCalendar().Picture.Months[0].Month, qint16(-1));
    QCOMPARE(Stored().Header.StageReached, qint16(4));
    QVERIFY(!Find<QPushButton>(window, "btnErase")->isEnabled());
}

void tst_PictureStep::eraseAsksFirst_data()
{
    AddAnswers();
}

void tst_PictureStep::eraseAsksFirst()
{
    QFETCH(MessageReply, reply);
    MakeCalendar(2008);
    QVERIFY(GiveRedPicture(pictures->path(), 1));
    QVERIFY(SaveWithStage(4));
    PictureStep window;
    window.Prepare();
    messages->replies.enqueue(reply);

    Find<QPushButton>(window, "btnErase")->click();

    QCOMPARE(messages->Texts(),
             QStringList{QStringLiteral("Are you sure you wish to erase this picture from your "
                                        "calendar?")});
    QCOMPARE(messages->shown.first().icon, MessageIcon::Question);
    QCOMPARE(messages->shown.first().defaultReply, MessageReply::No);
    const bool erased = reply == MessageReply::Yes;
    QCOMPARE(QFile::exists(CalendarFile(QStringLiteral("img_01.bmp"))), !erased);
    QCOMPARE(Stored().Picture.Months[0].Month, qint16(erased ? -1 : 1));
    QCOMPARE(Stored().Header.StageReached, qint16(erased ? 3 : 4));
    QCOMPARE(Find<QPushButton>(window, "btnErase")->isEnabled(), !erased);
    QCOMPARE(ThumbnailCorner(window, 1), erased ? White : Red);
}

void tst_PictureStep::scaleModeRedrawsAndSaves()
{
    MakeCalendar(2008);
    // A wide picture: best fit leaves the top of the area white, stretching fills it.
    QVERIFY(GiveRedPicture(pictures->path(), 1, {400, 40}));
    QVERIFY(SaveDefinition(QString()));
    PictureStep window;
    window.Prepare();
    QCOMPARE(ThumbnailCorner(window, 1), White);

    Find<QRadioButton>(window, "selScale0")->click();
    QCOMPARE(Stored().Picture.Months[0].FitMode, False);
    QCOMPARE(ThumbnailCorner(window, 1), Red);

    Find<QRadioButton>(window, "selScale1")->click();
    QCOMPARE(Stored().Picture.Months[0].FitMode, True);
    QCOMPARE(ThumbnailCorner(window, 1), White);
}

void tst_PictureStep::displayPreviewDrawsSelectedMonthAgain()
{
    MakeCalendar(2008);
    QVERIFY(GiveRedPicture(pictures->path(), 1));
    QVERIFY(SaveWithStage(4));
    PictureStep window;
    window.Prepare();
    // The preview holds December, the last month drawn.
    QCOMPARE(Preview().PageImage().pixel(20, 20), White);

    Find<QPushButton>(window, "btnPreview")->click();

    QVERIFY(Preview().isVisible());
    QCOMPARE(GridTitle(), QStringLiteral("January 2008"));
    QCOMPARE(Preview().PageImage().pixel(20, 20), Red);
    QCOMPARE(Stored().Header.StageReached, qint16(3));
}

void tst_PictureStep::leavingStoresStage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<WindowRole>("opened");
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("designerWired");
    QTest::addRow("continue") << QStringLiteral("btnContinue") << WindowRole::PrintStep << 4
                              << true;
    QTest::addRow("back to design")
        << QStringLiteral("btnReturn") << WindowRole::Designer << 2 << true;
    QTest::addRow("back, no designer yet")
        << QStringLiteral("btnReturn") << WindowRole::Activity << 2 << false;
}

void tst_PictureStep::leavingStoresStage()
{
    QFETCH(QString, button);
    QFETCH(WindowRole, opened);
    QFETCH(int, stage);
    QFETCH(bool, designerWired);
    if (!designerWired)
        InstallWindowOpener(WindowRole::Designer, {});
    MakeCalendar(2008);
    PictureStep window;
    window.Prepare();
    window.show();
    Preview().show();
    SharedPictureChooser().show();

    window.findChild<QPushButton *>(button)->click();

    QVERIFY(!window.isVisible());
    QVERIFY(!SharedPictureChooser().isVisible());
    QVERIFY(messages->shown.isEmpty());
    QCOMPARE(windows->opened, QList<WindowRole>{opened});
    QCOMPARE(Stored().Header.StageReached, qint16(stage));
    QCOMPARE(Preview().isVisible(), opened != WindowRole::PrintStep);
}

void tst_PictureStep::closeBoxAsksToAbandon_data()
{
    AddAnswers();
}

void tst_PictureStep::closeBoxAsksToAbandon()
{
    QFETCH(MessageReply, reply);
    MakeCalendar(2008);
    PictureStep window;
    window.Prepare();
    window.show();
    messages->replies.enqueue(reply);

    window.close();

    const bool left = reply == MessageReply::Yes;
    const QString question = QStringLiteral("Are you sure you wish to abandon making your "
                                            "calendar?\r\n(you can re-open it to pick up "
                                            "where you left off)");
    QCOMPARE(messages->Texts(), QStringList{question});
    QCOMPARE(window.isVisible(), !left);
    const QList<WindowRole> expected = left ? QList{WindowRole::Activity} : QList<WindowRole>{};
    QCOMPARE(windows->opened, expected);
    QCOMPARE(Stored().Header.StageReached, qint16(3));
}

QTEST_MAIN(tst_PictureStep)
#include "tst_PictureStep.moc"

#include "platform/clock.h"
#include "shell/navigation.h"
#include "print/printer.h"
#include "print/ui/paperstep.h"
#include "tests/print/printfixture.h"
#include "tests/support/recordedwindows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {
// A calendar at stage 1 as step one leaves it, with the page the user chose before.
void MakeNamedCalendar(qint16 paperCode, qint16 orientation)
{
    QVERIFY(!MakeCalendar(QStringLiteral("Alps")).isEmpty());
    CalendarHeader &header = CurrentCalendar().Header;
    header.PaperSizeCode = paperCode;
    header.Orientation = orientation;
    header.StageReached = 1;
    CurrentCalendar().Grid.Left = 3; // an earlier design that Continue replaces
    CurrentCalendar().Picture.Months[4].Month = 5;
    CurrentCalendar().Picture.Months[4].FileExtension = QStringLiteral("jpg");
    QVERIFY(SaveDefinition(QString()));
}

// Step two's surroundings: a fresh home with a calendar at stage 1, a printer holding the
// paper, and the boxes and hand-overs recorded.
struct StepTwo {
    StepTwo(QPageSize::PageSizeId paper, qint16 paperCode, qint16 orientation,
            bool withDesigner = false)
        : printer(home.Path() + QStringLiteral("/out.pdf"), PaperLayout(paper))
    {
        InstallPrinter(&printer);
        if (!withDesigner)
            InstallWindowOpener(WindowRole::Designer, {});
        MakeNamedCalendar(paperCode, orientation);
    }
    ~StepTwo() { InstallPrinter(nullptr); }

    TemporaryHome home;
    ScriptedMessages messages;
    RecordedWindows windows;
    PdfFilePrinter printer;
};
} // namespace

class tst_PaperStep : public QObject
{
    Q_OBJECT

private slots:
    void continueStoresThePage_data();
    void continueStoresThePage();
    void pageTooBigIsRefused();
    void otherPaperIsNamedOnOpening();
    void captionsFollowTheOrientation();
    void closeBoxAsksBeforeAbandoning();
    void cancelAndEscapeGoBackToStepOne();
};

void tst_PaperStep::continueStoresThePage_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("withDesigner");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("printLandscape");
    QTest::addRow("A5 portrait, no designer yet") << 11 << 1 << false << QSize(148, 210) << -1;
    QTest::addRow("A4 landscape, designer") << 9 << 2 << true << QSize(297, 210) << -1;
    QTest::addRow("A5 landscape") << 11 << 2 << false << QSize(210, 148) << 0;
}

void tst_PaperStep::continueStoresThePage()
{
    QFETCH(int, code);
    QFETCH(int, orientation);
    QFETCH(bool, withDesigner);
    QFETCH(QSize, stored);
    QFETCH(int, printLandscape);
    StepTwo step(QPageSize::A4, qint16(code), qint16(orientation), withDesigner);
    const QString folder = CurrentCalendar().Header.FolderName;

    auto window = std::make_unique<PaperStep>();
    window->Load();
    QVERIFY(window->isVisible());
    QCOMPARE(window->ExampleColour(), ExampleFits);
    QVERIFY(window->findChild<QRadioButton *>(code == 9 ? "optSize0" : "optSize1")->isChecked());
    QVERIFY(
        window->findChild<QRadioButton *>(orientation == 1 ? "optOrie0" : "optOrie1")->isChecked());
    window->findChild<QPushButton *>("btnContinue")->click();
    QVERIFY(!window->isVisible());
    QVERIFY(step.messages.shown.isEmpty());
    QCOMPARE(step.windows.opened,
             QList<WindowRole>{withDesigner ? WindowRole::Designer : WindowRole::Activity});

    // What was saved, read back from the file.
    CurrentCalendar() = CalendarDefinition{};
    QVERIFY(LoadDefinition(CalendarFolderPath(folder) + QStringLiteral("/caldef.dat"), folder));
    const CalendarDefinition &saved = CurrentCalendar();
    QCOMPARE(QSize(saved.Header.PageWidthMm, saved.Header.PageHeightMm), stored);
    QCOMPARE(int(saved.Header.PaperSizeCode), code);
    QCOMPARE(int(saved.Header.Orientation), orientation);
    QCOMPARE(int(saved.Header.PrintLandscape), printLandscape);
    QCOMPARE(int(saved.Header.StageReached), 2);
    const QSizeF page = PageSizeFor(qint16(code), qint16(orientation));
    const float w = float(page.width());
    const float h = float(page.height());
    const QRectF grid(saved.Grid.Left, saved.Grid.Top, saved.Grid.Width, saved.Grid.Height);
    const QRectF picture(saved.Picture.Left, saved.Picture.Top, saved.Picture.Width,
                         saved.Picture.Height);
    if (orientation == 1) {
        QCOMPARE(grid, QRectF(16, h / 2, w - 32, h / 2 - 16));
        QCOMPARE(picture, QRectF(16, 16, w - 32, h / 2 - 21));
    } else {
        QCOMPARE(grid, QRectF(w / 2, 16, w / 2 - 16, h - 32));
        QCOMPARE(picture, QRectF(16, 16, w / 2 - 21, h - 32));
    }
    QCOMPARE(saved.Picture.Months[4].Month, -1);
    QCOMPARE(saved.Grid.Year, qint16(Now().date().year()));
}

void tst_PaperStep::pageTooBigIsRefused()
{
    StepTwo step(QPageSize::A5, 9, 1);
    const CalendarDefinition before = CurrentCalendar();

    PaperStep window;
    window.Load();
    QCOMPARE(window.ExampleColour(), ExampleTooBig);
    window.btnContinue_Click();
    QVERIFY(window.isVisible());
    QCOMPARE(step.messages.shown.size(), 1);
    QCOMPARE(step.messages.shown.first().icon, MessageIcon::Warning);
    QCOMPARE(step.messages.shown.first().text,
             QStringLiteral("Sorry, the options you have chosen are too large for the paper "
                            "currently in your printer.\r\n\r\nPlease select a compatible "
                            "option."));
    QCOMPARE(CurrentCalendar().Header, before.Header);
    QVERIFY(step.windows.opened.isEmpty());

    // A5 portrait fits the A5 paper as it stands.
    window.optSize_Click(1);
    QCOMPARE(window.ExampleColour(), ExampleFits);
    QCOMPARE(CurrentPage().PrintRotated, False);
    window.btnContinue_Click();
    QCOMPARE(CurrentCalendar().Header.StageReached, 2);
}

void tst_PaperStep::otherPaperIsNamedOnOpening()
{
    StepTwo step(QPageSize::Letter, 9, 1);
    PaperStep window;
    window.Load();
    QCOMPARE(step.messages.shown.size(), 1);
    QCOMPARE(step.messages.shown.first().icon, MessageIcon::Information);
    QCOMPARE(step.messages.shown.first().title, QStringLiteral("Ombrel"));
    QCOMPARE(step.messages.shown.first().text,
             QStringLiteral("Your printer is configured to use Letter (8½ × 11 inch) paper."
                            "\r\n\r\nOmbrel is designed to work with, and works best with, A4 "
                            "(297 × 210 mm) paper; or at a push A5 (210 × 148.5 mm).\r\n\r\n"
                            "You may continue, however Ombrel may not produce the results we'd "
                            "hope for when printing to the wrong paper size.\r\n"));
    // A4 overhangs Letter paper by far more than one example pixel.
    QCOMPARE(window.ExampleColour(), ExampleTooBig);

    ScriptedMessages quiet;
    PdfFilePrinter a4(step.home.Path() + QStringLiteral("/a4.pdf"), PaperLayout(QPageSize::A4));
    InstallPrinter(&a4);
    PaperStep second;
    second.Load();
    QVERIFY(quiet.shown.isEmpty());
}

void tst_PaperStep::captionsFollowTheOrientation()
{
    StepTwo step(QPageSize::A4, 9, 1);
    PaperStep window;
    QCOMPARE(window.findChild<QRadioButton *>("optSize0")->text(),
             QStringLiteral("A4 (210mm x 297mm)"));
    QCOMPARE(window.findChild<QRadioButton *>("optSize1")->text(),
             QStringLiteral("A5 (145.5mm x 210mm)"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Ombrel: Step two - Select a paper size"));
    window.Load();
    QCOMPARE(window.findChild<QRadioButton *>("optSize0")->text(),
             QStringLiteral("A4 (210mm × 297mm)"));
    QCOMPARE(window.findChild<QRadioButton *>("optSize1")->text(),
             QStringLiteral("A5 (148.5mm × 210mm)"));
    window.optOrie_Click(1);
    QCOMPARE(window.findChild<QRadioButton *>("optSize0")->text(),
             QStringLiteral("A4 (297mm × 210mm)"));
    QCOMPARE(window.findChild<QRadioButton *>("optSize1")->text(),
             QStringLiteral("A5 (210mm × 148.5mm)"));
    QCOMPARE(CurrentPage().PrintRotated, True);
    QCOMPARE(CurrentPage().PageWidth, 297.0f);
}

void tst_PaperStep::closeBoxAsksBeforeAbandoning()
{
    StepTwo step(QPageSize::A4, 9, 1);
    PaperStep window;
    window.Load();
    step.messages.replies.enqueue(MessageReply::No);
    window.close();
    QVERIFY(window.isVisible());
    QCOMPARE(step.messages.shown.last().text,
             QStringLiteral("Are you sure you wish to abandon making your calendar?\r\n"
                            "(you can re-open it to pick up where you left off)"));
    QCOMPARE(step.messages.shown.last().defaultReply, MessageReply::No);
    step.messages.replies.enqueue(MessageReply::Yes);
    window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(step.windows.opened, QList<WindowRole>{WindowRole::Activity});
    QCOMPARE(CurrentCalendar().Header.StageReached, 1);
}

void tst_PaperStep::cancelAndEscapeGoBackToStepOne()
{
    StepTwo step(QPageSize::A4, 9, 1);
    PaperStep window;
    window.Load();
    window.findChild<QPushButton *>("btnCancel")->click();
    QVERIFY(!window.isVisible());
    PaperStep second;
    second.Load();
    QTest::keyClick(&second, Qt::Key_Escape);
    QVERIFY(!second.isVisible());
    QVERIFY(step.messages.shown.isEmpty());
    QCOMPARE(step.windows.opened, (QList<WindowRole>{WindowRole::Naming, WindowRole::Naming}));
}

QTEST_MAIN(tst_PaperStep)
#include "tst_PaperStep.moc"

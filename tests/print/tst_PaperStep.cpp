/*
 * Tests the second step window, PaperStep, where the user picks the page size and orientation
 * against the printer's paper. A StepTwo fixture gives each test a temporary home, scripted
 * message boxes, recorded window hand-overs, a PDF printer holding a chosen paper and a calendar
 * saved at stage 1. Tests watch the window before calling load, then click its buttons and check
 * the example colour, the boxes shown, the windows opened next and what Continue saved. Continue
 * either stores the page with fresh default areas and opens the designer, or refuses with a
 * warning when the page is too big for the paper.
 */
#include "platform/clock.h"
#include "print/printer.h"
#include "print/ui/paperstep.h"
#include "tests/print/installedprinters.h"
#include "tests/print/printfixture.h"
#include "tests/support/recordedwindows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {
// A calendar at stage 1 as step one leaves it, with the page the user chose before.
void makeNamedCalendar(CalendarDocument &document, qint16 paperCode, qint16 orientation)
{
    // A failed check here returns only from this helper; the calling test carries on.
    QVERIFY(!makeCalendar(document, QStringLiteral("Alps")).isEmpty());
    {
        // The edit has its own block so it has ended before the document is saved.
        const CalendarEdit edit = document.edit();
        edit->header.paperSize = PaperSize(paperCode);
        edit->header.orientation = Orientation(orientation);
        edit->header.stageReached = Stage(1);
        edit->grid.left = 3; // an earlier design that Continue replaces
        // An earlier picture month; Continue must clear it back to -1.
        edit->picture.months[4].month = 5;
        edit->picture.months[4].fileExtension = QStringLiteral("jpg");
    }
    QVERIFY(showOutcome(document.save()));
}

// Step two's surroundings: a fresh home with a calendar at stage 1 in the test's own document, a
// printer holding the paper, and the boxes and hand-overs recorded.
struct StepTwo {
    // home is declared before printers, so it already exists when its path is used here.
    StepTwo(QPageSize::PageSizeId paper, qint16 paperCode, qint16 orientation)
        : printers(pdfPrinters(home.path() + QStringLiteral("/out.pdf"), paperLayout(paper)))
    {
        // Runs after all members exist, so the calendar is saved under the temporary home.
        makeNamedCalendar(document, paperCode, orientation);
    }

    // Members are built in this order and destroyed in reverse, so the home outlives everything
    // that uses it.
    TemporaryHome home;
    ScriptedMessages messages;
    RecordedWindows windows;
    InstalledPrinters printers;
    CalendarDocument document;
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
    void realQueuesDecide_data();
    void realQueuesDecide();
    void captionsFollowTheOrientation();
    void closeBoxAsksBeforeAbandoning();
    void cancelAndEscapeGoBackToStepOne();
};

// Stored sizes are whole millimetres, so A5's 148.5 becomes 148. printLandscape as written to file
// is -1 for a page turned on A4 and 0 for one that is not, matching rotationAndFit's rows.
void tst_PaperStep::continueStoresThePage_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("printLandscape");
    QTest::addRow("A5 portrait") << 11 << 1 << QSize(148, 210) << -1;
    QTest::addRow("A4 landscape") << 9 << 2 << QSize(297, 210) << -1;
    QTest::addRow("A5 landscape") << 11 << 2 << QSize(210, 148) << 0;
}

void tst_PaperStep::continueStoresThePage()
{
    QFETCH(int, code);
    QFETCH(int, orientation);
    QFETCH(QSize, stored);
    QFETCH(int, printLandscape);
    StepTwo step(QPageSize::A4, qint16(code), qint16(orientation));
    const QString folder = step.document.calendar().header.folderName;
    // Made in March: the calendar is for this year (from October on, for the next).
    FixedClock clock(QDateTime(QDate(2031, 3, 14), QTime(9, 0)));

    auto window = std::make_unique<PaperStep>(step.document);
    // Watching before load lets the hand-over to the next window be recorded.
    step.windows.watch(*window);
    window->load();
    QVERIFY(window->isVisible());
    QCOMPARE(window->exampleColour(), ExampleFits);
    // optSize0 is A4 and optSize1 is A5, as the captions test shows; optOrie0 is portrait.
    QVERIFY(window->findChild<QRadioButton *>(code == 9 ? "optSize0" : "optSize1")->isChecked());
    QVERIFY(
        window->findChild<QRadioButton *>(orientation == 1 ? "optOrie0" : "optOrie1")->isChecked());
    window->findChild<QPushButton *>("btnContinue")->click();
    QVERIFY(!window->isVisible());
    QVERIFY(step.messages.shown.isEmpty());
    QCOMPARE(step.windows.opened, QList<WindowRole>{WindowRole::Designer});

    // What was saved, read back from the file.
    step.document.setCalendar(Calendar{});
    QVERIFY(showOutcome(
        step.document.load(calendarFolderPath(folder) + QStringLiteral("/caldef.dat"), folder)));
    const Calendar &saved = step.document.calendar();
    QCOMPARE(QSize(saved.header.pageWidthMm, saved.header.pageHeightMm), stored);
    QCOMPARE(int(saved.header.paperSize), code);
    QCOMPARE(int(saved.header.orientation), orientation);
    QCOMPARE(saved.header.printLandscape.toFile(), printLandscape);
    QCOMPARE(int(saved.header.stageReached), 2);
    const QSizeF page = pageSizeFor(PaperSize(code), Orientation(orientation));
    const float w = float(page.width());
    const float h = float(page.height());
    const QRectF grid(saved.grid.left, saved.grid.top, saved.grid.width, saved.grid.height);
    const QRectF picture(saved.picture.left, saved.picture.top, saved.picture.width,
                         saved.picture.height);
    // Areas follow the page's unrounded size: for A5 landscape (210 × 148.5) the grid is 105, 16,
    // 89, 116.5, even though 148 is stored.
    if (orientation == 1) {
        QCOMPARE(grid, QRectF(16, h / 2, w - 32, h / 2 - 16));
        QCOMPARE(picture, QRectF(16, 16, w - 32, h / 2 - 21));
    } else {
        QCOMPARE(grid, QRectF(w / 2, 16, w / 2 - 16, h - 32));
        QCOMPARE(picture, QRectF(16, 16, w / 2 - 21, h - 32));
    }
    QCOMPARE(saved.picture.months[4].month, -1);
    QCOMPARE(saved.grid.year, qint16(2031));
}

// An A4 portrait page on A5 paper: Continue keeps the window open, shows one warning, leaves the
// header as it was and opens nothing.
void tst_PaperStep::pageTooBigIsRefused()
{
    StepTwo step(QPageSize::A5, 9, 1);
    const Calendar before = step.document.calendar();

    PaperStep window{step.document};
    step.windows.watch(window);
    window.load();
    QCOMPARE(window.exampleColour(), ExampleTooBig);
    window.findChild<QPushButton *>("btnContinue")->click();
    QVERIFY(window.isVisible());
    QCOMPARE(step.messages.shown.size(), 1);
    QCOMPARE(step.messages.shown.first().icon, MessageIcon::Warning);
    QCOMPARE(step.messages.shown.first().text,
             QStringLiteral("Sorry, the options you have chosen are too large for the paper "
                            "currently in your printer.\r\n\r\nPlease select a compatible "
                            "option."));
    QCOMPARE(step.document.calendar().header, before.header);
    QVERIFY(step.windows.opened.isEmpty());

    // A5 portrait fits the A5 paper as it stands.
    window.findChild<QRadioButton *>("optSize1")->click();
    QCOMPARE(window.exampleColour(), ExampleFits);
    QCOMPARE(window.page().printRotated, Flag(false));
    window.findChild<QPushButton *>("btnContinue")->click();
    QCOMPARE(step.document.calendar().header.stageReached, Stage::PaperChosen);
}

// Letter paper is neither A4 nor A5, so an information box names it; it is posted, and
// QTRY_COMPARE runs the event loop until it arrives.
void tst_PaperStep::otherPaperIsNamedOnOpening()
{
    StepTwo step(QPageSize::Letter, 9, 1);
    PaperStep window{step.document};
    step.windows.watch(window);
    window.load();
    // The box comes once the window is up.
    QVERIFY(step.messages.shown.isEmpty());
    QTRY_COMPARE(step.messages.shown.size(), 1);
    QCOMPARE(step.messages.shown.first().icon, MessageIcon::Information);
    QCOMPARE(step.messages.shown.first().title, QStringLiteral("Ombrel"));
    QCOMPARE(step.messages.shown.first().text,
             QStringLiteral("Your printer is configured to use Letter (8½ × 11 inch) paper."
                            "\r\n\r\nOmbrel is designed to work with, and works best with, A4 "
                            "(297 × 210 mm) paper; or at a push A5 (210 × 148.5 mm).\r\n\r\n"
                            "You may continue, however Ombrel may not produce the results we'd "
                            "hope for when printing to the wrong paper size.\r\n"));
    // A4 overhangs Letter paper by far more than one example pixel.
    QCOMPARE(window.exampleColour(), ExampleTooBig);

    // With an A4 printer installed, a second window shows no box; sendPostedEvents delivers
    // anything posted before the check.
    ScriptedMessages quiet;
    const InstalledPrinters a4(
        pdfPrinters(step.home.path() + QStringLiteral("/a4.pdf"), paperLayout(QPageSize::A4)));
    PaperStep second{step.document};
    step.windows.watch(second);
    second.load();
    QCoreApplication::sendPostedEvents();
    QVERIFY(quiet.shown.isEmpty());
}

// Runs against real CUPS queues holding A4, A5 or Letter paper; only the Letter queue draws the
// opening box.
void tst_PaperStep::realQueuesDecide_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QString>("openingBox"); // the start of it; empty: none
    QTest::addRow("A4 on the A4 queue") << "OmbrelPDF" << 9 << 1 << true << "";
    QTest::addRow("A4 on the A5 queue") << "OmbrelA5" << 9 << 1 << false << "";
    QTest::addRow("A5 portrait on the A5 queue") << "OmbrelA5" << 11 << 1 << true << "";
    QTest::addRow("A4 on the Letter queue")
        << "OmbrelLetter" << 9 << 1 << false
        << "Your printer is configured to use Letter (8½ × 11 inch) paper.";
    QTest::addRow("A5 on the Letter queue")
        << "OmbrelLetter" << 11 << 2 << true
        << "Your printer is configured to use Letter (8½ × 11 inch) paper.";
}

void tst_PaperStep::realQueuesDecide()
{
    QFETCH(QString, queue);
    QFETCH(int, code);
    QFETCH(int, orientation);
    QFETCH(bool, fits);
    QFETCH(QString, openingBox);
    // Skipped unless the queues exist.
    if (QPrinterInfo::printerInfo(queue).isNull())
        QSKIP("The test queues are not set up (scripts/test-cups as root)");
    TemporaryHome home;
    ScriptedMessages messages;
    RecordedWindows windows;
    // Each calendar gets a CupsPrinter on this queue; the lambda keeps its own copy of the name.
    const InstalledPrinters printers([queue](const Calendar &) {
        return std::make_unique<CupsPrinter>(queue, QStringLiteral("step.pdf"));
    });
    CalendarDocument document;
    makeNamedCalendar(document, qint16(code), qint16(orientation));
    {
        // The window lives in this block only.
        PaperStep window{document};
        windows.watch(window);
        window.load();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(messages.shown.size(), openingBox.isEmpty() ? 0 : 1);
        if (!openingBox.isEmpty())
            QVERIFY(messages.shown.first().text.startsWith(openingBox));
        QCOMPARE(window.exampleColour(), fits ? ExampleFits : ExampleTooBig);
        // No row is turned, not even A5 landscape on Letter.
        QCOMPARE(window.page().printRotated, false);
        window.findChild<QPushButton *>("btnContinue")->click();
        // When refused, the stage stays where makeNamedCalendar left it.
        QCOMPARE(document.calendar().header.stageReached, fits ? Stage::PaperChosen : Stage::Named);
        if (!fits)
            QVERIFY(messages.texts().last().startsWith(
                QStringLiteral("Sorry, the options you have chosen are too large ")));
    }
}

// Before load the captions show the layout's own text; load rewrites them with the page sizes, and
// choosing landscape swaps each caption's sides and turns the page on the A4 printer.
void tst_PaperStep::captionsFollowTheOrientation()
{
    StepTwo step(QPageSize::A4, 9, 1);
    PaperStep window{step.document};
    step.windows.watch(window);
    QCOMPARE(window.findChild<QRadioButton *>("optSize0")->text(),
             QStringLiteral("A4 (210mm x 297mm)"));
    QCOMPARE(window.findChild<QRadioButton *>("optSize1")->text(),
             QStringLiteral("A5 (145.5mm x 210mm)"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Ombrel: Step two - Select a paper size"));
    window.load();
    QCOMPARE(window.findChild<QRadioButton *>("optSize0")->text(),
             QStringLiteral("A4 (210mm × 297mm)"));
    QCOMPARE(window.findChild<QRadioButton *>("optSize1")->text(),
             QStringLiteral("A5 (148.5mm × 210mm)"));
    window.findChild<QRadioButton *>("optOrie1")->click();
    QCOMPARE(window.findChild<QRadioButton *>("optSize0")->text(),
             QStringLiteral("A4 (297mm × 210mm)"));
    QCOMPARE(window.findChild<QRadioButton *>("optSize1")->text(),
             QStringLiteral("A5 (210mm × 148.5mm)"));
    QCOMPARE(window.page().printRotated, Flag(true));
    QCOMPARE(window.page().pageWidth, 297.0f);
}

// Closing asks first: No keeps the window and the stage, Yes closes and opens the activity window.
void tst_PaperStep::closeBoxAsksBeforeAbandoning()
{
    StepTwo step(QPageSize::A4, 9, 1);
    PaperStep window{step.document};
    step.windows.watch(window);
    window.load();
    // The reply is queued before close because the question is asked while closing.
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
    QCOMPARE(step.document.calendar().header.stageReached, Stage::Named);
}

// Cancel and Escape each close the window and open the naming step once, with no box.
void tst_PaperStep::cancelAndEscapeGoBackToStepOne()
{
    StepTwo step(QPageSize::A4, 9, 1);
    PaperStep window{step.document};
    step.windows.watch(window);
    window.load();
    window.findChild<QPushButton *>("btnCancel")->click();
    QVERIFY(!window.isVisible());
    PaperStep second{step.document};
    step.windows.watch(second);
    second.load();
    QTest::keyClick(&second, Qt::Key_Escape);
    QVERIFY(!second.isVisible());
    QVERIFY(step.messages.shown.isEmpty());
    QCOMPARE(step.windows.opened, (QList<WindowRole>{WindowRole::Naming, WindowRole::Naming}));
}

QTEST_MAIN(tst_PaperStep)
#include "tst_PaperStep.moc"

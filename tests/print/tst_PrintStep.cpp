/*
 * Tests the fifth wizard window, PrintStep, by driving it as a user would: ticking months,
 * choosing options, clicking buttons and answering scripted message boxes. It then checks what
 * each print job left behind: PDF pages and text, log lines, the boxes shown and the windows
 * opened. StepFive builds a temporary home holding one calendar document and installs
 * FailingPrinter objects that write a PDF and can fail or pause at a chosen page. WatchingMessages
 * and BusySteps record the busy window's state at each box and at each progress step, so tests can
 * show that a job's final box appears only after its busy window has gone. Each test builds
 * StepFive, then the window, then calls openStep, and awaits waitForJobs before reading any
 * result.
 */
#include "platform/clock.h"
#include "platform/settings.h"
#include "print/cupsqueues.h"
#include "print/printlog.h"
#include "print/ui/printstep.h"
#include "tests/print/failingprinter.h"
#include "tests/print/installedprinters.h"
#include "tests/print/nodefaultqueue.h"
#include "tests/print/printfixture.h"
#include "tests/support/openedfiles.h"
#include "tests/support/recordedwindows.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "tests/support/windowjobs.h"
#include "widgets/busywindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QtTest>

namespace {
// The busy window as it stood when a message box came up: its text and bar, or none shown.
struct BusyState {
    bool exists = false; // a busy window is open, shown or set aside for a box
    // Whether the busy window is visible; a busy window can exist while hidden.
    bool shown = false;
    QString text;
    // The busy window's progress bar value at that moment.
    int percent = 0;
};

// Scans every top-level widget, hidden ones included, and returns the first BusyWindow found; with
// none, the default BusyState has exists false, so false means no busy window at all rather than a
// hidden one.
BusyState currentBusyState()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *busy = qobject_cast<BusyWindow *>(window))
            return {true, busy->isVisible(), busy->activityText(), busy->progressValue()};
    return {};
}

// Records each box with the busy window's state at the time it was shown.
class WatchingMessages : public ScriptedMessages
{
public:
    // Takes the snapshot before the scripted reply is given, one entry per call in call order, so
    // busy[i] describes the window behind the i-th box.
    MessageReply show(const MessageRequest &request) override
    {
        busy.append(currentBusyState());
        return ScriptedMessages::show(request);
    }
    // Tests clear this together with the shown boxes when they want indexes to restart for a new
    // job.
    QList<BusyState> busy;
};

// The steps the busy window of the window's print job showed, each with its bar; follow it
// right after the click that started the job, before the job reports its first step.
struct BusySteps {
    // Does nothing when the window has no JobRunner or the runner has no busy window, as when the
    // job is refused before it starts; the caller then sees an empty list.
    void follow(const QObject &window)
    {
        JobRunner *runner = window.findChild<JobRunner *>();
        BusyWindow *busy = runner ? runner->busyWindow() : nullptr;
        if (!busy)
            return;
        // Only bar changes are recorded, so a text change that leaves the bar still adds no entry;
        // busy is the connection's context, so recording stops once that busy window is destroyed.
        QObject::connect(
            busy->findChild<QProgressBar *>(), &QProgressBar::valueChanged, busy, [this, busy] {
                shown.append({true, true, busy->activityText(), busy->progressValue()});
            });
    }
    QList<BusyState> shown;
};

// Step five's surroundings: a fresh home with a calendar of this installation at stage 4 in
// the given year in its own document, PDF-file printers on A4 paper (failing on the page
// failDrawingPage of each job, each page throw waiting for pageGate when set), boxes and
// hand-overs recorded.
struct StepFive {
    // The factory lambda reads failDrawingPage and pageGate each time it builds a printer, not at
    // construction, so a test may set them after this constructor as long as it does so before the
    // click.
    explicit StepFive(qint16 year, qint16 language = 1)
        : printers([this](const Calendar &) {
            auto printer = std::make_unique<FailingPrinter>(path, paperLayout(QPageSize::A4));
            printer->failDrawingPage = failDrawingPage;
            printer->pageGate = pageGate;
            return printer;
        })
    {
        // Points the print log into the temporary home, so PrintLog::defaultPath names a file that
        // only this test's jobs write.
        PrintLog::setFolder(home.path());
        QVERIFY(!makeCalendar(document, QStringLiteral("Lakes"), 9, 1, year).isEmpty());
        // Edits go through document.edit(); the window built later reads the edited calendar.
        document.edit()->grid.language = language;
        document.edit()->header.stageReached = Stage(4);
    }
    // Clears the log folder again, so nothing logged after this test lands in its home.
    ~StepFive() { PrintLog::setFolder(QString()); }
    // The file the printers wrote; empty when none was.
    QString pdf() const { return QFileInfo::exists(path) ? path : QString(); }
    // Runs the text extraction tool on the PDF; the "-" argument sends the text to standard
    // output, which is returned.
    QString pdfText() const { return runTool(QStringLiteral("pdftotext"), {pdf(), "-"}); }

    TemporaryHome home;
    // Declared after home so that home is already built when this initialiser calls home.path().
    const QString path = home.path() + QStringLiteral("/out.pdf");
    CalendarDocument document;
    int failDrawingPage = 0; // 1-based page of each job; 0 none
    // Null means pages are never held; when set, each page waits for a permit from it.
    QSemaphore *pageGate = nullptr;
    InstalledPrinters printers;
    // Boxes take their answers from its replies queue in order and are recorded in shown.
    WatchingMessages messages;
    // Records the roles of windows opened from any window passed to watch.
    RecordedWindows windows;
    // Records files opened for the user; tests expect one after a failed job and none after a
    // cancelled one.
    OpenedFiles opened;
};

// Clicks the window's button of that object name, as the user does (the button is there).
void clickButton(PrintStep &window, const char *name)
{
    // click() emits clicked at once, so the job is already running when this returns; a missing
    // button makes findChild return null and the call dereferences it.
    window.findChild<QPushButton *>(QLatin1String(name))->click();
}

// One line per month, row 0 being January.
QListWidget *monthList(PrintStep &window)
{
    return window.findChild<QListWidget *>(QStringLiteral("lstMonth"));
}

// Ticks exactly the months given.
void tickOnly(PrintStep &window, const QList<int> &months)
{
    // Row line holds month line + 1, so {3, 7} checks rows 2 and 6 and unchecks the other ten; an
    // empty list unchecks every month.
    QListWidget *list = monthList(window);
    for (int line = 0; line < list->count(); ++line)
        list->item(line)->setCheckState(months.contains(line + 1) ? Qt::Checked : Qt::Unchecked);
}

// Splits on spaces, so an empty string queues no replies and "No Yes" queues No then Yes; any word
// other than "Yes" becomes No.
QList<MessageReply> replies(const QString &answers)
{
    QList<MessageReply> replies;
    for (const QString &answer : answers.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        replies.append(answer == QStringLiteral("Yes") ? MessageReply::Yes : MessageReply::No);
    return replies;
}

// The exact text of the final box after a job printed into the file pdf.
QString printedBox(const QString &pdf)
{
    return QStringLiteral("Your calendar has been printed into the file \"") + pdf
           + QStringLiteral("\".");
}
} // namespace

class tst_PrintStep : public QObject
{
    Q_OBJECT

private slots:
    void prepareFillsTheWindow_data();
    void prepareFillsTheWindow();
    void pastYear_data();
    void pastYear();
    void monthsAndProgress_data();
    void monthsAndProgress();
    void qualityAndGdiReachTheJob_data();
    void qualityAndGdiReachTheJob();
    void printMessageComesBeforeTheBusyWindow();
    void wayBackToTheDesign_data();
    void wayBackToTheDesign();
    void closeBoxGoesHome();
    void printerLineNamesWhereAndWhat_data();
    void printerLineNamesWhereAndWhat();
    void saveAsPdf_data();
    void saveAsPdf();
    void blockyPicturesAreAskedAbout_data();
    void blockyPicturesAreAskedAbout();
    void secondClickWhilePrintingStartsNothing();
    void cancelHalfWayLeavesNoFile();
    void pageLargerThanThePaper_data();
    void pageLargerThanThePaper();
    void printerChosenWhileNoneIsTheDefault();
};

// Each row runs the test with one calendar language code, which selects the month names expected
// below.
void tst_PrintStep::prepareFillsTheWindow_data()
{
    QTest::addColumn<int>("language");
    QTest::addRow("English") << 1;
    QTest::addRow("Français") << 2;
    QTest::addRow("Deutsche") << 5;
}

// Checks the window's title, buttons, defaults and texts after openStep, then shows that prepare
// re-ticks all months and names them in the calendar's language.
void tst_PrintStep::prepareFillsTheWindow()
{
    QFETCH(int, language);
    StepFive step(2026, qint16(language));
    PrintStep window{step.document};
    // Watching makes any window opened from this one appear in step.windows.
    step.windows.watch(window);
    QCOMPARE(window.windowTitle(), QStringLiteral("Ombrel: Step five - Print your calendar pages"));
    auto *print = window.findChild<QPushButton *>(QStringLiteral("btnContinue"));
    QCOMPARE(print->text(), QStringLiteral("Print calendar"));
    window.openStep();
    QVERIFY(window.isVisible());
    // openStep puts a line break into the caption that read on one line before it.
    QCOMPARE(print->text(), QStringLiteral("Print\ncalendar"));
    QCOMPARE(window.focusWidget(), print);
    // A4 paper and an A4 calendar page, so the example shows the page as fitting.
    QCOMPARE(window.exampleColour(), ExampleFits);
    // optQual4 is the printer-default choice, as the quality test's rows show.
    QVERIFY(window.findChild<QRadioButton *>(QStringLiteral("optQual4"))->isChecked());
    QCOMPARE(window.findChild<QRadioButton *>(QStringLiteral("optQual3"))->text(),
             QStringLiteral("High/best quality"));
    auto *gdi = window.findChild<QCheckBox *>(QStringLiteral("chkUseGDI"));
    QVERIFY(!gdi->isChecked());
    // The box sits below the window's height, out of the user's sight, yet it can still be set
    // from code.
    QVERIFY2(gdi->y() >= window.height(), "below the visible area");
    QVERIFY(window.findChild<QPushButton *>(QStringLiteral("btnReturn"))->isVisible());
    QCOMPARE(
        window.findChild<QLabel *>(QStringLiteral("lblInfo0"))->text(),
        QStringLiteral("Your calendar will be printed onto the paper in your printer as shown in "
                       "the example on the right. Choose which months in 2026 you would like "
                       "to print, and the print quality, and let Ombrel make you a "
                       "calendar..."));

    // Every preparing ticks all twelve afresh, in the calendar's language, none current.
    tickOnly(window, {1});
    // Only January was ticked just before this, so twelve ticked lines afterwards can come only
    // from prepare.
    window.prepare();
    QListWidget *list = monthList(window);
    QCOMPARE(list->count(), 12);
    for (int line = 0; line < 12; ++line) {
        QCOMPARE(list->item(line)->text(), monthName(qint16(language), qint16(line + 1)));
        QCOMPARE(list->item(line)->checkState(), Qt::Checked);
    }
    // -1 means no line is current after preparing.
    QCOMPARE(list->currentRow(), -1);

    // The printed title carries the same name.
    tickOnly(window, {1});
    // One ticked month gives a one-page job.
    clickButton(window, "btnContinue");
    QVERIFY(waitForJobs(window));
    QCOMPARE(pdfPageCount(step.pdf()), 1);
    // The page title joins the localised month name with the year, e.g. "January 2026" for
    // English.
    QVERIFY(step.pdfText().contains(monthName(qint16(language), 1) + QStringLiteral(" 2026")));
}

// now is the date the step treats as today. The rows show the offered year moving on from October:
// 20 September 2026 offers 2026, while 1 October and 20 November offer 2027. Answering No to both
// questions leaves no job and ends with the refusal box.
void tst_PrintStep::pastYear_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QStringList>("questions");
    // Zero also means the calendar's year stays unchanged.
    QTest::addColumn<int>("printed"); // the year printed; 0 no job

    const QDateTime november(QDate(2026, 11, 20), QTime(10, 0));
    const QDateTime september(QDate(2026, 9, 20), QTime(10, 0));
    const QDateTime october(QDate(2026, 10, 1), QTime(0, 0));
    const QString past = QStringLiteral("You are printing a calendar for months in the past - in "
                                        "the year 2025 - are you sure you wish to continue?");
    const QString refused = QStringLiteral("You can change the year in which to print from the "
                                           "picture association stage, just go back from the "
                                           "print dialogue.");
    // Builds the second question, which offers year as the year to print.
    const auto offer = [](int year) {
        return QStringLiteral("Would you like to print a calendar for months in the year %1?")
            .arg(year);
    };
    QTest::addRow("November, this year") << november << 2026 << "" << QStringList() << 2026;
    QTest::addRow("November, next year") << november << 2027 << "" << QStringList() << 2027;
    QTest::addRow("November, last year, Yes")
        << november << 2025 << "Yes" << QStringList{past} << 2025;
    QTest::addRow("November, last year, No then Yes")
        << november << 2025 << "No Yes" << QStringList{past, offer(2027)} << 2027;
    QTest::addRow("September, last year, No then Yes")
        << september << 2025 << "No Yes" << QStringList{past, offer(2026)} << 2026;
    QTest::addRow("October, last year, No then No")
        << october << 2025 << "No No" << QStringList{past, offer(2027), refused} << 0;
}

void tst_PrintStep::pastYear()
{
    QFETCH(QDateTime, now);
    QFETCH(int, year);
    QFETCH(QString, answers);
    QFETCH(QStringList, questions);
    QFETCH(int, printed);
    // Fixes today's date for the step's past-year check, which is why each row gives both the date
    // and the calendar's year.
    FixedClock clock(now);
    StepFive step{qint16(year)};
    PrintStep window{step.document};
    step.windows.watch(window);
    window.openStep();
    // Printing December alone lets the page title, e.g. "December 2027", show which year the job
    // used.
    tickOnly(window, {12});
    // Answers are queued before the click, because the questions come up inside the click.
    step.messages.replies.append(replies(answers));
    clickButton(window, "btnContinue");
    QVERIFY(waitForJobs(window));

    // The expected boxes are the questions in order, followed by the printed box when a job ran.
    QStringList expected = questions;
    if (printed != 0)
        expected.append(printedBox(step.pdf()));
    QCOMPARE(step.messages.texts(), expected);
    if (!questions.isEmpty()) {
        // The past-year question defaults to No, so a stray Enter does not print a past year.
        QCOMPARE(step.messages.shown[0].icon, MessageIcon::Question);
        QCOMPARE(step.messages.shown[0].defaultReply, MessageReply::No);
    }
    if (questions.size() > 1) {
        QCOMPARE(step.messages.shown[1].icon, MessageIcon::Question);
        QCOMPARE(step.messages.shown[1].buttons, MessageButtons::YesNo);
    }
    // Accepting the offer rewrites the year in the document itself; refusing leaves the original
    // year.
    QCOMPARE(int(step.document.calendar().grid.year), printed != 0 ? printed : year);
    // A refused job leaves neither the PDF nor the log, so the log is written only once a job
    // starts.
    if (printed == 0) {
        QVERIFY(!QFile::exists(step.pdf()));
        QVERIFY(!QFile::exists(PrintLog::defaultPath()));
        return;
    }
    QCOMPARE(pdfPageCount(step.pdf()), 1);
    QVERIFY(step.pdfText().contains(QStringLiteral("December %1").arg(printed)));
}

// The bar tracks the share of pages started: with two pages, it reads 50 when page 1 fails and 100
// when page 2 fails. pages -1 is what pdfPageCount returns when no file was written.
void tst_PrintStep::monthsAndProgress_data()
{
    QTest::addColumn<QList<int>>("months");
    QTest::addColumn<int>("failingPage"); // 0 none
    QTest::addColumn<int>("pages");       // in the PDF; -1 none written
    QTest::addColumn<QString>("lastBox");
    QTest::addColumn<int>("percent"); // the busy window's bar at the last box; -1 none open

    // The failure text that FailingPrinter's throw ends up showing, lines split by CRLF.
    const QString jam = QStringLiteral("Paper jam\r\n\r\nPrintout abandoned.");
    QTest::addRow("only December") << QList<int>{12} << 0 << 1 << "printed" << 100;
    QTest::addRow("March and July") << QList<int>{3, 7} << 0 << 2 << "printed" << 100;
    QTest::addRow("first of two pages fails")
        << QList<int>{11, 12} << 1 << -1 << QStringLiteral("Error while printing month 11 - ") + jam
        << 50;
    QTest::addRow("second of two pages fails")
        << QList<int>{11, 12} << 2 << -1 << QStringLiteral("Error while printing month 12 - ") + jam
        << 100;
    QTest::addRow("nothing ticked")
        << QList<int>{} << 0 << -1 << "No months are selected to be printed!" << -1;
}

// Checks the pages written, the last box and the busy window's last step, for good jobs, failing
// jobs and an empty selection.
void tst_PrintStep::monthsAndProgress()
{
    QFETCH(QList<int>, months);
    QFETCH(int, failingPage);
    QFETCH(int, pages);
    QFETCH(QString, lastBox);
    QFETCH(int, percent);
    StepFive step(2026);
    // Set after the constructor but before the click, when the factory reads it.
    step.failDrawingPage = failingPage;
    PrintStep window{step.document};
    step.windows.watch(window);
    window.openStep();
    tickOnly(window, months);
    clickButton(window, "btnContinue");
    // Followed after the click, because the busy window exists only once the job has started, and
    // before waiting, so no step is missed.
    BusySteps steps;
    steps.follow(window);
    QVERIFY(waitForJobs(window));

    // "printed" in a row stands for the printed box, whose text needs the PDF path known only
    // here.
    if (lastBox == QStringLiteral("printed"))
        lastBox = printedBox(step.pdf());
    // value() yields an empty string when no box was shown, so the check fails instead of indexing
    // out of range.
    QCOMPARE(step.messages.texts().value(step.messages.shown.size() - 1), lastBox);
    // The box stands alone: the busy window of the job has gone when it shows, at the step
    // the job had reached.
    QVERIFY(!step.messages.busy.last().exists);
    // Steps are recorded exactly when the row expects a bar; with no months ticked, no busy window
    // ever appears.
    QCOMPARE(!steps.shown.isEmpty(), percent >= 0);
    if (!steps.shown.isEmpty()) {
        QCOMPARE(steps.shown.last().text, QStringLiteral("Printing your calendar..."));
        QCOMPARE(steps.shown.last().percent, percent);
    }
    QCOMPARE(pdfPageCount(step.pdf()), pages);
    // A failed job opens one file for the user; a good job opens none.
    QCOMPARE(step.opened.paths.size(), failingPage != 0 ? 1 : 0);
    QVERIFY2(!currentBusyState().exists, "the busy window goes with the job");
    QVERIFY2(window.isVisible(), "the window stays for another print");
}

// option selects the radio button optQual<option>; each row gives the log line the job must write
// for that choice.
void tst_PrintStep::qualityAndGdiReachTheJob_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("gdi");
    QTest::addColumn<QString>("qualityLine");
    QTest::addRow("draft") << 0 << false << "Setting quality to 'draft' (done)";
    QTest::addRow("low, GDI") << 1 << true << "Setting quality to 'low' (done)";
    QTest::addRow("medium") << 2 << false << "Setting quality to 'medium' (done)";
    QTest::addRow("high") << 3 << false << "Setting quality to 'high' (done)";
    QTest::addRow("printer default") << 4 << false << "Using printer's default quality option.";
}

void tst_PrintStep::qualityAndGdiReachTheJob()
{
    QFETCH(int, option);
    QFETCH(bool, gdi);
    QFETCH(QString, qualityLine);
    StepFive step(2026);
    PrintStep window{step.document};
    step.windows.watch(window);
    window.openStep();
    tickOnly(window, {5});
    // Clicking the button, rather than setting it, goes through the same path as the user.
    window.findChild<QRadioButton *>(QStringLiteral("optQual%1").arg(option))->click();
    window.findChild<QCheckBox *>(QStringLiteral("chkUseGDI"))->setChecked(gdi);
    clickButton(window, "btnContinue");
    QVERIFY(waitForJobs(window));

    QFile log(PrintLog::defaultPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log separates lines with CRLF, so splitting on it yields whole lines.
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"));
    // On failure, the message shows the whole log.
    QVERIFY2(lines.contains(qualityLine), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains(gdi ? QStringLiteral("Text output will be performed using GDI calls.")
                               : QStringLiteral("Text output will NOT be performed using GDI "
                                                "calls.")));
    QCOMPARE(pdfPageCount(step.pdf()), 1);

    // Preparing again goes back to the printer's default, without GDI.
    window.prepare();
    // prepare, called just above, put the quality back on printer default and cleared GDI.
    QVERIFY(window.findChild<QRadioButton *>(QStringLiteral("optQual4"))->isChecked());
    QVERIFY(!window.findChild<QCheckBox *>(QStringLiteral("chkUseGDI"))->isChecked());
}

// An enabled print message shows as its own box before each job starts, not just the first, and
// its stored "\n" shows as a real line break.
void tst_PrintStep::printMessageComesBeforeTheBusyWindow()
{
    StepFive step(2026);
    step.document.edit()->texts.printMessage.enabled = true;
    // The stored text holds a backslash followed by n, which the box turns into CRLF, as compared
    // below.
    step.document.edit()->texts.printMessage.text = QStringLiteral("Printed with\\nthanks");
    PrintStep window{step.document};
    step.windows.watch(window);
    window.openStep();
    tickOnly(window, {2});
    for (int job = 1; job <= 2; ++job) {
        // Both lists are cleared, so index 0 is this job's first box and busy[i] still matches
        // shown[i].
        step.messages.shown.clear();
        step.messages.busy.clear();
        clickButton(window, "btnContinue");
        QVERIFY(waitForJobs(window));
        QCOMPARE(step.messages.shown.size(), 2);
        QCOMPARE(step.messages.shown[0].title,
                 QStringLiteral("Ombrel (message embedded in calendar file)"));
        QCOMPARE(step.messages.shown[0].text, QStringLiteral("Printed with\r\nthanks"));
        // At the message box no busy window exists yet, not even a hidden one.
        QVERIFY2(!step.messages.busy[0].exists, "the message comes before the busy window");
        QCOMPARE(step.messages.shown[1].text, printedBox(step.pdf()));
        // The job's busy window has gone when its last box shows.
        QVERIFY(!step.messages.busy[1].exists);
    }

    // A message that is not enabled is never shown.
    step.document.edit()->texts.printMessage.enabled = false;
    // Only shown is cleared, since busy is not checked after this point.
    step.messages.shown.clear();
    clickButton(window, "btnContinue");
    QVERIFY(waitForJobs(window));
    QCOMPARE(step.messages.texts(), QStringList{printedBox(step.pdf())});
}

// ours keeps the header's creator id; mayModify is the raw header value, with -1 modifiable and 0
// not in these rows; shown says whether the back button is visible and enabled.
void tst_PrintStep::wayBackToTheDesign_data()
{
    QTest::addColumn<bool>("ours");
    QTest::addColumn<int>("mayModify");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QList<WindowRole>>("opened");
    const QString notice = QStringLiteral("Normally this modify operation would not be permitted, "
                                          "however you can perform this action as you are the "
                                          "creator of this calendar.");
    const QList<WindowRole> association{WindowRole::Association};
    QTest::addRow("may be modified") << false << -1 << true << QStringList() << association;
    QTest::addRow("another's, not modifiable")
        << false << 0 << false << QStringList{"This calendar cannot be modified."}
        << QList<WindowRole>{};
    QTest::addRow("the creator's print-only calendar")
        << true << 0 << true << QStringList{notice} << association;
}

// Checks whether going back to designing is offered and allowed, which box is shown and which
// window opens, for each ownership and permission case.
void tst_PrintStep::wayBackToTheDesign()
{
    QFETCH(bool, ours);
    QFETCH(int, mayModify);
    QFETCH(bool, shown);
    QFETCH(QStringList, boxes);
    QFETCH(QList<WindowRole>, opened);
    StepFive step(2026);
    {
        // The edit is confined to this block, which ends before the window reads the document.
        const CalendarEdit edit = step.document.edit();
        CalendarHeader &header = edit->header;
        if (!ours)
            header.creatorId = header.creatorId == QStringLiteral("9999") ? "9998" : "9999";
        header.mayModify = Flag::fromFile(qint16(mayModify));
        // Printing stays allowed, so only the right to modify differs between rows.
        header.mayPrint = true;
    }
    PrintStep window{step.document};
    step.windows.watch(window);
    window.openStep();
    auto *back = window.findChild<QPushButton *>(QStringLiteral("btnReturn"));
    QCOMPARE(back->isVisible(), shown);
    QCOMPARE(back->isEnabled(), shown);
    QCOMPARE(back->text(), QStringLiteral("Back to designing"));

    if (shown)
        back->click();
    else // hidden and disabled, where no click reaches it: the handler refuses all the same
        QMetaObject::invokeMethod(&window, "returnClicked");
    QCOMPARE(step.messages.texts(), boxes);
    // The notice box appears only for the creator's print-only calendar, and it carries its own
    // title.
    if (!opened.isEmpty() && !boxes.isEmpty())
        QCOMPARE(step.messages.shown[0].title, QStringLiteral("Ombrel permission notice"));
    // The refusal box carries no icon.
    if (opened.isEmpty())
        QCOMPARE(step.messages.shown[0].icon, MessageIcon::None);
    QCOMPARE(step.windows.opened, opened);
    // Opening the design window hides this one; a refusal leaves it showing.
    QCOMPARE(window.isVisible(), opened.isEmpty());
}

// Escape must not close the step; only closing the window shows the goodbye box and opens the
// activity window.
void tst_PrintStep::closeBoxGoesHome()
{
    StepFive step(2026);
    PrintStep window{step.document};
    step.windows.watch(window);
    window.openStep();
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY2(window.isVisible(), "Escape is not the close box");
    QVERIFY(step.messages.shown.isEmpty());

    window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(step.messages.texts(),
             QStringList{QStringLiteral("You may return here by re-opening the calendar.")});
    QCOMPARE(step.messages.shown[0].icon, MessageIcon::Information);
    QCOMPARE(step.windows.opened, QList<WindowRole>{WindowRole::Activity});
}

// An empty queue means the machine has no printer, so the step falls back to a PDF file in the
// documents folder.
void tst_PrintStep::printerLineNamesWhereAndWhat_data()
{
    QTest::addColumn<QString>("queue"); // empty: no printer at all
    QTest::addColumn<QString>("line");
    QTest::addRow("no printer") << ""
                                << "Printing to: PDF file in Documents/Ombrel, A4 (210 × 297 mm) "
                                   "paper";
    QTest::addRow("Letter queue") << "OmbrelLetter"
                                  << "Printing to: OmbrelLetter, Letter (8½ × 11 inch) paper";
    QTest::addRow("A5 queue") << "OmbrelA5"
                              << "Printing to: OmbrelA5, A5 (148 × 210 mm) paper";
}

void tst_PrintStep::printerLineNamesWhereAndWhat()
{
    QFETCH(QString, queue);
    QFETCH(QString, line);
    // The named queues must exist on the CUPS server, so without them the row is skipped.
    if (!queue.isEmpty() && QPrinterInfo::printerInfo(queue).isNull())
        QSKIP("The test queues are not set up (scripts/test-cups as root)");
    StepFive step(2026);
    // Builds the factory the expected line depends on: the no-printer case when queue is empty,
    // else a CupsPrinter for that queue.
    const InstalledPrinters printers([queue](const Calendar &calendar) {
        return queue.isEmpty()
                   ? noPrinterPrinter(calendar)
                   : std::unique_ptr<Printer>(new CupsPrinter(queue, QStringLiteral("x.pdf")));
    });
    PrintStep window{step.document};
    step.windows.watch(window);
    window.openStep();
    // The line names the destination and its paper, with the size in mm for A sizes and in inches
    // for Letter.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblPrinter"))->text(), line);
}

// The rows show ".pdf" being added to a name typed without it, and the replace question being
// skipped when the dialog itself returned a name ending in ".pdf".
void tst_PrintStep::saveAsPdf_data()
{
    QTest::addColumn<QString>("typed"); // the name the dialog returns
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("answers"); // the replace question is asked when not empty
    QTest::addColumn<bool>("written");
    QTest::addRow("new file, suffix added") << "Lakes for Gran" << false << "" << true;
    QTest::addRow("existing file kept") << "Lakes for Gran" << true << "No" << false;
    QTest::addRow("existing file replaced") << "Lakes for Gran" << true << "Yes" << true;
    // The dialog itself has asked about the very name it returns.
    QTest::addRow("existing file chosen in the dialog")
        << "Lakes for Gran.pdf" << true << "" << true;
}

// Checks that saving as PDF asks for a file, adds the suffix, asks before replacing an existing
// file, and writes there instead of through the printer.
void tst_PrintStep::saveAsPdf()
{
    QFETCH(QString, typed);
    QFETCH(bool, existing);
    QFETCH(QString, answers);
    QFETCH(bool, written);
    StepFive step(2026);
    // Supplies the file dialog's answers from fileNames and records each request in filesAsked.
    ScriptedDialogs dialogs;
    const QString pdf = step.home.path() + QStringLiteral("/Lakes for Gran.pdf");
    // The "old" content shows afterwards whether the file was replaced or kept.
    if (existing) {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // The dialog returns the typed name inside the temporary home.
    dialogs.fileNames.enqueue(step.home.path() + QLatin1Char('/') + typed);
    step.messages.replies.append(replies(answers));
    PrintStep window{step.document};
    step.windows.watch(window);
    window.openStep();
    tickOnly(window, {3, 7});
    clickButton(window, "btnSavePdf");
    QVERIFY(waitForJobs(window));

    QCOMPARE(dialogs.filesAsked.size(), 1);
    // The third recorded item of the request is the dialog's file filter.
    QCOMPARE(dialogs.filesAsked.first().value(2), QStringLiteral("PDF files (*.pdf)"));
    // Only the replace question contains "already exists", so filtering isolates it from the
    // printed box.
    const QStringList questions = step.messages.texts().filter(QStringLiteral("already exists"));
    QCOMPARE(questions, !answers.isEmpty()
                            ? QStringList{QStringLiteral("The file \"") + pdf
                                          + QStringLiteral("\" already exists.\r\nDo you want to "
                                                           "replace it?")}
                            : QStringList());
    // March and July ticked, so two pages; -1 means the file no longer holds a PDF.
    QCOMPARE(pdfPageCount(pdf), written ? 2 : -1);
    if (written) {
        const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("March 2026")) && text.contains("July 2026"),
                 qPrintable(text));
        QCOMPARE(step.messages.texts().last(), printedBox(pdf));
    } else {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
    }
    // The printer's own file is never written when saving as PDF.
    QVERIFY2(step.pdf().isEmpty(), "the printer was not used");
}

// A 600 × 400 picture is judged blocky at its size on the page, while 3000 × 2000 is not.
void tst_PrintStep::blockyPicturesAreAskedAbout_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<bool>("printed");
    QTest::addRow("sharp picture, no question") << QSize(3000, 2000) << "" << true;
    QTest::addRow("blocky picture, printed anyway") << QSize(600, 400) << "Yes" << true;
    QTest::addRow("blocky picture, stopped") << QSize(600, 400) << "No" << false;
}

// Checks that printing asks about pictures with too few pixels, and prints or stops according to
// the answer.
void tst_PrintStep::blockyPicturesAreAskedAbout()
{
    QFETCH(QSize, pixels);
    QFETCH(QString, answers);
    QFETCH(bool, printed);
    StepFive step(2026);
    // The picture goes to month 3, March.
    QVERIFY(givePicture(step.document, 3, Qt::darkGreen, step.home.path(), pixels));
    // months is indexed from 0, so index 2 is March.
    step.document.edit()->picture.months[2].fitMode = FitMode::BestFit;
    step.messages.replies.append(replies(answers));
    PrintStep window{step.document};
    step.windows.watch(window);
    window.openStep();
    // April has no picture, so only March is named in the question.
    tickOnly(window, {3, 4});
    clickButton(window, "btnContinue");
    QVERIFY(waitForJobs(window));
    const QStringList questions = step.messages.texts().filter(QStringLiteral("blocky"));
    QCOMPARE(questions,
             answers.isEmpty()
                 ? QStringList()
                 : QStringList{QStringLiteral("Some pictures have too few pixels for their size "
                                              "on the page:\r\n\r\nMarch: 86 ppi, may look "
                                              "blocky\r\n\r\nDo you want to print them "
                                              "anyway?")});
    QCOMPARE(pdfPageCount(step.pdf()), printed ? 2 : -1);
}

// The crash this guards against: a second click started a job inside the running one.
void tst_PrintStep::secondClickWhilePrintingStartsNothing()
{
    // Checks that clicks made while a job runs start no second job and that the job ends normally.
    StepFive step(2026);
    PrintStep window{step.document};
    step.windows.watch(window);
    window.openStep();
    // Waiting until the window is exposed lets the mouse clicks reach a laid-out button.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *print = window.findChild<QPushButton *>(QStringLiteral("btnContinue"));
    auto *runner = window.findChild<JobRunner *>();
    QTest::mouseClick(print, Qt::LeftButton);
    QVERIFY2(runner->isBusy(), "the first click starts the job");
    // The modal busy window is what keeps further user clicks from reaching the step.
    QVERIFY(runner->busyWindow()->isModal());
    QTest::mouseClick(print, Qt::LeftButton);
    // click() bypasses the modal window, so the step itself must ignore it while the runner is
    // busy.
    print->click(); // a click that reached the window all the same
    QVERIFY2(runner->isBusy(), "the first job still runs");
    QVERIFY(waitForJobs(window));

    QCOMPARE(step.messages.texts(), QStringList{printedBox(step.pdf())});
    // openStep ticked all twelve months and nothing was unticked, so one job gives twelve pages.
    QCOMPARE(pdfPageCount(step.pdf()), 12);
    QFile log(PrintLog::defaultPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // One header, twelve page entries and one completion line together mean exactly one job ran.
    QCOMPARE(text.count(QStringLiteral("Printer Log File - ")), 1);
    QCOMPARE(text.count(QStringLiteral("Entering Print_PrintPage function")), 12);
    QCOMPARE(text.count(QStringLiteral("PRINT JOB COMPLETED")), 1);
    // The pattern also matches names with anything after ".pdf", so any extra output file would be
    // listed.
    QCOMPARE(QDir(step.home.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files),
             QStringList{QStringLiteral("out.pdf")});
}

// Checks that cancelling between pages stops the job silently, deletes the partial PDF and logs
// the cancellation.
void tst_PrintStep::cancelHalfWayLeavesNoFile()
{
    // The semaphore starts with no permits, so the job blocks at the first page that waits on it.
    QSemaphore gate;
    StepFive step(2026);
    step.pageGate = &gate;
    PrintStep window{step.document};
    step.windows.watch(window);
    window.openStep();
    clickButton(window, "btnContinue");
    BusySteps steps;
    steps.follow(window);
    // Taken straight after the click, while the job holds its busy window.
    BusyWindow *busy = window.findChild<JobRunner *>()->busyWindow();
    QVERIFY(busy);
    // The first page is drawn; the job waits at the throw before the second.
    QTRY_VERIFY(!steps.shown.isEmpty()
                && steps.shown.last().text == QStringLiteral("Printing your calendar..."));
    auto *cancel = busy->findChild<QPushButton *>(QStringLiteral("btnCancel"));
    QVERIFY(cancel && cancel->isVisible());
    // The cancel is clicked while the job is still blocked.
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Twelve permits, one per page at most, so the job can never stay blocked after the cancel.
    gate.release(12);
    QVERIFY(waitForJobs(window));

    // A cancel brings no box and opens no file, unlike a failure.
    QVERIFY2(step.messages.shown.isEmpty(), "the user stopped it: nothing to tell");
    QVERIFY2(step.opened.paths.isEmpty(), "nor a log to show");
    QVERIFY2(step.pdf().isEmpty(), "no file");
    QVERIFY(QDir(step.home.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files).isEmpty());
    QFile log(PrintLog::defaultPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"));
    // The log ends with CRLF, so the last split element is empty; the four lines are a blank line,
    // the two abandon lines and that empty tail.
    QCOMPARE(lines.mid(lines.size() - 4),
             (QStringList{QString(), QStringLiteral("--> FATAL ERROR - Printout cancelled"),
                          QStringLiteral("--> ABANDONING..."), QString()}));
    // Fewer than twelve page entries shows the job stopped before drawing every page.
    QVERIFY(lines.filter(QStringLiteral("Entering Print_PrintPage function")).size() < 12);
    QVERIFY(!lines.contains(QStringLiteral("PRINT JOB COMPLETED")));
    QVERIFY2(window.isVisible(), "the window stays for another print");
}

void tst_PrintStep::pageLargerThanThePaper_data()
{
    QTest::addColumn<bool>("shrink"); // the box left ticked
    QTest::addRow("shrunk to fit, as offered") << true;
    QTest::addRow("printed as it is") << false;
}

// Checks that an A4 page on Letter paper is reported as cut off, is shrunk to fit by default, and
// is printed unscaled when the box is unticked.
void tst_PrintStep::pageLargerThanThePaper()
{
    QFETCH(bool, shrink);
    StepFive step(2026);
    // An A4 portrait page on Letter paper: 17.6 mm too long.
    const InstalledPrinters letter(pdfPrinters(step.path, paperLayout(QPageSize::Letter)));
    PrintStep window{step.document};
    step.windows.watch(window);
    window.openStep();
    const QString cut = QStringLiteral("The page (210 × 297 mm) is larger than the Letter (8½ × "
                                       "11 inch) paper in the printer: about 18 mm at its bottom "
                                       "edge would be cut off.");
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblInfo1"))->text(), cut);
    auto *shrinkBox = window.findChild<QCheckBox *>(QStringLiteral("chkShrink"));
    QVERIFY(shrinkBox->isVisible());
    // Shrinking is offered already ticked.
    QVERIFY(shrinkBox->isChecked());
    QCOMPARE(shrinkBox->text(), QStringLiteral("Shrink to fit the paper"));
    // Clicking the ticked box unticks it, so the page prints at full size.
    if (!shrink)
        shrinkBox->click();
    tickOnly(window, {3});
    clickButton(window, "btnContinue");
    QVERIFY(waitForJobs(window));
    QCOMPARE(step.messages.texts().last(), printedBox(step.path));

    // The grid's bottom border, 16 mm above the page's bottom edge: on the sheet when shrunk,
    // beyond it (cut off) when not.
    const QImage sheet = rasterisePdf(step.path, 150, step.home.path());
    const DateGridObject &grid = step.document.calendar().grid;
    // Shrunk, the page is centred across the sheet.
    const double scale = shrink ? 279.4 / 297 : 1;
    // The scaled page is 210 × 0.941 ≈ 197.5 mm wide, leaving (215.9 - 197.5) / 2 ≈ 9.2 mm on each
    // side of the Letter sheet.
    const double left = shrink ? (215.9 - 210 * scale) / 2 : 0;
    const auto pixels = [](double mm) {
        // Converts mm to pixels: 25.4 mm is one inch, which is 150 pixels.
        return mm * 150 / 25.4;
    };
    const double bottom = pixels((grid.top + grid.height) * scale);
    // Starts 8 mm in from each end of the border so corners and side borders do not count.
    const int from = qRound(pixels(left + (grid.left + 8) * scale));
    const int to = qRound(pixels(left + (grid.left + grid.width - 8) * scale));
    int darkRows = 0;
    // Looks at the five rows around the expected border; unshrunk, the border lies about 281 mm
    // down, below the 279.4 mm sheet, so the loop may test no rows at all.
    for (int y = qRound(bottom) - 2; y <= qRound(bottom) + 2 && y < sheet.height(); ++y) {
        int dark = 0;
        for (int x = from; x < to; ++x)
            dark += qGray(sheet.pixel(x, y)) < 128;
        // A row counts only when more than 90% of the span is dark.
        darkRows += dark > (to - from) * 9 / 10;
    }
    QCOMPARE(darkRows > 0, shrink);

    // A page that fits: the hint as ever, and no box.
    const InstalledPrinters a4(pdfPrinters(step.path, paperLayout(QPageSize::A4)));
    window.prepare();
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("lblInfo1"))->text().startsWith("HINT: "));
    QVERIFY(!shrinkBox->isVisible());
}

// Checks that when no queue is the default the step lists every CUPS queue, remembers the one
// chosen, prints to it, and offers it first next time.
void tst_PrintStep::printerChosenWhileNoneIsTheDefault()
{
    if (QPrinterInfo::printerInfo(QStringLiteral("OmbrelA5")).isNull())
        QSKIP("The test queues are not set up (scripts/test-cups as root)");
    // Removes the default queue for this object's lifetime; made confirms that this worked.
    const NoDefaultQueue none;
    QVERIFY(none.made);
    StepFive step(2026);
    const InstalledPrinters real({}); // the printers of the CUPS server
    // The queue names the combo box must list, in the same order.
    const QStringList queues = lookUpQueues().queues;
    {
        PrintStep window{step.document};
        step.windows.watch(window);
        window.openStep();
        auto *printers = window.findChild<QComboBox *>(QStringLiteral("cboPrinter"));
        QVERIFY(printers->isVisible());
        QStringList offered;
        for (int i = 0; i < printers->count(); ++i)
            offered.append(printers->itemText(i));
        QCOMPARE(offered, queues);
        const int a5 = printers->findText(QStringLiteral("OmbrelA5"));
        printers->setCurrentIndex(a5);
        // setCurrentIndex alone does not emit activated, which Qt emits only on user choice, so
        // the test emits it as the user's pick would.
        emit printers->activated(a5);
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblPrinter"))->text(),
                 QStringLiteral("Printing to: OmbrelA5, A5 (148 × 210 mm) paper"));
        // The choice is saved under the step's setting key straight away, before any job runs.
        QCOMPARE(loadSetting(PrintStep::chosenPrinterKey()).toString(), QStringLiteral("OmbrelA5"));
        tickOnly(window, {3});
        clickButton(window, "btnContinue");
        // A real queue is slow, so the wait is allowed up to 150000 ms.
        QVERIFY(waitForJobs(window, 150000));
        QCOMPARE(step.messages.texts().last(),
                 QStringLiteral("Your calendar has been sent to the printer \"OmbrelA5\"."));
    }
    // Remembered: the next window offers the same printer first.
    PrintStep again{step.document};
    step.windows.watch(again);
    again.openStep();
    QCOMPARE(again.findChild<QComboBox *>(QStringLiteral("cboPrinter"))->currentText(),
             QStringLiteral("OmbrelA5"));
}

// Creates the application object and runs each private slot, a _data slot feeding each row to its
// test.
QTEST_MAIN(tst_PrintStep)
#include "tst_PrintStep.moc"

/*
 * Drives the ombrel command line through runOmbrel and checks its render and print subcommands
 * from outside: exit codes, text on standard output and error, the PDF written and the printer
 * log. Each test builds a calendar inside a TemporaryHome, runs the program, then inspects what it
 * left on disk. In these tests exit code 0 is success, 1 is a refused or failed job, and 2 is
 * refused arguments. namedPrintLog reads the log whose path a failed run prints on standard error.
 * lines finds the long dark lines of an image, so that a rendered PNG and a rasterised PDF can be
 * compared line by line. Tests that need a printing system without printers start an
 * EmptyCupsServer and skip when it cannot start.
 */
#include "tests/print/emptycups.h"
#include "tests/print/printfixture.h"
#include "tests/print/runombrel.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

namespace {
// The print log that a command's failed job names on standard error; empty when it names none.
QByteArray namedPrintLog(const QString &err)
{
    // The capture is greedy but stays on one line, since '.' matches no newline here, so a log
    // path that contains spaces is taken whole up to "Printer Log File.txt".
    const QRegularExpressionMatch log
        = QRegularExpression(QStringLiteral("Printer log: (.*Printer Log File\\.txt)")).match(err);
    QFile file(log.captured(1));
    // Without a match the captured path is empty, and && stops before the file is opened; an
    // unreadable file also gives an empty array, so callers test isEmpty for both cases.
    return log.hasMatch() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Centres of the long dark lines of the image (rows when horizontal, else columns) within
// the rectangle: a line covers at least three fifths of the rectangle's other side.
QList<double> lines(const QImage &image, bool horizontal, const QRect &within)
{
    // A run collects the consecutive rows (or columns) that pass the darkness test, and each
    // finished run gives one centre, so a line several pixels thick still counts once.
    QList<double> centres;
    QList<int> run;
    const int from = horizontal ? within.top() : within.left();
    const int to = horizontal ? within.bottom() : within.right();
    // The loop goes one step past the end; on that step the inner loop does nothing and the dark
    // test fails, so a run that touches the last row is still closed and recorded.
    for (int at = from; at <= to + 1; ++at) {
        int dark = 0;
        const int span = horizontal ? within.width() : within.height();
        for (int i = 0; at <= to && i < span; ++i) {
            const QRgb pixel = horizontal ? image.pixel(within.left() + i, at)
                                          : image.pixel(at, within.top() + i);
            // A pixel is dark when its grey value is below 160 of 255.
            dark += qGray(pixel) < 160;
        }
        // With a span of 680 pixels a row needs dark * 5 >= 2040, that is 408 dark pixels, to join
        // the run.
        if (at <= to && dark * 5 >= span * 3) {
            run.append(at);
        } else if (!run.isEmpty()) {
            // A run over rows 555 to 557 gives the centre 556.0; rows 555 and 556 give 555.5.
            centres.append((run.first() + run.last()) / 2.0);
            run.clear();
        }
    }
    return centres;
}
} // namespace

// Each private slot is one test; a slot with a _data twin runs once for each row that the twin
// adds.
class tst_PrintCommands : public QObject
{
    Q_OBJECT

private slots:
    void renderAgreesWithPrint_data();
    void renderAgreesWithPrint();
    void printHonoursThePermission();
    void existingPdfNeedsForce();
    void fullDiskLeavesTheOlderFile_data();
    void fullDiskLeavesTheOlderFile();
    void blockyPicturesAreNamed();
    void abandonedJobExitsWithTheLogPath();
    void badArguments_data();
    void badArguments();
    void targetFoundUnusableBeforeDrawing_data();
    void targetFoundUnusableBeforeDrawing();
    void withoutAnyPrinterThePdfSaysWhy();
    void unreachablePrintingSystemWritesNothing();
};

// The dpi is used both for the rendered PNG and for rasterising the PDF; at 96 dpi the two must
// match exactly, at 300 to within a pixel.
void tst_PrintCommands::renderAgreesWithPrint_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addRow("screen") << 96;
    QTest::addRow("300 dpi, as the printer") << 300;
}

void tst_PrintCommands::renderAgreesWithPrint()
{
    QFETCH(int, dpi);
    TemporaryHome home;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Harbour"), 9, 1, 2030).isEmpty());
    const QString png = home.path() + QStringLiteral("/march.png");
    const QString pdf = home.path() + QStringLiteral("/march.pdf");
    // render draws March alone to a PNG, while print writes March to a PDF; both outputs are then
    // compared as images and as text.
    const OmbrelRun render
        = runOmbrel({QStringLiteral("render"), QStringLiteral("Harbour"), QStringLiteral("--month"),
                     QStringLiteral("3"), QStringLiteral("--dpi"), QString::number(dpi),
                     QStringLiteral("--png"), png});
    QVERIFY2(render.exitCode == 0, qPrintable(render.err));
    const OmbrelRun print
        = runOmbrel({QStringLiteral("print"), QStringLiteral("Harbour"), QStringLiteral("--months"),
                     QStringLiteral("3"), QStringLiteral("--pdf"), pdf});
    QVERIFY2(print.exitCode == 0, qPrintable(print.err));
    QVERIFY2(print.out.contains(pdf), qPrintable(print.out));
    QVERIFY2(print.out.contains(QStringLiteral("Printing to: PDF file in ")),
             qPrintable(print.out));

    // The PNG covers the whole A4 page; at 300 dpi that is qRound(210 * 300 / 25.4) = 2480 by
    // qRound(297 * 300 / 25.4) = 3508 pixels.
    const QImage rendered(png);
    // A4 from pixel (0, 0): 794 x 1123 at 96 dpi.
    QCOMPARE(rendered.size(), QSize(qRound(210 * dpi / 25.4), qRound(297 * dpi / 25.4)));
    const QImage printed = rasterisePdf(pdf, dpi, home.path());
    // The rasteriser rounds the page's points up: a pixel more at some resolutions.
    QVERIFY2(qAbs(printed.width() - rendered.width()) <= (dpi == 96 ? 0 : 1)
                 && qAbs(printed.height() - rendered.height()) <= (dpi == 96 ? 0 : 1),
             qPrintable(QStringLiteral("%1 x %2").arg(printed.width()).arg(printed.height())));
    // pdftotext with "-" gives the page's text on standard output; finding "March 2030" shows the
    // PDF holds the month asked for as real text.
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("March 2030")), qPrintable(text));

    // The grid's area, a little inside its border so that both borders count as lines.
    const double scale = dpi / 96.0;
    // The rectangle is written in 96 dpi pixels and scaled: at 300 dpi the factor is 3.125, so the
    // left 56 becomes 175 and the width 680 becomes 2125.
    const QRect grid(qRound(56 * scale), qRound(556 * scale), qRound(680 * scale),
                     qRound(511 * scale));
    // The margin, 8 pixels at 96 dpi and 25 at 300, widens the scanned rectangle on every side.
    const int margin = qRound(8 * scale);
    for (const bool horizontal : {true, false}) {
        const QRect around = grid.adjusted(-margin, -margin, margin, margin);
        const QList<double> inRender = lines(rendered, horizontal, around);
        const QList<double> inPrint = lines(printed, horizontal, around);
        QCOMPARE(inRender.size(), horizontal ? 9 : 8); // border, title, names, six weeks
        QCOMPARE(inPrint.size(), inRender.size());
        // Lines are paired in order, so a missing or extra line is caught by the count checks
        // before any pairing; each pair may differ by one pixel at most.
        for (qsizetype i = 0; i < inRender.size(); ++i)
            QVERIFY2(qAbs(inRender.at(i) - inPrint.at(i)) <= 1,
                     qPrintable(QStringLiteral("line %1: %2 vs %3")
                                    .arg(i)
                                    .arg(inRender.at(i))
                                    .arg(inPrint.at(i))));
    }
}

void tst_PrintCommands::printHonoursThePermission()
{
    TemporaryHome home;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Shared")).isEmpty());
    {
        const CalendarEdit edit = document.edit();
        edit->header.creatorId = QStringLiteral("FFFF"); // someone else's calendar
        edit->header.mayPrint = false;
    }
    // The text holds a literal backslash and n, which the print command's output shows as a real
    // line break, as checked below.
    document.edit()->texts.printMessage = {true, QStringLiteral("With thanks to\\nthe club")};
    QVERIFY(showOutcome(document.save()));
    const QString pdf = home.path() + QStringLiteral("/shared.pdf");
    const QStringList arguments
        = {QStringLiteral("print"), QStringLiteral("Shared"), QStringLiteral("--months"),
           QStringLiteral("1,3-4"), QStringLiteral("--pdf"),  pdf};
    // With mayPrint false on a calendar made by someone else, print exits 1 and writes no PDF.
    const OmbrelRun refused = runOmbrel(arguments);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(refused.err.contains(QStringLiteral("may not be printed")));
    QVERIFY(!QFile::exists(pdf));

    document.edit()->header.mayPrint = true;
    QVERIFY(showOutcome(document.save()));
    const OmbrelRun allowed = runOmbrel(arguments);
    QVERIFY2(allowed.exitCode == 0, qPrintable(allowed.err));
    QVERIFY2(allowed.out.contains(QStringLiteral("With thanks to\nthe club")),
             qPrintable(allowed.out));
    // --months 1,3-4 names January, March and April, so the PDF has three pages.
    QCOMPARE(pdfPageCount(pdf), 3);
}

void tst_PrintCommands::abandonedJobExitsWithTheLogPath()
{
    TemporaryHome home;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Blocked")).isEmpty());
    // A PDF file inside a plain file, or a folder that is not there, is refused before the job.
    const QString blocker = home.path() + QStringLiteral("/file");
    QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    // Both paths fail the same existence check before any job starts: one lies under a plain file,
    // the other under folders that are not there, and the command creates none of them.
    for (const QString &folder : {blocker, home.path() + QStringLiteral("/new/deep")}) {
        const OmbrelRun refused
            = runOmbrel({QStringLiteral("print"), QStringLiteral("Blocked"),
                         QStringLiteral("--pdf"), folder + QStringLiteral("/out.pdf")});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QStringLiteral(" does not exist.")), qPrintable(refused.err));
        // A refusal before the job names no printer log.
        QVERIFY2(!refused.err.contains(QStringLiteral("Printer log")), qPrintable(refused.err));
        QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/new")));
    }
    // A folder that is there but takes no file (even from root) fails the job as it starts.
    const OmbrelRun run = runOmbrel({QStringLiteral("print"), QStringLiteral("Blocked"),
                                     QStringLiteral("--pdf"), QStringLiteral("/proc/out.pdf")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Error while setting up print job - ")),
             qPrintable(run.err));
    // Here the job has started, so standard error names the log, and the log ends with the abandon
    // line.
    const QByteArray log = namedPrintLog(run.err);
    QVERIFY2(!log.isEmpty(), qPrintable(run.err));
    QVERIFY(log.endsWith("--> ABANDONING...\r\n"));
}

void tst_PrintCommands::existingPdfNeedsForce()
{
    TemporaryHome home;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Harbour")).isEmpty());
    const QString pdf = home.path() + QStringLiteral("/kept.pdf");
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("last week");
    file.close();
    const QStringList arguments
        = {QStringLiteral("print"), QStringLiteral("Harbour"), QStringLiteral("--months"),
           QStringLiteral("3-4"),   QStringLiteral("--pdf"),   pdf};
    // Without --force an existing target is refused with exit code 1, and its bytes stay as they
    // were.
    const OmbrelRun refused = runOmbrel(arguments);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("already exists")), qPrintable(refused.err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("last week"));
    file.close();

    // --force lets the same arguments replace the file; months 3-4 give two pages.
    const OmbrelRun forced = runOmbrel(arguments + QStringList{QStringLiteral("--force")});
    QVERIFY2(forced.exitCode == 0, qPrintable(forced.err));
    QCOMPARE(pdfPageCount(pdf), 2);
}

void tst_PrintCommands::fullDiskLeavesTheOlderFile_data()
{
    QTest::addColumn<bool>("noPrinter"); // else --pdf FILE --force
    QTest::addRow("--pdf replacing a file") << false;
    QTest::addRow("no printer, PDF in the documents folder") << true;
}

void tst_PrintCommands::fullDiskLeavesTheOlderFile()
{
    QFETCH(bool, noPrinter);
    // Only the no-printer row needs a CUPS server without printers; the --pdf row prints to a
    // named file and needs none.
    const std::unique_ptr<EmptyCupsServer> empty
        = noPrinter ? std::make_unique<EmptyCupsServer>() : nullptr;
    if (empty && !empty->started)
        QSKIP("No CUPS server of the test's own (scripts/test-cups starts one as root)");
    TemporaryHome home;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Harbour"), 9, 1, 2030).isEmpty());
    // Without a printer the PDF goes to the documents folder's Ombrel folder under the calendar's
    // name and year, so the older file is made at exactly that name.
    const QString folder = noPrinter ? home.documents() + QStringLiteral("/Ombrel")
                                     : home.path() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(folder));
    const QString older = folder + QStringLiteral("/Harbour 2030.pdf");
    QFile file(older);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 last week\n%%EOF\n");
    file.close();
    // No --months is given, so the job is the twelve-page one; the 12000 passed to runOmbrel below
    // lies between the two sizes its comment gives, so the log can be written but the pages
    // cannot.
    QStringList arguments = {QStringLiteral("print"), QStringLiteral("Harbour")};
    if (!noPrinter)
        arguments << QStringLiteral("--pdf") << older << QStringLiteral("--force");
    // Twelve pages hold about 28 KB; the log stays below 12 KB.
    const OmbrelRun run = runOmbrel(arguments, 12000, empty ? empty->socket() : QString());
    // The failure must come as a refused write plus an abandoned printout, never as a finished
    // print.
    QCOMPARE(run.exitCode, 1);
    // The disk fills while the pages are written or when the document is closed.
    QVERIFY2(run.err.contains(QStringLiteral("Unable to write the printout to \""))
                 && run.err.contains(QStringLiteral("Printout abandoned.")),
             qPrintable(run.err));
    QVERIFY2(!run.out.contains(QStringLiteral("has been printed")), qPrintable(run.out));
    const QByteArray logText = namedPrintLog(run.err);
    QVERIFY2(!logText.isEmpty(), qPrintable(run.err));
    QVERIFY(logText.endsWith("--> ABANDONING...\r\n"));
    QVERIFY(!logText.contains("PRINT JOB COMPLETED"));
    // The older file keeps its bytes, and the folder holds nothing else, hidden files included: no
    // partial PDF is left.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("%PDF-1.4 last week\n%%EOF\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Harbour 2030.pdf")});
}

void tst_PrintCommands::blockyPicturesAreNamed()
{
    TemporaryHome home;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Harbour"), 9, 1, 2030).isEmpty());
    // A 600 x 400 picture is given to March only; April has none and must get no note.
    QVERIFY(givePicture(document, 3, Qt::darkBlue, home.path(), QSize(600, 400)));
    // months[2] is March, since the index counts from zero.
    document.edit()->picture.months[2].fitMode = FitMode::BestFit;
    QVERIFY(showOutcome(document.save()));
    const OmbrelRun run = runOmbrel(
        {QStringLiteral("print"), QStringLiteral("Harbour"), QStringLiteral("--months"),
         QStringLiteral("3-4"), QStringLiteral("--pdf"), home.path() + QStringLiteral("/b.pdf")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QStringLiteral("March: 86 ppi, may look blocky")),
             qPrintable(run.out));
    QVERIFY(!run.out.contains(QStringLiteral("April:")));
    QCOMPARE(pdfPageCount(home.path() + QStringLiteral("/b.pdf")), 2);
}

void tst_PrintCommands::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("render without month") << QStringList{"render", "X", "--png", "a.png"};
    QTest::addRow("render month 13")
        << QStringList{"render", "X", "--month", "13", "--png", "a.png"};
    QTest::addRow("print backwards range") << QStringList{"print", "X", "--months", "5-3"};
    QTest::addRow("print unknown quality") << QStringList{"print", "X", "--quality", "best"};
    QTest::addRow("print without name") << QStringList{"print", "--gdi"};
}

void tst_PrintCommands::badArguments()
{
    QFETCH(QStringList, arguments);
    TemporaryHome home;
    const OmbrelRun run = runOmbrel(arguments);
    // Exit code 2 sets refused arguments apart from the 1 of a refused or failed job.
    QCOMPARE(run.exitCode, 2);
    // Every refusal of the arguments ends with the command's usage.
    QVERIFY2(run.err.contains(QStringLiteral("Usage: ombrel ") + arguments.first() + ' '),
             qPrintable(run.err));
}

void tst_PrintCommands::targetFoundUnusableBeforeDrawing_data()
{
    QTest::addColumn<QString>("target"); // in the home
    QTest::addColumn<QString>("reason");
    // %1 is later filled with the home's path.
    QTest::addRow("a folder") << "folder"
                              << "\"%1/folder\" is a folder";
    // A name of 304 characters goes past the 255-byte limit that common file systems set on one
    // name.
    const QString longName = QString(300, QLatin1Char('n')) + QStringLiteral(".pdf");
    QTest::addRow("a name too long")
        << longName << "The file name is too long: \"" + longName + "\"";
}

void tst_PrintCommands::targetFoundUnusableBeforeDrawing()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    TemporaryHome home;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Harbour")).isEmpty());
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("folder")));
    // --force is given so that the existing-file refusal cannot be what stops either row.
    const OmbrelRun run
        = runOmbrel({QStringLiteral("print"), QStringLiteral("Harbour"), QStringLiteral("--pdf"),
                     home.path() + '/' + target, QStringLiteral("--force")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Error while setting up print job - ")
                              + reason.arg(home.path())),
             qPrintable(run.err));
    // The log exists but has no page entry, so the target was rejected during setup, before any
    // drawing.
    const QByteArray log = namedPrintLog(run.err);
    QVERIFY2(!log.isEmpty(), qPrintable(run.err));
    QVERIFY2(!log.contains("Entering Print_PrintPage"), "no page was drawn");
    // The folder survives the forced print.
    QVERIFY(QFileInfo(home.path() + QStringLiteral("/folder")).isDir());
}

void tst_PrintCommands::withoutAnyPrinterThePdfSaysWhy()
{
    const EmptyCupsServer empty;
    if (!empty.started)
        QSKIP("No CUPS server of the test's own (scripts/test-cups starts one as root)");
    TemporaryHome home;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Harbour"), 9, 1, 2030).isEmpty());
    // The third argument is the CUPS socket to use; the empty server has no printer, so the
    // command writes a PDF to the documents folder and still exits 0.
    const OmbrelRun run = runOmbrel({QStringLiteral("print"), QStringLiteral("Harbour"),
                                     QStringLiteral("--months"), QStringLiteral("3")},
                                    0, empty.socket());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString pdf = home.documents() + QStringLiteral("/Ombrel/Harbour 2030.pdf");
    QVERIFY2(run.out.contains(QStringLiteral("No printer is installed, so your calendar has been "
                                             "printed into the file \"")
                              + pdf + QStringLiteral("\".")),
             qPrintable(run.out));
    // --months 3 gives one page.
    QCOMPARE(pdfPageCount(pdf), 1);
}

void tst_PrintCommands::unreachablePrintingSystemWritesNothing()
{
    TemporaryHome home;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Harbour"), 9, 1, 2030).isEmpty());
    // A socket path nobody listens on.
    const QString socket = home.path() + QStringLiteral("/nobody.sock");
    // Without --pdf the command must reach CUPS; no one listens on this socket, so it exits 1.
    const OmbrelRun run
        = runOmbrel({QStringLiteral("print"), QStringLiteral("Harbour")}, 0, socket);
    QCOMPARE(run.exitCode, 1);
    const QString refusal = QStringLiteral("ombrel: Unable to reach the printing system (CUPS) at "
                                           "\"")
                            + socket
                            + QStringLiteral("\", so nothing has been printed. Is its service, "
                                             "cupsd, running?\n");
    // endsWith requires the refusal to be the last thing on standard error.
    QVERIFY2(run.err.endsWith(refusal), qPrintable(run.err));
    QVERIFY2(!run.out.contains(QStringLiteral("printed into")), qPrintable(run.out));
    // Nothing written anywhere in the home: no PDF, no part file, no log of a job.
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Every file under the home, hidden ones and those in subfolders included, is checked by how
    // its name ends.
    while (files.hasNext()) {
        const QString file = files.next();
        QVERIFY2(!file.endsWith(QStringLiteral(".pdf")) && !file.endsWith(QStringLiteral(".part"))
                     && !file.endsWith(QStringLiteral("Printer Log File.txt")),
                 qPrintable(file));
    }
}

// Creates the application object and runs the private slots as tests.
QTEST_MAIN(tst_PrintCommands)
#include "tst_PrintCommands.moc"

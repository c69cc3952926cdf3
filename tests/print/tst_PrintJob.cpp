/*
 * Exercises printing in-process: PrintSession and PrintJob drive a Printer (a PdfFilePrinter, a
 * FailingPrinter set to fail at chosen steps, or the printer made when none is installed) through
 * setup, pages, page throws and finish, and each step is written to the printer log. Tests read
 * that log back with logLines and compare it line by line. They also check the PDF, the boxes that
 * ScriptedMessages records and the files that OpenedFiles records as opened. initTestCase must run
 * first, pointing PrintLog at the test's own folder, so that logLines and PrintLog::defaultPath
 * name the same file. Other tests cover where logs and PDFs are placed, keeping an older file when
 * a job fails, picture resolution notes and cancelling a job on its worker.
 */
#include "engine/drawingtarget.h"
#include "print/pictureresolution.h"
#include "print/printjob.h"
#include "print/printlog.h"
#include "tests/print/failingprinter.h"
#include "tests/print/printfixture.h"
#include "tests/support/gradientphoto.h"
#include "tests/support/openedfiles.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QSemaphore>
#include <QtTest>

namespace {
// Splits the default log at its CRLF line ends and drops the empty piece after a final CRLF; a log
// that cannot be opened gives an empty list.
QStringList logLines()
{
    QFile file(PrintLog::defaultPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// These are the six log lines of one page, ending with the empty line before the next entry; month
// is two digits, as in "03".
QStringList pageLines(const QString &month)
{
    return {QStringLiteral("Entering Print_PrintPage function for month ") + month,
            QStringLiteral("Text output will NOT be performed using GDI calls."),
            QStringLiteral("Outputting the Picture Object (done)"),
            QStringLiteral("Outputting the Date Grid (done)"),
            QStringLiteral("Exiting Print_PrintPage function."),
            QString()};
}
} // namespace

// The private slots are the tests, and a slot with a _data twin runs once for each of its rows.
class tst_PrintJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void monthsOfAJob_data();
    void monthsOfAJob();
    void qualities_data();
    void qualities();
    void failures_data();
    void failures();
    void secondJobRewritesTheLog();
    void nextJobStartsAfresh_data();
    void nextJobStartsAfresh();
    void logFallsBackWhenProgramFolderIsClosed();
    void noPrinterPdfIsNamedAfterTheCalendar();
    void anyNamePrints_data();
    void anyNamePrints();
    void noPrinterJobsNeverReplaceAFile();
    void failedJobLeavesTheOlderFile_data();
    void failedJobLeavesTheOlderFile();
    void printableAreaOutline();
    void blockyPictureWarning_data();
    void blockyPictureWarning();
    void croppedPicturePrintsAsOnTheScreen_data();
    void croppedPicturePrintsAsOnTheScreen();
    void jobPrintsOnItsWorker_data();
    void jobPrintsOnItsWorker();
    void logOfEachJobIsWrittenWhole();
    void logNeverStopsAPrint_data();
    void logNeverStopsAPrint();

private:
    // The test executables of this folder run side by side; each keeps its own log.
    QTemporaryDir logFolder;
};

// Runs once before the tests, so the default log path is inside logFolder for every test that
// follows.
void tst_PrintJob::initTestCase()
{
    PrintLog::setFolder(logFolder.path());
}

void tst_PrintJob::monthsOfAJob_data()
{
    QTest::addColumn<QList<int>>("months");
    // The months are given as 7 then 3, while the expected log lists March first, so the job
    // prints them in calendar order.
    QTest::addRow("March and July") << QList<int>{7, 3};
    QTest::addRow("one month") << QList<int>{3};
}

void tst_PrintJob::monthsOfAJob()
{
    QFETCH(QList<int>, months);
    TemporaryHome home;
    ScriptedMessages messages;
    OpenedFiles opened;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Lakes")).isEmpty());
    const QString pdf = home.path() + QStringLiteral("/job.pdf");
    PdfFilePrinter printer(pdf, paperLayout(QPageSize::A4));
    // printAsTheStepDoes returns true when the job succeeds, as the failure tests show by testing
    // for false.
    QVERIFY(printAsTheStepDoes(document, printer, months));

    QCOMPARE(pdfPageCount(pdf), months.size());
    const QStringList log = logLines();
    // The title line is followed by a line of '=' exactly as long as it.
    QVERIFY2(log.value(0).startsWith(QStringLiteral("Printer Log File - ")),
             qPrintable(log.value(0)));
    QCOMPARE(log.value(1), QString(log.value(0).size(), QLatin1Char('=')));
    // From the third line on the text is fixed; at the default 300 dpi the correction factor 3.125
    // equals 300 / 96.
    QStringList expected
        = {QString(),
           QStringLiteral("Setting scale mode to millimetres (done)"),
           QStringLiteral("Using printer's default quality option."),
           QString(),
           QStringLiteral("Printing to PDF file (via ") + pdf + QStringLiteral(")"),
           QStringLiteral("Normal device resolution is 300dpi"),
           QStringLiteral("Our selected resolution is 300dpi "),
           QStringLiteral("(if '0', the driver is not returning selected resolution)"),
           QString(),
           QStringLiteral("Pixel correction scaling factor is 3.125"),
           QStringLiteral("Setting rotation to portrait (done)"),
           QStringLiteral("Exiting Print_PrintSetup function."),
           QString()};
    expected += pageLines(QStringLiteral("03"));
    // Between two pages the log records a page throw; a single month has none.
    if (months.size() == 2) {
        expected += QStringList{QStringLiteral("Entering Print_PrintPageThrow function"),
                                QStringLiteral("Exiting Print_PrintPageThrow function.")};
        expected += pageLines(QStringLiteral("07"));
    }
    expected += QStringList{QStringLiteral("Entering Print_PrintFinish function"),
                            QStringLiteral("Exiting Print_PrintFinish function."), QString(),
                            QStringLiteral("PRINT JOB COMPLETED"),
                            QStringLiteral("===================")};
    QCOMPARE(log.mid(2), expected);
    QVERIFY2(opened.paths.isEmpty(), "the log is not shown after a good job");
    // After a good job the only message tells where the file went.
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Your calendar has been printed into the file \"") + pdf
                         + QStringLiteral("\".")});
}

void tst_PrintJob::qualities_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("resolution");
    // Quality codes: 0 keeps the printer's default of 300 dpi, -1 asks for draft at 150 dpi, -4
    // asks for high at 600 dpi; when the printer refuses, the job logs the failure and stays at
    // 300 dpi.
    QTest::addRow("printer default")
        << 0 << false << "Using printer's default quality option." << 300;
    QTest::addRow("draft") << -1 << false << "Setting quality to 'draft' (done)" << 150;
    QTest::addRow("high") << -4 << false << "Setting quality to 'high' (done)" << 600;
    QTest::addRow("draft refused")
        << -1 << true << "Setting quality to 'draft' (FAILED - reverting to 300dpi)" << 300;
}

void tst_PrintJob::qualities()
{
    QFETCH(int, quality);
    QFETCH(bool, refuse);
    QFETCH(QString, line);
    QFETCH(int, resolution);
    TemporaryHome home;
    ScriptedMessages messages;
    OpenedFiles opened;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Lakes")).isEmpty());
    const QString pdf = home.path() + QStringLiteral("/job.pdf");
    FailingPrinter printer(pdf, paperLayout(QPageSize::A4));
    printer.refuseQuality = refuse;
    QVERIFY2(printAsTheStepDoes(document, printer, {1}, qint16(quality)), "the job goes on");

    const QStringList log = logLines();
    // log.value(4) is the fifth line: the title, its '=' line, an empty line, the scale line, then
    // the quality line.
    QCOMPARE(log.value(4), line);
    // Only a non-zero quality writes a "Setting quality to" line.
    QCOMPARE(log.filter(QStringLiteral("Setting quality to")).size(), quality == 0 ? 0 : 1);
    QVERIFY(log.contains(QStringLiteral("Our selected resolution is %1dpi ").arg(resolution)));
    QVERIFY(log.contains(QStringLiteral("PRINT JOB COMPLETED")));
    QCOMPARE(pdfPageCount(pdf), 1);
    if (refuse) {
        // A refused quality adds a warning box ahead of the box about the file, giving two.
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown.first().title, QStringLiteral("Printout problem"));
        QCOMPARE(messages.shown.first().icon, MessageIcon::Warning);
        QCOMPARE(messages.shown.first().text,
                 QStringLiteral("Unable to set medium quality, will continue using default "
                                "(which is 300dpi)."));
    } else {
        QCOMPARE(messages.shown.size(), 1); // the file's whereabouts
    }
}

void tst_PrintJob::failures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("lastMonth");
    QTest::addColumn<QString>("interrupted");
    // Columns: the step that fails, the full message shown, the month of the last page entered (""
    // if none was), and the log line that the error interrupts ("" when it follows an empty line).
    QTest::addRow("drawing March") << "draw1"
                                   << "Error while printing month 3 - Paper jam"
                                   << "03"
                                   << "Outputting the Picture Object ";
    QTest::addRow("drawing July") << "draw2"
                                  << "Error while printing month 7 - Paper jam"
                                  << "07"
                                  << "Outputting the Picture Object ";
    // The page throw fails before July's page is entered, so March is the last page in the log
    // although the message names July.
    QTest::addRow("page throw") << "newpage"
                                << "Error while printing month 7 - Out of paper"
                                << "03"
                                << "";
    QTest::addRow("finishing") << "end"
                               << "Error while finishing printout - Printer went offline"
                               << "07"
                               << "";
    // Orientation fails during setup, so no page is entered at all.
    QTest::addRow("orientation") << "orientation"
                                 << "Error while setting up print job - Orientation not supported"
                                 << ""
                                 << "Setting rotation to portrait ";
}

void tst_PrintJob::failures()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    QFETCH(QString, lastMonth);
    QFETCH(QString, interrupted);
    TemporaryHome home;
    ScriptedMessages messages;
    OpenedFiles opened;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Lakes")).isEmpty());
    const QString pdf = home.path() + QStringLiteral("/job.pdf");
    FailingPrinter printer(pdf, paperLayout(QPageSize::A4));
    // failDrawingPage counts drawn pages from 1, and 0 lets every page draw.
    printer.failDrawingPage = failure == "draw1" ? 1 : failure == "draw2" ? 2 : 0;
    printer.failNewPage = failure == "newpage";
    printer.failEnd = failure == "end";
    printer.failOrientation = failure == "orientation";
    QVERIFY(!printAsTheStepDoes(document, printer, {3, 7}));

    // section(" - ", 1) keeps what follows the first " - ": "Paper jam" from "Error while printing
    // month 3 - Paper jam".
    const QStringList log = logLines();
    // The error ends a step's line left open, or follows an empty line.
    QCOMPARE(log.mid(log.size() - 2),
             (QStringList{QStringLiteral("--> FATAL ERROR - ") + message.section(" - ", 1),
                          QStringLiteral("--> ABANDONING...")}));
    // For "drawing March" the last three lines are "Outputting the Picture Object " with its
    // trailing space, the FATAL ERROR line for "Paper jam", and "--> ABANDONING...".
    QCOMPARE(log.at(log.size() - 3), interrupted);
    const QStringList pages = log.filter(QStringLiteral("Entering Print_PrintPage function for"));
    // right(2) takes the two-digit month of the last page line; with no page line the result is
    // empty, which matches the orientation row.
    QCOMPARE(pages.isEmpty() ? QString() : pages.last().right(2), lastMonth);
    QVERIFY2(!QFile::exists(pdf), "the document is discarded");
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().icon, MessageIcon::Warning);
    QCOMPARE(messages.shown.first().title, QStringLiteral("Ombrel"));
    // The box follows the message with a blank line (CRLF twice) and "Printout abandoned.".
    QCOMPARE(messages.shown.first().text, message + "\r\n\r\nPrintout abandoned.");
    // After a failure the log is opened for the user, and it is the only file opened.
    QCOMPARE(opened.paths, QStringList{PrintLog::defaultPath()});
}

void tst_PrintJob::secondJobRewritesTheLog()
{
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Lakes")).isEmpty());
    PdfFilePrinter printer(home.path() + QStringLiteral("/job.pdf"), paperLayout(QPageSize::A4));
    // With the last argument true, the log says that text goes through GDI calls, unlike the lines
    // of pageLines.
    QVERIFY(printAsTheStepDoes(document, printer, {1, 2}, QualityDefault, true));
    QVERIFY(printAsTheStepDoes(document, printer, {5}, QualityDefault, true));
    const QStringList log = logLines();
    // After two jobs the log holds one title and only the second job's page, so each job starts
    // the log over instead of appending to it.
    QCOMPARE(log.filter(QStringLiteral("Printer Log File - ")).size(), 1);
    QCOMPARE(log.filter(QStringLiteral("Entering Print_PrintPage function")),
             QStringList{QStringLiteral("Entering Print_PrintPage function for month 05")});
    QVERIFY(log.contains(QStringLiteral("Text output will be performed using GDI calls.")));
}

void tst_PrintJob::nextJobStartsAfresh_data()
{
    QTest::addColumn<bool>("abandoned");
    QTest::addRow("after an abandoned job") << true;
    QTest::addRow("after a job left unfinished") << false;
}

void tst_PrintJob::nextJobStartsAfresh()
{
    QFETCH(bool, abandoned);
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Lakes")).isEmpty());
    const QString pdf = home.path() + QStringLiteral("/job.pdf");
    FailingPrinter printer(pdf, paperLayout(QPageSize::A4));
    const QString folder = document.folderPath();
    {
        // The session is driven one step at a time; when the page succeeds, the scope ends without
        // finish, leaving that job unfinished.
        PrintSession first(printer, document.calendar(), document.page(), folder,
                           PrintLog::defaultPath());
        printer.failDrawingPage = abandoned ? 1 : 0;
        QVERIFY(first.begin(QualityDefault));
        // printPage returns false when drawing fails, and only then does the session ask for its
        // log to be shown.
        QCOMPARE(first.printPage(monthSheet(document.calendar(), 3), false), !abandoned);
        QCOMPARE(first.shouldOpenLog(), abandoned);
        if (abandoned)
            QVERIFY2(!first.finish(), "an abandoned job stays abandoned");
    }
    // Abandoned or merely destroyed before finish, the first job leaves no PDF.
    QVERIFY2(!QFile::exists(pdf), "the first document is discarded");

    printer.failDrawingPage = 0;
    PrintSession second(printer, document.calendar(), document.page(), folder,
                        PrintLog::defaultPath());
    // printSheets runs a whole session and returns its messages in the Outcome rather than showing
    // them.
    const Outcome outcome
        = printSheets(second, monthSheets(document.calendar(), {5}), QualityDefault, false);
    QVERIFY(outcome.ok());
    QCOMPARE(outcome.messages().size(), 1); // the file's whereabouts
    QVERIFY(!second.shouldOpenLog());
    QVERIFY2(messages.shown.isEmpty(), "the job itself shows no box");
    QCOMPARE(pdfPageCount(pdf), 1);
    const QStringList log = logLines();
    QCOMPARE(log.filter(QStringLiteral("Printer Log File - ")).size(), 1);
    QVERIFY(log.filter(QStringLiteral("FATAL ERROR")).isEmpty());
    QCOMPARE(log.filter(QStringLiteral("Entering Print_PrintPage function")),
             QStringList{QStringLiteral("Entering Print_PrintPage function for month 05")});
    // The line before the closing '=' line is the completion line, and nothing of the first job is
    // left.
    QCOMPARE(log.value(log.size() - 2), QStringLiteral("PRINT JOB COMPLETED"));
}

void tst_PrintJob::logFallsBackWhenProgramFolderIsClosed()
{
    TemporaryHome home;
    const QString beside = home.path() + QStringLiteral("/program");
    QDir().mkpath(beside);
    // A folder the log can go into gets the log beside the program.
    QCOMPARE(PrintLog::pathFor(beside), beside + QStringLiteral("/Printer Log File.txt"));
    // A program folder the log cannot go into (here: not a folder at all).
    const QString blocked = home.path() + QStringLiteral("/file");
    QFile(blocked).open(QIODevice::WriteOnly);
    // A path that is a plain file falls back to the application's local data folder, which under
    // TemporaryHome lies inside the home.
    const QString fallback = PrintLog::pathFor(blocked);
    QCOMPARE(fallback, QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                           + QStringLiteral("/Printer Log File.txt"));
    QVERIFY(fallback.startsWith(home.path()));
    // The installed program's folder, even for a user who may write there.
    QCOMPARE(PrintLog::pathFor(QStringLiteral(OMBREL_INSTALL_BINDIR)), fallback);
    // The fallback can be opened; on failure open fills error, which the message shows.
    PrintLog log;
    QString error;
    QVERIFY2(log.open(fallback, &error), qPrintable(error));
}

void tst_PrintJob::noPrinterPdfIsNamedAfterTheCalendar()
{
    TemporaryHome home;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Lakes and Fells"), 9, 1, 2027).isEmpty());
    // The year given to makeCalendar, 2027, is part of the name, which sits in the documents
    // folder's Ombrel folder.
    QCOMPARE(noPrinterPdfPath(document.calendar()),
             home.documents() + QStringLiteral("/Ombrel/Lakes and Fells 2027.pdf"));
}

void tst_PrintJob::anyNamePrints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName"); // the start of the PDF's name
    // Names that cannot stand as a file name are changed: "/" becomes "_", while ".." is kept,
    // since " 2026.pdf" follows it.
    QTest::addRow("short") << "Fells"
                           << "Fells 2026";
    QTest::addRow("slash") << "Lakes/Fells"
                           << "Lakes_Fells 2026";
    QTest::addRow("dot dot") << ".."
                             << ".. 2026";
    // The checks below hold a name to 210 bytes of UTF-8; é takes two bytes, so 100 of them plus "
    // 2026.pdf" make 209.
    QTest::addRow("128 e acute") << QString(128, QChar(0xE9)) << QString(100, QChar(0xE9));
    QTest::addRow("128 euro") << QString(128, QChar(0x20AC)) << QString(66, QChar(0x20AC));
}

void tst_PrintJob::anyNamePrints()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, name).isEmpty());
    // The printer made when none is installed writes into the Ombrel folder; outputFile gives the
    // name it settled on.
    const std::unique_ptr<Printer> printer = noPrinterPrinter(document.calendar());
    QVERIFY2(printAsTheStepDoes(document, *printer, {3}), qPrintable(messages.texts().join(" | ")));
    const QFileInfo pdf(printer->outputFile());
    QCOMPARE(pdf.absolutePath(), home.documents() + QStringLiteral("/Ombrel"));
    QVERIFY2(pdf.fileName().startsWith(fileName), qPrintable(pdf.fileName()));
    QVERIFY(pdf.fileName().endsWith(QStringLiteral(" 2026.pdf")));
    QVERIFY(pdf.fileName().toUtf8().size() <= 210);
    QCOMPARE(pdfPageCount(pdf.filePath()), 1);
}

void tst_PrintJob::noPrinterJobsNeverReplaceAFile()
{
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Fells"), 9, 1, 2027).isEmpty());
    const QString folder = home.documents() + QStringLiteral("/Ombrel/");
    QStringList written;
    // The first job takes the plain name, and later ones add " (2)" and " (3)" rather than replace
    // a file.
    for (const QList<int> &months :
         {QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, QList<int>{3}, QList<int>{4}}) {
        const std::unique_ptr<Printer> printer = noPrinterPrinter(document.calendar());
        QVERIFY(printAsTheStepDoes(document, *printer, months));
        written.append(printer->outputFile());
    }
    QCOMPARE(written, (QStringList{folder + QStringLiteral("Fells 2027.pdf"),
                                   folder + QStringLiteral("Fells 2027 (2).pdf"),
                                   folder + QStringLiteral("Fells 2027 (3).pdf")}));
    // The first file still has all twelve pages, so the later jobs did not write into it.
    QCOMPARE(pdfPageCount(written.first()), 12);
    QCOMPARE(messages.texts().last(),
             QStringLiteral("No printer is installed, so your calendar has been printed into the "
                            "file \"")
                 + written.last() + QStringLiteral("\"."));
    // The log names the file the job wrote, not the name that was taken.
    QCOMPARE(logLines().filter(QStringLiteral("Printing to ")),
             QStringList{QStringLiteral("Printing to PDF file (via ") + written.last()
                         + QStringLiteral(")")});
    // Only the finished files: no part files are left beside them.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void tst_PrintJob::failedJobLeavesTheOlderFile_data()
{
    QTest::addColumn<int>("failingPage"); // 0: the end of the document fails
    QTest::addRow("drawing fails") << 1;
    QTest::addRow("ending fails") << 0;
}

void tst_PrintJob::failedJobLeavesTheOlderFile()
{
    QFETCH(int, failingPage);
    TemporaryHome home;
    ScriptedMessages messages;
    OpenedFiles opened;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Fells")).isEmpty());
    const QString pdf = home.path() + QStringLiteral("/out/old.pdf");
    QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/out")));
    QFile older(pdf);
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("%PDF-1.4 last week's pages\n%%EOF\n");
    older.close();
    // ExistingPdf::Replace allows the file to be replaced, yet a failed job must leave the older
    // bytes.
    FailingPrinter printer(pdf, paperLayout(QPageSize::A4), {300}, ExistingPdf::Replace);
    printer.failDrawingPage = failingPage;
    // With failingPage 0 every page draws, and the failure comes at the end of the document.
    printer.failEnd = failingPage == 0;
    QVERIFY(!printAsTheStepDoes(document, printer, {3, 4}));
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("%PDF-1.4 last week's pages\n%%EOF\n"));
    // Only old.pdf remains, with no partial file beside it.
    QCOMPARE(QDir(home.path() + QStringLiteral("/out")).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("old.pdf")});
}

void tst_PrintJob::blockyPictureWarning_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QString>("note"); // empty: no warning
    // ppi is the picture's pixels over its printed size, so the same 600 x 400 picture gives 86
    // ppi in the A4 row and 131 in the smaller A5 row.
    QTest::addRow("600 x 400 on A4") << 9 << QSize(600, 400) << "March: 86 ppi, may look blocky";
    QTest::addRow("600 x 400 on A5") << 11 << QSize(600, 400) << "March: 131 ppi, may look blocky";
    QTest::addRow("1047 x 698 on A4, just below")
        << 9 << QSize(1047, 698) << "March: 149 ppi, may look blocky";
    // The threshold lies between the 1047-pixel picture, still flagged at 149 ppi, and this
    // 1052-pixel one, which is not.
    QTest::addRow("1052 x 701 on A4, just enough") << 9 << QSize(1052, 701) << "";
    QTest::addRow("2000 x 1333 on A4") << 9 << QSize(2000, 1333) << "";
    QTest::addRow("2000 x 1333 on A5") << 11 << QSize(2000, 1333) << "";
    QTest::addRow("6000 x 4000 on A4") << 9 << QSize(6000, 4000) << "";
    QTest::addRow("6000 x 4000 on A5") << 11 << QSize(6000, 4000) << "";
}

void tst_PrintJob::blockyPictureWarning()
{
    QFETCH(int, code);
    QFETCH(QSize, pixels);
    QFETCH(QString, note);
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Photos"), qint16(code)).isEmpty());
    QVERIFY(givePicture(document, 3, Qt::darkGreen, home.path(), pixels));
    document.edit()->picture.months[2].fitMode = FitMode::BestFit; // best fit, as chosen by default
    const Calendar &calendar = document.calendar();
    const QString folder = document.folderPath();
    // lowResolutionNote judges one sheet; April has no picture and gets an empty note.
    QCOMPARE(lowResolutionNote(calendar, folder, monthSheet(calendar, 3)), note);
    QCOMPARE(lowResolutionNote(calendar, folder, monthSheet(calendar, 4)), QString()); // none
    // lowResolutionWarning gathers the sheets' notes and ends with March's when it has one.
    const QString warning = lowResolutionWarning(calendar, folder, monthSheets(calendar, {3, 4}));
    QCOMPARE(warning.isEmpty(), note.isEmpty());
    QVERIFY(note.isEmpty() || warning.endsWith(note));
}

void tst_PrintJob::printableAreaOutline()
{
    TemporaryHome home;
    // The layout's 10 mm margin sets the printable area that is outlined.
    PdfFilePrinter printer(home.path() + QStringLiteral("/job.pdf"),
                           paperLayout(QPageSize::A4, 10));
    PageSetup setup;
    setup.printRotated = false;
    // The A4 page is drawn at 96 dpi, 794 x 1123 pixels, as the millimetre figures below assume.
    ImageTarget page(210, 297);
    // A sheet of an empty calendar: the outline is all there is on it.
    paintSheet(Calendar{}, {Sheet::Kind::Month, 2026, 1}, {}, page,
               {.printableArea = printableAreaOnPage(printer, setup)});
    const QImage &image = page.image();
    // Counts pixels that are strongly green and weakly red inside the inclusive rectangle.
    auto greenIn = [&image](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                count += image.pixelColor(x, y).green() > 200 && image.pixelColor(x, y).red() < 100;
        return count;
    };
    // 10 mm is 37.8 pixels; 200 mm is 755.9 pixels.
    QVERIFY2(greenIn(36, 100, 39, 1000) > 100, "left edge at the printable area's offset");
    QVERIFY2(greenIn(754, 100, 757, 1000) > 100, "right edge at offset + width");
    // Columns 0 to 30 lie wholly inside the 10 mm margin and must have no green.
    QCOMPARE(greenIn(0, 0, 30, 1122), 0);
}

void tst_PrintJob::croppedPicturePrintsAsOnTheScreen_data()
{
    QTest::addColumn<MonthCrop>("crop");
    QTest::addColumn<double>("leftEdgeRed"); // the photo's red at the area's left edge
    QTest::addColumn<QString>("note");
    // A 3:2 photo in the 178 x 127.5 mm area of A4: 93% of its width shows.
    QTest::addRow("centred") << MonthCrop{} << 0.0347 * 255 << "March: 80 ppi, may look blocky";
    // Pushed fully left, the photo's own left edge shows, with red 0.
    QTest::addRow("far left") << MonthCrop{-5000, 0, 0} << 0.0 << "March: 80 ppi, may look blocky";
    // Zoom 2 shows 0.9307 / 2 of the width and, pushed right, starts at 1 - 0.4654, red about 136;
    // the ppi halves to 40.
    QTest::addRow("zoom 2, right")
        << MonthCrop{5000, 0, 1000} << (1 - 0.9307 / 2) * 255 << "March: 40 ppi, may look blocky";
}

// The PDF that the job prints shows the part of the photo that the screen shows.
void tst_PrintJob::croppedPicturePrintsAsOnTheScreen()
{
    QFETCH(MonthCrop, crop);
    QFETCH(double, leftEdgeRed);
    QFETCH(QString, note);
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Cropped")).isEmpty());
    const QString photo = writeGradientPhoto(home.path());
    {
        const CalendarEdit edit = document.edit();
        // The photo goes to March, whose settings sit at index 2, with crop fitting and the row's
        // crop.
        QVERIFY(showOutcome(associatePicture(edit->picture, document.folderPath(), photo,
                                             QStringLiteral("photo.png"), monthSheet(*edit, 3),
                                             askUser)));
        edit->picture.months[2].fitMode = FitMode::Crop;
        edit->picture.monthExtras[2].crop = crop;
    }
    QVERIFY(showOutcome(document.save()));
    const Calendar &calendar = document.calendar();
    QCOMPARE(lowResolutionNote(calendar, document.folderPath(), monthSheet(calendar, 3)), note);

    const QString pdf = home.path() + QStringLiteral("/job.pdf");
    PdfFilePrinter printer(pdf, paperLayout(QPageSize::A4));
    QVERIFY(printAsTheStepDoes(document, printer, {3}));
    // At 72 dpi one PDF point is one pixel.
    constexpr int Dpi = 72;
    const QImage printed = rasterisePdf(pdf, Dpi, home.path());
    QVERIFY2(!printed.isNull(), "pdftoppm (poppler-utils) rasterises the PDF");
    // The screen drawing uses the same 72 dpi, so a position in millimetres maps to the same pixel
    // in both images.
    ImageTarget screen(210, 297, Dpi);
    QVERIFY(
        drawMonthPicture(calendar.picture, document.folderPath(), monthSheet(calendar, 3), screen));

    const PictureObject &area = calendar.picture;
    const auto pixel = [](const QImage &image, double xMm, double yMm) {
        return image.pixel(int(xMm * Dpi / 25.4), int(yMm * Dpi / 25.4));
    };
    // The points form a 9 x 9 grid; screen and paper must agree within 10 on red and green, and
    // the paper's blue stays under 40.
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 8; ++j) {
            // Points of the area, clear of its edges by a millimetre.
            const double x = area.left + 1 + (area.width - 2) * i / 8;
            const double y = area.top + 1 + (area.height - 2) * j / 8;
            const QRgb onScreen = pixel(screen.image(), x, y);
            const QRgb onPaper = pixel(printed, x, y);
            QVERIFY2(qAbs(qRed(onScreen) - qRed(onPaper)) < 10
                         && qAbs(qGreen(onScreen) - qGreen(onPaper)) < 10 && qBlue(onPaper) < 40,
                     qPrintable(QStringLiteral("at %1,%2 mm: screen %3 paper %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(onScreen, 0, 16)
                                    .arg(onPaper, 0, 16)));
        }
    }
    // Half a millimetre inside the left edge, at mid height, the printed red must match the row's
    // value within 5.
    const QRgb leftEdge = pixel(printed, area.left + 0.5, area.top + area.height / 2);
    QVERIFY2(qAbs(qRed(leftEdge) - leftEdgeRed) < 5,
             qPrintable(QStringLiteral("red %1").arg(qRed(leftEdge))));
}

void tst_PrintJob::jobPrintsOnItsWorker_data()
{
    QTest::addColumn<int>("cancelAfter"); // the page (0 the first) whose start cancels; -1 none
    QTest::addRow("to its end") << -1;
    QTest::addRow("cancelled at the first page") << 0;
    QTest::addRow("cancelled half way") << 5;
}

void tst_PrintJob::jobPrintsOnItsWorker()
{
    QFETCH(int, cancelAfter);
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Lakes")).isEmpty());
    const QString pdf = home.path() + QStringLiteral("/job.pdf");
    // Each page throw waits until the page before it has been heard of: the job can be
    // cancelled exactly there.
    QSemaphore gate;
    auto printer = std::make_unique<FailingPrinter>(pdf, paperLayout(QPageSize::A4));
    printer->pageGate = &gate;
    // The job owns the printer and prints all twelve sheets of the calendar at the default
    // quality.
    PrintJob job(std::move(printer), document.calendar(), document.page(), document.folderPath(),
                 PrintLog::defaultPath(),
                 {calendarSheets(document.calendar()), QualityDefault, false});
    // The job prints its own copy: the document may change meanwhile.
    document.edit()->grid.year = 2031;
    QList<int> started;
    // Each page's signal records its index, may cancel, then releases the gate so the worker can
    // go on to the next page.
    connect(&job, &PrintJob::pageStarted, this, [&](int index, int count) {
        started.append(index);
        QCOMPARE(count, 12);
        if (index == cancelAfter)
            job.cancel();
        gate.release();
    });
    QSignalSpy finished(&job, &Job::finished);
    job.start();
    // Waits up to 60 s for Job::finished; its first argument carries the Outcome.
    QVERIFY(finished.wait(60000));

    const Outcome outcome = finished.first().first().value<Outcome>();
    QVERIFY2(messages.shown.isEmpty(), "the job itself shows no box");
    // In order, each once; cancelled, the job stops before its next page: the page under way
    // when the cancel came is the last (the one started, or the next one when the job was
    // already waiting to turn the paper for it).
    const int last = cancelAfter < 0 ? 11 : started.value(started.size() - 1, -1);
    QVERIFY2(cancelAfter < 0 || last == cancelAfter || last == cancelAfter + 1,
             qPrintable(QStringLiteral("the last page started: %1").arg(last)));
    QList<int> expected;
    for (int index = 0; index <= last; ++index)
        expected.append(index);
    QCOMPARE(started, expected);
    const QStringList log = logLines();
    if (cancelAfter < 0) {
        QVERIFY(outcome.ok());
        QCOMPARE(pdfPageCount(pdf), 12);
        // "December 2026" rather than 2031 shows that the job printed the copy it took before the
        // edit.
        QVERIFY(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("December 2026")));
        QCOMPARE(log.last(), QStringLiteral("==================="));
        return;
    }
    QVERIFY(!outcome.ok());
    QVERIFY2(outcome.messages().isEmpty(), "the user stopped it: nothing to tell");
    QVERIFY2(!job.shouldOpenLog(), "nor a log to show");
    // A cancelled job leaves no file in the home, not even a partial PDF.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // A cancel is logged like a failure, after an empty line.
    QCOMPARE(log.mid(log.size() - 3),
             (QStringList{QString(), QStringLiteral("--> FATAL ERROR - Printout cancelled"),
                          QStringLiteral("--> ABANDONING...")}));
    QCOMPARE(log.filter(QStringLiteral("Entering Print_PrintPage function")).size(),
             expected.size());
}

void tst_PrintJob::logOfEachJobIsWrittenWhole()
{
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Lakes")).isEmpty());
    const QString log = home.path() + QStringLiteral("/Printer Log File.txt");
    // Another user's trap: the log's name is a link to a file of ours.
    const QString victim = home.path() + QStringLiteral("/precious.txt");
    QFile precious(victim);
    QVERIFY(precious.open(QIODevice::WriteOnly));
    precious.write("keep me");
    precious.close();
    // The log's name is made a symbolic link to precious.txt before either job begins.
    QVERIFY(QFile::link(victim, log));

    // Two jobs at once: the one that ends first leaves its log, the other replaces it whole.
    FailingPrinter firstPrinter(home.path() + QStringLiteral("/a.pdf"), paperLayout(QPageSize::A4));
    FailingPrinter secondPrinter(home.path() + QStringLiteral("/b.pdf"),
                                 paperLayout(QPageSize::A4));
    PrintSession first(firstPrinter, document.calendar(), document.page(), document.folderPath(),
                       log);
    PrintSession second(secondPrinter, document.calendar(), document.page(), document.folderPath(),
                        log);
    // The two sessions interleave: both begin before either prints, and the second's pages come
    // between the first's page and its finish.
    QVERIFY(first.begin(QualityDefault));
    QVERIFY(second.begin(QualityDefault));
    QVERIFY(first.printPage(monthSheet(document.calendar(), 3), false));
    QVERIFY(second.printPage(monthSheet(document.calendar(), 5), false));
    QVERIFY(second.newPage(monthSheet(document.calendar(), 6)));
    QVERIFY(second.printPage(monthSheet(document.calendar(), 6), false));
    QVERIFY(first.finish());
    const auto readLog = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // firstLog is read after the first job finishes and before the second does, so it shows the
    // first job's log alone.
    const QByteArray firstLog = readLog();
    QVERIFY(second.finish());
    const QByteArray secondLog = readLog();

    QVERIFY2(!QFileInfo(log).isSymLink(), "the link is replaced, not written through");
    QVERIFY(precious.open(QIODevice::ReadOnly));
    QCOMPARE(precious.readAll(), QByteArray("keep me"));
    // Each log is whole: one title, one completion and no NUL bytes.
    for (const QByteArray &text : {firstLog, secondLog}) {
        QVERIFY(!text.contains('\0'));
        QCOMPARE(text.count("Printer Log File - "), 1);
        QCOMPARE(text.count("PRINT JOB COMPLETED"), 1);
    }
    QCOMPARE(firstLog.count("Entering Print_PrintPage function for month "), 1);
    QVERIFY(firstLog.contains("month 03"));
    QCOMPARE(secondLog.count("Entering Print_PrintPage function for month "), 2);
    QVERIFY(secondLog.contains("month 05") && secondLog.contains("month 06"));
    // No part file of either log is left beside it.
    QCOMPARE(QDir(home.path()).entryList({QStringLiteral(".ombrel-*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

void tst_PrintJob::logNeverStopsAPrint_data()
{
    QTest::addColumn<QString>("where"); // the log's path, in the home
    QTest::addRow("inside a plain file") << "file/Printer Log File.txt";
    QTest::addRow("a folder of the log's name") << "Printer Log File.txt";
}

void tst_PrintJob::logNeverStopsAPrint()
{
    QFETCH(QString, where);
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Lakes")).isEmpty());
    // Both broken targets exist in each row: a plain file named "file", and a folder with the
    // log's name.
    QVERIFY(QFile(home.path() + QStringLiteral("/file")).open(QIODevice::WriteOnly));
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Printer Log File.txt")));
    const QString log = home.path() + QLatin1Char('/') + where;
    const QString pdf = home.path() + QStringLiteral("/out.pdf");
    PdfFilePrinter printer(pdf, paperLayout(QPageSize::A4));
    PrintSession job(printer, document.calendar(), document.page(), document.folderPath(), log);
    // The log cannot be created, yet the print completes; the outcome carries the log warning
    // first and the file's whereabouts last.
    const Outcome outcome
        = printSheets(job, monthSheets(document.calendar(), {3, 4}), QualityDefault, false);
    QVERIFY(outcome.ok());
    QCOMPARE(pdfPageCount(pdf), 2);
    QCOMPARE(outcome.messages().size(), 2);
    QVERIFY2(
        outcome.messages().first().text.startsWith(
            QStringLiteral("Unable to create the print log \"") + log + QStringLiteral("\" - ")),
        qPrintable(outcome.messages().first().text));
    QVERIFY(outcome.messages().first().text.endsWith(
        QStringLiteral(". The printout goes on without a log.")));
    QCOMPARE(outcome.messages().last().text,
             QStringLiteral("Your calendar has been printed into the file \"") + pdf
                 + QStringLiteral("\"."));
    // With no log made there is none to show.
    QVERIFY(!job.shouldOpenLog());
}

// Creates the application object and runs the private slots as tests.
QTEST_MAIN(tst_PrintJob)
#include "tst_PrintJob.moc"

/*
 * Tests printing through real CUPS queues from end to end: a calendar is built and printed, either
 * through the print step or by running the program's command line, and the PDF that a cups-pdf
 * queue writes is read back for its page count, text and rasterised image. The helpers above the
 * test class find a cups-pdf queue's output folder, poll that folder for a job's PDF, and make a
 * queue the default destination. They also point TMPDIR at a private folder and locate a dark
 * border line in an image. A test skips when the queues it needs are not there. Tests that change
 * CUPS state restore it in a destructor or with cancel, so the next test starts from the same
 * queues. Most jobs put a random token in the calendar name, so their PDF can be picked out of a
 * folder other jobs share.
 */
#include "engine/drawingtarget.h"
#include "print/cupsqueues.h"
#include "print/pageplacement.h"
#include "print/printer.h"
#include "print/printlog.h"
#include "print/printsession.h"
#include "tests/print/failingprinter.h"
#include "tests/print/nodefaultqueue.h"
#include "tests/print/printfixture.h"
#include "tests/print/runombrel.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QPrinterInfo>
#include <QUuid>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {
// The folder a cups-pdf queue writes into, from its configuration; empty when the queue is
// not a cups-pdf queue.
QString cupsPdfOutputFolder(const QString &queue)
{
    // lpstat -v prints the queue's device URI; for a cups-pdf queue that is "cups-pdf:/" followed
    // by an optional instance name, which the capture group takes.
    const QString device = runTool(QStringLiteral("lpstat"), {QStringLiteral("-v"), queue});
    const QRegularExpressionMatch uri
        = QRegularExpression(QStringLiteral("cups-pdf:/(\\S*)")).match(device);
    if (!uri.hasMatch())
        return {};
    // No instance means the shared configuration file; an instance picks its own file, so
    // "cups-pdf:/A5" reads /etc/cups/cups-pdf-A5.conf.
    const QString config = uri.captured(1).isEmpty()
                               ? QStringLiteral("/etc/cups/cups-pdf.conf")
                               : QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(uri.captured(1));
    QFile file(config);
    // This folder is kept when the configuration cannot be opened or has no Out line.
    QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            // Every matching line overwrites the value, so the last Out line in the file wins; a
            // commented "#Out" line does not match because the prefix must start the line.
            if (line.startsWith(QStringLiteral("Out ")))
                out = line.mid(4).trimmed();
        }
    }
    // cups-pdf expands these from the user's account, not from the environment.
    const passwd *user = getpwuid(getuid());
    out.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(user->pw_dir));
    out.replace(QStringLiteral("${USER}"), QString::fromLocal8Bit(user->pw_name));
    return out;
}

// Waits for the queue's PDF whose name holds the token; empty after the time allowed.
QString waitForPdf(const QString &folder, const QString &token)
{
    // 600 tries of 100 ms each allow about a minute for the queue to produce the file.
    for (int tries = 0; tries < 600; ++tries) {
        const QStringList found = QDir(folder).entryList(
            {QStringLiteral("*") + token + QStringLiteral("*.pdf")}, QDir::Files);
        // A matching file alone is not enough: lpstat -o must also list no job on any queue, so
        // the file is taken only once CUPS has nothing pending, even a job on another queue.
        if (!found.isEmpty()
            && runTool(QStringLiteral("lpstat"), {QStringLiteral("-o")}).trimmed().isEmpty())
            return QDir(folder).filePath(found.first());
        // qWait keeps processing events while it sleeps.
        QTest::qWait(100);
    }
    return {};
}

// Makes the queue CUPS's default destination for its lifetime; "OmbrelPDF" is the default
// again afterwards.
struct DefaultQueue {
    // switched is true only if Qt knows the queue and lpadmin -d exited with 0; callers skip the
    // test when it is false.
    explicit DefaultQueue(const QString &queue)
        : switched(!QPrinterInfo::printerInfo(queue).isNull()
                   && QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue})
                          == 0)
    {}
    // This runs even when the switch failed, so the default is reset to OmbrelPDF in every case.
    ~DefaultQueue()
    {
        QProcess::execute(QStringLiteral("lpadmin"),
                          {QStringLiteral("-d"), QStringLiteral("OmbrelPDF")});
    }
    const bool switched;
};

// Points TMPDIR at a folder of the test's own for its lifetime.
struct TemporaryTmp {
    // The members are built before this body runs, so dir is created under the old TMPDIR, and
    // only the variable is redirected to it.
    TemporaryTmp()
        : saved(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", dir.path().toLocal8Bit());
    }
    // The variable is restored before dir is destroyed and removed.
    ~TemporaryTmp() { qputenv("TMPDIR", saved); }
    QTemporaryDir dir;
    QByteArray saved;
};

// 25.4 mm to the inch, so 210 mm at 300 dpi gives 2480.3 pixels.
double toPixels(double mm, double dpi)
{
    return mm * dpi / 25.4;
}

// Centre (pixels) of the dark line across [spanFrom, spanTo) nearest to where it is
// expected: a vertical line when vertical, else a horizontal one; -1 when there is none.
double lineNear(const QImage &image, bool vertical, double expected, int spanFrom, int spanTo)
{
    // Positions are searched up to 25 pixels on either side of the expected one, clamped to the
    // image.
    QList<int> hits;
    const int limit = vertical ? image.width() : image.height();
    for (int at = qMax(0, qRound(expected) - 25); at <= qRound(expected) + 25 && at < limit; ++at) {
        // A position counts as a hit when more than nine tenths of the span is dark (grey below
        // 128); for a span of 1000 pixels it needs more than 900.
        int dark = 0;
        for (int along = qMax(0, spanFrom);
             along < spanTo && along < (vertical ? image.height() : image.width()); ++along)
            dark += qGray(vertical ? image.pixel(at, along) : image.pixel(along, at)) < 128;
        // The threshold uses the unclamped span, so a span running past the image edge cannot be
        // met by the pixels actually counted.
        if (dark > (spanTo - spanFrom) * 9 / 10)
            hits.append(at);
    }
    if (hits.isEmpty())
        return -1;
    // The midpoint of the first and last hit: a line dark at 100, 101 and 102 gives 101.0; two
    // separate lines inside the window would give the point between them.
    return (hits.first() + hits.last()) / 2.0;
}

bool isRed(QRgb pixel)
{
    // The thresholds accept a strong red with some smudging from rasterising, but reject white,
    // black and grey.
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// A CUPS printer whose drawing fails on the first page.
class JammedCupsPrinter : public CupsPrinter
{
public:
    using CupsPrinter::CupsPrinter;
    // Returning a non-empty error makes the session give up on the job; the spool test uses this
    // for its "abandoned" case.
    QString drawingError() const override { return QStringLiteral("Paper jam"); }
};
} // namespace

// QtTest runs the private slots in the order they are declared, after initTestCase.
class tst_CupsPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void marchAndJulyOnTheDefaultPrinter();
    void pageLandsWhereDesigned_data();
    void pageLandsWhereDesigned();
    void outlineShowsTheDriversOffsets();
    void spoolFolderNeverOutlivesTheJob_data();
    void spoolFolderNeverOutlivesTheJob();
    void commandLineOnTheQueues_data();
    void commandLineOnTheQueues();
    void pausedPrinterKeepsTheJob();
    void noDefaultPrinterIsChosen();

private:
    // The test executables of this folder run side by side; each keeps its own log.
    QTemporaryDir logFolder;
};

void tst_CupsPrint::initTestCase()
{
    // Every test's print log goes into this folder, which is removed with the test object.
    PrintLog::setFolder(logFolder.path());
}

void tst_CupsPrint::marchAndJulyOnTheDefaultPrinter()
{
    // The test prints to whatever queue CUPS has as its default.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        QSKIP("No CUPS default printer (scripts/test-cups makes one as root)");
    const QString folder = cupsPdfOutputFolder(info.printerName());
    if (folder.isEmpty())
        QSKIP("The default printer is not a cups-pdf queue, so its output cannot be read back");

    TemporaryHome home;
    ScriptedMessages messages;
    // Id128 gives 32 hex digits without braces or dashes; 12 of them make the token in the
    // calendar name and so in the PDF's file name.
    const QString token = QUuid::createUuid().toString(QUuid::Id128).left(12);
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Cups") + token).isEmpty());
    // Months 3 and 7 are printed, so the PDF must have two pages.
    QVERIFY(printAsTheStepDoes(document, *printerForJob(document.calendar()), {3, 7}));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Your calendar has been sent to the "
                                                          "printer \"")
                                           + info.printerName() + QStringLiteral("\".")});

    const QString pdf = waitForPdf(folder, token);
    QVERIFY2(!pdf.isEmpty(), qPrintable("no PDF from the queue in " + folder));
    QCOMPARE(pdfPageCount(pdf), 2);
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // pdftotext separates pages with form feeds; value() gives an empty string for a missing page,
    // so the check fails instead of crashing.
    const QStringList pages = text.split(QLatin1Char('\f'));
    QVERIFY2(pages.value(0).contains(QStringLiteral("March 2026")), qPrintable(text));
    QVERIFY2(pages.value(1).contains(QStringLiteral("July 2026")), qPrintable(text));
    // Removing the PDF keeps the shared output folder from filling up with test jobs.
    QFile::remove(pdf);

    QFile logFile(PrintLog::defaultPath());
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    // The log's lines end in CRLF.
    const QStringList log = QString::fromUtf8(logFile.readAll()).split(QStringLiteral("\r\n"));
    // Exactly one line must name the queue together with its cups-pdf device.
    QCOMPARE(log.filter(QStringLiteral("Printing to ") + info.printerName()
                        + QStringLiteral(" (via cups-pdf:/"))
                 .size(),
             1);
    // Only the lines for entering a print function and for completing the job are kept, in the
    // order they were written, so the comparison checks the call sequence: a page, the throw
    // between pages, the next page, then finish.
    const QStringList order
        = log.filter(QRegularExpression(QStringLiteral("^(Entering Print_|PRINT JOB COMPLETED)")));
    QCOMPARE(order, (QStringList{QStringLiteral("Entering Print_PrintPage function for month 03"),
                                 QStringLiteral("Entering Print_PrintPageThrow function"),
                                 QStringLiteral("Entering Print_PrintPage function for month 07"),
                                 QStringLiteral("Entering Print_PrintFinish function"),
                                 QStringLiteral("PRINT JOB COMPLETED")}));
}

// In these rows, code 9 goes with A4 pages and 11 with A5, and orientation 1 is portrait and 2
// landscape. paper is the queue's sheet, not the page, and rotated is the turn the job is expected
// to take.
void tst_CupsPrint::pageLandsWhereDesigned_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSizeF>("paper"); // mm, portrait
    QTest::addColumn<bool>("rotated");
    QTest::addColumn<bool>("shrink");
    const QSizeF a4(210, 297);
    const QSizeF a5(148, 210);
    const QSizeF letter(215.9, 279.4);
    QTest::addRow("A4 queue, A4 portrait") << "OmbrelPDF" << 9 << 1 << a4 << false << false;
    QTest::addRow("A4 queue, A4 landscape") << "OmbrelPDF" << 9 << 2 << a4 << true << false;
    QTest::addRow("A4 queue, A5 portrait") << "OmbrelPDF" << 11 << 1 << a4 << true << false;
    QTest::addRow("A4 queue, A5 landscape") << "OmbrelPDF" << 11 << 2 << a4 << false << false;
    QTest::addRow("A5 queue, A5 portrait") << "OmbrelA5" << 11 << 1 << a5 << false << false;
    QTest::addRow("Letter queue, A5 portrait")
        << "OmbrelLetter" << 11 << 1 << letter << false << false;
    QTest::addRow("Letter queue, A5 landscape")
        << "OmbrelLetter" << 11 << 2 << letter << false << false;
    QTest::addRow("Letter queue, A4 landscape shrunk")
        << "OmbrelLetter" << 9 << 2 << letter << true << true;
    QTest::addRow("margins queue, A4 portrait")
        << "OmbrelMargins" << 9 << 1 << a4 << false << false;
    QTest::addRow("margins queue, A4 landscape")
        << "OmbrelMargins" << 9 << 2 << a4 << true << false;
    QTest::addRow("uneven margins queue, A4 portrait")
        << "OmbrelUneven" << 9 << 1 << a4 << false << false;
    QTest::addRow("uneven margins queue, A4 landscape")
        << "OmbrelUneven" << 9 << 2 << a4 << true << false;
    QTest::addRow("uneven margins queue, A5 portrait")
        << "OmbrelUneven" << 11 << 1 << a4 << true << false;
    QTest::addRow("Letter margins queue, A5 landscape")
        << "OmbrelLetterMargins" << 11 << 2 << letter << false << false;
    QTest::addRow("Letter margins queue, A4 portrait shrunk")
        << "OmbrelLetterMargins" << 9 << 1 << letter << false << true;
    QTest::addRow("Letter margins queue, A4 landscape shrunk")
        << "OmbrelLetterMargins" << 9 << 2 << letter << true << true;
}

// The rows run in sequence because each one makes its queue the CUPS default for the test's
// duration.
void tst_CupsPrint::pageLandsWhereDesigned()
{
    QFETCH(QString, queue);
    QFETCH(int, code);
    QFETCH(int, orientation);
    QFETCH(QSizeF, paper);
    QFETCH(bool, rotated);
    QFETCH(bool, shrink);
    // A failed QVERIFY returns early, and the destructor still puts OmbrelPDF back as the default.
    const DefaultQueue defaultQueue(queue);
    if (!defaultQueue.switched)
        QSKIP("The test queues are not set up (scripts/test-cups as root)");
    const QString folder = cupsPdfOutputFolder(queue);
    TemporaryHome home;
    ScriptedMessages messages;
    const QString token = QUuid::createUuid().toString(QUuid::Id128).left(12);
    CalendarDocument document;
    QVERIFY(
        !makeCalendar(document, QStringLiteral("Page") + token, qint16(code), qint16(orientation))
             .isEmpty());
    // Month 3's picture is plain red, so its area can be found on the raster by colour.
    QVERIFY(givePicture(document, 3, Qt::red, home.path()));
    const std::unique_ptr<Printer> printer = printerForJob(document.calendar());
    QVERIFY(printer);
    // printerForJob must have picked the default queue just switched to, with that queue's paper.
    QCOMPARE(printer->deviceName(), queue);
    QCOMPARE(printer->paperSizeMm().toSize(), paper.toSize());
    // turnPageFor decides the page's turn on the sheet, which must match the row's rotated flag.
    turnPageFor(document, *printer);
    QCOMPARE(document.page().printRotated, rotated);
    // The row's shrink flag is passed on to the print.
    QVERIFY(printAsTheStepDoes(document, *printer, {3}, QualityDefault, false, shrink));
    const QString pdf = waitForPdf(folder, token);
    QVERIFY2(!pdf.isEmpty(), qPrintable("no PDF from the queue in " + folder));
    QCOMPARE(pdfPageCount(pdf), 1);
    QImage page = rasterisePdf(pdf, 300, home.path());
    QFile::remove(pdf);
    QVERIFY(!page.isNull());

    // The sheet as it came out: the queue's paper, upright; a turned job's page lies on it a
    // quarter turn anticlockwise.
    QVERIFY2(qAbs(page.width() - toPixels(paper.width(), 300)) < 9
                 && qAbs(page.height() - toPixels(paper.height(), 300)) < 9,
             qPrintable(QStringLiteral("%1 x %2 pixels").arg(page.width()).arg(page.height())));
    // In Qt's downward y axis a positive angle turns clockwise, undoing the anticlockwise quarter
    // turn.
    if (rotated)
        page = page.transformed(QTransform().rotate(90));
    // The page lies from the sheet's corner, as the PDF file of --pdf and the screen have it,
    // whatever the driver's margins; shrunk, scaled and centred on the sheet.
    const PageSetup setup = document.page();
    const PagePlacement placement = placePage(QSizeF(setup.pageWidth, setup.pageHeight),
                                              sheetSizeFor(*printer, setup), shrink);
    // Placement scales the page only when shrinking.
    QCOMPARE(placement.scale != 1, shrink);
    // These map a design position in mm to a pixel on the sheet: placement offset plus the scaled
    // position; with no offset and a scale of 1, 10 mm becomes 118.1 pixels.
    const auto x = [&](double mm) {
        return toPixels(placement.offsetMm.x() + mm * placement.scale, 300);
    };
    const auto y = [&](double mm) {
        return toPixels(placement.offsetMm.y() + mm * placement.scale, 300);
    };

    // Grid border and picture area where the design puts them.
    const DateGridObject &grid = document.calendar().grid;
    // 0.3 mm is about 3.5 pixels at 300 dpi.
    const double tolerance = toPixels(0.3, 300);
    const double left = x(grid.left);
    const double right = x(grid.left + grid.width);
    const double top = y(grid.top);
    const double bottom = y(grid.top + grid.height);
    // Each border is searched along a span 8 pixels clear of the corners, so the crossing borders
    // are not counted in it.
    const int inTop = qRound(top + 8);
    const int inBottom = qRound(bottom - 8);
    const int inLeft = qRound(left + 8);
    const int inRight = qRound(right - 8);
    // The order is left, right, top, bottom, the same as designed, and the index in the failure
    // message follows it; a border not found gives -1 and fails.
    const QList<double> found = {lineNear(page, true, left, inTop, inBottom),
                                 lineNear(page, true, right, inTop, inBottom),
                                 lineNear(page, false, top, inLeft, inRight),
                                 lineNear(page, false, bottom, inLeft, inRight)};
    const QList<double> designed = {left, right, top, bottom};
    for (qsizetype i = 0; i < found.size(); ++i)
        QVERIFY2(qAbs(found.at(i) - designed.at(i)) <= tolerance,
                 qPrintable(QStringLiteral("border %1 at %2 px, designed %3 px")
                                .arg(i)
                                .arg(found.at(i))
                                .arg(designed.at(i))));
    const PictureObject &picture = document.calendar().picture;
    const QRectF area(QPointF(x(picture.left), y(picture.top)),
                      QPointF(x(picture.left + picture.width), y(picture.top + picture.height)));
    // The picture's edge is bracketed: points 0.3 mm inside each corner must be red, and points
    // 0.3 mm outside must not be.
    const double inset = toPixels(0.3, 300);
    const QRectF inside = area.adjusted(inset, inset, -inset, -inset);
    const QRectF outside = area.adjusted(-inset, -inset, inset, inset);
    for (const QPointF &corner :
         {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()})
        QVERIFY2(isRed(page.pixel(corner.toPoint())), "the picture reaches its area's corners");
    for (const QPointF &corner :
         {outside.topLeft(), outside.topRight(), outside.bottomLeft(), outside.bottomRight()})
        QVERIFY2(!isRed(page.pixel(corner.toPoint())), "nothing of it lies outside");
}

void tst_CupsPrint::outlineShowsTheDriversOffsets()
{
    if (QPrinterInfo::printerInfo(QStringLiteral("OmbrelMargins")).isNull())
        QSKIP("The test queues are not set up (scripts/test-cups as root)");
    const CupsPrinter printer(QStringLiteral("OmbrelMargins"), QStringLiteral("x.pdf"));
    // The driver's imageable area: 18 pt in from the left, 36 pt down from the top.
    const QRectF area = printer.printableAreaMm();
    // 1 pt is 25.4/72 mm, so 18 pt is 6.35 mm and 36 pt is 12.7 mm.
    QVERIFY2(qAbs(area.left() - 6.35) < 0.01 && qAbs(area.top() - 12.7) < 0.01,
             qPrintable(QStringLiteral("%1, %2").arg(area.left()).arg(area.top())));
    PageSetup setup;
    ImageTarget page(210, 297);
    // A sheet of an empty calendar: the outline is all there is on it.
    paintSheet(Calendar{}, {Sheet::Kind::Month, 2026, 1}, {}, page,
               {.printableArea = printableAreaOnPage(printer, setup)});
    const QImage &image = page.image();
    // A pixel counts as the outline's green when its green is above 200 and its red below 100.
    const auto green = [&image](int x, int y) {
        return image.pixelColor(x, y).green() > 200 && image.pixelColor(x, y).red() < 100;
    };
    // 6.35 mm is 24 pixels at 96 dpi, 12.7 mm 48; the dotted edges are found along their run.
    int left = 0;
    int top = 0;
    // Over 900 samples the left edge is checked in columns 23 to 25, and the top edge in rows 47
    // to 49 at x = along/2, which visits x from 50 to 499, each twice; a dotted edge still gives
    // more than 100 hits.
    for (int along = 100; along < 1000; ++along) {
        left += green(24, along) || green(23, along) || green(25, along);
        top += green(along / 2, 48) || green(along / 2, 47) || green(along / 2, 49);
    }
    QVERIFY2(left > 100 && top > 100, qPrintable(QStringLiteral("%1 %2").arg(left).arg(top)));
    // Points left of the outline and near the sheet's top-left corner carry no green.
    QCOMPARE(green(10, 500) || green(10, 10), false);
}

// The three ways a job can end: printed, given up after a drawing error, or its session destroyed
// after only beginning.
void tst_CupsPrint::spoolFolderNeverOutlivesTheJob_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addRow("finished") << "finished";
    QTest::addRow("abandoned") << "abandoned";
    QTest::addRow("dropped unfinished") << "dropped";
}

void tst_CupsPrint::spoolFolderNeverOutlivesTheJob()
{
    QFETCH(QString, ending);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        QSKIP("No CUPS default printer (scripts/test-cups makes one as root)");
    TemporaryHome home;
    // Spool folders are then made under the test's own TMPDIR, where they can be counted.
    TemporaryTmp tmp;
    ScriptedMessages messages;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Spool")).isEmpty());
    const QString fileName = jobFileName(document.calendar());
    // Another user's trap: a folder under the old guessable name holding a link of the job's
    // name to a file of ours.
    const QString victim = home.path() + QStringLiteral("/precious.txt");
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    // The planted folder takes the name of the form "ombrel-spool-" plus the process id, with a
    // link of the job file's name pointing at the victim file.
    const QString planted = tmp.dir.filePath(
        QStringLiteral("ombrel-spool-%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(QDir().mkpath(planted));
    QVERIFY(QFile::link(victim, planted + QLatin1Char('/') + fileName));

    // Only the abandoned case uses the printer whose drawing fails.
    std::unique_ptr<CupsPrinter> printer
        = ending == QStringLiteral("abandoned")
              ? std::make_unique<JammedCupsPrinter>(info.printerName(), fileName)
              : std::make_unique<CupsPrinter>(info.printerName(), fileName);
    {
        // The block ends the session's lifetime before the checks below, so what they see is what
        // is left after its destructor.
        PrintSession job(*printer, document.calendar(), document.page(), document.folderPath(),
                         PrintLog::defaultPath());
        if (ending == QStringLiteral("dropped")) {
            QVERIFY(job.begin(QualityDefault));
            QVERIFY(job.printPage(monthSheet(document.calendar(), 3), false));
            // Halfway through the job there are two spool folders, the planted one and the
            // session's own, so the planted one was not used.
            QCOMPARE(QDir(tmp.dir.path()).entryList({"ombrel-spool-*"}, QDir::Dirs).size(), 2);
        } else {
            // showOutcome must report success only for the finished case.
            QCOMPARE(showOutcome(printSheets(job, monthSheets(document.calendar(), {3}),
                                             QualityDefault, false)),
                     ending == QStringLiteral("finished"));
        }
    }
    // Hidden folders are listed too; afterwards the planted folder must be the only one left, and
    // the victim's content unchanged.
    QCOMPARE(QDir(tmp.dir.path()).entryList({"ombrel-spool-*"}, QDir::Dirs | QDir::Hidden),
             QStringList{QFileInfo(planted).fileName()});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
    if (ending == QStringLiteral("finished")) {
        // The calendar is named just "Spool", with no token, so this takes the first PDF in the
        // folder whose name holds that word.
        const QString pdf = waitForPdf(cupsPdfOutputFolder(info.printerName()), "Spool");
        QVERIFY(!pdf.isEmpty());
        QFile::remove(pdf);
    }
}

// said is matched as contained in standard output when the run succeeds, and as the ending of
// standard error when it is refused.
void tst_CupsPrint::commandLineOnTheQueues_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("orientation"); // of an A4 page
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // on standard output, or standard error when refused
    QTest::addColumn<bool>("printed");
    // The landscape A4 page is 297 mm across and Letter is 279.4 mm long, so 17.6 mm, about 18, is
    // cut off.
    const QString cut = "The page (297 × 210 mm) is larger than the Letter (8½ × 11 inch) paper in "
                        "the printer: about 18 mm at its right edge would be cut off.";
    QTest::addRow("A4 landscape on Letter, refused")
        << "OmbrelLetter" << 2 << QStringList() << 2
        << "ombrel: " + cut + " (--fit shrinks it to the paper, --no-fit prints it as it is)\n"
        << false;
    QTest::addRow("A4 landscape on Letter, --fit") << "OmbrelLetter" << 2 << QStringList{"--fit"}
                                                   << 0 << cut + " It is shrunk to fit the paper.\n"
                                                   << true;
    QTest::addRow("A4 landscape on Letter, --no-fit")
        << "OmbrelLetter" << 2 << QStringList{"--no-fit"} << 0 << cut + "\n"
        << true;
    QTest::addRow("uneven margins, A4 portrait")
        << "OmbrelUneven" << 1 << QStringList() << 0
        << "About 6 mm at the bottom edge lies outside the area this printer can print.\n"
        << true;
    QTest::addRow("uneven margins, A4 landscape")
        << "OmbrelUneven" << 2 << QStringList() << 0
        << "About 6 mm at the left edge lies outside the area this printer can print.\n"
        << true;
    QTest::addRow("A4 queue, nothing to say") << "OmbrelPDF" << 1 << QStringList() << 0
                                              << "Printing to: OmbrelPDF, A4 (210 × 297 mm) "
                                                 "paper\nYour calendar has been sent to the "
                                                 "printer \"OmbrelPDF\".\n"
                                              << true;
}

void tst_CupsPrint::commandLineOnTheQueues()
{
    QFETCH(QString, queue);
    QFETCH(int, orientation);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QFETCH(bool, printed);
    if (QPrinterInfo::printerInfo(queue).isNull())
        QSKIP("The test queues are not set up (scripts/test-cups as root)");
    TemporaryHome home;
    const QString token = QUuid::createUuid().toString(QUuid::Id128).left(12);
    CalendarDocument document;
    // Code 9 with the row's orientation makes the A4 page the column comment describes.
    QVERIFY(
        !makeCalendar(document, QStringLiteral("Line") + token, 9, qint16(orientation)).isEmpty());
    // The run is "print <calendar> --months 3 --printer <queue>" followed by the row's own
    // options.
    const OmbrelRun run
        = runOmbrel(QStringList{QStringLiteral("print"), QStringLiteral("Line") + token,
                                QStringLiteral("--months"), QStringLiteral("3"),
                                QStringLiteral("--printer"), queue}
                    + options);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 0)
        QVERIFY2(run.out.contains(said), qPrintable(run.out));
    else
        QVERIFY2(run.err.endsWith(said), qPrintable(run.err));
    const QString folder = cupsPdfOutputFolder(queue);
    // A refused run must leave no job on the queue and no file of the job's token in its output
    // folder.
    if (!printed) {
        QVERIFY(runTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}).isEmpty());
        QVERIFY(
            QDir(folder).entryList({QStringLiteral("*") + token + QStringLiteral("*")}).isEmpty());
        return;
    }
    const QString pdf = waitForPdf(folder, token);
    QVERIFY2(!pdf.isEmpty(), qPrintable("no PDF from the queue in " + folder));
    QImage sheet = rasterisePdf(pdf, 150, home.path());
    QFile::remove(pdf);
    // Placement is measured only for the --fit row.
    if (!options.contains(QStringLiteral("--fit")))
        return;
    // Shrunk, the grid's right border, 16 mm inside the page's right edge, is on the sheet:
    // the turned sheet is 279.4 mm long, the page 297 mm scaled to it.
    sheet = sheet.transformed(QTransform().rotate(90));
    const DateGridObject &grid = document.calendar().grid;
    // The scale is 279.4/297, about 0.9407. The page's 210 mm becomes about 197.5 mm across the
    // 215.9 mm sheet, so it is centred about 9.2 mm from the top, while its length fills the sheet
    // with no offset.
    const double scale = 279.4 / 297;
    const double right = toPixels((grid.left + grid.width) * scale, 150);
    // The search span starts and ends 8 mm inside the grid's top and bottom, scaled like the rest
    // of the page.
    const double top = toPixels((215.9 - 210 * scale) / 2 + (grid.top + 8) * scale, 150);
    const double bottom
        = toPixels((215.9 - 210 * scale) / 2 + (grid.top + grid.height - 8) * scale, 150);
    const double found = lineNear(sheet, true, right, qRound(top), qRound(bottom));
    // The allowance is 0.3 mm at 150 dpi, about 1.8 pixels, plus half a pixel for rounding.
    QVERIFY2(qAbs(found - right) <= toPixels(0.3, 150) + 0.5,
             qPrintable(QStringLiteral("%1 px, shrunk %2 px").arg(found).arg(right)));
}

void tst_CupsPrint::pausedPrinterKeepsTheJob()
{
    const QString queue = QStringLiteral("OmbrelPaused");
    if (QPrinterInfo::printerInfo(queue).isNull())
        QSKIP("The test queues are not set up (scripts/test-cups as root)");
    // The queue must already be paused before the job, or the check of the message would mean
    // nothing.
    QVERIFY(queueState(queue).paused);
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Waiting")).isEmpty());
    PrinterChoice choice = choosePrinter(document.calendar(), queue);
    QVERIFY2(choice.printer, qPrintable(choice.refusal));
    const bool printed = printAsTheStepDoes(document, *choice.printer, {3});
    // The queue is read before cancel empties it, and both happen before any check, so a failing
    // check cannot leave the job behind.
    const QString waiting = runTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
    // The queue is left empty for the next test.
    QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("-a"), queue});
    QVERIFY(printed);
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Your calendar has been sent to the printer "
                                        "\"OmbrelPaused\". The printer is paused, so the job "
                                        "waits in its queue until the printer is resumed.")});
    // lpstat -o lines start with the job id, the queue name and a dash followed by a number.
    QVERIFY2(waiting.startsWith(queue + QLatin1Char('-')), qPrintable(waiting));
}

void tst_CupsPrint::noDefaultPrinterIsChosen()
{
    if (QPrinterInfo::printerInfo(QStringLiteral("OmbrelA5")).isNull())
        QSKIP("The test queues are not set up (scripts/test-cups as root)");
    // none must exist before the queues are looked up, so CUPS reports no default while the test
    // runs.
    const NoDefaultQueue none;
    QVERIFY(none.made);
    const CupsQueues cups = lookUpQueues();
    QCOMPARE(cups.defaultQueue, QString());
    QVERIFY(cups.queues.contains(QStringLiteral("OmbrelA5")));
    // The refusal lists the queues in the order lookUpQueues gave them, joined by commas.
    const QString refusal = QStringLiteral("No default printer is set. Choose one of the "
                                           "printers: ")
                            + cups.queues.join(QStringLiteral(", ")) + QLatin1Char('.');

    TemporaryHome home;
    const QString token = QUuid::createUuid().toString(QUuid::Id128).left(12);
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Choose") + token, 11, 1).isEmpty());
    const PrinterChoice choice = choosePrinter(document.calendar());
    QVERIFY(!choice.printer);
    QCOMPARE(choice.refusal, refusal);
    QCOMPARE(choice.queues, cups.queues);

    // The command line refuses with the list, and prints on the printer named.
    const QStringList print = {QStringLiteral("print"), QStringLiteral("Choose") + token,
                               QStringLiteral("--months"), QStringLiteral("3")};
    // With no default and no --printer, the command line exits with 1 and prints the same refusal
    // on standard error.
    const OmbrelRun refused = runOmbrel(print);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.endsWith(QStringLiteral("ombrel: ") + refusal + QLatin1Char('\n')),
             qPrintable(refused.err));
    // The refused run wrote nothing into the Ombrel folder under the home's documents.
    QVERIFY(!QDir(home.documents() + QStringLiteral("/Ombrel")).exists());
    const OmbrelRun unknown
        = runOmbrel(print + QStringList{QStringLiteral("--printer"), QStringLiteral("Nowhere")});
    QCOMPARE(unknown.exitCode, 1);
    QVERIFY2(unknown.err.endsWith(QStringLiteral("ombrel: There is no printer \"Nowhere\". The "
                                                 "printers are: ")
                                  + cups.queues.join(QStringLiteral(", ")) + QStringLiteral(".\n")),
             qPrintable(unknown.err));
    // Naming an existing queue prints even with no default set.
    const OmbrelRun chosen
        = runOmbrel(print + QStringList{QStringLiteral("--printer"), QStringLiteral("OmbrelA5")});
    QVERIFY2(chosen.exitCode == 0, qPrintable(chosen.err));
    QVERIFY2(chosen.out.contains(QStringLiteral("Your calendar has been sent to the printer "
                                                "\"OmbrelA5\".")),
             qPrintable(chosen.out));
    const QString pdf = waitForPdf(cupsPdfOutputFolder(QStringLiteral("OmbrelA5")), token);
    QVERIFY(!pdf.isEmpty());
    QFile::remove(pdf);
}

// The class is declared in this source file, so the generated moc file is included here.
QTEST_MAIN(tst_CupsPrint)
#include "tst_CupsPrint.moc"

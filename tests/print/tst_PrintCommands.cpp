#include "tests/print/printfixture.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

namespace {
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run ombrel(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(OMBREL_BINARY), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Centres of the long dark lines of the image (rows when horizontal, else columns) within
// the rectangle: a line covers at least three fifths of the rectangle's other side.
QList<double> lines(const QImage &image, bool horizontal, const QRect &within)
{
    QList<double> centres;
    QList<int> run;
    const int from = horizontal ? within.top() : within.left();
    const int to = horizontal ? within.bottom() : within.right();
    for (int at = from; at <= to + 1; ++at) {
        int dark = 0;
        const int span = horizontal ? within.width() : within.height();
        for (int i = 0; at <= to && i < span; ++i) {
            const QRgb pixel = horizontal ? image.pixel(within.left() + i, at)
                                          : image.pixel(at, within.top() + i);
            dark += qGray(pixel) < 160;
        }
        if (at <= to && dark * 5 >= span * 3) {
            run.append(at);
        } else if (!run.isEmpty()) {
            centres.append((run.first() + run.last()) / 2.0);
            run.clear();
        }
    }
    return centres;
}
} // namespace

class tst_PrintCommands : public QObject
{
    Q_OBJECT

private slots:
    void renderAgreesWithPrint();
    void printHonoursThePermission();
    void abandonedJobExitsWithTheLogPath();
    void badArguments_data();
    void badArguments();
};

void tst_PrintCommands::renderAgreesWithPrint()
{
    TemporaryHome home;
    QVERIFY(!makeCalendar(QStringLiteral("Harbour"), 9, 1, 2030).isEmpty());
    const QString png = home.path() + QStringLiteral("/march.png");
    const QString pdf = home.path() + QStringLiteral("/march.pdf");
    const Run render
        = ombrel({QStringLiteral("render"), QStringLiteral("Harbour"), QStringLiteral("--month"),
                  QStringLiteral("3"), QStringLiteral("--png"), png});
    QVERIFY2(render.exitCode == 0, qPrintable(render.err));
    const Run print
        = ombrel({QStringLiteral("print"), QStringLiteral("Harbour"), QStringLiteral("--months"),
                  QStringLiteral("3"), QStringLiteral("--pdf"), pdf});
    QVERIFY2(print.exitCode == 0, qPrintable(print.err));
    QVERIFY2(print.out.contains(pdf), qPrintable(print.out));

    const QImage rendered(png);
    QCOMPARE(rendered.size(), QSize(794, 1123)); // A4 at 96 dpi from pixel (0, 0)
    const QImage printed = rasterisePdf(pdf, 96, home.path());
    QCOMPARE(printed.size(), rendered.size());
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("March 2030")), qPrintable(text));

    // The grid's area, a little inside its border so that both borders count as lines.
    const QRect grid(56, 556, 680, 511);
    for (const bool horizontal : {true, false}) {
        const QList<double> inRender = lines(rendered, horizontal, grid.adjusted(-8, -8, 8, 8));
        const QList<double> inPrint = lines(printed, horizontal, grid.adjusted(-8, -8, 8, 8));
        QCOMPARE(inRender.size(), horizontal ? 9 : 8); // border, title, names, six weeks
        QCOMPARE(inPrint.size(), inRender.size());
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
    QVERIFY(!makeCalendar(QStringLiteral("Shared")).isEmpty());
    testDocument().calendar().header.creatorId = QStringLiteral("FFFF"); // someone else's calendar
    testDocument().calendar().texts.printMessage
        = {true, QStringLiteral("With thanks to\\nthe club")};
    QVERIFY(showOutcome(testDocument().save()));
    const QString pdf = home.path() + QStringLiteral("/shared.pdf");
    const QStringList arguments
        = {QStringLiteral("print"), QStringLiteral("Shared"), QStringLiteral("--months"),
           QStringLiteral("1,3-4"), QStringLiteral("--pdf"),  pdf};
    const Run refused = ombrel(arguments);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(refused.err.contains(QStringLiteral("may not be printed")));
    QVERIFY(!QFile::exists(pdf));

    testDocument().calendar().header.mayPrint = true;
    QVERIFY(showOutcome(testDocument().save()));
    const Run allowed = ombrel(arguments);
    QVERIFY2(allowed.exitCode == 0, qPrintable(allowed.err));
    QVERIFY2(allowed.out.contains(QStringLiteral("With thanks to\nthe club")),
             qPrintable(allowed.out));
    QCOMPARE(pdfPageCount(pdf), 3);
}

void tst_PrintCommands::abandonedJobExitsWithTheLogPath()
{
    TemporaryHome home;
    QVERIFY(!makeCalendar(QStringLiteral("Blocked")).isEmpty());
    // A PDF file inside a plain file cannot be written.
    const QString blocker = home.path() + QStringLiteral("/file");
    QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    const Run run = ombrel({QStringLiteral("print"), QStringLiteral("Blocked"),
                            QStringLiteral("--pdf"), blocker + QStringLiteral("/out.pdf")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Error while setting up print job - ")),
             qPrintable(run.err));
    const QRegularExpressionMatch log
        = QRegularExpression(QStringLiteral("Printer log: (.*Printer Log File\\.txt)"))
              .match(run.err);
    QVERIFY2(log.hasMatch(), qPrintable(run.err));
    QFile file(log.captured(1));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().endsWith("--> ABANDONING...\r\n"));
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
    const Run run = ombrel(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QStringLiteral("ombrel: ")), qPrintable(run.err));
}

QTEST_MAIN(tst_PrintCommands)
#include "tst_PrintCommands.moc"

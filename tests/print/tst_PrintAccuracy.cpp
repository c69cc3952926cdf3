#include "print/pageplacement.h"
#include "print/printer.h"
#include "print/printlog.h"
#include "print/printsession.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

namespace {
constexpr double RasterDpi = 300;

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

bool red(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

double toPixels(double mm, double dpi)
{
    return mm * dpi / 25.4;
}

// Centre (pixels) of the dark line crossing the span of the image near where it is expected:
// a vertical line when vertical, else a horizontal one; -1 when there is none.
double lineNear(const QImage &image, bool vertical, double expected, int spanFrom, int spanTo)
{
    QList<int> hits;
    for (int at = qRound(expected) - 25; at <= qRound(expected) + 25; ++at) {
        int dark = 0;
        for (int along = spanFrom; along < spanTo; ++along)
            dark += isDark(vertical ? image.pixel(at, along) : image.pixel(along, at));
        if (dark > (spanTo - spanFrom) * 9 / 10)
            hits.append(at);
    }
    if (hits.isEmpty())
        return -1;
    return (hits.first() + hits.last()) / 2.0;
}
} // namespace

class tst_PrintAccuracy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gridAndPictureWhereDesigned_data();
    void gridAndPictureWhereDesigned();
    void photoEmbeddedAsJpegAtOrAboveThePagesResolution();

private:
    // The test executables of this folder run side by side; each keeps its own log.
    QTemporaryDir logFolder;
};

void tst_PrintAccuracy::initTestCase()
{
    PrintLog::setFolder(logFolder.path());
}

void tst_PrintAccuracy::gridAndPictureWhereDesigned_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("paper");
    QTest::addColumn<QMarginsF>("margins"); // the printer's physical offsets, mm, portrait
    QTest::addColumn<bool>("shrink");
    const int a4 = QPageSize::A4;
    const int letter = QPageSize::Letter;
    // 9, 27, 45 and 63 pt left, top, right and bottom.
    const QMarginsF uneven(3.175, 9.525, 15.875, 22.225);
    const QMarginsF even(6.35, 6.35, 6.35, 6.35);
    QTest::addRow("A4 portrait, full page") << 9 << 1 << a4 << QMarginsF() << false;
    QTest::addRow("A4 portrait, 6.35 mm offsets") << 9 << 1 << a4 << even << false;
    QTest::addRow("A4 portrait, uneven offsets") << 9 << 1 << a4 << uneven << false;
    QTest::addRow("A4 landscape, turned sheet") << 9 << 2 << a4 << QMarginsF(4, 4, 4, 4) << false;
    QTest::addRow("A4 landscape, turned, uneven offsets") << 9 << 2 << a4 << uneven << false;
    QTest::addRow("A5 landscape on A4") << 11 << 2 << a4 << QMarginsF(4, 4, 4, 4) << false;
    QTest::addRow("A4 landscape on Letter, shrunk") << 9 << 2 << letter << even << true;
    QTest::addRow("A4 portrait on Letter, shrunk") << 9 << 1 << letter << even << true;
}

void tst_PrintAccuracy::gridAndPictureWhereDesigned()
{
    QFETCH(int, code);
    QFETCH(int, orientation);
    QFETCH(int, paper);
    QFETCH(QMarginsF, margins);
    QFETCH(bool, shrink);
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    const QString folder
        = makeCalendar(document, QStringLiteral("Accuracy"), qint16(code), qint16(orientation));
    QVERIFY(!folder.isEmpty());
    QVERIFY(givePicture(document, 3, Qt::red, home.path()));
    const QString pdf = home.path() + QStringLiteral("/accuracy.pdf");
    PdfFilePrinter printer(pdf,
                           QPageLayout(QPageSize(QPageSize::PageSizeId(paper)),
                                       QPageLayout::Portrait, margins, QPageLayout::Millimeter));
    turnPageFor(document, printer);
    QVERIFY(printAsTheStepDoes(document, printer, {3}, QualityDefault, false, shrink));

    const QImage page = rasterisePdf(pdf, int(RasterDpi), home.path());
    QVERIFY(!page.isNull());
    const bool landscape = document.page().printRotated;
    QCOMPARE(page.width() > page.height(), landscape);
    // The page lies from the sheet's corner, whatever the driver's offsets, as in a PDF file of
    // its own and on the screen; shrunk, it is scaled and centred on the sheet.
    const PageSetup setup = document.page();
    const PagePlacement placement = placePage(QSizeF(setup.pageWidth, setup.pageHeight),
                                              sheetSizeFor(printer, setup), shrink);
    QCOMPARE(placement.scale != 1, shrink);
    const auto x = [&](double mm) {
        return toPixels(placement.offsetMm.x() + mm * placement.scale, RasterDpi);
    };
    const auto y = [&](double mm) {
        return toPixels(placement.offsetMm.y() + mm * placement.scale, RasterDpi);
    };

    // Grid border: where the design puts it.
    const DateGridObject &grid = document.calendar().grid;
    const double tolerance = toPixels(0.3, RasterDpi);
    const int top = qRound(y(grid.top + 2));
    const int bottom = qRound(y(grid.top + grid.height - 2));
    const int left = qRound(x(grid.left + 2));
    const int right = qRound(x(grid.left + grid.width - 2));
    const double leftLine = x(grid.left);
    const double rightLine = x(grid.left + grid.width);
    const double topLine = y(grid.top);
    const double bottomLine = y(grid.top + grid.height);
    QVERIFY2(qAbs(lineNear(page, true, leftLine, top, bottom) - leftLine) <= tolerance,
             qPrintable(QString::number(lineNear(page, true, leftLine, top, bottom))));
    QVERIFY(qAbs(lineNear(page, true, rightLine, top, bottom) - rightLine) <= tolerance);
    QVERIFY(qAbs(lineNear(page, false, topLine, left, right) - topLine) <= tolerance);
    QVERIFY(qAbs(lineNear(page, false, bottomLine, left, right) - bottomLine) <= tolerance);

    // The picture fills its area (stretched) and nothing beyond it.
    const PictureObject &picture = document.calendar().picture;
    const QRectF area(QPointF(x(picture.left), y(picture.top)),
                      QPointF(x(picture.left + picture.width), y(picture.top + picture.height)));
    const double inset = toPixels(0.3, RasterDpi);
    const QRectF inside = area.adjusted(inset, inset, -inset, -inset);
    const QRectF outside = area.adjusted(-inset, -inset, inset, inset);
    for (const QPointF &corner : {inside.topLeft(), inside.topRight(), inside.bottomLeft(),
                                  inside.bottomRight(), inside.center()})
        QVERIFY2(red(page.pixel(corner.toPoint())), "the picture reaches its area's corners");
    for (const QPointF &corner :
         {outside.topLeft(), outside.topRight(), outside.bottomLeft(), outside.bottomRight()})
        QVERIFY2(!red(page.pixel(corner.toPoint())), "nothing of it lies outside");
    QVERIFY(messages.texts().filter(QStringLiteral("Unable")).isEmpty());
}

void tst_PrintAccuracy::photoEmbeddedAsJpegAtOrAboveThePagesResolution()
{
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    QVERIFY(!makeCalendar(document, QStringLiteral("Photo")).isEmpty());
    // Far more pixels than 300 dpi needs for the 178 x 127.5 mm area.
    QVERIFY(givePicture(document, 6, QColor(30, 140, 90), home.path(), QSize(4500, 3000)));
    const QString pdf = home.path() + QStringLiteral("/photo.pdf");
    PdfFilePrinter printer(pdf, paperLayout(QPageSize::A4), {300});
    QVERIFY(printAsTheStepDoes(document, printer, {6}));

    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    const QStringList rows = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                 .mid(2);
    QCOMPARE(rows.size(), 1);
    const QStringList columns = rows.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(columns.value(8), QStringLiteral("jpeg"));
    // Decoded at libjpeg's smallest scale that covers 300 dpi and shrunk on the way to exactly
    // the pixels the area needs: 300 ppi both ways, no more (pdfimages rounds them).
    const double xPpi = columns.value(12).toDouble();
    const double yPpi = columns.value(13).toDouble();
    QVERIFY2(xPpi >= 299 && yPpi >= 299, qPrintable(rows.first()));
    QVERIFY2(xPpi <= 301 && yPpi <= 301, qPrintable(rows.first()));
}

QTEST_MAIN(tst_PrintAccuracy)
#include "tst_PrintAccuracy.moc"

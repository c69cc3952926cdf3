#include "print/printer.h"
#include "print/printsession.h"
#include "print/printlog.h"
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
    QTest::addColumn<double>("margin"); // the printer's physical offset, mm
    QTest::addRow("A4 portrait, full page") << 9 << 1 << 0.0;
    QTest::addRow("A4 portrait, 6.35 mm offset") << 9 << 1 << 6.35;
    QTest::addRow("A4 landscape, turned sheet") << 9 << 2 << 4.0;
    QTest::addRow("A5 landscape on A4") << 11 << 2 << 4.0;
}

void tst_PrintAccuracy::gridAndPictureWhereDesigned()
{
    QFETCH(int, code);
    QFETCH(int, orientation);
    QFETCH(double, margin);
    TemporaryHome home;
    ScriptedMessages messages;
    CalendarDocument document;
    const QString folder
        = makeCalendar(document, QStringLiteral("Accuracy"), qint16(code), qint16(orientation));
    QVERIFY(!folder.isEmpty());
    QVERIFY(givePicture(document, 3, Qt::red, home.path()));
    const QString pdf = home.path() + QStringLiteral("/accuracy.pdf");
    PdfFilePrinter printer(pdf, paperLayout(QPageSize::A4, margin));
    turnPageFor(document, printer);
    QVERIFY(printAsTheStepDoes(document, printer, {3}));

    const QImage page = rasterisePdf(pdf, int(RasterDpi), home.path());
    QVERIFY(!page.isNull());
    const bool landscape = document.page().printRotated;
    QCOMPARE(page.width() > page.height(), landscape);

    // Grid border: where the design puts it, measured from the printable area's corner.
    const DateGridObject &grid = document.calendar().grid;
    const double tolerance = toPixels(0.3, RasterDpi);
    const int top = qRound(toPixels(margin + grid.top + 2, RasterDpi));
    const int bottom = qRound(toPixels(margin + grid.top + grid.height - 2, RasterDpi));
    const int left = qRound(toPixels(margin + grid.left + 2, RasterDpi));
    const int right = qRound(toPixels(margin + grid.left + grid.width - 2, RasterDpi));
    const double leftLine = toPixels(margin + grid.left, RasterDpi);
    const double rightLine = toPixels(margin + grid.left + grid.width, RasterDpi);
    const double topLine = toPixels(margin + grid.top, RasterDpi);
    const double bottomLine = toPixels(margin + grid.top + grid.height, RasterDpi);
    QVERIFY2(qAbs(lineNear(page, true, leftLine, top, bottom) - leftLine) <= tolerance,
             qPrintable(QString::number(lineNear(page, true, leftLine, top, bottom))));
    QVERIFY(qAbs(lineNear(page, true, rightLine, top, bottom) - rightLine) <= tolerance);
    QVERIFY(qAbs(lineNear(page, false, topLine, left, right) - topLine) <= tolerance);
    QVERIFY(qAbs(lineNear(page, false, bottomLine, left, right) - bottomLine) <= tolerance);

    // The picture fills its area (stretched) and nothing beyond it.
    const PictureObject &picture = document.calendar().picture;
    const QRectF area(toPixels(margin + picture.left, RasterDpi),
                      toPixels(margin + picture.top, RasterDpi), toPixels(picture.width, RasterDpi),
                      toPixels(picture.height, RasterDpi));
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

#include "print/printer.h"
#include "print/printlog.h"
#include "print/printpipeline.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

namespace {
constexpr double RasterDpi = 300;

bool Dark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

bool Red(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

double ToPixels(double mm, double dpi)
{
    return mm * dpi / 25.4;
}

// Centre (pixels) of the dark line crossing the span of the image near where it is expected:
// a vertical line when vertical, else a horizontal one; -1 when there is none.
double LineNear(const QImage &image, bool vertical, double expected, int spanFrom, int spanTo)
{
    QList<int> hits;
    for (int at = qRound(expected) - 25; at <= qRound(expected) + 25; ++at) {
        int dark = 0;
        for (int along = spanFrom; along < spanTo; ++along)
            dark += Dark(vertical ? image.pixel(at, along) : image.pixel(along, at));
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
    void photoEmbeddedAsJpegAtThePagesResolution();

private:
    // The test executables of this folder run side by side; each keeps its own log.
    QTemporaryDir logFolder;
};

void tst_PrintAccuracy::initTestCase()
{
    PrintLog::SetFolder(logFolder.path());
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
    const QString folder
        = MakeCalendar(QStringLiteral("Accuracy"), qint16(code), qint16(orientation));
    QVERIFY(!folder.isEmpty());
    QVERIFY(GivePicture(3, Qt::red, home.Path()));
    const QString pdf = home.Path() + QStringLiteral("/accuracy.pdf");
    PdfFilePrinter printer(pdf, PaperLayout(QPageSize::A4, margin));
    InstallPrinter(&printer);
    UpdatePrintRotation();
    QVERIFY(PrintMonths({3}, QualityDefault, 0));
    InstallPrinter(nullptr);

    const QImage page = RasterisePdf(pdf, int(RasterDpi), home.Path());
    QVERIFY(!page.isNull());
    const bool landscape = CurrentPage().PrintRotated != False;
    QCOMPARE(page.width() > page.height(), landscape);

    // Grid border: where the design puts it, measured from the printable area's corner.
    const DateGridObject &grid = CurrentCalendar().Grid;
    const double tolerance = ToPixels(0.3, RasterDpi);
    const int top = qRound(ToPixels(margin + grid.Top + 2, RasterDpi));
    const int bottom = qRound(ToPixels(margin + grid.Top + grid.Height - 2, RasterDpi));
    const int left = qRound(ToPixels(margin + grid.Left + 2, RasterDpi));
    const int right = qRound(ToPixels(margin + grid.Left + grid.Width - 2, RasterDpi));
    const double leftLine = ToPixels(margin + grid.Left, RasterDpi);
    const double rightLine = ToPixels(margin + grid.Left + grid.Width, RasterDpi);
    const double topLine = ToPixels(margin + grid.Top, RasterDpi);
    const double bottomLine = ToPixels(margin + grid.Top + grid.Height, RasterDpi);
    QVERIFY2(qAbs(LineNear(page, true, leftLine, top, bottom) - leftLine) <= tolerance,
             qPrintable(QString::number(LineNear(page, true, leftLine, top, bottom))));
    QVERIFY(qAbs(LineNear(page, true, rightLine, top, bottom) - rightLine) <= tolerance);
    QVERIFY(qAbs(LineNear(page, false, topLine, left, right) - topLine) <= tolerance);
    QVERIFY(qAbs(LineNear(page, false, bottomLine, left, right) - bottomLine) <= tolerance);

    // The picture fills its area (stretched) and nothing beyond it.
    const PictureObject &picture = CurrentCalendar().Picture;
    const QRectF area(ToPixels(margin + picture.Left, RasterDpi),
                      ToPixels(margin + picture.Top, RasterDpi), ToPixels(picture.Width, RasterDpi),
                      ToPixels(picture.Height, RasterDpi));
    const double inset = ToPixels(0.3, RasterDpi);
    const QRectF inside = area.adjusted(inset, inset, -inset, -inset);
    const QRectF outside = area.adjusted(-inset, -inset, inset, inset);
    for (const QPointF &corner : {inside.topLeft(), inside.topRight(), inside.bottomLeft(),
                                  inside.bottomRight(), inside.center()})
        QVERIFY2(Red(page.pixel(corner.toPoint())), "the picture reaches its area's corners");
    for (const QPointF &corner :
         {outside.topLeft(), outside.topRight(), outside.bottomLeft(), outside.bottomRight()})
        QVERIFY2(!Red(page.pixel(corner.toPoint())), "nothing of it lies outside");
    QVERIFY(messages.Texts().filter(QStringLiteral("Unable")).isEmpty());
}

void tst_PrintAccuracy::photoEmbeddedAsJpegAtThePagesResolution()
{
    TemporaryHome home;
    ScriptedMessages messages;
    QVERIFY(!MakeCalendar(QStringLiteral("Photo")).isEmpty());
    // Far more pixels than 300 dpi needs for the 178 x 127.5 mm area.
    QVERIFY(GivePicture(6, QColor(30, 140, 90), home.Path(), QSize(4500, 3000)));
    const QString pdf = home.Path() + QStringLiteral("/photo.pdf");
    PdfFilePrinter printer(pdf, PaperLayout(QPageSize::A4), {300});
    InstallPrinter(&printer);
    QVERIFY(PrintMonths({6}, QualityDefault, 0));
    InstallPrinter(nullptr);

    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    const QStringList rows = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                 .mid(2);
    QCOMPARE(rows.size(), 1);
    const QStringList columns = rows.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(columns.value(8), QStringLiteral("jpeg"));
    QVERIFY2(qAbs(columns.value(12).toInt() - 300) <= 1, qPrintable(rows.first()));
    QVERIFY2(qAbs(columns.value(3).toInt() - qRound(ToPixels(178, 300))) <= 2,
             qPrintable(rows.first()));
}

QTEST_MAIN(tst_PrintAccuracy)
#include "tst_PrintAccuracy.moc"

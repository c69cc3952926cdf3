/*
 * Checks the drawing targets against the pixels they produce. A Page helper builds a white RGB
 * image whose size and dots-per-metre follow a chosen resolution, wraps it in a DeviceTarget, and
 * returns the image once the target is gone; ImageTarget tests use the image the target owns.
 * Drawing calls take millimetres, so each test converts with dpi / 25.4 pixels per millimetre
 * before sampling pixels. Pen widths, by contrast, are device pixels, and they are measured by
 * summing partial darkness across a row.
 */
#include "engine/drawingtarget.h"

#include <QtTest>

namespace {
// A page image at a chosen resolution, drawn through the device target.
struct Page {
    // Size rounds millimetres to whole pixels: at 300 dpi a 60 × 40 mm page is 708.7 × 472.4,
    // stored as 709 × 472.
    explicit Page(double dpi, double widthMm = 60, double heightMm = 40, QPointF origin = {})
        : image(qRound(widthMm * dpi / 25.4), qRound(heightMm * dpi / 25.4), QImage::Format_RGB32)
    {
        // The image records the same resolution as dots per metre; 96 dpi is 96 / 0.0254 ≈ 3779.5,
        // stored as 3780.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        // Pages start white, so any dark pixel found later was drawn.
        image.fill(Qt::white);
        // The origin passes straight to the target; originShiftsTheDrawableArea shows it is
        // counted in device pixels.
        target = std::make_unique<DeviceTarget>(&image, false, origin);
    }
    QImage finish()
    {
        // The target is destroyed first, so its drawing on the image has ended before the image is
        // copied out.
        target.reset();
        return image;
    }
    // Declared before target, so the members are destroyed in reverse order and the target that
    // points at this image goes first.
    QImage image;
    std::unique_ptr<DeviceTarget> target;
};

bool isDark(QRgb pixel)
{
    // Below mid-grey counts as dark, so anti-aliased edge pixels lighter than half count as
    // background.
    return qGray(pixel) < 128;
}

// Darkness summed across a horizontal run of pixels: a line's width in device pixels.
double coverageAcrossRow(const QImage &image, int y, int x1, int x2)
{
    // Each pixel adds 0 for white up to 1 for black, so a 2-pixel stroke with a half-covered pixel
    // on each side sums to 3.
    double sum = 0;
    for (int x = x1; x <= x2; ++x)
        sum += (255 - qGray(image.pixel(x, y))) / 255.0;
    return sum;
}
} // namespace

class tst_DrawingTarget : public QObject
{
    Q_OBJECT

private slots:
    // A4 at the default 96 dpi: 210 × 96 / 25.4 = 793.7 and 297 × 96 / 25.4 = 1122.5, rounded to
    // 794 × 1123.
    void screenPageIsWhiteAt96Dpi()
    {
        ImageTarget page(210, 297);
        QCOMPARE(page.image().size(), QSize(794, 1123));
        QCOMPARE(page.dpiX(), 96.0);
        QVERIFY(!page.isPrinter());
        QCOMPARE(page.image().pixel(400, 600), qRgb(255, 255, 255));
        // 10 mm and 20 mm are about pixels 38 and 76, so pixel 56 lies inside the box.
        page.filledBox(10, 10, 20, 20, Qt::black);
        QCOMPARE(page.image().pixel(56, 56), qRgb(0, 0, 0));
        page.clear();
        QCOMPARE(page.image().pixel(56, 56), qRgb(255, 255, 255));
    }

    // File colours are integers laid out 0x00BBGGRR with red in the low byte: 0x0000FF is pure
    // red, and 0x336699 gives red 0x99, green 0x66 and blue 0x33. -1 means no colour and maps to
    // an invalid QColor.
    void coloursAreBlueGreenRed_data()
    {
        QTest::addColumn<qint32>("colour");
        QTest::addColumn<QColor>("expected");
        QTest::addRow("red") << qint32(0x0000FF) << QColor(255, 0, 0);
        QTest::addRow("blue") << qint32(0xFF0000) << QColor(0, 0, 255);
        QTest::addRow("mixed") << qint32(0x336699) << QColor(0x99, 0x66, 0x33);
        QTest::addRow("none") << qint32(-1) << QColor();
    }
    void coloursAreBlueGreenRed()
    {
        QFETCH(qint32, colour);
        QFETCH(QColor, expected);
        const QColor converted = Colour::fromFile(colour).toQColor();
        QCOMPARE(converted, expected);
        // The conversion must round-trip both ways, including an invalid QColor back to -1.
        QCOMPARE(Colour(converted).toFile(), colour);
        // An invalid colour has nothing to paint, so the pixel check is skipped for it.
        if (!expected.isValid())
            return;
        Page page(96);
        page.target->filledBox(5, 5, 15, 15, converted);
        // Pixel 38 at 96 dpi is 10 mm, inside the box drawn from 5 mm.
        QCOMPARE(QColor(page.finish().pixel(38, 38)), expected);
    }

    void linesFallAtTheirMillimetres()
    {
        // At 300 dpi a millimetre is 11.81 pixels, so the 10 mm row is pixel 118 and the 30 mm
        // column is pixel 354.
        Page page(300);
        page.target->line(5, 10, 55, 10, Qt::black);  // horizontal at y = 10 mm
        page.target->line(30, 15, 30, 35, Qt::black); // vertical at x = 30 mm
        const QImage image = page.finish();
        const double px = 300 / 25.4;
        const int row = qRound(10 * px);
        int darkRow = -1;
        // The last dark row within three pixels of 118 is kept; its centre (row + 0.5) must lie
        // within one pixel of 118.1.
        for (int y = row - 3; y <= row + 3; ++y)
            if (isDark(image.pixel(qRound(20 * px), y)))
                darkRow = y;
        QVERIFY2(qAbs(darkRow + 0.5 - 10 * px) <= 1, qPrintable(QString::number(darkRow)));
        int darkColumn = -1;
        for (int x = qRound(30 * px) - 3; x <= qRound(30 * px) + 3; ++x)
            if (isDark(image.pixel(x, qRound(25 * px))))
                darkColumn = x;
        // The same test across the vertical line: the dark column's centre must lie within a pixel
        // of 354.3.
        QVERIFY2(qAbs(darkColumn + 0.5 - 30 * px) <= 1, qPrintable(QString::number(darkColumn)));
        // The line ends where it was asked to.
        QVERIFY(!isDark(image.pixel(qRound(4 * px), row)));
        QVERIFY(!isDark(image.pixel(qRound(56 * px), row)));
    }

    void penWidthIsInDevicePixels()
    {
        // At 600 dpi a 12.5 mm pen would be about 295 pixels wide; measuring 12.5 ± 0.6 shows that
        // the width is taken in device pixels.
        Page page(600);
        page.target->setDrawWidth(12.5);
        page.target->line(20, 5, 20, 35, Qt::black);
        const QImage image = page.finish();
        const double px = 600 / 25.4;
        // The row at 20 mm crosses the vertical line, and the span 18–22 mm (pixels 425–520)
        // covers the whole stroke with white on each side.
        const double width
            = coverageAcrossRow(image, qRound(20 * px), qRound(18 * px), qRound(22 * px));
        QVERIFY2(qAbs(width - 12.5) < 0.6, qPrintable(QString::number(width)));
    }

    // Widths scale by dpi / 96 on pages below 96 dpi. At 34 dpi, 8 becomes 8 × 34 / 96 ≈ 2.8 and
    // is drawn 3 pixels wide; 2 becomes 0.7 and 1 becomes 0.35, and both show as 1. At 68 dpi, 8
    // becomes 5.7 and is drawn 6 wide. At 300 dpi, 2 stays 2.
    void smallScreenPagesThinTheirLines_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("drawWidth");
        QTest::addColumn<int>("pixels");
        QTest::addRow("screen page keeps its widths") << 96.0 << 8.0 << 8;
        QTest::addRow("finer page too") << 300.0 << 2.0 << 2;
        QTest::addRow("editor at 1x: selection mark") << 34.0 << 8.0 << 3;
        QTest::addRow("editor at 1x: border") << 34.0 << 2.0 << 1;
        QTest::addRow("editor at 1x: thin line stays") << 34.0 << 1.0 << 1;
        QTest::addRow("editor at 2x: selection mark") << 68.0 << 8.0 << 6;
    }

    // A page image smaller than the screen page thins its lines with it (widths are screen-page
    // pixels) but never below one device pixel, so every line still shows.
    void smallScreenPagesThinTheirLines()
    {
        QFETCH(double, dpi);
        QFETCH(double, drawWidth);
        ImageTarget page(100, 60, dpi);
        page.setDrawWidth(drawWidth);
        page.line(50, 5, 50, 55, Qt::black);
        const QImage image = page.takeImage();
        // The line runs from 5 to 55 mm on a 60 mm page, so the middle row always crosses it; the
        // dark pixels across the full row give its width.
        const int row = image.height() / 2;
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += isDark(image.pixel(x, row)) ? 1 : 0;
        QTEST(dark, "pixels");
    }

    // Along a line 3 pixels wide: dashes (L) are several widths long, dots (S) one width.
    void penPatterns_data()
    {
        // A dark run longer than 6 pixels (twice the 3-pixel pen) counts as L, and anything
        // shorter counts as S.
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("runs"); // the first six dark runs
        QTest::addRow("solid") << 0 << "L";
        QTest::addRow("dash") << 1 << "LLLLLL";
        QTest::addRow("dot") << 2 << "SSSSSS";
        QTest::addRow("dash-dot") << 3 << "LSLSLS";
        QTest::addRow("dash-dot-dot") << 4 << "LSSLSS";
    }
    void penPatterns()
    {
        QFETCH(int, pattern);
        ImageTarget target(100, 10);
        target.setDrawWidth(3);
        target.setDrawStyle(LinePattern(pattern));
        target.line(5, 5, 95, 5, Qt::black);
        const QImage &image = target.image();
        // 5 mm at 96 dpi is 18.9, so row 19 runs along the line's centre.
        const int y = qRound(5 * 96 / 25.4);
        QString runs;
        int length = 0;
        // A run is recorded only when a light pixel ends it. The solid line still yields one L
        // because its 95 mm end lies inside the 100 mm image.
        for (int x = 0; x < image.width() && runs.size() < 6; ++x) {
            if (isDark(image.pixel(x, y))) {
                ++length;
                continue;
            }
            if (length > 0)
                runs += length > 6 ? QLatin1Char('L') : QLatin1Char('S');
            length = 0;
        }
        QTEST(runs, "runs");
    }

    void fillStyles()
    {
        // At 96 dpi the three 20 mm boxes span rows 19–94, and their centres lie at columns 57,
        // 170 and 283.
        ImageTarget target(100, 40);
        target.setFillColor(Qt::red);
        target.setFillStyle(DrawingTarget::FillSolid);
        target.box(5, 5, 25, 25, Qt::black);
        target.setFillStyle(DrawingTarget::FillNone);
        target.box(35, 5, 55, 25, Qt::black);
        target.setFillStyle(DrawingTarget::FillDownwardDiagonal);
        target.box(65, 5, 85, 25, Qt::black);
        const QImage &image = target.image();
        const double px = 96 / 25.4;
        QCOMPARE(QColor(image.pixel(qRound(15 * px), qRound(15 * px))), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(qRound(45 * px), qRound(15 * px))), QColor(Qt::white));
        const int border = qRound(5 * px);
        // The outline may fall on either side of the 5 mm edge, so black at pixel 19 or at pixel
        // 18 passes.
        QVERIFY(image.pixel(border, qRound(15 * px)) == qRgb(0, 0, 0)
                || image.pixel(border - 1, qRound(15 * px)) == qRgb(0, 0, 0));

        // The hatch runs from top left to bottom right: a red pixel has red neighbours
        // diagonally down-right, not down-left.
        const int x0 = qRound(70 * px), y0 = qRound(10 * px);
        // The 30 × 30 window starts at pixel (265, 38), inside the third box (pixels 246–321 by
        // 19–94), so the black outline never enters it.
        int red = 0, downRight = 0, downLeft = 0;
        for (int y = y0; y < y0 + 30; ++y)
            for (int x = x0; x < x0 + 30; ++x) {
                if (image.pixel(x, y) != qRgb(255, 0, 0))
                    continue;
                ++red;
                downRight += image.pixel(x + 1, y + 1) == qRgb(255, 0, 0);
                downLeft += image.pixel(x - 1, y + 1) == qRgb(255, 0, 0);
            }
        QVERIFY(red > 50 && red < 450); // lines, not a solid fill
        // Along a top-left to bottom-right hatch, most red pixels continue at (x+1, y+1); far
        // fewer have a red pixel at (x−1, y+1).
        QVERIFY2(downRight > downLeft * 4,
                 qPrintable(QStringLiteral("%1 %2").arg(downRight).arg(downLeft)));
    }

    void originShiftsTheDrawableArea()
    {
        // The origin (50, 30) is in device pixels: the 0–2 mm box covers pixels 50–57.6, so (52,
        // 32) is inside while (48, 32) and (52, 28) lie just left of it and just above it. In
        // millimetres the box would start near pixel 189.
        Page page(96, 60, 40, QPointF(50, 30));
        page.target->filledBox(0, 0, 2, 2, Qt::black);
        const QImage image = page.finish();
        QCOMPARE(QColor(image.pixel(52, 32)), QColor(Qt::black));
        QCOMPARE(QColor(image.pixel(48, 32)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(52, 28)), QColor(Qt::white));
    }

    void circleOutlineAndInterior()
    {
        // At 300 dpi the rim at 25 mm is pixel 295, so pixel 294 lies on the 3-pixel pen and 26 mm
        // (pixel 307) lies outside the circle.
        Page page(300);
        page.target->setFillStyle(DrawingTarget::FillSolid);
        page.target->setFillColor(Qt::white);
        page.target->setDrawWidth(3);
        page.target->circle(20, 20, 5, Qt::black);
        const QImage image = page.finish();
        const double px = 300 / 25.4;
        // The solid white fill leaves the centre white inside the black outline.
        QCOMPARE(QColor(image.pixel(qRound(20 * px), qRound(20 * px))), QColor(Qt::white));
        QVERIFY(isDark(image.pixel(qRound(25 * px) - 1, qRound(20 * px))));
        QVERIFY(!isDark(image.pixel(qRound(26 * px), qRound(20 * px))));
    }

    void textHasThePhysicalSizeOfItsPoints()
    {
        FontSpec font{QStringLiteral("Arial"), 12, true, false, false, false};
        ImageTarget screen(60, 40);
        Page fine(300);
        screen.setFont(font);
        fine.target->setFont(font);
        // The same font measured on a 96 dpi screen page and on a 300 dpi page must agree within 8
        // % of the fine width, so textWidth reports millimetres, not pixels.
        const double screenWidth = screen.textWidth(QStringLiteral("Wednesday"));
        const double fineWidth = fine.target->textWidth(QStringLiteral("Wednesday"));
        QVERIFY2(qAbs(screenWidth - fineWidth) < fineWidth * 0.08,
                 qPrintable(QStringLiteral("%1 %2").arg(screenWidth).arg(fineWidth)));
        // 12 pt Arial: a line of about 4.9 mm, "Wednesday" in bold about 24 mm.
        QVERIFY2(qAbs(fine.target->textHeight(QStringLiteral("W")) - 4.9) < 0.5,
                 qPrintable(QString::number(fine.target->textHeight(QStringLiteral("W")))));
        QVERIFY2(fineWidth > 20 && fineWidth < 28, qPrintable(QString::number(fineWidth)));
    }

    void printDrawsBelowAndRightOfTheCurrentPosition()
    {
        // Red ink is used so the text can be told from the white page by its low blue channel.
        Page page(300);
        DrawingTarget &target = *page.target;
        target.setFont(FontSpec{QStringLiteral("Arial"), 20, true, false, false, false});
        target.setForeColor(Qt::red);
        target.currentX = 10;
        target.currentY = 10;
        const double width = target.textWidth(QStringLiteral("HH"));
        const double height = target.textHeight(QStringLiteral("HH"));
        target.drawText(QStringLiteral("HH"));
        // After printing, x returns to 0 rather than to the starting 10, and y moves down by
        // exactly one text height.
        QCOMPARE(target.currentX, 0.0);
        QCOMPARE(target.currentY, 10 + height);
        const QImage image = page.finish();
        const double px = 300 / 25.4;
        QRect ink;
        // Each reddish pixel widens the bounding rectangle. White fails the test because its blue
        // is 255, while anti-aliased edges pass as long as they are still mostly red.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qRed(image.pixel(x, y)) > 128 && qBlue(image.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        // Ink must start within one millimetre right of 10 mm and lie inside the textWidth ×
        // textHeight box below and right of (10, 10).
        QVERIFY(ink.left() >= 10 * px && ink.left() < 11 * px);
        QVERIFY(ink.top() >= 10 * px && ink.bottom() <= (10 + height) * px);
        QVERIFY(ink.right() <= (10 + width) * px);
    }

    void pictureIsStretchedIntoItsRectangle()
    {
        // A 2 × 1 picture: the left half is red and the right half blue.
        QImage picture(2, 1, QImage::Format_RGB32);
        picture.setPixel(0, 0, qRgb(255, 0, 0));
        picture.setPixel(1, 0, qRgb(0, 0, 255));
        Page page(96);
        // The last two arguments are width and height, giving a rectangle of 10–50 by 10–30 mm. So
        // 48 mm falls in the blue half, while 52 mm (right of it) and 32 mm (below it) stay white.
        page.target->paintPicture(picture, 10, 10, 40, 20);
        const QImage image = page.finish();
        const double px = 96 / 25.4;
        QCOMPARE(QColor(image.pixel(qRound(12 * px), qRound(20 * px))), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(qRound(48 * px), qRound(28 * px))), QColor(Qt::blue));
        QCOMPARE(QColor(image.pixel(qRound(52 * px), qRound(20 * px))), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(qRound(30 * px), qRound(32 * px))), QColor(Qt::white));
    }

    // The finished page leaves the target without a copy; the target keeps nothing of it.
    void takeImageHandsOverTheDrawnPage()
    {
        // 254 dpi is exactly 10 pixels per millimetre, so the page is 500 × 300 pixels, pixel 150
        // lies at 15 mm inside the box and pixel 300 at 30 mm lies beyond it.
        ImageTarget page(50, 30, 254);
        page.setFillColor(Qt::red);
        page.setFillStyle(DrawingTarget::FillSolid);
        page.box(10, 10, 20, 20, Qt::red);
        // The buffer address is read before the hand-over, and the taken image must have the same
        // address, so no deep copy is made.
        const uchar *drawn = page.image().constBits();
        const QImage taken = page.takeImage();
        QCOMPARE(taken.size(), QSize(500, 300));
        QCOMPARE(taken.constBits(), drawn);
        QCOMPARE(QColor(taken.pixel(150, 150)), QColor(Qt::red));
        QCOMPARE(QColor(taken.pixel(300, 150)), QColor(Qt::white));
        // After the hand-over the target's own image is null.
        QVERIFY(page.image().isNull());
    }
};

// QTEST_MAIN creates a GUI application object, which the font and painting calls need.
QTEST_MAIN(tst_DrawingTarget)
#include "tst_DrawingTarget.moc"

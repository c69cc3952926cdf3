/*
 * Qt Test cases for the page-geometry helpers: whether a page is turned on the printer's paper,
 * the small example drawing of page on paper, the default picture and grid areas, rounding to
 * whole millimetres, paper codes and names, how a page is placed or shrunk on the sheet, warnings
 * for design beyond the printable area, and the resolution picked for each print quality. Most
 * tests write to a PdfFilePrinter under a TemporaryHome, fill a PageSetup and call
 * updatePrintRotation before the helpers under test. Each slot ending in _data adds columns and
 * rows, and the slot of the same name without it reads them with QFETCH.
 */
#include "print/pagegeometry.h"
#include "print/pageplacement.h"
#include "print/printer.h"
#include "tests/print/printfixture.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

namespace {
// Counts the pixels of exactly the given colour. QRect's right and bottom are inclusive, so
// QRect(0, 55, 153, 15) scans x 0 to 152 and y 55 to 69, which is 2295 pixels.
int countColour(const QImage &image, const QRect &area, QColor colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}
} // namespace

// Each private slot is run as one test function; a slot's _data partner supplies one run per row.
class tst_PageGeometry : public QObject
{
    Q_OBJECT

private slots:
    void rotationAndFit_data();
    void rotationAndFit();
    void exampleDrawing();
    void defaultAreas_data();
    void defaultAreas();
    void wholeMillimetres_data();
    void wholeMillimetres();
    void paperCodes();
    void paperDescriptions_data();
    void paperDescriptions();
    void pageOnTheSheet_data();
    void pageOnTheSheet();
    void designBeyondThePrintableArea_data();
    void designBeyondThePrintableArea();
    void qualityResolutions_data();
    void qualityResolutions();
};

// The page code is 9 for A4 and 11 for A5, as paperCodes checks, and orientation is 1 for portrait
// and 2 for landscape. A covers value of -1 skips all three coverage checks.
void tst_PageGeometry::rotationAndFit_data()
{
    QTest::addColumn<int>("printerPaper");
    QTest::addColumn<int>("pageCode");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("rotated");
    QTest::addColumn<bool>("fits");
    // Where the page box lies on the paper: 0 all of it, 1 top half, 2 left half.
    QTest::addColumn<int>("covers");

    QTest::addRow("A4 portrait on A4") << int(QPageSize::A4) << 9 << 1 << false << true << 0;
    QTest::addRow("A4 landscape on A4") << int(QPageSize::A4) << 9 << 2 << true << true << 0;
    // A5 landscape (210 × 148.5 mm) lies upright on A4 (210 × 297 mm) across the full width and
    // half the height.
    QTest::addRow("A5 landscape on A4") << int(QPageSize::A4) << 11 << 2 << false << true << 1;
    // A5 portrait (148.5 × 210 mm) is turned on A4, so the paper is drawn wider than tall and the
    // page fills its left half.
    QTest::addRow("A5 portrait on A4") << int(QPageSize::A4) << 11 << 1 << true << true << 2;
    QTest::addRow("A4 portrait on A5") << int(QPageSize::A5) << 9 << 1 << false << false << -1;
    QTest::addRow("A4 landscape on A5") << int(QPageSize::A5) << 9 << 2 << true << false << -1;
    QTest::addRow("A5 portrait on A5") << int(QPageSize::A5) << 11 << 1 << false << true << 0;
    QTest::addRow("A4 on Letter") << int(QPageSize::Letter) << 9 << 1 << false << false << -1;
    // A5 landscape already fits upright on Letter (215.9 × 279.4 mm), so it is not turned.
    QTest::addRow("A5 landscape on Letter, never turned")
        << int(QPageSize::Letter) << 11 << 2 << false << true << -1;
    // Legal is 215.9 × 355.6 mm, so turned, 297 ≤ 355.6 and 210 ≤ 215.9: it fits.
    QTest::addRow("A4 landscape on Legal, turned to fit")
        << int(QPageSize::Legal) << 9 << 2 << true << true << -1;
    // Neither way fits on Letter: turned, 297 − 279.4 leaves 17.6 mm cut; upright, 297 − 215.9
    // leaves 81.1 mm; so the turned sheet is chosen.
    QTest::addRow("A4 landscape on Letter, turned: cut least")
        << int(QPageSize::Letter) << 9 << 2 << true << false << -1;
    // A3 is 297 × 420 mm, so a 297 × 210 mm page fits without turning.
    QTest::addRow("A4 landscape on A3, fits upright")
        << int(QPageSize::A3) << 9 << 2 << false << true << -1;
}

// After the two calls, pageWidth and pageHeight must equal pageSizeFor's size, even though the
// test only set the paper code and orientation.
void tst_PageGeometry::rotationAndFit()
{
    QFETCH(int, printerPaper);
    QFETCH(int, pageCode);
    QFETCH(int, orientation);
    QFETCH(bool, rotated);
    QFETCH(bool, fits);
    QFETCH(int, covers);
    TemporaryHome home;
    PdfFilePrinter printer(home.path() + "/out.pdf",
                           paperLayout(QPageSize::PageSizeId(printerPaper)));
    PageSetup setup;
    setup.paperSize = PaperSize(pageCode);
    setup.pageOrientation = Orientation(orientation);
    updatePrintRotation(setup, printer);
    QCOMPARE(setup.printRotated, rotated);

    // The drawn paper must lie inside this 153 × 153 picture.
    QImage picture(153, 153, QImage::Format_RGB32);
    const QColor colour = drawPaperExample(picture, setup, printer);
    QCOMPARE(colour, fits ? ExampleFits : ExampleTooBig);
    const QSizeF page = pageSizeFor(PaperSize(pageCode), Orientation(orientation));
    QCOMPARE(setup.pageWidth, float(page.width()));
    QCOMPARE(setup.pageHeight, float(page.height()));

    // Recomputes the example's rectangles from the picture size, the printer's paper, the rotation
    // and the page size, so the geometry can be checked without reading pixels.
    const PaperExample example
        = layOutPaperExample(picture.size(), printer.paperSizeMm(), rotated, page);
    QCOMPARE(example.fits, fits);
    // The page box starts at the paper's top-left corner.
    QCOMPARE(example.pageBox.topLeft(), example.paper.topLeft());
    QVERIFY2(example.paper.width() <= 153 && example.paper.height() <= 153,
             "the paper lies inside the example");
    // The paper is drawn wider than tall exactly when the page is turned.
    QCOMPARE(example.paper.width() > example.paper.height(), rotated);
    const QSize box = example.pageBox.size();
    const QSize paper = example.paper.size();
    // Allows one pixel of rounding: a paper 151 pixels high with a 75-pixel page box still counts
    // as half, since 150 is within 1 of 151.
    auto near = [](int a, int b) {
        return qAbs(a - b) <= 1;
    };
    if (covers == 0)
        QVERIFY2(near(box.width(), paper.width()) && near(box.height(), paper.height()),
                 "the page covers the whole paper");
    if (covers == 1)
        QVERIFY2(near(box.width(), paper.width()) && near(box.height() * 2, paper.height()),
                 "the page covers the top half");
    if (covers == 2)
        QVERIFY2(near(box.width() * 2, paper.width()) && near(box.height(), paper.height()),
                 "the page covers the left half");
}

// A default PageSetup does not fit A5 paper; the expected layout assumes an unturned 210 × 297 mm
// page.
void tst_PageGeometry::exampleDrawing()
{
    TemporaryHome home;
    PdfFilePrinter a5(home.path() + "/out.pdf", paperLayout(QPageSize::A5));
    PageSetup setup;
    updatePrintRotation(setup, a5);
    QImage picture(153, 153, QImage::Format_RGB32);
    QCOMPARE(drawPaperExample(picture, setup, a5), ExampleTooBig);
    const PaperExample example
        = layOutPaperExample(picture.size(), a5.paperSizeMm(), false, QSizeF(210, 297));
    // White paper, red outline on the page box, the red texts in the rows they belong to.
    QCOMPARE(picture.pixelColor(example.paper.center()), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(example.pageBox.left(), example.pageBox.center().y()),
             QColor(Qt::red));
    // Rows 55–69 and 75–89 must each hold more than 20 red pixels of text.
    QVERIFY(countColour(picture, QRect(0, 55, 153, 15), Qt::red) > 20);
    QVERIFY(countColour(picture, QRect(0, 75, 153, 15), Qt::red) > 20);

    // Redrawn for A4 paper on the same picture, no red is left anywhere, so the drawing repaints
    // the whole picture.
    PdfFilePrinter a4(home.path() + "/out.pdf", paperLayout(QPageSize::A4));
    QCOMPARE(drawPaperExample(picture, setup, a4), ExampleFits);
    QCOMPARE(countColour(picture, picture.rect(), Qt::red), 0);
    QCOMPARE(picture.pixelColor(example.pageBox.left() + 1, 100), QColor(Qt::blue));
}

// Expected rectangles are left, top, width, height in mm. For A4 portrait (210 × 297): picture 16,
// 16, 210 − 32 = 178, 297 / 2 − 21 = 127.5; grid top 148.5, height 148.5 − 16 = 132.5. Landscape
// swaps the roles of width and height.
void tst_PageGeometry::defaultAreas_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QRectF>("picture");
    QTest::addColumn<QRectF>("grid");
    QTest::addRow("A4 portrait") << 9 << 1 << QRectF(16, 16, 178, 127.5)
                                 << QRectF(16, 148.5, 178, 132.5);
    QTest::addRow("A4 landscape") << 9 << 2 << QRectF(16, 16, 127.5, 178)
                                  << QRectF(148.5, 16, 132.5, 178);
    QTest::addRow("A5 portrait") << 11 << 1 << QRectF(16, 16, 116.5, 84)
                                 << QRectF(16, 105, 116.5, 89);
    QTest::addRow("A5 landscape") << 11 << 2 << QRectF(16, 16, 84, 116.5)
                                  << QRectF(105, 16, 89, 116.5);
}

// The page size and orientation are set on the setup directly; no printer is involved.
void tst_PageGeometry::defaultAreas()
{
    QFETCH(int, code);
    QFETCH(int, orientation);
    QFETCH(QRectF, picture);
    QFETCH(QRectF, grid);
    const QSizeF page = pageSizeFor(PaperSize(code), Orientation(orientation));
    PageSetup setup;
    setup.pageWidth = float(page.width());
    setup.pageHeight = float(page.height());
    setup.pageOrientation = Orientation(orientation);
    Calendar calendar;
    setDefaultPictureArea(calendar, setup);
    setDefaultGridArea(calendar, setup);
    const PictureObject &p = calendar.picture;
    const DateGridObject &g = calendar.grid;
    QCOMPARE(QRectF(p.left, p.top, p.width, p.height), picture);
    QCOMPARE(QRectF(g.left, g.top, g.width, g.height), grid);
}

// The expected values round halves to the even neighbour: 148.5 gives 148 and 147.5 gives 148,
// while 148.6 gives 149.
void tst_PageGeometry::wholeMillimetres_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("stored");
    QTest::addRow("A5 side") << 148.5f << 148;
    QTest::addRow("odd half up") << 147.5f << 148;
    QTest::addRow("whole") << 210.0f << 210;
    QTest::addRow("above half") << 148.6f << 149;
    QTest::addRow("below half") << 148.4f << 148;
}

void tst_PageGeometry::wholeMillimetres()
{
    QFETCH(float, value);
    QFETCH(int, stored);
    // The leading :: calls the free function, not this slot of the same name.
    QCOMPARE(int(::wholeMillimetres(value)), stored);
}

// Codes 1 and 2 share the Letter name, and 24 and 256 both give the miscellaneous name.
void tst_PageGeometry::paperCodes()
{
    QCOMPARE(paperCodeOf(QPageSize(QPageSize::A4)), 9);
    QCOMPARE(paperCodeOf(QPageSize(QPageSize::A5)), 11);
    QCOMPARE(paperCodeOf(QPageSize(QPageSize::Letter)), 1);
    QCOMPARE(paperCodeOf(QPageSize(QPageSize::Legal)), 5);
    QCOMPARE(paperName(1), QStringLiteral("Letter (8½ × 11 inch)"));
    QCOMPARE(paperName(2), QStringLiteral("Letter (8½ × 11 inch)"));
    QCOMPARE(paperName(7), QStringLiteral("Executive (7½ × 10½ inch)"));
    QCOMPARE(paperName(27), QStringLiteral("Envelope (various sizes)"));
    QCOMPARE(paperName(24), QStringLiteral("Miscellaneous size"));
    QCOMPARE(paperName(40), QStringLiteral("Fanfold (various sizes)"));
    QCOMPARE(paperName(256), QStringLiteral("Miscellaneous size"));
}

// Metric papers show mm, inch papers show inches, and B5 shows only its name.
void tst_PageGeometry::paperDescriptions_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<QString>("description");
    QTest::addRow("A4") << int(QPageSize::A4) << "A4 (210 × 297 mm)";
    QTest::addRow("Letter") << int(QPageSize::Letter) << "Letter (8½ × 11 inch)";
    QTest::addRow("Legal") << int(QPageSize::Legal) << "Legal (8½ × 14 inch)";
    QTest::addRow("A3") << int(QPageSize::A3) << "A3 (297 × 420 mm)";
    QTest::addRow("Executive") << int(QPageSize::Executive) << "Executive (7½ × 10½ inch)";
    QTest::addRow("B5, no name of its own") << int(QPageSize::B5) << "B5";
}

void tst_PageGeometry::paperDescriptions()
{
    QFETCH(int, paper);
    QFETCH(QString, description);
    TemporaryHome home;
    const PdfFilePrinter printer(home.path() + "/out.pdf",
                                 paperLayout(QPageSize::PageSizeId(paper)));
    QCOMPARE(paperDescription(printer), description);
}

// A4 landscape on Letter, turned: the sheet is 279.4 × 215.9 mm, scale 279.4 / 297 ≈ 0.941, height
// 210 × 0.941 ≈ 197.5, offset (215.9 − 197.5) / 2 ≈ 9.2 mm, cut 297 − 279.4 ≈ 18 mm. A4 on A5 (148
// × 210): scale 148 / 210 ≈ 0.705, cut 62 mm right and 87 mm bottom.
void tst_PageGeometry::pageOnTheSheet_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("pageCode");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("scale");   // when shrunk to fit
    QTest::addColumn<QPointF>("offset"); // mm, when shrunk to fit
    QTest::addColumn<QString>("cut");
    // Pages that fit keep scale 1, no offset and an empty cut text.
    QTest::addRow("A4 portrait on A4") << int(QPageSize::A4) << 9 << 1 << 1.0 << QPointF() << "";
    QTest::addRow("A5 landscape on Letter")
        << int(QPageSize::Letter) << 11 << 2 << 1.0 << QPointF() << "";
    QTest::addRow("A4 landscape on Letter, turned")
        << int(QPageSize::Letter) << 9 << 2 << 279.4 / 297
        << QPointF(0, (215.9 - 210 * 279.4 / 297) / 2)
        << "The page (297 × 210 mm) is larger than the Letter (8½ × 11 inch) paper in the "
           "printer: about 18 mm at its right edge would be cut off.";
    QTest::addRow("A4 portrait on Letter")
        << int(QPageSize::Letter) << 9 << 1 << 279.4 / 297
        << QPointF((215.9 - 210 * 279.4 / 297) / 2, 0)
        << "The page (210 × 297 mm) is larger than the Letter (8½ × 11 inch) paper in the "
           "printer: about 18 mm at its bottom edge would be cut off.";
    QTest::addRow("A4 portrait on A5")
        << int(QPageSize::A5) << 9 << 1 << 148.0 / 210 << QPointF(0, (210 - 297 * 148.0 / 210) / 2)
        << "The page (210 × 297 mm) is larger than the A5 (148 × 210 mm) paper in the printer: "
           "about 62 mm at its right edge and 87 mm at its bottom edge would be cut off.";
}

// The cut texts name edges in the page's orientation: the turned A4 landscape row loses its right
// edge, not its bottom.
void tst_PageGeometry::pageOnTheSheet()
{
    QFETCH(int, paper);
    QFETCH(int, pageCode);
    QFETCH(int, orientation);
    QFETCH(double, scale);
    QFETCH(QPointF, offset);
    QFETCH(QString, cut);
    TemporaryHome home;
    const PdfFilePrinter printer(home.path() + "/out.pdf",
                                 paperLayout(QPageSize::PageSizeId(paper)));
    PageSetup page = pageSetupFor(PaperSize(pageCode), Orientation(orientation));
    updatePrintRotation(page, printer);
    QCOMPARE(pageCutText(page, printer), cut);
    const QSizeF pageMm(page.pageWidth, page.pageHeight);
    const QSizeF sheet = sheetSizeFor(printer, page);
    // Without shrinking, every page lies one to one from the sheet's corner.
    QCOMPARE(placePage(pageMm, sheet, false), PagePlacement{});
    const PagePlacement shrunk = placePage(pageMm, sheet, true);
    // Tolerances are 0.002 in scale and 0.3 mm in offset; on failure the actual values are
    // printed.
    QVERIFY2(qAbs(shrunk.scale - scale) < 0.002, qPrintable(QString::number(shrunk.scale)));
    QVERIFY2(
        qAbs(shrunk.offsetMm.x() - offset.x()) < 0.3
            && qAbs(shrunk.offsetMm.y() - offset.y()) < 0.3,
        qPrintable(QStringLiteral("%1, %2").arg(shrunk.offsetMm.x()).arg(shrunk.offsetMm.y())));
    // Shrunk, the page lies wholly on the sheet.
    QVERIFY(shrunk.offsetMm.x() >= -0.01 && shrunk.offsetMm.y() >= -0.01);
    // Centred means twice the offset plus the scaled size fits the sheet, with 0.5 mm of slack.
    QVERIFY(shrunk.offsetMm.x() * 2 + pageMm.width() * shrunk.scale <= sheet.width() + 0.5);
    QVERIFY(shrunk.offsetMm.y() * 2 + pageMm.height() * shrunk.scale <= sheet.height() + 0.5);
}

// Margins describe the portrait sheet. Each expected figure is the margin less 16 mm, the inset of
// the default areas, rounded: 20 − 16 gives 4 at the left, 17.5 − 16 gives 2 at the right, 18 − 16
// gives 2 at the top, and 16 − 16 gives no bottom warning; uneven gives 22.225 − 16 ≈ 6.
void tst_PageGeometry::designBeyondThePrintableArea_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<QMarginsF>("margins"); // mm: left, top, right, bottom of the sheet
    QTest::addColumn<int>("orientation");   // of an A4 page
    QTest::addColumn<QStringList>("warnings");
    // 9, 27, 45 and 63 pt.
    const QMarginsF uneven(3.175, 9.525, 15.875, 22.225);
    QTest::addRow("full page") << int(QPageSize::A4) << QMarginsF() << 1 << QStringList();
    QTest::addRow("uneven margins, portrait")
        << int(QPageSize::A4) << uneven << 1
        << QStringList{"About 6 mm at the bottom edge lies outside the area this printer can "
                       "print."};
    // Turned, the sheet's bottom margin lies at the page's left edge.
    QTest::addRow("uneven margins, landscape")
        << int(QPageSize::A4) << uneven << 2
        << QStringList{"About 6 mm at the left edge lies outside the area this printer can "
                       "print."};
    QTest::addRow("wide margins all round")
        << int(QPageSize::A4) << QMarginsF(20, 18, 17.5, 16) << 1
        << QStringList{"About 4 mm at the left edge lies outside the area this printer can print.",
                       "About 2 mm at the right edge lies outside the area this printer can "
                       "print.",
                       "About 2 mm at the top edge lies outside the area this printer can print."};
}

void tst_PageGeometry::designBeyondThePrintableArea()
{
    QFETCH(int, paper);
    QFETCH(QMarginsF, margins);
    QFETCH(int, orientation);
    QFETCH(QStringList, warnings);
    TemporaryHome home;
    CalendarDocument document;
    // A non-empty result means the A4 calendar was made.
    QVERIFY(!makeCalendar(document, QStringLiteral("Edges"), 9, qint16(orientation)).isEmpty());
    // The sheet is portrait with the given margins in mm, so a landscape page must be turned onto
    // it.
    const PdfFilePrinter printer(home.path() + "/out.pdf",
                                 QPageLayout(QPageSize(QPageSize::PageSizeId(paper)),
                                             QPageLayout::Portrait, margins,
                                             QPageLayout::Millimeter));
    PageSetup page = document.page();
    updatePrintRotation(page, printer);
    QCOMPARE(unprintableEdgeWarnings(document.calendar(), page, printer, false), warnings);
}

// From an unsorted list, draft takes the lowest and high the highest; low and medium take 300 and
// 600, and 1200 is never picked. One offered value serves all four, and none gives 0.
void tst_PageGeometry::qualityResolutions_data()
{
    QTest::addColumn<QList<int>>("offered");
    QTest::addColumn<QList<int>>("expected"); // draft, low, medium, high
    QTest::addRow("cups-pdf") << QList<int>{300, 150, 600, 1200, 2400}
                              << QList<int>{150, 300, 600, 2400};
    QTest::addRow("one resolution") << QList<int>{600} << QList<int>{600, 600, 600, 600};
    QTest::addRow("none offered") << QList<int>{} << QList<int>{0, 0, 0, 0};
}

void tst_PageGeometry::qualityResolutions()
{
    QFETCH(QList<int>, offered);
    QFETCH(QList<int>, expected);
    const QList<int> got = {
        resolutionForQuality(QualityDraft, offered), resolutionForQuality(QualityLow, offered),
        resolutionForQuality(QualityMedium, offered), resolutionForQuality(QualityHigh, offered)};
    QCOMPARE(got, expected);
    // The default quality gives 0 in every row, even when resolutions are offered.
    QCOMPARE(resolutionForQuality(QualityDefault, offered), 0);
}

QTEST_MAIN(tst_PageGeometry)
#include "tst_PageGeometry.moc"

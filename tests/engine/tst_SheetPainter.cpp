#include "engine/drawingtarget.h"
#include "engine/languages.h"
#include "engine/monthpicturequeue.h"
#include "engine/sheetpainter.h"
#include "store/calendar.h"
#include "tests/support/gridfixture.h"
#include "tests/support/pagelines.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(Sheet)
Q_DECLARE_METATYPE(SheetPart)

namespace {

constexpr double PrinterDpi = 300;
// The picture's colour, apart from every grid line's.
const QColor Orange(255, 170, 0);

bool near(QRgb pixel, const QColor &colour)
{
    return qAbs(qRed(pixel) - colour.red()) < 60 && qAbs(qGreen(pixel) - colour.green()) < 60
           && qAbs(qBlue(pixel) - colour.blue()) < 60;
}

// A calendar of 2026 on an A4 page: the picture area above (16, 16) mm, 178 x 127.5 mm, the
// grid below with nothing but its lines, each kind in its own colour (pagelines.h).
Calendar linedCalendar()
{
    Calendar calendar;
    Fixture::placePicture(calendar.picture, {16, 16, 178, 127.5});
    calendar.grid = Fixture::placedGrid({16, 148.5, 178, 132.5});
    calendar.grid.year = 2026;
    calendar.grid.yearTitle.shown = false;
    calendar.grid.dayNames.shown = false;
    calendar.grid.dayNumbers.shown = false;
    calendar.grid.moonPhases.shown = false;
    colourGridLines(calendar.grid);
    return calendar;
}

// The calendar's folder with an orange 400 x 300 picture for the sheet, in that fit mode.
class PictureFolder
{
public:
    PictureFolder(Calendar &calendar, const Sheet &sheet, FitMode mode)
    {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Orange);
        const QString source = chosen.filePath(QStringLiteral("orange.png"));
        ok = image.save(source, "PNG")
             && associatePicture(calendar.picture, folder.path(), source,
                                 QStringLiteral("orange.png"), sheet,
                                 [](const MessageRequest &) { return true; })
                    .ok();
        const int slot = pictureSlot(sheet);
        if (slot >= 0)
            calendar.picture.months[slot].fitMode = mode;
    }
    QString path() const { return folder.path(); }
    bool ok = false;

private:
    QTemporaryDir folder;
    QTemporaryDir chosen;
};

// A page image at printer resolution drawn by the printer's rules, as `ombrel render` makes
// one above the screen's resolution.
QImage printerPage(QSizeF pageMm)
{
    QImage image(qRound(pageMm.width() * PrinterDpi / 25.4),
                 qRound(pageMm.height() * PrinterDpi / 25.4), QImage::Format_RGB32);
    const int dotsPerMetre = qRound(PrinterDpi / 25.4 * 1000);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    return image;
}

// What a sheet's page shows in millimetres: where the lines of each colour cross a line
// through the grid, and the picture's extent.
struct PageMarks {
    QList<double> horizontals; // blue, down the grid's first column
    QList<double> verticals;   // red, along the grid's first week
    QList<double> borderRows;  // green, down the first column
    QList<double> borderColumns;
    QRectF picture;

    // The centres of the runs of pixels of that colour met along a line across the page (mm).
    static QList<double> runs(const QImage &image, double dpi, bool down, double atMm,
                              const QColor &colour)
    {
        const double perMm = dpi / 25.4;
        const int at = int(atMm * perMm);
        const int length = down ? image.height() : image.width();
        QList<double> centres;
        int start = -1;
        for (int i = 0; i <= length; ++i) {
            const bool in
                = i < length && near(down ? image.pixel(at, i) : image.pixel(i, at), colour);
            if (in && start < 0)
                start = i;
            if (!in && start >= 0) {
                centres.append((start + i) / 2.0 / perMm);
                start = -1;
            }
        }
        return centres;
    }

    static PageMarks of(const QImage &image, double dpi, const DateGridObject &grid)
    {
        const double column = grid.left + grid.width / 14;
        const double week = grid.top + grid.height / 12;
        PageMarks marks;
        marks.horizontals = runs(image, dpi, true, column, Qt::blue);
        marks.verticals = runs(image, dpi, false, week, Qt::red);
        marks.borderRows = runs(image, dpi, true, column, Qt::green);
        marks.borderColumns = runs(image, dpi, false, week, Qt::green);
        QRect bounds;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (near(image.pixel(x, y), Orange))
                    bounds |= QRect(x, y, 1, 1);
            }
        }
        const double perMm = dpi / 25.4;
        if (!bounds.isNull())
            marks.picture = QRectF(bounds.left() / perMm, bounds.top() / perMm,
                                   bounds.width() / perMm, bounds.height() / perMm);
        return marks;
    }
};

// Why two lists of positions (mm) differ by more than tolerance; empty when they agree.
QString disagreement(const QString &what, const QList<double> &a, const QList<double> &b,
                     double tolerance)
{
    const auto show = [](const QList<double> &list) {
        QStringList texts;
        for (const double value : list)
            texts << QString::number(value, 'f', 2);
        return texts.join(QLatin1Char(' '));
    };
    bool same = a.size() == b.size();
    for (qsizetype i = 0; same && i < a.size(); ++i)
        same = qAbs(a.at(i) - b.at(i)) <= tolerance;
    return same ? QString()
                : what + QStringLiteral(": ") + show(a) + QStringLiteral(" / ") + show(b);
}

} // namespace

// How QCOMPARE shows a sheet.
char *toString(const Sheet &sheet)
{
    return QTest::toString(
        QStringLiteral("kind %1, %2-%3").arg(int(sheet.kind)).arg(sheet.year).arg(sheet.month));
}

class tst_SheetPainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initLanguages(); }
    void calendarSheets_data();
    void calendarSheets();
    void pictureSlots_data();
    void pictureSlots();
    void screenAndPrinterAgree_data();
    void screenAndPrinterAgree();
    void partsInOrder_data();
    void partsInOrder();
    void designerMarksStayOffThePrinter();
    void everySourceDrawsTheSamePage_data();
    void everySourceDrawsTheSamePage();
};

void tst_SheetPainter::calendarSheets_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<qint16>("language");
    QTest::addColumn<QString>("march");
    QTest::addRow("2026, English") << 2026 << qint16(1) << "March";
    QTest::addRow("2008, German") << 2008 << qint16(5) << QString::fromUtf8("M\u00e4rz");
}

// A calendar's sheets are the twelve months of its year, January first, in print order, each
// with its own picture slot and the month's name in the grid's language.
void tst_SheetPainter::calendarSheets()
{
    QFETCH(int, year);
    QFETCH(qint16, language);
    QFETCH(QString, march);
    Calendar calendar;
    calendar.grid.year = qint16(year);
    calendar.grid.language = language;
    const QList<Sheet> sheets = ::calendarSheets(calendar);
    QCOMPARE(sheets.size(), MonthsInYear);
    QVERIFY2(std::is_sorted(sheets.begin(), sheets.end()), "listed in print order");
    for (int month = 1; month <= MonthsInYear; ++month) {
        const Sheet &sheet = sheets.at(month - 1);
        QCOMPARE(sheet, (Sheet{Sheet::Kind::Month, year, month}));
        QCOMPARE(monthSheet(calendar, month), sheet);
        QCOMPARE(pictureSlot(sheet), month - 1);
    }
    QCOMPARE(sheetName(calendar, sheets.at(2)), march);
}

void tst_SheetPainter::pictureSlots_data()
{
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<int>("slot");
    QTest::addRow("January") << Sheet{Sheet::Kind::Month, 2026, 1} << 0;
    QTest::addRow("December") << Sheet{Sheet::Kind::Month, 2026, 12} << PictureSlots - 1;
    QTest::addRow("another year's March") << Sheet{Sheet::Kind::Month, 1999, 3} << 2;
    QTest::addRow("month 0") << Sheet{Sheet::Kind::Month, 2026, 0} << -1;
    QTest::addRow("month 13") << Sheet{Sheet::Kind::Month, 2026, 13} << -1;
}

void tst_SheetPainter::pictureSlots()
{
    QFETCH(Sheet, sheet);
    QFETCH(int, slot);
    QCOMPARE(pictureSlot(sheet), slot);
}

void tst_SheetPainter::screenAndPrinterAgree_data()
{
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<FitMode>("mode");
    QTest::addColumn<QRectF>("placed"); // where the picture lies, mm; empty for none
    const Sheet march{Sheet::Kind::Month, 2026, 3};
    const QRectF area(16, 16, 178, 127.5);
    // A 4:3 picture in the wider area: best fit keeps its height and centres it.
    const QRectF fitted(16 + (178 - 170) / 2.0, 16, 170, 127.5);
    QTest::addRow("month, no picture") << march << false << FitMode::BestFit << QRectF();
    QTest::addRow("month, stretched") << march << true << FitMode::Stretch << area;
    QTest::addRow("month, best fit") << march << true << FitMode::BestFit << fitted;
    QTest::addRow("month, cropped") << march << true << FitMode::Crop << area;
}

// The same sheet painted on the screen's page image and on a page at printer resolution by the
// printer's rules: its grid lines and its picture's corners land on the same millimetres.
void tst_SheetPainter::screenAndPrinterAgree()
{
    QFETCH(Sheet, sheet);
    QFETCH(bool, withPicture);
    QFETCH(FitMode, mode);
    QFETCH(QRectF, placed);
    Calendar calendar = linedCalendar();
    std::unique_ptr<PictureFolder> pictures;
    if (withPicture) {
        pictures = std::make_unique<PictureFolder>(calendar, sheet, mode);
        QVERIFY(pictures->ok);
    }
    const SheetSources sources = pictures ? SheetSources::folder(pictures->path()) : SheetSources();

    ImageTarget screen(210, 297, ScreenDpi);
    const SheetDrawing onScreen = paintSheet(calendar, sheet, sources, screen);
    QVERIFY(onScreen.outcome.messages().isEmpty());
    QCOMPARE(onScreen.month.firstDay, QDate(sheet.year, sheet.month, 1));
    QImage printed = printerPage({210, 297});
    {
        DeviceTarget printer(&printed, true);
        const SheetDrawing onPrinter = paintSheet(calendar, sheet, sources, printer);
        QVERIFY(onPrinter.outcome.messages().isEmpty());
        QCOMPARE(onPrinter.grid.resolutionFactor, PrinterDpi / ScreenDpi);
    }

    const PageMarks a = PageMarks::of(screen.image(), ScreenDpi, calendar.grid);
    const PageMarks b = PageMarks::of(printed, PrinterDpi, calendar.grid);
    // Five lines between six weeks, six between seven days, the border on both sides.
    QCOMPARE(a.horizontals.size(), 5);
    QCOMPARE(a.verticals.size(), 6);
    QCOMPARE(a.borderRows.size(), 2);
    QCOMPARE(a.borderColumns.size(), 2);
    // A screen pixel is 0.26 mm.
    constexpr double Tolerance = 0.3;
    for (const QString &why : {disagreement("horizontals", a.horizontals, b.horizontals, Tolerance),
                               disagreement("verticals", a.verticals, b.verticals, Tolerance),
                               disagreement("border", a.borderRows, b.borderRows, Tolerance),
                               disagreement("border", a.borderColumns, b.borderColumns, Tolerance)})
        QVERIFY2(why.isEmpty(), qPrintable(why));
    const QList<double> corners{placed.left(), placed.top(), placed.right(), placed.bottom()};
    const auto cornersOf = [](const QRectF &r) {
        return r.isNull() ? QList<double>{}
                          : QList<double>{r.left(), r.top(), r.right(), r.bottom()};
    };
    const QList<double> expected = placed.isNull() ? QList<double>{} : corners;
    for (const QString &why :
         {disagreement("picture on the screen", cornersOf(a.picture), expected, Tolerance),
          disagreement("picture on the printer", cornersOf(b.picture), expected, Tolerance)})
        QVERIFY2(why.isEmpty(), qPrintable(why));
}

void tst_SheetPainter::partsInOrder_data()
{
    QTest::addColumn<bool>("designer");
    QTest::addColumn<SheetPart>("stopAfter"); // the runner says stop after this part
    QTest::addColumn<QList<SheetPart>>("parts");
    QTest::addColumn<bool>("gridDrawn");
    using enum SheetPart;
    QTest::addRow("printed") << false << Grid << QList<SheetPart>{Picture, Grid} << true;
    QTest::addRow("designer's") << true << Grid
                                << QList<SheetPart>{PrintableArea, PictureFrame, Grid} << true;
    QTest::addRow("device fails at the picture")
        << false << Picture << QList<SheetPart>{Picture} << false;
    QTest::addRow("designer's, stopped at the outline")
        << true << PrintableArea << QList<SheetPart>{PrintableArea} << false;
}

// The parts of a sheet reach the caller's runner in the order they are painted, and a runner
// that says stop leaves the rest undrawn.
void tst_SheetPainter::partsInOrder()
{
    QFETCH(bool, designer);
    QFETCH(SheetPart, stopAfter);
    QFETCH(QList<SheetPart>, parts);
    QFETCH(bool, gridDrawn);
    const Calendar calendar = linedCalendar();
    QList<SheetPart> seen;
    SheetOptions options;
    if (designer) {
        options.printableArea = QRectF(5, 5, 200, 287);
        options.pictureFrame = true;
    }
    options.drawPart = [&](SheetPart part, const std::function<void()> &draw) {
        seen.append(part);
        draw();
        return part != stopAfter;
    };
    ImageTarget page(210, 297);
    const SheetDrawing drawing
        = paintSheet(calendar, {Sheet::Kind::Month, 2026, 3}, {}, page, options);
    QCOMPARE(seen, parts);
    const PageMarks marks = PageMarks::of(page.image(), ScreenDpi, calendar.grid);
    QCOMPARE(marks.horizontals.size(), gridDrawn ? 5 : 0);
    QCOMPARE(drawing.grid.minWidth > 0, gridDrawn);
}

// The printable area's outline is the designer's alone: a printer never shows it, while the
// picture frame asked for is drawn wherever the sheet is.
void tst_SheetPainter::designerMarksStayOffThePrinter()
{
    const Calendar calendar = linedCalendar();
    const SheetOptions options{.printableArea = QRectF(6.35, 12.7, 197.3, 271.6),
                               .pictureFrame = true};
    const Sheet sheet{Sheet::Kind::Month, 2026, 3};
    ImageTarget screen(210, 297, ScreenDpi);
    paintSheet(calendar, sheet, {}, screen, options);
    QImage printed = printerPage({210, 297});
    {
        DeviceTarget printer(&printed, true);
        paintSheet(calendar, sheet, {}, printer, options);
    }
    // Pixels mostly green (the dotted outline, even where it is blended into the white) about
    // the outline's left edge, down the page's middle third.
    const auto outlineAt = [](const QImage &image, double dpi) {
        const double perMm = dpi / 25.4;
        int count = 0;
        for (int y = int(100 * perMm); y < int(200 * perMm); ++y) {
            for (int x = int(5.5 * perMm); x <= int(7.2 * perMm); ++x) {
                const QRgb pixel = image.pixel(x, y);
                count += qGreen(pixel) - std::max(qRed(pixel), qBlue(pixel)) > 80 ? 1 : 0;
            }
        }
        return count;
    };
    QVERIFY2(outlineAt(screen.image(), ScreenDpi) > 50, "the outline shows on the screen");
    QCOMPARE(outlineAt(printed, PrinterDpi), 0);
    // The frame's cyan hatching inside the picture area, on both.
    const auto hatched = [](const QImage &image, double dpi) {
        return !PageMarks::runs(image, dpi, false, 80, Qt::cyan).isEmpty();
    };
    QVERIFY(hatched(screen.image(), ScreenDpi));
    QVERIFY(hatched(printed, PrinterDpi));
}

void tst_SheetPainter::everySourceDrawsTheSamePage_data()
{
    QTest::addColumn<QString>("source");
    QTest::addRow("a queue decoding ahead") << "queue";
    QTest::addRow("a picture decoded before") << "decoded";
}

// Wherever its picture comes from, a sheet is the page painted from the calendar's folder.
void tst_SheetPainter::everySourceDrawsTheSamePage()
{
    QFETCH(QString, source);
    Calendar calendar = linedCalendar();
    const QList<Sheet> sheets = ::calendarSheets(calendar);
    const Sheet &sheet = sheets.at(4);
    PictureFolder pictures(calendar, sheet, FitMode::Crop);
    QVERIFY(pictures.ok);
    ImageTarget fromFolder(210, 297);
    paintSheet(calendar, sheet, SheetSources::folder(pictures.path()), fromFolder);

    ImageTarget page(210, 297);
    MonthPictureQueue queue(calendar.picture, pictures.path(), sheets, {page.dpiX(), page.dpiY()},
                            page.isPrinter());
    const SheetSources sources
        = source == QLatin1String("queue")
              ? SheetSources::queue(queue)
              : SheetSources::decoded(
                  SheetSources::folder(pictures.path()).picture(calendar, sheet, page));
    paintSheet(calendar, sheet, sources, page);
    QVERIFY(PageMarks::of(page.image(), ScreenDpi, calendar.grid).picture.isValid());
    QCOMPARE(page.image(), fromFolder.image());
}

QTEST_MAIN(tst_SheetPainter)
#include "tst_SheetPainter.moc"

/*
 * Tests the date-grid engine: month layout, drawing on images, on printer-like devices and on a
 * PDF, and the smallest size a grid needs. Each test edits the file-scope calendar's grid through
 * currentGrid and lays a month into the file-scope month with layOut. It then either reads the
 * laid-out cells or draws with draw and measures the ink in millimetres with the pixel helpers. In
 * the cells, row 1 holds the day names, rows 2 to 7 the weeks, and columns 1 to 7 the days. Qt
 * runs init before every test function and every data row, so each one starts from plainGrid's
 * lines-only grid at (10, 20) mm, 140 x 84 mm.
 */
#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/languages.h"
#include "store/newcalendar.h"
#include "tests/support/gridfixture.h"
#include "tests/support/testenvironment.h"

#include <QPdfWriter>
#include <QProcess>
#include <QtTest>

namespace {
// Most drawing tests render at this resolution, so the pixel helpers below can convert between
// millimetres and pixels with one factor.
constexpr double Dpi = 300;
// 300 / 25.4 gives about 11.81 pixels per mm, so one pixel is about 0.085 mm. That is the
// tolerance most position checks use.
constexpr double Px = Dpi / 25.4; // device pixels per millimetre
const QColor Red(Qt::red);

// The calendar under test and its month laid out last.
Calendar calendar;
// Assigned wholesale by layOut. A change to the grid made after layOut reaches drawGrid, which
// reads calendar, but not the cells already laid out here.
MonthLayout month;

// This returns a reference, so tests edit the grid in place instead of building a new calendar.
DateGridObject &currentGrid()
{
    return calendar.grid;
}

void layOut(const QDate &firstDay)
{
    // A fresh layout replaces every cell of the previous one, because the whole MonthLayout is
    // reassigned.
    month = layOutMonth(calendar, firstDay);
}

GridDrawing draw(DrawingTarget &target, GridOptions options = {})
{
    // Options default to none. Tests pass designated initialisers such as {.selectionMark = true}
    // or {.deviceText = true}.
    return drawGrid(calendar, month, target, options);
}

// A grid with nothing but its lines, at (10, 20) mm, 140 x 84 mm.
void plainGrid()
{
    // The whole grid is rebuilt first, so settings left by an earlier test (week start, colours,
    // widths) do not carry over. Only the four text bands are hidden, so the border and the row
    // and column lines stay.
    currentGrid() = Fixture::placedGrid({10, 20, 140, 84});
    currentGrid().yearTitle.shown = false;
    currentGrid().dayNames.shown = false;
    currentGrid().dayNumbers.shown = false;
    currentGrid().moonPhases.shown = false;
}

void hideLines()
{
    // Two ways of giving no colour appear: the file value -1 and Colour::none(). Both must leave
    // the lines undrawn for the ink searches of the tests that call this.
    currentGrid().borderLine.colour = Colour::fromFile(-1);
    currentGrid().horizontalLines.colour = Colour::none();
    currentGrid().verticalLines.colour = Colour::fromFile(-1);
}

int toPx(double mm)
{
    // Truncates toward zero: 20.3 mm becomes int(239.76), which is pixel 239.
    return int(mm * Px);
}

bool isDark(QRgb pixel)
{
    // Anti-aliased edge pixels count as dark only past mid-grey.
    return qGray(pixel) < 128;
}
bool isRedInk(QRgb pixel)
{
    // White fails this test because its green is 255, so only reddish ink on the white page
    // counts.
    return qRed(pixel) > 150 && qGreen(pixel) < 150;
}
bool isBlueInk(QRgb pixel)
{
    // Blue must dominate both other channels, so neither red ink nor white nor grey matches.
    return qBlue(pixel) > 150 && qRed(pixel) < 150 && qGreen(pixel) < 150;
}

// Bounding box, in millimetres, of the pixels inside the area (mm) that match.
QRectF inkBounds(const QImage &image, const QRectF &area, bool (*matches)(QRgb))
{
    // The loops are half-open at the right and bottom. Each matching pixel is merged into the box
    // as a 1 x 1 rectangle.
    QRect box;
    for (int y = toPx(area.top()); y < toPx(area.bottom()); ++y)
        for (int x = toPx(area.left()); x < toPx(area.right()); ++x)
            if (matches(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    // With no match this returns a default QRectF, which is not valid. Callers use isValid() to
    // ask whether any ink is there at all.
    if (box.isEmpty())
        return {};
    // Pixel edges are turned back into millimetres. For example, a box starting at pixel 236 gives
    // a left edge of 236 / 11.81, about 19.98 mm.
    return QRectF(box.left() / Px, box.top() / Px, box.width() / Px, box.height() / Px);
}

// The bounding boxes (mm) of the lines of matching pixels inside the area, top to bottom: runs
// of pixel rows with ink, parted by rows without.
QList<QRectF> inkLines(const QImage &image, const QRectF &area, bool (*matches)(QRgb))
{
    // A row counts as inked as soon as one pixel in the area's width matches.
    const auto rowHasInk = [&](int y) {
        for (int x = toPx(area.left()); x < toPx(area.right()); ++x)
            if (matches(image.pixel(x, y)))
                return true;
        return false;
    };
    QList<QRectF> lines;
    // top < 0 means no run of inked rows is open.
    int top = -1;
    for (int y = toPx(area.top()); y <= toPx(area.bottom()); ++y) {
        // The loop goes one row past the area, and that row is forced to count as empty. This
        // closes a run that reaches the area's bottom edge, so it is still recorded.
        const bool ink = y < toPx(area.bottom()) && rowHasInk(y);
        if (ink && top < 0)
            top = y;
        // At the first empty row after a run, the run's rows are measured again with inkBounds to
        // get its left and right edges as well as its height.
        if (!ink && top >= 0) {
            // Half a pixel in, so that the rows' own edges are not lost to rounding.
            lines.append(inkBounds(
                image, QRectF(area.left(), (top + 0.5) / Px, area.width(), (y - top) / Px),
                matches));
            // The run is closed, so the next inked row starts a new line.
            top = -1;
        }
    }
    return lines;
}

// Centre (mm) of the dark pixels met along a vertical or horizontal run of pixels at `fixed`
// from `from` to `to` (mm), -1 when there are none: where a line crossing the run lies.
double darkCentre(const QImage &image, Qt::Orientation run, double fixed, double from, double to)
{
    double sum = 0;
    int count = 0;
    // Both ends are included, so a line lying exactly on from or to is still found.
    for (int i = toPx(from); i <= toPx(to); ++i) {
        const QRgb pixel
            = run == Qt::Vertical ? image.pixel(toPx(fixed), i) : image.pixel(i, toPx(fixed));
        if (isDark(pixel)) {
            // Each dark pixel counts at its centre. For example, dark pixels 236 and 237 average
            // to 237.0, which is 237 / 11.81, about 20.07 mm.
            sum += i + 0.5;
            ++count;
        }
    }
    // -1 lies far from every position the tests expect, so a missing line fails their tolerance
    // checks.
    return count ? sum / count / Px : -1;
}

// The scan runs down at x and gives the y of a horizontal line it crosses.
double darkRowAt(const QImage &image, double x, double y1, double y2)
{
    return darkCentre(image, Qt::Vertical, x, y1, y2);
}

// The scan runs across at y and gives the x of a vertical line it crosses.
double darkColumnAt(const QImage &image, double y, double x1, double x2)
{
    return darkCentre(image, Qt::Horizontal, y, x1, x2);
}

// Number of separate dark runs met going down at x from y1 to y2 (mm): the lines crossed.
int darkRunsDown(const QImage &image, double x, double y1, double y2)
{
    int runs = 0;
    bool inRun = false;
    for (int y = toPx(y1); y <= toPx(y2); ++y) {
        const bool dark = isDark(image.pixel(toPx(x), y));
        // Only a change from light to dark starts a run, so a thick line spanning several pixel
        // rows counts once.
        runs += dark && !inRun ? 1 : 0;
        inRun = dark;
    }
    return runs;
}

// Ink of a text printed alone in a font: what a cut text should look like.
QRectF inkOfText(const QString &text, const FontSpec &font)
{
    // The text is drawn on its own, well inside a red-on-white scratch page. Callers compare only
    // its width or height with ink found on a grid, never its position.
    ImageTarget scratch(150, 40, Dpi);
    scratch.setFont(font);
    scratch.setForeColor(Red);
    scratch.currentX = 5;
    scratch.currentY = 5;
    scratch.drawText(text);
    return inkBounds(scratch.image(), QRectF(0, 0, 150, 40), isRedInk);
}

QColor colourAt(const QImage &image, double x, double y)
{
    // Both coordinates are truncated by toPx, so the pixel read is the one containing the point.
    return QColor(image.pixel(toPx(x), toPx(y)));
}

// A 600 dpi page that counts as the printer.
class PrinterPage
{
public:
    // For 600 dpi the page is 170 x 120 mm, which is qRound(4015.7) x qRound(2834.6) = 4016 x 2835
    // pixels.
    explicit PrinterPage(double dpi = 600)
        : image(qRound(170 * dpi / 25.4), qRound(120 * dpi / 25.4), QImage::Format_RGB32)
    {
        // dpi / 0.0254 gives dots per metre, for example about 23622 for 600 dpi. With it the
        // image reports that resolution as its paint-device DPI.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        // Format_RGB32 images start uninitialised, so they are filled white before drawing, as the
        // ink searches expect.
        image.fill(Qt::white);
    }
    QImage image;
};

// A printer driver that reports no resolution.
class SilentPrinter : public DeviceTarget
{
public:
    // The second argument is the same printer flag the tests pass as printer elsewhere.
    explicit SilentPrinter(QPaintDevice *device)
        : DeviceTarget(device, true)
    {}
    // A resolution of 0 is what unknownPrinterResolutionAssumes300Dpi expects drawGrid to replace
    // with 300 dpi, with a warning.
    double dpiX() const override { return 0; }
};
} // namespace

class tst_DateGrid : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, since several tests need day and month names in languages 1 to
    // 6.
    void initTestCase() { initLanguages(); }
    // Qt calls init before every test function and before every data row, so each row starts from
    // the same grid.
    void init() { plainGrid(); }

    void defaultsOfANewCalendar()
    {
        // The clock is fixed at 4 May 2031, before October, so the new calendar's year is 2031
        // itself (see newCalendarYear).
        FixedClock clock(QDateTime(QDate(2031, 5, 4), QTime(9, 0)));
        // Only the grid of the new calendar is checked here.
        const DateGridObject grid = newCalendar({.stage = Stage::PaperChosen}).grid;
        QCOMPARE(grid.year, qint16(2031));
        QCOMPARE(grid.language, qint16(1));
        QCOMPARE(grid.fillColour, Colour::none());
        QCOMPARE(grid.borderLine, (LineStyle{2, LinePattern::Solid, QColor(Qt::black)}));
        QCOMPARE(grid.verticalLines, (LineStyle{1, LinePattern::Solid, QColor(Qt::black)}));
        QCOMPARE(grid.yearTitle.font, (FontSpec{"Arial", 32, true, false, false, false}));
        QCOMPARE(grid.yearTitle.position, qint16(5));
        QCOMPARE(grid.yearTitle.backColour, Colour::none());
        QCOMPARE(grid.dayNames.font.size, 12.0f);
        QCOMPARE(grid.dayNumbers.font.size, 28.0f);
        QCOMPARE(grid.holidays.font.italic, Flag(true));
        // Holidays default to file colour 0xFF0000. Later tests' comments call this value blue and
        // 0x0000FF red, and the holiday tests look for blue ink.
        QCOMPARE(grid.holidays.foreColour, Colour::fromFile(0xFF0000));
        QCOMPARE(grid.moonPhases.shown, Flag(true));
        QCOMPARE(grid.moonPhases.position, qint16(1));
        QCOMPARE(grid.moonPhases.foreColour, Colour());
    }

    void newCalendarYear_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("year");
        // January counts for the current year.
        QTest::addRow("January") << QDate(2026, 1, 1) << 2026;
        QTest::addRow("last day of September") << QDate(2026, 9, 30) << 2026;
        // From 1 October on, a new calendar is made for the following year: 30 September 2026
        // gives 2026, and 1 October 2026 gives 2027.
        QTest::addRow("first day of October") << QDate(2026, 10, 1) << 2027;
        QTest::addRow("December") << QDate(2026, 12, 31) << 2027;
    }
    void newCalendarYear()
    {
        QFETCH(QDate, today);
        QFETCH(int, year);
        FixedClock clock(QDateTime(today, QTime(0, 0)));
        QCOMPARE(newCalendar({.stage = Stage::PaperChosen}).grid.year, qint16(year));
    }

    void newCalendarTakesTheLocalesWeekStart_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Qt::DayOfWeek>("localeFirstDay");
        QTest::addColumn<WeekStart>("weekStart");
        QTest::addRow("United States") << "en_US" << Qt::Sunday << WeekStart::Sunday;
        QTest::addRow("Germany") << "de_DE" << Qt::Monday << WeekStart::Monday;
        QTest::addRow("Egypt") << "ar_EG" << Qt::Saturday << WeekStart::Saturday;
        // No grid starts on a Friday.
        QTest::addRow("Maldives") << "dv_MV" << Qt::Friday << WeekStart::Monday;
    }
    void newCalendarTakesTheLocalesWeekStart()
    {
        QFETCH(QString, locale);
        QFETCH(Qt::DayOfWeek, localeFirstDay);
        QFETCH(WeekStart, weekStart);
        // This guards the premise: if the platform's locale data disagreed, the row would test the
        // wrong week start.
        QCOMPARE(QLocale(locale).firstDayOfWeek(), localeFirstDay);
        const QLocale before;
        // The default locale is swapped only around newCalendar and then restored, so later tests
        // and rows see the one the run began with.
        QLocale::setDefault(QLocale(locale));
        currentGrid() = newCalendar({.stage = Stage::PaperChosen}).grid;
        QLocale::setDefault(before);
        // Only the week start varies. The three flags stay false and the last field stays 0 for
        // every locale.
        QCOMPARE(currentGrid().choices, (GridChoices{weekStart, false, false, false, 0}));
    }

    // Calendars made before the week start and the tidy grid existed: pages drawn at 96 dpi by
    // that code are kept under tests/data/engine; OMBREL_WRITE_GRID_PAGES=1 writes them anew.
    void drawsAsBeforeWithoutChoices_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("language");
        QTest::addColumn<float>("width");
        QTest::addRow("march2008") << QDate(2008, 3, 1) << 1 << 140.0f;
        QTest::addRow("february2021") << QDate(2021, 2, 1) << 5 << 140.0f;
        QTest::addRow("september2008-narrow") << QDate(2008, 9, 1) << 2 << 60.0f;
        QTest::addRow("december2027") << QDate(2027, 12, 1) << 1 << 140.0f;
    }
    void drawsAsBeforeWithoutChoices()
    {
        QFETCH(QDate, first);
        QFETCH(int, language);
        QFETCH(float, width);
        FixedClock clock(QDateTime(QDate(2031, 5, 4), QTime(9, 0)));
        // The area is read from plainGrid's grid, (10, 20) 140 x 84 mm, before the grid is
        // rebuilt.
        const QRectF area(currentGrid().left, currentGrid().top, currentGrid().width,
                          currentGrid().height);
        // Rebuilding undoes plainGrid's hidden bands, so these pages show what Fixture::placedGrid
        // shows by default, plus holidays.
        currentGrid() = Fixture::placedGrid(area);
        currentGrid().language = qint16(language);
        currentGrid().width = width;
        currentGrid().holidays.shown = true;
        layOut(first);
        // The reference pages were drawn at screen resolution, so this page must match their pixel
        // size.
        ImageTarget page(170, 120, ScreenDpi);
        draw(page);
        // Each data row has its own reference file, named after the row's tag, for example
        // grid96-march2008.png.
        const QString path = QStringLiteral(TEST_DATA_DIR "/engine/grid96-%1.png")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()));
        // With the variable set, the new page is saved first, so the comparison below passes
        // against what was just written.
        if (qEnvironmentVariableIntValue("OMBREL_WRITE_GRID_PAGES"))
            QVERIFY(page.image().save(path));
        const QImage before(path);
        QVERIFY2(!before.isNull(), qPrintable(path));
        // Both images are brought to one format because a PNG may load in a different one. The
        // check is then an exact pixel-for-pixel match.
        QCOMPARE(page.image().convertToFormat(QImage::Format_RGB32),
                 before.convertToFormat(QImage::Format_RGB32));
    }

    void layOutMonth_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<QPoint>("firstCell"); // (column, row)
        QTest::addColumn<QPoint>("lastCell");
        // 1 March 2008 is a Saturday: column 6 of week row 2 when weeks start on Monday. The 31st,
        // a Monday, lands at 3 + 4 weeks, in row 7, column 1.
        QTest::addRow("March 2008") << QDate(2008, 3, 1) << 31 << QPoint(6, 2) << QPoint(1, 7);
        QTest::addRow("February 2021") << QDate(2021, 2, 1) << 28 << QPoint(1, 2) << QPoint(7, 5);
        QTest::addRow("February 2000") << QDate(2000, 2, 1) << 29 << QPoint(2, 2) << QPoint(2, 6);
        QTest::addRow("February 2100") << QDate(2100, 2, 1) << 28 << QPoint(1, 2) << QPoint(7, 5);
        QTest::addRow("April 2030") << QDate(2030, 4, 1) << 30 << QPoint(1, 2) << QPoint(2, 6);
    }
    void layOutMonth()
    {
        QFETCH(QDate, first);
        QFETCH(int, lastDay);
        QFETCH(QPoint, firstCell);
        QFETCH(QPoint, lastCell);
        layOut(first);
        // The QPoint columns are stored as (column, row), so y() is the row argument of cell.
        QCOMPARE(month.cell(firstCell.y(), firstCell.x()).cellText, QStringLiteral("1"));
        QCOMPARE(month.cell(lastCell.y(), lastCell.x()).cellText, QString::number(lastDay));
        QStringList days;
        // Every non-empty week cell is collected in reading order. With the count equal to the
        // month's length and the last one being the last day, the days fill the rows without gaps.
        for (int row = 2; row <= 7; ++row)
            for (int column = 1; column <= 7; ++column)
                if (!month.cell(row, column).cellText.isEmpty())
                    days.append(month.cell(row, column).cellText);
        QCOMPARE(days.size(), lastDay);
        QCOMPARE(days.last(), QString::number(lastDay));
        // The default grid starts weeks on Monday, so the day names run from Monday in column 1 to
        // Sunday in column 7.
        QCOMPARE(month.cell(1, 1).cellText, QStringLiteral("Monday"));
        QCOMPARE(month.cell(1, 7).cellText, QStringLiteral("Sunday"));
        // The title here must equal the C locale's English month name and the year, for example
        // "March 2008".
        QCOMPARE(month.title,
                 QLocale::c().monthName(first.month()) + " " + QString::number(first.year()));
    }

    void weekStartTable_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<WeekStart>("weekStart");
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<QString>("firstDayName");
        // 1 January 2027 is a Friday. Monday first puts it in column 5, leaving 3 days in the
        // first row and 28 more, which makes 5 week rows. Sunday first puts it in column 6 and
        // Saturday first in column 7. Each of these needs 6 rows.
        QTest::addRow("January 2027, Monday")
            << QDate(2027, 1, 1) << WeekStart::Monday << 5 << 5 << "Monday";
        QTest::addRow("January 2027, Sunday")
            << QDate(2027, 1, 1) << WeekStart::Sunday << 6 << 6 << "Sunday";
        QTest::addRow("January 2027, Saturday")
            << QDate(2027, 1, 1) << WeekStart::Saturday << 7 << 6 << "Saturday";
        QTest::addRow("February 2028, Monday")
            << QDate(2028, 2, 1) << WeekStart::Monday << 2 << 5 << "Monday";
        QTest::addRow("February 2028, Sunday")
            << QDate(2028, 2, 1) << WeekStart::Sunday << 3 << 5 << "Sunday";
        QTest::addRow("February 2028, Saturday")
            << QDate(2028, 2, 1) << WeekStart::Saturday << 4 << 5 << "Saturday";
        // February 2027 starts on a Monday and has 28 days, so it fills exactly 4 rows from column
        // 1.
        QTest::addRow("February 2027, Monday")
            << QDate(2027, 2, 1) << WeekStart::Monday << 1 << 4 << "Monday";
        // A code no program wrote is drawn as Monday first.
        QTest::addRow("unknown code") << QDate(2027, 2, 1) << WeekStart(3) << 1 << 4 << "Monday";
    }
    void weekStartTable()
    {
        QFETCH(QDate, first);
        QFETCH(WeekStart, weekStart);
        QFETCH(int, firstColumn);
        QFETCH(int, weeks);
        QFETCH(QString, firstDayName);
        currentGrid().choices.weekStart = weekStart;
        layOut(first);
        // Row 2 is the first week row, where the 1st must sit in the expected column.
        QCOMPARE(month.cell(2, firstColumn).cellText, QStringLiteral("1"));
        QCOMPARE(month.cell(1, 1).cellText, firstDayName);
        QCOMPARE(month.weekCount, weeks);
        // Every day sits in the column of its weekday, under that day's name.
        int days = 0;
        for (int row = 2; row <= 7; ++row) {
            for (int column = 1; column <= 7; ++column) {
                const QString text = month.cell(row, column).cellText;
                if (text.isEmpty())
                    continue;
                ++days;
                QVERIFY(row - 1 <= weeks);
                // The weekday of a cell's day is worked out from its number. month.weekdays is
                // indexed by column and holds Qt's day numbers, 1 for Monday to 7 for Sunday.
                const int weekday = first.addDays(text.toInt() - 1).dayOfWeek();
                QCOMPARE(month.weekdays[column], weekday);
                // The column's header must be that weekday's name in language 1.
                QCOMPARE(month.cell(1, column).cellText, dayName(1, qint16(weekday)));
            }
        }
        QCOMPARE(days, first.daysInMonth());
    }

    void moonPhasesReachTheCells()
    {
        // In August 2008 the layout gives phase code 1 to the 1st and the 30th, and code 3 only to
        // the 16th.
        layOut(QDate(2008, 8, 1));
        int newMoons = 0;
        for (int row = 2; row <= 7; ++row)
            for (int column = 1; column <= 7; ++column) {
                const GridCell &cell = month.cell(row, column);
                // Code 1 is what this test counts as a new moon.
                if (cell.moonPhase == 1) {
                    ++newMoons;
                    QVERIFY(cell.cellText == "1" || cell.cellText == "30");
                }
                if (cell.moonPhase == 3)
                    QCOMPARE(cell.cellText, QStringLiteral("16"));
                // With the choices of this grid, no cell of the month is a holiday.
                QVERIFY(!cell.isHoliday);
            }
        QCOMPARE(newMoons, 2);
        // Laying out another month clears what was there.
        layOut(QDate(2021, 2, 1));
        QCOMPARE(month.cell(7, 1).cellText, QString());
        QCOMPARE(month.cell(7, 1).moonPhase, qint16(0));
    }

    // Two calendars laid out and drawn in turn in one process: each page is the one its month
    // gives when drawn alone.
    void twoCalendarsInTurn()
    {
        Calendar french;
        french.grid = Fixture::placedGrid({10, 20, 140, 84});
        french.grid.language = 2;
        french.grid.borderLine.colour = Colour(Red);
        // German starts as a copy of French, so the two differ only in language and line colours.
        Calendar german = french;
        german.grid.language = 5;
        german.grid.borderLine.colour = Colour::fromFile(0);
        german.grid.horizontalLines.colour = Colour::fromFile(0xFF0000); // blue
        const QDate march2008(2008, 3, 1);
        const QDate february2021(2021, 2, 1);
        // Each month is laid out and drawn alone on its own page. copy() keeps a deep copy of the
        // image after the page target is destroyed when the lambda returns.
        const auto alone = [](const Calendar &calendar, const QDate &first) {
            ImageTarget page(170, 120);
            drawGrid(calendar, ::layOutMonth(calendar, first), page);
            return page.image().copy();
        };
        const QImage frenchAlone = alone(french, march2008);
        const QImage germanAlone = alone(german, february2021);
        // The two pages must differ; otherwise the comparisons below would pass even if one
        // calendar's drawing leaked into the other's.
        QVERIFY(frenchAlone != germanAlone);

        const MonthLayout frenchMonth = ::layOutMonth(french, march2008);
        const MonthLayout germanMonth = ::layOutMonth(german, february2021);
        // Both months are laid out first, and then German is drawn before French, the opposite
        // order. A page depending on what was laid out or drawn last would then differ from its
        // drawing alone.
        ImageTarget germanPage(170, 120);
        drawGrid(german, germanMonth, germanPage);
        ImageTarget frenchPage(170, 120);
        drawGrid(french, frenchMonth, frenchPage);
        // Languages 2 and 5 give French and German month names in the titles.
        QCOMPARE(frenchMonth.title, QStringLiteral("Mars 2008"));
        QCOMPARE(germanMonth.title, QStringLiteral("Februar 2021"));
        QCOMPARE(germanPage.image(), germanAlone);
        QCOMPARE(frenchPage.image(), frenchAlone);
    }

    void titleInEveryLanguage_data()
    {
        QTest::addColumn<qint16>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("monday");
        QTest::addRow("English") << qint16(1) << "November 2007"
                                 << "Monday";
        QTest::addRow("French") << qint16(2) << "Novembre 2007"
                                << "Lundi";
        QTest::addRow("Spanish") << qint16(3) << "Noviembre 2007"
                                 << "Lunes";
        QTest::addRow("Italian") << qint16(4) << "Novembre 2007"
                                 << "Luned\u00ec";
        QTest::addRow("German") << qint16(5) << "November 2007"
                                << "Montag";
        QTest::addRow("Japanese") << qint16(6) << "J\u00fbichigatsu 2007"
                                  << "Getsuy\u00f4bi";
        // Language codes outside 1 to 6 give the text "{ERROR}" in place of month and day names.
        QTest::addRow("language 0") << qint16(0) << "{ERROR} 2007"
                                    << "{ERROR}";
        QTest::addRow("language 7") << qint16(7) << "{ERROR} 2007"
                                    << "{ERROR}";
    }
    void titleInEveryLanguage()
    {
        QFETCH(qint16, language);
        currentGrid().language = language;
        currentGrid().yearTitle.shown = true;
        currentGrid().dayNames.shown = true;
        layOut(QDate(2007, 11, 1));
        QTEST(month.title, "title");
        QTEST(month.cell(1, 1).cellText, "monday");
        // 1 November 2007 is a Thursday, so it is column 4 of the first week row.
        QCOMPARE(month.cell(2, 4).cellText, QStringLiteral("1")); // a Thursday
        ImageTarget page(170, 120, Dpi);
        draw(page);
        // The page must still carry dark ink inside the grid with every language code, including
        // the unknown ones.
        QVERIFY(inkBounds(page.image(), QRectF(10, 20, 140, 84), isDark).isValid());
    }

    void linesFallAtTheirMillimetres_data()
    {
        QTest::addColumn<bool>("titleShown");
        QTest::addColumn<bool>("namesShown");
        QTest::addRow("title and day names") << true << true;
        QTest::addRow("day names only") << false << true;
        QTest::addRow("weeks only") << false << false;
    }
    void linesFallAtTheirMillimetres()
    {
        QFETCH(bool, titleShown);
        QFETCH(bool, namesShown);
        currentGrid().yearTitle.shown = titleShown;
        currentGrid().dayNames.shown = namesShown;
        // Texts out of the way of the lines: tiny and centred.
        currentGrid().yearTitle.font.size = 6;
        currentGrid().dayNames.font.size = 6;
        layOut(QDate(2021, 2, 1));
        ImageTarget page(170, 120, Dpi);
        draw(page);
        const QImage &image = page.image();
        // There are always six week rows, plus one row for the title and one for the day names
        // when shown. With both shown, there are 8 rows of 10.5 mm; with weeks only, 6 rows of 14
        // mm.
        const int n = 6 + titleShown + namesShown;
        const double rowH = 84.0 / n;
        // About 0.085 mm: a line may be off by one device pixel.
        const double tolerance = 1 / Px;

        // Border: 2 device pixels wide at the edges of the rectangle.
        QVERIFY(qAbs(darkRowAt(image, 15, 18, 22) - 20) <= tolerance);
        QVERIFY(qAbs(darkRowAt(image, 15, 102, 106) - 104) <= tolerance);
        QVERIFY(qAbs(darkColumnAt(image, 60, 8, 12) - 10) <= tolerance);
        QVERIFY(qAbs(darkColumnAt(image, 60, 148, 152) - 150) <= tolerance);
        // Every inner row line, the empty weeks of February 2021 included.
        for (int j = 1; j < n; ++j) {
            const double y = 20 + j * rowH;
            // The scan runs at x = 10.5, just inside the left border and clear of any column line.
            // Each row line must fall at 20 + j x rowH mm.
            const double found = darkRowAt(image, 10.5, y - 1.5, y + 1.5);
            QVERIFY2(qAbs(found - y) <= tolerance,
                     qPrintable(QStringLiteral("row %1: %2 for %3").arg(j).arg(found).arg(y)));
        }
        // Column lines, from below the title (or from the top) to the bottom.
        const double y1 = titleShown ? 20 + rowH : 20;
        for (int j = 1; j <= 6; ++j) {
            // 140 mm over 7 columns gives inner lines at 30, 50, ..., 130 mm.
            const double x = 10 + j * 20.0;
            // The lines are measured at 103.5 mm, just above the bottom border, where every column
            // line runs.
            const double found = darkColumnAt(image, 103.5, x - 1.5, x + 1.5);
            QVERIFY2(qAbs(found - x) <= tolerance, qPrintable(QString::number(found)));
            // Ink is needed 0.3 mm below the lines' start. When the title is shown, there must be
            // none 0.5 mm above it, so column lines do not cross the title.
            QVERIFY(isDark(image.pixel(toPx(x), toPx(y1 + 0.3))));
            if (titleShown)
                QVERIFY(!isDark(image.pixel(toPx(x), toPx(y1 - 0.5))));
        }
        // Nothing outside the grid.
        QVERIFY(!inkBounds(image, QRectF(0, 0, 170, 19.5), isDark).isValid());
        QVERIFY(!inkBounds(image, QRectF(0, 104.5, 170, 15), isDark).isValid());
    }

    void bandsFillTheirRows()
    {
        hideLines();
        currentGrid().yearTitle.shown = true;
        currentGrid().dayNames.shown = true;
        currentGrid().yearTitle.backColour = Colour::fromFile(0x0000FF); // red
        currentGrid().dayNames.backColour = Colour::fromFile(0x00FF00);  // green
        currentGrid().dayNumbers.backColour
            = Colour::fromFile(0xFF0000); // blue, with the numbers hidden
        currentGrid().holidays.backColour = Colour::fromFile(0x00FFFF);
        currentGrid().moonPhases.shown = true;
        currentGrid().yearTitle.font.size = 6;
        currentGrid().dayNames.font.size = 6;
        layOut(QDate(2008, 3, 1));
        ImageTarget page(170, 120, Dpi);
        draw(page);
        const QImage &image = page.image();
        // Title, day names and six weeks make 8 rows of 10.5 mm.
        const double rowH = 84.0 / 8;
        // Each band is probed 0.3 mm inside its top-left and bottom-right corners, so the colour
        // must fill the whole row from border to border.
        QCOMPARE(colourAt(image, 11, 20.3), QColor(Qt::red));
        QCOMPARE(colourAt(image, 149, 20 + rowH - 0.3), QColor(Qt::red));
        QCOMPARE(colourAt(image, 11, 20 + rowH + 0.3), QColor(Qt::green));
        QCOMPARE(colourAt(image, 149, 20 + 2 * rowH - 0.3), QColor(Qt::green));
        QCOMPARE(colourAt(image, 11, 20 + 2 * rowH + 0.3), QColor(Qt::blue));
        QCOMPARE(colourAt(image, 149, 103.7), QColor(Qt::blue));
        // Just outside the grid on the left, right and below, the page must stay white: the bands
        // do not spill out.
        QCOMPARE(colourAt(image, 9.7, 60), QColor(Qt::white));
        QCOMPARE(colourAt(image, 150.3, 60), QColor(Qt::white));
        QCOMPARE(colourAt(image, 80, 104.3), QColor(Qt::white));
        // No moon marks with the day numbers hidden (new moon on Friday 7 March: row 3, col 5).
        QCOMPARE(colourAt(image, 10 + 4 * 20 + 2, 20 + 3 * rowH + 3), QColor(Qt::blue));
        // Hidden bands leave their colour off.
        currentGrid().dayNames.shown = false;
        page.clear();
        draw(page);
        // With the names hidden there are 7 rows of 12 mm, so 32.3 mm lies in the first week band,
        // which is blue.
        QCOMPARE(colourAt(page.image(), 11, 20 + 84.0 / 7 + 0.3), QColor(Qt::blue));
    }

    void borderFillCoversTheBands()
    {
        currentGrid().dayNumbers.backColour = Colour::fromFile(0xFF0000);
        // With a fill colour and a border, the fill shows at the grid's middle instead of the day
        // numbers' blue band.
        currentGrid().fillColour = Colour::fromFile(0x00FF00);
        currentGrid().horizontalLines.colour = Colour::none();
        currentGrid().verticalLines.colour = Colour::fromFile(-1);
        layOut(QDate(2008, 3, 1));
        ImageTarget page(170, 120, Dpi);
        draw(page);
        QCOMPARE(colourAt(page.image(), 80, 60), QColor(Qt::green));
        // Without a border there is no fill either.
        currentGrid().borderLine.colour = Colour::fromFile(-1);
        page.clear();
        draw(page);
        // The border of file colour -1 counts as no border, and the fill goes with it, so the
        // band's blue shows again.
        QCOMPARE(colourAt(page.image(), 80, 60), QColor(Qt::blue));
    }

    void selectionMark()
    {
        layOut(QDate(2008, 3, 1));
        const auto magentaAt = [](bool selectionMark) {
            ImageTarget page(170, 120, Dpi);
            draw(page, {.selectionMark = selectionMark});
            // The mark is 8 pixels wide, centred on the border.
            return colourAt(page.image(), 80, 20 - 3 / Px) == QColor(Qt::magenta);
        };
        // At (80, 20 - 3 px), three pixels above the border's centre, magenta shows only when the
        // selection mark is asked for.
        QVERIFY(magentaAt(true));
        QVERIFY(!magentaAt(false));
    }

    void textAnchors_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("headers"); // title and day names shown above the weeks
        QTest::addRow("top left") << 1 << false;
        QTest::addRow("centre") << 5 << false;
        QTest::addRow("bottom right") << 9 << false;
        QTest::addRow("top left under headers") << 1 << true;
        QTest::addRow("bottom right under headers") << 9 << true;
        QTest::addRow("top centre") << 2 << false;
        QTest::addRow("top right") << 3 << false;
        QTest::addRow("middle left") << 4 << false;
        QTest::addRow("middle right") << 6 << false;
        QTest::addRow("bottom left") << 7 << false;
        QTest::addRow("bottom centre") << 8 << false;
        QTest::addRow("no position") << 0 << false;
        QTest::addRow("position 10") << 10 << false;
    }
    void textAnchors()
    {
        QFETCH(int, position);
        QFETCH(bool, headers);
        hideLines();
        currentGrid().yearTitle.shown = headers;
        currentGrid().dayNames.shown = headers;
        // With headers there are 8 rows of 112 / 8 mm; without them, 6 rows of 84 / 6 mm. Either
        // way a row is 14 mm.
        currentGrid().height = headers ? 112 : 84; // rows of 14 mm either way
        currentGrid().dayNumbers.shown = true;
        currentGrid().dayNumbers.foreColour = Colour(Red);
        currentGrid().dayNumbers.position = qint16(position);
        layOut(QDate(2008, 3, 1));
        ImageTarget page(170, 140, Dpi);
        draw(page);
        // "20" is Thursday: row 4, column 4, the third week band.
        const QRectF cell(10 + 3 * 20.0, 20 + (headers ? 4 : 2) * 14.0, 20, 14);
        // Only red ink is searched, so the day numbers are found and nothing else.
        const QRectF ink = inkBounds(page.image(), cell, isRedInk);
        QVERIFY(ink.isValid());
        // The number must be as wide as "20" printed alone in the same font, so anchoring neither
        // cuts nor scales it.
        QVERIFY(qAbs(ink.width() - inkOfText("20", currentGrid().dayNumbers.font).width()) < 0.2);
        // The digits' ink sits inside their line: below the top by the ascent's spare room,
        // above the bottom by the descent.
        QFont font(QStringLiteral("Arial"));
        // These metrics describe the font the expectations below assume for the day numbers: Arial
        // 28 pt bold. They are taken at the page's 300 dpi and divided by Px to give millimetres.
        font.setPointSizeF(28);
        font.setBold(true);
        const QFontMetricsF metrics(font, &page.image());
        const double descent = metrics.descent() / Px;
        const double lineHeight = metrics.height() / Px;
        const double ascent = metrics.ascent() / Px;
        const double capHeight = metrics.capHeight() / Px;
        const auto explain = [&] {
            return qPrintable(QStringLiteral("ink %1,%2 %3x%4")
                                  .arg(ink.left())
                                  .arg(ink.top())
                                  .arg(ink.width())
                                  .arg(ink.height()));
        };
        // Any position outside 1 to 9 puts the text flush with the cell's top-left corner.
        const bool known = position >= 1 && position <= 9;
        // The position runs 1 to 9 in three rows of three: (position - 1) % 3 picks left, centre
        // or right. For example, 6 gives 5 % 3 = 2, which is right, 1 to 2 mm inside the cell's
        // right edge.
        switch (known ? (position - 1) % 3 : -1) {
        case -1:
            QVERIFY2(ink.left() >= cell.left() && ink.left() < cell.left() + 1, explain());
            break;
        case 0:
            QVERIFY2(ink.left() >= cell.left() + 1 && ink.left() < cell.left() + 2, explain());
            break;
        case 1:
            QVERIFY2(qAbs(ink.center().x() - cell.center().x()) < 0.4, explain());
            break;
        case 2:
            QVERIFY2(ink.right() <= cell.right() - 1 && ink.right() > cell.right() - 2, explain());
            break;
        }
        // (position - 1) / 3 picks top, middle or bottom. Unknown positions count as top, flush
        // with the cell.
        switch (known ? (position - 1) / 3 : 0) {
        case 0:
            // At the top, the ink starts within a third of a line below the cell's top, leaving
            // the room above the digits' cap height.
            QVERIFY2(ink.top() >= cell.top() && ink.top() < cell.top() + lineHeight / 3, explain());
            break;
        case 1:
            // The line is centred: digits stand on its baseline, a cap height tall.
            QVERIFY2(qAbs(ink.center().y()
                          - (cell.center().y() - lineHeight / 2 + ascent - capHeight / 2))
                         < 0.3,
                     explain());
            break;
        case 2:
            // At the bottom, the line stands 1 mm above the cell's foot, and the digits sit on its
            // baseline, a descent higher.
            QVERIFY2(qAbs(ink.bottom() - (cell.bottom() - 1 - descent)) < 0.4, explain());
            break;
        }
    }

    void moonMarks_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QPointF>("offset"); // centre from the cell's top-left corner, mm
        QTest::addRow("top left") << 1 << QPointF(2, 3);
        QTest::addRow("2 like 1") << 2 << QPointF(2, 3);
        QTest::addRow("top right") << 3 << QPointF(18, 3);
        QTest::addRow("bottom right") << 9 << QPointF(18, 11);
        QTest::addRow("bottom left") << 7 << QPointF(2, 11);
        QTest::addRow("other: the corner") << 5 << QPointF(0, 0);
    }
    void moonMarks()
    {
        QFETCH(int, position);
        QFETCH(QPointF, offset);
        hideLines();
        currentGrid().dayNumbers.shown = true;
        currentGrid().dayNumbers.foreColour = Colour(Red);
        currentGrid().dayNumbers.font.size = 12;
        currentGrid().moonPhases.shown = true;
        currentGrid().moonPhases.position = qint16(position);
        currentGrid().dayNumbers.backColour
            = Colour::fromFile(0xC0C0C0); // grey, so that a white disc shows
        layOut(QDate(2008, 3, 1));
        ImageTarget page(170, 120, Dpi);
        draw(page);
        const QImage &image = page.image();
        // New moon Friday 7th: row 3, column 5; full moon Friday 21st: row 5, column 5.
        const QPointF newMoon = QPointF(10 + 4 * 20.0, 20 + 14.0) + offset;
        // The full moon is two week rows further down, so its cell's top is at 20 + 3 x 14 = 62
        // mm. The new moon's cell has its top-left corner at (90, 34) mm.
        const QPointF fullMoon = QPointF(10 + 4 * 20.0, 20 + 3 * 14.0) + offset;
        // The new moon is a black disc: black at its centre and 0.7 mm out.
        QCOMPARE(colourAt(image, newMoon.x(), newMoon.y()), QColor(Qt::black));
        QCOMPARE(colourAt(image, newMoon.x() + 0.7, newMoon.y()), QColor(Qt::black));
        // At 1.3 mm out the grey band shows, so the disc's radius lies between 0.7 and 1.3 mm.
        QCOMPARE(colourAt(image, newMoon.x() + 1.3, newMoon.y()), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(colourAt(image, fullMoon.x(), fullMoon.y()), QColor(Qt::white));
        QCOMPARE(colourAt(image, fullMoon.x(), fullMoon.y() - 0.7), QColor(Qt::white));
        // The full moon is white inside. Its ring is the first dark ink to the right of centre,
        // expected about 0.95 mm away, the screen radius used in moonMarkSizeFollowsTheResolution.
        const double ring = darkColumnAt(image, fullMoon.y(), fullMoon.x(), fullMoon.x() + 1.5);
        QVERIFY2(qAbs(ring - fullMoon.x() - 0.95) < 0.15, qPrintable(QString::number(ring)));
        // A day without a phase has no mark.
        QCOMPARE(colourAt(image, 10 + 4 * 20.0 + offset.x(), 20 + 2 * 14.0 + offset.y()),
                 QColor(0xC0, 0xC0, 0xC0));
        // Hidden moon phases draw nothing.
        currentGrid().moonPhases.shown = false;
        page.clear();
        draw(page);
        QCOMPARE(colourAt(image, newMoon.x(), newMoon.y()), QColor(0xC0, 0xC0, 0xC0));
    }

    void titleTooWideLosesItsEnd()
    {
        hideLines();
        currentGrid().yearTitle.shown = true;
        currentGrid().yearTitle.foreColour = Colour(Red);
        currentGrid().language = 2;
        layOut(QDate(2008, 9, 1));
        QCOMPARE(month.title, QStringLiteral("Septembre 2008"));
        const FontSpec font = currentGrid().yearTitle.font;
        ImageTarget page(170, 120, Dpi);
        page.setFont(font);
        // Room for "Septembre 2" but not for one more digit.
        currentGrid().width = float(page.textWidth(QStringLiteral("Septembre 2")) + 1);
        // This check holds the premise: the grid is narrower than the title up to "20", so exactly
        // the rest of the title has to go.
        QVERIFY(currentGrid().width < page.textWidth(QStringLiteral("Septembre 20")));
        draw(page);
        // The strip from 15 to 35 mm holds the title row, and red picks out the title alone.
        const QRectF ink = inkBounds(page.image(), QRectF(0, 15, 170, 20), isRedInk);
        const QRectF expected = inkOfText(QStringLiteral("Septembre 2"), font);
        QVERIFY2(qAbs(ink.width() - expected.width()) < 0.2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(ink.width()).arg(expected.width())));
        // What remains of the title must stay within the grid's left and right edges.
        QVERIFY(ink.left() >= 10 && ink.right() <= 10 + currentGrid().width);

        // Not one character fits: no title at all.
        currentGrid().width = 2;
        page.clear();
        draw(page);
        QVERIFY(!inkBounds(page.image(), QRectF(0, 0, 170, 120), isRedInk).isValid());
    }

    // A calendar file may carry a grid of negative width: nothing fits, and nothing hangs.
    void titleOfANegativeWidthGrid()
    {
        hideLines();
        currentGrid().yearTitle.shown = true;
        currentGrid().yearTitle.foreColour = Colour(Red);
        currentGrid().width = -70;
        layOut(QDate(2008, 9, 1));
        ImageTarget page(170, 120, Dpi);
        draw(page);
        // No red ink may appear anywhere on the page, and drawing must return.
        QVERIFY(!inkBounds(page.image(), QRectF(0, 0, 170, 120), isRedInk).isValid());
    }

    void dayNameTooWideKeepsThreeLetters_data()
    {
        QTest::addColumn<float>("columnWidth");
        QTest::addColumn<QString>("expected");
        QTest::addRow("wide") << 30.0f << "Wednesday";
        // Narrower than "Wednesday", wide enough for every other day.
        QTest::addRow("narrow") << 22.0f << "Wed";
    }
    void dayNameTooWideKeepsThreeLetters()
    {
        QFETCH(float, columnWidth);
        QFETCH(QString, expected);
        hideLines();
        currentGrid().dayNames.shown = true;
        currentGrid().dayNames.foreColour = Colour(Red);
        // Seven columns of columnWidth each. A left edge of 5 mm keeps the widest grid, 5 + 210
        // mm, on the 230 mm page.
        currentGrid().width = 7 * columnWidth;
        currentGrid().left = 5;
        layOut(QDate(2008, 3, 1));
        ImageTarget page(230, 120, Dpi);
        page.setFont(currentGrid().dayNames.font);
        // Thursday fits in either width, so only Wednesday can be cut.
        QVERIFY(page.textWidth(QStringLiteral("Thursday")) < columnWidth);
        draw(page);
        // Column 3 holds Wednesday when weeks start on Monday. Day names and six weeks make 7 rows
        // of 12 mm.
        const QRectF cell(5 + 2 * columnWidth, 20, columnWidth, 84.0 / 7);
        const QRectF ink = inkBounds(page.image(), cell, isRedInk);
        const QRectF wanted = inkOfText(expected, currentGrid().dayNames.font);
        QVERIFY2(qAbs(ink.width() - wanted.width()) < 0.2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(ink.width()).arg(wanted.width())));
        // The cut name stays centred in its column.
        QVERIFY(qAbs(ink.center().x() - cell.center().x()) < 0.4);
    }

    void compactRows_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<WeekStart>("weekStart");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("lastWeek"); // the week row of the month's last day
        // February 2027 from Monday fills 4 rows. From Sunday, the 1st falls in column 2, so 5
        // rows are needed. January 2027 from Sunday needs 6. Without compactRows there are always
        // 6 rows, while the last day still sits in week 4.
        QTest::addRow("February 2027, Monday first")
            << QDate(2027, 2, 1) << WeekStart::Monday << true << 4 << 4;
        QTest::addRow("February 2027, Sunday first")
            << QDate(2027, 2, 1) << WeekStart::Sunday << true << 5 << 5;
        QTest::addRow("January 2027, Sunday first: six weeks")
            << QDate(2027, 1, 1) << WeekStart::Sunday << true << 6 << 6;
        QTest::addRow("February 2027, not compact")
            << QDate(2027, 2, 1) << WeekStart::Monday << false << 6 << 4;
    }
    void compactRows()
    {
        QFETCH(QDate, first);
        QFETCH(WeekStart, weekStart);
        QFETCH(bool, compact);
        QFETCH(int, rows);
        QFETCH(int, lastWeek);
        currentGrid().choices.weekStart = weekStart;
        currentGrid().choices.compactRows = compact;
        currentGrid().dayNumbers.shown = true;
        currentGrid().dayNumbers.font.size = 10;
        layOut(first);
        ImageTarget page(170, 120, Dpi);
        draw(page);
        const QImage &image = page.image();
        // Between two columns' numbers, down the grid from border to border.
        const double x = 10 + 20 * 0.5 - 6;
        // Between 21 and 103 mm the borders are left out, so only the inner row lines are counted:
        // one fewer than the rows.
        QCOMPARE(darkRunsDown(image, x, 21, 103), rows - 1);
        // The rows share the full 84 mm, for example 21 mm each for 4 rows. Each inner line must
        // lie within 0.2 mm of 20 + j x rowH.
        const double rowH = 84.0 / rows;
        for (int j = 1; j < rows; ++j)
            QVERIFY(
                qAbs(darkRowAt(image, x, 20 + j * rowH - 2, 20 + j * rowH + 2) - (20 + j * rowH))
                < 0.2);
        // The last day is drawn in its week's row.
        const QString last = QString::number(first.daysInMonth());
        bool found = false;
        for (int column = 1; column <= 7; ++column)
            found = found || month.cell(lastWeek + 1, column).cellText == last;
        QVERIFY(found);
        // Some dark ink, a day number, must be drawn in the first column of that week's row, 1 mm
        // clear of its edges.
        QVERIFY(!inkBounds(image, QRectF(11, 20 + (lastWeek - 1) * rowH + 1, 18, rowH - 2), isDark)
                     .isEmpty());
    }

    void weekendsInTheHolidaysStyle_data()
    {
        QTest::addColumn<WeekStart>("weekStart");
        QTest::addColumn<bool>("markWeekends");
        QTest::addColumn<QList<int>>("weekendColumns");
        // With Monday first, Saturday and Sunday are columns 6 and 7. With Sunday first they are
        // columns 7 and 1, and with Saturday first columns 1 and 2.
        QTest::addRow("Monday first") << WeekStart::Monday << true << QList<int>{6, 7};
        QTest::addRow("Sunday first") << WeekStart::Sunday << true << QList<int>{1, 7};
        QTest::addRow("Saturday first") << WeekStart::Saturday << true << QList<int>{1, 2};
        QTest::addRow("not marked") << WeekStart::Sunday << false << QList<int>{};
    }
    void weekendsInTheHolidaysStyle()
    {
        QFETCH(WeekStart, weekStart);
        QFETCH(bool, markWeekends);
        QFETCH(QList<int>, weekendColumns);
        hideLines();
        currentGrid().choices.weekStart = weekStart;
        currentGrid().choices.markWeekends = markWeekends;
        currentGrid().dayNumbers.shown = true;
        currentGrid().dayNumbers.foreColour = Colour(Red);
        currentGrid().dayNumbers.font.size = 12;
        currentGrid().holidays.shown = true;
        currentGrid().holidays.font.size = 12;
        // January 2027: its second week row is full.
        layOut(QDate(2027, 1, 1));
        ImageTarget page(170, 120, Dpi);
        draw(page);
        for (int column = 1; column <= 7; ++column) {
            // Row 3 is the second week row, which is full whatever the week start.
            const int day = month.cell(3, column).cellText.toInt();
            // Qt numbers Saturday 6 and Sunday 7, so >= Saturday means a weekend day.
            const bool weekend = QDate(2027, 1, day).dayOfWeek() >= Qt::Saturday;
            QCOMPARE(month.cell(3, column).isHoliday, weekend && markWeekends);
            QCOMPARE(weekendColumns.contains(column), weekend && markWeekends);
            // Week rows start at 20 mm and are 14 mm tall, since this grid has no title or names.
            // Row 3 is therefore the band from 34 to 48 mm.
            const QRectF cell(10 + (column - 1) * 20, 20 + 14, 20, 14);
            // Weekend numbers take the holidays style's default blue, and other days keep the day
            // numbers' red. Each cell must have one colour and not the other.
            QCOMPARE(inkBounds(page.image(), cell, isBlueInk).isValid(),
                     weekendColumns.contains(column));
            QCOMPARE(inkBounds(page.image(), cell, isRedInk).isValid(),
                     !weekendColumns.contains(column));
        }
    }

    // Public holidays of the grid's region, found in the page by the Holidays style's colour.
    void regionHolidaysInTheHolidaysStyle_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QList<int>>("holidays");
        QTest::addColumn<QList<int>>("workdays");
        // Each row lists days that must come out in the holidays' blue and nearby days that must
        // stay red, for the region code in the first column.
        QTest::addRow("England and Wales, Christmas 2027 moved")
            << 1 << QDate(2027, 12, 1) << QList<int>{25, 26, 27, 28} << QList<int>{24, 29};
        QTest::addRow("England and Wales, Easter 2027")
            << 1 << QDate(2027, 3, 1) << QList<int>{26, 29} << QList<int>{25, 27, 28};
        QTest::addRow("United States, Thanksgiving 2027")
            << 3 << QDate(2027, 11, 1) << QList<int>{11, 25} << QList<int>{24, 26};
        QTest::addRow("Japan, March 2027 substitute")
            << 9 << QDate(2027, 3, 1) << QList<int>{21, 22} << QList<int>{20, 23};
        QTest::addRow("Germany, Easter 2028")
            << 6 << QDate(2028, 4, 1) << QList<int>{14, 17} << QList<int>{13, 15, 16, 18};
        // Region 0 marks nothing: the Christmas days stay red.
        QTest::addRow("no region")
            << 0 << QDate(2027, 12, 1) << QList<int>{} << QList<int>{25, 26, 27, 28};
    }
    void regionHolidaysInTheHolidaysStyle()
    {
        QFETCH(int, region);
        QFETCH(QDate, first);
        QFETCH(QList<int>, holidays);
        QFETCH(QList<int>, workdays);
        hideLines();
        currentGrid().choices.holidayRegion = qint16(region);
        currentGrid().dayNumbers.shown = true;
        currentGrid().dayNumbers.foreColour = Colour(Red);
        currentGrid().dayNumbers.font.size = 12;
        currentGrid().holidays.shown = true;
        currentGrid().holidays.font.size = 12;
        layOut(first);
        ImageTarget page(170, 120, Dpi);
        draw(page);
        // Monday first: the day's cell from its weekday.
        const auto cellOf = [&first](int day) {
            // a counts days from the Monday that opens the first week. For example, December 2027
            // begins on a Wednesday (3), so the 25th gives a = 24 + 2 = 26: column 26 % 7 = 5 (x =
            // 110) and week 26 / 7 = 3 (y = 62).
            const int a = day - 1 + first.dayOfWeek() - 1;
            return QRectF(10 + (a % 7) * 20, 20 + (a / 7) * 14, 20, 14);
        };
        // A holiday's number is blue only, with no red ink in its cell.
        for (int day : holidays) {
            QVERIFY2(inkBounds(page.image(), cellOf(day), isBlueInk).isValid(),
                     qPrintable(QString::number(day)));
            QVERIFY(!inkBounds(page.image(), cellOf(day), isRedInk).isValid());
        }
        for (int day : workdays) {
            QVERIFY2(inkBounds(page.image(), cellOf(day), isRedInk).isValid(),
                     qPrintable(QString::number(day)));
            QVERIFY(!inkBounds(page.image(), cellOf(day), isBlueInk).isValid());
        }
    }

    // Names small at the cell's foot, or at its head under a day number standing at the foot.
    void holidayNamesInTheirDays_data()
    {
        QTest::addColumn<bool>("names");
        QTest::addColumn<bool>("holidaysShown");
        QTest::addColumn<int>("numberPosition");
        QTest::addRow("names at the foot") << true << true << 2;
        QTest::addRow("names at the head") << true << true << 8;
        QTest::addRow("names off") << false << true << 2;
        QTest::addRow("holidays hidden") << true << false << 2;
    }
    void holidayNamesInTheirDays()
    {
        QFETCH(bool, names);
        QFETCH(bool, holidaysShown);
        QFETCH(int, numberPosition);
        hideLines();
        currentGrid().choices.holidayRegion = 1;
        currentGrid().choices.holidayNames = names;
        currentGrid().dayNumbers.shown = true;
        currentGrid().dayNumbers.font.size = 12;
        currentGrid().dayNumbers.position = qint16(numberPosition);
        currentGrid().holidays.shown = holidaysShown;
        currentGrid().holidays.font.size = 12;
        currentGrid().holidays.position = qint16(numberPosition);
        currentGrid().holidays.foreColour = Colour(Red);
        layOut(QDate(2027, 12, 1));
        // The 28th falls at a = 27 + 2 = 29 in a Wednesday-first December: week row 6, column 2.
        // The layout gives it the longer, substitute-day name, and the 29th has none.
        QCOMPARE(month.cell(6, 2).holidayName, QStringLiteral("Boxing Day (substitute day)"));
        QCOMPARE(month.cell(6, 3).holidayName, QString());
        ImageTarget page(170, 120, Dpi);
        draw(page);
        // 28 December: row 6, column 2; the 29th beside it is no holiday. The name's half of
        // the cell is the one away from the number.
        const bool atFoot = numberPosition < 7;
        const auto nameArea = [atFoot](int column) {
            // Row 6 spans 76 to 90 mm. The name is looked for in its lower 6 mm from 84 mm, or in
            // its upper 6 mm from 76 mm.
            const double top = 20 + 4 * 14 + (atFoot ? 8 : 0);
            return QRectF(10 + (column - 1) * 20, top, 20, 6);
        };
        const QRectF name = inkBounds(page.image(), nameArea(2), isRedInk);
        QCOMPARE(name.isValid(), names && holidaysShown);
        QVERIFY(!inkBounds(page.image(), nameArea(3), isDark).isValid());
        if (!name.isValid())
            return;
        // Small (two lines of "Boxing Day (substitute day)"), wider than a number, within the
        // cell and 1 mm clear of its edges.
        QVERIFY2(name.height() > 3 && name.height() < 4.5 && name.width() > 8,
                 qPrintable(QStringLiteral("%1 x %2").arg(name.width()).arg(name.height())));
        // Column 2 spans 30 to 50 mm, and the name must keep 1 mm from each side.
        QVERIFY(name.left() >= 31 && name.right() <= 49);
        // At the foot the name ends at least 1 mm above the row's bottom at 90 mm. At the head it
        // starts at least 1 mm below 76 mm.
        QVERIFY(atFoot ? name.bottom() <= 20 + 5 * 14 - 1 : name.top() >= 20 + 4 * 14 + 1);
    }

    // A name in two lines stays clear of its day number, wherever the number stands, and the
    // names of a page share one size: December 2027, Christmas Day and Boxing Day on the 25th
    // and 26th and moved to the 27th and 28th, their names longer there.
    void holidayNamesClearOfNumbersInOneSize_data()
    {
        QTest::addColumn<int>("numberPosition");
        QTest::addColumn<float>("numberSize");
        QTest::addRow("number at the top") << 2 << 24.0f;
        QTest::addRow("number in the middle") << 5 << 20.0f;
        QTest::addRow("number at the foot") << 8 << 24.0f;
    }
    void holidayNamesClearOfNumbersInOneSize()
    {
        QFETCH(int, numberPosition);
        QFETCH(float, numberSize);
        hideLines();
        currentGrid().choices.holidayRegion = 1;
        currentGrid().dayNumbers.shown = true;
        currentGrid().holidays.shown = true;
        currentGrid().holidays.font.size = numberSize;
        currentGrid().holidays.position = qint16(numberPosition);
        currentGrid().holidays.foreColour = Colour(Red);
        layOut(QDate(2027, 12, 1));
        // The same month is drawn twice, without and then with holiday names, so the difference
        // between the two pages is the names.
        ImageTarget numbers(170, 120, Dpi);
        draw(numbers);
        // Names are switched on only after the first drawing, so the first page has the numbers
        // alone.
        currentGrid().choices.holidayNames = true;
        ImageTarget page(170, 120, Dpi);
        draw(page);
        // The names alone: what the page has that the numbers do not.
        QImage names = page.image();
        // Pixels equal on both pages are set to white. What remains is ink that only the names
        // added.
        for (int y = 0; y < names.height(); ++y)
            for (int x = 0; x < names.width(); ++x)
                if (names.pixel(x, y) == numbers.image().pixel(x, y))
                    names.setPixel(x, y, qRgb(255, 255, 255));
        // Monday first: the 25th and 26th close the fourth week, the 27th and 28th open the
        // fifth.
        const auto cellOf = [](int day) {
            // December 2027 begins on a Wednesday, so two leading days are added to find each
            // day's cell.
            const int a = day - 1 + 2;
            return QRectF(10 + (a % 7) * 20, 20 + (a / 7) * 14, 20, 14);
        };
        // For each day, the lines of name ink found by inkLines, top to bottom.
        QMap<int, QList<QRectF>> lines;
        for (int day = 25; day <= 28; ++day) {
            const QRectF number = inkBounds(numbers.image(), cellOf(day), isRedInk);
            const QRectF name = inkBounds(names, cellOf(day), isRedInk);
            QVERIFY2(number.isValid() && name.isValid(), qPrintable(QString::number(day)));
            // The name's ink box and the number's ink box must not touch anywhere in the cell.
            QVERIFY2(!name.intersects(number),
                     qPrintable(QStringLiteral("%1: name %2-%3 mm, number %4-%5 mm")
                                    .arg(day)
                                    .arg(name.top())
                                    .arg(name.bottom())
                                    .arg(number.top())
                                    .arg(number.bottom())));
            lines[day] = inkLines(names, cellOf(day), isRedInk);
        }
        QCOMPARE(lines[27].size(), 2); // "Christmas Day" over "(substitute day)"
        QCOMPARE(lines[28].size(), 2);
        // One size: "Christmas Day" and "Boxing Day" as wide alone as over "(substitute day)".
        for (const auto &[alone, first] : {std::pair{25, 27}, std::pair{26, 28}}) {
            // The first line of each moved name must be as wide, within two pixels, as the same
            // name standing alone. That shows one font size for every name on the page.
            QVERIFY2(qAbs(lines[alone].first().width() - lines[first].first().width()) < 2 / Px,
                     qPrintable(QStringLiteral("%1: %2 mm, %3: %4 mm")
                                    .arg(alone)
                                    .arg(lines[alone].first().width())
                                    .arg(first)
                                    .arg(lines[first].first().width())));
        }
    }

    void fittedDayNamesAreAllShort_data()
    {
        QTest::addColumn<bool>("fitTexts");
        QTest::addColumn<float>("columnWidth");
        QTest::addColumn<QString>("monday");
        // Without fitting, only "Wednesday" is cut at 22 mm, and Monday stays whole. With fitting,
        // every name is shortened to three letters. In 30 mm every name fits, so all stay whole.
        QTest::addRow("as before: only the long one cut") << false << 22.0f << "Monday";
        QTest::addRow("fitted: all short") << true << 22.0f << "Mon";
        QTest::addRow("fitted, wide enough: all whole") << true << 30.0f << "Monday";
    }
    void fittedDayNamesAreAllShort()
    {
        QFETCH(bool, fitTexts);
        QFETCH(float, columnWidth);
        QFETCH(QString, monday);
        hideLines();
        currentGrid().choices.fitTexts = fitTexts;
        currentGrid().dayNames.shown = true;
        currentGrid().dayNames.foreColour = Colour(Red);
        currentGrid().width = 7 * columnWidth;
        currentGrid().left = 5;
        layOut(QDate(2008, 3, 1));
        ImageTarget page(230, 120, Dpi);
        page.setFont(currentGrid().dayNames.font);
        // This checks the premise at 22 mm: Wednesday is too wide and Thursday fits.
        QVERIFY(page.textWidth(QStringLiteral("Wednesday")) > 22);
        QVERIFY(page.textWidth(QStringLiteral("Thursday")) < 22);
        draw(page);
        // Column 1, Monday, is measured and compared with the expected text printed alone.
        const QRectF cell(5, 20, columnWidth, 84.0 / 7);
        const QRectF ink = inkBounds(page.image(), cell, isRedInk);
        const QRectF wanted = inkOfText(monday, currentGrid().dayNames.font);
        QVERIFY2(qAbs(ink.width() - wanted.width()) < 0.2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(ink.width()).arg(wanted.width())));
    }

    // A fitted title is drawn smaller, in whole points, before anything is cut.
    void fittedTitleShrinksBeforeItIsCut()
    {
        hideLines();
        currentGrid().choices.fitTexts = true;
        currentGrid().yearTitle.shown = true;
        currentGrid().yearTitle.foreColour = Colour(Red);
        currentGrid().language = 2;
        layOut(QDate(2027, 9, 1));
        QCOMPARE(month.title, QStringLiteral("Septembre 2027"));
        FontSpec font = currentGrid().yearTitle.font;
        ImageTarget page(170, 120, Dpi);
        page.setFont(font);
        // The grid is as wide as "Septembre 2" plus 1 mm, too narrow for the whole title at 32 pt.
        currentGrid().width = float(page.textWidth(QStringLiteral("Septembre 2")) + 1);
        // The expected size is found by stepping the font down a whole point at a time until the
        // title fits.
        while (page.textWidth(month.title) > currentGrid().width) {
            font.size -= 1;
            page.setFont(font);
        }
        // The size found lies between the default and the smallest, so this case tests shrinking
        // and not cutting.
        QVERIFY(font.size < 32 && font.size > 6);
        draw(page);
        const QRectF ink = inkBounds(page.image(), QRectF(0, 15, 170, 20), isRedInk);
        const QRectF expected = inkOfText(month.title, font);
        QVERIFY2(qAbs(ink.width() - expected.width()) < 0.2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(ink.width()).arg(expected.width())));
        QVERIFY(ink.left() >= 10 && ink.right() <= 10 + currentGrid().width);

        // Too narrow even at the smallest size: cut, as the last resort.
        currentGrid().width = 12;
        page.clear();
        draw(page);
        // At 12 mm even 6 pt does not fit, so the title is cut. Its ink must stay inside the 12
        // mm.
        const QRectF cut = inkBounds(page.image(), QRectF(0, 15, 170, 20), isRedInk);
        QVERIFY(cut.isValid());
        QVERIFY(cut.right() <= 10 + 12);
        FontSpec smallest = font;
        smallest.size = 6;
        // The cut title's height matches 6 pt text, which shows it was shrunk to the smallest size
        // before being cut.
        QVERIFY(qAbs(cut.height() - inkOfText(month.title, smallest).height()) < 0.15);
    }

    // The new moon disc across its centre: twice the radius plus the pen, which is one device
    // pixel times the resolution factor.
    void moonMarkSizeFollowsTheResolution_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<bool>("large");
        QTest::addColumn<double>("radius"); // mm
        QTest::addColumn<QPointF>("inset"); // of the centre from the cell's top-left corner, mm
        const QPointF smallInset(2, 3);
        // On the screen the disc's radius is 0.95 mm, whatever the image's resolution.
        QTest::addRow("screen") << false << 300.0 << false << 0.95 << smallInset;
        // On a printer the radius scales by the resolution factor dpi / 96. At 300 dpi that is
        // 0.25 x 3.125, about 0.78 mm.
        QTest::addRow("300 dpi printer") << true << 300.0 << false << 0.25 * 300 / 96 << smallInset;
        // At 600 dpi the factor is 6.25, so the radius is 0.25 x 6.25, about 1.56 mm.
        QTest::addRow("600 dpi printer") << true << 600.0 << false << 0.25 * 6.25 << smallInset;
        // A quarter of the 14 mm row, wherever it is drawn.
        const QPointF largeInset(1.75 + 1, 1.75 + 1);
        QTest::addRow("large on the screen") << false << 300.0 << true << 1.75 << largeInset;
        QTest::addRow("large on a 600 dpi printer") << true << 600.0 << true << 1.75 << largeInset;
    }
    void moonMarkSizeFollowsTheResolution()
    {
        QFETCH(bool, printer);
        QFETCH(double, dpi);
        QFETCH(bool, large);
        QFETCH(double, radius);
        QFETCH(QPointF, inset);
        hideLines();
        currentGrid().dayNumbers.shown = true;
        currentGrid().dayNumbers.font.size = 12;
        currentGrid().moonPhases.shown = true;
        currentGrid().choices.largeMoon = large;
        layOut(QDate(2008, 3, 1));
        PrinterPage page(dpi);
        {
            DeviceTarget target(&page.image, printer);
            draw(target);
        }
        // New moon Friday 7th: row 3, column 5.
        const double px = dpi / 25.4;
        // The pen in millimetres: dpi / 96 device pixels on a printer, one pixel on the screen. At
        // 600 dpi that is 6.25 / 23.62, about 0.26 mm.
        const double pen = (printer ? dpi / 96 : 1) / px;
        // One row of pixels through the disc's centre, at the inset below the top of the new
        // moon's cell (34 mm).
        const int y = int((20 + 14 + inset.y()) * px);
        double across = 0;
        double inkAt = 0;
        for (int x = int((10 + 4 * 20.0) * px); x <= int((10 + 4 * 20.0 + 5) * px); ++x) {
            // Each pixel counts by its darkness, so anti-aliased edges add their share and the sum
            // is a width in pixels.
            const double ink = (255 - qGray(page.image.pixel(x, y))) / 255.0;
            across += ink;
            inkAt += ink * (x + 0.5);
        }
        // The ink-weighted mean position, measured from the cell's left edge at 90 mm.
        const double centre = inkAt / across / px - (10 + 4 * 20.0);
        across /= px;
        // For example, on a 600 dpi printer the ink across the disc should be 2 x 1.5625 + 0.26,
        // about 3.39 mm.
        QVERIFY2(qAbs(across - (2 * radius + pen)) < 0.1,
                 qPrintable(QStringLiteral("%1 mm for %2").arg(across).arg(2 * radius + pen)));
        QVERIFY2(qAbs(centre - inset.x()) < 0.1, qPrintable(QString::number(centre)));
    }

    void printerPensScaleWithResolution()
    {
        PrinterPage printer;
        currentGrid().verticalLines.pattern = LinePattern::Dot;
        currentGrid().horizontalLines.colour = Colour::none();
        layOut(QDate(2008, 3, 1));
        {
            DeviceTarget target(&printer.image, true);
            // For this 600 dpi printer page the factor is 600 / 96 = 6.25.
            QCOMPARE(draw(target).resolutionFactor, 6.25);
        }
        const double px = 600 / 25.4;
        // The solid border of width 2: 12.5 device pixels across the left edge.
        double border = 0;
        // The scan runs across the left border at x = 10, from 8 to 12 mm, at y = 60. Width 2
        // times the factor gives 12.5 device pixels of ink.
        for (int x = int(8 * px); x <= int(12 * px); ++x)
            border += (255 - qGray(printer.image.pixel(x, int(60 * px)))) / 255.0;
        QVERIFY2(qAbs(border - 12.5) < 0.6, qPrintable(QString::number(border)));
        // The dotted line stays one device pixel wide.
        double widest = 0;
        // The scan runs across the column line at x = 30 mm, over 2 mm of rows, keeping the
        // widest. A dotted line leaves some rows empty.
        for (int y = int(50 * px); y < int(52 * px); ++y) {
            double across = 0;
            for (int x = int(28 * px); x <= int(32 * px); ++x)
                across += (255 - qGray(printer.image.pixel(x, y))) / 255.0;
            widest = qMax(widest, across);
        }
        // About one pixel: the dotted line's width is not scaled by the factor.
        QVERIFY2(widest > 0.5 && widest < 1.5, qPrintable(QString::number(widest)));

        // On the screen the factor is back to 1.
        ImageTarget screen(170, 120);
        QCOMPARE(draw(screen).resolutionFactor, 1.0);
    }

    void unknownPrinterResolutionAssumes300Dpi()
    {
        PrinterPage printer(300);
        layOut(QDate(2008, 3, 1));
        SilentPrinter target(&printer.image);
        // The drawing reports its messages in its outcome and does not show them.
        const GridDrawing drawing = draw(target);
        QStringList texts;
        for (const MessageRequest &message : drawing.outcome.messages())
            texts.append(message.text);
        QCOMPARE(texts,
                 QStringList{"Unable to determine printer resolution, will assume 300dpi..."});
        QCOMPARE(drawing.outcome.messages().first().icon, MessageIcon::Warning);
        // With 300 dpi assumed, the factor is 300 / 96 = 3.125.
        QCOMPARE(drawing.resolutionFactor, 300 / 96.0);
    }

    void deviceLevelTextMatchesTheTargetsOwn_data()
    {
        QTest::addColumn<int>("position");
        QTest::addRow("top left") << 1;
        QTest::addRow("centre") << 5;
        QTest::addRow("bottom right") << 9;
    }
    void deviceLevelTextMatchesTheTargetsOwn()
    {
        QFETCH(int, position);
        hideLines();
        currentGrid().yearTitle.shown = true;
        currentGrid().yearTitle.foreColour = Colour(Red);
        currentGrid().yearTitle.position = qint16(position);
        layOut(QDate(2008, 3, 1));
        QRectF inks[2];
        // Mode 0 draws text the target's own way and mode 1 draws it at device level. Each result
        // is stored at inks[mode].
        for (qint16 gdiMode : {0, 1}) {
            PrinterPage printer;
            {
                DeviceTarget target(&printer.image, true);
                draw(target, {.deviceText = gdiMode == 1});
            }
            const double px = 600 / 25.4;
            QRect box;
            // The title row spans 20 to 32 mm here: title and weeks make 7 rows of 12 mm.
            for (int y = int(20 * px); y < int(32 * px); ++y)
                for (int x = int(10 * px); x < int(150 * px); ++x)
                    if (isRedInk(printer.image.pixel(x, y)))
                        box |= QRect(x, y, 1, 1);
            QVERIFY(!box.isEmpty());
            inks[gdiMode]
                = QRectF(box.left() / px, box.top() / px, box.width() / px, box.height() / px);
        }
        // Same size and place to within a fraction of a millimetre.
        QVERIFY2(qAbs(inks[0].left() - inks[1].left()) < 0.3
                     && qAbs(inks[0].top() - inks[1].top()) < 0.3
                     && qAbs(inks[0].width() - inks[1].width()) < 0.5
                     && qAbs(inks[0].height() - inks[1].height()) < 0.3,
                 qPrintable(QStringLiteral("%1,%2 %3x%4 vs %5,%6 %7x%8")
                                .arg(inks[0].left())
                                .arg(inks[0].top())
                                .arg(inks[0].width())
                                .arg(inks[0].height())
                                .arg(inks[1].left())
                                .arg(inks[1].top())
                                .arg(inks[1].width())
                                .arg(inks[1].height())));
    }

    // Underline on both text paths; strike-through only on the device-level one.
    void textLines_data()
    {
        QTest::addColumn<int>("gdiMode");
        QTest::addColumn<bool>("strikethru");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<bool>("lineThrough"); // one row of ink across the whole text
        QTest::addRow("own text, plain") << 0 << false << false << false;
        QTest::addRow("own text, no strike-through") << 0 << true << false << false;
        QTest::addRow("own text, underlined") << 0 << false << true << true;
        QTest::addRow("device text, plain") << 1 << false << false << false;
        QTest::addRow("device text, struck through") << 1 << true << false << true;
        QTest::addRow("device text, underlined") << 1 << false << true << true;
    }
    void textLines()
    {
        QFETCH(int, gdiMode);
        QFETCH(bool, strikethru);
        QFETCH(bool, underline);
        hideLines();
        currentGrid().yearTitle.shown = true;
        currentGrid().yearTitle.foreColour = Colour(Red);
        currentGrid().yearTitle.font.strikethru = strikethru;
        currentGrid().yearTitle.font.underline = underline;
        layOut(QDate(2008, 3, 1));
        PrinterPage printer(Dpi);
        {
            DeviceTarget target(&printer.image, true);
            draw(target, {.deviceText = gdiMode == 1});
        }
        // Only the title's row (84 / 7 = 12 mm) is searched, and only for red ink.
        const QRectF ink = inkBounds(printer.image, QRectF(10, 20, 140, 84.0 / 7), isRedInk);
        QVERIFY(ink.isValid());
        int longest = 0;
        // Finds the longest unbroken run of red pixels along any pixel row of the title's ink.
        for (int y = toPx(ink.top()); y < toPx(ink.bottom()); ++y) {
            int run = 0;
            for (int x = toPx(ink.left()); x <= toPx(ink.right()); ++x) {
                run = isRedInk(printer.image.pixel(x, y)) ? run + 1 : 0;
                longest = qMax(longest, run);
            }
        }
        // A run over 90% of the ink's width can only be a line drawn through or under the whole
        // text. Separate letters leave gaps.
        QTEST(longest > 0.9 * ink.width() * Px, "lineThrough");
    }

    // A real print device: a PDF page at 600 dpi whose printable area starts 5 mm in.
    void printsOnAPdfWriter()
    {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        // The test fails, rather than skips, when pdftoppm cannot be found.
        QVERIFY2(!pdftoppm.isEmpty(), "pdftoppm (poppler-utils) is needed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        currentGrid().yearTitle.shown = true;
        currentGrid().yearTitle.foreColour = Colour(Red);
        layOut(QDate(2008, 3, 1));
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QSizeF(170, 120), QPageSize::Millimeter));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(600);
            // The offset is 5 mm in device pixels, 5 x 600 / 25.4, about 118.1. Everything is
            // drawn shifted by it.
            DeviceTarget target(&writer, true, QPointF(5 * 600 / 25.4, 5 * 600 / 25.4));
            QCOMPARE(target.dpiX(), 600.0);
            QCOMPARE(draw(target, {.deviceText = true}).resolutionFactor, 6.25);
        }
        QProcess render;
        // Rendered at 300 dpi, the same as Dpi, so the pixel helpers' mm conversions apply to the
        // rendered page.
        render.start(pdftoppm, {"-r", "300", "-png", "-singlefile", pdf, dir.filePath("page")});
        // Waits up to 30 seconds for the render.
        QVERIFY(render.waitForFinished(30000));
        QImage image(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!image.isNull());
        // The border of width 2 at 600 dpi: 12.5 device pixels, about 6 at 300 dpi.
        QVERIFY(qAbs(darkColumnAt(image, 60, 13, 17) - 15) <= 1 / Px);
        QVERIFY(qAbs(darkRowAt(image, 80, 23, 27) - 25) <= 1 / Px);
        // Half way between the page edge and the shifted border, at 12 mm, the page is blank: the
        // grid really moved 5 mm in.
        QVERIFY(!isDark(image.pixel(toPx(12), toPx(60))));
        const QRectF title = inkBounds(image, QRectF(15, 25, 140, 84.0 / 8), isRedInk);
        QVERIFY(title.isValid());
        // The title is centred in the shifted grid, at 15 + 140 / 2 = 85 mm.
        QVERIFY(qAbs(title.center().x() - 85) < 1);
    }

    void smallestSize()
    {
        layOut(QDate(2008, 3, 1));
        ImageTarget page(170, 120);
        GridDrawing drawing = draw(page);
        // With no text band shown, the smallest grid is 5 mm wide and -15 mm high.
        QCOMPARE(drawing.minWidth, 5.0f);
        QCOMPARE(drawing.minHeight, -15.0f);

        currentGrid().yearTitle.shown = true;
        drawing = draw(page);
        ImageTarget scratch(170, 120);
        scratch.setFont(currentGrid().yearTitle.font);
        // Showing the title adds its text's width and height to those figures.
        QVERIFY(qAbs(drawing.minWidth - (scratch.textWidth("March 2008") + 5)) < 0.01);
        QVERIFY(qAbs(drawing.minHeight - (scratch.textHeight("March 2008") - 15)) < 0.01);
    }

    // With every band shown the height adds the width of a day name and, after each week, of
    // one cell's text (the 13th, row 4 column 4, while holidays are shown; else "Monday"), in
    // the font last drawn; the width is the widest week's texts side by side.
    void smallestSizeWithEveryBand_data()
    {
        QTest::addColumn<bool>("holidaysShown");
        QTest::addColumn<QString>("measured");
        QTest::addRow("holidays shown") << true << "13";
        QTest::addRow("holidays hidden") << false << "Monday";
    }
    void smallestSizeWithEveryBand()
    {
        QFETCH(bool, holidaysShown);
        QFETCH(QString, measured);
        currentGrid().yearTitle.shown = true;
        currentGrid().dayNames.shown = true;
        currentGrid().dayNumbers.shown = true;
        currentGrid().holidays.shown = holidaysShown;
        layOut(QDate(2008, 3, 1));
        ImageTarget page(170, 120);
        const GridDrawing drawing = draw(page);

        ImageTarget scratch(170, 120);
        scratch.setFont(currentGrid().yearTitle.font);
        const double titleHeight = scratch.textHeight("March 2008");
        const double titleWidth = scratch.textWidth("March 2008");
        scratch.setFont(currentGrid().dayNames.font);
        const double dayName = scratch.textWidth("Monday");
        scratch.setFont(currentGrid().dayNumbers.font);
        double widestWeek = 0;
        // March 2008 from Monday: the 1st and 2nd fill the first row, and later rows start on the
        // 3rd, 10th, 17th, 24th and 31st.
        for (int first : {1, 3, 10, 17, 24, 31}) { // the first day of each week row
            double week = 0;
            // The first row ends before the 3rd, and other rows after seven days or at the 31st.
            for (int day = first; day <= 31 && day < (first == 1 ? 3 : first + 7); ++day)
                week += scratch.textWidth(QString::number(day));
            widestWeek = qMax(widestWeek, week);
        }
        // The height is the title's height, plus a day name's width, plus six times the measured
        // text's width, minus 15, all in the day numbers' font for the measured text.
        const double height = titleHeight + dayName + 6 * scratch.textWidth(measured) - 15;
        QVERIFY2(qAbs(drawing.minHeight - height) < 0.01,
                 qPrintable(QStringLiteral("%1 vs %2").arg(drawing.minHeight).arg(height)));
        // The width is the wider of the title and the widest week, plus 5 mm.
        QVERIFY(qAbs(drawing.minWidth - (qMax(titleWidth, widestWeek) + 5)) < 0.01);
    }
};

// Creates the application Qt needs for drawing and fonts, then runs every test slot.
QTEST_MAIN(tst_DateGrid)
#include "tst_DateGrid.moc"

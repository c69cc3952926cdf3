/*
 * Tests the grid style dialog against a calendar document. Each test builds a GridDialog fixture,
 * may edit the stored grid through document.edit() before openDialog(), then drives the dialog's
 * controls and checks both the stored record and the recorded redraws. openDialog connects the
 * document's changed signal before prepare() runs, so any record change made while the dialog is
 * being prepared is also captured as a Redraw. Each Redraw lays the month out again and checks the
 * drawn image for the selection mark. Per-line controls are found by object name with a suffix 0,
 * 1 or 2 for the border, horizontal and vertical lines, the same index lineOf uses.
 */
#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/languages.h"
#include "platform/helptopics.h"
#include "platform/support.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "tests/support/gridfixture.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenvironment.h"
#include "wizard/gridstyledialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {
const Colour Black = QColor(Qt::black);
// The fixed clock time; every month layout below is made for 1 March of this year, which is why a
// German title reads "März 2026".
const QDateTime March(QDate(2026, 3, 14), QTime(12, 0));

// What the designer drew at one redraw: the lines and language stored then, the month title laid
// out, and whether the grid carried its selection mark.
struct Redraw {
    // The grid record as it stood when the redraw ran, so later edits in the same test can be told
    // apart from it.
    DateGridObject grid;
    QString title;
    // The result of GridDialog::drawsSelectionMark at that redraw, which is false whenever the
    // dialog window was visible then.
    bool marked;
};

// true when the grid of the calendar, drawn with the options, shows the magenta mark.
bool drawsSelectionMark(const Calendar &calendar, const MonthLayout &month, GridOptions options)
{
    // The page only has to be large enough to hold the grid the fixture places.
    ImageTarget page(180, 140);
    drawGrid(calendar, month, page, options);
    // Converting to RGB32 makes pixel() return opaque 0xFFRRGGBB values, so the exact comparison
    // with qRgb, whose alpha is also 0xFF, does not depend on the target's own image format.
    const QImage image = page.image().convertToFormat(QImage::Format_RGB32);
    // Every pixel is scanned and the first exact magenta match returns true; a near-magenta pixel,
    // such as an antialiased edge, does not count.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(255, 0, 255))
                return true;
        }
    }
    // Reached when no pixel matches, including when nothing at all was drawn.
    return false;
}

// The grid style dialog as the designer opens it on a placed grid of a new calendar in
// March 2026, laid out in English; colour dialogs answer from a script. Every change redraws as
// the designer does: the month laid out in the grid's language, the selected grid without its
// mark while the dialog shows.
struct GridDialog {
    // The clock is set in the initialiser list, so the fixed time is already in force before the
    // languages, the calendar and the month layout are set up in the body.
    GridDialog()
        : clock(March)
    {
        // Languages must be ready before layOutMonth, which lays the month out in the grid's
        // language.
        initLanguages();
        Calendar calendar;
        calendar.header.folderName = QStringLiteral("GRID");
        // The only grid the dialog edits; every test changes its lines or choices through line()
        // or document.edit().
        calendar.grid = Fixture::placedGrid({10, 10, 150, 110});
        // This happens before openDialog connects to changed, so setting up the calendar never
        // shows up as a redraw.
        document.setCalendar(calendar);
        // Creates the folder calendarFolderPath gives for GRID, so the calendar's folder exists
        // before any test runs.
        QDir().mkpath(calendarFolderPath(QStringLiteral("GRID")));
        // The month is laid out once here, so drawsSelectionMark can be asked before the dialog
        // has ever been opened.
        month = layOutMonth(document.calendar(), QDate(2026, 3, 1));
    }
    bool drawsSelectionMark() const
    {
        // The mark is asked for only while the window is hidden. For example, it is false during
        // every redraw caused by a control and true after Continue or the close box has hidden the
        // dialog.
        return ::drawsSelectionMark(document.calendar(), month,
                                    {.selectionMark = !window.isVisible()});
    }
    // Prepares and shows the dialog, as the designer's "Set date grid style" does; the
    // designer redraws on every change from then on.
    void openDialog()
    {
        // The window is the connection's context, so the connection ends when the dialog is
        // destroyed. Every call adds a further connection, so after a second openDialog each
        // change would be recorded twice.
        QObject::connect(&document, &CalendarDocument::changed, &window, [this] {
            month = layOutMonth(document.calendar(), QDate(2026, 3, 1));
            // The entry is appended after the month has been laid out again, so its title already
            // reflects a newly chosen language or week start.
            redraws.append({document.calendar().grid, month.title, drawsSelectionMark()});
        });
        // prepare fills the controls from the stored record and may also change the record, for
        // example making a wide dashed line solid. Any such change emits changed and is recorded,
        // because the connection above already exists.
        window.prepare();
        window.show();
    }
    // A template so the same selection serves both the editable record and the const stored one.
    template<typename Grid> static auto &lineOf(Grid &grid, int k)
    {
        // k is 0 for the border and 1 for horizontal lines; any other value, 2 included, selects
        // the vertical lines.
        return k == 0 ? grid.borderLine : k == 1 ? grid.horizontalLines : grid.verticalLines;
    }
    // The stored style, to set up before the dialog shows it.
    LineStyle &line(int k) { return lineOf(document.edit()->grid, k); }
    // The style as stored now.
    const LineStyle &stored(int k) const { return lineOf(document.calendar().grid, k); }
    // Q_ASSERT stops only debug builds on a missing name; elsewhere a null pointer is returned and
    // the caller dereferences it.
    template<typename Control> Control *find(const QString &name)
    {
        Control *control = window.findChild<Control *>(name);
        Q_ASSERT(control);
        return control;
    }
    // Each per-line control name ends in its line index, so hide(1) finds "chkObjHide1".
    QCheckBox *hide(int k) { return find<QCheckBox>(QStringLiteral("chkObjHide%1").arg(k)); }
    QLabel *sample(int k) { return find<QLabel>(QStringLiteral("lblObjColExa%1").arg(k)); }
    QComboBox *width(int k) { return find<QComboBox>(QStringLiteral("selObjWidth%1").arg(k)); }
    QComboBox *pattern(int k) { return find<QComboBox>(QStringLiteral("selObjPattern%1").arg(k)); }
    QComboBox *language() { return find<QComboBox>(QStringLiteral("selLang")); }
    // Chooses an entry of a list as the user does.
    static void choose(QComboBox *list, int index)
    {
        // setCurrentIndex alone emits currentIndexChanged but not activated. Emitting activated as
        // well reaches whatever the dialog connects to a user's choice.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // Members are built in declaration order, so the temporary home, fixed clock and scripted
    // dialogs exist before the document, and the dialog, built last from the document, is
    // destroyed first.
    TemporaryHome home;
    FixedClock clock;
    ScriptedDialogs dialogs;
    // Filled only by the handler openDialog connects; tests clear it when they want to count from
    // a later point.
    QList<Redraw> redraws;
    MonthLayout month;
    CalendarDocument document;
    GridStyleDialog window{document};
};

// Returns the entry texts in list order, so comparisons check both the entries and their order.
QStringList items(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}
} // namespace

// QtTest runs each private slot as a test, feeding the rows of a slot ending in _data to the slot
// of the same name.
class tst_GridStyleDialog : public QObject
{
    Q_OBJECT

private slots:
    void controlsCarryTheirTexts();
    void prepareShowsTheLine_data();
    void prepareShowsTheLine();
    void samplesShowTheColours();
    void hidingAndShowingALine_data();
    void hidingAndShowingALine();
    void lineColour_data();
    void lineColour();
    void widthAndPatternChoices_data();
    void widthAndPatternChoices();
    void languageShownAndChosen_data();
    void languageShownAndChosen();
    void weekStartShownAndChosen_data();
    void weekStartShownAndChosen();
    void layoutChecksStoreTheirChoices_data();
    void layoutChecksStoreTheirChoices();
    void holidayRegionShownAndChosen_data();
    void holidayRegionShownAndChosen();
    void moonSizeShownAndChosen_data();
    void moonSizeShownAndChosen();
    void selectionMarkIsLeftOffWhileShowing();
    void help();
};

void tst_GridStyleDialog::controlsCarryTheirTexts()
{
    // A fresh fixture grid with default lines, languages and choices.
    GridDialog d;
    d.openDialog();
    QCOMPARE(d.window.windowTitle(), QStringLiteral("Set date grid options"));
    const QStringList frames{"Grid border", "Horizontal grid lines", "Vertical grid lines"};
    const QStringList patterns{"Solid", "Dot-Dot-Dot", "Dash-Dash-Dash", "Dash-Dot-Dash",
                               "Dash-Dot-Dot-Dash"};
    // k runs over the border, horizontal-line and vertical-line frames in that order, matching the
    // frames list.
    for (int k = 0; k < 3; ++k) {
        const QString n = QString::number(k);
        QCOMPARE(d.find<QGroupBox>("frmObj" + n)->title(), frames[k]);
        QCOMPARE(d.hide(k)->text(), QStringLiteral("Do not display"));
        QCOMPARE(d.find<QLabel>("lblObjColour" + n)->text(), QStringLiteral("Colour"));
        QCOMPARE(d.find<QPushButton>("btnObjCol" + n)->text(), QStringLiteral("Change..."));
        QCOMPARE(d.find<QLabel>("lblObjWidth" + n)->text(), QStringLiteral("Width"));
        QCOMPARE(d.find<QLabel>("lblObjPattern" + n)->text(), QStringLiteral("Pattern"));
        QCOMPARE(items(d.width(k)),
                 QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        QCOMPARE(items(d.pattern(k)), patterns);
        // Width and pattern lie within their line's frame and the dialog, where a person sees
        // them and Tab takes them.
        auto *frame = d.find<QGroupBox>("frmObj" + n);
        for (QWidget *control :
             std::initializer_list<QWidget *>{d.find<QLabel>("lblObjWidth" + n), d.width(k),
                                              d.find<QLabel>("lblObjPattern" + n), d.pattern(k)}) {
            // geometry() is in parent coordinates, so this check only holds when the control's
            // parent is the frame itself.
            QVERIFY2(frame->contentsRect().contains(control->geometry()),
                     qPrintable(control->objectName()));
            // The control's origin is mapped into dialog coordinates to check that it also lies
            // inside the dialog's own rectangle.
            const QRect inDialog(control->mapTo(&d.window, QPoint(0, 0)), control->size());
            QVERIFY2(d.window.rect().contains(inDialog), qPrintable(control->objectName()));
            // true only because openDialog has shown the window; a control of an unshown dialog is
            // never visible.
            QVERIFY(control->isVisible());
        }
    }
    // The language list sits in the frame named "Frame1".
    QCOMPARE(d.find<QGroupBox>(QStringLiteral("Frame1"))->title(), QStringLiteral("Language"));
    QCOMPARE(items(d.language()), QStringList({"English", "Français", "Español", "Italiano",
                                               "Deutsche", "Japanese (Latinised)"}));
    auto *continueButton = d.find<QPushButton>(QStringLiteral("btnContinue"));
    QCOMPARE(continueButton->text(), QStringLiteral("Continue"));
    // Being the default button, Continue is the one Enter presses.
    QVERIFY(continueButton->isDefault());
    QVERIFY(continueButton->font().bold());
    QVERIFY(!d.window.isModal());
    // The default record needs no adjustment, so opening emits no change and records no redraw.
    QVERIFY(d.redraws.isEmpty());
}

// Each row sets one line's style before opening. The last column is what the record holds after
// prepare, which tells whether prepare rewrote it.
void tst_GridStyleDialog::prepareShowsTheLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<LineStyle>("style");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("widthText");
    QTest::addColumn<QString>("patternText");
    QTest::addColumn<bool>("patternEnabled");
    QTest::addColumn<LineStyle>("stored");

    QTest::addRow("solid border") << 0 << LineStyle{2, LinePattern::Solid, Black} << false << "2"
                                  << "Solid" << false << LineStyle{2, LinePattern::Solid, Black};
    QTest::addRow("dotted lines: list and record differ")
        << 1 << LineStyle{1, LinePattern::Dot, Black} << false << "1"
        << "Dot-Dot-Dot" << true << LineStyle{1, LinePattern::Dot, Black};
    QTest::addRow("dashed lines") << 2 << LineStyle{1, LinePattern::Dash, Colour::fromFile(0xFF)}
                                  << false << "1"
                                  << "Dash-Dash-Dash" << true
                                  << LineStyle{1, LinePattern::Dash, Colour::fromFile(0xFF)};
    QTest::addRow("dash-dot-dot") << 1 << LineStyle{1, LinePattern::DashDotDot, Black} << false
                                  << "1"
                                  << "Dash-Dot-Dot-Dash" << true
                                  << LineStyle{1, LinePattern::DashDotDot, Black};
    // Patterns are kept only for width 1, so prepare stores width 3 DashDot as Solid and disables
    // the pattern list. Because the record changes, this row also records a redraw.
    QTest::addRow("wide dashed line turns solid")
        << 2 << LineStyle{3, LinePattern::DashDot, Black} << false << "3"
        << "Solid" << false << LineStyle{3, LinePattern::Solid, Black};
    // Pattern 9 is not in the list, so the list shows Solid while the record keeps 9 and nothing
    // is redrawn.
    QTest::addRow("unknown pattern shows solid")
        << 1 << LineStyle{1, LinePattern(9), Black} << false << "1"
        << "Solid" << true << LineStyle{1, LinePattern(9), Black};
    QTest::addRow("hidden line") << 1 << LineStyle{1, LinePattern::Solid, Colour::none()} << true
                                 << "1"
                                 << "Solid" << true
                                 << LineStyle{1, LinePattern::Solid, Colour::none()};
    // A width of 0 shows 2 for the border. The width stays 0 but the dotted pattern is stored as
    // Solid, and the pattern list is disabled.
    QTest::addRow("unset border width shows 2, unstored")
        << 0 << LineStyle{0, LinePattern::Dot, Black} << false << "2"
        << "Solid" << false << LineStyle{0, LinePattern::Solid, Black};
    // Here the list shows 1, yet the pattern stays disabled, because the check is on the stored
    // width of 0 and not the shown one. Nothing changes, so nothing is redrawn.
    QTest::addRow("unset line width shows 1, unstored")
        << 1 << LineStyle{0, LinePattern::Solid, Black} << false << "1"
        << "Solid" << false << LineStyle{0, LinePattern::Solid, Black};
}

void tst_GridStyleDialog::prepareShowsTheLine()
{
    QFETCH(int, line);
    QFETCH(LineStyle, style);
    QFETCH(bool, hidden);
    GridDialog d;
    // Set before openDialog, so only changes that prepare makes are recorded.
    d.line(line) = style;
    d.openDialog();

    QCOMPARE(d.hide(line)->isChecked(), hidden);
    QCOMPARE(d.sample(line)->text(), hidden ? QStringLiteral("(not shown)") : QString());
    // selObjPattern is left out of this list: its enabled state follows the width (the
    // patternEnabled column), so a hidden width-1 line keeps its pattern list enabled.
    for (const char *name : {"lblObjColour", "lblObjColExa", "btnObjCol", "lblObjWidth",
                             "selObjWidth", "lblObjPattern"})
        QCOMPARE(d.find<QWidget>(name + QString::number(line))->isEnabled(), !hidden);
    QTEST(d.width(line)->currentText(), "widthText");
    QTEST(d.pattern(line)->currentText(), "patternText");
    QTEST(d.pattern(line)->isEnabled(), "patternEnabled");
    QTEST(d.stored(line), "stored");
    // Opening changes the record only to keep what the drawing can draw, and that redraws.
    QCOMPARE(d.redraws.isEmpty(), d.stored(line) == style);
}

void tst_GridStyleDialog::samplesShowTheColours()
{
    GridDialog d;
    // The test expects this file value to show a red sample.
    d.line(1).colour = Colour::fromFile(0x0000FF);
    // With file colour -1 the sample shows the dialog's own window colour, as checked below.
    d.line(2).colour = Colour::fromFile(-1);
    d.openDialog();
    auto background = [&d](int k) {
        return d.sample(k)->palette().color(QPalette::Window);
    };
    QCOMPARE(background(0), QColor(Qt::black));
    QCOMPARE(background(1), QColor(Qt::red));
    // The third sample takes the dialog's window colour rather than a colour of its own.
    QCOMPARE(background(2), d.window.palette().color(QPalette::Window));

    // A definition from before line styles: every visible sample is grey text colour.
    d.line(0).width = 0;
    // prepare is called a second time on the open dialog without reopening it, so the samples are
    // refreshed from the changed record.
    d.window.prepare();
    // The grey expected is the palette's disabled window text colour.
    const QColor grey = d.window.palette().color(QPalette::Disabled, QPalette::WindowText);
    QCOMPARE(background(0), grey);
    QCOMPARE(background(1), grey);
    QCOMPARE(background(2), d.window.palette().color(QPalette::Window));
}

void tst_GridStyleDialog::hidingAndShowingALine_data()
{
    QTest::addColumn<Colour>("colour"); // stored when the dialog opens
    QTest::addColumn<Colour>("shown");  // stored once the line is hidden and shown again
    QTest::addRow("coloured line keeps its colour")
        << Colour::fromFile(0x00FF00) << Colour::fromFile(0x00FF00);
    // A line stored hidden has no colour to go back to, so showing it stores black.
    QTest::addRow("line hidden before, shown black") << Colour::none() << Black;
}

void tst_GridStyleDialog::hidingAndShowingALine()
{
    QFETCH(Colour, colour);
    QFETCH(Colour, shown);
    GridDialog d;
    d.line(1).colour = colour;
    d.openDialog();
    // A line hidden to begin with is shown first.
    if (colour.isNone()) {
        QTest::mouseClick(d.hide(1), Qt::LeftButton);
        QCOMPARE(d.stored(1).colour, shown);
        d.redraws.clear();
    }

    // Hiding stores Colour::none(), shows the "(not shown)" text, disables the width list and
    // records exactly one redraw.
    QTest::mouseClick(d.hide(1), Qt::LeftButton);
    QCOMPARE(d.stored(1).colour, Colour::none());
    QCOMPARE(d.sample(1)->text(), QStringLiteral("(not shown)"));
    QVERIFY(!d.width(1)->isEnabled());
    QCOMPARE(d.redraws.size(), 1);
    QCOMPARE(d.redraws[0].grid.horizontalLines.colour, Colour::none());

    // Showing again stores the colour the line had before it was hidden. The dialog must therefore
    // keep that colour itself while the record holds none.
    QTest::mouseClick(d.hide(1), Qt::LeftButton);
    QCOMPARE(d.stored(1).colour, shown);
    QCOMPARE(d.sample(1)->text(), QString());
    QCOMPARE(d.sample(1)->palette().color(QPalette::Window), shown.toQColor());
    QVERIFY(d.width(1)->isEnabled());
    QCOMPARE(d.redraws.size(), 2);
}

// "asked" is the colour the colour dialog starts from; an empty answer stands for Cancel.
void tst_GridStyleDialog::lineColour_data()
{
    QTest::addColumn<Colour>("colour");
    QTest::addColumn<std::optional<QColor>>("answer");
    QTest::addColumn<QColor>("asked");
    QTest::addColumn<Colour>("stored");

    const QColor green(Qt::green);
    const QColor red(Qt::red);
    const QColor grey(0x80, 0x80, 0x80);
    QTest::addRow("chosen") << Colour(green) << std::optional(red) << green << Colour(red);
    QTest::addRow("cancelled") << Colour(green) << std::optional<QColor>() << green
                               << Colour(green);
    // A hidden line gives the colour dialog black to start from, and the grey chosen becomes its
    // stored colour.
    QTest::addRow("hidden line starts from black")
        << Colour::none() << std::optional(grey) << QColor(Qt::black) << Colour(grey);
}

void tst_GridStyleDialog::lineColour()
{
    QFETCH(Colour, colour);
    QFETCH(std::optional<QColor>, answer);
    QFETCH(Colour, stored);
    GridDialog d;
    d.line(2).colour = colour;
    d.openDialog();
    // Queued after opening and before the click, so the scripted colour dialog gives exactly this
    // answer to the first request.
    d.dialogs.colours.enqueue(answer);

    // The button of a hidden line is disabled; enabled, its click runs the dialog's own handler.
    auto *button = d.find<QPushButton>(QStringLiteral("btnObjCol2"));
    // A mouse click on a disabled button does nothing, so enabling the button lets the hidden-line
    // row reach the handler too.
    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    // value(0) gives an invalid QColor when no colour was asked for, which fails the comparison in
    // every row.
    QTEST(d.dialogs.coloursAsked.value(0), "asked");
    QCOMPARE(d.stored(2).colour, stored);
    // A cancelled choice leaves the record unchanged and so records no redraw.
    QCOMPARE(d.redraws.size(), answer ? 1 : 0);
    if (answer)
        QCOMPARE(d.sample(2)->palette().color(QPalette::Window), stored.toQColor());
}

// A width list entry at index i stores width i + 1; any width above 1 stores Solid and disables
// the pattern list. For example, index 1 turns the dotted line into width 2 Solid. Pattern indexes
// 0, 2 and 3 store Solid, Dash and DashDot and keep width 1.
void tst_GridStyleDialog::widthAndPatternChoices_data()
{
    QTest::addColumn<bool>("choosePattern");
    QTest::addColumn<int>("index");
    QTest::addColumn<LineStyle>("stored");
    QTest::addColumn<bool>("patternEnabled");

    QTest::addRow("width 2 makes the dotted line solid")
        << false << 1 << LineStyle{2, LinePattern::Solid, Black} << false;
    QTest::addRow("width 10") << false << 9 << LineStyle{10, LinePattern::Solid, Black} << false;
    QTest::addRow("width 1 keeps the dots")
        << false << 0 << LineStyle{1, LinePattern::Dot, Black} << true;
    QTest::addRow("pattern Dash-Dash-Dash stores dash")
        << true << 2 << LineStyle{1, LinePattern::Dash, Black} << true;
    QTest::addRow("pattern Dash-Dot-Dash")
        << true << 3 << LineStyle{1, LinePattern::DashDot, Black} << true;
    QTest::addRow("pattern Solid") << true << 0 << LineStyle{1, LinePattern::Solid, Black} << true;
}

void tst_GridStyleDialog::widthAndPatternChoices()
{
    QFETCH(bool, choosePattern);
    QFETCH(int, index);
    QFETCH(LineStyle, stored);
    GridDialog d;
    // A dotted line of width 1 keeps its pattern, so opening changes nothing and the single redraw
    // counted comes from the choice alone.
    d.line(1) = LineStyle{1, LinePattern::Dot, Black};
    d.openDialog();

    GridDialog::choose(choosePattern ? d.pattern(1) : d.width(1), index);
    QCOMPARE(d.stored(1), stored);
    QTEST(d.pattern(1)->isEnabled(), "patternEnabled");
    // Each choice makes exactly one redraw, and that redraw already carries the stored style.
    QCOMPARE(d.redraws.size(), 1);
    QCOMPARE(d.redraws[0].grid.horizontalLines, stored);
}

// In these rows the stored code is the list index plus one, so 1 shows index 0 and 3 shows index
// 2. Code 9 matches no entry and selects nothing.
void tst_GridStyleDialog::languageShownAndChosen_data()
{
    QTest::addColumn<qint16>("stored");
    QTest::addColumn<int>("shown");

    QTest::addRow("English") << qint16(1) << 0;
    QTest::addRow("Español") << qint16(3) << 2;
    QTest::addRow("unknown language: nothing selected") << qint16(9) << -1;
}

void tst_GridStyleDialog::languageShownAndChosen()
{
    QFETCH(qint16, stored);
    GridDialog d;
    d.document.edit()->grid.language = stored;
    d.openDialog();
    QTEST(d.language()->currentIndex(), "shown");
    // Opening does not overwrite the stored code, not even an unknown one.
    QCOMPARE(d.document.calendar().grid.language, stored);

    // Index 4, "Deutsche", stores code 5. The redraw then lays the month out in German.
    GridDialog::choose(d.language(), 4);
    QCOMPARE(d.document.calendar().grid.language, 5);
    QCOMPARE(d.redraws.size(), 1);
    QCOMPARE(d.redraws[0].title, QStringLiteral("März 2026"));
    // d.month is the layout made by the last redraw. Cell (1, 1) holds the first day name, Monday
    // under the default week start.
    QCOMPARE(d.month.cell(1, 1).cellText, QStringLiteral("Montag"));
}

// List order is Monday, Sunday, Saturday. Unknown code 3 selects nothing until index 0 stores
// Monday.
void tst_GridStyleDialog::weekStartShownAndChosen_data()
{
    QTest::addColumn<WeekStart>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<WeekStart>("weekStart");
    QTest::addColumn<QString>("firstColumn");

    QTest::addRow("Monday to Sunday")
        << WeekStart::Monday << 0 << 1 << WeekStart::Sunday << "Sunday";
    QTest::addRow("Sunday to Saturday")
        << WeekStart::Sunday << 1 << 2 << WeekStart::Saturday << "Saturday";
    QTest::addRow("unknown code to Monday")
        << WeekStart(3) << -1 << 0 << WeekStart::Monday << "Monday";
}

void tst_GridStyleDialog::weekStartShownAndChosen()
{
    QFETCH(WeekStart, stored);
    QFETCH(int, chosen);
    QFETCH(WeekStart, weekStart);
    QFETCH(QString, firstColumn);
    GridDialog d;
    d.document.edit()->grid.choices.weekStart = stored;
    d.openDialog();
    auto *list = d.find<QComboBox>(QStringLiteral("selWeekStart"));
    QCOMPARE(items(list), QStringList({"Monday", "Sunday", "Saturday"}));
    QCOMPARE(d.find<QLabel>(QStringLiteral("lblWeekStart"))->text(),
             QStringLiteral("First day of the week"));
    QTEST(list->currentIndex(), "shown");
    // An unknown week start survives opening, and opening records no redraw.
    QCOMPARE(d.document.calendar().grid.choices.weekStart, stored);
    QVERIFY(d.redraws.isEmpty());

    GridDialog::choose(list, chosen);
    QCOMPARE(d.document.calendar().grid.choices.weekStart, weekStart);
    QCOMPARE(d.redraws.size(), 1);
    // The first day-name cell follows the new week start; for example, choosing Sunday puts
    // "Sunday" in cell (1, 1).
    QCOMPARE(d.month.cell(1, 1).cellText, firstColumn);
}

// Each row names one check box and the bit of the grid choices it stands for.
void tst_GridStyleDialog::layoutChecksStoreTheirChoices_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint16>("bit");
    QTest::addRow("compact rows") << "chkCompactRows"
                                  << "Only the weeks the month needs"
                                  << GridChoices::CompactRowsBit;
    QTest::addRow("fitted texts") << "chkFitTexts"
                                  << "Short day names, smaller title to fit"
                                  << GridChoices::FitTextsBit;
    QTest::addRow("weekends") << "chkWeekends"
                              << "Saturdays and Sundays in the holiday style"
                              << GridChoices::MarkWeekendsBit;
    QTest::addRow("holiday names") << "chkHolidayNames"
                                   << "Holiday names in their days" << GridChoices::HolidayNamesBit;
}

void tst_GridStyleDialog::layoutChecksStoreTheirChoices()
{
    QFETCH(QString, check);
    QFETCH(QString, text);
    QFETCH(qint16, bit);
    GridDialog d;
    // Bits this program does not know stay as they are.
    d.document.edit()->grid.choices = GridChoices::fromFile(qint16(0x4000 | bit));
    d.openDialog();
    auto *box = d.find<QCheckBox>(check);
    QCOMPARE(box->text(), text);
    QVERIFY(box->isChecked());

    // Unchecking clears only this box's bit, leaving 0x4000 as stored; checking again restores it.
    // Each click records one redraw.
    box->click();
    QCOMPARE(d.document.calendar().grid.choices.toFile(), qint16(0x4000));
    QCOMPARE(d.redraws.size(), 1);
    box->click();
    QCOMPARE(d.document.calendar().grid.choices.toFile(), qint16(0x4000 | bit));
    QCOMPARE(d.redraws.size(), 2);
}

// Region codes match list indexes: None is 0, England and Wales 1, Japan 9. "twentieth" is the
// holiday name expected on 20 March 2026, and it is empty for regions without one.
void tst_GridStyleDialog::holidayRegionShownAndChosen_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("twentieth"); // the holiday on 20 March 2026
    QTest::addRow("none to Japan") << 0 << 0 << "Japan" << 9 << "Shunbun no Hi";
    QTest::addRow("Japan to none") << 9 << 9 << "None" << 0 << "";
    // Code 40 matches no entry, so nothing is selected and the code is kept until a region is
    // chosen.
    QTest::addRow("unknown region kept until chosen") << 40 << -1 << "England and Wales" << 1 << "";
}

void tst_GridStyleDialog::holidayRegionShownAndChosen()
{
    QFETCH(int, stored);
    QFETCH(QString, chosen);
    QFETCH(int, region);
    QFETCH(QString, twentieth);
    GridDialog d;
    d.document.edit()->grid.choices.holidayRegion = qint16(stored);
    // The other bits are set so the check below can show that choosing a region leaves them alone.
    d.document.edit()->grid.choices.otherBits = 0x4000;
    d.openDialog();
    QCOMPARE(d.find<QGroupBox>(QStringLiteral("frmMarks"))->title(),
             QStringLiteral("Holidays and moon"));
    QCOMPARE(d.find<QLabel>(QStringLiteral("lblRegion"))->text(),
             QStringLiteral("Public holidays of"));
    auto *list = d.find<QComboBox>(QStringLiteral("selRegion"));
    QCOMPARE(items(list), QStringList({"None",
                                       "England and Wales",
                                       "Scotland",
                                       "United States (federal)",
                                       "Canada",
                                       "France",
                                       "Germany",
                                       "Spain",
                                       "Italy",
                                       "Japan",
                                       "Australia",
                                       "Austria",
                                       "Switzerland (all cantons)",
                                       "Netherlands",
                                       "Belgium",
                                       "Poland",
                                       "Sweden",
                                       "Norway",
                                       "Denmark",
                                       "Ireland",
                                       "Portugal",
                                       "Brazil (federal)",
                                       "Mexico",
                                       "New Zealand"}));
    // Each region says the years it marks holidays in.
    QCOMPARE(list->itemData(0, Qt::ToolTipRole), QVariant());
    // The tooltip of each region gives the span of years it has holidays for; None has no tooltip.
    QCOMPARE(list->itemData(1, Qt::ToolTipRole).toString(),
             QStringLiteral("Holidays of the years 1978 to 2099"));
    QCOMPARE(list->itemData(23, Qt::ToolTipRole).toString(),
             QStringLiteral("Holidays of the years 2014 to 2030"));
    QTEST(list->currentIndex(), "shown");
    QCOMPARE(d.document.calendar().grid.choices.holidayRegion, stored);
    QVERIFY(d.redraws.isEmpty());

    // findText picks the entry by its visible text, so each row names the region instead of its
    // index.
    GridDialog::choose(list, list->findText(chosen));
    QCOMPARE(d.document.calendar().grid.choices.holidayRegion, region);
    QCOMPARE(d.document.calendar().grid.choices.otherBits, 0x4000);
    QCOMPARE(d.redraws.size(), 1);
    // The redraw laid the month out with the region's holidays.
    const GridCell *found = nullptr;
    // Row 1 holds the day names, so day cells are searched in rows 2 to 7. The search stops after
    // the first row with a "20" cell, and within that row the last such cell is kept.
    for (int row = 2; row <= 7 && !found; ++row) {
        for (int column = 1; column <= 7; ++column) {
            if (d.month.cell(row, column).cellText == QLatin1String("20"))
                found = &d.month.cell(row, column);
        }
    }
    QVERIFY(found);
    const GridCell &cell = *found;
    QCOMPARE(cell.holidayName, twentieth);
    // A day counts as a holiday exactly when a name is expected for it.
    QCOMPARE(cell.isHoliday, !twentieth.isEmpty());
}

void tst_GridStyleDialog::moonSizeShownAndChosen_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("shown");
    // false shows index 0, Small; true shows index 1, Large.
    QTest::addRow("small to large") << false << 0;
    QTest::addRow("large to small") << true << 1;
}

void tst_GridStyleDialog::moonSizeShownAndChosen()
{
    QFETCH(bool, stored);
    QFETCH(int, shown);
    GridDialog d;
    d.document.edit()->grid.choices.largeMoon = stored;
    d.openDialog();
    QCOMPARE(d.find<QLabel>(QStringLiteral("lblMoonSize"))->text(), QStringLiteral("Moon marks"));
    auto *list = d.find<QComboBox>(QStringLiteral("selMoonSize"));
    QCOMPARE(items(list), QStringList({"Small", "Large"}));
    QCOMPARE(list->currentIndex(), shown);

    // 1 - shown always picks the other entry, so each row flips the stored size.
    GridDialog::choose(list, 1 - shown);
    QCOMPARE(d.document.calendar().grid.choices.largeMoon, !stored);
    QCOMPARE(d.redraws.size(), 1);
    QCOMPARE(d.redraws[0].grid.choices.largeMoon, !stored);
}

void tst_GridStyleDialog::selectionMarkIsLeftOffWhileShowing()
{
    GridDialog d;
    // The window is not visible yet, so the grid is drawn with its mark.
    QVERIFY(d.drawsSelectionMark());
    d.openDialog();
    d.hide(0)->click();
    // Hiding the border while the dialog shows records a redraw without the mark.
    QVERIFY(!d.redraws.last().marked);

    // Continue redraws once more, with the mark, and closes.
    d.find<QPushButton>(QStringLiteral("btnContinue"))->click();
    // marked reads the window's visibility when the redraw runs, so a marked last redraw shows
    // that Continue hides the dialog before it makes the change that triggers this redraw.
    QCOMPARE(d.redraws.size(), 2);
    QVERIFY(d.redraws.last().marked);
    QVERIFY(!d.window.isVisible());

    // The close box asks nothing and redraws nothing; the next redraw has the mark again.
    d.openDialog();
    QVERIFY(!d.drawsSelectionMark());
    // close() returns true, so nothing vetoes the close box.
    QVERIFY(d.window.close());
    QCOMPARE(d.redraws.size(), 2);
    // Once the dialog is hidden again, the grid is drawn with its mark.
    QVERIFY(d.drawsSelectionMark());
}

void tst_GridStyleDialog::help()
{
    GridDialog d;
    d.openDialog();
    QList<int> topics;
    // The viewer records the topics asked for instead of showing help.
    installHelpViewer([&topics](int topic) { topics.append(topic); });
    d.find<QToolButton>(QStringLiteral("btnHelp"))->click();
    // Removed before topics goes out of scope, so no installed viewer is left holding a reference
    // to the local list.
    installHelpViewer(nullptr);
    QCOMPARE(topics, QList<int>{HelpTopic::GridStyle});
}

// QTEST_MAIN creates the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_GridStyleDialog)
#include "tst_GridStyleDialog.moc"

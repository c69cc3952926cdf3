/*
 * Tests the text style dialog the designer opens for one kind of grid text: title, day names, day
 * numbers, holidays or moon phases. StyleDialog builds a document holding a new calendar's grid
 * and shows the dialog on it. It records the grid each time the document reports a change, except
 * while a test edits the stored style itself through lineStyle. Tests set the stored style, call
 * setUpFor, clear the record where the opening save would get in the way, then act on the
 * controls. They then check the stored style, the controls and the number of redraws. Font and
 * colour dialogs answer from queues in ScriptedDialogs, which also record what each dialog was
 * asked with.
 */
#include "engine/dategrid.h"
#include "platform/helptopics.h"
#include "platform/support.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/newcalendar.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenvironment.h"
#include "wizard/textstyledialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QtTest>

// Lets GridText serve as a QTest data column and in QFETCH.
Q_DECLARE_METATYPE(GridText)

namespace {
// The font most rows start from and expect to keep when a change is cancelled.
const FontSpec Arial12{QStringLiteral("Arial"), 12, false, false, false, false};

// The text style dialog as the designer opens it for a new calendar's grid: every save, which
// redraws the designer, is recorded with the grid as it stood then; font and colour dialogs
// answer from a script.
struct StyleDialog {
    StyleDialog()
    {
        Calendar calendar;
        calendar.header.folderName = QStringLiteral("STYLE");
        // Starts from the grid a new calendar has at the PaperChosen stage.
        calendar.grid = newCalendar({.stage = Stage::PaperChosen}).grid;
        calendar.grid.left = -1;
        document.setCalendar(calendar);
        // The calendar's folder is made before the dialog saves anything.
        QDir().mkpath(calendarFolderPath(QStringLiteral("STYLE")));
        // The window is the connection's context, so the connection ends when the dialog is
        // destroyed.
        QObject::connect(&document, &CalendarDocument::changed, &window, [this] {
            if (!settingUp)
                redraws.append(document.calendar().grid);
        });
        window.show();
    }

    // The stored style, set up before the dialog shows it: no redraw of the dialog's making.
    TextStyle &lineStyle(GridText text)
    {
        // Holds settingUp true only while document.edit() runs, so any change it reports is not
        // recorded; the rollback restores the old value on return.
        const QScopedValueRollback<bool> quiet(settingUp, true);
        return gridTextStyle(document.edit()->grid, text);
    }
    template<typename Control> Control *find(const QString &name)
    {
        Control *control = window.findChild<Control *>(name);
        // Q_ASSERT checks only in debug builds.
        Q_ASSERT(control);
        return control;
    }
    QLabel *label(const char *name) { return find<QLabel>(QLatin1String(name)); }
    QRadioButton *position(int index)
    {
        // The nine buttons are optPos0 to optPos8; stored positions run from 1 to 9, so button i
        // stands for position i + 1.
        return find<QRadioButton>(QStringLiteral("optPos%1").arg(index));
    }
    QPushButton *button(const char *name) { return find<QPushButton>(QLatin1String(name)); }
    QCheckBox *transparent() { return find<QCheckBox>(QStringLiteral("btnTransparent")); }
    // The background the colour sample is painted on, 0x00BBGGRR.
    qint32 sampleBackground()
    {
        // For example 0x0000FF is red in this form, as the font label's colour check shows.
        return Colour(label("lblColour")->palette().color(QPalette::Window)).toFile();
    }
    // The colour dialog answers in QColors; the table rows are in the file's form.
    void answerColour(std::optional<qint32> stored)
    {
        // An empty answer stands for the colour dialog being cancelled.
        dialogs.colours.enqueue(stored ? std::optional(Colour::fromFile(*stored).toQColor())
                                       : std::nullopt);
    }
    QList<qint32> coloursAsked() const
    {
        QList<qint32> asked;
        // Converts back to the file form so the result compares with the table's rows.
        for (const QColor &colour : dialogs.coloursAsked)
            asked.append(Colour(colour).toFile());
        return asked;
    }

    // The order of the members matters. The home and scripted dialogs are in place before the
    // document and dialog are built, and redraws and settingUp exist before the connection can use
    // them. The document comes before the dialog that takes it by reference, and because members
    // are destroyed in reverse order, the dialog goes first.
    TemporaryHome home;
    ScriptedDialogs dialogs;
    QList<DateGridObject> redraws;
    bool settingUp = false;
    CalendarDocument document;
    TextStyleDialog window{document};
};
} // namespace

class tst_TextStyleDialog : public QObject
{
    Q_OBJECT

private slots:
    void controlsCarryTheirTexts();
    void setUpForShowsTheText_data();
    void setUpForShowsTheText();
    void openingStoresThePositionOnce_data();
    void openingStoresThePositionOnce();
    void positionClick_data();
    void positionClick();
    void transparentBackground();
    void backgroundColour_data();
    void backgroundColour();
    void fontOrColour_data();
    void fontOrColour();
    void helpAndContinue();
};

void tst_TextStyleDialog::controlsCarryTheirTexts()
{
    StyleDialog d;
    QCOMPARE(d.find<QGroupBox>(QStringLiteral("frmFont"))->title(), QStringLiteral("Font"));
    QCOMPARE(d.find<QGroupBox>(QStringLiteral("frmPos"))->title(), QStringLiteral("Position"));
    QCOMPARE(d.find<QGroupBox>(QStringLiteral("frmBackCol"))->title(),
             QStringLiteral("Background colour"));
    // The sample label's text has two lines separated by CR LF, in bold Arial 12 before any
    // setUpFor.
    QCOMPARE(d.label("lblColour")->text(), QStringLiteral("Colour test\r\nColour test"));
    QCOMPARE(d.label("lblColour")->font().family(), QStringLiteral("Arial"));
    QCOMPARE(d.label("lblColour")->font().pointSizeF(), 12.0);
    QVERIFY(d.label("lblColour")->font().bold());
    QCOMPARE(d.button("btnChangeFont")->text(), QStringLiteral("Font..."));
    QCOMPARE(d.button("btnChangeColour")->text(), QStringLiteral("Colour..."));
    QCOMPARE(d.button("btnBGCol")->text(), QStringLiteral("Change..."));
    QCOMPARE(d.transparent()->text(), QStringLiteral("Transparent background"));
    QCOMPARE(d.button("btnContinue")->text(), QStringLiteral("Continue"));
    QVERIFY(d.button("btnContinue")->isDefault());
    QVERIFY(d.button("btnContinue")->font().bold());
    // A tool window with no minimise or maximise buttons, and not modal, so the designer stays
    // usable.
    QVERIFY(d.window.windowFlags() & Qt::Tool);
    QVERIFY(
        !(d.window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!d.window.isModal());
}

void tst_TextStyleDialog::setUpForShowsTheText_data()
{
    QTest::addColumn<GridText>("text");
    QTest::addColumn<FontSpec>("font");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("nameText");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QList<int>>("usablePositions");

    // All nine positions; the moon row allows only the four corners, indices 0, 2, 6 and 8.
    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8};
    // A fractional size must be shown as 10.5pt, not rounded.
    const FontSpec fractional{QStringLiteral("Liberation Serif"), 10.5, true, true, false, true};
    QTest::addRow("title") << GridText::Title << Arial12 << "Set up title style"
                           << "Arial"
                           << "12pt" << all;
    QTest::addRow("day names, fractional size")
        << GridText::DayNames << fractional << "Set up day name style"
        << "Liberation Serif"
        << "10.5pt" << all;
    QTest::addRow("day numbers") << GridText::DayNumbers << Arial12 << "Set up day number style"
                                 << "Arial"
                                 << "12pt" << all;
    QTest::addRow("holidays") << GridText::Holidays << Arial12 << "Set up holiday number style"
                              << "Arial"
                              << "12pt" << all;
    // For the moon, the font labels carry a notice instead of a font name and size.
    QTest::addRow("moon phases: corners only")
        << GridText::Moon << Arial12 << "Set up moon phase style"
        << "You can only set the position"
        << "of the moon..." << QList<int>{0, 2, 6, 8};
}

void tst_TextStyleDialog::setUpForShowsTheText()
{
    QFETCH(GridText, text);
    QFETCH(FontSpec, font);
    StyleDialog d;
    d.lineStyle(text).font = font;
    // Red in the file's 0x00BBGGRR form, as checked on the font name label below.
    d.lineStyle(text).foreColour = Colour::fromFile(0x0000FF);
    d.lineStyle(text).backColour = Colour::fromFile(0x00FF00);
    // Opened first for the moon, the dialog must come back whole for any other text.
    d.window.setUpFor(GridText::Moon);
    d.window.setUpFor(text);

    const bool moon = text == GridText::Moon;
    QTEST(d.window.windowTitle(), "caption");
    QTEST(d.label("lblFontName")->text(), "nameText");
    QTEST(d.label("lblFontSize")->text(), "sizeText");
    QFETCH(QList<int>, usablePositions);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(d.position(i)->isEnabled(), usablePositions.contains(i));
    for (const char *name : {"btnChangeFont", "btnChangeColour", "btnBGCol"})
        QCOMPARE(d.button(name)->isEnabled(), !moon);
    QCOMPARE(d.transparent()->isEnabled(), !moon);
    QCOMPARE(d.label("lblFontName")->isEnabled(), !moon);
    QCOMPARE(d.label("lblColour")->isVisible(), !moon);
    if (moon) {
        // The notice is shown at 16 points.
        QCOMPARE(d.label("lblFontName")->font().pointSize(), 16);
        return;
    }
    const QFont shown = d.label("lblFontSize")->font();
    QCOMPARE(shown.family(), font.name);
    QCOMPARE(shown.pointSizeF(), double(font.size));
    // Only an exact yes shows as set.
    QCOMPARE(shown.bold(), font.bold.isExactlyYes());
    QCOMPARE(shown.italic(), font.italic.isExactlyYes());
    QCOMPARE(shown.underline(), font.underline.isExactlyYes());
    QCOMPARE(d.label("lblFontName")->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(d.sampleBackground(), 0x00FF00);
    QVERIFY(!d.transparent()->isChecked());
}

void tst_TextStyleDialog::openingStoresThePositionOnce_data()
{
    QTest::addColumn<GridText>("text");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("expected");

    QTest::addRow("title bottom left") << GridText::Title << 7 << 7;
    QTest::addRow("day numbers centre") << GridText::DayNumbers << 5 << 5;
    // Stored positions are 1 to 9. The moon's top centre, 2, is not a corner, so the dialog stores
    // top left, 1.
    QTest::addRow("moon top centre is taken as top left") << GridText::Moon << 2 << 1;
    QTest::addRow("moon bottom right") << GridText::Moon << 9 << 9;
    // A position outside 1 to 9 becomes the centre, 5, for ordinary text and the top left, 1, for
    // the moon.
    QTest::addRow("damaged title position: centre") << GridText::Title << 0 << 5;
    QTest::addRow("damaged moon position: top left") << GridText::Moon << 12 << 1;
}

void tst_TextStyleDialog::openingStoresThePositionOnce()
{
    QFETCH(GridText, text);
    QFETCH(int, stored);
    QFETCH(int, expected);
    StyleDialog d;
    d.lineStyle(text).position = qint16(stored);
    d.window.setUpFor(text);

    QVERIFY(d.position(expected - 1)->isChecked());
    // setUpFor saves exactly once, with the corrected or unchanged position.
    QCOMPARE(d.redraws.size(), 1);
    QCOMPARE(gridTextStyle(d.redraws[0], text).position, expected);
}

void tst_TextStyleDialog::positionClick_data()
{
    QTest::addColumn<GridText>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");

    // Button index 2 stands for position 3, the top right.
    QTest::addRow("title top right") << GridText::Title << 2 << 3;
    QTest::addRow("holidays bottom centre") << GridText::Holidays << 7 << 8;
    QTest::addRow("moon bottom left") << GridText::Moon << 6 << 7;
    // The centre button is disabled for the moon, so the click changes nothing.
    QTest::addRow("moon cannot take the centre") << GridText::Moon << 4 << 1;
}

void tst_TextStyleDialog::positionClick()
{
    QFETCH(GridText, text);
    QFETCH(int, index);
    QFETCH(int, expected);
    StyleDialog d;
    // Starting at 1 means a click that leaves position 1 made no change.
    d.lineStyle(text).position = 1;
    d.window.setUpFor(text);
    // Drops the save that setUpFor made so only the click's save is counted.
    d.redraws.clear();

    QTest::mouseClick(d.position(index), Qt::LeftButton);
    QCOMPARE(d.lineStyle(text).position, expected);
    // No save is made when the position stays as it was.
    QCOMPARE(d.redraws.size(), expected == 1 ? 0 : 1);
}

void tst_TextStyleDialog::transparentBackground()
{
    StyleDialog d;
    // −1 in the file's form means no background colour, and the box opens ticked.
    d.lineStyle(GridText::DayNames).backColour = Colour::fromFile(-1);
    d.window.setUpFor(GridText::DayNames);
    QVERIFY(d.transparent()->isChecked());
    QVERIFY(!d.label("lblColour")->isVisible());
    QVERIFY(!d.button("btnBGCol")->isEnabled());
    d.redraws.clear();

    d.transparent()->click();
    // Unticking gives a white background without asking the colour dialog.
    QCOMPARE(d.lineStyle(GridText::DayNames).backColour, Colour::fromFile(0xFFFFFF));
    QVERIFY(d.label("lblColour")->isVisible());
    QVERIFY(d.button("btnBGCol")->isEnabled());
    QCOMPARE(d.sampleBackground(), 0xFFFFFF);
    QVERIFY(d.dialogs.coloursAsked.isEmpty());
    QCOMPARE(d.redraws.size(), 1);

    d.transparent()->click();
    // Ticking again stores no colour, hides the sample and saves a second time.
    QCOMPARE(d.lineStyle(GridText::DayNames).backColour, Colour::none());
    QVERIFY(!d.label("lblColour")->isVisible());
    QCOMPARE(d.redraws.size(), 2);
}

void tst_TextStyleDialog::backgroundColour_data()
{
    QTest::addColumn<std::optional<qint32>>("answer");
    QTest::addColumn<qint32>("stored");

    QTest::addRow("chosen") << std::optional<qint32>(0x336699) << qint32(0x336699);
    QTest::addRow("cancelled") << std::optional<qint32>() << qint32(0x123456);
}

void tst_TextStyleDialog::backgroundColour()
{
    QFETCH(std::optional<qint32>, answer);
    QFETCH(qint32, stored);
    StyleDialog d;
    d.lineStyle(GridText::Title).backColour = Colour::fromFile(0x123456);
    d.window.setUpFor(GridText::Title);
    d.redraws.clear();
    d.answerColour(answer);

    d.button("btnBGCol")->click();
    // The colour dialog is asked with the current background colour.
    QCOMPARE(d.coloursAsked(), QList<qint32>{0x123456});
    QCOMPARE(d.lineStyle(GridText::Title).backColour.toFile(), stored);
    QCOMPARE(d.sampleBackground(), stored);
    // A cancelled dialog leaves the colour alone and saves nothing.
    QCOMPARE(d.redraws.size(), answer ? 1 : 0);
}

void tst_TextStyleDialog::fontOrColour_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<std::optional<FontChoice>>("font");
    QTest::addColumn<std::optional<qint32>>("colour");
    QTest::addColumn<FontSpec>("storedFont");
    QTest::addColumn<qint32>("storedColour");
    QTest::addColumn<QString>("sizeText");

    const QString font = QStringLiteral("btnChangeFont");
    const QString colour = QStringLiteral("btnChangeColour");
    const FontChoice serif{QStringLiteral("Liberation Serif"), 20, true, false, true, false};
    const FontSpec serifSpec{QStringLiteral("Liberation Serif"), 20, true, false, true, false};
    // The colour answer is queued but never asked for, so the text colour stays 0x000080.
    QTest::addRow("font only") << font << std::optional(serif) << std::optional<qint32>(0xFF0000)
                               << serifSpec << qint32(0x000080) << "20pt";
    QTest::addRow("font cancelled")
        << font << std::optional<FontChoice>() << std::optional<qint32>(0xFF) << Arial12
        << qint32(0x000080) << "12pt";
    FontChoice huge = serif;
    huge.size = 72;
    FontSpec largest = serifSpec;
    largest.size = 36;
    // A size of 72 is stored as 36, the largest the dialog keeps.
    QTest::addRow("size beyond the offered ones")
        << font << std::optional(huge) << std::optional<qint32>(0) << largest << qint32(0x000080)
        << "36pt";
    // The font answer is queued but unused, so the font stays Arial 12.
    QTest::addRow("colour only") << colour << std::optional(serif)
                                 << std::optional<qint32>(0xFF0000) << Arial12 << qint32(0xFF0000)
                                 << "12pt";
    QTest::addRow("colour cancelled") << colour << std::optional(serif) << std::optional<qint32>()
                                      << Arial12 << qint32(0x000080) << "12pt";
}

// Font and text colour each have their own button and dialog; neither asks for the other.
void tst_TextStyleDialog::fontOrColour()
{
    QFETCH(QString, button);
    QFETCH(std::optional<FontChoice>, font);
    QFETCH(std::optional<qint32>, colour);
    StyleDialog d;
    d.lineStyle(GridText::DayNumbers).font = Arial12;
    d.lineStyle(GridText::DayNumbers).foreColour = Colour::fromFile(0x000080);
    d.window.setUpFor(GridText::DayNumbers);
    d.redraws.clear();
    d.dialogs.fonts.enqueue(font);
    d.answerColour(colour);

    d.find<QPushButton>(button)->click();
    const bool fontButton = button == QLatin1String("btnChangeFont");
    // The font dialog is asked with the current font, Arial 12.
    const FontChoice arial{QStringLiteral("Arial"), 12, false, false, false, false};
    QCOMPARE(d.dialogs.fontsAsked, fontButton ? QList<FontChoice>{arial} : QList<FontChoice>{});
    QCOMPARE(d.coloursAsked(), fontButton ? QList<qint32>{} : QList<qint32>{0x000080});
    QTEST(d.lineStyle(GridText::DayNumbers).font, "storedFont");
    QTEST(d.lineStyle(GridText::DayNumbers).foreColour.toFile(), "storedColour");
    QTEST(d.label("lblFontSize")->text(), "sizeText");
    // A save follows only when the dialog for the clicked button gave an answer.
    const bool answered = fontButton ? bool(font) : bool(colour);
    QCOMPARE(d.redraws.size(), answered ? 1 : 0);
    // The font name label always shows the stored text colour.
    QCOMPARE(d.label("lblFontName")->palette().color(QPalette::WindowText),
             d.lineStyle(GridText::DayNumbers).foreColour.toQColor());
}

void tst_TextStyleDialog::helpAndContinue()
{
    StyleDialog d;
    d.window.setUpFor(GridText::Title);
    QList<int> topics;
    // Records help topics rather than opening them.
    installHelpViewer([&topics](int topic) { topics.append(topic); });
    d.find<QToolButton>(QStringLiteral("btnHelp"))->click();
    // Clears the viewer before `topics`, which the lambda captures, goes out of scope.
    installHelpViewer(nullptr);
    QCOMPARE(topics, QList<int>{HelpTopic::TextStyle});

    const DateGridObject before = d.document.calendar().grid;
    d.button("btnContinue")->click();
    QVERIFY(!d.window.isVisible());
    // The one redraw is the save setUpFor made, so Continue hides the dialog without saving and
    // the grid stays as it was.
    QCOMPARE(d.redraws.size(), 1);
    QVERIFY(d.document.calendar().grid == before);
}

QTEST_MAIN(tst_TextStyleDialog)
#include "tst_TextStyleDialog.moc"

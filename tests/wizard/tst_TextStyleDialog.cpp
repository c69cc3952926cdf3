#include "platform/helptopics.h"
#include "platform/support.h"
#include "engine/dategrid.h"
#include "store/caldef.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenvironment.h"
#include "wizard/textstyledialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {
const FontSpec Arial12{QStringLiteral("Arial"), 12, False, False, False, False};

// The text style dialog as the designer opens it for a new calendar's grid: every redraw is
// recorded with the grid as it stood then, font and colour dialogs answer from a script.
struct StyleDialog {
    StyleDialog()
    {
        CurrentCalendar() = CalendarDefinition{};
        SetGridDefaults();
        window.show();
    }

    TextStyle &Style(int text) { return GridTextStyle(CurrentCalendar().Grid, text); }
    template<typename Control> Control *Find(const QString &name)
    {
        Control *control = window.findChild<Control *>(name);
        Q_ASSERT(control);
        return control;
    }
    QLabel *Label(const char *name) { return Find<QLabel>(QLatin1String(name)); }
    QRadioButton *Position(int index)
    {
        return Find<QRadioButton>(QStringLiteral("optPos%1").arg(index));
    }
    QPushButton *Button(const char *name) { return Find<QPushButton>(QLatin1String(name)); }
    QCheckBox *Transparent() { return Find<QCheckBox>(QStringLiteral("btnTransparent")); }
    // The background the colour sample is painted on, 0x00BBGGRR.
    qint32 SampleBackground()
    {
        const QColor colour = Label("lblColour")->palette().color(QPalette::Window);
        return colour.red() | colour.green() << 8 | colour.blue() << 16;
    }

    TemporaryHome home;
    ScriptedDialogs dialogs;
    QList<DateGridObject> redraws;
    TextStyleDialog window{[this] {
        redraws.append(CurrentCalendar().Grid);
    }};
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
    void fontAndColour_data();
    void fontAndColour();
    void helpAndContinue();
};

void tst_TextStyleDialog::controlsCarryTheirTexts()
{
    StyleDialog d;
    QCOMPARE(d.Find<QGroupBox>(QStringLiteral("frmFont"))->title(), QStringLiteral("Font"));
    QCOMPARE(d.Find<QGroupBox>(QStringLiteral("frmPos"))->title(), QStringLiteral("Position"));
    QCOMPARE(d.Find<QGroupBox>(QStringLiteral("frmBackCol"))->title(),
             QStringLiteral("Background colour"));
    QCOMPARE(d.Label("lblColour")->text(), QStringLiteral("Colour test\r\nColour test"));
    QCOMPARE(d.Label("lblColour")->font().family(), QStringLiteral("Arial"));
    QCOMPARE(d.Label("lblColour")->font().pointSizeF(), 12.0);
    QVERIFY(d.Label("lblColour")->font().bold());
    QCOMPARE(d.Button("btnChangeFont")->text(), QStringLiteral("Change font and colour..."));
    QCOMPARE(d.Button("btnBGCol")->text(), QStringLiteral("Change..."));
    QCOMPARE(d.Transparent()->text(), QStringLiteral("Transparent background"));
    QCOMPARE(d.Button("btnContinue")->text(), QStringLiteral("Continue"));
    QVERIFY(d.Button("btnContinue")->isDefault());
    QVERIFY(d.Button("btnContinue")->font().bold());
    QVERIFY(d.window.windowFlags() & Qt::Tool);
    QVERIFY(
        !(d.window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!d.window.isModal());
}

void tst_TextStyleDialog::setUpForShowsTheText_data()
{
    QTest::addColumn<int>("text");
    QTest::addColumn<FontSpec>("font");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("nameText");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QList<int>>("usablePositions");

    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8};
    const FontSpec fractional{QStringLiteral("Liberation Serif"), 10.5, True, True, False, True};
    QTest::addRow("title") << int(TitleText) << Arial12 << "Set up title style"
                           << "Arial"
                           << "12pt" << all;
    QTest::addRow("day names, fractional size")
        << int(DayNameText) << fractional << "Set up day name style"
        << "Liberation Serif"
        << "10.5pt" << all;
    QTest::addRow("day numbers") << int(DayNumberText) << Arial12 << "Set up day number style"
                                 << "Arial"
                                 << "12pt" << all;
    QTest::addRow("holidays") << int(HolidayText) << Arial12 << "Set up holiday number style"
                              << "Arial"
                              << "12pt" << all;
    QTest::addRow("moon phases: corners only")
        << int(MoonText) << Arial12 << "Set up moon phase style"
        << "You can only set the position"
        << "of the moon..." << QList<int>{0, 2, 6, 8};
}

void tst_TextStyleDialog::setUpForShowsTheText()
{
    QFETCH(int, text);
    QFETCH(FontSpec, font);
    StyleDialog d;
    d.Style(text).Font = font;
    d.Style(text).ForeColour = 0x0000FF;
    d.Style(text).BackColour = 0x00FF00;
    // Opened first for the moon, the dialog must come back whole for any other text.
    d.window.SetUpFor(MoonText);
    d.window.SetUpFor(text);

    const bool moon = text == MoonText;
    QTEST(d.window.windowTitle(), "caption");
    QTEST(d.Label("lblFontName")->text(), "nameText");
    QTEST(d.Label("lblFontSize")->text(), "sizeText");
    QFETCH(QList<int>, usablePositions);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(d.Position(i)->isEnabled(), usablePositions.contains(i));
    for (const char *name : {"btnChangeFont", "btnBGCol"})
        QCOMPARE(d.Button(name)->isEnabled(), !moon);
    QCOMPARE(d.Transparent()->isEnabled(), !moon);
    QCOMPARE(d.Label("lblFontName")->isEnabled(), !moon);
    QCOMPARE(d.Label("lblColour")->isVisible(), !moon);
    if (moon) {
        QCOMPARE(d.Label("lblFontName")->font().pointSize(), 16);
        return;
    }
    const QFont shown = d.Label("lblFontSize")->font();
    QCOMPARE(shown.family(), font.Name);
    QCOMPARE(shown.pointSizeF(), double(font.Size));
    QCOMPARE(shown.bold(), font.Bold == True);
    QCOMPARE(shown.italic(), font.Italic == True);
    QCOMPARE(shown.underline(), font.Underline == True);
    QCOMPARE(d.Label("lblFontName")->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(d.SampleBackground(), 0x00FF00);
    QVERIFY(!d.Transparent()->isChecked());
}

void tst_TextStyleDialog::openingStoresThePositionOnce_data()
{
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("expected");

    QTest::addRow("title bottom left") << int(TitleText) << 7 << 7;
    QTest::addRow("day numbers centre") << int(DayNumberText) << 5 << 5;
    QTest::addRow("moon top centre is taken as top left") << int(MoonText) << 2 << 1;
    QTest::addRow("moon bottom right") << int(MoonText) << 9 << 9;
    QTest::addRow("damaged title position: centre") << int(TitleText) << 0 << 5;
    QTest::addRow("damaged moon position: top left") << int(MoonText) << 12 << 1;
}

void tst_TextStyleDialog::openingStoresThePositionOnce()
{
    QFETCH(int, text);
    QFETCH(int, stored);
    QFETCH(int, expected);
    StyleDialog d;
    d.Style(text).Position = qint16(stored);
    d.window.SetUpFor(text);

    QVERIFY(d.Position(expected - 1)->isChecked());
    QCOMPARE(d.redraws.size(), 1);
    QCOMPARE(GridTextStyle(d.redraws[0], text).Position, expected);
}

void tst_TextStyleDialog::positionClick_data()
{
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");

    QTest::addRow("title top right") << int(TitleText) << 2 << 3;
    QTest::addRow("holidays bottom centre") << int(HolidayText) << 7 << 8;
    QTest::addRow("moon bottom left") << int(MoonText) << 6 << 7;
    QTest::addRow("moon cannot take the centre") << int(MoonText) << 4 << 1;
}

void tst_TextStyleDialog::positionClick()
{
    QFETCH(int, text);
    QFETCH(int, index);
    QFETCH(int, expected);
    StyleDialog d;
    d.Style(text).Position = 1;
    d.window.SetUpFor(text);
    d.redraws.clear();

    QTest::mouseClick(d.Position(index), Qt::LeftButton);
    QCOMPARE(d.Style(text).Position, expected);
    QCOMPARE(d.redraws.size(), expected == 1 ? 0 : 1);
}

void tst_TextStyleDialog::transparentBackground()
{
    StyleDialog d;
    d.Style(DayNameText).BackColour = -1;
    d.window.SetUpFor(DayNameText);
    QVERIFY(d.Transparent()->isChecked());
    QVERIFY(!d.Label("lblColour")->isVisible());
    QVERIFY(!d.Button("btnBGCol")->isEnabled());
    d.redraws.clear();

    d.Transparent()->click();
    QCOMPARE(d.Style(DayNameText).BackColour, 0xFFFFFF);
    QVERIFY(d.Label("lblColour")->isVisible());
    QVERIFY(d.Button("btnBGCol")->isEnabled());
    QCOMPARE(d.SampleBackground(), 0xFFFFFF);
    QVERIFY(d.dialogs.coloursAsked.isEmpty());
    QCOMPARE(d.redraws.size(), 1);

    d.Transparent()->click();
    QCOMPARE(d.Style(DayNameText).BackColour, -1);
    QVERIFY(!d.Label("lblColour")->isVisible());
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
    d.Style(TitleText).BackColour = 0x123456;
    d.window.SetUpFor(TitleText);
    d.redraws.clear();
    d.dialogs.colours.enqueue(answer);

    d.Button("btnBGCol")->click();
    QCOMPARE(d.dialogs.coloursAsked, QList<qint32>{0x123456});
    QCOMPARE(d.Style(TitleText).BackColour, stored);
    QCOMPARE(d.SampleBackground(), stored);
    QCOMPARE(d.redraws.size(), answer ? 1 : 0);
}

void tst_TextStyleDialog::fontAndColour_data()
{
    QTest::addColumn<std::optional<FontChoice>>("font");
    QTest::addColumn<std::optional<qint32>>("colour");
    QTest::addColumn<FontSpec>("storedFont");
    QTest::addColumn<qint32>("storedColour");
    QTest::addColumn<QString>("sizeText");

    const FontChoice serif{QStringLiteral("Liberation Serif"), 20, true, false, true, false};
    const FontSpec serifSpec{QStringLiteral("Liberation Serif"), 20, True, False, True, False};
    QTest::addRow("font and colour") << std::optional(serif) << std::optional<qint32>(0xFF0000)
                                     << serifSpec << qint32(0xFF0000) << "20pt";
    QTest::addRow("colour cancelled keeps the font")
        << std::optional(serif) << std::optional<qint32>() << serifSpec << qint32(0x000080)
        << "20pt";
    QTest::addRow("font cancelled") << std::optional<FontChoice>() << std::optional<qint32>(0xFF)
                                    << Arial12 << qint32(0x000080) << "12pt";
    FontChoice huge = serif;
    huge.size = 72;
    FontSpec largest = serifSpec;
    largest.Size = 36;
    QTest::addRow("size beyond the offered ones")
        << std::optional(huge) << std::optional<qint32>(0) << largest << qint32(0) << "36pt";
}

void tst_TextStyleDialog::fontAndColour()
{
    QFETCH(std::optional<FontChoice>, font);
    QFETCH(std::optional<qint32>, colour);
    StyleDialog d;
    d.Style(DayNumberText).Font = Arial12;
    d.Style(DayNumberText).ForeColour = 0x000080;
    d.window.SetUpFor(DayNumberText);
    d.redraws.clear();
    d.dialogs.fonts.enqueue(font);
    d.dialogs.colours.enqueue(colour);

    d.Button("btnChangeFont")->click();
    const FontChoice arial{QStringLiteral("Arial"), 12, false, false, false, false};
    QCOMPARE(d.dialogs.fontsAsked, QList<FontChoice>{arial});
    QCOMPARE(d.dialogs.coloursAsked, font ? QList<qint32>{0x000080} : QList<qint32>{});
    QTEST(d.Style(DayNumberText).Font, "storedFont");
    QTEST(d.Style(DayNumberText).ForeColour, "storedColour");
    QTEST(d.Label("lblFontSize")->text(), "sizeText");
    QCOMPARE(d.redraws.size(), font ? 1 : 0);
    if (font)
        QCOMPARE(d.Label("lblFontName")->text(), font->name);
}

void tst_TextStyleDialog::helpAndContinue()
{
    StyleDialog d;
    d.window.SetUpFor(TitleText);
    QList<int> topics;
    InstallHelpViewer([&topics](int topic) { topics.append(topic); });
    d.Find<QToolButton>(QStringLiteral("btnHelp"))->click();
    InstallHelpViewer(nullptr);
    QCOMPARE(topics, QList<int>{HelpTopic::TextStyle});

    const DateGridObject before = CurrentCalendar().Grid;
    d.Button("btnContinue")->click();
    QVERIFY(!d.window.isVisible());
    QCOMPARE(d.redraws.size(), 1);
    QVERIFY(CurrentCalendar().Grid == before);
}

QTEST_MAIN(tst_TextStyleDialog)
#include "tst_TextStyleDialog.moc"

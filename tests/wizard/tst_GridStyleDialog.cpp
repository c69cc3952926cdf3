#include "platform/helptopics.h"
#include "platform/support.h"
#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/languages.h"
#include "store/caldef.h"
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
const QDateTime March(QDate(2026, 3, 14), QTime(12, 0));

// What the designer drew at one redraw: the lines and language stored then, the month title laid
// out, and whether the grid carried its selection mark.
struct Redraw {
    DateGridObject grid;
    QString title;
    bool marked;
};

// True when the grid of the current calendar, drawn as selected, shows the magenta mark.
bool DrawsSelectionMark()
{
    ImageTarget page(180, 140);
    DrawGrid(page, True, 0);
    const QImage image = page.Image().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(255, 0, 255))
                return true;
        }
    }
    return false;
}

// The grid style dialog as the designer opens it on a placed grid of a new calendar in
// March 2026, laid out in English; colour dialogs answer from a script.
struct GridDialog {
    GridDialog()
        : clock(March)
    {
        InitLanguages();
        CurrentCalendar() = CalendarDefinition{};
        SetGridDefaults();
        DateGridObject &grid = CurrentCalendar().Grid;
        grid.Left = 10;
        grid.Top = 10;
        grid.Width = 150;
        grid.Height = 110;
        LayOutMonth(QDate(2026, 3, 1));
    }
    // Prepares and shows the dialog, as the designer's "Set date grid style" does.
    void Open()
    {
        window.Prepare();
        window.show();
    }
    LineStyle &Line(int k)
    {
        DateGridObject &grid = CurrentCalendar().Grid;
        return k == 0 ? grid.BorderLine : k == 1 ? grid.HorizontalLines : grid.VerticalLines;
    }
    template<typename Control> Control *Find(const QString &name)
    {
        Control *control = window.findChild<Control *>(name);
        Q_ASSERT(control);
        return control;
    }
    QCheckBox *Hide(int k) { return Find<QCheckBox>(QStringLiteral("chkObjHide%1").arg(k)); }
    QLabel *Sample(int k) { return Find<QLabel>(QStringLiteral("lblObjColExa%1").arg(k)); }
    QComboBox *Width(int k) { return Find<QComboBox>(QStringLiteral("selObjWidth%1").arg(k)); }
    QComboBox *Pattern(int k) { return Find<QComboBox>(QStringLiteral("selObjPattern%1").arg(k)); }
    QComboBox *Language() { return Find<QComboBox>(QStringLiteral("selLang")); }
    // Chooses an entry of a list as the user does.
    static void Choose(QComboBox *list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    TemporaryHome home;
    FixedClock clock;
    ScriptedDialogs dialogs;
    QList<Redraw> redraws;
    GridStyleDialog window{[this] {
        redraws.append({CurrentCalendar().Grid, GridTitle(), DrawsSelectionMark()});
    }};
};

QStringList Items(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}
} // namespace

class tst_GridStyleDialog : public QObject
{
    Q_OBJECT

private slots:
    void controlsCarryTheirTexts();
    void prepareShowsTheLine_data();
    void prepareShowsTheLine();
    void samplesShowTheColours();
    void hidingAndShowingALine();
    void lineColour_data();
    void lineColour();
    void widthAndPatternChoices_data();
    void widthAndPatternChoices();
    void languageShownAndChosen_data();
    void languageShownAndChosen();
    void selectionMarkIsLeftOffWhileShowing();
    void help();
};

void tst_GridStyleDialog::controlsCarryTheirTexts()
{
    GridDialog d;
    d.Open();
    QCOMPARE(d.window.windowTitle(), QStringLiteral("Set date grid options"));
    const QStringList frames{"Grid border", "Horizontal grid lines", "Vertical grid lines"};
    const QStringList patterns{"Solid", "Dot-Dot-Dot", "Dash-Dash-Dash", "Dash-Dot-Dash",
                               "Dash-Dot-Dot-Dash"};
    for (int k = 0; k < 3; ++k) {
        const QString n = QString::number(k);
        QCOMPARE(d.Find<QGroupBox>("frmObj" + n)->title(), frames[k]);
        QCOMPARE(d.Hide(k)->text(), QStringLiteral("Do not display"));
        QCOMPARE(d.Find<QLabel>("lblObjColour" + n)->text(), QStringLiteral("Colour"));
        QCOMPARE(d.Find<QPushButton>("btnObjCol" + n)->text(), QStringLiteral("Change..."));
        QCOMPARE(d.Find<QLabel>("lblObjWidth" + n)->text(), QStringLiteral("Width"));
        QCOMPARE(d.Find<QLabel>("lblObjPattern" + n)->text(), QStringLiteral("Pattern"));
        QCOMPARE(Items(d.Width(k)),
                 QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        QCOMPARE(Items(d.Pattern(k)), patterns);
        // Out of the user's reach, below the frame's visible area.
        QVERIFY(d.Width(k)->geometry().top() >= d.Find<QGroupBox>("frmObj" + n)->height());
    }
    QCOMPARE(d.Find<QGroupBox>(QStringLiteral("Frame1"))->title(), QStringLiteral("Language"));
    QCOMPARE(Items(d.Language()), QStringList({"English", "Français", "Español", "Italiano",
                                               "Deutsche", "Japanese (Latinised)"}));
    auto *continueButton = d.Find<QPushButton>(QStringLiteral("btnContinue"));
    QCOMPARE(continueButton->text(), QStringLiteral("Continue"));
    QVERIFY(continueButton->isDefault());
    QVERIFY(continueButton->font().bold());
    QVERIFY(!d.window.isModal());
    QVERIFY(d.redraws.isEmpty());
}

void tst_GridStyleDialog::prepareShowsTheLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<LineStyle>("style");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("widthText");
    QTest::addColumn<QString>("patternText");
    QTest::addColumn<bool>("patternEnabled");
    QTest::addColumn<LineStyle>("stored");

    QTest::addRow("solid border") << 0 << LineStyle{2, 0, 0} << false << "2"
                                  << "Solid" << false << LineStyle{2, 0, 0};
    QTest::addRow("dotted lines: list and record differ")
        << 1 << LineStyle{1, 2, 0} << false << "1"
        << "Dot-Dot-Dot" << true << LineStyle{1, 2, 0};
    QTest::addRow("dashed lines") << 2 << LineStyle{1, 1, 0xFF} << false << "1"
                                  << "Dash-Dash-Dash" << true << LineStyle{1, 1, 0xFF};
    QTest::addRow("dash-dot-dot") << 1 << LineStyle{1, 4, 0} << false << "1"
                                  << "Dash-Dot-Dot-Dash" << true << LineStyle{1, 4, 0};
    QTest::addRow("wide dashed line turns solid") << 2 << LineStyle{3, 3, 0} << false << "3"
                                                  << "Solid" << false << LineStyle{3, 0, 0};
    QTest::addRow("unknown pattern shows solid") << 1 << LineStyle{1, 9, 0} << false << "1"
                                                 << "Solid" << true << LineStyle{1, 9, 0};
    QTest::addRow("hidden line") << 1 << LineStyle{1, 0, -1} << true << "1"
                                 << "Solid" << true << LineStyle{1, 0, -1};
    QTest::addRow("unset border width shows 2, unstored") << 0 << LineStyle{0, 2, 0} << false << "2"
                                                          << "Solid" << false << LineStyle{0, 0, 0};
    QTest::addRow("unset line width shows 1, unstored") << 1 << LineStyle{0, 0, 0} << false << "1"
                                                        << "Solid" << false << LineStyle{0, 0, 0};
}

void tst_GridStyleDialog::prepareShowsTheLine()
{
    QFETCH(int, line);
    QFETCH(LineStyle, style);
    QFETCH(bool, hidden);
    GridDialog d;
    d.Line(line) = style;
    d.Open();

    QCOMPARE(d.Hide(line)->isChecked(), hidden);
    QCOMPARE(d.Sample(line)->text(), hidden ? QStringLiteral("(not shown)") : QString());
    for (const char *name : {"lblObjColour", "lblObjColExa", "btnObjCol", "lblObjWidth",
                             "selObjWidth", "lblObjPattern"})
        QCOMPARE(d.Find<QWidget>(name + QString::number(line))->isEnabled(), !hidden);
    QTEST(d.Width(line)->currentText(), "widthText");
    QTEST(d.Pattern(line)->currentText(), "patternText");
    QTEST(d.Pattern(line)->isEnabled(), "patternEnabled");
    QTEST(d.Line(line), "stored");
    QVERIFY(d.redraws.isEmpty());
}

void tst_GridStyleDialog::samplesShowTheColours()
{
    GridDialog d;
    d.Line(1).Colour = 0x0000FF;
    d.Line(2).Colour = -1;
    d.Open();
    auto background = [&d](int k) {
        return d.Sample(k)->palette().color(QPalette::Window);
    };
    QCOMPARE(background(0), QColor(Qt::black));
    QCOMPARE(background(1), QColor(Qt::red));
    QCOMPARE(background(2), d.window.palette().color(QPalette::Window));

    // A definition from before line styles: every visible sample is grey text colour.
    d.Line(0).Width = 0;
    d.window.Prepare();
    const QColor grey = d.window.palette().color(QPalette::Disabled, QPalette::WindowText);
    QCOMPARE(background(0), grey);
    QCOMPARE(background(1), grey);
    QCOMPARE(background(2), d.window.palette().color(QPalette::Window));
}

void tst_GridStyleDialog::hidingAndShowingALine()
{
    GridDialog d;
    d.Line(1).Colour = 0x00FF00;
    d.Open();

    d.Hide(1)->click();
    QCOMPARE(d.Line(1).Colour, -1);
    QCOMPARE(d.Sample(1)->text(), QStringLiteral("(not shown)"));
    QVERIFY(!d.Width(1)->isEnabled());
    QCOMPARE(d.redraws.size(), 1);
    QCOMPARE(d.redraws[0].grid.HorizontalLines.Colour, -1);

    d.Hide(1)->click();
    QCOMPARE(d.Line(1).Colour, 0);
    QCOMPARE(d.Sample(1)->text(), QString());
    QVERIFY(d.Width(1)->isEnabled());
    QCOMPARE(d.redraws.size(), 2);
}

void tst_GridStyleDialog::lineColour_data()
{
    QTest::addColumn<qint32>("colour");
    QTest::addColumn<std::optional<qint32>>("answer");
    QTest::addColumn<qint32>("asked");
    QTest::addColumn<qint32>("stored");

    QTest::addRow("chosen") << qint32(0x00FF00) << std::optional<qint32>(0x0000FF)
                            << qint32(0x00FF00) << qint32(0x0000FF);
    QTest::addRow("cancelled") << qint32(0x00FF00) << std::optional<qint32>() << qint32(0x00FF00)
                               << qint32(0x00FF00);
    QTest::addRow("hidden line starts from black")
        << qint32(-1) << std::optional<qint32>(0x808080) << qint32(0) << qint32(0x808080);
}

void tst_GridStyleDialog::lineColour()
{
    QFETCH(qint32, colour);
    QFETCH(std::optional<qint32>, answer);
    QFETCH(qint32, stored);
    GridDialog d;
    d.Line(2).Colour = colour;
    d.Open();
    d.dialogs.colours.enqueue(answer);

    // The button of a hidden line is disabled; the dialog's own handler is what it would run.
    d.window.btnObjCol_Click(2);
    QTEST(d.dialogs.coloursAsked.value(0), "asked");
    QCOMPARE(d.Line(2).Colour, stored);
    QCOMPARE(d.redraws.size(), answer ? 1 : 0);
    if (answer)
        QCOMPARE(d.Sample(2)->palette().color(QPalette::Window), DrawingTarget::ToColor(stored));
}

void tst_GridStyleDialog::widthAndPatternChoices_data()
{
    QTest::addColumn<bool>("choosePattern");
    QTest::addColumn<int>("index");
    QTest::addColumn<LineStyle>("stored");
    QTest::addColumn<bool>("patternEnabled");

    QTest::addRow("width 2 makes the dotted line solid")
        << false << 1 << LineStyle{2, 0, 0} << false;
    QTest::addRow("width 10") << false << 9 << LineStyle{10, 0, 0} << false;
    QTest::addRow("width 1 keeps the dots") << false << 0 << LineStyle{1, 2, 0} << true;
    QTest::addRow("pattern Dash-Dash-Dash stores dash") << true << 2 << LineStyle{1, 1, 0} << true;
    QTest::addRow("pattern Dash-Dot-Dash") << true << 3 << LineStyle{1, 3, 0} << true;
    QTest::addRow("pattern Solid") << true << 0 << LineStyle{1, 0, 0} << true;
}

void tst_GridStyleDialog::widthAndPatternChoices()
{
    QFETCH(bool, choosePattern);
    QFETCH(int, index);
    QFETCH(LineStyle, stored);
    GridDialog d;
    d.Line(1) = LineStyle{1, 2, 0};
    d.Open();

    GridDialog::Choose(choosePattern ? d.Pattern(1) : d.Width(1), index);
    QCOMPARE(d.Line(1), stored);
    QTEST(d.Pattern(1)->isEnabled(), "patternEnabled");
    QCOMPARE(d.redraws.size(), 1);
    QCOMPARE(d.redraws[0].grid.HorizontalLines, stored);
}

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
    CurrentCalendar().Grid.Language = stored;
    d.Open();
    QTEST(d.Language()->currentIndex(), "shown");
    QCOMPARE(CurrentCalendar().Grid.Language, stored);

    GridDialog::Choose(d.Language(), 4);
    QCOMPARE(CurrentCalendar().Grid.Language, 5);
    QCOMPARE(d.redraws.size(), 1);
    QCOMPARE(d.redraws[0].title, QStringLiteral("März 2026"));
    QCOMPARE(GridCells(1, 1).CellText, QStringLiteral("Montag"));
}

void tst_GridStyleDialog::selectionMarkIsLeftOffWhileShowing()
{
    GridDialog d;
    QVERIFY(DrawsSelectionMark());
    d.Open();
    d.Hide(0)->click();
    QVERIFY(!d.redraws.last().marked);

    // Continue redraws once more, with the mark, and closes.
    d.Find<QPushButton>(QStringLiteral("btnContinue"))->click();
    QCOMPARE(d.redraws.size(), 2);
    QVERIFY(d.redraws.last().marked);
    QVERIFY(!d.window.isVisible());

    // The close box asks nothing and redraws nothing; the next redraw has the mark again.
    d.Open();
    QVERIFY(!DrawsSelectionMark());
    QVERIFY(d.window.close());
    QCOMPARE(d.redraws.size(), 2);
    QVERIFY(DrawsSelectionMark());
}

void tst_GridStyleDialog::help()
{
    GridDialog d;
    d.Open();
    QList<int> topics;
    InstallHelpViewer([&topics](int topic) { topics.append(topic); });
    d.Find<QToolButton>(QStringLiteral("btnHelp"))->click();
    InstallHelpViewer(nullptr);
    QCOMPARE(topics, QList<int>{HelpTopic::GridStyle});
}

QTEST_MAIN(tst_GridStyleDialog)
#include "tst_GridStyleDialog.moc"

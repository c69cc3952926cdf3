/*
 * Tests the fine-tune dialog, which shows and edits an object's position and size in millimetres
 * against an A4 page. Each test builds the dialog over a fresh document, fills it with setUpFor,
 * and records every (coordinate, value) pair the dialog passes to its apply callback. setUpFor
 * takes left, top, width, height, but the four boxes are indexed Left, Width, Top, Height. Keys
 * reach a box through the type helper, and any warnings are read back from a ScriptedMessages
 * object. The tests cover display rounding, clamping to the page edges, and caret placement on
 * focus.
 */
#include "platform/helptopics.h"
#include "store/calendardocument.h"
#include "tests/support/scriptedmessages.h"
#include "wizard/finetunedialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <optional>

namespace {
// Warning texts are compared verbatim with what the dialog raises, so they must match its wording
// exactly. OffPage is expected when Left or Top would start the object beyond the page. ExtendsOff
// is expected when Width or Height would carry its far edge past the page, or when Left would push
// the existing width off.
const QString OffPage = QStringLiteral(
    "This value would put the object off of the page - resetting to a valid figure.");
const QString ExtendsOff = QStringLiteral(
    "This value would put make the object extend off of the page - resetting to a valid figure.");

using Applied = QList<QPair<int, float>>;

// Types keys into a box: digits and other characters as typed on the main keyboard, 'A'
// Ctrl+A (select all), 'B' Backspace, 'U' and 'V' the Up and Down arrows, 'S' Shift+Up,
// 'K' the next digit on the numeric keypad.
void type(QLineEdit *box, const QString &keys)
{
    // Because these letters and 'K' are commands, they can never be typed literally. Other
    // characters, such as 'x' or '-', are sent as themselves.
    const QHash<QChar, QPair<Qt::Key, Qt::KeyboardModifiers>> special{
        {QLatin1Char('A'), {Qt::Key_A, Qt::ControlModifier}},
        {QLatin1Char('B'), {Qt::Key_Backspace, Qt::NoModifier}},
        {QLatin1Char('U'), {Qt::Key_Up, Qt::NoModifier}},
        {QLatin1Char('V'), {Qt::Key_Down, Qt::NoModifier}},
        {QLatin1Char('S'), {Qt::Key_Up, Qt::ShiftModifier}},
    };
    // An index loop is used rather than range-for because 'K' consumes the following character as
    // its digit: "K2" sends keypad 2. A 'K' must therefore always be followed by a digit.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar key = keys[i];
        if (special.contains(key))
            QTest::keyClick(box, special[key].first, special[key].second);
        else if (key == QLatin1Char('K'))
            QTest::keyClick(box, Qt::Key(Qt::Key_0 + keys[++i].digitValue()), Qt::KeypadModifier);
        else
            QTest::keyClick(box, key.toLatin1());
    }
}
} // namespace

// Each slot builds its own dialog. The only state shared between slots is the document, and init
// rebuilds it before every test.
class tst_FineTuneDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so no test sees page edits made by another.
    void init();
    void setUpForFillsTheBoxes();
    void valuesShowTenths_data();
    void valuesShowTenths();
    void committingAppliesAndCorrects_data();
    void committingAppliesAndCorrects();
    void focusPutsTheCaretAtTheEnd();

private:
    // Boxes are named txtCoord0 to txtCoord3 in Left, Width, Top, Height order.
    QLineEdit *coordinateBox(FineTuneDialog &dialog, int index)
    {
        return dialog.findChild<QLineEdit *>(QStringLiteral("txtCoord%1").arg(index));
    }
    QString label(FineTuneDialog &dialog, const char *name)
    {
        return dialog.findChild<QLabel *>(QLatin1String(name))->text();
    }

    // Held in an optional so that init can replace it with a freshly constructed document each
    // time.
    std::optional<CalendarDocument> document; // an A4 portrait page
};

void tst_FineTuneDialog::init()
{
    // emplace destroys any previous document before constructing the new one.
    document.emplace();
    const CalendarEdit edit = document->edit();
    // These 210 × 297 bounds drive every correction below; for example, a width beside left 16 is
    // clamped to 210 - 16 = 194.
    edit->header.pageWidthMm = wholeMillimetres(210);
    edit->header.pageHeightMm = wholeMillimetres(297);
}

void tst_FineTuneDialog::setUpForFillsTheBoxes()
{
    Applied applied;
    FineTuneDialog dialog(*document, [&](Coordinate which, float value) {
        applied.append({int(which), value});
    });
    // Right at is 16 + 178 = 194, and Bottom at is 20.5 + 127.5 = 148.
    dialog.setUpFor(Selection::Picture, {16, 20.5f, 178, 127.5f});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Fine tune picture"));
    QCOMPARE(coordinateBox(dialog, 0)->text(), QStringLiteral("16"));
    QCOMPARE(coordinateBox(dialog, 1)->text(), QStringLiteral("178"));
    QCOMPARE(coordinateBox(dialog, 2)->text(), QStringLiteral("20.5"));
    QCOMPARE(coordinateBox(dialog, 3)->text(), QStringLiteral("127.5"));
    QCOMPARE(label(dialog, "lblRightAt"), QStringLiteral("Right at\r\n194"));
    QCOMPARE(label(dialog, "lblBottomAt"), QStringLiteral("Bottom at\r\n148"));
    QCOMPARE(label(dialog, "lblNotice"), QStringLiteral("All positions are given in MILLIMETRES."));
    QCOMPARE(label(dialog, "lblCoord3"), QStringLiteral("Height"));
    // Filling the boxes must not be reported as an edit.
    QVERIFY(applied.isEmpty());
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("btnContinue"));
    QVERIFY(button->isDefault());
    dialog.show();
    // Continue hides the dialog but applies nothing.
    button->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(applied.isEmpty());
}

void tst_FineTuneDialog::valuesShowTenths_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("shown");

    // Values are shown to at most one decimal, with no trailing ".0". For example, 20.25 becomes
    // 20.3 and 0.04 becomes 0.
    QTest::addRow("whole") << 32.0f << "32";
    QTest::addRow("a tenth") << 148.5f << "148.5";
    QTest::addRow("float noise") << 223.00299f << "223";
    QTest::addRow("hundredths round") << 20.25f << "20.3";
    QTest::addRow("below a twentieth") << 0.04f << "0";
}

void tst_FineTuneDialog::valuesShowTenths()
{
    QFETCH(float, value);
    FineTuneDialog dialog(*document, [](Coordinate, float) {});
    // Width and top are 0, so Right at equals the left value and shows the same rounding.
    dialog.setUpFor(Selection::Picture, {value, 0, 0, value});
    QTEST(coordinateBox(dialog, 0)->text(), "shown");
    QTEST(coordinateBox(dialog, 3)->text(), "shown");
    QFETCH(QString, shown);
    QCOMPARE(label(dialog, "lblRightAt"), QStringLiteral("Right at\r\n") + shown);
}

void tst_FineTuneDialog::committingAppliesAndCorrects_data()
{
    QTest::addColumn<QList<float>>("boxes"); // Left, Width, Top, Height before typing
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("commit"); // "enter", "focus" (it leaves the box) or nothing
    QTest::addColumn<Applied>("applied");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("after");
    // Box order: left 16, width 178, top 16, height 127.5.
    const QList<float> a4{16, 178, 16, 127.5f};
    const QStringList shown{QStringLiteral("16"), QStringLiteral("178"), QStringLiteral("16"),
                            QStringLiteral("127.5")};
    // Returns the untouched display with a single box replaced.
    auto with = [&shown](int index, const QString &text) {
        QStringList boxes = shown;
        boxes[index] = text;
        return boxes;
    };
    const QString enter = QStringLiteral("enter");
    const QString focus = QStringLiteral("focus");
    // 'A' selects all, so the typed digits replace the box instead of being appended.
    QTest::addRow("typing alone applies nothing")
        << a4 << 0 << QStringLiteral("A250") << QString() << Applied{} << QStringList{}
        << with(0, QStringLiteral("250"));
    // 250 is corrected to 210 - 178 = 32.
    QTest::addRow("left past the page")
        << a4 << 0 << QStringLiteral("A250") << enter << Applied{{0, 32}} << QStringList{OffPage}
        << with(0, QStringLiteral("32"));
    // Without select-all, the caret sits at the end, so "0" turns "16" into "160". The width is
    // corrected first to 210 - 160 = 50, and then left 160 is applied.
    QTest::addRow("left pushes the width off")
        << a4 << 0 << QStringLiteral("0") << focus << Applied{{1, 50}, {0, 160}}
        << QStringList{ExtendsOff}
        << QStringList{QStringLiteral("160"), QStringLiteral("50"), QStringLiteral("16"),
                       QStringLiteral("127.5")};
    QTest::addRow("width past the edge")
        << a4 << 1 << QStringLiteral("A200") << enter << Applied{{1, 194}}
        << QStringList{ExtendsOff} << with(1, QStringLiteral("194"));
    // 300 is corrected to 297 - 127.5 = 169.5.
    QTest::addRow("top past the page")
        << a4 << 2 << QStringLiteral("A300") << focus << Applied{{2, 169.5f}}
        << QStringList{OffPage} << with(2, QStringLiteral("169.5"));
    // 290 is corrected to 297 - 16 = 281.
    QTest::addRow("height past the edge")
        << a4 << 3 << QStringLiteral("A290") << enter << Applied{{3, 281}}
        << QStringList{ExtendsOff} << with(3, QStringLiteral("281"));
    // Three backspaces clear "178", and an empty box commits as 0.
    QTest::addRow("width emptied applies 0")
        << a4 << 1 << QStringLiteral("BBB") << enter << Applied{{1, 0}} << QStringList{}
        << with(1, QStringLiteral("0"));
    // "16" becomes "1" and then "16" again, so no change is reported.
    QTest::addRow("the same value again applies nothing")
        << a4 << 0 << QStringLiteral("B6") << enter << Applied{} << QStringList{} << shown;
    QTest::addRow("hundredths are rounded to tenths")
        << a4 << 0 << QStringLiteral("A1.25") << enter << Applied{{0, 1.3f}} << QStringList{}
        << with(0, QStringLiteral("1.3"));
    // Text that is not a number reverts to the previous 16.
    QTest::addRow("two full stops bring the last value back")
        << a4 << 0 << QStringLiteral("A1.2.3") << enter << Applied{} << QStringList{} << shown;
    QTest::addRow("keypad digits count like the others")
        << a4 << 0 << QStringLiteral("AK2K5K0") << enter << Applied{{0, 32}} << QStringList{OffPage}
        << with(0, QStringLiteral("32"));
    QTest::addRow("letters are discarded")
        << a4 << 0 << QStringLiteral("x-") << enter << Applied{} << QStringList{} << shown;
    // The box keeps only "1.2345", which rounds to 1.2.
    QTest::addRow("six characters at most")
        << a4 << 0 << QStringLiteral("A1.23456") << enter << Applied{{0, 1.2f}} << QStringList{}
        << with(0, QStringLiteral("1.2"));
    // Arrow keys apply at once, without Enter or a focus change.
    QTest::addRow("up arrow: a millimetre")
        << a4 << 0 << QStringLiteral("U") << QString() << Applied{{0, 17}} << QStringList{}
        << with(0, QStringLiteral("17"));
    QTest::addRow("shift and up arrow: a tenth")
        << a4 << 3 << QStringLiteral("S") << QString() << Applied{{3, 127.6f}} << QStringList{}
        << with(3, QStringLiteral("127.6"));
    QTest::addRow("down arrow stops at 0")
        << QList<float>{0.5f, 178, 16, 127.5f} << 0 << QStringLiteral("V") << QString()
        << Applied{{0, 0}} << QStringList{} << with(0, QStringLiteral("0"));
    // The first Up gives 194, which fits exactly (16 + 194 = 210). The second gives 195, which is
    // corrected back to 194 with a warning and reported again even though the value is unchanged.
    QTest::addRow("up arrow past the edge is checked")
        << QList<float>{16, 193, 16, 127.5f} << 1 << QStringLiteral("UU") << QString()
        << Applied{{1, 194}, {1, 194}} << QStringList{ExtendsOff} << with(1, QStringLiteral("194"));
}

void tst_FineTuneDialog::committingAppliesAndCorrects()
{
    QFETCH(QList<float>, boxes);
    QFETCH(int, box);
    QFETCH(QString, keys);
    QFETCH(QString, commit);
    QFETCH(Applied, applied);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, after);
    ScriptedMessages messages;
    Applied seen;
    FineTuneDialog dialog(*document, [&](Coordinate which, float value) {
        seen.append({int(which), value});
    });
    // Reorders the row from box order into setUpFor's left, top, width, height order.
    dialog.setUpFor(Selection::Grid, {boxes[0], boxes[2], boxes[1], boxes[3]});
    dialog.show();
    // Key clicks and focus changes only take effect once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit *target = coordinateBox(dialog, box);
    target->setFocus();
    type(target, keys);
    if (commit == QLatin1String("enter"))
        QTest::keyClick(target, Qt::Key_Return);
    else if (commit == QLatin1String("focus"))
        coordinateBox(dialog, (box + 1) % 4)->setFocus();
    QCOMPARE(seen, applied);
    QCOMPARE(messages.texts(), warnings);
    for (const MessageRequest &shown : messages.shown)
        QCOMPARE(shown.icon, MessageIcon::Warning);
    const QStringList texts{coordinateBox(dialog, 0)->text(), coordinateBox(dialog, 1)->text(),
                            coordinateBox(dialog, 2)->text(), coordinateBox(dialog, 3)->text()};
    QCOMPARE(texts, after);
    // Enter takes the value; it does not close the dialog.
    QVERIFY(dialog.isVisible());
}

void tst_FineTuneDialog::focusPutsTheCaretAtTheEnd()
{
    FineTuneDialog dialog(*document, [](Coordinate, float) {});
    dialog.setUpFor(Selection::Picture, {16, 16, 178, 127.5f});
    dialog.show();
    QLineEdit *height = coordinateBox(dialog, 3);
    // A synthetic tab-focus event reproduces tabbing into the box.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(height, &focus);
    // "127.5" has five characters, so the caret sits after the last one, with nothing selected.
    QCOMPARE(height->cursorPosition(), 5);
    QVERIFY(!height->hasSelectedText());
}

QTEST_MAIN(tst_FineTuneDialog)
#include "tst_FineTuneDialog.moc"

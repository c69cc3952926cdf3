#include "platform/helptopics.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testdocument.h"
#include "wizard/finetunedialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
const QString OffPage = QStringLiteral(
    "This value would put the object off of the page - resetting to a valid figure.");
const QString ExtendsOff = QStringLiteral(
    "This value would put make the object extend off of the page - resetting to a valid figure.");

using Applied = QList<QPair<int, float>>;

// Types keys into a box: digits and other characters as typed on the main keyboard, 'B'
// Backspace, 'D' Delete, 'K' the next digit on the numeric keypad.
void type(QLineEdit *box, const QString &keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar key = keys[i];
        if (key == QLatin1Char('B'))
            QTest::keyClick(box, Qt::Key_Backspace);
        else if (key == QLatin1Char('D'))
            QTest::keyClick(box, Qt::Key_Delete);
        else if (key == QLatin1Char('K'))
            QTest::keyClick(box, Qt::Key(Qt::Key_0 + keys[++i].digitValue()), Qt::KeypadModifier);
        else
            QTest::keyClick(box, key.toLatin1());
    }
}
} // namespace

class tst_FineTuneDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void setUpForFillsTheBoxes();
    void typingAppliesAndCorrects_data();
    void typingAppliesAndCorrects();
    void focusPutsTheCaretAtTheEnd();

private:
    QLineEdit *coordinateBox(FineTuneDialog &dialog, int index)
    {
        return dialog.findChild<QLineEdit *>(QStringLiteral("txtCoord%1").arg(index));
    }
    QString label(FineTuneDialog &dialog, const char *name)
    {
        return dialog.findChild<QLabel *>(QLatin1String(name))->text();
    }
};

void tst_FineTuneDialog::init()
{
    testDocument().page().pageWidth = 210;
    testDocument().page().pageHeight = 297;
}

void tst_FineTuneDialog::setUpForFillsTheBoxes()
{
    Applied applied;
    FineTuneDialog dialog(testDocument(), [&](int which, float value) {
        applied.append({which, value});
    });
    dialog.setUpFor(QStringLiteral("picture"), 16, 20.5f, 178, 127.5f, 1);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Fine tune picture"));
    QCOMPARE(coordinateBox(dialog, 0)->text(), QStringLiteral("16"));
    QCOMPARE(coordinateBox(dialog, 1)->text(), QStringLiteral("178"));
    QCOMPARE(coordinateBox(dialog, 2)->text(), QStringLiteral("20.5"));
    QCOMPARE(coordinateBox(dialog, 3)->text(), QStringLiteral("127.5"));
    QCOMPARE(label(dialog, "lblRightAt"), QStringLiteral("Right at\r\n194"));
    QCOMPARE(label(dialog, "lblBottomAt"), QStringLiteral("Bottom at\r\n148"));
    QCOMPARE(label(dialog, "lblNotice"), QStringLiteral("All positions are given in MILLIMETRES."));
    QCOMPARE(label(dialog, "lblCoord3"), QStringLiteral("Height"));
    QVERIFY(applied.isEmpty());
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("btnContinue"));
    QVERIFY(button->isDefault());
    dialog.show();
    button->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(applied.isEmpty());
}

void tst_FineTuneDialog::typingAppliesAndCorrects_data()
{
    QTest::addColumn<QStringList>("boxes"); // Left, Width, Top, Height before typing
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Applied>("applied");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("after");
    const QStringList a4{QStringLiteral("16"), QStringLiteral("178"), QStringLiteral("16"),
                         QStringLiteral("127.5")};
    auto with = [&a4](int index, const QString &text) {
        QStringList boxes = a4;
        boxes[index] = text;
        return boxes;
    };
    QTest::addRow("left past the page")
        << with(0, QString()) << 0 << QStringLiteral("250") << Applied{{0, 2}, {0, 25}, {0, 32}}
        << QStringList{OffPage} << with(0, QStringLiteral("32"));
    QTest::addRow("left pushes the width off")
        << a4 << 0 << QStringLiteral("0") << Applied{{1, 50}, {0, 160}} << QStringList{ExtendsOff}
        << QStringList{QStringLiteral("160"), QStringLiteral("50"), QStringLiteral("16"),
                       QStringLiteral("127.5")};
    QTest::addRow("width past the edge")
        << with(1, QString()) << 1 << QStringLiteral("200") << Applied{{1, 2}, {1, 20}, {1, 194}}
        << QStringList{ExtendsOff} << with(1, QStringLiteral("194"));
    QTest::addRow("top past the page")
        << with(2, QString()) << 2 << QStringLiteral("300") << Applied{{2, 3}, {2, 30}, {2, 169.5f}}
        << QStringList{OffPage} << with(2, QStringLiteral("169.5"));
    QTest::addRow("height past the edge")
        << with(3, QString()) << 3 << QStringLiteral("290") << Applied{{3, 2}, {3, 29}, {3, 281}}
        << QStringList{ExtendsOff} << with(3, QStringLiteral("281"));
    QTest::addRow("width emptied applies 0")
        << with(1, QStringLiteral("5")) << 1 << QStringLiteral("B") << Applied{{1, 0}}
        << QStringList{} << with(1, QString());
    QTest::addRow("delete applies what is left")
        << a4 << 1 << QStringLiteral("D") << Applied{{1, 178}} << QStringList{} << a4;
    QTest::addRow("full stop waits for a digit")
        << with(0, QStringLiteral("1")) << 0 << QStringLiteral(".5") << Applied{{0, 1.5f}}
        << QStringList{} << with(0, QStringLiteral("1.5"));
    QTest::addRow("keypad digits wait for a main digit")
        << with(0, QStringLiteral("1")) << 0 << QStringLiteral("K2K33") << Applied{{0, 32}}
        << QStringList{OffPage} << with(0, QStringLiteral("32"));
    QTest::addRow("letters are discarded")
        << with(0, QStringLiteral("1")) << 0 << QStringLiteral("x-") << Applied{} << QStringList{}
        << with(0, QStringLiteral("1"));
    QTest::addRow("two full stops are not a number")
        << with(0, QStringLiteral("1")) << 0 << QStringLiteral(".2.3B") << Applied{{0, 1.2f}}
        << QStringList{} << with(0, QStringLiteral("1.2."));
    QTest::addRow("six characters at most")
        << with(0, QString()) << 0 << QStringLiteral("1.23456")
        << Applied{{0, 1}, {0, 1.2f}, {0, 1.23f}, {0, 1.234f}, {0, 1.2345f}, {0, 1.2345f}}
        << QStringList{} << with(0, QStringLiteral("1.2345"));
}

void tst_FineTuneDialog::typingAppliesAndCorrects()
{
    QFETCH(QStringList, boxes);
    QFETCH(int, box);
    QFETCH(QString, keys);
    QFETCH(Applied, applied);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, after);
    ScriptedMessages messages;
    Applied seen;
    FineTuneDialog dialog(testDocument(), [&](int which, float value) {
        seen.append({which, value});
    });
    dialog.setUpFor(QStringLiteral("date grid"), 0, 0, 0, 0, 2);
    for (int i = 0; i < 4; ++i)
        coordinateBox(dialog, i)->setText(boxes[i]);
    dialog.show();
    QLineEdit *target = coordinateBox(dialog, box);
    target->setFocus();
    type(target, keys);
    QCOMPARE(seen, applied);
    QCOMPARE(messages.texts(), warnings);
    for (const MessageRequest &shown : messages.shown)
        QCOMPARE(shown.icon, MessageIcon::Warning);
    const QStringList texts{coordinateBox(dialog, 0)->text(), coordinateBox(dialog, 1)->text(),
                            coordinateBox(dialog, 2)->text(), coordinateBox(dialog, 3)->text()};
    QCOMPARE(texts, after);
}

void tst_FineTuneDialog::focusPutsTheCaretAtTheEnd()
{
    FineTuneDialog dialog(testDocument(), [](int, float) {});
    dialog.setUpFor(QStringLiteral("picture"), 16, 16, 178, 127.5f, 1);
    dialog.show();
    QLineEdit *height = coordinateBox(dialog, 3);
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(height, &focus);
    QCOMPARE(height->cursorPosition(), 5);
    QVERIFY(!height->hasSelectedText());
}

QTEST_MAIN(tst_FineTuneDialog)
#include "tst_FineTuneDialog.moc"

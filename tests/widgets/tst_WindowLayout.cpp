/*
 * Checks where besideFrame puts a 300 × 200 frame next to a work rectangle on a 1280 × 800 screen
 * whose usable area starts below a 30-pixel panel. Each row gives the work rectangle and the
 * expected top-left corner. The frame keeps its size and stays inside the usable area in every
 * case.
 */
#include "widgets/windowlayout.h"

#include <QtTest>

class tst_WindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void besideTheWork_data();
    void besideTheWork();
};

void tst_WindowLayout::besideTheWork_data()
{
    QTest::addColumn<QRect>("work");
    QTest::addColumn<QPoint>("expected"); // the frame's top left

    // A 300 x 200 frame on a 1280 x 800 screen whose top 30 pixels are a panel.
    QTest::addRow("right of it") << QRect(100, 100, 400, 400) << QPoint(508, 100);
    // The work's left edge is 700, so 700 - 8 - 300 = 392. This leaves the same 8-pixel gap as 500
    // + 8 = 508 on the right.
    QTest::addRow("left when the right is full") << QRect(700, 100, 500, 400) << QPoint(392, 100);
    QTest::addRow("below when both sides are full")
        << QRect(100, 40, 1080, 400) << QPoint(100, 448);
    QTest::addRow("above when only that is free") << QRect(100, 300, 1080, 500) << QPoint(100, 92);
    // At y 650 the frame would end at 850, past the screen's 800, so it is pulled up to 800 - 200
    // = 600.
    QTest::addRow("kept above the screen's bottom")
        << QRect(100, 650, 400, 140) << QPoint(508, 600);
    QTest::addRow("kept below the panel") << QRect(100, 0, 400, 140) << QPoint(508, 30);
    // Only a 10-pixel strip on the right is free, so the frame goes to that side and is pulled
    // back onto the screen at 1280 - 300 = 980.
    QTest::addRow("no room: the widest side, on the screen")
        << QRect(0, 30, 1270, 770) << QPoint(980, 30);
}

void tst_WindowLayout::besideTheWork()
{
    QFETCH(QRect, work);
    const QRect available(0, 30, 1280, 770);
    const QRect place = besideFrame(QSize(300, 200), work, available);
    QTEST(place.topLeft(), "expected");
    QCOMPARE(place.size(), QSize(300, 200));
    QVERIFY(available.contains(place));
}

QTEST_MAIN(tst_WindowLayout)
#include "tst_WindowLayout.moc"

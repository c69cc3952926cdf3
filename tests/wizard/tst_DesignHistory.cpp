/*
 * Checks that DesignHistory records an undo step only when the design differs from the state it
 * was reset to, not when only the header's save time changes. When a step exists, undo returns the
 * start, redo returns the saved state, and a second redo returns nothing.
 */
#include "wizard/designhistory.h"

#include <QtTest>

class tst_DesignHistory : public QObject
{
    Q_OBJECT

private slots:
    void onlyDesignChangesAreSteps_data();
    void onlyDesignChangesAreSteps();
};

void tst_DesignHistory::onlyDesignChangesAreSteps_data()
{
    QTest::addColumn<double>("lastSaved");
    QTest::addColumn<float>("gridLeft");
    QTest::addColumn<bool>("step");
    QTest::addRow("saved again, nothing changed") << 46000.5 << 16.0f << false;
    QTest::addRow("the grid moved") << 46000.0 << 18.0f << true;
    QTest::addRow("the grid moved and saved later") << 46000.5 << 18.0f << true;
}

// Every save stamps the header with its time; only a change of the design is a step to undo.
void tst_DesignHistory::onlyDesignChangesAreSteps()
{
    QFETCH(double, lastSaved);
    QFETCH(float, gridLeft);
    QFETCH(bool, step);
    Calendar start;
    start.header.lastSaved = 46000.0;
    start.grid.left = 16;
    DesignHistory history;
    history.reset(start);
    Calendar saved = start;
    saved.header.lastSaved = lastSaved;
    saved.grid.left = gridLeft;
    history.record(saved);

    const std::optional<Calendar> undone = history.undo();
    QCOMPARE(undone.has_value(), step);
    // When only the save time changed there is no step, so undo gives nothing and nothing else is
    // checked.
    if (!step)
        return;
    QVERIFY(*undone == start);
    const std::optional<Calendar> redone = history.redo();
    QVERIFY(redone && *redone == saved);
    // The only recorded step has been redone, so nothing is left to redo.
    QVERIFY(!history.redo());
}

QTEST_MAIN(tst_DesignHistory)
#include "tst_DesignHistory.moc"

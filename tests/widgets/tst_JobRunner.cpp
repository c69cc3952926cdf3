#include "platform/job.h"
#include "platform/progress.h"
#include "tests/support/outcometexts.h"
#include "widgets/busywindow.h"
#include "widgets/jobrunner.h"

#include <QApplication>
#include <QPushButton>
#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {
// What the work of a stepped job did, kept apart from the job so that it outlives it.
struct Record {
    std::atomic<int> stepsDone = 0;
    std::atomic<bool> sawCancel = false;
};

// Work of a few steps that waits before each one until the test lets it go on (or it is
// cancelled), so that the test knows where the work is when it acts.
class SteppedJob final : public WorkerJob
{
public:
    SteppedJob(int steps, bool cancellable, Record &record)
        : m_steps(steps)
        , m_cancellable(cancellable)
        , m_record(record)
    {}
    ~SteppedJob() override { stop(); }

    bool canCancel() const override { return m_cancellable; }
    // Lets the work take its next step.
    void allow() { m_gate.release(); }

private:
    Outcome work(Progress &progress) override
    {
        for (int step = 1; step <= m_steps; ++step) {
            progress.updateStatus(QStringLiteral("Step %1").arg(step), step, m_steps);
            while (!m_gate.tryAcquire(1, 10) && !progress.cancelled()) {
            }
            if (progress.cancelled()) {
                m_record.sawCancel = true;
                return Outcome().failQuietly();
            }
            ++m_record.stepsDone;
        }
        return Outcome().inform(QStringLiteral("All %1 steps done").arg(m_steps));
    }

    const int m_steps;
    const bool m_cancellable;
    Record &m_record;
    QSemaphore m_gate;
};

// The busy windows on the screen.
QList<BusyWindow *> shownBusyWindows()
{
    QList<BusyWindow *> shown;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *busy = qobject_cast<BusyWindow *>(window); busy && busy->isVisible())
            shown.append(busy);
    }
    return shown;
}

// What the runner's jobs told when they ended.
struct Told {
    QList<Outcome> outcomes;
    QList<int> busyAtDone; // busy windows and hourglass on the screen as each done ran
};

// A window with a runner, and what the runner's jobs did and told, which outlives the window.
struct Starter {
    Starter()
    {
        window->resize(400, 300);
        window->show();
    }
    // Starts a job of steps steps; nullptr when the runner refused it.
    SteppedJob *start(int steps, bool cancellable = true)
    {
        auto job = std::make_unique<SteppedJob>(steps, cancellable, record);
        SteppedJob *started = job.get();
        Told *into = &told;
        const bool running = runner->start(std::move(job), [into](const Outcome &outcome) {
            into->busyAtDone.append(int(shownBusyWindows().size())
                                    + (QGuiApplication::overrideCursor() ? 1 : 0));
            into->outcomes.append(outcome);
        });
        return running ? started : nullptr;
    }

    Record record;
    Told told;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    JobRunner *runner = new JobRunner(window.get());
    QSignalSpy idle{runner, &JobRunner::idle};
};
} // namespace

class tst_JobRunner : public QObject
{
    Q_OBJECT

private slots:
    void busyWindowFollowsTheJob_data();
    void busyWindowFollowsTheJob();
    void cancelStopsTheJobAtItsNextStep_data();
    void cancelStopsTheJobAtItsNextStep();
    void secondStartWhileBusyIsRefused();
    void closingTheWindowStopsTheJob();
};

void tst_JobRunner::busyWindowFollowsTheJob_data()
{
    QTest::addColumn<bool>("cancellable");
    QTest::addRow("with Cancel") << true;
    QTest::addRow("without Cancel") << false;
}

// The busy window shows each step as the work takes it, modal to the window that started the
// job, and goes before done is called.
void tst_JobRunner::busyWindowFollowsTheJob()
{
    QFETCH(bool, cancellable);
    Starter starter;
    SteppedJob *job = starter.start(3, cancellable);
    QVERIFY(job);
    QVERIFY(starter.runner->isBusy());
    BusyWindow *busy = starter.runner->busyWindow();
    QVERIFY(busy);
    QVERIFY(busy->isVisible());
    QCOMPARE(busy->parentWidget(), starter.window.get());
    QCOMPARE(busy->windowModality(), Qt::WindowModal);
    QCOMPARE(QApplication::activeModalWidget(), busy);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(busy->findChild<QPushButton *>(QStringLiteral("btnCancel"))->isVisible(), cancellable);
    QCOMPARE(shownBusyWindows(), QList<BusyWindow *>{busy});

    for (int step = 1; step <= 3; ++step) {
        QTRY_COMPARE(busy->activityText(), QStringLiteral("Step %1").arg(step));
        QCOMPARE(busy->progressValue(), step * 100 / 3);
        QCOMPARE(starter.record.stepsDone.load(), step - 1);
        job->allow();
    }
    QVERIFY(starter.idle.wait(10000));
    QCOMPARE(starter.told.outcomes.size(), 1);
    QVERIFY(starter.told.outcomes[0]);
    QCOMPARE(texts(starter.told.outcomes[0]), QStringList{QStringLiteral("All 3 steps done")});
    QCOMPARE(starter.told.busyAtDone, QList<int>{0});
    QVERIFY(!starter.runner->isBusy());
    QVERIFY(!starter.runner->busyWindow());
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_JobRunner::cancelStopsTheJobAtItsNextStep_data()
{
    QTest::addColumn<bool>("escape"); // else the Cancel button
    QTest::addRow("Cancel button") << false;
    QTest::addRow("Escape") << true;
}

// The user's Cancel reaches the work, which stops at its next step and ends without a word;
// the busy window stays until then.
void tst_JobRunner::cancelStopsTheJobAtItsNextStep()
{
    QFETCH(bool, escape);
    Starter starter;
    SteppedJob *job = starter.start(4);
    QVERIFY(job);
    BusyWindow *busy = starter.runner->busyWindow();
    job->allow();
    QTRY_COMPARE(busy->activityText(), QStringLiteral("Step 2"));
    if (escape)
        QTest::keyClick(busy, Qt::Key_Escape);
    else
        QTest::mouseClick(busy->findChild<QPushButton *>(QStringLiteral("btnCancel")),
                          Qt::LeftButton);
    QVERIFY(job->isCancelled());
    QVERIFY2(busy->isVisible(), "the busy window goes with the work, not before");
    job->allow();
    QVERIFY(starter.idle.wait(10000));
    QCOMPARE(starter.record.stepsDone.load(), 1);
    QCOMPARE(starter.told.outcomes.size(), 1);
    QVERIFY(!starter.told.outcomes[0]);
    QCOMPARE(texts(starter.told.outcomes[0]), QStringList());
    QVERIFY(shownBusyWindows().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
}

// One job at a time: a second is refused, unstarted, and the next after the first is taken.
void tst_JobRunner::secondStartWhileBusyIsRefused()
{
    Starter starter;
    SteppedJob *first = starter.start(1);
    QVERIFY(first);
    QVERIFY(!starter.start(1));
    QCOMPARE(shownBusyWindows().size(), 1);
    first->allow();
    QVERIFY(starter.idle.wait(10000));
    QCOMPARE(starter.told.outcomes.size(), 1);
    QCOMPARE(starter.record.stepsDone.load(), 1);

    SteppedJob *next = starter.start(1);
    QVERIFY(next);
    next->allow();
    QVERIFY(starter.idle.wait(10000));
    QCOMPARE(starter.told.outcomes.size(), 2);
    QCOMPARE(starter.record.stepsDone.load(), 2);
}

// A window that goes while its job runs takes the job with it: the work is cancelled and
// waited for, and nothing is told.
void tst_JobRunner::closingTheWindowStopsTheJob()
{
    Starter starter;
    SteppedJob *job = starter.start(3);
    QVERIFY(job);
    QTRY_COMPARE(starter.runner->busyWindow()->activityText(), QStringLiteral("Step 1"));
    const QPointer<SteppedJob> watched(job);
    starter.window.reset();
    QVERIFY(!watched);
    QVERIFY(starter.record.sawCancel);
    QCOMPARE(starter.record.stepsDone.load(), 0);
    QVERIFY(shownBusyWindows().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    // Whatever the job had sent on its way to this thread comes to nothing.
    QCoreApplication::sendPostedEvents();
    QVERIFY(starter.told.outcomes.isEmpty());
}

QTEST_MAIN(tst_JobRunner)
#include "tst_JobRunner.moc"

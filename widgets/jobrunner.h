#pragma once

#include "platform/outcome.h"
#include "platform/support.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class BusyWindow;
class Job;
class QWidget;

// Runs a window's long work as a job, one at a time. While it runs, the busy window shows its
// steps, modal to the window (with Cancel where the job can be cancelled), and the hourglass
// is up: nothing else starts from the window, which stays responsive all the same.
class JobRunner : public QObject
{
    Q_OBJECT

public:
    // A child of window, the window that starts the jobs.
    explicit JobRunner(QWidget *window);
    // A job still running is cancelled and waited for; its done is not called.
    ~JobRunner() override;

    // True from start until the job has finished (done may start the next one).
    bool isBusy() const { return m_job != nullptr; }
    // Starts job unless one runs already (false then: job is dropped unstarted). Once the job
    // has finished and the busy window and the hourglass have gone, done is called with its
    // outcome; the job lives until done returns, so done may read its results.
    bool start(std::unique_ptr<Job> job, std::function<void(const Outcome &outcome)> done);
    // The busy window of the job under way; nullptr when none runs.
    BusyWindow *busyWindow() const;

signals:
    // A job has finished and its done has returned.
    void idle();

private:
    void jobFinished(const Outcome &outcome);

    QWidget *m_window;
    std::unique_ptr<Job> m_job;
    std::function<void(const Outcome &outcome)> m_done;
    QPointer<BusyWindow> m_busy; // a child of m_window, so that it is modal to it
    std::optional<BusyCursor> m_cursor;
};
